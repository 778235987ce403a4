// Hazards and rolling objects on the staging level: the ram's stroke, the
// crusher under the view's bottom edge, harmful rollers breaking each other,
// harmless ones bouncing apart, and the three columns of a variant-4 burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "tests/objects_small/object_stage.h"

namespace dkv::test {
namespace {

TEST(Ram, GoesOut16pxAndComesBackAt3pxPerTick) {
    struct Case {
        int32_t direction;
        int32_t outX, outY;  // sign of the thrust
    };
    const Case cases[] = {{0, 0, -1}, {1, 1, 0}, {2, 0, 1}, {3, -1, 0}};
    for (const Case& c : cases) {
        ObjectStage s(300);
        Game::maxHealth = 60;
        Game::health = 60;
        // Zone around the player, so the ram arms at once; reach 10 px.
        Ref<Actor> ram = s.level.addObject({95, 11, 150, 150, c.direction, 0x8, 100, 50, 100, 120, 10});
        const int32_t homeX = ram->positionX;
        const int32_t homeY = ram->positionY;
        std::vector<int32_t> offsets;  // distance from home along the thrust, per tick
        for (int32_t t = 0; t < 40; ++t) {
            s.level.tick();
            offsets.push_back((ram->positionX - homeX) * c.outX + (ram->positionY - homeY) * c.outY);
        }
        const int32_t peak = *std::max_element(offsets.begin(), offsets.end());
        EXPECT_EQ(peak, 16) << c.direction;
        // From the peak it withdraws 3 px a tick and rests at home.
        const auto at = std::find(offsets.begin(), offsets.end(), peak);
        ASSERT_NE(at + 5, offsets.end());
        for (int32_t k = 1; k <= 5; ++k) EXPECT_EQ(at[k], 16 - 3 * k) << c.direction << " step " << k;
        EXPECT_EQ(at[6], 0) << c.direction;
        EXPECT_EQ(ram->work5, c.outX != 0 ? homeX : homeY) << c.direction;
    }
}

TEST(Ram, Deals10ToAPlayerItReaches) {
    ObjectStage s(60);
    Game::maxHealth = 60;
    Game::health = 60;
    // Thrusting left from 25 px right of the player: the stroke reaches it.
    Ref<Actor> ram = s.level.addObject({95, 11, 85, 279, 3, 0x8, -60, -60, 120, 100, 10});
    for (int32_t t = 0; t < 25; ++t) s.level.tick();
    EXPECT_EQ(Game::health, 50);
}

TEST(Crusher, StaysAboveTheViewBottomAndDeals500) {
    ObjectStage s(100);
    Game::maxHealth = 60;
    Game::health = 1000;
    s.level.setCamera(0, -40);  // view bottom at 280
    Ref<Actor> zone = s.level.addObject({49, 20, 0, 0, 0, 0x8, 0, 0, 600, 320, 0, -1, 0, 8});
    zone->flags |= Actor::kFlagAlwaysActive;  // the player is in the zone
    Ref<Actor> crusher = s.level.addObject({78, 21, 100, 300, 0, 0x8, -30, 0, 60, 20, 0, 0, 20});
    int32_t lastHealth = Game::health;
    bool hit = false;
    for (int32_t t = 0; t < 12; ++t) {
        s.level.tick();
        EXPECT_LE(crusher->positionY, Game::viewBounds[3] - 4) << t;
        if (Game::health != lastHealth && !hit) {
            hit = true;
            EXPECT_EQ(lastHealth - Game::health, 500) << t;
            EXPECT_EQ(s.player->positionY, crusher->collisionBounds[1]) << t;
        }
        lastHealth = Game::health;
    }
    EXPECT_TRUE(hit);
}

// A type-73 object made at run time in `state`, harmful or not.
Ref<Actor> roller(ObjectStage& s, int32_t x, bool harmful, int32_t state, bool facingLeft) {
    Ref<Actor> o = s.level.create(73, 44, 0, x, 279);
    o->facingLeft = facingLeft;
    o->mode = 1;  // stays where it is put
    o->setStateNow(state);
    o->work5 = harmful ? 1 : 0;
    return o;
}

TEST(Roller, HarmfulRollersBreakEachOtherAndHarmlessOnesBounce) {
    {
        ObjectStage s(550);
        Ref<Actor> a = roller(s, 100, true, 105, false);
        Ref<Actor> b = roller(s, 110, true, 105, true);
        s.level.tick();
        EXPECT_EQ(a->state, 103);
        EXPECT_EQ(b->state, 103);
        s.level.tick();
        EXPECT_EQ(ObjectStage::count(73), 0);
    }
    {
        ObjectStage s(550);
        Ref<Actor> a = roller(s, 100, false, 107, false);
        Ref<Actor> b = roller(s, 110, false, 107, true);
        a->velocityX = 512;
        b->velocityX = -512;
        // Both run their scan this tick; they still part.
        s.level.tick();
        EXPECT_EQ(a->state, 107);
        EXPECT_LT(a->velocityX, 0);
        EXPECT_GT(b->velocityX, 0);
        s.level.tick();
        EXPECT_LT(a->velocityX, 0);
        EXPECT_GT(b->velocityX, 0);
    }
}

// Before the player first raised the shield in a level there is no shield
// effect list: a rolling object rolls on without riding anything.
TEST(Roller, RollsBeforeAnyShieldWasRaised) {
    for (int32_t state : {104, 105}) {
        ObjectStage s(550);
        Actor::s_weapon1Effects = nullptr;
        Ref<Actor> a = roller(s, 100, false, state, false);
        EXPECT_NO_THROW(s.level.tick(5)) << state;
        EXPECT_EQ(ObjectStage::count(73), 1) << state;
    }
}

TEST(Dispenser, Variant4BurstDropsIntoThreeColumns100pxApart) {
    ObjectStage s(300);
    Ref<Actor> d = s.level.addObject({74, 12, 100, 100, 0, 0, 0, 0, 0, 0, 4, 0, 4, 2, -1, 0});
    std::vector<int32_t> madeAt;
    std::vector<int32_t> dropXs;
    std::set<Actor*> seen;
    std::set<Actor*> dropped;
    for (int32_t t = 1; t <= 200 && dropped.size() < 3; ++t) {
        s.level.tick();
        for (int32_t i = 0; i < Game::actorCount; ++i) {
            const Ref<Actor>& a = Game::actors[i];
            if (!a || a->type != 73) continue;
            if (seen.insert(a.get()).second) madeAt.push_back(t);
            if (a->state == 102 && dropped.insert(a.get()).second) dropXs.push_back(a->positionX);
        }
    }
    ASSERT_EQ(madeAt.size(), 3u);
    // 400 ms of waiting between them (8 ticks), then the next tick makes one.
    EXPECT_EQ(madeAt[1] - madeAt[0], 9);
    EXPECT_EQ(madeAt[2] - madeAt[1], 9);
    ASSERT_EQ(dropXs.size(), 3u);
    std::sort(dropXs.begin(), dropXs.end());
    const int32_t px = s.player->positionX;
    EXPECT_EQ(dropXs[1] - dropXs[0], 100);
    EXPECT_EQ(dropXs[2] - dropXs[1], 100);
    EXPECT_NE(std::find(dropXs.begin(), dropXs.end(), px), dropXs.end());
    EXPECT_EQ(d->state, 101);
}

// Each object stands over the player for 2 s: the ram takes 10 and the
// crusher 500 on the first touch; the piston, the timed collapse, the
// crumbling block and the debris take nothing.
TEST(Hazards, OnlyTheRamAndTheCrusherHurt) {
    struct Case {
        int32_t type, sheet, anim;
        int32_t firstHit;  // 0: never hurts
    };
    const Case cases[] = {{95, 11, 0, 10}, {78, 21, 0, 500}, {86, 17, 79, 0},
                          {56, 19, 0, 0},  {45, 34, 0, 0},   {-53, 18, 1, 0}};
    for (const Case& c : cases) {
        ObjectStage s(100);
        Game::maxHealth = 60;  // damage at its face value
        Game::health = 1000;
        Ref<Actor> h = s.level.create(c.type, c.sheet, c.anim, 100, 279);
        if (c.type == 56) h->setStateNow(100);
        if (c.type == 86) h->work4 = 100;  // strokes every 100 ms
        ASSERT_TRUE(Actor::rectsOverlap(h->updateCollisionBounds(), s.player->collisionBounds)) << c.type;
        int32_t firstHit = 0;
        for (int32_t t = 0; t < 40 && firstHit == 0; ++t) {
            s.level.tick();
            firstHit = 1000 - Game::health;
        }
        EXPECT_EQ(firstHit, c.firstHit) << c.type;
    }
}

TEST(CrumblingBlock, BreaksUnderThePlayerNotFromTheSide) {
    struct Case {
        int32_t playerY;  // the block's box is y 240..280
        bool breaks;
    };
    // Feet within 10 px below the top break it; lower, the player only
    // touches its side.
    const Case cases[] = {{245, true}, {250, true}, {251, false}, {270, false}};
    for (const Case& c : cases) {
        ObjectStage s(100);
        Ref<Actor> block = s.level.addObject({45, 30, 115, 280, 1, 0});
        s.player->positionX = 100;
        s.player->positionY = c.playerY;
        s.player->fixedY = c.playerY << 8;
        s.player->velocityY = 0;
        s.player->updateCollisionBounds();
        block->updateType45();
        EXPECT_EQ(block->state == 100, c.breaks) << c.playerY;
    }
}

}  // namespace
}  // namespace dkv::test
