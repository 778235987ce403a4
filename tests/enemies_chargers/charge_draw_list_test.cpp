// The boss charger's charge (states 110 to 114) paints it with the tiles,
// from the draw list it joins on 110. However the charge ends (back to
// choosing, a stagger when the player strikes it while it recovers, its
// defeat), the boss leaves the list: the next charge lists it once, between
// charges it is painted with the other actors, and a defeated boss leaves
// nothing behind in the list.
#include <gtest/gtest.h>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_passes.h"
#include "game/world/actor_tables.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "tests/support/enemy_stage.h"

namespace dkv::test {
namespace {

// Variant-code table index 2: variant 1, the boss.
constexpr int32_t kBoss = 2;

// How many times `a` stands in the first `count` entries of `list`.
int32_t timesIn(const Arr<Ref<Actor>>& list, int32_t count, const Ref<Actor>& a) {
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) n += list[i] == a ? 1 : 0;
    return n;
}

int32_t timesInDrawList(const Ref<Actor>& a) { return timesIn(Game::s_drawList, Game::s_drawListCount, a); }

// Whether the player or an actor of the table carries the draw-list mark.
bool anyActorMarked() {
    if (Game::player && (Game::player->flags & Actor::kFlagInDrawList) != 0) return true;
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        const Ref<Actor>& a = Game::actors[i];
        if (a && (a->flags & Actor::kFlagInDrawList) != 0) return true;
    }
    return false;
}

// A 30 x 16 map with a floor from y 280, the player at x 40 with its attack
// box out of the way, and the boss at (200, 279) facing left in its first
// phase (90 hit points), the fight on; both in the view.
struct ChargeStage : EnemyStage {
    Ref<Actor> boss;
    ChargeStage() : EnemyStage({.playerX = 40, .maxHealth = 600, .health = 600}) {
        boss = level.addObject({11, 10, 200, 279, 0, 0x1, 0, 0, 0, 0, kBoss, 0, -1});
        boss->onGround = true;
        boss->hitPoints = 90;
        Actor::s_bossStartHp = 90;
        Actor::s_type11Phase = 1;
        Actor::s_type11PhaseStart = 1;
        Actor::s_boss = boss;
    }
    // One tick of the boss's own behaviour, on the ground.
    void step() {
        boss->onGround = true;
        boss->updateType11();
    }
    // The charge that meets the player: 110 (the dash), 111 (the hit),
    // 112 (the recovery, in which the player can strike it).
    void chargeIntoThePlayer() {
        boss->setStateNow(110);
        boss->setStateNow(111);
        boss->setStateNow(112);
    }
    // The player's strike lands on the boss's next tick.
    void strike() {
        player->attackBounds = copyOfBox(boss->updateCollisionBounds());
        boss->hurtTimer = 0;
        step();
        moveAttackBoxAway(player);
    }
    // Ticks of play until the boss chooses its next attack again (at most
    // 200).
    void playUntilChoosing() {
        for (int32_t t = 0; t < 200 && boss->state != 101; ++t) level.tick();
    }
};

TEST(ChargeDrawList, AStaggerInTheRecoveryTakesTheBossOutAndTheNextChargeListsItOnce) {
    // The second charge ends by either clean end: the recovery after hitting
    // the player (111, 112, back to 101), or the wall stun (113) and the
    // recoil (114, back to 101).
    for (const bool intoTheWall : {false, true}) {
        ChargeStage st;
        st.chargeIntoThePlayer();
        ASSERT_EQ(timesInDrawList(st.boss), 1);
        st.strike();
        ASSERT_EQ(st.boss->state, 2) << "staggered";
        EXPECT_EQ(Game::s_drawListCount, 0) << intoTheWall;
        EXPECT_EQ(st.boss->flags & Actor::kFlagInDrawList, 0) << intoTheWall;
        // Between charges it is painted with the other actors.
        buildPaintList();
        EXPECT_EQ(timesIn(Game::s_paintList, Game::s_paintListCount, st.boss), 1) << intoTheWall;

        st.boss->setStateNow(101);
        st.boss->setStateNow(110);
        EXPECT_EQ(timesInDrawList(st.boss), 1) << intoTheWall;
        EXPECT_EQ(Game::s_drawListCount, 1) << intoTheWall;
        if (intoTheWall) {
            st.boss->blockedLeft = true;  // it charges left, into a wall
            st.step();
            ASSERT_EQ(st.boss->state, 113);
            st.boss->blockedLeft = false;
        } else {
            st.boss->setStateNow(111);
        }
        st.playUntilChoosing();
        ASSERT_EQ(st.boss->state, 101) << intoTheWall;
        EXPECT_EQ(Game::s_drawListCount, 0) << intoTheWall;
        EXPECT_FALSE(anyActorMarked()) << intoTheWall;
    }
}

TEST(ChargeDrawList, ABossDefeatedAfterAStaggerLeavesNothingInTheList) {
    ChargeStage st;
    Ref<Image> screen = Image::createImage(240, 320);
    Game::graphics = screen->getGraphics();
    st.chargeIntoThePlayer();
    st.strike();
    ASSERT_EQ(st.boss->state, 2) << "staggered";

    // The last phase: the next blow that takes its last hit point defeats it.
    Actor::s_type11Phase = 3;
    Actor::s_type11PhaseStart = 3;
    st.boss->setStateNow(101);
    st.chargeIntoThePlayer();
    st.boss->hitPoints = 1;
    st.strike();
    ASSERT_EQ(st.boss->state, 3) << "defeated";
    EXPECT_EQ(Game::s_drawListCount, 0);
    st.step();  // the defeat event starts
    ASSERT_TRUE(Game::modalActive);
    Ref<Actor> boss = st.boss;
    for (int32_t f = 0; f < 200 && Actor::s_boss; ++f) {
        Ref<Actor> b = Actor::s_boss;
        b->updateBossDefeat();
    }
    Game::graphics = nullptr;
    ASSERT_FALSE(Actor::s_boss);
    EXPECT_FALSE(inActorTable(boss));
    EXPECT_EQ(Game::s_drawListCount, 0);
    EXPECT_EQ(timesInDrawList(boss), 0);
    EXPECT_FALSE(anyActorMarked());
}

}  // namespace
}  // namespace dkv::test
