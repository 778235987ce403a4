// Ground soldiers (type 1) and bomb throwers (type 3) on a staged level: the
// chase and strike cycle, the tied soldier, the weapon-0 finisher and its
// severed piece, the thrower's aim, its touch and its patrol.
#include <gtest/gtest.h>

#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "tests/support/enemy_stage.h"

namespace dkv::test {
namespace {

// A 30 x 16 map with a solid floor from y 280 and the player standing on it.
// The player's frames carry its attack box 100 px above it, and the box
// itself is out of the way.
struct Stage : EnemyStage {
    explicit Stage(int32_t playerX = 300)
        : EnemyStage({.playerX = playerX, .framesAttackBoxAway = true, .frameMs = -1}) {}
    // A soldier standing at (x, 279): mode, grade 0, linkUid; with a zone
    // covering the whole map.
    Ref<Actor> soldier(int32_t x, int32_t mode = 0, int32_t linkUid = -1, int32_t uid = 10) {
        return level.addObject({1, uid, x, 279, 0, 0x8, -x, -279, 600, 320, mode, 0, linkUid});
    }
    Ref<Actor> thrower(int32_t x, int32_t variantIndex, int32_t facingFlag = 0, int32_t uid = 20) {
        return level.addObject({3, uid, x, 279, 0, 0x8 | facingFlag, -x, -279, 600, 320, variantIndex, 0, -1});
    }
};

TEST(GroundSoldier, ChasesAtItsModeSpeed) {
    struct Case {
        int32_t mode, playerX, expectedVx;
    };
    const Case cases[] = {
        {0, 300, 256},   // the player to the right
        {0, 20, -256},   // to the left
        {4, 300, 512},   // risen soldiers chase twice as fast
        {5, 20, -512},
    };
    for (const Case& c : cases) {
        Stage s(c.playerX);
        Ref<Actor> a = s.soldier(150, c.mode);
        a->flags &= ~Actor::kFlagHidden;
        a->setStateNow(101);
        s.level.tick();
        EXPECT_EQ(a->state, 101) << c.mode << " " << c.playerX;
        EXPECT_EQ(a->velocityX, c.expectedVx) << c.mode << " " << c.playerX;
        EXPECT_EQ(a->facingLeft, c.playerX < 150) << c.mode << " " << c.playerX;
    }
}

TEST(GroundSoldier, StrikesInItsBoxAndRestsByVariant) {
    // The player 30 px ahead: inside the strike box (gap 0, width 20 from the
    // body's right edge at 160).
    struct Case {
        int32_t variantCode, restMs;
    };
    const Case cases[] = {{2, 500}, {0, 400}, {4, 400}};  // variants 1, 0, 2
    for (const Case& c : cases) {
        Stage s(175);
        Ref<Actor> a = s.soldier(150);
        a->variantCode = c.variantCode;
        a->setStateNow(101);
        s.level.tick();
        EXPECT_EQ(a->state, 102) << c.variantCode;
        EXPECT_EQ(a->velocityX, 0) << c.variantCode;
        // One-frame animations end on the next animation step.
        for (int32_t i = 0; i < 5 && a->state == 102; ++i) s.level.tick();
        ASSERT_EQ(a->state, 103) << c.variantCode;
        EXPECT_EQ(a->timerA, c.restMs) << c.variantCode;
        const int32_t ticks = c.restMs / 50;
        s.player->positionX = 300;  // out of reach while it rests
        s.player->fixedX = 300 << 8;
        s.player->updateCollisionBounds();
        s.level.tick(ticks - 1);
        EXPECT_EQ(a->state, 103) << c.variantCode;
        s.level.tick();
        EXPECT_EQ(a->state, 101) << c.variantCode;
    }
}

TEST(GroundSoldier, TiedSoldierIsHarmlessUntil300MsAfterItsObjectWasSetOff) {
    Stage s(150);
    // Frames that strike the player where it stands, as an untied soldier's do.
    Game::s_frameSheets[1] = sheetWithAttackBox(128, -10, -30, 40, 20);
    Ref<Actor> object = s.level.addObject({51, 60, 400, 279, 0, 0});
    Ref<Actor> a = s.soldier(150, 0, 60);
    s.level.tick();  // zone entered: the object is set off, timerB 300 (250 after this tick)
    a->hitPoints = 1000;  // survives the hits it takes once released
    ASSERT_EQ(a->attachedActor, object);
    EXPECT_EQ(object->state, 100);
    EXPECT_EQ(a->state, 101);
    EXPECT_TRUE(a->solid);
    // Standing on the soldier with the attack box on its body: no damage,
    // not vulnerable, for 300 ms.
    int32_t ticks = 0;
    while (a->subMode == 2 && ticks < 20) {
        EXPECT_FALSE(a->isVulnerable()) << ticks;
        s.player->attackBounds = copyOfBox(a->collisionBounds);
        const int32_t hp = a->hitPoints;
        s.level.tick();
        ++ticks;
        if (a->subMode == 2) {
            EXPECT_EQ(Game::health, 60) << ticks;
            EXPECT_EQ(a->hitPoints, hp) << ticks;
        }
    }
    EXPECT_EQ(ticks, 6);  // timerB falls below 0 on the 7th tick of 50 ms after the set-off
    EXPECT_EQ(a->subMode, 0);
    EXPECT_TRUE(a->isVulnerable());
    // Released: its strikes land.
    s.level.tick(2);
    EXPECT_LT(Game::health, 60);
}

TEST(GroundSoldier, UntiedSoldierHurtsOnContact) {
    Stage s(150);
    Game::s_frameSheets[1] = sheetWithAttackBox(128, -10, -30, 40, 20);
    Ref<Actor> a = s.soldier(150);
    a->hitPoints = 1000;
    s.level.tick();
    EXPECT_EQ(a->subMode, 0);
    EXPECT_LT(Game::health, 60);
}

TEST(GroundSoldier, RisenSoldierWaitsForItsEmergingEffect) {
    Stage s(150);
    Ref<Actor> a = s.soldier(150, 4);
    a->setStateNow(0);  // past its reappear wait
    a->flags |= Actor::kFlagHidden;
    s.level.tick();
    ASSERT_EQ(a->state, 104);
    Ref<Actor> effect = a->child0;
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->type, 56);
    EXPECT_EQ(effect->state, 100);
    EXPECT_EQ(effect->mode, 1);
    EXPECT_FALSE(a->isVulnerable());
    s.level.tick(3);
    EXPECT_EQ(a->state, 104);  // the effect has not risen yet
    EXPECT_NE(a->flags & Actor::kFlagHidden, 0);
    effect->state = 102;
    s.level.tick();
    EXPECT_EQ(a->state, 105);
    EXPECT_EQ(a->flags & Actor::kFlagHidden, 0);
    for (int32_t i = 0; i < 5 && a->state == 105; ++i) s.level.tick();
    EXPECT_EQ(a->state, 101);
    EXPECT_FALSE(a->child0);
    EXPECT_TRUE(a->isVulnerable());
}

TEST(GroundSoldier, Weapon0FinisherSeversThePiece) {
    for (const bool playerFacesLeft : {false, true}) {
        Stage s(150);
        // The soldier's animations last ten ticks (one frame each).
        Game::s_frameSheets[1] = sheetOfTicks(10);
        Ref<Actor> a = s.soldier(150);
        a->setStateNow(101);
        a->setStateNow(4);
        s.player->facingLeft = playerFacesLeft;
        s.player->sprite = sheetWithAttackBox(128, -10, -30, 40, 20);
        s.player->setAnimNow(39);
        s.player->updateCollisionBounds();
        Game::s_shakeX = 0;
        const int32_t before = Game::actorCount;
        s.level.tick();
        Ref<Actor> piece;
        int32_t sparks = 0;
        for (int32_t i = 0; i < Game::actorCount; ++i) {
            Ref<Actor> o = Game::actors[i];
            if (o && o->type == 1 && o->animationId == 6) piece = o;
            if (o && o->type == 39 && o->animationId == 1) ++sparks;
        }
        ASSERT_TRUE(piece) << playerFacesLeft;
        EXPECT_GT(Game::actorCount, before);
        EXPECT_EQ(piece->positionX, 150);
        EXPECT_LE(piece->positionY, 279 - 60 + 1);  // made 60 px up, then in flight
        EXPECT_EQ(piece->facingLeft, playerFacesLeft);
        EXPECT_EQ(sparks, 1);
        EXPECT_EQ(Game::s_shakeX, 4);  // a shake of 5 is kept even
        EXPECT_EQ(a->pendingAnimationId == 5 || a->animationId == 5, true);
        // Its flight starts at 1280 by the player's facing (braked by 32 a tick).
        EXPECT_EQ(piece->velocityX, playerFacesLeft ? -1280 : 1280);
        // It falls, comes to rest and disappears.
        int32_t t = 0;
        while (inActorTable(piece) && t < 200) {
            piece->updateAnimation(1);  // the fixture paints nothing
            s.level.tick();
            ++t;
        }
        EXPECT_FALSE(inActorTable(piece)) << playerFacesLeft;
        EXPECT_EQ(piece->velocityY, 0);
    }
}

TEST(BombThrower, AimWalksBacksAwayOrThrows) {
    // A bomb thrown up at 3584 under 512 lands 31 px below its start after
    // t = floor((3584 + floor(sqrt(3584^2 + 4 * 256 * 7936))) / 512)
    //   = floor((3584 + 4579) / 512) = 15 ticks; the speed that covers the
    // distance from 5 px ahead of the thrower is (dx - 5) * 256 / 15.
    struct Case {
        int32_t playerX;
        int32_t expectedState, expectedVx, expectedTimerB;
    };
    const Case cases[] = {
        {300, 105, 512, 0},              // 150 px: 2474 > 2304, walks closer
        {250, 106, 0, 95 * 256 / 15},    // 100 px: 1621, throws
        {190, 105, -512, 0},             // 40 px: 597 < 1024, backs away
    };
    for (const Case& c : cases) {
        Stage s(c.playerX);
        Ref<Actor> a = s.thrower(150, 1);
        a->variantCode = 2;  // variant 1: the thrower
        s.level.tick();      // takes a bomb, sees the player: aims
        ASSERT_EQ(a->state, 105) << c.playerX;
        Ref<Actor> bomb = a->attachedActor;
        ASSERT_TRUE(bomb);
        ASSERT_EQ(bomb->type, 16);
        ASSERT_EQ(bomb->state, 101);
        a->updateType3();
        EXPECT_EQ(a->state, c.expectedState) << c.playerX;
        if (c.expectedState == 105) {
            EXPECT_EQ(a->velocityX, c.expectedVx) << c.playerX;
        } else {
            EXPECT_EQ(a->timerB, c.expectedTimerB) << c.playerX;
            // When its throwing animation ends the bomb flies at (s, -3584).
            for (int32_t i = 0; i < 5 && a->state == 106; ++i) {
                a->updateAnimation(1);
                a->updateType3();
            }
            EXPECT_EQ(a->state, 107);
            EXPECT_EQ(bomb->state, 102);
            EXPECT_EQ(bomb->velocityX, c.expectedTimerB);
            EXPECT_EQ(bomb->velocityY, -3584);
            EXPECT_FALSE(a->attachedActor);
        }
    }
}

TEST(BombThrower, BackingAwayThrowsShortWhenItsTimerRunsOut) {
    Stage s(190);
    Ref<Actor> a = s.thrower(150, 1);
    a->variantCode = 2;
    s.level.tick();
    ASSERT_EQ(a->state, 105);
    a->timerA = 50;
    a->updateType3();
    EXPECT_EQ(a->state, 106);
    EXPECT_EQ(a->timerB, 1024);  // facing right, toward the player
}

TEST(BombThrower, Variant0TouchingThePlayerSetsItsBombOffAndRespawns) {
    Stage s(400);
    Ref<Actor> a = s.thrower(150, 0);
    a->variantCode = 0;
    s.level.tick();
    ASSERT_EQ(a->state, 101);  // charging
    Ref<Actor> bomb = a->attachedActor;
    ASSERT_TRUE(bomb);
    a->positionX = 380;
    a->fixedX = 380 << 8;
    a->updateCollisionBounds();
    a->updateType3();
    EXPECT_EQ(bomb->state, 105);
    // Back at its spawn point, hidden, in the reappear sequence.
    EXPECT_EQ(a->positionX, 150);
    EXPECT_EQ(a->state, 5);
    EXPECT_NE(a->flags & Actor::kFlagHidden, 0);
}

TEST(BombThrower, PatrolTurnsAtAWall) {
    Stage s(20);
    s.level.setCell(7, 13, 24);  // a wall cell left of the thrower (x 140..159)
    Ref<Actor> a = s.thrower(200, 2);
    a->variantCode = 4;  // variant 2: patrols
    ASSERT_TRUE(a->flagFx);  // created facing right: it sets out to the left
    s.level.tick();
    ASSERT_EQ(a->state, 108);
    EXPECT_EQ(a->velocityX, -384);
    EXPECT_TRUE(a->facingLeft);
    int32_t t = 0;
    while (a->state == 108 && t < 100) {
        s.level.tick();
        ++t;
    }
    ASSERT_EQ(a->state, 109);
    EXPECT_FALSE(a->facingLeft);  // turns round
    EXPECT_EQ(a->velocityX, 0);
    // Nothing else leaves the turn: at the end of its animation it patrols
    // the other way.
    for (int32_t i = 0; i < 5 && a->state == 109; ++i) s.level.tick();
    EXPECT_EQ(a->state, 108);
    EXPECT_FALSE(a->flagFx);
    EXPECT_FALSE(a->facingLeft);
    const int32_t x = a->positionX;
    s.level.tick(4);
    EXPECT_EQ(a->state, 108);
    EXPECT_EQ(a->velocityX, 384);
    EXPECT_GT(a->positionX, x);
}

}  // namespace
}  // namespace dkv::test
