// Falling crushers (type 9) and beam turrets (type 10) on a staged level:
// the sliding crusher and its removal, crushing, when a crusher is harmless,
// the cut-rope weight path of variant 3; the turret's rhythm, the beam that
// stops at the first wall, the impact effect and the sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/enemies_traps/traps_stage.h"

namespace dkv::test {
namespace {

constexpr int32_t kCrusherDamage = 6;

// A crusher at (x, y) whose zone covers the whole map (or none, far away).
Ref<Actor> addCrusher(TrapStage& s, int32_t x, int32_t y, int32_t variant, int32_t facingFlag,
                      std::initializer_list<int32_t> stats, bool zoneOnPlayer = true, int32_t uid = 30) {
    setStats(kType9StatRow, stats);
    const int32_t zx = zoneOnPlayer ? -x : 2000;
    return s.level.addObject({9, uid, x, y, 0, 0x8 | facingFlag, zx, -y, 600, 320, kVariantIndex[variant], 0, -1});
}

TEST(FallingCrusher, Variant0SlidesAtItsSpeedAndIsRemovedAfterStat1) {
    struct Case {
        int32_t facingFlag, vx;
    };
    const Case cases[] = {{0, 512}, {1, -512}};
    for (const Case& c : cases) {
        TrapStage s(500);
        Ref<Actor> a = addCrusher(s, 200, 279, 0, c.facingFlag, {kCrusherDamage, 300, 2});
        s.level.tick();
        ASSERT_EQ(a->state, 101) << c.facingFlag;
        EXPECT_EQ(a->velocityX, c.vx);
        EXPECT_EQ(a->timerA, 300);
        s.level.tick(5);
        EXPECT_EQ(a->state, 101);
        s.level.tick();
        EXPECT_EQ(a->state, 3);
        EXPECT_TRUE(inActorTable(a));
        s.level.tick();
        EXPECT_FALSE(inActorTable(a)) << c.facingFlag;
    }
}

TEST(FallingCrusher, CrushesVulnerableActorsBy3PerTickAndKnocksThePlayerAside) {
    TrapStage s(500);
    Ref<Actor> a = addCrusher(s, 200, 279, 0, 0, {kCrusherDamage, 5000, 0});
    // A flyer inside the crusher, its own zone far away so that it stays put.
    Ref<Actor> flyer = s.level.addObject({2, 40, 205, 279, 0, 0x8, 2000, 0, 10, 10, 0, 0, -1});
    s.level.tick();
    ASSERT_EQ(a->state, 101);
    const int32_t hp = flyer->hitPoints;
    s.level.tick();
    EXPECT_EQ(flyer->hitPoints, hp - 3);
    s.level.tick();
    EXPECT_EQ(flyer->hitPoints, hp - 6);

    s.movePlayer(200);
    s.playerWasHit();
    s.level.tick();
    EXPECT_EQ(Game::health, 60 - kCrusherDamage);  // one hit, not two
    EXPECT_EQ(s.player->velocityX, -2560);          // the strong blow of a sliding crusher
}

TEST(FallingCrusher, TurnsATwoHitBreakableAwayFromItself) {
    TrapStage s(500);
    Ref<Actor> a = addCrusher(s, 200, 279, 0, 0, {kCrusherDamage, 5000, 0});
    Ref<Actor> block = s.level.addObject({30, 41, 190, 279, 0, 0});
    s.level.tick(2);
    EXPECT_EQ(block->state, 102);
    EXPECT_TRUE(block->facingLeft);  // the crusher is right of it
}

TEST(FallingCrusher, HarmlessWhileHiddenAndInItsRestingStates) {
    struct Case {
        int32_t variant, state;
        bool hidden, hit;
    };
    const Case cases[] = {
        {0, 101, false, true},
        {0, 101, true, false},
        {3, 0, false, false},
        {3, 110, false, false},
        {2, 111, false, false},
        {3, 112, false, false},
    };
    for (const Case& c : cases) {
        TrapStage s(500);
        Ref<Actor> a = addCrusher(s, 200, 279, c.variant, 0, {kCrusherDamage, 5000, 0}, false);
        s.level.tick();
        a->setStateNow(c.state);
        a->timerA = 5000;
        a->targetY = 400;  // a fall that does not end while the test looks
        if (c.hidden) a->flags |= Actor::kFlagHidden;
        s.movePlayer(200);
        s.playerWasHit();
        s.level.tick();
        EXPECT_EQ(s.playerWasHit(), c.hit) << c.variant << " " << c.state << " " << c.hidden;
    }
}

TEST(FallingCrusher, Variant3FallsOnceWhenACutRopeWeightHitsIt) {
    TrapStage s(500);
    Ref<Actor> a = addCrusher(s, 200, 200, 3, 0, {kCrusherDamage, 5000, 0}, true);
    // The weight hangs just above the crusher, tied to it, and is cut.
    Ref<Actor> weight = s.level.addObject({53, 31, 200, 170, 0, 0, 30, 30});
    s.level.tick();
    EXPECT_EQ(a->state, 0);  // the player in its zone does not set it off
    weight->state = 101;
    for (int32_t i = 0; i < 3 && a->state != 112; ++i) s.level.tick();
    ASSERT_EQ(a->state, 112);
    EXPECT_EQ(a->velocityY, 0);
    std::vector<int32_t> states;
    for (int32_t i = 0; i < 40 && a->state != 106; ++i) {
        s.level.tick();
        states.push_back(a->state);
    }
    ASSERT_EQ(a->state, 106);
    EXPECT_EQ(states.size(), 31u);  // 1500 ms of shaking, then its fall
    EXPECT_EQ(states[29], 110);
    EXPECT_EQ(a->work3, 0);  // all six puffs of dust
    EXPECT_EQ(a->positionY, a->targetY);
    EXPECT_EQ(a->velocityY, 0);
}

// ---- beam turret ----

constexpr int32_t kBeamDamage = 4;

// A turret at (x, y) (r4 4: facing sideways) whose beam ends (dx, dy) away;
// its zone covers the whole map.
Ref<Actor> addTurret(TrapStage& s, int32_t x, int32_t y, int32_t variant, int32_t dx, int32_t dy,
                     std::initializer_list<int32_t> stats) {
    setStats(kType10StatRow, stats);
    return s.level.addObject({10, 50, x, y, 4, 0x8, -x, -y, 600, 320, kVariantIndex[variant], 0, dx, dy});
}

// The number of consecutive ticks spent in `state` from the next tick on.
int32_t ticksIn(TrapStage& s, const Ref<Actor>& a, int32_t state) {
    int32_t n = 0;
    while (n < 200) {
        s.level.tick();
        if (a->state != state) break;
        ++n;
    }
    return n;
}

TEST(BeamTurret, Variant0PausesThenSwitchesItsBeamOnAndOff) {
    TrapStage s(500);
    Ref<Actor> a = addTurret(s, 100, 260, 0, 100, 0, {kBeamDamage, 300, 200, 400});
    s.level.tick();
    ASSERT_EQ(a->state, 101);
    EXPECT_EQ(a->timerA, 400);
    s.level.tick(7);
    EXPECT_EQ(a->state, 101);
    s.level.tick();
    ASSERT_EQ(a->state, 102);
    for (int32_t i = 0; i < 15 && a->state != 104; ++i) s.level.tick();
    ASSERT_EQ(a->state, 104);
    EXPECT_EQ(a->tableIndex, 1);
    EXPECT_EQ(ticksIn(s, a, 104) + 1, 6);  // on for 300 ms
    EXPECT_EQ(a->tableIndex, 0);
    for (int32_t i = 0; i < 5 && a->state != 106; ++i) s.level.tick();
    ASSERT_EQ(a->state, 106);
    EXPECT_EQ(ticksIn(s, a, 106) + 1, 4);  // off for 200 ms
    EXPECT_EQ(a->state, 102);
}

TEST(BeamTurret, BeamStaysOnWithoutAPauseAfterIt) {
    for (int32_t pause : {0, -100}) {
        TrapStage s(500);
        Ref<Actor> a = addTurret(s, 100, 260, 0, 100, 0, {kBeamDamage, 300, pause, 0});
        s.level.tick();
        a->setStateNow(104);
        s.level.tick(100);
        EXPECT_EQ(a->state, 104) << pause;
        EXPECT_EQ(a->tableIndex, 1);
    }
}

TEST(BeamTurret, BeamStopsAtTheFirstWall) {
    // The beam runs right from (100, 260) toward (300, 260); a wall cell
    // covers x 200..219 of its row.
    struct Case {
        bool wall;
        int32_t playerX;
        bool hit;
    };
    const Case cases[] = {
        {true, 250, false},  // behind the wall: safe
        {true, 150, true},
        {false, 250, true},
    };
    for (const Case& c : cases) {
        TrapStage s(c.playerX);
        if (c.wall) s.level.setCell(10, 13, 24);
        Ref<Actor> a = addTurret(s, 100, 260, 0, 200, 0, {kBeamDamage, 300, 0, 0});
        s.level.tick();
        a->setStateNow(104);
        s.playerWasHit();
        s.level.tick();
        EXPECT_EQ(s.playerWasHit(), c.hit) << c.wall << " " << c.playerX;
        if (c.wall) {
            EXPECT_EQ(a->targetX, 200);
            EXPECT_EQ(a->targetY, 260);
        }
        const Ref<Actor> spark = a->child2;
        ASSERT_TRUE(spark);
        EXPECT_EQ(spark->type, 39);
        EXPECT_EQ(spark->positionX, a->targetX);
        EXPECT_EQ(spark->positionY, a->targetY);
    }
}

TEST(BeamTurret, ImpactEffectGoesWhenTheBeamGoesOff) {
    TrapStage s(600);
    Ref<Actor> a = addTurret(s, 100, 260, 0, 200, 0, {kBeamDamage, 300, 200, 0});
    s.level.tick();
    a->setStateNow(104);
    s.level.tick();
    const Ref<Actor> spark = a->child2;
    ASSERT_TRUE(spark);
    a->setStateNow(105);
    s.level.tick();
    EXPECT_FALSE(a->child2);
    EXPECT_FALSE(inActorTable(spark));
}

TEST(BeamTurret, SweepTurnsTheBeamEndByTheElapsedShareOfTheAngle) {
    // Beam off, so that the end is the turned point itself: 90 degrees in
    // 400 ms; after one tick 50 ms have passed: 90 * 50 / 400 = 11 degrees.
    struct Case {
        int32_t sweepMs, state, expectedAngle, nextState;
    };
    const Case cases[] = {
        {400, 107, 11, 107},
        {400, 109, 78, 109},  // on the way back: 90 * 350 / 400
        {0, 107, 90, 108},    // no sweep time: the sweep is instant
        {0, 109, 0, 110},
    };
    for (const Case& c : cases) {
        TrapStage s(600);
        // The game's table of 256 steps of a full turn: 256 cos(2 pi i / 256).
        Game::s_sineTable = newIntArray(256);
        for (int32_t i = 0; i < 256; ++i) {
            Game::s_sineTable[i] = static_cast<int32_t>(std::lround(256.0 * std::cos(2.0 * std::numbers::pi * i / 256.0)));
        }
        Ref<Actor> a = addTurret(s, 100, 200, 1, 100, 0, {kBeamDamage, c.sweepMs, 100, 90});
        s.level.tick();
        a->setStateNow(c.state);
        a->tableIndex = 0;
        s.level.tick();
        Arr<int32_t> p = newIntArray(2);
        Actor::rotatePoint(100, 200, 200, 200, c.expectedAngle, p);
        EXPECT_EQ(a->targetX, p[0]) << c.sweepMs << " " << c.state;
        EXPECT_EQ(a->targetY, p[1]) << c.sweepMs << " " << c.state;
        EXPECT_EQ(a->state, c.nextState) << c.sweepMs << " " << c.state;
    }
}

}  // namespace
}  // namespace dkv::test
