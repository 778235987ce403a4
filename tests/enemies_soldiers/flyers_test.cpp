// The flying enemy (type 2) and its shot (type 19) on a staged level: the
// hover entry by distance, the bomb drop beside a wall, height keeping, the
// swoop, the bounce in its zone, the spawned bomb carrier, the removal of a
// defeated run-time flyer, and the shot.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "tests/support/enemy_stage.h"

namespace dkv::test {
namespace {

// The standard enemy stage (30 x 16 cells, the player at x 100).
struct Stage : EnemyStage {
    // A level flyer at (x, y) of the given variant code, zone over the map.
    Ref<Actor> flyer(int32_t x, int32_t y, int32_t variantCode) {
        Ref<Actor> a = level.addObject({2, 30, x, y, 0, 0x8, -x, -y, 600, 320, 0, 0, -1});
        a->variantCode = variantCode;
        return a;
    }
};

TEST(Flyer, HoverEntryMovesByDistanceToThePlayer) {
    // The player's fixed x is 100 << 8 = 25600.
    struct Case {
        int32_t distance, expectedVx;  // flyer right of the player
    };
    const Case cases[] = {
        {10239, 1024},   // too close: away
        {10240, -512},   // toward, slowly
        {20480, -512},
        {20481, -1024},  // far: toward, fast
    };
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> a = s.flyer(150, 150, 2);
        a->fixedX = 25600 + c.distance;
        a->setStateNow(104);
        EXPECT_EQ(a->velocityX, c.expectedVx) << c.distance;
        EXPECT_EQ(a->timerA, 400) << c.distance;
        EXPECT_TRUE(a->facingLeft) << c.distance;
    }
}

TEST(Flyer, BombDropBesideAWallEndsIn112WithTheBodyBoxRestored) {
    Stage s;
    for (int32_t r = 0; r < 14; ++r) s.level.setCell(11, r, 24);  // a wall at x 220..239
    Ref<Actor> a = s.flyer(212, 150, 4);
    a->velocityX = 256;
    a->setStateNow(113);
    const Arr<int32_t> body = a->collisionBounds;
    const int32_t before[4] = {body[0], body[1], body[2], body[3]};
    a->setStateNow(114);
    EXPECT_EQ(a->state, 112);
    EXPECT_EQ(a->pendingAnimationId == 1 || a->animationId == 1, true);
    EXPECT_EQ(a->timerA, 500);
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(a->collisionBounds[k], before[k]) << k;
}

TEST(Flyer, BombDropInTheOpenLetsTheBombGo) {
    Stage s;
    Ref<Actor> a = s.flyer(200, 100, 4);
    a->spawnHeldType16(3, 6);
    Ref<Actor> bomb = a->attachedActor;
    ASSERT_TRUE(bomb);
    a->setStateNow(113);
    a->setStateNow(114);
    EXPECT_EQ(a->state, 114);
    EXPECT_EQ(bomb->state, 102);
    EXPECT_FALSE(a->attachedActor);
}

TEST(Flyer, HeightKeepingAboveAStandingPlayer) {
    // d = the player's fixed y minus the flyer's.
    struct Case {
        int32_t d, expectedVy, expectedState;
    };
    const Case cases[] = {
        {20479, -2048, 105},  // too low: up
        {25601, 2048, 105},   // too high: down
        {23040 + 2047, 0, 104},  // close enough to 90 px: hover again
        {23040 - 2047, 0, 104},
    };
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> a = s.flyer(150, 100, 2);
        a->state = 105;
        a->velocityY = c.expectedState == 104 ? -2048 : 0;  // in motion toward the line
        a->fixedY = (279 << 8) - c.d;
        a->updateType2();
        EXPECT_EQ(a->state, c.expectedState) << c.d;
        EXPECT_EQ(a->velocityY, c.expectedVy) << c.d;
    }
}

TEST(Flyer, HoverWaitsOverAJumpingPlayer) {
    Stage s;
    Ref<Actor> a = s.flyer(150, 100, 2);
    a->setStateNow(104);
    a->fixedY = (279 << 8) - 10000;  // far too low
    s.player->onGround = false;
    a->updateType2();
    EXPECT_EQ(a->state, 104);
    s.player->onGround = true;
    a->updateType2();
    EXPECT_EQ(a->state, 105);
}

