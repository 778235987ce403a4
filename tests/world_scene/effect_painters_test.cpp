// The lightning bolt's bounds (no drawing and no random draws outside the
// view) and draw order, and the aura phases and ring sizes.
#include <gtest/gtest.h>

#include <cstdint>

#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "game/world/scene_painter.h"
#include "game/world/scene_steps.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/random.h"
#include "tests/world_scene/screen_image.h"

namespace dkv::test {
namespace {

class Effects : public ScreenImageTest {
protected:
    void SetUp() override {
        ScreenImageTest::SetUp();
        Game::random = make<Random>(99);
    }
    void TearDown() override {
        ScreenImageTest::TearDown();
        Game::player = nullptr;
    }
    int64_t seed() { return Game::random->seed; }
};

TEST_F(Effects, BoltOutsideTheViewDrawsNothing) {
    struct Case {
        int32_t yTop, length, x;
    };
    for (const Case c : {Case{0, 100, 0}, Case{0, 100, 241}, Case{321, 100, 120}, Case{-101, 100, 120}}) {
        const int64_t before = seed();
        paintLightning(c.yTop, c.length, c.x);
        EXPECT_EQ(seed(), before) << c.x << " " << c.yTop;
    }
    for (int32_t y = 0; y < 320; y += 7)
        for (int32_t x = 0; x < 240; x += 3) ASSERT_EQ(pixel(x, y), static_cast<int32_t>(0xFFFFFFFF));
}

TEST_F(Effects, BoltReachesTheLimitNearItsColumn) {
    paintLightning(20, 200, 120);
    int32_t lowest = -1;
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 0; x < 240; ++x)
            if (pixel(x, y) != static_cast<int32_t>(0xFFFFFFFF)) {
                EXPECT_GE(x, 120 - 6) << y;
                EXPECT_LE(x, 120 + 4) << y;
                EXPECT_GE(y, 20);
                lowest = y;
            }
    EXPECT_GE(lowest, 215);  // drawn until both last points pass the limit 215
}

TEST_F(Effects, AuraPhasesAdvanceAndWrap) {
    Game::player = make<Actor>();
    Game::player->positionX = 120;
    Game::player->positionY = 200;
    Game::s_auraAngleA = 177;
    Game::s_auraAngleB = 178;
    paintPlayerAura(false, 0);
    EXPECT_EQ(Game::s_auraAngleA, 0);
    // Last ring of mode 0: d = (30 + 177) % 180 = 27, q = 70 * 27 / 90 = 21.
    EXPECT_EQ(Game::s_auraWidth, 21);
    EXPECT_EQ(Game::s_auraHeight, 70);
    paintPlayerAura(true, 1);
    EXPECT_EQ(Game::s_auraAngleB, 2);
    // d = (30 + 178) % 180 = 28, q = 70 * 28 / 90 = 21.
    EXPECT_EQ(Game::s_auraWidth, 70);
    EXPECT_EQ(Game::s_auraHeight, 21);
    const int32_t a = Game::s_auraAngleA, b = Game::s_auraAngleB;
    paintPlayerAura(false, 2);  // other modes only set the colour
    EXPECT_EQ(Game::s_auraAngleA, a);
    EXPECT_EQ(Game::s_auraAngleB, b);
}

}  // namespace
}  // namespace dkv::test

namespace dkv::test {
namespace {

// The weapon-switch ring takes one draw per sector (20 a frame) once its
// half width is at least 1; at the start (timer 450) it draws none.
TEST_F(Effects, WeaponRingDrawsOnePerSector) {
    Game::player = make<Actor>();
    Game::player->positionX = 120;
    Game::player->positionY = 200;
    struct Case {
        int32_t timer, draws;
    };
    for (const Case c : {Case{450, 0}, Case{442, 0}, Case{441, 20}, Case{300, 20}, Case{0, 0}}) {
        Actor::s_weaponDisplayTimer = c.timer;
        Game::random = make<Random>(5);
        Random expected(5);
        for (int32_t i = 0; i < c.draws; ++i) expected.nextInt();
        paintSceneModalEffects();
        EXPECT_EQ(Game::random->seed, expected.seed) << c.timer;
    }
    Actor::s_weaponDisplayTimer = 0;
}

}  // namespace
}  // namespace dkv::test
