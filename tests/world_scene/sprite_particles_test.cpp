// The drifting sprites of levels 0 and 1 and the rising sprites of levels 6
// to 9: their random set-up and moves against java.util.Random's sequence
// (JdkRandom), the pictures they paint, and the pause menu freezing them.
#include <gtest/gtest.h>

#include <cstdint>

#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_statics.h"
#include "game/world/particles.h"
#include "game/world/wide_screen.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/random.h"
#include "tests/support/jdk_random_lcg.h"
#include "tests/world_scene/recording_sheet.h"

namespace dkv::test {
namespace {

class SpriteParticles : public ::testing::Test {
protected:
    void SetUp() override {
        initGameStatics();
        initActorStatics();
        s_logicalWidth = 240;
        sheet_ = make<RecordingSheet>();
        useEverywhere(sheet_);
        Game::graphics = Image::createImage(240, 320)->getGraphics();
        Game::state = GS_PLAYING;
        Game::random = make<Random>(int64_t{777});
        Game::cameraX = 1000;
        Game::cameraY = 50;
    }
    void TearDown() override {
        Game::graphics = nullptr;
        Game::s_frameSheets = nullptr;
    }
    Ref<RecordingSheet> sheet_;
};

TEST_F(SpriteParticles, DriftingSpritesRespawnRightOfTheViewAndDriftLeft) {
    Game::levelIndex = 1;
    for (int32_t i = 0; i < 3; ++i) Game::s_ambientParticles[4 * i + 2] = -1;
    JdkRandom jdk(777);
    int32_t picture[3], x[3], y[3], dx[3];
    for (int32_t i = 0; i < 3; ++i) {
        picture[i] = jdk.nextAbs() % 2;
        x[i] = (1000 + 300 + jdk.nextAbs() % 180) * 256;
        y[i] = 50 + 240 + jdk.nextAbs() % 50;
        dx[i] = -(jdk.nextAbs() % 192) - 64;
    }
    // Entry 0 is negative: all three respawn; 0 waits for the next frame,
    // 1 and 2 are painted and move at once.
    paintAmbientParticles();
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t moved = i == 0 ? 0 : dx[i];
        EXPECT_EQ(Game::s_ambientParticles[4 * i], x[i] + moved) << i;
        EXPECT_EQ(Game::s_ambientParticles[4 * i + 1], y[i]) << i;
        EXPECT_EQ(Game::s_ambientParticles[4 * i + 2], picture[i]) << i;
        EXPECT_EQ(Game::s_ambientParticles[4 * i + 3], dx[i]) << i;
    }
    EXPECT_EQ(sheet_->calls.size(), 2u);
    EXPECT_TRUE(sheet_->painted({false, picture[1], 0, (x[1] >> 8) - 1000, y[1] - 50, 0}));
    Ref<Random> random = Game::random;
    EXPECT_EQ(random->nextInt(), jdk.nextInt());  // 12 draws on both sides

