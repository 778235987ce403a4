// Camera regions (type 22) and scroll zones (type 49): what they write into
// the camera's statics and what they do to the player.
#include <gtest/gtest.h>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

// Passed as the sixth record field of every camera region and scroll zone below.
constexpr int32_t kZone = 0x8;

TEST(CameraRegion, PlayerPointInsideMakesItTheFocusAndSetsTheLimits) {
    StagingLevel level(60, 30);
    Ref<Actor> player = level.placePlayer(150, 200);
    // A type-22 object with id 30 at (100, 100), 300 wide and 200 high, so it covers x 100..400
    // and y 100..300, which the limits below echo.
    Ref<Actor> region = level.addObject({22, 30, 100, 100, 0, kZone, 0, 0, 300, 200, 0, 0});
    region->updateType22();
    // The player point (150, 200) lies inside, so the region becomes the focus actor and writes
    // its edges as camera limits.
    EXPECT_EQ(Game::s_focusActor, region);
    EXPECT_EQ(Game::regionLeft, 100);
    EXPECT_EQ(Game::regionRight, 400);
    EXPECT_EQ(Game::s_cameraZoneTop, 100);
    EXPECT_EQ(Game::s_cameraZoneBottom, 300);
}

TEST(CameraRegion, PointTestExcludesTheLeftAndTopEdges) {
    struct Case {
        int32_t x, y;
        bool inside;
    };
    // x 100 and y 100 lie on the left and top edges and count as outside; (400, 300) on the right
    // and bottom edges counts as inside.
    for (const Case c : {Case{100, 200, false}, Case{101, 200, true}, Case{400, 300, true}, Case{150, 100, false}}) {
        StagingLevel level(60, 30);
        level.placePlayer(c.x, c.y);
        Ref<Actor> region = level.addObject({22, 30, 100, 100, 0, kZone, 0, 0, 300, 200, 0, 0});
        region->updateType22();
        EXPECT_EQ(Game::s_focusActor == region, c.inside) << c.x << "," << c.y;
    }
}

TEST(CameraRegion, ActiveScrollZoneKeepsTheLimits) {
    StagingLevel level(60, 30);
    level.placePlayer(150, 200);
    Ref<Actor> region = level.addObject({22, 30, 100, 100, 0, kZone, 0, 0, 300, 200, 0, 0});
    // With a scroll zone active the region still becomes the focus but leaves the limits, here
    // preset to -5, alone.
    Game::s_scrollZoneActive = true;
    Game::regionLeft = -5;
    region->updateType22();
    EXPECT_EQ(Game::s_focusActor, region);
    EXPECT_EQ(Game::regionLeft, -5);
}

TEST(CameraRegion, LevelKindTwoKeepsThePlayerInsideTheFocusRegion) {
    StagingLevel level(60, 30);
    // Kind 2 holds the player between the focus region's left and right edges.
    level.setKind(2);
    Ref<Actor> player = level.placePlayer(150, 200);
    Ref<Actor> region = level.addObject({22, 30, 100, 100, 0, kZone, 0, 0, 300, 200, 0, 0});
    region->updateType22();  // becomes the focus
    player->positionX = 450;
    region->updateType22();
    // 450 is past the right edge at 400 and is pulled back to it; 20, left of the left edge, goes
    // to 100.
    EXPECT_EQ(player->positionX, 400);
    player->positionX = 20;
    region->updateType22();
    EXPECT_EQ(player->positionX, 100);
}

TEST(CameraRegion, VerticalLevelKeepsThePlayerBelowTheViewTop) {
    struct Case {
        int32_t cameraY, playerY, expectedY;
    };
    // Level 9 is of kind 3; the focus region reaches down to y 300.
    const Case cases[] = {
        {0, 30, 55},     // too high: 55 below the view's top
        {0, 200, 200},   // inside the view, above the region's bottom
        {100, 350, 420}, // below the region's bottom: to the view's bottom
    };
    for (const Case& c : cases) {
        StagingLevel level(60, 30, 9);
        level.setCamera(0, c.cameraY);
        Ref<Actor> player = level.placePlayer(150, 200);
        Ref<Actor> region = level.addObject({22, 30, 100, 0, 0, kZone, 0, 0, 300, 300, 0, 0});
        region->updateType22();  // becomes the focus
        ASSERT_EQ(Game::s_focusActor, region);
        player->positionY = c.playerY;
        // Bounds are refreshed after moving the player, so the region sees the new position.
        player->updateCollisionBounds();
        region->updateType22();
        EXPECT_EQ(player->positionY, c.expectedY) << c.playerY;
        // Cleared so that the next case starts with no focus change marked, as ZoneStage does.
        Game::s_focusChanged = false;
    }
}

