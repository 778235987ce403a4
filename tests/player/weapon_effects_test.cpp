// The player's weapon effects (type 39) on a staged level: the ground wave,
// the shot chain, the wall-building wave with the wall it leaves, and the
// orbs of the special move with their bursts.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "sprites/frame_sheet.h"
#include "tests/support/actor_probes.h"
#include "tests/support/body_sheet.h"
#include "tests/support/cosine_table.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

constexpr int32_t kFloorY = 279;

// Advances the animation to the last tick of its last frame.
void runToEnd(const Ref<Actor>& e) {
    for (int32_t i = 0; i < 100 && !e->isAnimEnded(); ++i) e->updateAnimation(1);
    ASSERT_TRUE(e->isAnimEnded());
}

// Effects of sheet 17 whose animations last three ticks; the shot
// animation 13 has four frames.
struct EffectStage {
    StagingLevel level{40, 16};
    Ref<Actor> player;
    EffectStage() {
        level.fillRows(14, 15, 24);
        player = level.placePlayer(100, kFloorY);
        player->updateCollisionBounds();
        Ref<FrameSheet> s = sheetOfTicks(3);
        s->animFrameCounts[13] = 4;
        Game::s_frameSheets[17] = s;
        installCosineTable();
    }
    Ref<Actor> effect(int32_t anim, int32_t x, int32_t y = kFloorY) {
        Ref<Actor> e = level.create(39, 17, anim, x, y);
        e->updateCollisionBounds();
        return e;
    }
};

TEST(GroundWave, RunsAlongTheFloorUntilAWall) {
    struct Row {
        bool facingLeft;
        int32_t wallColumn;  // -1: none
        bool removed;
    } rows[] = {{false, -1, false}, {true, -1, false}, {false, 11, true}, {true, 9, true}, {false, 9, false}};
    for (const Row& r : rows) {
        EffectStage s;
        if (r.wallColumn >= 0) s.level.setCell(r.wallColumn, 12, 24);
        Ref<Actor> wave = s.effect(9, 200);
        wave->facingLeft = r.facingLeft;
        wave->updateType39();
        EXPECT_EQ(wave->velocityX, r.facingLeft ? -2048 : 2048);
        EXPECT_EQ(inActorTable(wave), !r.removed) << r.facingLeft << " " << r.wallColumn;
    }
}

// Only the shot at entry 2 - shotsLeft spawns the next one, and only at the
// frame three before the end of its animation (frame 1 of 4).
TEST(ShotChain, EachShotSpawnsTheNextOnceAtItsFrame) {
    struct Row {
        int32_t shotsLeft, entry, frame;
        bool spawns;
    } rows[] = {
        {2, 0, 1, true}, {1, 1, 1, true}, {2, 1, 1, false}, {1, 0, 1, false},
        {0, 2, 1, false}, {2, 0, 0, false}, {2, 0, 2, false},
    };
    for (const Row& r : rows) {
        EffectStage s;
        Actor::s_playerShots = newArray<Ref<Actor>>(3);
        Ref<Actor> shot = s.effect(13, 120, 200);
        Actor::s_playerShots[r.entry] = shot;
        Actor::s_playerShotsLeft = r.shotsLeft;
        shot->frameIndex = r.frame;
        shot->updateType39();
        EXPECT_EQ(Actor::s_playerShotsLeft, r.spawns ? r.shotsLeft - 1 : r.shotsLeft) << r.shotsLeft << " " << r.entry;
        if (r.spawns) {
            const Ref<Actor> next = Actor::s_playerShots[3 - r.shotsLeft];
            ASSERT_TRUE(next);
            EXPECT_EQ(next->animationId, 13);
            EXPECT_EQ(next->positionX, shot->positionX + 20);
            EXPECT_EQ(next->layer, 303);
        }
        EXPECT_TRUE(inActorTable(shot));
    }
}

TEST(ShotChain, ShotEndsWithItsAnimationAwayFromTheSpawnFrame) {
    EffectStage s;
    Actor::s_playerShots = newArray<Ref<Actor>>(3);
    Ref<Actor> shot = s.effect(13, 120, 200);
    Actor::s_playerShots[0] = shot;
    Actor::s_playerShotsLeft = 0;
    runToEnd(shot);
    shot->updateType39();
    EXPECT_FALSE(inActorTable(shot));
}