    // A sprite that leaves the view (more than 480 px right of it) is marked.
    Game::s_ambientParticles[0] = (1000 + 600) * 256;
    Game::state = GS_PAUSE_MENU;
    paintAmbientParticles();
    EXPECT_EQ(Game::s_ambientParticles[2], picture[0]);  // frozen: not moved, not marked
    Game::state = GS_PLAYING;
    paintAmbientParticles();
    EXPECT_EQ(Game::s_ambientParticles[2], -1);
}

// On a wide screen the sprites enter and leave out of sight: at width 427 the
// visible part runs from 93 px left of the view to 334 px right of its left
// edge; the draws are the same as at width 240.
TEST_F(SpriteParticles, DriftingSpritesEnterAndLeaveOutsideAWideScreen) {
    Game::levelIndex = 0;
    s_logicalWidth = 427;
    s_wideCameraValid = true;
    s_wideCameraX = 1000 - 93;
    s_wideBoundLeft = 0;
    s_wideBoundRight = 100000;
    for (int32_t i = 0; i < 3; ++i) Game::s_ambientParticles[4 * i + 2] = -1;
    JdkRandom jdk(777);
    int32_t x[3];
    for (int32_t i = 0; i < 3; ++i) {
        jdk.nextAbs();
        x[i] = (1000 + 334 + 60 + jdk.nextAbs() % 180) * 256;
        jdk.nextAbs();
        jdk.nextAbs();
    }
    respawnAmbientParticles(false);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Game::s_ambientParticles[4 * i], x[i]) << i;
        EXPECT_GE((x[i] >> 8) - 1000, 334 + 60) << i;  // right of the visible part
    }
    Ref<Random> random = Game::random;
    EXPECT_EQ(random->nextInt(), jdk.nextInt());  // 12 draws, as at width 240

    // Each sprite at a screen x, drifting 1 px left in this frame.
    struct Case {
        int32_t screenX;
        bool kept;
    };
    const Case cases[] = {
        {-90, true},   // inside the visible part on the left
        {-153, true},  // 60 px beyond its edge
        {-154, false},
        {573, true},   // where the farthest respawn enters
        {575, false},
    };
    for (const Case& c : cases) {
        Game::s_ambientParticles[0] = (1000 + c.screenX + 1) * 256;
        Game::s_ambientParticles[1] = 50 + 100;
        Game::s_ambientParticles[2] = 1;
        Game::s_ambientParticles[3] = -256;
        for (int32_t i = 1; i < 3; ++i) {  // the others stay still in the view
            Game::s_ambientParticles[4 * i] = 1000 * 256;
            Game::s_ambientParticles[4 * i + 1] = 50 + 100;
            Game::s_ambientParticles[4 * i + 2] = 0;
            Game::s_ambientParticles[4 * i + 3] = 0;
        }
        paintAmbientParticles();
        EXPECT_EQ(Game::s_ambientParticles[2] >= 0, c.kept) << c.screenX;
    }
    s_wideCameraValid = false;
    s_logicalWidth = 240;
}

TEST_F(SpriteParticles, RisingSpritesSetUpWith120DrawsThenOneDrawEachPerFrame) {
    Game::levelIndex = 7;
    Game::s_focusParam = -2;  // levels 7 and 9 then use the second set of animations
    JdkRandom jdk(777);
    int32_t x[20], y[20], anim[20], vy[20], vx[20], alt[20];
    for (int32_t i = 0; i < 20; ++i) {
        x[i] = i * (240 + 80) / 20;
        y[i] = (jdk.nextAbs() % 100) * 320 / 100;
        anim[i] = jdk.nextAbs() % 5;
        jdk.nextAbs();
        vy[i] = jdk.nextAbs() % 4 + 1;
        vx[i] = jdk.nextAbs() % 5;
        alt[i] = vx[i] < 3 ? 4 : 0;
        if (jdk.nextInt() % 2 == 0) vx[i] = -vx[i];
    }
    for (int32_t frame = 0; frame < 3; ++frame) {
        sheet_->calls.clear();
        paintParticlesA();
        for (int32_t i = 0; i < 20; ++i) {
            y[i] -= vy[i];
            x[i] += vx[i];
            if (jdk.nextAbs() % 300 == 0) std::swap(vx[i], alt[i]);
            if (y[i] < 0) y[i] += 320;
            if (y[i] > 320) y[i] -= 320;
            if (x[i] < 0) x[i] += 240;
            if (x[i] > 240) x[i] -= 240;
            EXPECT_EQ(Game::s_particleX[i], x[i]) << frame << " " << i;
            EXPECT_EQ(Game::s_particleY[i], y[i]) << frame << " " << i;
            EXPECT_TRUE(sheet_->painted({true, 7 + anim[i] + 5, 0, x[i], y[i], 0})) << frame << " " << i;
        }
    }
    Game::state = GS_PAUSE_MENU;  // drawn, not moved, no draws
    paintParticlesA();
    EXPECT_EQ(Game::s_particleX[4], x[4]);
    EXPECT_EQ(Game::s_particleY[4], y[4]);
    Ref<Random> random = Game::random;
    EXPECT_EQ(random->nextInt(), jdk.nextInt());
}

TEST_F(SpriteParticles, OtherLevelsHaveNone) {
    JdkRandom jdk(777);
    for (const int32_t level : {2, 5, 10}) {
        Game::levelIndex = level;
        paintAmbientParticles();
        paintParticlesA();
    }
    EXPECT_TRUE(sheet_->calls.empty());
    Ref<Random> random = Game::random;
    EXPECT_EQ(random->nextInt(), jdk.nextInt());
}

}  // namespace
}  // namespace dkv::test