// A scroll zone (100, 100)..(400, 300) of mode `mode` and edge mask `mask`
// with the player at (px, py).
struct ZoneStage {
    StagingLevel level{60, 30};
    Ref<Actor> player;
    Ref<Actor> zone;

    // Speed defaults to 0 and link to -1; later tests pass a scroll speed and the id of a linked
    // object.
    ZoneStage(int32_t mode, int32_t mask, int32_t px, int32_t py, int32_t speed = 0, int32_t link = -1) {
        Game::s_focusChanged = false;  // a focus change of an earlier stage is over
        player = level.placePlayer(px, py);
        // Bounds are set from the position before the zone reads them.
        player->updateCollisionBounds();
        // A type-49 object with id 30 over the same rectangle as the regions above; mode, link,
        // edge mask and speed follow the size fields.
        zone = level.addObject({49, 30, 100, 100, 0, kZone, 0, 0, 300, 200, mode, link, mask, speed});
    }
};

TEST(ScrollZone, ModeTwoWithMaskZeroClampsOnlyThePlayersX) {
    ZoneStage s(2, 0, 395, 250);
    // All four limits are preset to -1, so the test can see that mask 0 writes none of them.
    Game::regionLeft = -1;
    Game::regionRight = -1;
    Game::s_cameraZoneTop = -1;
    Game::s_cameraZoneBottom = -1;
    s.player->positionX = 405;  // the box (395..415) still overlaps the zone
    s.zone->updateType49();
    EXPECT_TRUE(Game::s_scrollZoneActive);
    EXPECT_EQ(Game::s_cameraMode, 2);
    // Only the position is clamped: x 405 goes back to the zone's right edge at 400.
    EXPECT_EQ(s.player->positionX, 400);
    EXPECT_EQ(Game::regionLeft, -1);
    EXPECT_EQ(Game::regionRight, -1);
    EXPECT_EQ(Game::s_cameraZoneTop, -1);
    EXPECT_EQ(Game::s_cameraZoneBottom, -1);
}

TEST(ScrollZone, ModeTwoEdgeMaskTable) {
    struct Case {
        int32_t mask, left, right, top, bottom;
    };
    const Case cases[] = {
        {1, 100, -1, -1, -1}, {2, -1, 400, -1, -1}, {4, -1, -1, 100, -1}, {8, -1, -1, -1, 300}, {15, 100, 400, 100, 300},
    };
    for (const Case& c : cases) {
        ZoneStage s(2, c.mask, 200, 250);
        Game::regionLeft = Game::regionRight = Game::s_cameraZoneTop = Game::s_cameraZoneBottom = -1;
        s.zone->updateType49();
        EXPECT_EQ(Game::regionLeft, c.left) << c.mask;
        EXPECT_EQ(Game::regionRight, c.right) << c.mask;
        EXPECT_EQ(Game::s_cameraZoneTop, c.top) << c.mask;
        EXPECT_EQ(Game::s_cameraZoneBottom, c.bottom) << c.mask;
    }
}

TEST(ScrollZone, FallingFollowHandsTheCameraBackWhenThePlayerStopsFalling) {
    ZoneStage s(1, 0, 200, 250);
    // In mode 1, a downward velocity of 512 makes the zone claim the camera with its id.
    s.player->velocityY = 512;
    s.zone->updateType49();
    EXPECT_EQ(Game::s_cameraZoneId, 30);
    EXPECT_EQ(Game::s_cameraTargetY, 90);
    // Once the fall stops, the zone releases the camera id and clears the active flag.
    s.player->velocityY = 0;
    s.zone->updateType49();
    EXPECT_EQ(Game::s_cameraZoneId, -1);
    EXPECT_FALSE(Game::s_scrollZoneActive);
}