// The wave stands up as a wall piece when blocked (entry 0 of the weapon-1
// effects only); outside the focus region it runs no tile collision (which
// would clear its wall flags).
TEST(WallWave, BlockedWaveStandsOrVanishes) {
    struct Row {
        bool entry0, blocked, inRegion;
        int32_t anim;  // requested animation, -1 none
        bool removed, collided;
    } rows[] = {
        {true, true, true, 18, false, true},
        {false, true, true, -1, true, false},
        {true, false, true, -1, false, true},
        {true, true, false, -1, false, false},
    };
    for (const Row& r : rows) {
        EffectStage s;
        Ref<Actor> focus = s.level.create(22, 1, 0, 0, 0);
        focus->collisionBounds = newIntArray(4);
        focus->collisionBounds[2] = r.inRegion ? 799 : 150;
        focus->collisionBounds[3] = 319;
        Game::s_focusActor = focus;
        if (r.blocked) s.level.setCell(8, 13, 24);
        Ref<Actor> wave = s.effect(16, 150);
        wave->velocityX = 2560;
        wave->blockedLeft = true;  // behind it: no part of the blocked test
        if (r.entry0) Actor::s_weapon1Effects[0] = wave;
        wave->updateType39();
        EXPECT_EQ(inActorTable(wave), !r.removed) << r.entry0 << r.blocked << r.inRegion;
        if (r.removed) continue;
        EXPECT_EQ(wave->pendingAnimationId, r.anim);
        EXPECT_EQ(wave->velocityX, r.anim == 18 ? 0 : 2560);
        EXPECT_EQ(wave->blockedLeft, !r.collided);
    }
}

TEST(WallWave, LeavingTheViewRemovesIt) {
    EffectStage s;
    Ref<Actor> wave = s.effect(17, 400);
    wave->updateType39();
    EXPECT_FALSE(inActorTable(wave));
}

// 18 -> 19 (10 s) -> 20 (1 s) -> 21 -> removed; the wall ends early once
// the obstacle ahead is gone.
TEST(WallPiece, StandsShakesAndCrumbles) {
    EffectStage s;
    s.level.setCell(8, 13, 24);
    Ref<Actor> wall = s.effect(18, 150);
    runToEnd(wall);
    wall->updateType39();
    EXPECT_EQ(wall->pendingAnimationId, 19);
    EXPECT_EQ(wall->timerA, 10000);
    wall->setAnimNow(19);
    Ref<Actor> rider = s.level.create(73, 1, 0, 150, 230);
    rider->standingOn = wall;
    wall->child0 = rider;
    Game::s_frameMs = 50;
    wall->updateType39();
    EXPECT_TRUE(wall->child0.isNull());
    EXPECT_TRUE(rider->standingOn.isNull());
    EXPECT_EQ(wall->pendingAnimationId, -1);  // still blocked, time left
    wall->timerA = 10;
    wall->updateType39();
    EXPECT_EQ(wall->pendingAnimationId, 20);
    EXPECT_EQ(wall->timerA, 1000);
    wall->setAnimNow(20);
    s.level.setCell(8, 13, 0);  // the obstacle is gone
    wall->updateType39();         // the wall contact of its last tile collision still counts
    EXPECT_EQ(wall->pendingAnimationId, -1);
    wall->updateType39();
    EXPECT_EQ(wall->pendingAnimationId, 21);
    wall->setAnimNow(21);
    Actor::s_playerPlatform = wall;
    wall->updateType39();
    EXPECT_TRUE(Actor::s_playerPlatform.isNull());
    EXPECT_TRUE(inActorTable(wall));
    runToEnd(wall);
    wall->updateType39();
    EXPECT_FALSE(inActorTable(wall));
}

// A standing wall piece carries the player: falling from y 150 onto a wall
// whose top is at y 219, the player lands at y 220 (not on the floor at
// 279) and rides it; once the wall crumbles the player lets go and falls to
// the floor.
TEST(WallPiece, ThePlayerLandsOnItsTopAndLetsGoWhenItCrumbles) {
    for (const int32_t anim : {19, 20}) {
        EffectStage s;
        for (int32_t row = 10; row <= 13; ++row) s.level.setCell(8, row, 24);  // the obstacle ahead
        Ref<Actor> wall = s.effect(anim, 150, 259);
        wall->timerA = 10000;
        moveTo(s.player, 145, 150);
        s.player->setAnimNow(7);
        for (int32_t i = 0; i < 20; ++i) {
            s.level.tick();
            s.player->updateAnimation(Game::s_frameSteps);
        }
        EXPECT_EQ(s.player->positionY, 220) << anim;
        EXPECT_EQ(Actor::s_playerPlatform, wall) << anim;
        EXPECT_TRUE(inActorTable(wall)) << anim;

        for (int32_t row = 10; row <= 13; ++row) s.level.setCell(8, row, 0);  // the obstacle goes
        for (int32_t i = 0; i < 40; ++i) {
            s.level.tick();
            s.player->updateAnimation(Game::s_frameSteps);
            wall->updateAnimation(1);
        }
        EXPECT_FALSE(inActorTable(wall)) << anim;
        EXPECT_TRUE(Actor::s_playerPlatform.isNull()) << anim;
        EXPECT_EQ(s.player->positionY, kFloorY) << anim;
    }
}