// The climb back after a dive (state 108) ends at the hover line or after a
// second, however shallow the dive was: a dive level with the line
// (the player in the air at the flyer's height) has no pull back at all.
TEST(Flyer, ClimbBackAfterADiveEndsWithinASecond) {
    struct Case {
        int32_t depthPx;   // below the hover line when the climb starts
        int32_t maxTicks;  // ticks in state 108 at most
    };
    const Case cases[] = {
        {0, 1},    // no pull back: on to 109 at once
        {1, 21},   // a pull of 1/256 px a tick: the second runs out first
        {80, 21},  // a full dive: back at the line after a second
    };
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> a = s.flyer(300, 150, 2);
        a->targetY = 150;
        a->fixedY = (150 + c.depthPx) << 8;
        a->positionY = 150 + c.depthPx;
        a->facingLeft = true;
        a->setStateNow(108);
        int32_t ticks = 0;
        while (a->state == 108 && ticks < 100) {
            s.level.tick(1);
            ++ticks;
        }
        EXPECT_EQ(a->state, 109) << c.depthPx;
        EXPECT_LE(ticks, c.maxTicks) << c.depthPx;
        EXPECT_EQ(a->positionY, 150) << c.depthPx;  // put back on its line
        s.level.tick(10);
        EXPECT_EQ(a->state, 110) << c.depthPx;  // half a second later it follows the player
    }
}

// A blow held on a flyer lands once every 200 ms (its hurt time), staggered
// or not: four ticks apart, whatever its pattern.
TEST(Flyer, AHeldBlowLandsEveryFourthTick) {
    for (const int32_t code : {0, 2, 4}) {
        Stage s;
        Ref<Actor> a = s.flyer(130, 260, code);
        a->hitPoints = 100000;
        s.player->sprite = sheetWithAttackBox(128, -60, -120, 120, 120);  // the blade over the flyer
        std::vector<int32_t> hitTicks;
        int32_t hp = a->hitPoints;
        for (int32_t t = 0; t < 20; ++t) {
            s.level.tick(1);
            if (a->hitPoints != hp) hitTicks.push_back(t);
            hp = a->hitPoints;
        }
        EXPECT_EQ(hitTicks, (std::vector<int32_t>{0, 4, 8, 12, 16})) << code;
    }
}

TEST(Flyer, SwoopVelocityAimsAbove_thePlayer) {
    // The target is 25 px (6400) above the player's feet at fixed
    // (25600, 71424). approxDistance(0, 25600) = (1007 * 25600 + 512) >> 10
    // = 25175; 25600 * 384 / 25175 = 390.
    struct Case {
        int32_t dx, dy;  // target minus flyer
        int32_t vx, vy;
    };
    const Case cases[] = {
        {0, 25600, 0, 390},
        {0, -25600, 0, -390},
        {25600, 0, 390, 0},
        {0, 0, 0, 0},  // on the point: stops
    };
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> a = s.flyer(150, 100, 0);
        a->state = 101;
        a->velocityX = 77;
        a->velocityY = 77;
        a->fixedX = 25600 - c.dx;
        a->fixedY = 71424 - 6400 - c.dy;
        a->updateType2();
        EXPECT_EQ(a->velocityX, c.vx) << c.dx << " " << c.dy;
        EXPECT_EQ(a->velocityY, c.vy) << c.dx << " " << c.dy;
    }
}