TEST(ScrollZone, CrushDeals10000AndEndsTheZone) {
    // Scrolling right at 4 px: the player lags at the view's left edge against
    // a wall on the right.
    ZoneStage s(4, 2, 130, 250, 4);
    s.level.setCamera(140, 0);
    // A wall tile on the right keeps the player from being pushed along with the view.
    s.player->rightWallTile = 24;
    Game::health = 60;
    s.zone->updateType49();
    EXPECT_EQ(Game::health, -100);
    // After the crush the zone is removed from the actor table and gives up the camera, while the
    // auto-scroll speed is the zone's speed of 4.
    EXPECT_FALSE(isInActorTable(s.zone));
    EXPECT_EQ(Game::s_cameraZoneId, -1);
    EXPECT_FALSE(Game::s_scrollZoneActive);
    EXPECT_EQ(Actor::s_autoScrollSpeed, 4);
}

TEST(ScrollZone, AutoScrollPushesAFreePlayerAndStopsABlockedOneInsideTheView) {
    {
        ZoneStage s(4, 2, 150, 250, 4);
        s.level.setCamera(140, 0);
        s.player->velocityX = -300;
        s.zone->updateType49();
        // The free player is pushed from 150 to 170 and loses its leftward velocity; the camera
        // target is the view's 140 plus the speed of 4.
        EXPECT_EQ(s.player->positionX, 170);
        EXPECT_EQ(s.player->velocityX, 0);
        EXPECT_EQ(Game::s_cameraTargetX, 144);
        EXPECT_EQ(Game::s_cameraZoneId, 30);
        EXPECT_TRUE(isInActorTable(s.zone));
    }
    {
        ZoneStage s(4, 2, 150, 250, 4);
        s.level.setCamera(140, 0);
        s.player->rightWallTile = 24;
        s.player->velocityX = -300;
        Game::health = 60;
        s.zone->updateType49();
        // A blocked player still inside the view stays put and takes no damage, unlike the player
        // at 130 in the crush test.
        EXPECT_EQ(s.player->positionX, 150);
        EXPECT_EQ(s.player->velocityX, 0);
        EXPECT_EQ(Game::health, 60);
        EXPECT_TRUE(isInActorTable(s.zone));
    }
}

TEST(ScrollZone, LinkedObjectGoneEndsTheZone) {
    ZoneStage s(2, 0, 200, 250, 0, 31);
    // A type-45 object whose id 31 matches the zone's link field.
    Ref<Actor> linked = s.level.addObject({45, 31, 500, 500, 0, 0});
    s.zone->updateType49();
    EXPECT_EQ(s.zone->child3, linked);
    // The zone keeps the linked actor in child3 and its list index in work3.
    EXPECT_EQ(s.zone->work3, linked->listIndex);
    removeActor(linked);
    s.zone->updateType49();
    // Once the linked actor is gone, the zone removes itself.
    EXPECT_FALSE(isInActorTable(s.zone));
}

TEST(ScrollZone, MissingLinkedObjectIsSkipped) {
    ZoneStage s(2, 0, 200, 250, 0, 999);
    // No object has id 999; repeated updates neither fail nor end the zone, which stays in
    // control.
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(s.zone->updateType49());
    EXPECT_TRUE(isInActorTable(s.zone));
    EXPECT_TRUE(Game::s_scrollZoneActive);
}

TEST(ScrollZone, TheZoneInControlKeepsTheCamera) {
    ZoneStage s(4, 2, 200, 250, 4);
    // A mode-2 zone with id 31 over x 600..800, which the player at x 200 is outside.
    Ref<Actor> other = s.level.addObject({49, 31, 600, 100, 0, kZone, 0, 0, 200, 200, 2, -1, 15, 0});
    s.zone->updateType49();
    EXPECT_EQ(Game::s_cameraZoneId, 30);
    Game::regionLeft = -7;
    other->updateType49();  // the player is outside it: nothing
    EXPECT_EQ(Game::s_cameraZoneId, 30);
    EXPECT_TRUE(Game::s_scrollZoneActive);
    // The zone holding the camera keeps its id, its mode and the preset limit; the other zone
    // changes none of them.
    EXPECT_EQ(Game::regionLeft, -7);
    EXPECT_EQ(Game::s_cameraMode, 4);
}

