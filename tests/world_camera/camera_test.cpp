// The camera: easing toward the player, placing, reset, and the screen shake.
//
// Most cases run with a camera zone in mode 2: the vertical target is then
// left alone (no collision box of the player is needed) while the
// horizontal follow and the placing work as without a zone.
#include <gtest/gtest.h>

#include <vector>

#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "game/world/camera.h"
#include "game/world/wide_screen.h"
#include "tests/support/fake_host.h"

namespace dkv {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetFakeHost();
        initGameStatics();
        initActorStatics();
        s_logicalWidth = 240;
        s_interpolationEnabled = false;
        resetWideCamera();
        Game::levelPixelWidth = 2000;
        Game::s_levelPixelHeight = 1000;
        Game::s_levelKinds = newIntArray(10);
        Game::levelIndex = 1;
        Game::regionLeft = 0;
        Game::regionRight = 0;
        Game::s_cameraZoneTop = 0;
        Game::s_cameraZoneBottom = 0;
        Game::s_shakeX = 0;
        Game::s_shakeY = 0;
        player = make<Actor>();
        player->positionX = 180;
        player->positionY = 420;
        player->onGround = true;
        player->collisionBounds = newIntArray(4);
        Game::player = player;
    }
    void TearDown() override {
        Game::player = nullptr;
        Game::s_focusActor = nullptr;
    }

    void setKind(int32_t kind) { Game::s_levelKinds[Game::levelIndex] = kind; }
    // A camera-zone actor holds the camera in `mode`.
    static void useCameraZone(int32_t mode) {
        Game::s_cameraZoneId = 7;
        Game::s_cameraMode = mode;
    }

    Ref<Actor> player;
};

TEST_F(CameraTest, EasesTowardATarget100PxAwayAndStops1PxShort) {
    useCameraZone(2);
    player->velocityX = 256;      // moving, facing right: the target is x - 80 = 100
    Game::cameraY = 200;
    Game::s_cameraTargetY = 200;  // no vertical motion
    std::vector<int32_t> steps;
    for (int frame = 0; frame < 14; ++frame) {
        const int32_t before = Game::cameraX;
        updateCamera(2);
        steps.push_back(Game::cameraX - before);
    }
    EXPECT_EQ(steps, (std::vector<int32_t>{2, 4, 6, 8, 10, 12, 14, 14, 14, 8, 4, 2, 1, 0}));
    EXPECT_EQ(Game::cameraX, 99);
    EXPECT_EQ(Game::cameraY, 200);
    EXPECT_EQ(Game::viewBounds[0], 99);
    EXPECT_EQ(Game::viewBounds[2], 339);
    EXPECT_EQ(Game::viewBounds[3], 520);
}

TEST_F(CameraTest, JumpingStraightUpHoldsTheCameraUntilAFrameAfterLanding) {
    useCameraZone(2);
    player->velocityX = 256;
    Game::cameraX = 100;  // on target: x - 80
    Game::cameraY = 200;
    Game::s_cameraTargetY = 200;
    player->onGround = false;
    for (int frame = 0; frame < 3; ++frame) {
        updateCamera(2);
        EXPECT_EQ(Game::s_airFollowMode, 1);
        EXPECT_EQ(Game::cameraX, 100);
    }
    // Landing 40 px further on: the landing frame still holds ...
    player->onGround = true;
    player->positionX = 220;
    updateCamera(2);
    EXPECT_EQ(Game::s_airFollowMode, 0);
    EXPECT_EQ(Game::cameraX, 100);
    // ... and the next one follows.
    updateCamera(2);
    EXPECT_EQ(Game::cameraX, 102);
    // Leaving the ground away from the target chases at up to 12 px.
    player->onGround = false;
    player->positionX = 600;
    for (int frame = 0; frame < 10; ++frame) updateCamera(2);
    EXPECT_EQ(Game::s_airFollowMode, 2);
    EXPECT_EQ(Game::s_cameraStepX, 12);
}

