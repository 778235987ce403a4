// The chasing wisp (type 4) and the piston trap (type 5) on a staged level:
// the chase and its give-up distance, the stun that never kills, the
// remembered point that destroys the wisp; the piston's first stroke, its
// clamped stroke and where it hurts.
#include <gtest/gtest.h>

#include "tests/enemies_traps/traps_stage.h"

namespace dkv::test {
namespace {

constexpr int32_t kWispDamage = 7;

// A wisp at (x, y) whose zone covers the whole map.
Ref<Actor> addWisp(TrapStage& s, int32_t x, int32_t y, int32_t uid = 10) {
    setStats(kType4StatRow, {kWispDamage});
    return s.level.addObject({4, uid, x, y, 0, 0x8, -x, -y, 600, 320, kVariantIndex[0], 0});
}

void rememberPoint(int32_t slot, int32_t x, int32_t y) {
    Game::s_actorMemory[3 * slot] = 77;
    Game::s_actorMemory[3 * slot + 1] = x;
    Game::s_actorMemory[3 * slot + 2] = y;
}

TEST(ChasingWisp, ChasesThePoint30PxAboveThePlayerAt256) {
    // The player stands at (300, 279): the goal point is (300, 249). Each
    // wisp is 50 px from it along one axis: 12800 in 1/256 px, which the
    // octagonal distance estimate reads as (1007 * 12800 + 512) >> 10 =
    // 12588; 12800 * 256 / 12588 gives 260.
    struct Case {
        int32_t x, y, vx, vy;
        bool facingLeft;
    };
    const Case cases[] = {
        {250, 249, 260, 0, false},   // level with the goal, to its left
        {350, 249, -260, 0, true},   // to its right
        {300, 299, 0, -260, false},  // below it
    };
    for (const Case& c : cases) {
        TrapStage s;
        Ref<Actor> w = addWisp(s, c.x, c.y);
        s.level.tick();
        ASSERT_EQ(w->state, 101) << c.x << "," << c.y;
        s.level.tick();
        EXPECT_EQ(w->state, 101) << c.x << "," << c.y;
        EXPECT_EQ(w->velocityX, c.vx) << c.x << "," << c.y;
        EXPECT_EQ(w->velocityY, c.vy) << c.x << "," << c.y;
        EXPECT_EQ(w->facingLeft, c.facingLeft) << c.x << "," << c.y;
    }
}

TEST(ChasingWisp, GivesUpFarFromItsGoalAndChasesAgainBelow100Px) {
    // The wisp level with the goal point, `gap` px to its left (the
    // distance measure reads about 98 % of the gap).
    struct Case {
        int32_t fromState, gap, expectedState;
    };
    const Case cases[] = {
        {101, 170, 102},  // 160 px or more: it stops chasing
        {101, 150, 101},
        {102, 130, 102},  // between 100 and 160 px each state keeps itself
        {101, 130, 101},
        {102, 110, 102},
        {102, 90, 101},  // below 100 px it chases again
    };
    for (const Case& c : cases) {
        TrapStage s(300);
        Ref<Actor> w = addWisp(s, 300 - c.gap, 249);
        s.level.tick();
        w->setStateNow(c.fromState);
        w->positionX = 300 - c.gap;
        w->fixedX = w->positionX << 8;
        w->velocityX = 0;
        s.level.tick();
        EXPECT_EQ(w->state, c.expectedState) << c.fromState << " " << c.gap;
    }
}

TEST(ChasingWisp, AnAttackStunsItButNeverKillsIt) {
    TrapStage s(300);
    Ref<Actor> w = addWisp(s, 250, 249);
    s.level.tick();
    ASSERT_EQ(w->state, 101);
    const int32_t hp = w->hitPoints;
    setPlayerAttack(s.player, 230, 200, 270, 260);  // covers the wisp's body
    s.level.tick();
    ASSERT_EQ(w->state, 2);
    EXPECT_EQ(w->velocityX, -1024);  // steps away from the player
    EXPECT_EQ(w->timerA, 500);
    // Further blows while it is stunned change nothing.
    s.level.tick(9);
    EXPECT_EQ(w->state, 2);
    disarmFrames(s.player);
    s.level.tick();
    EXPECT_EQ(w->state, 104);  // 500 ms later it rests, then chases again
    EXPECT_EQ(w->hitPoints, hp);
    EXPECT_TRUE(inActorTable(w));
    EXPECT_EQ(w->flags & Actor::kFlagDormant, 0);
    s.level.tick(14);
    EXPECT_EQ(w->state, 101);
}

TEST(ChasingWisp, ARememberedPointWithin75PxDestroysItAndItRespawns) {
    // The wisp's body box centre is (150, 229); the point lies `dx` px right
    // of it.
    struct Case {
        int32_t dx;
        bool destroyed;
    };
    const Case cases[] = {{70, true}, {80, false}};
    for (const Case& c : cases) {
        TrapStage s(600);
        Ref<Actor> w = addWisp(s, 100, 249);
        s.level.tick();
        w->positionX = 150;
        w->fixedX = 150 << 8;
        w->setStateNow(102);
        w->updateCollisionBounds();
        rememberPoint(0, 150 + c.dx, 229);
        s.level.tick();
        EXPECT_EQ(w->state == 3, c.destroyed) << c.dx;
        if (!c.destroyed) continue;
        EXPECT_EQ(w->velocityX, 0);
        Game::s_actorMemory[0] = 0;  // the point is gone: the wisp stays back
        for (int32_t i = 0; i < 10 && w->state == 3; ++i) s.level.tick();
        EXPECT_EQ(w->positionX, 100);  // back at its record's place
        EXPECT_NE(w->state, 3);
    }
}

// ---- piston trap ----

constexpr int32_t kPistonDamage = 9;

// A piston sheet: the body box (20 x 40) lies 10 to 30 px right of the
// position, the head ahead of the base.
Ref<FrameSheet> pistonSheet() {
    Ref<FrameSheet> sheet = uniformBodySheet(8, 20, 40);
    for (int32_t i = 0; i < 8; ++i) sheet->frameRects[4 * i] = 10;
    return sheet;
}

// A piston at (x, 279): r4 0 extends up, 4 down, 2 sideways (left with
// facing flag 1).
Ref<Actor> addPiston(TrapStage& s, int32_t x, int32_t r4, int32_t facingFlag, int32_t variant,
                     std::initializer_list<int32_t> stats) {
    setStats(kType5StatRow, stats);
    return s.level.addObject({5, 20, x, 279, r4, facingFlag, kVariantIndex[variant], 0});
}

TEST(PistonTrap, FirstStrokeStartsAtOnceWithoutADelay) {
    struct Case {
        int32_t r4, facingFlag, firstDelay;
        int32_t state, vx, vy;
        bool harmless;
    };
    const Case cases[] = {
        {0, 0, 0, 103, 0, -768, false},  // up
        {4, 0, 0, 103, 0, 768, false},   // down
        {2, 0, 0, 103, 768, 0, false},   // right
        {2, 1, 0, 103, -768, 0, false},  // left
        {0, 0, 400, 102, 0, 0, true},    // waits its first delay, harmless
    };
    for (const Case& c : cases) {
        TrapStage s(600);
        Ref<Actor> p = addPiston(s, 200, c.r4, c.facingFlag, 1, {kPistonDamage, 500, 600, c.firstDelay});
        s.level.tick();
        EXPECT_EQ(p->state, c.state) << c.r4 << " " << c.facingFlag << " " << c.firstDelay;
        EXPECT_EQ(p->velocityX, c.vx) << c.r4 << " " << c.facingFlag;
        EXPECT_EQ(p->velocityY, c.vy) << c.r4 << " " << c.facingFlag;
        EXPECT_EQ((p->flags & Actor::kFlagHidden) != 0, c.harmless) << c.r4;
        if (c.firstDelay > 0) {
            EXPECT_EQ(p->timerA, c.firstDelay);
        }
    }
}

TEST(PistonTrap, StrokeEndsAreClampedAndPausesComeFromTheStats) {
    // Extending up from y 319 to its record y 279 at 3 px per tick: the
    // stroke's end is clamped exactly, then it pauses 500 ms, pulls back to
    // 319 and pauses 600 ms, harmless.
    TrapStage s(600);
    Ref<Actor> p = addPiston(s, 200, 0, 0, 1, {kPistonDamage, 500, 600, 0});
    ASSERT_EQ(p->positionY, 319);
    s.level.tick();
    ASSERT_EQ(p->state, 103);
    for (int32_t i = 0; i < 30 && p->state == 103; ++i) s.level.tick();
    ASSERT_EQ(p->state, 104);
    EXPECT_EQ(p->positionY, 279);
    EXPECT_EQ(p->timerA, 500);
    EXPECT_EQ(p->velocityY, 0);
    s.level.tick(10);
    ASSERT_EQ(p->state, 105);
    EXPECT_EQ(p->velocityY, 768);
    for (int32_t i = 0; i < 30 && p->state == 105; ++i) s.level.tick();
    ASSERT_EQ(p->state, 106);
    EXPECT_EQ(p->positionY, 319);
    EXPECT_EQ(p->timerA, 600);
    EXPECT_NE(p->flags & Actor::kFlagHidden, 0);
    s.level.tick(12);
    EXPECT_EQ(p->state, 103);
}

TEST(PistonTrap, SidewaysPistonPausesTheStatsTimeWhenExtended) {
    TrapStage s(600);
    Ref<Actor> p = addPiston(s, 200, 2, 0, 1, {kPistonDamage, 500, 600, 0});
    ASSERT_EQ(p->work4, p->positionX);  // its retracted x
    s.level.tick();
    for (int32_t i = 0; i < 30 && p->state == 103; ++i) s.level.tick();
    ASSERT_EQ(p->state, 104);
    EXPECT_EQ(p->positionX, 200);
    EXPECT_EQ(p->timerA, 500);
}

TEST(PistonTrap, HurtsAlongItsWholeStrokeUnlessHarmless) {
    // Extended to the right at x 200: its body is 210..230; the stroke of a
    // variant-1 piston reaches back to its end point x 200.
    struct Case {
        int32_t variant, state, playerX;
        bool hit;
    };
    const Case cases[] = {
        {1, 104, 195, true},   // touches the stroke, not the body
        {1, 104, 185, false},  // clear of it
        {1, 106, 195, false},  // waiting retracted (flag 0x80): harmless
        {1, 106, 215, false},
        {0, 101, 195, false},  // other variants hurt with the body only
        {0, 101, 215, true},
    };
    for (const Case& c : cases) {
        TrapStage s(600);
        for (int32_t i = 0; i < Game::s_frameSheets->length; ++i) Game::s_frameSheets[i] = pistonSheet();
        Ref<Actor> p = addPiston(s, 200, 2, 0, c.variant, {kPistonDamage, 5000, 5000, 0});
        s.level.tick();
        p->positionX = 200;
        p->fixedX = 200 << 8;
        p->setStateNow(c.state);
        p->updateCollisionBounds();
        s.movePlayer(c.playerX);
        s.playerWasHit();
        s.level.tick();
        EXPECT_EQ(s.playerWasHit(), c.hit) << c.variant << " " << c.state << " " << c.playerX;
    }
}

TEST(PistonTrap, ARememberedPointSwitchesItOffUntilAResetFindsNoneNear) {
    TrapStage s(600);
    Ref<Actor> p = addPiston(s, 200, 0, 0, 1, {kPistonDamage, 500, 600, 0});
    s.level.tick(4);
    ASSERT_EQ(p->state, 103);
    const Arr<int32_t> b = p->collisionBounds;
    rememberPoint(1, (b[0] + b[2]) / 2, (b[1] + b[3]) / 2);
    s.level.tick();
    ASSERT_EQ(p->state, 3);
    s.level.tick(3);
    // The reset put it back retracted and harmless, and it stays so.
    EXPECT_EQ(p->positionY, 319);
    EXPECT_NE(p->flags & Actor::kFlagHidden, 0);
    s.movePlayer(200);
    s.playerWasHit();
    s.level.tick(5);
    EXPECT_FALSE(s.playerWasHit());
    EXPECT_NE(p->state, 103);
    // Once the point is gone a reset sets it working again.
    Game::s_actorMemory[3] = 0;
    p->resetType5();
    EXPECT_EQ(p->state, 0);
    EXPECT_EQ(p->flags & Actor::kFlagHidden, 0);
}

}  // namespace
}  // namespace dkv::test
