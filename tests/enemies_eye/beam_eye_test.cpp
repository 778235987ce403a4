// The beam eye (type 8) on a staged level: the inert animation 0, the boss
// cycle's timings (the 2000 ms wait, the bobbing walk, the drop and what
// follows it), the entry of state 110 around two thirds of the hit points
// and its spin, the arena actors of state 112 and the spiral of state 113.
#include <gtest/gtest.h>

#include <cmath>

#include <set>

#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "tests/support/enemy_stage.h"

namespace dkv::test {
namespace {

constexpr int32_t kStartHp = 30;  // two thirds: 20

// A 30 x 16 map with a solid floor from y 280, the player standing on it at
// x 40 with its attack box out of the way.
struct Stage : EnemyStage {
    explicit Stage(int64_t seed = 1)
        : EnemyStage({.playerX = 40, .maxHealth = 200, .health = 200, .seed = seed, .cosineTable = true}) {}
    // A type-8 actor of the given variant code in animation `anim` at
    // (x, y), with no arena actors.
    Ref<Actor> eye(int32_t x, int32_t y, int32_t variantCode, int32_t anim = 1) {
        Ref<Actor> a = level.addObject({8, 40, x, y, anim, 0, variantCode, 0, -1, -1, -1, 0});
        a->hitPoints = kStartHp;
        return a;
    }
    Ref<Actor> boss(int32_t x = 160, int32_t y = 279) {
        Ref<Actor> a = eye(x, y, 2);
        level.tick(1);  // becomes the current boss
        return a;
    }
};

TEST(BeamEye, AnimationZeroIsInertEyeIncluded) {
    Stage s;
    Ref<Actor> a = s.eye(160, 279, 2, 0);
    Ref<Actor> eye = a->linkedActor;
    ASSERT_TRUE(eye);
    eye->positionX = 7;
    eye->positionY = 9;
    s.level.tick(5);
    EXPECT_EQ(a->state, 0);
    EXPECT_FALSE(Actor::s_boss);
    EXPECT_EQ(eye->positionX, 7);
    EXPECT_EQ(eye->positionY, 9);
}

TEST(BeamEye, SceneryVariantOnlyWatchesThePlayer) {
    Stage s;
    Ref<Actor> a = s.eye(160, 200, 0);
    s.level.tick(1);
    EXPECT_EQ(a->state, 101);
    EXPECT_FALSE(Actor::s_boss);
    Ref<Actor> eye = a->linkedActor;
    ASSERT_TRUE(eye);
    EXPECT_EQ(eye->targetX, a->positionX);
    EXPECT_LT(eye->positionX, a->positionX);  // leans toward the player on its left
}

TEST(BeamEyeBoss, WaitsTwoSecondsThenWalksOrBeamsByHitPoints) {
    struct Case {
        int32_t hp, expected;
    };
    const Case cases[] = {{kStartHp, 106}, {20, 106}, {19, 103}};
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> a = s.boss();
        EXPECT_EQ(Actor::s_boss, a) << c.hp;
        EXPECT_EQ(Actor::s_bossStartHp, kStartHp) << c.hp;
        EXPECT_EQ(a->state, 102) << c.hp;
        a->hitPoints = c.hp;
        s.level.tick(39);  // 1950 ms
        EXPECT_EQ(a->state, 102) << c.hp;
        s.level.tick(1);  // 2000 ms
        EXPECT_EQ(a->state, c.expected) << c.hp;
    }
}

TEST(BeamEyeBoss, WalksAtTheDefaultSpeedBobbingTenPixels) {
    Stage s;
    Ref<Actor> a = s.boss(200, 240);
    a->setStateNow(106);
    const int32_t base = a->work1;
    s.level.tick(1);  // the walking speed moves it from the next tick on
    int32_t lowest = 0, highest = 0;
    int32_t x = a->positionX;
    for (int32_t t = 0; t < 40; ++t) {
        s.level.tick(1);
        ASSERT_EQ(a->state, 106) << t;
        EXPECT_EQ(a->velocityX, -512) << t;
        EXPECT_EQ(a->positionX, x - 2) << t;
        x = a->positionX;
        lowest = std::min(lowest, a->positionY - base);
        highest = std::max(highest, a->positionY - base);
    }
    EXPECT_EQ(lowest, -10);
    EXPECT_EQ(highest, 10);
}

TEST(BeamEyeBoss, DropHitsOnlyWhenThePlayerIsUnder) {
    struct Case {
        int32_t playerX, expected;
    };
    const Case cases[] = {{160, 110}, {40, 109}};
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> a = s.boss(160, 150);
        moveTo(s.player, c.playerX, 279);
        a->setStateNow(107);
        EXPECT_EQ(a->timerA, 1000);
        s.level.tick(19);
        EXPECT_EQ(a->state, 107) << c.playerX;
        s.level.tick(1);
        ASSERT_EQ(a->state, 108) << c.playerX;
        EXPECT_EQ(a->velocityY, 5120);
        for (int32_t t = 0; t < 20 && a->state == 108; ++t) s.level.tick(1);
        EXPECT_EQ(a->state, c.expected) << c.playerX;
        EXPECT_EQ(Game::health < 200, c.expected == 110) << c.playerX;
    }
}

