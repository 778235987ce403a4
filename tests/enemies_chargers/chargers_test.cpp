// The charger (type 11) on a staged level: the entry rows that the boss
// fight leans on (stagger flag, refused hurt states, the leap's speed
// limit, the grab), the boss's phases and their hit-point floors, the grab
// struggle and the wall stun with its falling rocks.
#include <gtest/gtest.h>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "tests/support/enemy_stage.h"

namespace dkv::test {
namespace {

// Variant-code table indexes: 0 -> variant 0, 2 -> variant 1 (the boss),
// 6 -> variant 2.
constexpr int32_t kOrdinary = 0;
constexpr int32_t kBoss = 2;

// A 30 x 16 map with a solid floor from y 280, the player on it far to the
// left, and one charger at (x, 279) facing left.
struct Stage : EnemyStage {
    Ref<Actor> charger;
    explicit Stage(int32_t variantIndex, int32_t x = 300, int32_t playerX = 60)
        : EnemyStage({.playerX = playerX, .maxHealth = 600, .health = 600, .attackBoxAway = false}) {
        charger = level.addObject({11, 10, x, 279, 0, 0x1, 0, 0, 0, 0, variantIndex, 0, -1});
        charger->onGround = true;
    }
    // One tick of the charger's own behaviour, on the ground.
    void step(int32_t n = 1) {
        for (int32_t i = 0; i < n; ++i) {
            charger->onGround = true;
            charger->updateType11();
        }
    }
    // Steps of 50 ms until `elapsedMs` reaches `ms`.
    void stepTo(int32_t& elapsedMs, int32_t ms) {
        while (elapsedMs < ms) {
            step();
            elapsedMs += 50;
        }
    }
};

TEST(ChargerEntry, StaggerFlagIsClearedOnlyByTheWallStun) {
    const int32_t states[] = {113, 101, 154, 5, 140};  // 5 and 140 have no row
    for (const int32_t s : states) {
        Stage st(kOrdinary);
        Actor::s_type11Stagger = s != 113 ? false : true;
        st.charger->setStateNow(s);
        EXPECT_EQ(Actor::s_type11Stagger, s != 113) << s;
        EXPECT_EQ(st.charger->state, s) << s;
    }
}

TEST(ChargerEntry, BossRefusesDefeatBeforeItsLastPhase) {
    struct Case {
        int32_t variantIndex, phaseStart, state;
        bool accepted;
    };
    const Case cases[] = {
        {kBoss, 1, 3, false}, {kBoss, 2, 3, false}, {kBoss, 2, 9, false},
        {kBoss, 3, 3, true},  {kBoss, 3, 9, true},  {kOrdinary, 0, 3, true},
    };
    for (const Case& c : cases) {
        Stage st(c.variantIndex);
        st.charger->setStateNow(105);
        Actor::s_type11PhaseStart = c.phaseStart;
        Actor::s_type11Stagger = false;  // a refused entry leaves it alone
        const int32_t timer = st.charger->timerA;
        st.charger->setStateNow(c.state);
        if (c.accepted) {
            EXPECT_EQ(st.charger->state, c.state);
            EXPECT_EQ(st.charger->timerA, 2500);
            EXPECT_TRUE(Actor::s_type11Stagger);
        } else {
            EXPECT_EQ(st.charger->state, 105) << c.phaseStart << " " << c.state;
            EXPECT_EQ(st.charger->timerA, timer);
            EXPECT_FALSE(Actor::s_type11Stagger);
        }
    }
}

TEST(ChargerEntry, TwoPhaseChangesOpenTheDefeat) {
    Stage st(kBoss);
    Actor::s_type11PhaseStart = 1;  // as the fight start sets it
    for (int k = 0; k < 2; ++k) {
        st.charger->setStateNow(3);
        EXPECT_NE(st.charger->state, 3);
        st.charger->setStateNow(124);
        st.charger->setStateNow(101);
    }
    EXPECT_EQ(Actor::s_type11PhaseStart, 3);
    st.charger->setStateNow(3);
    EXPECT_EQ(st.charger->state, 3);
}

TEST(ChargerEntry, DropKeepsItsHorizontalSpeedWithinTheLimit) {
    // From 130 px above the target, launched at 2048 under gravity 320 (y up):
    // disc = 2048^2 + 4 * 160 * 33280 = 25493504, isqrt 5049, flight time
    // (2048 - 5049) / -320 = 9 ticks; 40 px take 10240 / 9 = 1137 a tick.
    struct Case {
        int32_t targetDx, expected;
    };
    const Case cases[] = {{3000, 4864}, {-3000, -4864}, {40, 1137}, {-40, -1137}};
    for (const Case& c : cases) {
        Stage st(kBoss);
        st.charger->targetX = st.charger->positionX + c.targetDx;
        st.charger->targetY = st.charger->positionY + 130;
        Actor::s_type11HitPlayer = true;
        st.charger->setStateNow(129);
        EXPECT_EQ(st.charger->velocityX, c.expected) << c.targetDx;
        EXPECT_EQ(st.charger->velocityY, 2048);
        EXPECT_FALSE(Actor::s_type11HitPlayer);
    }
}

TEST(ChargerEntry, GrabHoldsThePlayerUnlessItIsAlreadyDown) {
    for (const bool down : {false, true}) {
        Stage st(kBoss);
        st.player->animationId = down ? 12 : 0;
        Actor::s_playerPinned = false;
        st.charger->setStateNow(106);
        EXPECT_EQ(requestedAnim(*st.charger), 6);
        EXPECT_EQ(st.charger->attachedActor == st.player, !down);
        EXPECT_EQ(Actor::s_playerPinned, !down);
        EXPECT_EQ(st.charger->flagAe, !down);
        EXPECT_EQ(st.player->animationId == 11, !down);
    }
}

TEST(ChargerWatch, StripReaches240PxAheadAndPicksTheAttack) {
    // The charger at x 300 facing left: body 290..310, its strip 240 px long
    // from 5 px inside its front edge: x 55..295. The player's body is 20 px
    // wide, so a player at x 45 touches the strip and one at x 44 does not.
    struct Case {
        int32_t variantIndex, playerX, tableIndex, next;
    };
    const Case cases[] = {
        {6, 44, 0, 154},  {6, 45, 0, 150},   // variant 2 dashes
        {0, 45, 0, 115},  {0, 45, 1, 150},   // variant 0 throws unless its throw is out
        {0, 280, 0, 115},
    };
    for (const Case& c : cases) {
        Stage st(c.variantIndex, 300, c.playerX);
        st.charger->setStateNow(154);
        st.charger->tableIndex = c.tableIndex;
        st.step();
        EXPECT_EQ(st.charger->state, c.next) << c.variantIndex << " " << c.playerX << " " << c.tableIndex;
        EXPECT_TRUE(st.charger->facingLeft);
        if (c.variantIndex == 0 && c.next != 154) EXPECT_EQ(st.charger->tableIndex, 0);
    }
}

TEST(ChargerWatch, ABruteLandsWatchingAndTheBossChoosing) {
    // Falling (state 1) onto the floor: the brutes of variants 0 and 2 watch
    // (154), the boss chooses its attack (101).
    struct Case {
        int32_t variantIndex, next;
    };
    for (const Case& c : {Case{kOrdinary, 154}, Case{6, 154}, Case{kBoss, 101}}) {
        Stage st(c.variantIndex);
        st.charger->setStateNow(1);
        st.step();
        EXPECT_EQ(st.charger->state, c.next) << c.variantIndex;
    }
}

TEST(ChargerBoss, ChangesPhaseAtEachThirdOfItsHealth) {
    struct Case {
        int32_t phase, hp;
        bool change;
    };
    const Case cases[] = {{1, 61, false}, {1, 60, true}, {2, 31, false}, {2, 30, true}};
    for (const Case& c : cases) {
        Stage st(kBoss, 300, 280);  // the player close: the next attack starts
        st.charger->setStateNow(101);
        Actor::s_bossStartHp = 90;
        Actor::s_type11Phase = c.phase;
        Actor::s_type11NextAttack = 103;
        Actor::s_type11PhaseChange = false;
        st.charger->hitPoints = c.hp;
        st.step();
        EXPECT_EQ(st.charger->state, c.change ? 118 : 102) << c.phase << " " << c.hp;
        EXPECT_EQ(Actor::s_type11Phase, c.change ? c.phase + 1 : c.phase);
        EXPECT_EQ(Actor::s_type11PhaseChange, c.change);
    }
}

TEST(ChargerBoss, HitPointsStopAtThePhaseFloor) {
    struct Case {
        int32_t phase, hp, expected;
        bool guard;
    };
    const Case cases[] = {{1, 5, 31, true}, {1, 30, 31, true}, {1, 31, 31, false}, {2, 0, 10, true},
                          {2, -7, 10, true}, {2, 1, 1, false},  {3, 0, 0, false}};
    for (const Case& c : cases) {
        Stage st(kBoss);
        st.charger->setStateNow(105);
        st.charger->timerA = 100000;
        Actor::s_bossStartHp = 90;
        Actor::s_type11Phase = c.phase;
        Actor::s_type11Guard = false;
        st.charger->hitPoints = c.hp;
        st.step();
        EXPECT_EQ(st.charger->hitPoints, c.expected) << c.phase << " " << c.hp;
        EXPECT_EQ(Actor::s_type11Guard, c.guard) << c.phase << " " << c.hp;
    }
}

// The grab with the fire key pressed on every other tick (or never).
TEST(ChargerBoss, EightNewPressesFreeThePlayer) {
    Stage st(kBoss, 300, 280);
    st.charger->setStateNow(106);
    st.charger->setStateNow(107);
    int32_t ticks = 0;
    while (st.charger->state == 107 && ticks < 40) {
        Game::s_keysPressed = (ticks % 2 == 0) ? 0x20 : 0;
        st.step();
        ++ticks;
    }
    Game::s_keysPressed = 0;
    EXPECT_EQ(st.charger->state, 119);
    EXPECT_EQ(ticks, 15);  // the eighth press falls on tick 15
    EXPECT_FALSE(Actor::s_playerPinned);
    EXPECT_FALSE(st.charger->attachedActor);
    EXPECT_FALSE(st.charger->flagAe);
}

TEST(ChargerBoss, HeldPlayerIsSqueezedEvery1500MsAndHitAtTheEnd) {
    Stage st(kBoss, 300, 280);
    st.charger->setStateNow(106);
    st.charger->setStateNow(107);
    // (elapsed ms, squeezes so far); 50 ms a tick.
    const int32_t expected[][2] = {{50, 1}, {1500, 1}, {1550, 2}, {3000, 2}, {3050, 3}, {4450, 3}};
    int32_t elapsed = 0;
    for (const auto& e : expected) {
        st.stepTo(elapsed, e[0]);
        EXPECT_EQ(st.charger->state, 107) << e[0];
        EXPECT_EQ(st.charger->work3, e[1]) << e[0];
        EXPECT_TRUE(Actor::s_type11HitPlayer);
    }
    st.step();  // 4500 ms: the final hit lets the player go
    EXPECT_EQ(st.charger->state, 101);
    EXPECT_TRUE(Actor::s_type11HitPlayer);
    EXPECT_FALSE(Actor::s_playerPinned);
    EXPECT_FALSE(st.charger->attachedActor);
}

// The landing shakes of states 122 and 123 start unless a vertical shake
// (the one they start) runs; a horizontal one does not hold them back.
TEST(ChargerBoss, LandingShakesWaitOnlyForARunningVerticalShake) {
    struct Case {
        int32_t state, shakeX, shakeY, shakeYAfter;
    };
    const Case cases[] = {{122, 0, 0, 3}, {122, 6, 0, 3}, {122, 0, 5, 5}, {123, 6, 0, 3}, {123, 0, 5, 5}};
    for (const Case& c : cases) {
        Stage st(kBoss, 300, 60);
        st.player->onGround = false;  // state 122 waits for the landing
        st.charger->state = c.state;
        st.charger->timerA = 10000;
        Game::s_shakeX = c.shakeX;
        Game::s_shakeY = c.shakeY;
        st.step();
        EXPECT_EQ(Game::s_shakeY, c.shakeYAfter) << c.state << " " << c.shakeX << " " << c.shakeY;
        EXPECT_EQ(Game::s_shakeX, c.shakeX) << c.state;
        Game::s_shakeX = 0;
        Game::s_shakeY = 0;
    }
}

TEST(ChargerBoss, ChargeIntoTheWallDropsRocksDuringTheStun) {
    Stage st(kBoss);
    st.charger->setStateNow(110);
    st.charger->blockedLeft = true;  // it charges left, into a wall
    st.step();
    ASSERT_EQ(st.charger->state, 113);
    EXPECT_TRUE(st.charger->solid);
    EXPECT_FALSE(Actor::s_type11Stagger);
    // (ms of the stun, rocks fallen so far)
    const int32_t expected[][2] = {{0, 1}, {1450, 1}, {1500, 2}, {2450, 2}, {2500, 3}, {3450, 3}};
    int32_t elapsed = 0;
    for (const auto& e : expected) {
        st.stepTo(elapsed, e[0]);
        EXPECT_EQ(countOfType(56), e[1]) << e[0];
        EXPECT_EQ(st.charger->state, 113) << e[0];
    }
    st.step();  // 3500 ms: the recoil
    EXPECT_EQ(st.charger->state, 114);
    EXPECT_EQ(countOfType(56), 3);
}

TEST(ChargerBoss, FightStartsWhenThePlayerEntersTheZone) {
    StagingLevel level(30, 16);
    level.fillRows(14, 15, 24);
    Ref<Actor> player = level.placePlayer(200, 279);
    player->updateCollisionBounds();
    Ref<Actor> boss = level.addObject({11, 10, 300, 279, 0, 0x9, -150, -100, 200, 120, kBoss, 0, -1});
    boss->hitPoints = 90;
    boss->updateType11();
    EXPECT_EQ(boss->state, 101);
    EXPECT_EQ(Actor::s_boss, boss);
    EXPECT_EQ(Actor::s_bossStartHp, 90);
    EXPECT_EQ(Actor::s_type11Phase, 1);
    EXPECT_EQ(Actor::s_type11PhaseStart, 1);
    EXPECT_EQ(Actor::s_type11NextAttack, 103);
}

}  // namespace
}  // namespace dkv::test