TEST(Flyer, BounceInACornerKeepsTheLargerComponent) {
    struct Case {
        int32_t work2, work5;
        int32_t expectedWork2, expectedWork5;
    };
    const Case cases[] = {
        {-3000, -1000, -3000, 1000},  // x larger: y flips
        {-1000, -3000, 1000, -3000},  // y larger: x flips
        {-2000, -2000, 2000, -2000},  // equal: x flips
    };
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> a = s.flyer(100, 100, 8);
        // The zone's top-left corner at the body's top-left corner.
        a->zoneBounds[0] = a->collisionBounds[0];
        a->zoneBounds[1] = a->collisionBounds[1];
        a->zoneBounds[2] = a->collisionBounds[0] + 200;
        a->zoneBounds[3] = a->collisionBounds[1] + 150;
        a->state = 118;
        a->timerA = 900;
        a->work2 = c.work2;
        a->work5 = c.work5;
        a->work3 = 3000;
        a->velocityX = -100;
        a->velocityY = -100;
        a->updateType2();
        EXPECT_EQ(a->work2, c.expectedWork2) << c.work2 << " " << c.work5;
        EXPECT_EQ(a->work5, c.expectedWork5) << c.work2 << " " << c.work5;
        EXPECT_EQ(a->timerA, 1700) << c.work2 << " " << c.work5;
        EXPECT_EQ(a->state, 118);
    }
}

TEST(Flyer, BounceEnteredOnThePlayerHasNoProportionalSpeed) {
    Stage s;
    Ref<Actor> a = s.flyer(100, 279, 8);
    a->fixedX = s.player->fixedX;
    a->fixedY = s.player->fixedY;
    a->setStateNow(118);
    EXPECT_EQ(a->work3, 0);
    EXPECT_EQ(a->timerA, 1700);
    // In the middle of its zone nothing blocks; with no direction both
    // proportional speeds are 0, so it drops at the full speed s.
    a->zoneBounds[0] = a->collisionBounds[0] - 100;
    a->zoneBounds[1] = a->collisionBounds[1] - 100;
    a->zoneBounds[2] = a->collisionBounds[2] + 100;
    a->zoneBounds[3] = a->collisionBounds[3] + 100;
    EXPECT_NO_THROW(a->updateType2());
    EXPECT_EQ(a->velocityX, 0);
    EXPECT_EQ(a->timerA, 1650);
    EXPECT_EQ(a->velocityY, 1650 * 1536 / 1700);
}

TEST(Flyer, SpawnedBombCarrierLeavesOnTheFarSide) {
    Stage s;
    s.player->positionX = 120;
    Ref<Actor> maker = s.level.create(68, 2, 0, 100, 100);
    maker->grade = 0;
    Ref<Actor> a = maker->spawnType2Enemy(24, 1);  // variant 12, from the left
    ASSERT_TRUE(a);
    EXPECT_EQ(a->state, 124);
    EXPECT_EQ(a->velocityX, 1536);
    Ref<Actor> bomb = a->attachedActor;
    ASSERT_TRUE(bomb);
    EXPECT_TRUE(bomb->autoScrolls);
    s.level.tick();
    EXPECT_TRUE(inActorTable(a));  // outside the view, but on its way in
    int32_t t = 1;
    while (inActorTable(a) && t < 200) {
        s.level.tick();
        ++t;
    }
    EXPECT_FALSE(inActorTable(a));
    EXPECT_FALSE(inActorTable(bomb));
    EXPECT_GT(a->positionX, Game::viewBounds[2]);
}

TEST(Flyer, DefeatedRunTimeFlyerIsRemovedOnce) {
    Stage s;
    Ref<Actor> maker = s.level.create(68, 2, 0, 100, 100);
    Ref<Actor> a = maker->spawnType2Enemy(28, 1);  // variant 14
    ASSERT_TRUE(a);
    ASSERT_LT(a->uid, 0);
    a->setStateNow(3);
    EXPECT_NO_THROW(a->updateType2());
    EXPECT_FALSE(inActorTable(a));
    const int32_t count = Game::actorCount;
    EXPECT_NO_THROW(removeActor(a));
    EXPECT_EQ(Game::actorCount, count);
}

