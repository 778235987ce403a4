// The beast (type 70) on a staged level: where a ceiling beast settles when
// it is created (and where it has nowhere to hang), its entry actions, the
// hops, the burst countdown, the rope cut, the swipe and the blast, and the
// grab effects (type 39, animations 42 to 47).
#include <gtest/gtest.h>

#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "sprites/frame_sheet.h"
#include "tests/support/enemy_stage.h"

namespace dkv::test {
namespace {

// The staged stat table: value n of row r is 10 (r + 1) + n. Type 70 reads
// row 17 (grade 0: stat 1 is 181); the swipe and the blast read row 0
// (stat 1 is 11).
constexpr int32_t kBeastStat1 = 181;
constexpr int32_t kRow0Stat1 = 11;

// A 30 x 16 map with a solid floor from y 280; the player stands on it far
// left, its attack box out of the way.
struct Stage : EnemyStage {
    explicit Stage(int32_t playerX = 40, int32_t kind = -1)
        : EnemyStage({.playerX = playerX, .health = 500, .kind = kind, .cosineTable = true}) {}
    // A beast from a level record: variant code, burst flag, rope cells; its
    // zone covers the map.
    Ref<Actor> beast(int32_t x, int32_t y, int32_t variant, int32_t burst = 0, int32_t rope = 0) {
        return level.addObject({70, 30, x, y, 0, 0x8, -x, -y, 600, 320, variant, burst, rope, 0});
    }
};

// ---- creation -------------------------------------------------------------

TEST(BeastCreation, CeilingBeastSearchesItsColumnWithinTheMap) {
    // Column 2 (x 50); the floor is rows 14 and 15 of 16.
    struct Case {
        const char* what;
        int32_t kind;
        int32_t ceilingFirst, ceilingLast;  // solid rows of column 2 (-1: none)
        int32_t recordY, expectedY;
    };
    const Case cases[] = {
        {"free below a ceiling: up under it", 0, 5, 5, 205, 120},
        {"inside the ceiling: down out of it", 0, 3, 6, 90, 140},
        {"no ceiling: up to the map's top, solid above it", 0, -1, -1, 205, 0},
        {"solid to the map's bottom: kept", 0, 0, 13, 205, 205},
        {"no ceiling, free above the map (kind 3): kept", 3, -1, -1, 205, 205},
    };
    for (const Case& c : cases) {
        Stage s(400, c.kind);
        if (c.ceilingFirst >= 0) {
            for (int32_t row = c.ceilingFirst; row <= c.ceilingLast; ++row) s.level.setCell(2, row, 24);
        }
        Ref<Actor> a = s.beast(50, c.recordY, 2);
        EXPECT_EQ(a->positionY, c.expectedY) << c.what;
        EXPECT_EQ(a->animationId, 9) << c.what;
    }
}

TEST(BeastCreation, RecordValuesTakenRaw) {
    Stage s(400);
    Ref<Actor> rope = s.beast(100, 279, 3, 1, 0);
    EXPECT_EQ(rope->variantCode, 3);
    EXPECT_TRUE(rope->flagFx);
    EXPECT_EQ(rope->leftBound, 80);  // rope length 0 gives 80 px
    Ref<Actor> walker = s.beast(200, 275, 1, 0, 3);
    EXPECT_EQ(walker->variantCode, 1);
    EXPECT_FALSE(walker->flagFx);
    EXPECT_EQ(walker->leftBound, 60);
    EXPECT_EQ(walker->positionY, 280);  // rounded to the nearest row
}

// ---- entry actions ---------------------------------------------------------

TEST(BeastEntry, JumpUpByTheCellAbove) {
    struct Case {
        int32_t code, expectedVy;
    };
    const Case cases[] = {{0, -3400}, {14, -3400}, {15, -425}, {16, -425}, {24, -425}};
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> a = s.beast(210, 279, 2);
        a->positionY = 270;  // row 13; the cell above is row 12
        s.level.setCell(10, 12, c.code);
        a->velocityX = 700;
        a->setStateNow(112);
        EXPECT_EQ(a->velocityY, c.expectedVy) << "code " << c.code;
        EXPECT_EQ(a->velocityX, 0);
        EXPECT_EQ(a->work3, 0);
        EXPECT_EQ(a->pendingAnimationId, 2);
    }
}

TEST(BeastEntry, KnockedOverKeepsItsAnimationOnlyFromTheRoughGait) {
    struct Case {
        int32_t from;
        int32_t expectedWork3;
        bool requestsAnim1;
    };
    const Case cases[] = {{106, 1, false}, {105, 0, true}, {102, 0, true}};
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> a = s.beast(300, 279, 1);
        a->state = c.from;
        a->pendingAnimationId = -1;
        a->setStateNow(2);
        EXPECT_EQ(a->state, 2);
        EXPECT_EQ(a->velocityY, -1700);
        EXPECT_EQ(a->velocityX, 1200) << "away from the player on its left";
        EXPECT_EQ(a->work3, c.expectedWork3) << "from " << c.from;
        EXPECT_EQ(a->pendingAnimationId == 1, c.requestsAnim1) << "from " << c.from;
    }
}