// An orb circles the player: the first tick puts it on a radius of 30 at
// its angle (10 + timerB * 360 / count) and drops a burst at once while its
// count lasts; at count 0 it turns into a burst itself.
TEST(SpecialMoveOrb, CirclesAndDropsBursts) {
    struct Row {
        int32_t work2;
        bool dropsBurst;
    } rows[] = {{2, true}, {0, false}};
    for (const Row& r : rows) {
        EffectStage s;
        Actor::s_specialMoveEffectCount = 4;
        Actor::s_weapon0Effects = newArray<Ref<Actor>>(4);
        Ref<Actor> orb = s.effect(35, 100, 200);
        orb->timerB = 1;
        orb->work2 = r.work2;
        orb->timerA = 500;
        orb->updateType39();
        EXPECT_EQ(orb->work3, 30);
        EXPECT_EQ(orb->work4, 10);
        // Angle 100: the table's sinDeg is the cosine, -44 (entry 71), and its
        // cosDeg the sine, 251 (entry 248), times 30 >> 8.
        EXPECT_EQ(orb->positionX, 100 + ((-44 * 30) >> 8));
        EXPECT_EQ(orb->positionY, kFloorY - 22 + ((30 * 251) >> 8));
        if (r.dropsBurst) {
            EXPECT_EQ(orb->work2, r.work2 - 1);
            EXPECT_EQ(orb->timerA, 220);
            EXPECT_NE(orb->flags & Actor::kFlagHidden, 0);
            const Ref<Actor> burst = Actor::s_weapon0Effects[1];
            ASSERT_TRUE(burst);
            EXPECT_EQ(burst->animationId, 36);
            EXPECT_NE(burst->flags & Actor::kFlagFrontLayer, 0);
        } else {
            EXPECT_EQ(orb->pendingAnimationId, 36);
            EXPECT_EQ(orb->flags & Actor::kFlagHidden, 0);
            EXPECT_TRUE(Actor::s_weapon0Effects[1].isNull());
        }
        // Later ticks widen the orbit by 3 and turn it by 3 degrees.
        orb->timerA = 500;
        orb->updateType39();
        EXPECT_EQ(orb->work3, 33);
        EXPECT_EQ(orb->work4, 13);
    }
}

TEST(SpecialMoveOrb, BurstClearsItsEntryWhenItEnds) {
    EffectStage s;
    Actor::s_specialMoveEffectCount = 3;
    Actor::s_weapon0Effects = newArray<Ref<Actor>>(3);
    Ref<Actor> burst = s.effect(36, 100, 200);
    Actor::s_weapon0Effects[2] = burst;
    burst->updateType39();
    EXPECT_TRUE(inActorTable(burst));
    runToEnd(burst);
    burst->updateType39();
    EXPECT_FALSE(inActorTable(burst));
    EXPECT_TRUE(Actor::s_weapon0Effects[2].isNull());
}

TEST(SpecialMoveOrb, ThrownOrbBurstsOnAWallAndFreesItsTarget) {
    EffectStage s;
    struct Row {
        int32_t y;
        bool bursts;
    } rows[] = {{kFloorY, true}, {200, false}};
    for (const Row& r : rows) {
        Ref<Actor> orb = s.effect(35, 100, r.y);
        orb->mode = 88;
        orb->flagFx = true;
        orb->velocityY = 1000;
        orb->timerA = 1000;
        orb->work2 = 1;
        orb->updateType39();
        EXPECT_EQ(orb->pendingAnimationId, r.bursts ? 36 : -1) << r.y;
        EXPECT_EQ(orb->velocityY, r.bursts ? 0 : 1000);
        EXPECT_EQ(orb->positionY, r.y);  // it stays where it was
    }

    Ref<Actor> burst = s.effect(36, 100, 200);
    burst->mode = 88;
    burst->flagFx = true;
    Ref<Actor> held = s.level.create(2, 7, 40, 100, kFloorY);
    held->state = 104;
    held->mode = 20;
    burst->attachedActor = held;
    runToEnd(burst);
    burst->updateType39();
    EXPECT_FALSE(inActorTable(burst));
    EXPECT_EQ(held->state, 0);
    EXPECT_EQ(held->pendingAnimationId, 37);
}

}  // namespace
}  // namespace dkv::test
