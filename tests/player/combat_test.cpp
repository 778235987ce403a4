// Hits on the player, damage to other actors, vulnerability, loot and slow
// motion on a staged level.
#include <gtest/gtest.h>

#include "actors/core/actor.h"
#include "actors/core/actor_combat.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

// Fills rows 14 and 15 with tile 24, places the player at (200, 279) and clears the keys before
// two ticks, so the player settles with no input; the hitting actor is then created 50 px to the
// player's left.
struct Stage {
    StagingLevel level{40, 16};
    Ref<Actor> player;
    Ref<Actor> source;
    Stage() {
        level.fillRows(14, 15, 24);
        player = level.placePlayer(200, 279);
        Game::s_keysHeld = 0;
        Game::s_keysPressed = 0;
        level.tick(2);
        source = level.create(1, 7, 0, 150, 279);
        Actor::s_playerInvulnerableTimer = 0;  // not a class-initialiser value: each level resets it
    }
};

// health -= amount * ((((maxHealth - 60) << 7) / 60) + 256) >> 8
TEST(PlayerHits, DamageScalesWithMaximumHealth) {
    // Traced through the formula: maxHealth 90 gives (30 << 7) / 60 = 64, plus 256 is 320, and 10
    // * 320 >> 8 = 12; at 120 the factor is 384, so 10 takes 15; 7 at 90 is 2240 >> 8 = 8,
    // truncated.
    struct Row {
        int32_t maxHealth, amount, lost;
    } rows[] = {{60, 10, 10}, {90, 10, 12}, {120, 10, 15}, {60, 1, 1}, {120, 1, 1}, {90, 7, 8}};
    for (const Row& r : rows) {
        Stage s;
        Game::maxHealth = r.maxHealth;
        Game::health = r.maxHealth;
        s.player->onHit(4, r.amount, 0, s.source);
        EXPECT_EQ(r.maxHealth - Game::health, r.lost) << r.maxHealth << " " << r.amount;
        // Stage starts the timer at 0, so 1000 here is what each landed hit sets.
        EXPECT_EQ(Actor::s_playerInvulnerableTimer, 1000);
    }
}

// Health 5 hit for 10 ends at 0, not at -5.
TEST(PlayerHits, HealthStopsAtZero) {
    Stage s;
    Game::health = 5;
    s.player->onHit(4, 10, 0, s.source);
    EXPECT_EQ(Game::health, 0);
}

// Within the invulnerability only blows of 500 or more land; the hurt
// animation itself also keeps further hits off.
TEST(PlayerHits, SecondHitWithinInvulnerability) {
    // A timer of 0 or below lets a blow of 10 through, any positive timer stops it, and 500 lands
    // even at 1000; animations 11, 12 and 25 block it with the timer at 0.
    struct Row {
        int32_t timer, anim, amount;
        bool damaged;
    } rows[] = {
        {1000, 0, 10, false}, {1, 0, 10, false}, {0, 0, 10, true}, {-5, 0, 10, true},
        {1000, 0, 500, true}, {0, 11, 10, false}, {0, 12, 10, false}, {0, 25, 10, false},
    };
    for (const Row& r : rows) {
        Stage s;
        Game::maxHealth = 1000;
        Game::health = 1000;
        s.player->setAnimNow(r.anim);
        Actor::s_playerInvulnerableTimer = r.timer;
        s.player->onHit(4, r.amount, 0, s.source);
        EXPECT_EQ(Game::health < 1000, r.damaged) << r.timer << " " << r.anim << " " << r.amount;
    }
}

// With isHeld set, a hit gives 2000 instead of the usual 1000.
TEST(PlayerHits, HangingDoublesTheInvulnerability) {
    Stage s;
    s.player->isHeld = true;
    s.player->onHit(4, 1, 0, s.source);
    EXPECT_EQ(Actor::s_playerInvulnerableTimer, 2000);
}

// Knock-back away from the source (3072 by default, or the given speed).
TEST(PlayerHits, KnockBackAwayFromTheSource) {
    // With the source at 150, left of the player at 200, the player turns toward it and is pushed
    // right; accelX then works against the push. A knockback of -2560 gives a speed of 2560 away
    // from the source.
    struct Row {
        int32_t sourceX, knockback;
        bool facingLeft;
        int32_t vx, ax;
    } rows[] = {
        {150, 0, true, 3072, -1024},
        {250, 0, false, -3072, 1024},
        {150, -2560, true, 2560, -1024},
        {250, -2560, false, -2560, 1024},
    };
    for (const Row& r : rows) {
        Stage s;
        s.source->positionX = r.sourceX;
        s.player->onHit(4, 1, r.knockback, s.source);
        EXPECT_EQ(s.player->facingLeft, r.facingLeft) << r.sourceX;
        EXPECT_EQ(s.player->velocityX, r.vx) << r.sourceX;
        EXPECT_EQ(s.player->accelX, r.ax) << r.sourceX;
        // Animation 11 is one of those that block further hits in the test above.
        EXPECT_EQ(s.player->animationId, 11);
    }
}

// Hit kind 6 reads the third argument as an x position: the player lands at x 123 on the source's
// row, with velocityX cleared.
TEST(PlayerHits, GrabPlacesThePlayer) {
    Stage s;
    s.player->velocityX = 500;
    s.player->onHit(6, 11, 123, s.source);
    EXPECT_EQ(s.player->positionX, 123);
    EXPECT_EQ(s.player->positionY, s.source->positionY);
    EXPECT_EQ(s.player->velocityX, 0);
}

