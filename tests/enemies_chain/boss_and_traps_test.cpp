// The chain boss's states and entry actions (speeds grown by the damage
// taken, the dive column, the traps of arena B and their release, the spin,
// the circle angle, the arena switch waiting for its disc, the lifting
// states without a crusher) and the ceiling traps with their falling spike.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/modal_events.h"
#include "tests/enemies_chain/chain_stage.h"
#include "tests/support/cosine_table.h"

namespace dkv::test {
namespace {

// A 60 x 16 map; the head's arena from (0, 0) to (400, 300), shifted by
// (500, 40), and its hit points the reference of its damage.
struct BossStage : ChainStage {
    BossStage() : ChainStage(0, 300, 200, 60) {
        Actor::s_bossHpReference = 100;
        Actor::s_arenaLeft = 0;
        Actor::s_arenaRight = 400;
        Actor::s_arenaTop = 0;
        Actor::s_arenaBottom = 300;
        Actor::s_arenaLeftShifted = 500;
        Actor::s_arenaRightShifted = 900;
        Actor::s_arenaTopShifted = 40;
        Actor::s_arenaBottomShifted = 340;
        Game::s_frameMs = 50;
        installCosineTable();
    }
};

TEST(ChainBoss, SpeedsGrowWithTheDamageTaken) {
    struct Case {
        int32_t reference, hp, value, expected;
    };
    // v + (v * 30 / 100) * (R - hp) / R, truncating at each step.
    const Case cases[] = {{100, 50, 1536, 1766}, {100, 100, 1536, 1536}, {100, 0, 1280, 1664}, {0, 50, 1536, 1536}};
    BossStage s;
    for (const Case& c : cases) {
        Actor::s_bossHpReference = c.reference;
        s.head->hitPoints = c.hp;
        EXPECT_EQ(s.head->scaleByDamageTaken(c.value), c.expected) << c.reference << " " << c.hp;
    }
}

TEST(ChainBoss, SideRunIntoArenaBIsUnscaledOnlyToTheRight) {
    BossStage s;
    s.head->hitPoints = 50;
    s.head->direction = 2;
    s.head->setStateNow(121);
    EXPECT_EQ(s.head->velocityX, 1536);
    s.head->state = 0;
    s.head->direction = 1;
    s.head->setStateNow(121);
    EXPECT_EQ(s.head->velocityX, -1766);
}

TEST(ChainBoss, DiveColumnFollowsThePlayersThird) {
    struct Case {
        int32_t playerX, column, third;
    };
    // work2 = 140, work3 = 260, work4 = 200.
    const Case cases[] = {{170, 140, 0}, {171, 200, 1}, {229, 200, 1}, {230, 260, 2}, {-5, 140, 0}};
    for (const Case& c : cases) {
        BossStage s;
        s.head->work2 = 140;
        s.head->work3 = 260;
        s.head->work4 = 200;
        s.player->positionX = c.playerX;
        s.head->setStateNow(114);
        EXPECT_EQ(Actor::s_type83DebrisX, c.column) << c.playerX;
        EXPECT_EQ(Actor::s_playerThird, c.third) << c.playerX;
        EXPECT_EQ(s.head->positionX, c.column);
        EXPECT_EQ(s.head->timerA, 1500);
        EXPECT_EQ(s.head->timerB, 3);
    }
}

TEST(ChainBoss, DiagonalRunFromTheTurningColumnRunsLevel) {
    BossStage s;
    s.head->direction = 1;
    s.head->positionX = Actor::s_arenaLeftShifted + 50;
    s.head->timerB = 3;
    s.head->setStateNow(127);
    EXPECT_EQ(s.head->targetX, 0);
    EXPECT_EQ(s.head->velocityY, 0);
    EXPECT_EQ(s.head->timerB, 2);
    // Elsewhere the run climbs 110 px over the way to the column.
    s.head->state = 0;
    s.head->positionX = Actor::s_arenaLeftShifted + 160;  // targetX -110
    s.head->hitPoints = 100;
    s.head->setStateNow(127);
    EXPECT_EQ(s.head->velocityX, -1536);
    EXPECT_EQ(s.head->velocityY, 1536);
}

TEST(ChainBoss, TrapsHangAcrossArenaBAndAreReleasedFromTheLast) {
    BossStage s;
    s.head->spawnTraps();
    const int32_t mid = (500 + 900) >> 1;
    const int32_t offsets[7] = {0, 25, -25, 50, -50, 75, -75};
    for (int32_t k = 0; k < 7; ++k) {
        const Ref<Actor> t = Actor::s_bossTraps[k];
        ASSERT_TRUE(t);
        EXPECT_EQ(t->type, 75);
        EXPECT_EQ(t->positionX, mid + offsets[k]) << k;
        EXPECT_EQ(t->positionY, 40);
        EXPECT_EQ(t->variantCode, 2);
        EXPECT_EQ(t->state, 104);
    }
    s.head->setStateNow(130);
    std::vector<int32_t> order;
    std::vector<int32_t> atMs;
    for (int32_t tick = 1; tick <= 60 && s.head->state == 130; ++tick) {
        s.head->updateType83();
        for (int32_t k = 0; k < 7; ++k) {
            const Ref<Actor> t = Actor::s_bossTraps[k];
            if (t->state == 109 && t->timerA == 500) {
                order.push_back(k);
                atMs.push_back(tick * 50);
                t->timerA = 499;  // counted once
            }
        }
    }
    ASSERT_EQ(order.size(), 7u);
    for (int32_t i = 0; i < 7; ++i) {
        const int32_t k = 6 - i;
        EXPECT_EQ(order[i], k);
        // Released on the first tick with 3000 - elapsed <= 428 (k + 1).
        const int32_t due = 3000 - 428 * (k + 1);
        const int32_t expected = static_cast<int32_t>(std::ceil(due / 50.0)) * 50;
        EXPECT_EQ(atMs[i], expected < 50 ? 50 : expected) << k;
    }
    EXPECT_EQ(s.head->state, 131);
}

// The debris shakes of the traps' release (state 130) and of the timed
// debris wait while a vertical shake runs (the one they start), and go on
// under a horizontal one.
int32_t trapsInTheActorTable() {
    int32_t n = 0;
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        const Ref<Actor> a = Game::actors[i];
        if (a && a->type == 75) ++n;
    }
    return n;
}

// Each pass through arena B: the climb out of the side run places the seven
// ceiling traps, the boss releases them (spent), and a landing drops its four.
// The table holds the eleven traps of the last climb and landing, no more.
TEST(ChainBoss, ArenaBHoldsOnlyItsElevenTrapsPassAfterPass) {
    BossStage s;
    std::vector<Ref<Actor>> earlier;
    for (int32_t pass = 1; pass <= 4; ++pass) {
        s.head->state = 121;
        s.head->direction = 2;
        s.head->positionX = 900 + 120;
        s.head->positionY = 40 + 30;
        s.head->updateType83();
        ASSERT_EQ(s.head->state, 122) << pass;
        // The seven new ones and, after the first pass, the last landing's four.
        EXPECT_EQ(trapsInTheActorTable(), pass == 1 ? 7 : 11) << "after the climb of pass " << pass;
        s.head->setStateNow(129);
        s.level.tick(3);
        s.head->setStateNow(135);
        s.level.tick(3);
        EXPECT_EQ(trapsInTheActorTable(), 11) << "after the landing of pass " << pass;
        for (const Ref<Actor>& old : earlier) EXPECT_FALSE(isInActorTable(old)) << pass;
        earlier.clear();
        for (int32_t i = 0; i < Game::actorCount; ++i) {
            const Ref<Actor> a = Game::actors[i];
            if (a && a->type == 75) earlier.push_back(a);
        }
        for (int32_t k = 0; k < 7; ++k) EXPECT_TRUE(isInActorTable(Actor::s_bossTraps[k])) << pass << " " << k;
    }
}

TEST(ChainBoss, DebrisShakesWaitOnlyForARunningVerticalShake) {
    struct Case {
        const char* name;
        void (*run)(BossStage&);
        int32_t shakeX, shakeY;
        bool started;
    };
    auto release = [](BossStage& s) {
        s.head->setStateNow(130);
        s.head->updateType83();
    };
    auto debris = [](BossStage& s) {
        Actor::s_debrisTimer = 10000;  // no debris on this tick
        s.head->spawnDebrisTimed(290, 310, true);
    };
    const Case cases[] = {
        {"release, vertical shake running", release, 0, 4, false},
        {"release, horizontal shake running", release, 6, 0, true},
        {"timed debris, vertical shake running", debris, 0, 4, false},
        {"timed debris, horizontal shake running", debris, 6, 0, true},
    };
    for (const Case& c : cases) {
        BossStage s;
        Game::s_shakeX = c.shakeX;
        Game::s_shakeY = c.shakeY;
        Actor::s_debrisShakeTimer = 30;
        c.run(s);
        if (c.started) {
            EXPECT_GE(Game::s_shakeY, 2) << c.name;
            EXPECT_LT(Game::s_shakeY, 5) << c.name;
            EXPECT_GE(Actor::s_debrisShakeTimer, 80) << c.name;
            EXPECT_LT(Actor::s_debrisShakeTimer, 600) << c.name;
        } else {
            EXPECT_EQ(Game::s_shakeY, c.shakeY) << c.name;
            EXPECT_EQ(Actor::s_debrisShakeTimer, 30) << c.name;  // nothing counted, nothing drawn
        }
        EXPECT_EQ(Game::s_shakeX, c.shakeX) << c.name;
        Game::s_shakeX = 0;
        Game::s_shakeY = 0;
    }
}

TEST(ChainBoss, SpinSpeedsUpAndEndsAfterThreeTurns) {
    BossStage s;
    s.head->work4 = 200;
    s.head->setStateNow(117);
    EXPECT_EQ(Actor::s_orbitSpeed, 5);
    bool sawHalf = false;
    int32_t ticks = 0;
    while (s.head->state == 117 && ticks < 200) {
        s.head->updateType83();
        ++ticks;
        if (Actor::s_steerAngle >= 540 && !sawHalf) {
            sawHalf = true;
            EXPECT_EQ(Actor::s_orbitSpeed, Actor::s_steerAngle * 45 / 1080 + 5);
        }
    }
    EXPECT_EQ(s.head->state, 118);
    EXPECT_GE(Actor::s_steerAngle, 1080);
    EXPECT_TRUE(Game::modalActive);
    EXPECT_EQ(Game::s_modalType, 9);
    // The step taken right at 540 degrees.
    s.head->state = 117;
    Actor::s_steerAngle = 530;
    Actor::s_orbitSpeed = 10;
    s.head->updateType83();
    EXPECT_EQ(Actor::s_steerAngle, 540);
    EXPECT_EQ(Actor::s_orbitSpeed, 27);
}

TEST(ChainBoss, CircleAngleIsReducedToAPositiveValue) {
    BossStage s;
    s.head->variantCode = 1;
    s.head->state = 152;
    Actor::s_steerAngle = 0;
    Actor::s_orbitAngle = -80;
    Actor::s_orbitSpeed = 10;
    Actor::s_orbitClockwise = false;
    Actor::s_orbitRadius = 0;
    s.head->updateType83();
    EXPECT_EQ(Actor::s_orbitAngle, -90);
    EXPECT_EQ(Actor::s_orbitAngleNorm, 270);
    EXPECT_EQ(s.head->direction, 4);  // the lower half, falling: up
}

TEST(ChainBoss, ArenaSwitchWaitsForTheGrowingDiscToEnd) {
    BossStage s;
    s.head->setStateNow(118);
    ASSERT_TRUE(Game::modalActive);
    ASSERT_EQ(Game::s_modalType, 9);
    Game::s_beamFrame = 24;  // the disc's last frame is still to be painted
    s.head->updateType83();
    EXPECT_EQ(s.head->state, 118);
    endModal();
    Game::s_beamFrame = 25;
    s.head->updateType83();
    EXPECT_EQ(s.head->state, 119);
    EXPECT_EQ(Actor::s_bossResistWeapon, 1);
    // The entry of 119 started the shrinking disc, which now plays.
    EXPECT_TRUE(Game::modalActive);
    EXPECT_EQ(Game::s_modalType, 12);
    EXPECT_EQ(Game::s_beamFrame, 0);
    s.head->updateType83();
    EXPECT_EQ(s.head->state, 120);
    s.head->updateType83();
    EXPECT_EQ(s.head->state, 120);
}

TEST(ChainBoss, LiftingStatesWithoutACrusherMoveOn) {
    BossStage s;
    s.head->state = 107;
    s.head->timerA = 1000;
    s.head->updateType83();
    EXPECT_EQ(s.head->state, 108);
    s.head->state = 109;
    s.head->updateType83();
    EXPECT_EQ(s.head->state, 110);
}

TEST(ChainBoss, LiftingStatesRaiseAndLowerTheCrusher) {
    BossStage s;
    Ref<Actor> crusher = s.level.create(78, 47, 0, 200, 260, 100);
    crusher->uid = 555;
    s.head->childUid3 = 555;
    s.head->state = 106;
    s.head->timerA = 5000;
    s.head->updateType83();  // links the crusher and its rest height
    EXPECT_EQ(s.head->child3, crusher);
    EXPECT_EQ(Actor::s_crusherRestY, 260);
    s.head->state = 107;
    for (int32_t t = 0; t < 71 && s.head->state == 107; ++t) s.head->updateType83();
    EXPECT_EQ(crusher->positionY, 190);
    EXPECT_EQ(s.head->state, 108);
    s.head->state = 109;
    for (int32_t t = 0; t < 71 && s.head->state == 109; ++t) s.head->updateType83();
    EXPECT_EQ(crusher->positionY, 260);
    EXPECT_EQ(s.head->state, 110);
}

// ---- ceiling traps --------------------------------------------------------------

struct TrapStage {
    StagingLevel level{30, 16};
    Ref<Actor> player;
    Ref<Actor> trap;