TEST(BeamEyeBoss, HurtStateReturnsToStuckOrRecovers) {
    struct Case {
        int32_t timerA, expected;
    };
    const Case cases[] = {{500, 109}, {50, 110}};
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> a = s.boss(160, 279);
        a->state = 2;
        a->hurtTimer = 0;
        a->timerA = c.timerA;
        s.level.tick(1);
        EXPECT_EQ(a->state, c.expected) << c.timerA;
        EXPECT_EQ(a->subMode, 0) << c.timerA;
        // Back to 109 the state is only written: no entry actions.
        if (c.expected == 109) {
            EXPECT_EQ(a->timerA, c.timerA - 50);
        } else {
            EXPECT_EQ(a->velocityY, -1536);
        }
    }
}

// The player's blade on its body: stuck on the floor (109) the boss loses
// hit points and staggers; walking (106) or rising (110) it takes nothing.
TEST(BeamEyeBoss, StuckStateIsTheOneWhereItCanBeHurt) {
    struct Case {
        int32_t state;
        bool hurt;
    };
    const Case cases[] = {{109, true}, {106, false}, {110, false}};
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> a = s.boss(160, 279);
        a->setStateNow(c.state);
        EXPECT_EQ(a->solid, c.state == 109) << c.state;
        // The blade on its body for its own tick (a level tick would first
        // rebuild the player's box from its frame).
        s.player->attackBounds = copyOfBox(a->updateCollisionBounds());
        a->updateType8();
        if (c.hurt) {
            EXPECT_LT(a->hitPoints, kStartHp) << c.state;
            EXPECT_EQ(a->state, 2) << c.state;
        } else {
            EXPECT_EQ(a->hitPoints, kStartHp) << c.state;
            EXPECT_NE(a->state, 2) << c.state;
        }
    }
}

TEST(BeamEyeBoss, RowOneHundredTenSetsUpTheSpinOnlyBelowTwoThirds) {
    struct Case {
        int32_t hp;
        bool spins;
    };
    const Case cases[] = {{20, false}, {19, true}};
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> a = s.boss(160, 279);
        a->targetX = 100;
        a->targetY = 200;
        a->hitPoints = c.hp;
        a->setStateNow(110);
        if (!c.spins) {
            EXPECT_EQ(a->velocityY, -1536);
            EXPECT_FALSE(a->points);
            continue;
        }
        EXPECT_EQ(a->velocityY, 0);
        ASSERT_TRUE(a->points);
        EXPECT_EQ(a->points[0], 160);
        EXPECT_EQ(a->points[1], 279);
        EXPECT_EQ(a->work2, -1);  // right of its home
        EXPECT_EQ(a->rightBound, 0);
        EXPECT_EQ(a->timerB, 20);
        // The centre: (-60, -79) * 1000 / 1732 = (-34, -45), turned by 30
        // degrees with sin 30 = 128 and cos(30) = 222.
        const int32_t s30 = sinDeg(30), c30 = cosDeg(30);
        EXPECT_EQ(a->work4, ((s30 * -34 - c30 * -45) >> 8) + 160);
        EXPECT_EQ(a->work1, ((c30 * -34 + s30 * -45) >> 8) + 279);
    }
}

// Below two thirds the rise of state 110 is a turn about the centre: the
// step (timerB / 2 degrees) shrinks to 2 within the first tick, so the boss
// turns 10 degrees, then 2 a tick, shrinking its sprite by stages of its
// angle, and leaves after 57 ticks, past 120 degrees.
TEST(BeamEyeBoss, SpinTurnsTenDegreesThenTwoATickForFiftySevenTicks) {
    struct Row {
        int32_t tick, angle, scale;  // scale: the sheet's numerator, -1 none
        bool rising;                 // velocityY -768 from the last stage on
    };
    const Row rows[] = {{1, 10, -1, false}, {2, 12, -1, false}, {7, 22, -1, false}, {8, 24, 3, false},
                        {17, 42, 3, false}, {18, 44, 2, false}, {28, 64, 2, false}, {29, 66, 1, false},
                        {38, 84, 1, false}, {39, 86, 0, true},  {56, 120, 0, true}};
    Stage s;
    Ref<Actor> a = s.boss(160, 279);
    a->targetX = 100;
    a->targetY = 200;
    a->hitPoints = 19;
    a->setStateNow(110);
    ASSERT_EQ(a->timerB, 20);
    ASSERT_TRUE(a->sprite);
    a->sprite->ClearScale();
    int32_t tick = 0;
    for (const Row& r : rows) {
        while (tick < r.tick) {
            s.level.tick(1);
            ++tick;
        }
        ASSERT_EQ(a->state, 110) << tick;
        EXPECT_EQ(a->rightBound, r.angle) << tick;
        EXPECT_EQ(a->timerB, 5) << tick;
        EXPECT_EQ(a->sprite->scaleOn ? a->sprite->scaleNum : -1, r.scale) << tick;
        EXPECT_EQ(a->velocityY == -768, r.rising) << tick;
    }
    s.level.tick(1);  // tick 57: 122 degrees
    EXPECT_EQ(a->state, 102);
    EXPECT_FALSE(a->points);
    EXPECT_EQ(a->positionX, 100);
    EXPECT_EQ(a->positionY, 200);
}