// takeDamage: k = 100, 90 at weapon level 3, 85 at upgrade 4, 75 with both.
TEST(ActorDamage, ReductionByWeaponUpgrades) {
    // Damage is amount * k / 100, truncated: 10 at k 90 takes 9, leaving 41. The last row takes 2
    // * 90 / 100 = 1 from 1 hit point, so the actor is defeated (state 3) with no hurt timer.
    struct Row {
        int32_t level, track, amount, hp, expectedHp, state;
    } rows[] = {
        {0, 0, 10, 50, 40, 2},   // staggered
        {3, 0, 10, 50, 41, 2},   // 90 percent
        {0, 4, 10, 50, 42, 2},   // 85 percent (8.5 truncated)
        {3, 4, 10, 50, 43, 2},   // 75 percent (7.5 truncated)
        {3, 0, 2, 1, 0, 3},      // 1 hit point left takes 1: defeated
    };
    for (const Row& r : rows) {
        Stage s;
        // Weapon 0 is current, so index 0 of the level and upgrade tables is read.
        Actor::s_currentWeapon = 0;
        Actor::s_weaponLevel[0] = r.level;
        Actor::s_upgradeTrack1[0] = r.track;
        Ref<Actor> e = s.level.create(13, 7, 0, 300, 279);
        e->hitPoints = r.hp;
        e->takeDamage(r.amount, true);
        EXPECT_EQ(e->hitPoints, r.expectedHp) << r.level << " " << r.track;
        EXPECT_EQ(e->state, r.state) << r.level << " " << r.track;
        EXPECT_EQ(e->hurtTimer, r.state == 3 ? 0 : 200);
    }
}

TEST(ActorDamage, HitDuringAModalEventStartsSlowMotion) {
    for (bool modal : {false, true}) {
        Stage s;
        Game::modalActive = modal;
        Ref<Actor> e = s.level.create(13, 7, 0, 300, 279);
        e->hitPoints = 50;
        e->takeDamage(5, false);
        EXPECT_EQ(Actor::s_slowMotion, modal);
        if (modal) {
            EXPECT_EQ(Actor::s_slowMotionDivisor, 3);
            EXPECT_EQ(Actor::s_slowMotionMode, 0);
            EXPECT_EQ(Actor::s_slowMotionPhase, -1);
        }
        // modalActive is global; it is cleared here so it does not carry into the next pass or
        // test.
        Game::modalActive = false;
    }
}

// The arguments are the divisor and the mode; stopping sets the mode to -1 rather than restoring
// it.
TEST(SlowMotion, StartsAndStops) {
    Stage s;
    setSlowMotion(4, 1);
    EXPECT_TRUE(Actor::s_slowMotion);
    EXPECT_EQ(Actor::s_slowMotionDivisor, 4);
    EXPECT_EQ(Actor::s_slowMotionMode, 1);
    EXPECT_EQ(Actor::s_slowMotionPhase, -1);
    stopSlowMotion();
    EXPECT_FALSE(Actor::s_slowMotion);
    EXPECT_EQ(Actor::s_slowMotionMode, -1);
}

// No level is built: isVulnerable is tested on bare actors. For type 2 the rows show states 3 and
// 6, or flag 0x4000, turning vulnerability off.
TEST(ActorDamage, Vulnerability) {
    struct Row {
        int32_t type, state, flags, variantCode, subMode;
        bool vulnerable;
    } rows[] = {
        {2, 0, 0, 0, 0, true},       {2, 3, 0, 0, 0, false},    {2, 6, 0, 0, 0, false},
        {2, 0, 0x4000, 0, 0, false}, {1, 0, 0, 0, 0, true},     {1, 0, 0, 0, 2, false},
        {8, 0, 0, 0, 0, false},      {8, 109, 0, 0, 0, true},   {90, 104, 0, 0, 0, false},
        {90, 105, 0, 0, 0, true},    {100, 103, 0, 0, 0, true}, {85, 0, 0, 0, 0, true},
        {85, 0, 0, 2, 0, false},     {99, 102, 0, 0, 0, false}, {99, 101, 0, 0, 0, true},
        {11, 2, 0, 0, 0, true},      {11, 105, 0, 0, 0, false}, {11, 105, 0, 2, 0, true},
        {0, 0, 0, 0, 0, false},      {48, 0, 0, 0, 0, false},
    };
    for (const Row& r : rows) {
        Ref<Actor> a = make<Actor>();
        a->type = r.type;
        a->state = r.state;
        a->flags = r.flags;
        a->variantCode = r.variantCode;
        a->subMode = r.subMode;
        EXPECT_EQ(a->isVulnerable(), r.vulnerable) << r.type << " " << r.state;
    }
}

// Health drop chance p * p - ((p * 1500) >> 3) + 10000 in 10000: certain at
// 0 percent health.
TEST(Loot, HealthPickupIsCertainAtZeroHealth) {
    // At p = 0 the chance is 0 - 0 + 10000 in 10000, so each of the five drops must be a health
    // pickup.
    Stage s;
    Game::health = 0;
    Actor::s_magicRegenOwned = false;
    Ref<Actor> e = s.level.create(13, 7, 0, 300, 279);
    int32_t healthPickups = 0;
    for (int32_t i = 0; i < 5; ++i) e->dropLoot(false);
    // The whole table is scanned, with null entries skipped; pickups are counted as type 35 with
    // animation 0.
    for (int32_t i = 0; i < Game::actors->length; ++i) {
        const Ref<Actor>& a = Game::actors[i];
        if (a && a->type == 35 && a->animationId == 0) ++healthPickups;
    }
    EXPECT_EQ(healthPickups, 5);
}

}  // namespace
}  // namespace dkv::test