TEST(BeastEntry, ThrownByABlastFliesAwayFromIt) {
    Stage s(400);
    Ref<Actor> a = s.beast(300, 279, 0);
    Ref<Actor> blast = s.level.create(-40, 3, 3, 340, 279);
    moveTo(blast, 340, 279);
    a->attachActor(blast);
    a->setStateNow(2);
    EXPECT_EQ(a->velocityX, -1200);  // the blast is right of it
    EXPECT_FALSE(a->facingLeft) << "the blast is more than 1200 away: facing it";
    EXPECT_FALSE(a->attachedActor);
    EXPECT_NE(blast->flags & Actor::kFlagAttached, 0);
}

// Knocked (by a blast here) while it clings to the ceiling, a ceiling beast
// drops (111, 27 px lower, as under the player's strike) instead of being
// knocked over up there; elsewhere, and a rope beast, it is knocked over.
TEST(BeastEntry, KnockedWhileClingingToTheCeilingDrops) {
    struct Case {
        int32_t variant, from, expected, expectedY;
    };
    const Case cases[] = {{2, 110, 111, 127}, {2, 113, 111, 127}, {2, 102, 2, 100}, {3, 110, 2, 100}};
    for (const Case& c : cases) {
        Stage s(400);
        Ref<Actor> a = s.beast(300, 279, c.variant);
        moveTo(a, 300, 100);
        a->state = c.from;
        Ref<Actor> blast = s.level.create(-40, 3, 3, 340, 100);
        a->attachActor(blast);
        a->setStateNow(2);
        EXPECT_EQ(a->state, c.expected) << "variant " << c.variant << " from " << c.from;
        EXPECT_EQ(a->positionY, c.expectedY) << "variant " << c.variant << " from " << c.from;
        EXPECT_FALSE(a->attachedActor) << "variant " << c.variant << " from " << c.from;
    }
}

TEST(BeastEntry, UnlistedStateTurnsAndStops) {
    Stage s(400);
    Ref<Actor> a = s.beast(300, 279, 1);
    a->facingLeft = true;
    a->velocityX = 500;
    a->velocityY = 300;
    a->accelY = 320;
    a->setStateNow(5);
    EXPECT_FALSE(a->facingLeft);
    EXPECT_EQ(a->velocityX, 0);
    EXPECT_EQ(a->velocityY, 0);
    EXPECT_EQ(a->accelY, 0);
    EXPECT_EQ(a->state, 5);
}

TEST(BeastEntry, SwingParameters) {
    Stage s(400);
    Ref<Actor> a = s.beast(300, 279, 3);
    a->setStateNow(114);
    const int32_t expected[10] = {45, 45, 32, 32, 1024, 1024, 1, 1024, 0, 0};
    ASSERT_TRUE(a->points);
    ASSERT_EQ(a->points->length, 10);
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(a->points[i], expected[i]) << i;
    EXPECT_EQ(a->work3, 1024);
    EXPECT_EQ(a->work4, 1);
    EXPECT_EQ(a->timerA, 0);
    EXPECT_EQ(a->timerB, 1);
}

// ---- per tick --------------------------------------------------------------