// Arena actors of a type without behaviour, found by UID.
struct Arena {
    Ref<Actor> left, right;
    Arena(Stage& s, int32_t leftX, int32_t rightX) {
        left = s.level.create(7, 6, 1, leftX, 279);
        right = s.level.create(7, 6, 1, rightX, 279);
        left->uid = 41;
        right->uid = 42;
    }
};

TEST(BeamEyeBoss, ArenaActorsAreFoundOnceAndNeverShareAnX) {
    std::set<std::pair<int32_t, int32_t>> seen;
    for (int64_t seed = 1; seed <= 40; ++seed) {
        Stage s(seed);
        Arena arena(s, 60, 220);
        Ref<Actor> a = s.level.addObject({8, 40, 160, 279, 1, 0, 2, 0, 41, 42, -1, 0});
        a->hitPoints = kStartHp;
        s.level.tick(1);
        ASSERT_EQ(a->child0, arena.left);
        ASSERT_EQ(a->child1, arena.right);
        EXPECT_EQ(arena.left->state, 106);
        EXPECT_EQ(Actor::s_type8MidX, 140);
        a->setStateNow(112);
        const int32_t l = arena.left->positionX, r = arena.right->positionX;
        EXPECT_NE(l, r) << seed;
        EXPECT_TRUE(l == 60 || l == 140) << seed;
        EXPECT_TRUE(r == 220 || r == 140) << seed;
        EXPECT_EQ(arena.left->state, 107);
        EXPECT_EQ(arena.right->state, 107);
        seen.insert({l, r});
        // The boss waits until both are back in 106.
        s.level.tick(1);
        EXPECT_EQ(a->state, 112);
        arena.left->state = 106;
        s.level.tick(1);
        EXPECT_EQ(a->state, 112);
        arena.right->state = 106;
        s.level.tick(1);
        EXPECT_EQ(a->state, 102);
    }
    EXPECT_EQ(seen.size(), 3u);  // (60, 220), (60, 140), (140, 220)
}

TEST(BeamEyeBoss, MissingArenaActorsCountAsReady) {
    Stage s;
    Ref<Actor> a = s.boss();
    a->setStateNow(112);
    EXPECT_EQ(a->state, 112);
    s.level.tick(1);
    EXPECT_EQ(a->state, 102);
}

TEST(BeamEyeBoss, SpiralTurnsTenDegreesATickBackToTheWalkAtThreeSixty) {
    Stage s;
    Ref<Actor> a = s.boss(160, 279);
    a->setStateNow(113);
    ASSERT_TRUE(a->points);
    EXPECT_EQ(a->work2, 1);  // the player is on the left
    EXPECT_EQ(a->points[0], (40 + 60 + 160) >> 1);
    EXPECT_EQ(a->points[1], 130 - 40);
    for (int32_t t = 1; t <= 36; ++t) {
        s.level.tick(1);
        ASSERT_EQ(a->state, 113) << t;
        EXPECT_EQ(a->rightBound, 10 * t) << t;
    }
    s.level.tick(1);
    EXPECT_EQ(a->state, 106);
    EXPECT_FALSE(a->points);
}

TEST(BeamEyeBoss, BeamStopsOnTheFloorAndEndsAfterItsTime) {
    Stage s;
    Ref<Actor> a = s.boss(160, 200);
    a->work4 = 100;
    a->work1 = 300;  // inside the floor, below and left of the eye
    a->setStateNow(104);
    EXPECT_EQ(a->timerA, 1500);
    EXPECT_EQ(a->work3, -5);  // the player is left of the end point
    ASSERT_TRUE(a->child2);
    Ref<Actor> end = a->child2;
    int32_t ticks = 0;
    while (a->state == 104 && ticks < 40) {
        s.level.tick(1);
        ++ticks;
        if (a->state != 104) break;
        EXPECT_EQ(a->work1, 280) << ticks;  // the top of the floor
        EXPECT_EQ(end->positionX, a->work4) << ticks;
        EXPECT_EQ(end->positionY, a->work1) << ticks;
    }
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(a->state, 105);
    EXPECT_FALSE(a->child2);
    EXPECT_FALSE(a->child3);
}

}  // namespace
}  // namespace dkv::test
