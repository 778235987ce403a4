// The segment bridge (type 81), the climbing column (type 42) with its
// posts (type 46) and hanging platforms (type 65), the shuttle column
// (type 37) and the sinking platform (type 72) on a staged level.
#include <gtest/gtest.h>

#include <vector>

#include "tests/objects_riding/riding_fixture.h"

namespace dkv::test {
namespace {

// ---- segment bridge ------------------------------------------------------

// A chain on row 10 (y 200): A grows right (mode 1) from x 100 toward B at
// x 200, B (mode 5, first segment at its anchor) toward C at x 260, C
// (mode 8) has no segments. 100 ms per segment, held 2000 ms. A resting
// bridge is not in the update pass (only a working one, or one whose last
// segment still shows): the strike logic reaches it, here its own resting
// rule is called directly.
struct BridgeStage : FloorStage {
    Ref<Actor> a, b, c;
    int32_t ticks = 0;
    BridgeStage() {
        a = level.addObject({81, 30, 100, 200, 1, 0, 31, 100, 2000});
        b = level.addObject({81, 31, 200, 200, 5, 0, 32, 100, 2000});
        c = level.addObject({81, 32, 260, 200, 8, 0, -1, 100, 2000});
        for (const Ref<Actor>& x : {a, b, c}) x->updateType81();
    }
    int32_t row10(int32_t column) { return level.cell(column, 10); }
    void strike(const Ref<Actor>& bridge, int32_t weapon) {
        Actor::s_currentWeapon = weapon;
        attackWith(weapon, bridge->updateCollisionBounds());
        bridge->updateType81();
        stopAttacks();
    }
    // Ticks of play until `n` ticks have passed since the stage was made.
    void tickTo(int32_t n) {
        while (ticks < n) {
            level.tick(1);
            ++ticks;
        }
    }
};

TEST(SegmentBridge, FirstUpdateMeasuresTheChainAndRests) {
    BridgeStage s;
    EXPECT_EQ(s.a->work3, 4);  // (200 - 100) / 20, one less from beside the anchor
    EXPECT_EQ(s.a->work2, 20);
    EXPECT_EQ(s.a->work5, 0);
    EXPECT_EQ(s.a->positionY, 204);
    EXPECT_EQ(s.b->work3, 3);  // (260 - 200) / 20 from the anchor itself
    EXPECT_EQ(s.c->positionY, 204);  // an end of mode 8 moves down with its bridge
    EXPECT_EQ(s.c->work3, 0);
    EXPECT_EQ(s.a->state, 102);
    EXPECT_EQ(s.b->state, 102);
    for (int32_t col = 5; col <= 13; ++col) EXPECT_EQ(s.row10(col), 0) << col;
}

TEST(SegmentBridge, WeaponOneGrowsOneSegmentPerStepThenStartsTheNextThenWithdraws) {
    BridgeStage s;
    s.strike(s.a, 1);
    ASSERT_EQ(s.a->state, 101);
    EXPECT_EQ(requestedAnim(*s.a), 10);
    s.a->updateAnimation(1);  // as a painted frame shows it
    // One segment every 100 ms (two ticks of 50 ms): ledge code 15.
    s.tickTo(1);
    EXPECT_EQ(s.row10(6), 15);
    EXPECT_EQ(s.row10(7), 0);
    s.tickTo(2);
    EXPECT_EQ(s.row10(7), 0);
    s.tickTo(3);
    EXPECT_EQ(s.row10(7), 15);
    s.tickTo(7);
    EXPECT_EQ(s.row10(8), 15);
    EXPECT_EQ(s.row10(9), 15);
    EXPECT_EQ(s.b->state, 101);  // the last segment is down: B starts
    EXPECT_GE(s.b->timerB, 2000 - 50);
    s.tickTo(8);
    EXPECT_EQ(s.row10(10), 15);  // from its anchor
    s.tickTo(12);
    EXPECT_EQ(s.row10(11), 15);
    EXPECT_EQ(s.row10(12), 15);
    EXPECT_EQ(s.row10(13), 0);
    EXPECT_EQ(s.c->state, 101);
    // A holds 2000 ms from the strike, then clears one segment per step.
    s.tickTo(40);
    EXPECT_EQ(s.row10(6), 15);
    EXPECT_EQ(s.a->hitPoints, 0);
    s.tickTo(41);
    EXPECT_EQ(s.row10(6), 0);
    EXPECT_EQ(s.row10(7), 15);
    EXPECT_EQ(s.a->hitPoints, 1);
    s.tickTo(47);
    for (int32_t col = 6; col <= 9; ++col) EXPECT_EQ(s.row10(col), 0) << col;
    EXPECT_EQ(s.a->state, 102);
    EXPECT_EQ(requestedAnim(*s.a), 18);
}

// After a whole cycle A rests with both bounds past its last segment; one
// strike with weapon 1 starts it again, and it grows and withdraws in full
// once more.
TEST(SegmentBridge, OneStrikeAfterAFullCycleGrowsItAgain) {
    BridgeStage s;
    s.strike(s.a, 1);
    s.tickTo(47);
    ASSERT_EQ(s.a->state, 102);
    EXPECT_EQ(s.a->leftBound, 5);
    EXPECT_EQ(s.a->rightBound, 5);
    s.strike(s.a, 1);
    EXPECT_EQ(s.a->state, 101);
    s.tickTo(54);
    for (int32_t col = 6; col <= 9; ++col) EXPECT_EQ(s.row10(col), 15) << col;
    s.tickTo(100);
    for (int32_t col = 6; col <= 9; ++col) EXPECT_EQ(s.row10(col), 0) << col;
    EXPECT_EQ(s.a->state, 102);
    EXPECT_EQ(s.a->leftBound, 5);
}

TEST(SegmentBridge, WeaponZeroAndBridgesThatStartAtTheirAnchorIgnoreStrikes) {
    BridgeStage s;
    s.strike(s.a, 0);
    EXPECT_EQ(s.a->state, 102);
    s.strike(s.b, 1);
    EXPECT_EQ(s.b->state, 102);
    s.b->type81StartMove();
    EXPECT_EQ(s.b->state, 102);
    s.tickTo(10);
    for (int32_t col = 5; col <= 13; ++col) EXPECT_EQ(s.row10(col), 0) << col;
}

TEST(SegmentBridge, StartingAgainFirstClearsWhatTheChainHadWritten) {
    BridgeStage s;
    s.strike(s.a, 1);
    s.tickTo(12);
    ASSERT_EQ(s.row10(12), 15);
    // Striking a working bridge does nothing.
    s.a->type81StartMove();
    EXPECT_EQ(s.a->state, 101);
    EXPECT_EQ(s.row10(6), 15);
    // Started again from rest: the rest of the chain withdraws at once; A
    // grows again over its own segments from segment 0.
    s.a->setStateNow(102);
    s.a->type81StartMove();
    EXPECT_EQ(s.a->state, 101);
    EXPECT_EQ(s.a->rightBound, 0);
    for (int32_t col = 10; col <= 12; ++col) EXPECT_EQ(s.row10(col), 0) << col;
    EXPECT_EQ(s.b->state, 102);
}

TEST(SegmentBridge, SegmentRectanglesByDirection) {
    struct Case {
        int32_t mode;
        int32_t x1, y1, x2, y2;
    };
    const Case cases[] = {
        {0, 90, 60, 110, 80},   {1, 120, 100, 140, 110}, {2, 90, 120, 110, 140}, {3, 60, 100, 80, 110},
        {4, 90, 80, 110, 100},  {5, 100, 100, 120, 110}, {6, 90, 100, 110, 120}, {7, 80, 100, 100, 110},
    };
    for (const Case& c : cases) {
        FloorStage s;
        Ref<Actor> b = s.level.create(81, 0, 0, 100, 100);
        b->mode = c.mode;
        b->segmentRect();
        const Arr<int32_t>& r = Actor::s_scratchRect;
        EXPECT_EQ(r[0], c.x1) << c.mode;
        EXPECT_EQ(r[1], c.y1) << c.mode;
        EXPECT_EQ(r[2], c.x2) << c.mode;
        EXPECT_EQ(r[3], c.y2) << c.mode;
    }
}

TEST(SegmentBridge, MissingSelfAndCyclicEndsGrowNothingAndDoNotHang) {
    FloorStage s;
    Ref<Actor> none = s.level.addObject({81, 30, 60, 100, 1, 0, -1, 100, 500});
    Ref<Actor> missing = s.level.addObject({81, 31, 100, 60, 0, 0, 999, 100, 500});
    Ref<Actor> self = s.level.addObject({81, 32, 140, 100, 3, 0, 32, 100, 500});
    Ref<Actor> p = s.level.addObject({81, 33, 180, 100, 1, 0, 34, 100, 500});
    Ref<Actor> q = s.level.addObject({81, 34, 220, 100, 3, 0, 33, 100, 500});
    Actor::s_currentWeapon = 1;
    FloorStage::attackWith(1, box(0, 0, 400, 320));
    for (const Ref<Actor>& b : {none, missing, self, p, q}) EXPECT_NO_THROW(b->updateType81());
    EXPECT_NO_THROW(s.level.tick(40));
    FloorStage::stopAttacks();
    for (const Ref<Actor>& b : {none, missing, self}) {
        EXPECT_EQ(b->work3, 0);
        EXPECT_EQ(b->points->length, 0);
    }
    // p and q end on each other: one segment each; withdrawing along the
    // chain visits each bridge once.
    EXPECT_EQ(p->work3, 1);
    EXPECT_EQ(q->work3, 1);
    p->setStateNow(101);
    q->setStateNow(101);
    p->rightBound = q->rightBound = 1;
    p->leftBound = q->leftBound = 0;
    p->updateChain(true);
    EXPECT_EQ(p->state, 102);
    EXPECT_EQ(q->state, 102);
    EXPECT_EQ(s.level.cell(10, 5), 0);
    EXPECT_EQ(s.level.cell(9, 5), 0);
}

// ---- climbing column ------------------------------------------------------

// A column over the zone (190, 100) - (210, 260): mode, travel 60 (top
// between 100 and 200), children 0..4.
Ref<Actor> column(StagingLevel& level, int32_t mode, std::initializer_list<int32_t> children) {
    std::vector<int32_t> c(children);
    c.resize(5, -1);
    return level.addObject({42, 40, 200, 100, 0, 0x8, -10, 0, 20, 160, mode, 60, c[0], c[1], c[2], c[3], c[4]});
}

TEST(ClimbingColumn, OnlyAFallingPlayerGrabsIt) {
    struct Case {
        int32_t y, vy, state;
        bool grabs;
    };
    const Case cases[] = {
        {200, 256, 0, true},    // falling onto it
        {200, 0, 0, true},      // at rest beside it
        {200, -256, 0, false},  // jumping up through it
        {120, 256, 0, false},   // standing on its top: less than 35 px below it
        {135, 256, 0, true},
        {120, 256, 1, true},    // transformed: no height test
        {200, 256, 2, false},   // other states never grab
    };
    for (const Case& c : cases) {
        FloorStage s;
        Ref<Actor> col = column(s.level, 1, {});
        s.player->positionX = 200;
        s.player->positionY = c.y;
        s.player->velocityY = c.vy;
        s.player->state = c.state;
        col->updateType42();
        EXPECT_EQ(s.player->isHeld, c.grabs) << c.y << " vy " << c.vy << " state " << c.state;
        EXPECT_EQ(s.player->holder == col, c.grabs) << c.y;
        if (c.grabs && c.state == 0) {
            EXPECT_EQ(requestedAnim(*s.player), 35) << c.y;
        }
        if (c.grabs) {
            EXPECT_EQ(Actor::s_lastCreated->type, 39) << c.y;  // the grab effect
        }
    }
}

TEST(ClimbingColumn, LettingGoClearsTheHold) {
    FloorStage s;
    Ref<Actor> col = column(s.level, 1, {});
    s.player->positionX = 200;
    s.player->positionY = 200;
    col->updateType42();
    ASSERT_TRUE(s.player->isHeld);
    Actor::s_ropeFree = true;
    s.player->positionX = 300;
    col->updateType42();
    EXPECT_FALSE(s.player->isHeld);
    EXPECT_TRUE(s.player->holder.isNull());
    EXPECT_FALSE(Actor::s_ropeFree);
}

TEST(ClimbingColumn, HeldColumnsSinkOrRiseToTheirLimits) {
    struct Case {
        int32_t mode;
        int32_t state;
        int32_t finalTop;
    };
    const Case cases[] = {{2, 103, 200}, {3, 105, 100}};
    for (const Case& c : cases) {
        FloorStage s;
        Ref<Actor> col = column(s.level, c.mode, {});
        col->work1 = c.mode == 2 ? 0 : -50;  // mode 3 starts low
        s.player->positionX = 200;
        s.player->positionY = 250;
        col->updateType42();
        ASSERT_TRUE(s.player->isHeld) << c.mode;
        EXPECT_EQ(col->state, c.state) << c.mode;
        for (int32_t i = 0; i < 300 && col->state == c.state; ++i) {
            s.player->positionY = col->collisionBounds[1] + 100;
            col->updateType42();
        }
        EXPECT_EQ(col->state, 104) << c.mode;
        EXPECT_EQ(col->collisionBounds[1], c.finalTop) << c.mode;
    }
}

TEST(ClimbingColumn, StandingOnItsHangingPlatformCountsAsHolding) {
    FloorStage s;
    Ref<Actor> hp = s.level.addObject({65, 41, 200, 102, 2, 0, 0, 0, 0, 0, 0});
    Ref<Actor> col = column(s.level, 2, {-1, -1, -1, 41});
    s.player->positionX = 200;
    s.player->positionY = 50;
    Actor::s_playerPlatform = hp;
    col->updateType42();
    EXPECT_EQ(s.player->holder, col);
    EXPECT_EQ(col->state, 103);
    EXPECT_EQ(hp->positionY, 102);  // the top (100) + 2
    EXPECT_EQ(s.player->positionY, hp->collisionBounds[1]);
    EXPECT_EQ(col->collisionBounds[1], 101);  // sinking from this tick on
    col->updateType42();
    EXPECT_EQ(hp->positionY, 103);
    EXPECT_EQ(col->collisionBounds[1], 102);
    EXPECT_EQ(s.player->holder, col);
}

TEST(ClimbingColumn, AStruckPostRaisesTheTopAndItsRopeMovesWithIt) {
    FloorStage s;
    Ref<Actor> post = s.level.addObject({46, 41, 220, 90, 3, 0});
    Ref<Actor> col = column(s.level, 1, {41});
    Game::s_frameMs = 50;
    col->updateType42();
    EXPECT_EQ(post->work1, 10);  // the top (100) lies 10 px below the post
    FloorStage::attackWith(0, post->updateCollisionBounds());
    post->updateType46();
    FloorStage::stopAttacks();
    ASSERT_EQ(post->state, 101);
    const Ref<Actor> rope = post->linkedActor;
    ASSERT_TRUE(rope);
    EXPECT_EQ(rope->type, 46);
    EXPECT_EQ(rope->positionY, 100);
    EXPECT_EQ(rope->work5, 90);
    EXPECT_EQ(rope->state, 103);
    for (int32_t n = 1; n <= 5; ++n) {
        col->updateType42();
        EXPECT_EQ(col->collisionBounds[1], 100 - n);
        EXPECT_EQ(rope->positionY, 100 - n);
        EXPECT_EQ(post->work1, 10 - n);
    }
    // Past the post the column is released: 5 s, then it collapses.
    for (int32_t i = 0; i < 20 && post->state == 101; ++i) col->updateType42();
    EXPECT_EQ(post->state, 102);
    col->updateType42();
    EXPECT_EQ(col->state, 104);
    EXPECT_EQ(col->timerA, 5000 - 50);  // counting from the same tick
    for (int32_t i = 0; i < 98; ++i) col->updateType42();
    EXPECT_EQ(col->state, 104);
    post->animationId = 4;
    col->updateType42();
    EXPECT_EQ(col->state, 106);
    EXPECT_TRUE(post->linkedActor.isNull());
    EXPECT_FALSE(inActorTable(rope));
    EXPECT_EQ(requestedAnim(*post), 7);
}

TEST(ClimbingColumn, WithoutChildrenModeOneNeverLeavesRest) {
    FloorStage s;
    Ref<Actor> col = column(s.level, 1, {999, -1, 40, 998, 40});  // missing, none, itself
    s.level.tick(300);
    EXPECT_EQ(col->state, 0);
}

// ---- shuttle column ---------------------------------------------------------

// Counter 30 between 0 and 60; mode 0 (moving from the start) or 1 (waits
// for its first hit).
struct ShuttleColumnStage : FloorStage {
    Ref<Actor> col;
    explicit ShuttleColumnStage(int32_t mode, int32_t upper = 60, int32_t lower = 0, int32_t counter = 30) {
        col = level.addObject({37, 50, 200, 150, 0, 0, mode, upper, lower, counter});
        Game::s_frameMs = 50;
    }
    void hitWith(int32_t weapon) {
        swing(weapon, box(0, 0, 400, 320));
        col->updateType37();
        lowerWeapon();
    }
};

TEST(ShuttleColumn, StartsMovingAndTurnsAtItsEnds) {
    ShuttleColumnStage s(0);
    EXPECT_EQ(s.col->state, 101);
    EXPECT_EQ(s.col->positionY, 150 + 98 - 30);
    s.col->updateType37();
    EXPECT_EQ(s.col->respawnCount, 32);
    EXPECT_EQ(s.col->positionY, 216);
    for (int32_t i = 0; i < 20 && s.col->state == 101; ++i) s.col->updateType37();
    EXPECT_EQ(s.col->state, 102);
    EXPECT_EQ(s.col->respawnCount, 60);
    for (int32_t i = 0; i < 21; ++i) s.col->updateType37();  // the 1000 ms pause runs out (below 0)
    EXPECT_EQ(s.col->state, 101);
    EXPECT_FALSE(s.col->flagFx);  // now down
}

TEST(ShuttleColumn, WeaponTwoStopsItForTenSecondsWeaponOneDoesNothing) {
    ShuttleColumnStage s(0);
    s.hitWith(0);
    EXPECT_EQ(s.col->state, 101);
    s.hitWith(1);
    ASSERT_EQ(s.col->state, 100);
    EXPECT_EQ(s.col->timerA, 10000);
    EXPECT_EQ(requestedAnim(*s.col), 1);
    const int32_t y = s.col->positionY;
    for (int32_t i = 0; i < 199; ++i) {
        s.col->updateType37();
        ASSERT_EQ(s.col->state, 100) << i;
        EXPECT_TRUE(s.col->solid);
    }
    EXPECT_EQ(s.col->positionY, y);
    s.col->updateType37();
    EXPECT_EQ(s.col->state, 101);
    s.col->updateType37();
    EXPECT_FALSE(s.col->solid);
}

TEST(ShuttleColumn, AColumnWaitingForItsFirstHitStaysUntilHit) {
    ShuttleColumnStage s(1);
    EXPECT_EQ(s.col->state, 100);
    for (int32_t i = 0; i < 300; ++i) s.col->updateType37();
    EXPECT_EQ(s.col->state, 100);
    s.hitWith(0);  // the current weapon
    EXPECT_EQ(s.col->state, 102);
    EXPECT_EQ(s.col->mode, Actor::s_puzzleTarget);
    for (int32_t i = 0; i < 21; ++i) s.col->updateType37();
    EXPECT_EQ(s.col->state, 101);
}

TEST(ShuttleColumn, EqualBoundsKeepItPaused) {
    ShuttleColumnStage s(0, 40, 40, 40);
    s.col->updateType37();
    EXPECT_EQ(s.col->state, 102);
    const int32_t y = s.col->positionY;
    for (int32_t i = 0; i < 300; ++i) s.col->updateType37();
    EXPECT_EQ(s.col->state, 102);
    EXPECT_EQ(s.col->positionY, y);
}

// ---- sinking platform -------------------------------------------------------

TEST(SinkingPlatform, SinksAtMostItsHeightLessSevenAndRisesBackWhenLeft) {
    FloorStage s;
    Ref<Actor> linked = s.level.addObject({64, 61, 300, 279, 0, 0});
    Ref<Actor> sink = s.level.addObject({72, 60, 200, 240, 0, 0, 61});
    EXPECT_EQ(sink->work1, 240);
    EXPECT_EQ(sink->work5, 280);
    s.player->positionX = 200;
    s.player->positionY = 200;
    Actor::s_playerPlatform = sink;
    for (int32_t i = 0; i < 60; ++i) sink->updateType72();
    EXPECT_EQ(sink->positionY, 273);  // 40 - 7 px down
    EXPECT_EQ(Actor::s_playerPlatform, sink);
    EXPECT_EQ(sink->attachedActor, linked);
    EXPECT_EQ(linked->state, 102);
    EXPECT_EQ(linked->leftBound, 10);
    Actor::s_playerPlatform = nullptr;
    s.player->positionX = 20;
    for (int32_t i = 0; i < 10; ++i) sink->updateType72();
    EXPECT_EQ(sink->positionY, 263);
    EXPECT_EQ(linked->state, 106);
    for (int32_t i = 0; i < 40; ++i) sink->updateType72();
    EXPECT_EQ(sink->positionY, 240);
}

TEST(SinkingPlatform, ARiderOnTopSinksItTooAndRidesDown) {
    FloorStage s;
    Ref<Actor> sink = s.level.addObject({72, 60, 200, 240, 0, 0, -1});
    Ref<Actor> rider = s.level.addObject({64, 62, 205, 199, 0, 0});  // a bounce pad on top
    rider->standingOn = sink;
    s.level.tick(5);
    EXPECT_EQ(sink->positionY, 245);
    EXPECT_EQ(rider->standingOn, sink);
    EXPECT_EQ(rider->positionY, 245 - 1 - 40 - 1);  // on the top from before this tick's 1 px
    // Moved off the top: no longer a rider, and the platform climbs back.
    rider->positionX = 300;
    s.level.tick(1);
    EXPECT_TRUE(rider->standingOn.isNull());
    s.level.tick(5);
    EXPECT_EQ(sink->positionY, 240);
}

TEST(SinkingPlatform, UnlinkedMissingAndSelfLinksAreSkipped) {
    for (int32_t link : {-1, 999, 60}) {
        FloorStage s;
        Ref<Actor> sink = s.level.addObject({72, 60, 200, 240, 0, 0, link});
        Actor::s_playerPlatform = sink;
        s.player->positionX = 200;
        s.player->positionY = 200;
        EXPECT_NO_THROW(for (int32_t i = 0; i < 10; ++i) sink->updateType72()) << link;
        EXPECT_TRUE(sink->attachedActor.isNull()) << link;
        EXPECT_EQ(sink->positionY, 250) << link;
    }
}

}  // namespace
}  // namespace dkv::test
