// The boss chain: building it behind a head, the tail's damage and the end
// of the fight, handing the riding player from segment to segment, the tail
// wobble, the path markers, switching the chain into the draw list and
// moving it between the arenas.
#include <gtest/gtest.h>

#include "actors/types/boss_chain.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "runtime/string.h"
#include "runtime/vector.h"
#include "tests/enemies_chain/chain_stage.h"
#include "tests/support/actor_probes.h"

namespace dkv::test {
namespace {

// Element i of a trail.
int32_t intAt(const Ref<Object>& o) { return cast<Integer>(o)->value; }

TEST(BossChain, NewChainLiesToTheRightOfTheHead) {
    for (int32_t variant : {0, 1}) {
        ChainStage s(variant);
        s.head->facingLeft = false;  // the layout does not depend on the facing
        s.head->registerBossPart();
        EXPECT_EQ(s.part(0), s.head);
        for (int32_t i = 1; i <= 10; ++i) {
            const Ref<Actor> p = s.part(i);
            ASSERT_TRUE(p) << i;
            EXPECT_EQ(p->type, i == 10 ? 85 : 84);
            EXPECT_EQ(p->positionX, i == 10 ? 537 : 300 + 24 * i + 1) << i;
            EXPECT_EQ(p->positionY, 200);
            EXPECT_EQ(p->travelDistance, i == 1 ? 25 : i == 10 ? 20 : 24) << i;
            EXPECT_EQ(p->tableIndex, i);
            EXPECT_EQ(p->variantCode, variant);
            EXPECT_EQ(p->layer, 200 - i);
            EXPECT_EQ(s.part(i - 1)->attachedActor, p);
            // Each follower starts on its leader's trail.
            const Ref<Vector> trail = Actor::s_pairTable[i - 1];
            ASSERT_TRUE(trail);
            ASSERT_EQ(trail->size(), 3);
            EXPECT_EQ(intAt(trail->elementAt(0)), p->positionX);
        }
        EXPECT_FALSE(s.part(10)->attachedActor);
        EXPECT_FALSE(Actor::s_bossPartsB[0]);
        EXPECT_FALSE(Actor::s_bossPartsB[10]);
        for (int32_t k = 1; k <= 9; ++k) {
            const Ref<Actor> o = Actor::s_bossPartsB[k];
            ASSERT_TRUE(o);
            EXPECT_EQ(o->type, -103);
            EXPECT_EQ(o->layer, 200 - k + 16);
            EXPECT_EQ((o->flags & Actor::kFlagHidden) != 0, variant != 0) << k;
        }
    }
}

// Damage the tail takes from a strike of `weapon` while the fight is in
// arena A (weapon 0 resisted); both weapons deal the same raw damage here.
int32_t tailDamage(int32_t weapon) {
    ChainStage s;
    s.head->registerBossPart();
    s.head->state = 104;
    s.head->hitPoints = 1000;
    Actor::s_bossResistWeapon = 0;
    Actor::s_currentWeapon = weapon;
    Actor::s_weapon0DamageFactor[Actor::s_weaponLevel[0]] = 10;
    Actor::s_weapon1DamageFactor[Actor::s_weaponLevel[1]] = 10;
    const Ref<Actor> tail = s.part(10);
    tail->updateCollisionBounds();
    s.player->attackBounds = copyOfBox(tail->collisionBounds);
    tail->updateBossPart();
    return 1000 - s.head->hitPoints;
}

TEST(BossChain, TailResistsTheArenasWeapon) {
    const int32_t resisted = tailDamage(0);
    const int32_t full = tailDamage(1);
    EXPECT_GE(full, 9);  // a roll of 9..11
    EXPECT_LE(full, 11);
    EXPECT_EQ(resisted, full * 20 / 100);
}

TEST(BossChain, OnlyTheTailTakesDamageAndItsEndRemovesTheChain) {
    ChainStage s;
    s.head->registerBossPart();
    Actor::s_boss = s.head;
    s.head->state = 104;
    s.part(5)->hitPoints = 7;
    s.head->hitPoints = 0;
    // The tail mirrors the head's hit points; at 0 the head is put in state 3
    // in the same step.
    s.part(10)->updateBossPart();
    EXPECT_EQ(s.head->state, 3);
    EXPECT_EQ(s.part(5)->hitPoints, 7);  // body segments never lose any
    Game::s_frameMs = 50;
    s.head->updateType83();
    EXPECT_EQ(s.head->state, 155);
    EXPECT_TRUE(Game::modalActive);
    EXPECT_EQ(Game::s_modalType, 13);
    // The defeat overlay's end puts the head in 156: everything hides, and
    // after 2500 ms the chain goes, once.
    s.head->setStateNow(156);
    EXPECT_NE(s.part(4)->flags & Actor::kFlagHidden, 0);
    EXPECT_NE(Actor::s_bossPartsB[4]->flags & Actor::kFlagHidden, 0);
    const Ref<Actor> tail = s.part(10);
    for (int32_t t = 0; t < 49; ++t) s.head->updateType83();
    EXPECT_TRUE(s.part(0));
    s.head->updateType83();
    for (int32_t i = 0; i < 11; ++i) {
        EXPECT_FALSE(Actor::s_bossParts[i]) << i;
        EXPECT_FALSE(Actor::s_bossPartsB[i]) << i;
    }
    EXPECT_FALSE(Actor::s_boss);
    EXPECT_FALSE(isInActorTable(tail));
}

TEST(BossChain, TheLastBlowOnTheTailEndsTheFightNotAFinisher) {
    // A blow that takes the last hit points, struck on the ground with a
    // finisher chance of 100: the tail shares the boss's hit points, so the
    // fight ends in the defeat event (a finisher's event would keep that
    // one from starting, and the head would wait in 155 for ever).
    ChainStage s;
    s.head->registerBossPart();
    Actor::s_boss = s.head;
    s.head->state = 104;
    s.head->hitPoints = 1;
    Actor::s_shownText56 = true;
    Actor::s_freeMode = true;
    Actor::s_currentWeapon = 1;
    Actor::s_bossResistWeapon = 0;
    s.player->onGround = true;
    const Ref<Actor> tail = s.part(10);
    tail->updateCollisionBounds();
    s.player->attackBounds = copyOfBox(tail->collisionBounds);
    tail->updateBossPart();
    EXPECT_EQ(s.head->state, 3);
    EXPECT_FALSE(Game::modalActive);
    Game::s_frameMs = 50;
    s.head->updateType83();
    EXPECT_EQ(s.head->state, 155);
    EXPECT_TRUE(Game::modalActive);
    EXPECT_EQ(Game::s_modalType, 13);
}

TEST(BossChain, SegmentsFollowTheHeadsTrail) {
    ChainStage s(1);
    s.head->registerBossPart();
    s.head->state = 150;
    s.head->velocityX = -2048;
    Game::s_frameMs = 50;
    // Left for 10 ticks, then up for 10: the body bends round the corner.
    for (int32_t t = 0; t < 20; ++t) {
        if (t < 10) {
            s.head->positionX -= 8;
        } else {
            s.head->positionY -= 8;
        }
        s.head->updateType83();
    }
    EXPECT_EQ(s.head->positionX, 220);
    EXPECT_EQ(s.head->positionY, 120);
    // Segment 1 is 25 px behind the head along the trail: still on the
    // vertical leg; segment 4 (97 px behind) already on the horizontal one.
    EXPECT_EQ(s.part(1)->positionX, 220);
    EXPECT_EQ(s.part(1)->positionY, 145);
    // Later segments walk their leaders' trails, which cut the corner by a
    // few pixels.
    EXPECT_EQ(s.part(4)->positionY, 200);
    EXPECT_NEAR(s.part(4)->positionX, 220 + 97 - 80, 5);
}

// Segments laid out by hand: x = 100 + 30 i, body boxes 20 wide.
void layOut(ChainStage& s, const int32_t* xs) {
    s.head->registerBossPart();
    for (int32_t i = 0; i <= 10; ++i) {
        s.part(i)->positionX = xs[i];
        s.part(i)->positionY = 200;
        s.part(i)->updateCollisionBounds();
    }
}

TEST(BossChain, RidingPlayerIsHandedToTheNeighbourOnTheSideItLeftBy) {
    struct Case {
        const char* name;
        int32_t segment;
        int32_t xs[11];
        int32_t playerDx;      // player x relative to the segment
        int32_t expected;      // index of the new platform, -1 none
    };
    const Case cases[] = {
        // Right off segment 5: segment 4 lies further right, so it is taken.
        {"right, 4 first", 5, {0, 30, 60, 90, 300, 200, 100, 50, 40, 30, 20}, 15, 4},
        // Segment 4 lies left: segment 6 is the next candidate.
        {"right, then 6", 5, {0, 30, 60, 90, 120, 200, 300, 50, 40, 30, 20}, 15, 6},
        {"left, 4 first", 5, {0, 30, 60, 90, 120, 200, 100, 50, 40, 30, 20}, -15, 4},
        // Off the tail end with no neighbour on that side: dropped.
        {"tail end", 10, {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300}, 15, -1},
    };
    for (const Case& c : cases) {
        ChainStage s(1);
        layOut(s, c.xs);
        const Ref<Actor> seg = s.part(c.segment);
        Actor::s_playerPlatform = seg;
        s.player->positionX = seg->positionX + c.playerDx;
        s.player->positionY = 120;  // well above: the stay test fails anyway
        s.player->velocityX = 300;
        s.player->velocityY = -700;
        s.player->setAnimNow(0);
        seg->carryPlayerOnSegment(seg->positionX);
        if (c.expected < 0) {
            EXPECT_FALSE(Actor::s_playerPlatform) << c.name;
            EXPECT_EQ(s.player->velocityX, 0) << c.name;
            EXPECT_EQ(s.player->velocityY, 0) << c.name;
        } else {
            EXPECT_EQ(Actor::s_playerPlatform, s.part(c.expected)) << c.name;
        }
    }
}

TEST(BossChain, RidingPlayerMovesWithTheSegment) {
    ChainStage s(1);
    const int32_t xs[11] = {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300};
    layOut(s, xs);
    const Ref<Actor> seg = s.part(5);
    Actor::s_playerPlatform = seg;
    s.player->positionX = 148;
    s.player->velocityY = 0;
    seg->carryPlayerOnSegment(146);  // the segment moved 4 px this tick
    EXPECT_EQ(Actor::s_playerPlatform, seg);
    EXPECT_EQ(s.player->positionX, 152);
    EXPECT_EQ(s.player->positionY, seg->collisionBounds[1] - 1);
}

TEST(BossChain, TailWobble) {
    struct Case {
        int32_t timerA, tail, nine, eight, seven;
    };
    const Case cases[] = {{0, -9, -6, -4, -2}, {250, 9, 6, 4, 2}, {500, -9, -6, -4, -2}, {-125, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        ChainStage s;
        s.head->registerBossPart();
        s.head->timerA = c.timerA;
        s.head->wobbleTail();
        EXPECT_EQ(s.part(10)->positionY, 200 + c.tail) << c.timerA;
        EXPECT_EQ(s.part(9)->positionY, 200 + c.nine) << c.timerA;
        EXPECT_EQ(s.part(8)->positionY, 200 + c.eight) << c.timerA;
        EXPECT_EQ(s.part(7)->positionY, 200 + c.seven) << c.timerA;
        EXPECT_EQ(s.part(6)->positionY, 200);
    }
}

// A marker on the head, linking to `next`.
Ref<Actor> markerOnHead(ChainStage& s, int32_t variant, int32_t next) {
    Ref<Actor> m = s.level.create(87, 47, 0, s.head->positionX, s.head->positionY + 10, 100);
    m->variantCode = variant;
    m->linkUid = next;
    m->work1 = 3;
    m->work5 = -2;
    m->work4 = 40;
    return m;
}

TEST(BossChain, MarkersHandTheHeadItsMotion) {
    struct Case {
        int32_t variant, state, vx, vy;
    };
    const Case cases[] = {{0, 150, 768, -512}, {2, 152, 0, 0}, {4, 153, 0, -512}, {7, 160, 0, 0}};
    for (const Case& c : cases) {
        ChainStage s(1);
        s.head->registerBossPart();
        s.head->state = 160;
        Ref<Actor> next = s.level.create(87, 47, 0, 600, 100, 100);
        next->uid = 4242;
        Ref<Actor> m = markerOnHead(s, c.variant, 4242);
        m->followBossPart();
        EXPECT_EQ(s.head->state, c.state) << c.variant;
        EXPECT_EQ(s.head->velocityX, c.vx) << c.variant;
        EXPECT_EQ(s.head->velocityY, c.vy) << c.variant;
        // Every variant but 5 passes the head on and removes the marker.
        EXPECT_EQ(s.head->child0, next) << c.variant;
        EXPECT_FALSE(isInActorTable(m)) << c.variant;
    }
}

TEST(BossChain, MarkerFiveHandsTheChainToTheNextHead) {
    ChainStage s(1);
    s.head->registerBossPart();
    s.head->state = 150;
    s.head->uid = 77;
    Ref<Actor> next = s.level.create(83, 47, 0, 500, 200, 200);
    next->uid = 88;
    next->variantCode = 1;
    next->flags |= Actor::kFlagDisabled;
    // The old head runs its own update when the marker takes its chain: it
    // must survive to the end of that update.
    Ref<Actor> m = markerOnHead(s, 5, 88);
    s.head->child0 = m;
    const Ref<Actor> oldTail = s.part(10);
    Game::s_frameMs = 50;
    s.head->updateType83();
    EXPECT_EQ(Actor::s_checkpointId1, 77);
    EXPECT_EQ(s.part(0), next);
    EXPECT_EQ(next->flags & Actor::kFlagDisabled, 0);
    EXPECT_EQ(s.part(1)->positionX, 525);
    EXPECT_FALSE(isInActorTable(oldTail));
    EXPECT_FALSE(isInActorTable(s.head));  // the old head left the game
    EXPECT_FALSE(isInActorTable(m));
}

TEST(BossChain, PartsEnterTheDrawListOnce) {
    ChainStage s;
    s.head->registerBossPart();
    Game::s_drawListCount = 0;
    s.head->setBossPartsActive(true);
    EXPECT_EQ(Game::s_drawListCount, 20);
    s.head->setBossPartsActive(true);
    EXPECT_EQ(Game::s_drawListCount, 20);
    s.head->setBossPartsActive(false);
    EXPECT_EQ(Game::s_drawListCount, 0);
}

TEST(BossChain, ArenaSwitchAndBackRestoresPositionsTrailsAndPlayer) {
    ChainStage s;
    s.head->registerBossPart();
    Actor::s_arenaShiftX = 400;
    Actor::s_arenaShiftY = -30;
    const Ref<Actor> oldOrnament = Actor::s_bossPartsB[3];
    int32_t xs[11], ys[11];
    for (int32_t i = 0; i < 11; ++i) {
        xs[i] = s.part(i)->positionX;
        ys[i] = s.part(i)->positionY;
    }
    const int32_t trailX = intAt(Actor::s_pairTable[4]->elementAt(0));
    const int32_t px = s.player->positionX;
    s.head->placeBossParts(1);
    EXPECT_EQ(s.part(4)->positionX, xs[4] + 400);
    EXPECT_EQ(s.part(4)->subMode, 1);
    EXPECT_EQ(intAt(Actor::s_pairTable[4]->elementAt(0)), trailX + 400);
    EXPECT_EQ(intAt(Actor::s_pairTable[4]->elementAt(1)), 200 - 30);
    EXPECT_EQ(s.player->positionX, px + 400);
    EXPECT_FALSE(Actor::s_bossPartsB[2]);  // arena B: only the odd slots
    ASSERT_TRUE(Actor::s_bossPartsB[3]);
    EXPECT_EQ(Actor::s_bossPartsB[3]->animationId, 68);
    s.head->placeBossParts(0);
    for (int32_t i = 0; i < 11; ++i) {
        EXPECT_EQ(s.part(i)->positionX, xs[i]) << i;
        EXPECT_EQ(s.part(i)->positionY, ys[i]) << i;
        EXPECT_EQ(s.part(i)->subMode, 0);
    }
    EXPECT_EQ(intAt(Actor::s_pairTable[4]->elementAt(0)), trailX);
    EXPECT_EQ(s.player->positionX, px);
    ASSERT_TRUE(Actor::s_bossPartsB[3]);
    EXPECT_NE(Actor::s_bossPartsB[3], oldOrnament);  // new actors each time
    EXPECT_EQ(Actor::s_bossPartsB[3]->animationId, 12);
}

TEST(BossChain, ClearingEmptiesEveryTable) {
    ChainStage s;
    s.head->registerBossPart();
    Actor::s_partCooldowns[0] = 300;
    clearBossParts();
    for (int32_t i = 0; i < 11; ++i) {
        EXPECT_FALSE(Actor::s_bossParts[i]);
        EXPECT_FALSE(Actor::s_bossPartsB[i]);
        EXPECT_EQ(Actor::s_partCooldowns[i], 0);
        if (i < 10) {
            EXPECT_FALSE(Actor::s_pairTable[i]);
        }
    }
}

TEST(BossChain, TimedDebrisWithoutShakeLeavesTheShakeTimer) {
    ChainStage s;
    Ref<Actor> crusher = s.level.create(78, 47, 0, 300, 100, 100);
    crusher->updateCollisionBounds();
    s.head->child3 = crusher;
    Game::s_frameMs = 50;
    Actor::s_debrisTimer = 50;
    Actor::s_debrisShakeTimer = 30;
    s.head->spawnDebrisTimed(290, 310, false);
    EXPECT_EQ(Actor::s_debrisShakeTimer, 30);
    EXPECT_GE(Actor::s_debrisTimer, 80);
    EXPECT_LT(Actor::s_debrisTimer, 600);
    const Ref<Actor> debris = Actor::s_lastCreated;
    ASSERT_TRUE(debris);
    EXPECT_EQ(debris->type, -53);
    EXPECT_EQ(debris->child3, crusher);
    EXPECT_EQ(debris->positionY, crusher->collisionBounds[1]);
    EXPECT_GE(debris->positionX, 290);
    EXPECT_LT(debris->positionX, 310);
}

}  // namespace
}  // namespace dkv::test
