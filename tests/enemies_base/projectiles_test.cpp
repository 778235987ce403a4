// Carried bombs (type 16), the homing shot (type 18), burst splinters
// (type -100) and the effect actor (type 39) on a staged level.
#include <gtest/gtest.h>

#include "game/flow/game_statics.h"
#include "game/world/game_math.h"
#include "tests/support/enemy_stage.h"

namespace dkv::test {
namespace {

// A 20 x 16 map with a solid floor from y 280 (rows 14 and 15).
struct FloorStage {
    StagingLevel level{20, 16};
    Ref<Actor> player;
    FloorStage() {
        level.fillRows(14, 15, 24);
        player = level.placePlayer(300, 279);
        player->updateCollisionBounds();
    }
    Ref<Actor> bomb(int32_t x, int32_t y, int32_t state) {
        Ref<Actor> b = level.create(16, 3, 0, x, y);
        b->setStateNow(state);
        b->updateCollisionBounds();
        return b;
    }
    // A homing shot at (x, y) aimed at (targetX, targetY), launched (state
    // 101) by `caster` at `target`.
    Ref<Actor> homingShot(int32_t x, int32_t y, int32_t targetX, int32_t targetY, const Ref<Actor>& caster = {},
                          const Ref<Actor>& target = {}) {
        Ref<Actor> shot = level.create(18, 12, 0, x, y);
        shot->child0 = caster;
        shot->child1 = target;
        shot->targetX = targetX;
        shot->targetY = targetY;
        shot->setStateNow(101);
        return shot;
    }
};

TEST(CarriedBomb, LandingBouncesFastAndSettlesSlow) {
    struct Case {
        int32_t velocityX, velocityY;
        int32_t expectedVy;
        int32_t expectedState;
    };
    const Case cases[] = {
        {0, 3000, -1500, 102},   // faster than 2048: bounces at half speed
        {0, 2600, -1300, 102},
        {0, 2049, 0, 103},       // the bounce (1024) is slow: it comes to rest
        {1500, 1000, 0, 102},    // fast sideways (octagonal 1875): only vy 0
        {0, 1279, 0, 103},       // slow: lies on the ground
    };
    for (const Case& c : cases) {
        FloorStage s;
        Ref<Actor> b = s.bomb(100, 285, 102);  // feet inside the floor's first row
        b->velocityX = c.velocityX;
        b->velocityY = c.velocityY;
        b->applyThrowMotion();
        EXPECT_EQ(b->positionY, 279) << c.velocityY;  // the row above the floor
        EXPECT_EQ(b->velocityY, c.expectedVy) << c.velocityY;
        EXPECT_EQ(b->state, c.expectedState) << c.velocityY;
        if (c.expectedState == 103) {
            EXPECT_TRUE(b->onGround) << c.velocityY;
            EXPECT_EQ(b->velocityX, 0) << c.velocityY;
            EXPECT_EQ(b->timerA, 3000) << c.velocityY;
        }
    }
}

TEST(CarriedBomb, SlowBombRestsOnTheSlopeSurface) {
    // Slope shape 16 under the bomb, 5 px into its cell: the body rests 5 px
    // lower than on flat ground.
    FloorStage s;
    s.level.setCell(5, 14, 16);
    Ref<Actor> b = s.bomb(105, 285, 102);
    b->velocityY = 500;
    b->applyThrowMotion();
    ASSERT_EQ(b->groundTile, 16);
    EXPECT_EQ(b->positionY, 284);
    EXPECT_EQ(b->state, 103);
}

TEST(CarriedBomb, SettlingStopsAtTheTopRow) {
    // A map solid to the top: the bomb is lifted out of solid cells but
    // never above row 0.
    StagingLevel level(10, 6);
    level.fillRows(0, 5, 24);
    Ref<Actor> b = level.create(16, 3, 0, 50, 65);
    b->setStateNow(102);
    b->velocityY = 500;
    b->applyThrowMotion();
    EXPECT_GE(b->positionY, 0);
    EXPECT_LT(b->positionY, 20);
}

TEST(CarriedBomb, ThrownFromTheHandsAndFreedAtTheEndOfTheExplosion) {
    FloorStage s;
    Ref<Actor> holder = s.level.create(3, 1, 0, 100, 279);
    holder->flags |= 0x10;
    holder->spawnHeldType16(3, -6);
    Ref<Actor> bomb = holder->attachedActor;
    ASSERT_FALSE(bomb.isNull());
    EXPECT_EQ(bomb->type, 16);
    EXPECT_EQ(bomb->state, 101);
    EXPECT_EQ(bomb->positionX, 103);
    EXPECT_EQ(bomb->positionY, 273);
    EXPECT_EQ(holder->flags & 0x10, 0);
    EXPECT_NE(bomb->flags & 0x10, 0);
    EXPECT_NE(bomb->flags & 0x100, 0);

    // Set off in the hands: the holder keeps it until the explosion ends.
    holder->dropHeldType16();
    EXPECT_EQ(bomb->state, 105);
    EXPECT_EQ(holder->attachedActor, bomb);
    int32_t ticks = 0;
    while (inActorTable(bomb) && ticks < 100) {
        bomb->updateAnimation(1);
        bomb->updateType16();
        ++ticks;
    }
    EXPECT_FALSE(inActorTable(bomb));
    EXPECT_EQ(holder->timerB, 1000);
    EXPECT_TRUE(holder->attachedActor.isNull());
    EXPECT_EQ(Actor::s_lastCreated, holder);
}

TEST(CarriedBomb, ThrowOnlyWhenHoldingABomb) {
    FloorStage s;
    Ref<Actor> holder = s.level.create(3, 1, 0, 100, 279);
    holder->throwHeldType16(1000, -2000);  // nothing held: nothing happens
    holder->spawnHeldType16(3, -6);
    Ref<Actor> bomb = holder->attachedActor;
    holder->throwHeldType16(1000, -2000);
    EXPECT_EQ(bomb->state, 102);
    EXPECT_EQ(bomb->velocityX, 1000);
    EXPECT_EQ(bomb->velocityY, -2000);
    EXPECT_EQ(bomb->timerA, 800);
    EXPECT_TRUE(holder->attachedActor.isNull());
    EXPECT_EQ(bomb->flags & 0x100, 0);
}

TEST(CarriedBomb, ExplosionHurtsVulnerableActorsBy500) {
    FloorStage s;
    Ref<Actor> enemy = s.level.create(2, 2, 0, 100, 279);
    enemy->hitPoints = 600;
    enemy->updateCollisionBounds();
    Ref<Actor> defeated = s.level.create(2, 2, 0, 105, 279);
    defeated->hitPoints = 600;
    defeated->state = 3;
    defeated->updateCollisionBounds();
    Ref<Actor> bomb = s.bomb(100, 279, 105);
    Game::s_updateList[0] = enemy;
    Game::s_updateList[1] = defeated;
    Game::s_updateList[2] = bomb;
    Game::s_updateListCount = 3;
    bomb->checkLanded();
    EXPECT_EQ(enemy->hitPoints, 100);
    EXPECT_EQ(defeated->hitPoints, 600);
    EXPECT_EQ(bomb->state, 105);
}

TEST(CarriedBomb, ExplosionOpensAType45WallInAnimation7) {
    FloorStage s;
    Ref<Actor> wall = s.level.create(45, 1, 7, 120, 279);
    wall->updateCollisionBounds();
    for (int32_t row = 12; row <= 13; ++row) {
        for (int32_t col = 5; col <= 6; ++col) s.level.setCell(col, row, 24);
    }
    Ref<Actor> closed = s.level.create(45, 1, 6, 120, 279);  // another animation: stays
    closed->updateCollisionBounds();
    Ref<Actor> bomb = s.bomb(110, 279, 105);
    Game::s_updateList[0] = wall;
    Game::s_updateList[1] = closed;
    Game::s_updateListCount = 2;
    bomb->checkLanded();
    EXPECT_EQ(wall->state, 100);
    EXPECT_EQ(closed->state, 0);
    EXPECT_LT(s.level.cell(6, 13), 24);  // the cells the body box covers
    EXPECT_LT(s.level.cell(6, 12), 24);
}

TEST(CarriedBomb, LyingBombGoesOffWhenItsFuseRunsOut) {
    FloorStage s;
    Ref<Actor> bomb = s.bomb(100, 279, 103);
    EXPECT_EQ(bomb->timerA, 3000);
    Game::s_frameMs = 1000;
    bomb->updateType16();
    bomb->updateType16();
    EXPECT_EQ(bomb->state, 103);
    bomb->updateType16();
    EXPECT_EQ(bomb->state, 105);
}

TEST(HomingShot, AimsAtItsTargetAndBrakes) {
    // 100 px to the right: approxDistance(100, 0) is (1007 * 100 + 512) >> 10
    // = 98, so the speed is 100 * 896 / 98 = 914 and the braking -24 * 100 /
    // 98 = -24 (toward zero).
    FloorStage s;
    Ref<Actor> shot = s.homingShot(100, 100, 200, 100);
    EXPECT_EQ(shot->velocityX, 914);
    EXPECT_EQ(shot->velocityY, 0);
    EXPECT_EQ(shot->work4, -24);
    EXPECT_EQ(shot->timerA, 5000);
    shot->updateType18();
    EXPECT_EQ(shot->accelX, -24);  // flying right, braking left
    EXPECT_EQ(shot->velocityX, 914);
}

TEST(HomingShot, BrakingRule) {
    struct Case {
        int32_t v, a;
        int32_t expectedV, expectedAccel;
    };
    const Case cases[] = {
        {500, -24, 500, -24},  // opposite signs: brakes
        {-500, 24, -500, 24},
        {500, 24, 0, 0},       // same sign: stops
        {0, -24, 0, 0},
        {-3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FloorStage s;
        Ref<Actor> shot = s.level.create(18, 12, 0, 50, 50);
        shot->state = 101;
        shot->timerA = 5000;
        shot->velocityX = c.v;
        shot->work4 = c.a;
        shot->work1 = 0;
        shot->updateType18();
        EXPECT_EQ(shot->velocityX, c.expectedV) << c.v << " " << c.a;
        EXPECT_EQ(shot->accelX, c.expectedAccel) << c.v << " " << c.a;
    }
}

TEST(BurstSplinter, BrakesHurtsAndEndsWithItsAnimation) {
    FloorStage s;
    Game::maxHealth = 60;
    Game::health = 60;
    Actor::s_playerInvulnerableTimer = 0;
    Game::s_frameSheets[11] = sheetOfTicks(3);
    Ref<Actor> sp = s.level.create(-100, 11, 0, 300, 279);  // on the player
    sp->updateCollisionBounds();
    sp->velocityX = 1536;
    sp->work4 = -256;
    sp->timerB = 9;
    sp->updateTypeNeg100();
    EXPECT_EQ(sp->accelX, -256);
    EXPECT_EQ(sp->velocityX, 1536);
    EXPECT_EQ(Game::health, 51);  // its damage, 9
    sp->updateTypeNeg100();
    EXPECT_EQ(Game::health, 51);  // the player's invulnerability spaces the hits
    int32_t ticks = 0;
    while (inActorTable(sp) && ticks < 20) {
        sp->updateAnimation(1);
        const bool ended = sp->isAnimEnded();
        sp->updateTypeNeg100();
        EXPECT_EQ(inActorTable(sp), !ended);  // removed exactly when it ended
        ++ticks;
    }
    EXPECT_FALSE(inActorTable(sp));
}

TEST(HomingShot, ReaimsOnlyWhileTheTargetMoves) {
    FloorStage s;
    Ref<Actor> caster = s.level.create(14, 1, 0, 40, 200);
    Ref<Actor> target = s.level.create(2, 2, 0, 200, 150);
    Ref<Actor> shot = s.homingShot(100, 100, 150, 100, caster, target);
    Game::s_frameMs = 50;  // a tick far shorter than the shot's life
    shot->updateType18();
    EXPECT_EQ(shot->targetX, 150);  // target at rest: the old aim stays
    target->velocityX = 256;
    shot->updateType18();
    EXPECT_EQ(shot->targetX, 200);
    EXPECT_EQ(shot->targetY, 130);
}

TEST(HomingShot, EnemyShotEndsOnThePlayer) {
    FloorStage s;
    Ref<Actor> caster = s.level.create(14, 1, 0, 40, 200);
    Ref<Actor> shot = s.homingShot(300, 279, 300, 279, caster);
    shot->updateCollisionBounds();
    shot->updateType18();
    EXPECT_EQ(shot->state, 3);
    EXPECT_TRUE(shot->child0.isNull());
    EXPECT_EQ(shot->velocityX, 0);
}

TEST(HomingShot, LifeRunsOut) {
    FloorStage s;
    Ref<Actor> shot = s.homingShot(50, 50, 50, 50);
    Game::s_frameMs = 2500;
    shot->updateType18();
    EXPECT_EQ(shot->state, 101);
    shot->updateType18();
    EXPECT_EQ(shot->state, 3);
}

TEST(EffectActor, RisingBubbleLosesItsTimerTwiceAsFast) {
    FloorStage s;
    Ref<Actor> e = s.level.create(39, 17, 58, 50, 50);
    e->timerA = 1000;
    Game::s_frameMs = 50;
    e->updateType39();
    EXPECT_EQ(e->timerA, 900);
    EXPECT_EQ(e->velocityY, -1024);
    for (int32_t i = 0; i < 9; ++i) e->updateType39();
    EXPECT_EQ(e->timerA, 0);
    EXPECT_TRUE(inActorTable(e));
    e->updateType39();
    EXPECT_FALSE(inActorTable(e));
}

TEST(EffectActor, OneShotEffectsEndWithTheirAnimation) {
    for (int32_t anim : {0, 3, 6, 22, 23, 56, 67, 12}) {
        FloorStage s;
        Game::s_frameSheets[17] = sheetOfTicks(3);
        Ref<Actor> e = s.level.create(39, 17, anim, 50, 50);
        EXPECT_FALSE(e->isAnimEnded()) << anim;
        int32_t ticks = 0;
        while (inActorTable(e) && ticks < 200) {
            e->updateAnimation(1);
            const bool ended = e->isAnimEnded();
            e->updateType39();
            EXPECT_EQ(inActorTable(e), !ended) << anim;  // removed exactly when it ended
            ++ticks;
        }
        EXPECT_FALSE(inActorTable(e)) << anim;
    }
}

TEST(EffectActor, AurasFollowThePlayer) {
    FloorStage s;
    Ref<Actor> aura = s.level.create(39, 17, 27, 50, 50);
    s.player->flags |= 0x1000;
    s.player->animationId = 2;
    aura->updateType39();
    EXPECT_EQ(aura->positionX, 300);
    EXPECT_EQ(aura->positionY, 279);
    EXPECT_NE(aura->flags & 0x1000, 0);
    EXPECT_EQ(aura->flags & 0x80, 0);
    s.player->animationId = 3;
    aura->updateType39();
    EXPECT_NE(aura->flags & 0x80, 0);

    Ref<Actor> rope = s.level.create(39, 17, 74, 50, 50);
    s.player->state = 0;
    s.player->isHeld = true;
    s.player->velocityX = 100;
    s.player->facingLeft = true;
    rope->updateType39();
    EXPECT_EQ(rope->positionY, 244);
    EXPECT_TRUE(rope->facingLeft);
    EXPECT_EQ(rope->flags & 0x80, 0);
    s.player->velocityX = 0;
    rope->updateType39();
    EXPECT_NE(rope->flags & 0x80, 0);
}

TEST(EnemyStateEntry, FrameOfTypes83And92And99) {
    FloorStage s;  // the player stands at x 300
    // Type 92: every entry stops and turns to the player, even without a row.
    s.player->fixedX = 300 * 256;  // facing compares fixed x
    Ref<Actor> gunner = s.level.create(92, 1, 0, 400, 279);
    gunner->fixedX = 400 * 256;
    gunner->velocityX = 700;
    gunner->accelY = 30;
    gunner->setStateNow(77);
    EXPECT_EQ(gunner->state, 77);
    EXPECT_EQ(gunner->velocityX, 0);
    EXPECT_EQ(gunner->accelY, 0);
    EXPECT_TRUE(gunner->facingLeft);
    // Type 99: turns to the player, keeps moving.
    Ref<Actor> grabber = s.level.create(99, 1, 0, 200, 279);
    grabber->fixedX = 200 * 256;
    grabber->facingLeft = true;
    grabber->velocityX = 700;
    grabber->setStateNow(77);
    EXPECT_FALSE(grabber->facingLeft);
    EXPECT_EQ(grabber->velocityX, 700);
    // Type 83 of variant 1: decorations hittable only in states 152..154.
    Ref<Actor> head = s.level.create(83, 1, 0, 100, 100);
    head->variantCode = 1;
    Ref<Actor> deco = s.level.create(61, 1, 0, 100, 100);
    Actor::s_bossPartsB[3] = deco;
    head->setStateNow(153);
    EXPECT_EQ(deco->flags & 0x80, 0);
    head->setStateNow(101);
    EXPECT_NE(deco->flags & 0x80, 0);
    head->variantCode = 0;  // other variants leave the parts alone
    deco->flags &= ~0x80;
    head->setStateNow(102);
    EXPECT_EQ(deco->flags & 0x80, 0);
    Actor::s_bossPartsB[3] = nullptr;
}

}  // namespace
}  // namespace dkv::test