TEST_F(CameraTest, EaseStepTable) {
    const struct {
        int32_t step, distance, accel, limit, result;
    } cases[] = {
        {0, 100, 2, 14, 2},     // accelerate
        {12, 58, 2, 14, 14},    // limited
        {14, 16, 2, 14, 8},     // half the distance
        {2, 1, 2, 14, 0},       // half of 1 px is 0
        {0, -100, 2, 14, -2},   // leftward
        {-14, -30, 2, 14, -14},
        {0, 50, 15, 40, 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cameraEaseStep(c.step, c.distance, c.accel, c.limit), c.result)
            << c.step << ", " << c.distance << ", " << c.accel << ", " << c.limit;
}

TEST_F(CameraTest, PlacingInAKind3LevelPutsCameraYAtZero) {
    player->positionX = 700;
    player->positionY = 800;
    const struct {
        int32_t kind;
        bool zone;
        int32_t cameraY;
    } cases[] = {
        {3, true, 0},
        {3, false, 0},
        {0, true, 580},   // y - 220
        {1, true, 580},
    };
    for (const auto& c : cases) {
        setKind(c.kind);
        Game::s_cameraZoneId = -1;
        if (c.zone) useCameraZone(2);
        Game::cameraX = 5;
        Game::cameraY = 5;
        Game::s_cameraEase = 0;
        updateCamera(1);
        EXPECT_EQ(Game::cameraX, 620) << "kind " << c.kind;
        EXPECT_EQ(Game::cameraY, c.cameraY) << "kind " << c.kind << " zone " << c.zone;
        EXPECT_EQ(Game::s_cameraAnchorY, c.cameraY + 100);
    }
    // Near the bottom of the level the view ends at the level's bottom edge.
    setKind(0);
    useCameraZone(2);
    player->positionY = 950;  // y + 100 is past the level's 1000 px
    updateCamera(1);
    EXPECT_EQ(Game::cameraY, 680);
}

TEST_F(CameraTest, ResetPlacesTheCameraUnlessAZoneHoldsIt) {
    player->positionX = 500;
    player->positionY = 600;
    const struct {
        int32_t kind, level;
        bool zone, resets;
    } cases[] = {
        {0, 1, true, true},
        {0, 1, false, true},
        {2, 1, true, false},   // a camera zone of a kind-2 level keeps the camera
        {2, 1, false, true},
        {0, 9, true, false},   // as does one in level 9
    };
    for (const auto& c : cases) {
        Game::levelIndex = c.level;
        setKind(c.kind);
        Game::s_cameraZoneId = -1;
        if (c.zone) useCameraZone(2);
        Game::cameraX = 1000;
        Game::cameraY = 300;
        Game::s_cameraStepX = 9;
        Game::s_cameraStepY = 9;
        Game::s_cameraFrozen = true;
        s_wideCameraValid = true;
        s_ambientBarsOn = true;
        resetCamera();
        EXPECT_FALSE(s_wideCameraValid);
        EXPECT_FALSE(s_ambientBarsOn);
        if (c.resets) {
            EXPECT_EQ(Game::cameraX, 420) << "kind " << c.kind << " level " << c.level;
            EXPECT_EQ(Game::cameraY, 380);
            EXPECT_EQ(Game::s_cameraStepX, 0);
            EXPECT_FALSE(Game::s_cameraFrozen);
        } else {
            EXPECT_EQ(Game::cameraX, 1000) << "kind " << c.kind << " level " << c.level;
            EXPECT_EQ(Game::cameraY, 300);
            EXPECT_EQ(Game::s_cameraStepX, 9);
            EXPECT_TRUE(Game::s_cameraFrozen);
        }
    }
}

TEST_F(CameraTest, ShakeOf7And3) {
    startScreenShake(7, 3);
    EXPECT_EQ(Game::s_shakeX, 6);
    EXPECT_EQ(Game::s_shakeY, 3);
    startScreenShake(20, 20);  // a running shake is not restarted
    EXPECT_EQ(Game::s_shakeX, 6);
    EXPECT_EQ(Game::s_shakeY, 3);
    Game::cameraX = 100;
    Game::cameraY = 200;
    std::vector<int32_t> xs, ys;
    for (int frame = 0; frame < 7; ++frame) {
        updateScreenShake();
        xs.push_back(Game::cameraX);
        ys.push_back(Game::cameraY);
    }
    // Right 3, left 3, right 2, left 2, right 1, left 1, then still.
    EXPECT_EQ(xs, (std::vector<int32_t>{103, 100, 102, 100, 101, 100, 100}));
    // Vertical: (s_shakeX after its step) mod 2 + min(s_shakeY / 2, 10), up on
    // odd amplitudes: 3 -> up 1 + 1, 2 -> down 0 + 1, 1 -> up 1 + 0.
    EXPECT_EQ(ys, (std::vector<int32_t>{198, 199, 198, 198, 198, 198, 198}));
    EXPECT_EQ(Game::s_shakeX, 0);
    EXPECT_EQ(Game::s_shakeY, 0);
}

TEST_F(CameraTest, ShakeNearTheLevelEdgesStaysInsideTheLevel) {
    Game::s_shakeX = 5;
    Game::cameraX = 0;
    Game::cameraY = 0;
    for (int frame = 0; frame < 5; ++frame) {
        updateScreenShake();
        EXPECT_GE(Game::cameraX, 0);
    }
    Game::s_shakeX = 6;
    Game::cameraX = 1760;  // the last x of a 2000-px level
    updateScreenShake();
    EXPECT_EQ(Game::cameraX, 1760);
}

// A level narrower or lower than the screen (damaged level data: a map of
// one column or one row) has no room for the camera to move: it stays at 0
// frame after frame instead of jumping between 0 and the negative upper
// limit, which drew the scene, the player included, 220 px aside every
// other frame.
TEST_F(CameraTest, ALevelSmallerThanTheScreenKeepsTheCameraAtZero) {
    Game::levelPixelWidth = 20;        // one column
    Game::s_levelPixelHeight = 20;     // one row
    Game::cameraX = 0;
    Game::cameraY = 0;
    for (int frame = 0; frame < 3; ++frame) {
        updateScreenShake();
        EXPECT_EQ(Game::cameraX, 0) << "frame " << frame;
        EXPECT_EQ(Game::cameraY, 0) << "frame " << frame;
    }
    // A shake there ends at 0 as well.
    startScreenShake(7, 3);
    for (int frame = 0; frame < 8; ++frame) updateScreenShake();
    EXPECT_EQ(Game::cameraX, 0);
    EXPECT_EQ(Game::cameraY, 0);
    // A level exactly as large as the screen holds the camera at 0 too.
    Game::levelPixelWidth = 240;
    Game::s_levelPixelHeight = 320;
    Game::cameraX = 15;
    Game::cameraY = 15;
    updateScreenShake();
    EXPECT_EQ(Game::cameraX, 0);
    EXPECT_EQ(Game::cameraY, 0);
}

TEST_F(CameraTest, SingleAxisShakes) {
    startVerticalShake(-5);
    EXPECT_EQ(Game::s_shakeY, 5);
    EXPECT_EQ(Game::s_shakeX, 0);
    startVerticalShake(9);
    EXPECT_EQ(Game::s_shakeY, 5);
    Game::s_shakeY = 0;
    startScreenShake(-7, -2);
    EXPECT_EQ(Game::s_shakeX, 8);  // |2 * (-7 >> 1)| = |2 * -4|
    EXPECT_EQ(Game::s_shakeY, 2);
}

TEST_F(CameraTest, NoPlayerOrAFadeModalLeavesTheCameraAlone) {
    Game::cameraX = 33;
    Game::player = nullptr;
    updateCamera(1);
    EXPECT_EQ(Game::cameraX, 33);
    Game::player = player;
    Game::modalActive = true;
    Game::s_modalType = 17;
    updateCamera(1);
    EXPECT_EQ(Game::cameraX, 33);
}

TEST_F(CameraTest, FocusActorChange) {
    Ref<Actor> zone = make<Actor>();
    zone->timerA = 4;
    zone->timerB = -2;
    setFocusActor(zone);
    EXPECT_EQ(Game::s_focusActor.get(), zone.get());
    EXPECT_TRUE(Game::s_focusChanged);
    EXPECT_TRUE(Game::s_focusZoneParticles);
    EXPECT_EQ(Game::s_focusParam, -2);
    EXPECT_EQ(Game::s_cameraSnap, 1);
    EXPECT_EQ(Game::s_letterboxHeight, 160);
    Game::s_cameraSnap = -1;
    setFocusActor(zone);  // the same actor again: only the changed flag drops
    EXPECT_FALSE(Game::s_focusChanged);
    EXPECT_EQ(Game::s_cameraSnap, -1);
}

}  // namespace
}  // namespace dkv
