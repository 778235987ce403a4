// Pickups and containers on the staging level: rewards and their moment,
// expiry, the coin badge, the magnet's reach, the five-hit crate and the
// contents that turn into coins.
#include <gtest/gtest.h>

#include "tests/objects_small/object_stage.h"

namespace dkv::test {
namespace {

TEST(Pickup, HealthIsCappedAndComesAt500ms) {
    ObjectStage s;
    publishBank0();
    Game::maxHealth = 60;
    Game::health = 58;
    Ref<Actor> p = s.level.addObject({35, 5, 60, 279, 0, 0});
    s.level.tick();
    ASSERT_EQ(p->state, 100);  // touched and collecting
    s.level.tick(9);           // 450 ms into the collection
    EXPECT_EQ(Game::health, 58);
    s.level.tick();  // 500 ms
    EXPECT_EQ(Game::health, 60);
    EXPECT_TRUE(Actor::s_shownText58);
    EXPECT_EQ(p->state, 101);
}

TEST(Pickup, AnExpiredPickupGivesNothing) {
    struct Case {
        bool onPlayer;
        int32_t expectedHealth;
    };
    // 50 ms of life left: touched at once it rewards; left alone it runs out
    // after one tick and collects itself without reward.
    const Case cases[] = {{true, 46}, {false, 40}};
    for (const Case& c : cases) {
        ObjectStage s(200);
        publishBank0();
        Game::maxHealth = 60;
        Game::health = 40;
        // In view, and beyond the magnet's 160 px when not on the player.
        Ref<Actor> p = s.level.create(35, 31, 0, c.onPlayer ? 200 : 20, 279);
        p->work4 = 50;
        s.level.tick();
        EXPECT_EQ(p->state, 100) << c.onPlayer;
        s.level.tick(12);
        EXPECT_EQ(Game::health, c.expectedHealth) << c.onPlayer;
    }
}

TEST(Pickup, RunTimeCoinsWithin350msMakeOneBadge) {
    ObjectStage s;
    publishBank0();
    Actor::s_badgeDelay = 0;
    Actor::s_badgeTotal = 0;
    Ref<Actor> five = s.level.create(35, 31, 4, 60, 279);
    Ref<Actor> twenty = s.level.create(35, 31, 5, 235, 279);  // in view, out of the magnet's reach
    twenty->mode = 1;  // coin value 2 * 10
    s.level.tick();
    ASSERT_EQ(five->state, 100);
    EXPECT_EQ(Actor::s_badgeDelay, 350);
    s.level.tick(5);  // 250 ms later the second coin reaches the player
    twenty->positionX = s.player->positionX;
    twenty->positionY = s.player->positionY;
    s.level.tick();
    ASSERT_EQ(twenty->state, 100);
    EXPECT_TRUE(Actor::s_badgePending);
    EXPECT_EQ(Actor::s_badgeTotal, 25);
}

TEST(Pickup, MagnetReachOfPlacedAndDroppedPickups) {
    struct Case {
        bool dropped;
        int32_t distance;  // px left of the player's body centre
        bool pulled;
    };
    const Case cases[] = {
        {false, 40, true}, {false, 41, false}, {false, 160, false},
        {true, 40, true},  {true, 160, true},  {true, 163, false},
    };
    for (const Case& c : cases) {
        ObjectStage s(200);
        s.level.tick();  // the player settles
        const int32_t x = s.player->positionX - c.distance;
        const int32_t y = s.player->positionY - 20;  // level with the body centre
        Ref<Actor> p = c.dropped ? s.level.create(35, 31, 0, x, y) : s.level.addObject({35, 6, x, y, 0, 0});
        s.level.tick();
        EXPECT_EQ(p->velocityX > 0, c.pulled) << c.dropped << " " << c.distance;
        EXPECT_EQ(p->velocityY, 0) << c.dropped << " " << c.distance;
    }
}

TEST(Container, FiveHitCrateGivesFivePickups) {
    ObjectStage s(550);  // far away: the magnet leaves the pickups alone
    Ref<Actor> crate = s.level.addObject({52, 7, 60, 279, 4, 0, 3});
    crate->flags |= Actor::kFlagAttached;
    crate->openContainer();
    ASSERT_EQ(crate->work3, 5);
    ASSERT_EQ(crate->state, 101);
    int32_t blows = 0;
    for (int32_t t = 0; t < 200 && crate->state != 102; ++t) {
        if (crate->state == 105) {
            // The blow lands on the crate's own step (the player's update
            // rebuilds its attack box every tick).
            s.strike(crate);
            crate->updateType52();
            ++blows;
        }
        s.level.tick();
    }
    EXPECT_EQ(crate->state, 102);
    EXPECT_EQ(blows, 4);  // the opening gives the first, each blow one more
    EXPECT_EQ(ObjectStage::count(35), 5);
}

TEST(Container, SecondWeaponChestGivesCoinsWhenTheWeaponIsOwned) {
    for (const bool owned : {false, true}) {
        ObjectStage s(550);
        Actor::s_secondWeaponOwned = owned;
        Ref<Actor> chest = s.level.addObject({52, 8, 60, 279, 0, 0, -5});
        chest->openContainer();
        for (int32_t t = 0; t < 20 && chest->state != 102; ++t) s.level.tick();
        ASSERT_EQ(chest->state, 102) << owned;
        EXPECT_EQ(ObjectStage::count(48, 5), owned ? 0 : 1) << owned;
        const int32_t coins = ObjectStage::count(35, 5);
        if (owned) {
            EXPECT_GE(coins, 4);
            EXPECT_EQ(chest->work4, 2);
        } else {
            EXPECT_EQ(coins, 0);
        }
    }
}

// An opened chest rests open for a moment and is then removed; one that held
// a health or magic piece is counted as taken and does not come back closed
// when the level is spawned again.
TEST(Container, AnOpenedPieceChestGoesAndStaysGone) {
    struct Case {
        int32_t contents;  // 0 health piece, 1 magic piece, 2 coins
        bool counted;
    };
    const Case cases[] = {{0, true}, {1, true}, {2, false}};
    for (const Case& c : cases) {
        ObjectStage s(550);  // far away: the pickups stay where they fall
        Ref<Actor> chest = s.level.addObject({52, 9, 60, 279, 0, 0, c.contents});
        const int32_t killedBefore = Game::s_killedCount;
        chest->openContainer();
        chest->advanceAnimationAsPainted();  // the staged level paints nothing
        int32_t ticks = 0;
        while (inActorTable(chest) && ticks < 100) {
            s.level.tick();
            chest->advanceAnimationAsPainted();
            ++ticks;
        }
        EXPECT_FALSE(inActorTable(chest)) << c.contents;
        EXPECT_GE(ticks, 20) << c.contents;  // it showed open for a second first
        EXPECT_EQ(Game::s_killedCount - killedBefore, c.counted ? 1 : 0) << c.contents;
        if (!c.counted) continue;
        EXPECT_EQ(Game::s_levelKilledIds[killedBefore], 9) << c.contents;
        s.level.spawnAll(true);  // the level brought back, as after a continue
        EXPECT_EQ(ObjectStage::count(52), 0) << c.contents;
    }
}

}  // namespace
}  // namespace dkv::test
