// Rain of levels 2 and 3: the set-up takes 120 draws of the shared generator
// (checked against java.util.Random's sequence, JdkRandom), then each frame
// takes one draw for the flash; frozen in the pause menu.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/flow/bridge.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_statics.h"
#include "game/world/particles.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/random.h"
#include "tests/support/jdk_random_lcg.h"

namespace dkv::test {
namespace {

class Rain : public ::testing::Test {
protected:
    void SetUp() override {
        initGameStatics();
        s_logicalWidth = 240;
        Game::graphics = Image::createImage(240, 320)->getGraphics();
        Game::levelIndex = 2;
        Game::s_focusZoneParticles = true;
        Game::state = GS_PLAYING;
        Game::random = make<Random>(4242);
    }
    void TearDown() override { Game::graphics = nullptr; }
};

TEST_F(Rain, SetUpTakes120DrawsThenOnePerFrame) {
    JdkRandom jdk(4242);
    int32_t y[30], vy[30], vx[30], colour[30];
    for (int i = 0; i < 30; ++i) {
        y[i] = (jdk.nextAbs() % 100) * 320 / 100;
        vy[i] = jdk.nextAbs() % 8 + 10;
        vx[i] = jdk.nextAbs() % 6 + 7;
        colour[i] = jdk.nextAbs() % 3;
    }
    const int32_t flash = jdk.nextAbs() % 500;
    ASSERT_NE(flash, 40);  // this seed starts no flash on the first frame
    paintParticlesB();
    EXPECT_TRUE(Game::s_particlesInitialised);
    for (int i = 0; i < 30; ++i) {
        const bool moved = i < 20;  // only the first s_rainDropCount drops fall
        int32_t ey = y[i] + (moved ? vy[i] : 0);
        if (ey > 320) ey -= 320;
        int32_t ex = i * 240 / 30 - (moved ? vx[i] : 0);
        if (ex < 0) ex += 240;
        EXPECT_EQ(Game::s_particleY[i], ey) << i;
        EXPECT_EQ(Game::s_particleX[i], ex) << i;
        EXPECT_EQ(Game::s_particleColor[i], colour[i]) << i;
    }
    Ref<Random> random = Game::random;
    EXPECT_EQ(random->nextInt(), jdk.nextInt());  // 121 draws so far on both sides
}

TEST_F(Rain, PauseMenuDrawsButDoesNotMove) {
    paintParticlesB();
    Game::state = GS_PAUSE_MENU;
    const int16_t x = Game::s_particleX[3], y = Game::s_particleY[3];
    paintParticlesB();
    EXPECT_EQ(Game::s_particleX[3], x);
    EXPECT_EQ(Game::s_particleY[3], y);
}

TEST_F(Rain, OtherLevelsDrawNoNumbers) {
    Game::levelIndex = 4;
    JdkRandom jdk(4242);
    paintParticlesB();
    EXPECT_FALSE(Game::s_particlesInitialised);
    Ref<Random> random = Game::random;
    EXPECT_EQ(random->nextInt(), jdk.nextInt());
}

}  // namespace
}  // namespace dkv::test
