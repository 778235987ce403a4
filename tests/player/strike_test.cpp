// Effects striking the actors their attack box touches: resistances, the
// shared hit points of boss parts, and the piercing shot.
#include <gtest/gtest.h>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "tests/support/actor_probes.h"
#include "tests/support/java_test_helpers.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

struct Stage {
    StagingLevel level{40, 16};
    Ref<Actor> effect;
    Stage(int32_t effectAnim) {
        level.fillRows(14, 15, 24);
        level.placePlayer(60, 279);
        effect = level.create(39, 17, effectAnim, 300, 279);
    }
    Ref<Actor> target(int32_t type, int32_t hp) {
        Ref<Actor> r = level.create(type, 7, 0, 310, 279);
        r->hitPoints = hp;
        return r;
    }
    void strike(int32_t mode) {
        Game::s_keysHeld = 0;
        Game::s_keysPressed = 0;
        level.tick();  // the update list holds the actors
        effect->updateCollisionBounds();
        Arr<int32_t> box = newIntArray(4);
        box[0] = 280;
        box[1] = 200;
        box[2] = 330;
        box[3] = 279;
        effect->attackBounds = box;
        effect->strikeActors(mode);
    }
};

// Weapon-0 magic (15 at level 0): type 14 resists 80 percent.
TEST(Strikes, MagicDamageWithResistance) {
    struct Row {
        int32_t effectAnim, mode, type, hp, expectedHp;
    } rows[] = {
        {35, 0, 13, 50, 35},  // weapon-0 magic, no resistance
        {35, 0, 14, 50, 47},  // 15 * 20 / 100 = 3
        {16, 1, 14, 50, 35},  // weapon-1 magic: no resistance for type 14
        {9, 0, 13, 50, 35},   // effect 9 outside the finisher state
        {36, 0, 2, 20, 5},
    };
    for (const Row& r : rows) {
        Stage s(r.effectAnim);
        Ref<Actor> t = s.target(r.type, r.hp);
        s.strike(r.mode);
        EXPECT_EQ(t->hitPoints, r.expectedHp) << r.effectAnim << " " << r.type;
    }
}

TEST(Strikes, BossPartsShareTheBossHitPoints) {
    Stage s(16);
    Ref<Actor> boss = s.target(83, 4);
    boss->positionX = 1000;  // out of the strike
    Actor::s_bossParts[0] = boss;
    Actor::s_bossResistWeapon = 1;
    Ref<Actor> part = s.target(85, 99);
    s.strike(1);
    EXPECT_EQ(boss->hitPoints, 1);  // 15 resisted by 80 percent: 3
    EXPECT_EQ(part->hitPoints, 1);
    Actor::s_bossResistWeapon = 0;
    part->hurtTimer = 0;
    s.effect = s.level.create(39, 17, 16, 300, 279);  // the first one burst
    s.strike(1);
    EXPECT_LT(boss->hitPoints, 1);
    EXPECT_EQ(boss->state, 3);
    Actor::s_bossParts[0] = nullptr;
}

// The weapon-1 shot goes on through the actors it hurts, but stops (keeping
// its animation) on an actor it cannot hurt such as a hurt type 14.
TEST(Strikes, ShotPiercesEnemiesAndStopsOnObjects) {
    {
        Stage s(13);
        s.effect->velocityX = 1280;
        Ref<Actor> t = s.target(13, 50);
        s.strike(1);
        EXPECT_LT(t->hitPoints, 50);
        EXPECT_EQ(s.effect->velocityX, 1280);
        EXPECT_EQ(s.effect->animationId, 13);
    }
    {
        Stage s(13);
        s.effect->velocityX = 1280;
        Ref<Actor> t = s.target(14, 50);
        t->hurtTimer = 5000;
        s.strike(1);
        EXPECT_EQ(t->hitPoints, 50);
        EXPECT_EQ(s.effect->velocityX, 0);
        EXPECT_EQ(s.effect->animationId, 13);
        EXPECT_EQ(t->state, 104);
    }
}

// Weapon-0 magic lights a dark lamp and its shade rectangle; a rectangle
// number the level's table does not hold (damaged level data) changes
// nothing, and the lamp still lights.
TEST(Strikes, MagicLightsALampAndItsShadeRectangleWhenTheTableHoldsIt) {
    struct Row {
        int32_t shadeNumber;
        int32_t expectedKind;  // of rectangle 3
    } rows[] = {{3, 1}, {5000, 0}, {-1, 0}};
    for (const Row& row : rows) {
        Stage s(35);
        Ref<Actor> shade = s.level.addObject({45, 80, 600, 200, 0, 0});
        Ref<Actor> lamp = s.level.addObject({38, 70, 310, 279, 1, 0, 0, 80});
        Game::s_shadeRects[5 * 3 + 4] = 0;
        lamp->updateType38();  // finds its shade
        ASSERT_EQ(lamp->attachedActor, shade);
        shade->timerB = row.shadeNumber;  // the shade's rectangle
        // The lamp alone in the update list, under the effect's attack box.
        lamp->updateCollisionBounds();
        s.effect->updateCollisionBounds();
        s.effect->attackBounds = box(280, 200, 330, 279);
        Game::s_updateList[0] = lamp;
        Game::s_updateListCount = 1;
        EXPECT_EQ(thrownClass([&] { s.effect->strikeActors(0); }), "none") << row.shadeNumber;
        EXPECT_EQ(lamp->state, 100) << row.shadeNumber;
        EXPECT_EQ(lamp->timerA, 3500) << row.shadeNumber;
        EXPECT_EQ(Game::s_shadeRects[5 * 3 + 4], row.expectedKind) << row.shadeNumber;
    }
}

}  // namespace
}  // namespace dkv::test