TEST(Beast, HopsLongTowardThePlayerThenTwiceInPlace) {
    struct Hop {
        int32_t work4, vy, vx;
    };
    const Hop hops[] = {{1, -3400, -1200}, {2, -1700, 0}, {0, -1700, 0}, {1, -3400, -1200}};
    Stage s(40);
    Ref<Actor> a = s.beast(300, 279, 0);
    a->setStateNow(101);
    for (const Hop& h : hops) {
        // Standing on the floor with the hop timer run out.
        moveTo(a, 300, 279);
        a->velocityY = 0;
        a->timerA = 0;
        a->updateType70();
        EXPECT_EQ(a->work4, h.work4);
        EXPECT_EQ(a->velocityY, h.vy);
        EXPECT_EQ(a->velocityX, h.vx);
        EXPECT_EQ(a->timerA, 1000);
        EXPECT_TRUE(a->facingLeft);
    }
    // In the air the timer is reset, so the next landing hops at once.
    moveTo(a, 300, 200);
    a->timerA = 700;
    a->updateType70();
    EXPECT_EQ(a->timerA, 0);
}

TEST(Beast, BurstingBeastFlashesThreeTimesThenBlastsUnhurt) {
    Stage s(40);
    Ref<Actor> a = s.beast(300, 279, 0, 1);
    const int32_t hp = a->hitPoints;
    a->setStateNow(103);
    EXPECT_EQ(a->timerA, 400);
    int32_t ticks = 0;
    while (a->state == 103 && ticks < 100) {
        a->updateType70();
        ++ticks;
        if (a->state == 103) {
            EXPECT_EQ(a->subMode, (a->timerA > 0 && a->timerA <= 200) ? 2 : 1) << "tick " << ticks;
        }
    }
    // Three flashes of eight 50-ms ticks, then the burst on the next tick.
    EXPECT_EQ(ticks, 25);
    EXPECT_EQ(a->state, 3);
    EXPECT_EQ(a->hitPoints, hp);
    Ref<Actor> blast = Actor::s_lastCreated;
    ASSERT_TRUE(blast);
    EXPECT_EQ(blast->type, -40);
    EXPECT_EQ(blast->animationId, 3);
    EXPECT_EQ(blast->positionX, 300);
}

TEST(Beast, BurstingBeastIsPushedAwayInsteadOfWounded) {
    Stage s(260);
    Ref<Actor> a = s.beast(300, 279, 0, 1);
    a->setStateNow(103);
    const int32_t hp = a->hitPoints;
    s.player->attackBounds = Arr<int32_t>(a->collisionBounds);
    a->updateType70();
    EXPECT_EQ(a->timerB, 400);
    EXPECT_EQ(a->velocityX, 1000);
    EXPECT_EQ(a->hitPoints, hp);
}

TEST(Beast, AttackOnACeilingBeastMakesItDrop) {
    struct Case {
        int32_t state, expected;
    };
    const Case cases[] = {{110, 111}, {113, 111}, {105, 2}, {2, 2}};
    for (const Case& c : cases) {
        Stage s(100);
        Ref<Actor> a = s.beast(300, 279, 2);
        a->state = c.state;
        moveTo(a, 300, 200);
        s.player->attackBounds = box(290, 150, 310, 210);
        a->updateType70();
        EXPECT_EQ(a->state, c.expected) << "from " << c.state;
    }
}

TEST(Beast, CuttingTheRopeAnywhereMakesAWalker) {
    struct Case {
        const char* what;
        int32_t x1, y1, x2, y2;
        bool cut;
    };
    // Pivot (300, 100); the beast hangs 120 px below it.
    const Case cases[] = {
        {"across the rope", 290, 150, 310, 160, true},
        {"on the body", 295, 200, 305, 210, true},
        {"beside the rope", 320, 150, 340, 160, false},
    };
    for (const Case& c : cases) {
        Stage s(100);
        Ref<Actor> a = s.beast(300, 279, 3);
        a->work2 = 300;
        a->work5 = 100;
        a->work1 = 120;
        a->setStateNow(114);
        moveTo(a, 300, 240);
        a->velocityX = 0;
        a->velocityY = 0;
        s.player->attackBounds = box(c.x1, c.y1, c.x2, c.y2);
        a->updateType70();
        if (c.cut) {
            EXPECT_EQ(a->state, 2) << c.what;
            EXPECT_EQ(a->variantCode, 1) << c.what;
            EXPECT_FALSE(a->points) << c.what;
            EXPECT_FALSE(a->strikeBounds) << c.what;
            EXPECT_TRUE(a->solid) << c.what;
        } else {
            EXPECT_EQ(a->state, 114) << c.what;
            EXPECT_EQ(a->variantCode, 3) << c.what;
            ASSERT_TRUE(a->strikeBounds) << c.what;
        }
    }
}