TEST(Flyer, LeavingShooterCannotBeHitInTheView) {
    // A spawned shooter (variant 11) on its way out (123) is out of the
    // fight while it is seen; one returning past the view (128) is not.
    struct Case {
        int32_t state;
        bool hit;
    };
    for (const Case& c : {Case{123, false}, Case{128, true}}) {
        Stage s;
        Ref<Actor> maker = s.level.create(68, 2, 0, 100, 100);
        Ref<Actor> a = maker->spawnType2Enemy(22, 1);
        ASSERT_EQ(a->hitPoints, 30);
        a->setStateNow(c.state);
        moveTo(a, 100, 260);
        s.player->attackBounds = copyOfBox(a->collisionBounds);
        a->updateType2();
        EXPECT_EQ(a->hitPoints < 30, c.hit) << c.state;
        EXPECT_EQ(a->state, c.hit ? 2 : 123) << c.state;
        EXPECT_TRUE(inActorTable(a));
    }
}

// Variant code -> the state a staggered spawned flyer moves on in once its
// hurt animation has ended: each goes on its way out.
TEST(Flyer, StaggeredFlyersFlyOnAndLeave) {
    struct Case {
        int32_t code, next;
    };
    const Case cases[] = {{22, 123}, {24, 124}, {26, 131}, {28, 134}, {30, 135}};
    for (const Case& c : cases) {
        Stage s;
        installCosineTable();  // the wave of variant 15
        Ref<Actor> maker = s.level.create(68, 2, 0, 100, 100);
        maker->grade = 0;
        Ref<Actor> a = maker->spawnType2Enemy(c.code, 1);
        moveTo(a, 120, 160);
        a->takeDamage(5, true);
        ASSERT_EQ(a->state, 2) << c.code;
        s.tickUntil([&] { return a->state != 2; }, 40);
        EXPECT_EQ(a->state, c.next) << c.code;
        s.tickUntil([&] { return !inActorTable(a); }, 160);
        EXPECT_FALSE(inActorTable(a)) << c.code << ": removed once it has left the view";
    }
}

TEST(Flyer, StaggeredReturnerTurnsAwayAndGoesBackToItsSpawn) {
    Stage s;
    // Variant-code index 40: code 20, variant 10.
    Ref<Actor> a = s.level.addObject({2, 30, 160, 150, 0, 0x8, -160, -150, 600, 320, 40, 0, -1});
    a->takeDamage(5, true);
    ASSERT_EQ(a->state, 2);
    s.tickUntil([&] { return a->state != 2; }, 40);
    EXPECT_EQ(a->state, 133);
    EXPECT_FALSE(a->facingLeft);  // it faced the player on the left; now it flies away
    s.tickUntil([&] { return a->state != 133; }, 160);
    EXPECT_EQ(a->state, 0);
    EXPECT_EQ(a->positionX, 160);  // back at its spawn
}

TEST(FlyerShot, FliesAheadHitsOnceAndEnds) {
    for (const bool left : {false, true}) {
        Stage s;
        Ref<Actor> a = s.flyer(160, 260, 22);
        a->facingLeft = left;
        Ref<Actor> shot = a->spawnType19Shot();
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->state, 101);
        EXPECT_EQ(shot->velocityX, left ? -3584 : 3584);
        EXPECT_EQ(shot->positionX, left ? 148 : 172);
        EXPECT_EQ(shot->facingLeft, left);
        EXPECT_TRUE(shot->autoScrolls);
        moveTo(shot, 100, 270);  // on the player
        shot->updateType19();
        EXPECT_EQ(Game::health, 55) << left;
        EXPECT_EQ(shot->state, 3);
        Actor::s_playerInvulnerableTimer = 0;
        shot->updateType19();
        EXPECT_EQ(Game::health, 55) << left;
        EXPECT_FALSE(inActorTable(shot));
    }
}

TEST(FlyerShot, RemovedOutsideTheView) {
    Stage s;
    Ref<Actor> a = s.flyer(200, 100, 22);
    Ref<Actor> shot = a->spawnType19Shot();
    ASSERT_TRUE(shot);
    int32_t t = 0;
    while (inActorTable(shot) && t < 50) {
        s.level.tick();
        ++t;
    }
    EXPECT_FALSE(inActorTable(shot));
    EXPECT_GT(shot->positionX, Game::viewBounds[2]);
    EXPECT_EQ(Game::health, 60);
}

}  // namespace
}  // namespace dkv::test