// An edge clamp (mode 2) claims no UID: leaving it hands the camera back to
// the camera regions, unless another zone the player is in holds it.
TEST(ScrollZone, LeavingAnEdgeClampHandsTheCameraBack) {
    struct Case {
        const char* what;
        int32_t otherMode;  // -1: no other zone; else a zone around the player's new place
        bool activeAfter;
        int32_t zoneIdAfter;
    };
    const Case cases[] = {
        {"alone", -1, false, -1},
        {"into an auto-scroll zone", 4, true, 31},
        {"into another edge clamp", 2, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Mode 2 with mask 3 clamps the left and right edges; it sets the active flag but leaves
        // the camera id at -1.
        ZoneStage s(2, 3, 200, 250);
        s.zone->updateType49();
        ASSERT_TRUE(Game::s_scrollZoneActive);
        ASSERT_EQ(Game::s_cameraZoneId, -1);
        Ref<Actor> other;
        // The other zone spans x 600..800, so x 650 puts the player inside it; its mask 2 and
        // speed 4 match the auto-scroll zones above.
        if (c.otherMode >= 0) other = s.level.addObject({49, 31, 600, 100, 0, kZone, 0, 0, 200, 200, c.otherMode, -1, 2, 4});
        s.player->positionX = 650;  // out of the clamp
        s.player->updateCollisionBounds();
        // The other zone updates both before and after the clamp, so whatever the clamp releases
        // can be claimed again in the same pass.
        if (other) other->updateType49();
        s.zone->updateType49();
        if (other) other->updateType49();
        EXPECT_EQ(Game::s_scrollZoneActive, c.activeAfter);
        EXPECT_EQ(Game::s_cameraZoneId, c.zoneIdAfter);
        // A camera region the player stands in sets its limits again only
        // when no zone is active.
        Ref<Actor> region = s.level.addObject({22, 32, 500, 0, 0, kZone, 0, 0, 300, 400, 0, 0});
        Game::regionLeft = -7;
        region->updateType22();
        EXPECT_EQ(Game::regionLeft, c.activeAfter ? -7 : 500);
    }
}

TEST(ScrollZone, AutoScrollZoneEndsWhenLeftAcrossAFlaggedEdge) {
    ZoneStage s(4, 2, 200, 250, 4);
    s.zone->updateType49();
    ASSERT_EQ(Game::s_cameraZoneId, 30);
    // Mask 2 flags the right edge; leaving across it removes the zone and frees the camera.
    s.player->positionX = 420;  // out across the right edge
    s.player->updateCollisionBounds();
    s.zone->updateType49();
    EXPECT_FALSE(isInActorTable(s.zone));
    EXPECT_EQ(Game::s_cameraZoneId, -1);
}

TEST(ScrollZone, AZoneTheCameraNeverEnteredStays) {
    // The player never enters the zone, so the zone never takes the camera and is kept.
    ZoneStage s(4, 1, 50, 250, 4);  // the player is left of a scroll-left zone
    s.zone->updateType49();
    EXPECT_TRUE(isInActorTable(s.zone));
}

TEST(ScrollZone, NothingWhileTheFocusChanges) {
    ZoneStage s(2, 15, 200, 250);
    // While a focus change is marked, the zone does nothing, not even set the active flag.
    Game::s_focusChanged = true;
    s.zone->updateType49();
    EXPECT_FALSE(Game::s_scrollZoneActive);
    // Reset because the flag is a static that would otherwise reach later tests.
    Game::s_focusChanged = false;
}

TEST(ScrollZone, ModeThreeFramesThePlayerAndTheLinkedActor) {
    ZoneStage s(3, 0, 200, 250, 0, 31);
    // The linked object at (300, 150) is framed together with the player at (200, 250).
    s.level.addObject({45, 31, 300, 150, 0, 0});
    s.zone->updateType49();
    // minX 200, maxX 300: 200 + (120 >> 1) - 130 = 130; minY 150, maxY 250:
    // 150 + (150 >> 1) - 210 = 15.
    EXPECT_EQ(Game::s_cameraTargetX, 130);
    EXPECT_EQ(Game::s_cameraTargetY, 15);
    EXPECT_EQ(Game::s_cameraZoneId, 30);
}

}  // namespace
}  // namespace dkv::test