TEST(Beast, RopeBeastIgnoresBlowsUntilItHangsOnItsRope) {
    // A rope beast on the ceiling (state 110, the player 200 px away) or
    // waiting (state 0) with the player's attack box on its body: only its
    // rope can be cut, so it stays where it is, a rope beast.
    for (const int32_t state : {0, 110}) {
        Stage s(100);
        Ref<Actor> a = s.beast(300, 279, 3);
        a->zoneBounds = box(1000, 0, 1010, 10);  // the player stays out of it
        a->state = state;
        s.player->attackBounds = copyOfBox(a->updateCollisionBounds());
        a->updateType70();
        EXPECT_EQ(a->state, state);
        EXPECT_EQ(a->variantCode, 3);
        EXPECT_FALSE(a->solid);
    }
}

TEST(Beast, SwingPutsItOnTheCircleAroundThePivot) {
    Stage s(100);
    Game::s_sineTable = newIntArray(256);
    for (int32_t i = 0; i < 256; ++i) Game::s_sineTable[i] = 0;
    Game::s_sineTable[0] = 256;  // sinDeg(0) = 256, cosDeg(0) = sinDeg(90) = 0
    Ref<Actor> a = s.beast(300, 279, 3);
    a->leftBound = 80;
    a->work2 = 300;
    a->work5 = 100;
    a->work1 = 120;
    a->setStateNow(114);
    a->points[4] = 0;  // no swing speed: the angle stays 0
    a->work3 = 0;
    moveTo(a, 310, 230);
    a->updateType70();
    // Box y1..y2 = 190..230: the swing point is (300, 100 + 120) plus half
    // the box height, 20.
    EXPECT_EQ(a->velocityX, (300 - 310) * 256);
    EXPECT_EQ(a->velocityY, (220 + 20 - 230) * 256);
    ASSERT_TRUE(a->strikeBounds);
    EXPECT_EQ(a->strikeBounds[0], 300 - 240);
    EXPECT_EQ(a->strikeBounds[1], 190 - 80);
    EXPECT_EQ(a->strikeBounds[2], 320 + 240);
    EXPECT_EQ(a->strikeBounds[3], 230);
    // Far from the swing point the speed is capped at 4096 downward.
    moveTo(a, 310, 130);
    a->updateType70();
    EXPECT_EQ(a->velocityY, 4096);
}

TEST(Beast, WalkerSwipesOnceItsTimerRunsOutNearThePlayer) {
    Stage s(250);  // 50 px left of the walker
    Ref<Actor> a = s.beast(300, 279, 1);
    a->setStateNow(105);
    EXPECT_EQ(a->timerA, 1024);
    int32_t ticks = 0;
    while (a->state == 105 && ticks < 100) {
        a->updateType70();
        ++ticks;
    }
    EXPECT_EQ(ticks, 21);  // 1024 ms in 50-ms ticks
    EXPECT_EQ(a->state, 109);
    a->updateType70();  // the swipe animation has ended
    EXPECT_EQ(a->state, 105);
    Ref<Actor> swipe = Actor::s_lastCreated;
    ASSERT_TRUE(swipe);
    EXPECT_EQ(swipe->type, -37);
    EXPECT_EQ(swipe->animationId, 77);
    EXPECT_EQ(swipe->positionX, 280);  // 20 px ahead, facing left
}

TEST(Beast, WalkerTakesTheSlowGaitOnRoughGround) {
    // The walker stands in column 15 and walks left toward the player.
    struct Case {
        const char* what;
        int32_t column, row, code;
        int32_t expected;
    };
    const Case cases[] = {
        {"flat: the swipe", 15, 14, 24, 109},
        {"ledge ahead", 14, 14, 0, 107},
        {"slope underfoot", 15, 14, 18, 107},
        {"low obstacle beside", 14, 13, 5, 107},
        {"solid-top cell ahead: the swipe", 14, 14, 15, 109},
    };
    for (const Case& c : cases) {
        Stage s(250);
        Ref<Actor> a = s.beast(300, 279, 1);
        a->setStateNow(105);
        a->timerA = 10;  // a swipe would be due: the rough ground wins
        s.level.setCell(c.column, c.row, c.code);
        a->updateType70();
        EXPECT_EQ(a->state, c.expected) << c.what;
    }
}

