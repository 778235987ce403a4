// Standing on actors (landing, riding, leaving), the bounce pad (type 64),
// the shuttle lift (type 33), the swinging platform (type 50) and the
// hanging platform (type 65) on a staged level.
#include <gtest/gtest.h>

#include "tests/objects_riding/riding_fixture.h"

namespace dkv::test {
namespace {

// A lift whose top is the rectangle (100, 200) - (140, 240).
struct LandingStage : FloorStage {
    Ref<Actor> lift;
    Arr<int32_t> top = box(100, 200, 140, 240);
    LandingStage() { lift = level.addObject({33, 10, 120, 240, 1, 0, 0, 0, 0, 0, 0, 0, 0}); }
    void placePlayer(int32_t x, int32_t y, int32_t vy) {
        player->positionX = x;
        player->positionY = y;
        player->velocityX = 0;
        player->velocityY = vy;
    }
};

TEST(CollidePlatform, LandsOnlyMovingDownWithinTheTopEdges) {
    struct Case {
        int32_t x, y, vy;
        bool lands;
    };
    const Case cases[] = {
        {120, 200, -256, false},  // moving up: never lands, even inside the box
        {120, 210, -1, false},
        {120, 200, 0, true},
        {100, 200, 256, true},    // exactly at the left edge
        {140, 200, 256, true},    // exactly at the right edge
        {99, 200, 256, false},    // one pixel outside
        {141, 200, 256, false},
        {120, 206, 0, false},     // more than 5 px below the top
        {120, 205, 0, true},
        {120, 190, 256, false},   // next step still above the top
        {120, 198, 512, true},
    };
    for (const Case& c : cases) {
        LandingStage s;
        s.placePlayer(c.x, c.y, c.vy);
        s.lift->collidePlatform(0, s.top);
        EXPECT_EQ(Actor::s_playerPlatform == s.lift, c.lands) << c.x << "," << c.y << " vy " << c.vy;
        if (c.lands) {
            EXPECT_EQ(s.player->positionY, 201) << c.x;  // a type-33 top carries the player 1 px low
            EXPECT_EQ(requestedAnim(*s.player), 9) << c.x;
        }
    }
}

TEST(CollidePlatform, RiderStaysAtTheEdgesAndLeavesOnePixelOutside) {
    struct Case {
        int32_t x;
        bool stays;
    };
    const Case cases[] = {{100, true}, {140, true}, {120, true}, {99, false}, {141, false}};
    for (const Case& c : cases) {
        LandingStage s;
        s.placePlayer(120, 200, 0);
        s.lift->collidePlatform(0, s.top);
        ASSERT_EQ(Actor::s_playerPlatform, s.lift);
        s.player->positionX = c.x;
        s.player->velocityX = 700;
        s.player->velocityY = 300;
        s.lift->collidePlatform(0, s.top);
        EXPECT_EQ(Actor::s_playerPlatform == s.lift, c.stays) << c.x;
        if (!c.stays) {
            EXPECT_EQ(s.player->velocityX, 0) << c.x;
            EXPECT_EQ(s.player->velocityY, 0) << c.x;
        }
    }
}

TEST(CollidePlatform, AnotherActorsPlatformIsLeftAlone) {
    LandingStage s;
    Ref<Actor> other = s.level.addObject({33, 11, 300, 240, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    Actor::s_playerPlatform = other;
    s.placePlayer(120, 200, 256);
    s.lift->collidePlatform(0, s.top);
    EXPECT_EQ(Actor::s_playerPlatform, other);
    EXPECT_EQ(s.player->positionY, 200);
}

TEST(BouncePad, ThrowsThePlayerUpOnEveryLandingAndNeverCarriesIt) {
    FloorStage s;
    Ref<Actor> pad = s.level.addObject({64, 10, 200, 279, 0, 0});
    const Arr<int32_t> body = pad->updateCollisionBounds();
    for (int32_t landing = 0; landing < 3; ++landing) {
        s.player->positionX = 200;
        s.player->positionY = body[1] - 1;
        s.player->velocityX = 900;
        s.player->velocityY = 512;
        Actor::s_jumpMomentum = true;
        Actor::s_shortJump = true;
        pad->updateType64();
        EXPECT_EQ(s.player->velocityY, -5120) << landing;
        EXPECT_EQ(s.player->velocityX, 0) << landing;
        EXPECT_TRUE(Actor::s_playerPlatform.isNull()) << landing;
        EXPECT_FALSE(Actor::s_jumpMomentum) << landing;
        EXPECT_FALSE(Actor::s_shortJump) << landing;
        EXPECT_EQ(requestedAnim(*pad), 1) << landing;
    }
}

TEST(ShuttleLift, CodeOneRunsToZoneLeftThenTurnsBackAfterItsPause) {
    FloorStage s;
    // Zone x 100..300; speed 4 px per tick; 500 ms pause at each end.
    Ref<Actor> lift = s.level.addObject({33, 10, 200, 200, 1, 0x8, -100, -10, 200, 20, 1, 4, 500});
    EXPECT_EQ(lift->state, 0);
    s.level.tick(9);
    EXPECT_EQ(lift->state, 0);  // 450 ms of the first pause
    s.level.tick(1);
    EXPECT_EQ(lift->state, 105);
    EXPECT_EQ(lift->velocityX, -1024);
    int32_t ticks = 0;
    while (lift->state == 105 && ticks < 100) {
        s.level.tick(1);
        ++ticks;
    }
    ASSERT_EQ(lift->state, 0);
    EXPECT_LE(lift->collisionBounds[0], 100);
    EXPECT_GT(lift->collisionBounds[0], 100 - 4 - 1);
    EXPECT_EQ(lift->velocityX, 0);
    EXPECT_EQ(lift->timerB, 0);  // the partner code: now it runs right
    EXPECT_EQ(lift->timerA, 500);
    const int32_t stopX = lift->positionX;
    s.level.tick(9);
    EXPECT_EQ(lift->state, 0);
    EXPECT_EQ(lift->positionX, stopX);
    s.level.tick(1);
    EXPECT_EQ(lift->state, 105);
    EXPECT_EQ(lift->velocityX, 1024);
}

// A diagonal run keeps the lift inside its zone: e px across per tick and the
// zone's height for its width down (code 4) or up (code 5), stopping at most
// one step past the edge it reaches first.
TEST(ShuttleLift, DiagonalRunsStayInTheirZoneAtTheirSpeed) {
    struct Case {
        int32_t code;
        int32_t x, y;          // the lift's position (its 20 x 40 box ends there)
        int32_t zoneX, zoneY;  // zone corner relative to the position
        int32_t zoneW, zoneH;
        int32_t speedPx;
        int32_t runTicks;      // ticks in state 105 until the run ends
        int32_t dyAfter10;     // vertical distance after ten ticks of the run
    };
    const Case cases[] = {
        // Zone 100 x 80 from (100, 130); the box starts in its top-left corner
        // and meets the bottom after 40 px down at 0.8 px a tick.
        {4, 110, 170, -10, -40, 100, 80, 1, 51, 7},
        // From the bottom-right corner up and left: the box meets the top
        // after 40 px up (49 ticks, 49 px across).
        {5, 190, 210, -90, -80, 100, 80, 1, 49, -8},
        // A flat, long zone: 2 px across and 0.5 px down a tick.
        {4, 110, 170, -10, -40, 200, 50, 2, 20, 5},
    };
    for (const Case& c : cases) {
        FloorStage s;
        Ref<Actor> lift = s.level.addObject(
            {33, 10, c.x, c.y, 1, 0x8, c.zoneX, c.zoneY, c.zoneW, c.zoneH, c.code, c.speedPx, 0});
        const int32_t zx1 = c.x + c.zoneX, zy1 = c.y + c.zoneY;
        const int32_t zx2 = zx1 + c.zoneW, zy2 = zy1 + c.zoneH;
        s.level.tick(1);
        ASSERT_EQ(lift->state, 105) << c.code;
        const int32_t x0 = lift->positionX, y0 = lift->positionY;
        const int32_t step = c.speedPx;  // the largest step of the run on either axis
        int32_t ticks = 0;
        while (lift->state == 105 && ticks < 200) {
            s.level.tick(1);
            ++ticks;
            const Arr<int32_t> b = lift->updateCollisionBounds();
            ASSERT_GE(b[0], zx1 - step) << c.code << " tick " << ticks;
            ASSERT_GE(b[1], zy1 - step) << c.code << " tick " << ticks;
            ASSERT_LE(b[2], zx2 + step) << c.code << " tick " << ticks;
            ASSERT_LE(b[3], zy2 + step) << c.code << " tick " << ticks;
            if (lift->state == 105) {
                EXPECT_EQ(std::abs(lift->positionX - x0), ticks * c.speedPx) << c.code << " tick " << ticks;
            }
            if (ticks == 10) {
                EXPECT_EQ(lift->positionY - y0, c.dyAfter10) << c.code;
            }
        }
        EXPECT_EQ(ticks, c.runTicks) << c.code;
        EXPECT_EQ(lift->state, 0) << c.code;
        EXPECT_EQ(lift->timerB, c.code ^ 1) << c.code;  // the way back next
    }
    // A zone without width: the lift does not leave its line.
    FloorStage s;
    Ref<Actor> lift = s.level.addObject({33, 10, 110, 170, 1, 0x8, -10, -40, 0, 80, 4, 1, 0});
    s.level.tick(1);
    EXPECT_EQ(lift->velocityY, 0);
}

TEST(ShuttleLift, WithoutAZoneStaysPut) {
    FloorStage s;
    Ref<Actor> lift = s.level.addObject({33, 10, 150, 150, 1, 0, 0, 0, 0, 0, 1, 4, 0});
    s.level.tick(20);
    EXPECT_EQ(lift->state, 0);
    EXPECT_EQ(lift->positionX, 150);
}

// Swinging platform: rope 80 px from a pivot 80 px above it.
struct SwingStage : FloorStage {
    Ref<Actor> swing;
    explicit SwingStage(int32_t mode, int32_t y = 100) {
        installCosineTable();
        swing = level.addObject({50, 10, 200, y, 0, 0, -80, 2, 1, 30, mode, 1});
    }
};

TEST(SwingingPlatform, ModeOneIsNeverCutNorRestarted) {
    SwingStage s(1);
    EXPECT_EQ(s.swing->state, 101);
    FloorStage::attackWith(0, box(0, 0, 400, 320));  // everything is under attack
    for (int32_t i = 0; i < 100; ++i) {
        s.level.tick(1);
        ASSERT_EQ(s.swing->state, 101) << i;
    }
    FloorStage::stopAttacks();
}

TEST(SwingingPlatform, ARopeStruckAtRestIsCut) {
    SwingStage s(0);
    ASSERT_EQ(s.swing->state, 0);
    s.level.tick(3);
    EXPECT_EQ(s.swing->state, 0);
    // The rope runs from the pivot (y 20) down to the platform, 3 px each side.
    FloorStage::attackWith(0, box(203, 40, 210, 60));
    s.level.tick(1);
    EXPECT_EQ(s.swing->state, 102);
    FloorStage::stopAttacks();
}

TEST(SwingingPlatform, ACutPlatformFallsCappedAndCrushesOneActorPerTick) {
    // High above a long drop: the speed grows by 320 per tick and stops at 4096.
    {
        StagingLevel level(20, 60);
        level.placePlayer(20, 1000);
        Ref<Actor> swing = level.addObject({50, 10, 200, 100, 0, 0, -80, 2, 1, 30, 0, 1});
        level.setCamera(0, 0);
        swing->setStateNow(102);
        int32_t top = 0;
        for (int32_t i = 0; i < 30; ++i) {
            level.setCamera(0, swing->positionY - 100);
            level.tick(1);
            ASSERT_LE(swing->velocityY, 4096) << i;
            top = std::max(top, swing->velocityY);
        }
        EXPECT_EQ(top, 4096);
    }
    // Two enemies side by side under the platform: at most one is hit per tick.
    FloorStage s;
    Ref<Actor> swing = s.level.addObject({50, 10, 200, 200, 0, 0, -80, 2, 1, 30, 0, 1});
    Ref<Actor> a = s.level.addObject({2, 20, 195, 279, 0, 0, 0, 0, 0, 0, 0, 0, -1});
    Ref<Actor> b = s.level.addObject({2, 21, 205, 279, 0, 0, 0, 0, 0, 0, 0, 0, -1});
    a->hitPoints = b->hitPoints = 1000;
    swing->setStateNow(102);
    int32_t hits = 0;
    for (int32_t i = 0; i < 40 && swing->state == 102; ++i) {
        const int32_t beforeA = a->hitPoints;
        const int32_t beforeB = b->hitPoints;
        s.level.tick(1);
        const int32_t hitNow = (a->hitPoints < beforeA ? 1 : 0) + (b->hitPoints < beforeB ? 1 : 0);
        EXPECT_LE(hitNow, 1) << i;
        if (a->hitPoints < beforeA) {
            EXPECT_EQ(beforeA - a->hitPoints, 100) << i;
        }
        if (b->hitPoints < beforeB) {
            EXPECT_EQ(beforeB - b->hitPoints, 100) << i;
        }
        hits += hitNow;
    }
    EXPECT_GE(hits, 1);
    EXPECT_EQ(swing->state, 103);  // landed on the floor
    EXPECT_EQ(swing->animationId, 13);
}

TEST(SwingingPlatform, SteppingOnARestingPlatformStartsTheSwing) {
    SwingStage s(0);
    s.player->positionX = s.swing->positionX;
    s.player->positionY = s.swing->updateCollisionBounds()[1];
    Actor::s_playerPlatform = s.swing;
    s.swing->points[11] = 0;
    s.swing->updateType50();
    EXPECT_EQ(s.swing->state, 101);
    EXPECT_EQ(s.swing->points[10], 2000);
}

TEST(SwingStep, TurnsAtTheAmplitudeAndAccelerates) {
    // Amplitude 2 degrees, no acceleration, 1 degree (8.8) per tick, also
    // after each pass through the bottom: it turns on reaching +-2 degrees.
    FloorStage s;
    Ref<Actor> a = s.level.create(50, 0, 0, 0, 0);
    a->points = newIntArray(12);
    a->points[0] = 2;
    a->timerB = 1;
    a->work4 = 1;
    a->work3 = 256;
    a->points[4] = 256;
    const int32_t expected[] = {1 << 16, 2 << 16, 1 << 16, 0, -(1 << 16), -(2 << 16), -(1 << 16), 0, 1 << 16, 2 << 16};
    for (int32_t i = 0; i < 10; ++i) {
        a->stepSwing();
        EXPECT_EQ(a->timerA, expected[i]) << i;
    }
    // Without a speed after the bottom the swing dies out there.
    a->points[4] = 0;
    for (int32_t i = 0; i < 12; ++i) a->stepSwing();
    EXPECT_EQ(a->timerA, 0);
    EXPECT_EQ(a->work3, 0);
}

TEST(HangingPlatform, HandsThePlayerToItsHolderAfter35Ticks) {
    FloorStage s;
    Ref<Actor> hp = s.level.addObject({65, 10, 200, 200, 2, 0, 0, 0, 0, 0, 0});
    const Arr<int32_t> body = hp->updateCollisionBounds();
    s.player->positionX = 200;
    s.player->positionY = body[1];
    Actor::s_playerPlatform = hp;
    for (int32_t i = 1; i <= 34; ++i) {
        hp->updateType65();
        ASSERT_EQ(Actor::s_playerPlatform, hp) << i;
        EXPECT_EQ(hp->work1, i);
    }
    hp->updateType65();
    EXPECT_TRUE(Actor::s_playerPlatform.isNull());
    EXPECT_TRUE(Actor::s_ropeFree);
    EXPECT_TRUE(s.player->isHeld);
    EXPECT_EQ(hp->work1, 33);
}

TEST(HangingPlatform, ASagLeftAloneShrinksByThreeAndStopsAtZero) {
    FloorStage s;
    Ref<Actor> hp = s.level.addObject({65, 10, 200, 200, 2, 0, 0, 0, 0, 0, 1});
    hp->work1 = 7;
    hp->updateType65();
    EXPECT_EQ(hp->work1, 4);
    hp->updateType65();
    hp->updateType65();
    EXPECT_EQ(hp->work1, 0);
}

TEST(PlayerOnSlope, FollowsTheSlantedTopAndAFlatBoxKeepsTheHeight) {
    struct Case {
        int32_t y1, y2;
        int32_t playerY, expectedY;
    };
    // Slanted top of the child from y 50 to 150.
    const Case cases[] = {
        {100, 200, 150, 100},  // e = (200 * 256 - 150 * 256) / 100 = 128: half-way up
        {100, 200, 200, 150},  // at the box bottom: the child's bottom
        {100, 200, 100, 50},   // at the box top: the child's top
        {100, 100, 150, 150},  // flat box: the player keeps its y
    };
    for (const Case& c : cases) {
        FloorStage s;
        Ref<Actor> exit = s.level.create(21, 0, 0, 100, 100);
        Ref<Actor> slope = s.level.create(21, 0, 0, 200, 200);
        exit->child0 = slope;
        exit->collisionBounds = box(90, c.y1, 110, c.y2);
        slope->collisionBounds = box(150, 50, 250, 150);
        s.player->positionY = c.playerY;
        exit->snapPlayerToSlope();
        EXPECT_EQ(s.player->positionY, c.expectedY) << c.y1 << ".." << c.y2 << " at " << c.playerY;
    }
}

}  // namespace
}  // namespace dkv::test