    explicit TrapStage(int32_t variant) {
        level.fillRows(14, 15, 24);
        player = level.placePlayer(20, 279);
        trap = level.create(75, 17, 52, 200, 100, 302);
        trap->variantCode = variant;
        trap->state = 0;
        Game::s_frameMs = 50;
    }
};

TEST(CeilingTrap, ProximityTrapFiresOnlyForAPlayerCloselyBelow) {
    struct Case {
        int32_t dx, y;
        bool fires;
    };
    const Case cases[] = {{99, 279, true}, {-99, 279, true}, {100, 279, false}, {-100, 279, false},
                          {0, 60, false}, {50, 100, false}, {50, 101, true}};
    for (const Case& c : cases) {
        TrapStage s(1);
        // Straight above (dx 0) is tried 60 px aside, off the trap's body.
        s.player->positionX = 200 + (c.dx == 0 ? 60 : c.dx);
        s.player->positionY = c.y;
        s.player->updateCollisionBounds();
        s.trap->updateType75();
        EXPECT_EQ(s.trap->state, c.fires ? 109 : 0) << c.dx << " " << c.y;
        if (c.fires) {
            EXPECT_EQ(s.trap->timerA, 500);
        }
    }
}

TEST(CeilingTrap, BodyTouchCostsTenAndTheTrapReacts) {
    TrapStage s(1);
    s.player->positionX = 200;
    s.player->positionY = 110;
    s.player->updateCollisionBounds();
    Game::health = 60;
    s.trap->updateType75();
    EXPECT_EQ(Game::health, 50);
    EXPECT_EQ(s.trap->state, 103);  // struck while armed (animation 52)
}

TEST(CeilingTrap, ArenaTrapFiresWhenAChainSegmentTouchesIt) {
    TrapStage s(2);
    s.trap->updateType75();
    EXPECT_EQ(s.trap->state, 0);
    Ref<Actor> seg = s.level.create(84, 47, 1, 205, 110, 100);
    seg->updateCollisionBounds();
    Game::s_updateList[0] = seg;
    Game::s_updateListCount = 1;
    s.trap->updateType75();
    EXPECT_EQ(s.trap->state, 109);
    // Sprung: drops a spike of its own variant and waits for the boss.
    s.trap->timerA = 0;
    s.trap->updateType75();
    EXPECT_EQ(s.trap->state, 102);
    s.trap->updateType75();
    const Ref<Actor> spike = Actor::s_lastCreated;
    ASSERT_TRUE(spike);
    EXPECT_EQ(spike->type, 39);
    EXPECT_EQ(spike->animationId, 55);
    EXPECT_EQ(spike->variantCode, 2);
    EXPECT_EQ(s.trap->state, 106);
    s.trap->timerA = 0;
    s.trap->updateType75();
    EXPECT_EQ(s.trap->state, 106);  // an arena trap never re-arms by itself
}

TEST(CeilingTrap, ArenaSpikeOnTheGroundWaitsForAChainSegment) {
    for (int32_t variant : {0, 2}) {
        TrapStage s(2);
        Ref<Actor> spike = s.level.create(39, 17, 55, 400, 279, 302);
        spike->variantCode = variant;
        for (int32_t t = 0; t < 3; ++t) spike->updateType39();
        ASSERT_TRUE(spike->onGround) << variant;
        EXPECT_EQ(spike->animationId, variant == 2 ? 55 : 56) << variant;
        if (variant != 2) continue;
        Ref<Actor> seg = s.level.create(85, 47, 2, 405, 279, 100);
        seg->updateCollisionBounds();
        Game::s_updateList[0] = seg;
        Game::s_updateListCount = 1;
        spike->updateType39();
        EXPECT_EQ(spike->animationId, 56);
    }
}

}  // namespace
}  // namespace dkv::test