TEST(Beast, TouchingThePlayerHurtsWithItsOwnStat) {
    Stage s(300);
    Ref<Actor> a = s.beast(300, 279, 1);
    a->setStateNow(105);
    a->updateType70();
    EXPECT_EQ(Game::health, 500 - kBeastStat1);
}

// ---- swipe and blast -------------------------------------------------------

TEST(BeastAttacks, SwipeAndBlastHurtWithRowZerosStat) {
    struct Case {
        int32_t type;
        bool removedAfterContact;
    };
    const Case cases[] = {{-37, true}, {-40, false}};
    for (const Case& c : cases) {
        Stage s(300);
        Ref<Actor> e = s.level.create(c.type, 17, 3, 300, 279);
        e->sprite = sheetOfTicks(10);
        e->updateCollisionBounds();
        if (c.type == -37) {
            e->updateTypeNeg37();
        } else {
            e->updateTypeNeg40();
        }
        EXPECT_EQ(Game::health, 500 - kRow0Stat1) << "type " << c.type;
        EXPECT_EQ(inActorTable(e), !c.removedAfterContact) << "type " << c.type;
    }
}

TEST(BeastAttacks, BlastThrowsADazedBeastAndWoundsOthers) {
    Stage s(40);
    Ref<Actor> dazed = s.beast(300, 279, 0);
    dazed->setStateNow(103);
    Ref<Actor> soldier = s.level.addObject({1, 31, 310, 279, 0, 0x8, -310, -279, 600, 320, 0, 0, -1});
    soldier->state = 101;
    const int32_t soldierHp = soldier->hitPoints;
    Ref<Actor> far = s.level.addObject({1, 32, 500, 279, 0, 0x8, -500, -279, 600, 320, 0, 0, -1});
    far->state = 101;
    const int32_t farHp = far->hitPoints;
    s.level.tick(1);  // fills the update list
    ASSERT_EQ(dazed->state, 103);
    Ref<Actor> blast = s.level.create(-40, 3, 3, 305, 279);
    blast->sprite = sheetOfTicks(10);
    moveTo(blast, 305, 279);
    blast->updateTypeNeg40();
    EXPECT_EQ(dazed->state, 2);
    EXPECT_EQ(dazed->velocityX, -1200);
    EXPECT_LT(soldier->hitPoints, soldierHp);
    EXPECT_EQ(far->hitPoints, farHp);
}

// ---- grab effects ----------------------------------------------------------

TEST(GrabEffect, CatchesThePlayerAndBreaksUnderTwoWeaponHits) {
    Stage s(300);
    Ref<Actor> grab = s.level.create(39, 17, 42, 300, 279);
    grab->sprite = sheetOfTicks(10);
    grab->updateCollisionBounds();
    Actor::s_type11Thrown = grab;
    grab->updateType39Anim37to47();
    EXPECT_TRUE(Actor::s_playerFrozen);
    EXPECT_EQ(Actor::s_grabEffect, grab);
    EXPECT_EQ(grab->pendingAnimationId, 44);
    grab->setAnimNow(44);

    // The player's weapon-0 strike lands on the hold.
    Actor::s_weapon0Effects = newArray<Ref<Actor>>(4);
    Ref<Actor> strike = s.level.create(39, 17, 9, 300, 279);
    Actor::s_weapon0Effects[0] = strike;
    grab->updateType39Anim37to47();
    EXPECT_EQ(grab->pendingAnimationId, 46);
    grab->setAnimNow(46);
    grab->updateType39Anim37to47();
    EXPECT_EQ(grab->pendingAnimationId, 47);
    EXPECT_FALSE(Actor::s_playerFrozen);
    EXPECT_FALSE(Actor::s_grabEffect);
    EXPECT_FALSE(Actor::s_type11Thrown);
}

TEST(GrabEffect, ThrownGrabStoppedByAWall) {
    Stage s(40);
    s.level.setCell(17, 13, 24);
    s.level.setCell(17, 12, 24);
    Ref<Actor> grab = s.level.create(39, 17, 42, 335, 279);
    grab->sprite = sheetOfTicks(10);
    grab->facingLeft = false;
    grab->updateCollisionBounds();
    Actor::s_type11Thrown = grab;
    grab->updateType39Anim37to47();
    EXPECT_FALSE(inActorTable(grab));
    EXPECT_FALSE(Actor::s_type11Thrown);
    EXPECT_FALSE(Actor::s_playerFrozen);
}

}  // namespace
}  // namespace dkv::test
