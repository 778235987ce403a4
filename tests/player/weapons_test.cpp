// Weapons and player states: the weapon switch rules, the damage roll, the
// reach test that starts an attack by itself, and the state changes.
#include <gtest/gtest.h>

#include <set>

#include "actors/core/actor.h"
#include "actors/core/player_forms.h"
#include "game/flow/game_statics.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

// Each row sets the weapon statics directly and builds a fresh level, so no row inherits another's
// state. For example, the row {0, 0} switches to the weapon already held, which must return false
// and leave the weapon and timer unchanged.
TEST(Weapons, SwitchRules) {
    struct Row {
        int32_t from, to;
        bool secondOwned, result;
        int32_t weaponAfter;
    } rows[] = {
        {0, 0, true, false, 0}, {0, 1, false, false, 0}, {0, 1, true, true, 1}, {1, 0, false, true, 0},
    };
    for (const Row& r : rows) {
        StagingLevel level(20, 16);
        level.placePlayer(60, 100);
        Actor::s_currentWeapon = r.from;
        Actor::s_secondWeaponOwned = r.secondOwned;
        Actor::s_weaponDisplayTimer = 0;
        EXPECT_EQ(switchWeapon(r.to), r.result) << r.from << " " << r.to;
        EXPECT_EQ(Actor::s_currentWeapon, r.weaponAfter);
        // A successful switch sets the display timer to 450, while a refused one leaves it at the
        // 0 set above.
        EXPECT_EQ(Actor::s_weaponDisplayTimer, r.result ? 450 : 0);
        if (r.result) {
            ASSERT_TRUE(Game::s_auraActor);
            // A switch to weapon 0 gives the aura actor animation 28, and a switch to weapon 1
            // gives it 27.
            EXPECT_EQ(Game::s_auraActor->animationId, r.to == 0 ? 28 : 27);
        }
    }
}

// randomRange(9, 12) times the level's factor / 10.
TEST(Weapons, DamageRollByLevel) {
    struct Row {
        int32_t weapon, level;
        std::set<int32_t> values;
    } rows[] = {{0, 0, {9, 10, 11}}, {0, 3, {18, 20, 22}}, {1, 1, {11, 13, 14}}, {2, 0, {9, 10, 11}}};
    for (const Row& r : rows) {
        StagingLevel level(20, 16);
        Actor::s_currentWeapon = r.weapon;
        Actor::s_weaponLevel[0] = r.level;
        Actor::s_weaponLevel[1] = r.level;
        std::set<int32_t> seen;
        // Two hundred rolls make it very likely that every possible value appears, so comparing
        // whole sets checks both the range and the missing values.
        for (int32_t i = 0; i < 200; ++i) seen.insert(rollPlayerDamage());
        EXPECT_EQ(seen, r.values) << r.weapon << " " << r.level;
    }
}

TEST(Weapons, MagicPointsArePaidOnlyWhenTheySuffice) {
    StagingLevel level(20, 16);
    Game::magic = 20;
    EXPECT_FALSE(useMagicPoints(25));
    EXPECT_EQ(Game::magic, 20);
    // A nonzero timer lets the test see that a successful payment resets it.
    Actor::s_magicRegenTimer = 3000;
    EXPECT_TRUE(useMagicPoints(15));
    EXPECT_EQ(Game::magic, 5);
    EXPECT_EQ(Actor::s_magicRegenTimer, 0);
}

// A vulnerable actor within 40 px ahead starts the attack without the fire
// key; one 41 px ahead does not.
TEST(PlayerReach, VulnerableActorAheadStartsAnAttack) {
    struct Row {
        int32_t gap;
        bool attacks;
    } rows[] = {{30, true}, {40, true}, {41, false}};
    for (const Row& r : rows) {
        StagingLevel level(40, 16);
        level.fillRows(14, 15, 24);
        Ref<Actor> p = level.placePlayer(60, 279);
        Game::s_keysHeld = 0;
        Game::s_keysPressed = 0;
        level.tick(2);
        p->updateAnimation(1);
        // The enemy's box starts `gap` px beyond the player's (both 20 wide).
        Actor::s_currentWeapon = 0;
        // The player's box spans x 60..80, so with a gap of 40 the enemy's box starts at x 120.
        Ref<Actor> e = level.create(13, 7, 0, 60 + 20 + r.gap, 279);
        bool attacked = false;
        // The loop stops at the first tick where animation 16 is pending.
        for (int32_t i = 0; i < 6 && !attacked; ++i) {  // past the attack cooldown
            level.tick();
            attacked = p->pendingAnimationId == 16;
            p->updateAnimation(1);
        }
        EXPECT_EQ(attacked, r.attacks) << r.gap;
        // The reach flag must agree with whether the attack started.
        EXPECT_EQ(Game::s_interactionInReach, r.attacks) << r.gap;
    }
}

TEST(PlayerStates, SteeringStateHidesAndStopsThePlayer) {
    StagingLevel level(20, 16);
    Ref<Actor> p = level.placePlayer(60, 100);
    // A nonzero speed lets the test see that state 3 clears it.
    p->velocityX = 900;
    p->setPlayerState(3);
    EXPECT_EQ(p->state, 3);
    EXPECT_NE(p->flags & Actor::kFlagHidden, 0);
    EXPECT_EQ(p->velocityX, 0);
    p->setPlayerState(2);
    EXPECT_EQ(p->state, 2);
}

}  // namespace
}  // namespace dkv::test
