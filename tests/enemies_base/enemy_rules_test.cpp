// Rules all enemies share: the stat lookup, the strike box, the finisher
// roll, the grab struggle and the spawn of a type-2 enemy at a view edge.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "runtime/random.h"
#include "tests/support/actor_probes.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

TEST(EnemyStats, RowAndStrideByTypeAndGrade) {
    struct Case {
        int32_t type, grade, index, expected;
    };
    const Case cases[] = {
        {1, 0, 0, 0},       {1, 2, 1, 7},        // row 0, stride 3
        {2, 1, 2, 205},     {3, 0, 1, 301},      //
        {4, 1, 0, 401},     {4, 0, 1, 401},      // stride 1: index 1 reads the next grade
        {5, 2, 3, 111},     {8, 1, 0, 703},      //
        {9, 0, 2, 802},     {10, 1, 3, 907},     //
        {11, 3, 1, 1007},   {13, 1, 2, 1406},    //
        {14, 1, 2, 1205},   {70, 2, 0, 1706},    //
        {83, 1, 1, 1803},   {90, 1, 2, 1507},    //
        {92, 0, 1, 1901},   {99, 1, 1, 2004},    //
        {100, 2, 0, 1608},  {15, 5, 1, 1},       // no row: row 0, stride 0
        {-37, 3, 2, 2},
    };
    StagingLevel level(10, 10);
    publishStatTable();
    for (const Case& c : cases) {
        Ref<Actor> a = level.create(c.type, 1, 0, 50, 50);
        a->grade = c.grade;
        EXPECT_EQ(a->getStat(c.index), c.expected) << "type " << c.type << " grade " << c.grade;
    }
}

TEST(EnemyStats, IndexBeyondTheRowRaises) {
    StagingLevel level(10, 10);
    publishStatTable();
    Ref<Actor> a = level.create(1, 1, 0, 50, 50);
    a->grade = 8;  // 1 + 3 * 8 = 25, beyond 24 values
    EXPECT_ANY_THROW(a->getStat(1));
}

TEST(EnemyStrikeBox, InFrontOfTheBody) {
    struct Case {
        const char* table;
        bool facingLeft;
        int32_t x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"type1", false, 120, 40, 140, 100},
        {"type1", true, 80, 40, 100, 100},
        {"type11", false, 115, 35, 355, 90},  // negative gap: starts inside the body
        {"type11", true, -135, 35, 105, 90},
    };
    StagingLevel level(10, 10);
    for (const Case& c : cases) {
        Ref<Actor> a = level.create(1, 1, 0, 50, 50);
        a->collisionBounds = box(100, 50, 120, 90);
        a->strikeBounds = newIntArray(4);
        a->facingLeft = c.facingLeft;
        const bool type1 = std::string(c.table) == "type1";
        a->placeStrikeBox(type1 ? Actor::s_strikeBoxType1 : Actor::s_strikeBoxType11);
        EXPECT_EQ(a->strikeBounds[0], c.x1) << c.table << c.facingLeft;
        EXPECT_EQ(a->strikeBounds[1], c.y1) << c.table << c.facingLeft;
        EXPECT_EQ(a->strikeBounds[2], c.x2) << c.table << c.facingLeft;
        EXPECT_EQ(a->strikeBounds[3], c.y2) << c.table << c.facingLeft;
    }
}

// A player whose attack box covers an enemy of `type` beside it, finisher
// chance 40 (upgrade level 0), text 56 shown.
struct FinisherStage {
    StagingLevel level{20, 16};
    Ref<Actor> player;
    Ref<Actor> enemy;

    explicit FinisherStage(int32_t type) {
        level.fillRows(14, 15, 24);
        player = level.placePlayer(100, 279);
        player->onGround = true;
        player->attackBounds = box(0, 0, 400, 400);
        enemy = level.create(type, 1, 0, 130, 279);
        enemy->updateCollisionBounds();
        Actor::s_shownText56 = true;
        Actor::s_finisherChanceByLevel = newIntArray(4);
        Actor::s_finisherChanceByLevel[0] = 40;
        Actor::s_freeMode = false;  // free mode makes every finisher certain
        Actor::s_upgradeTrack3 = newIntArray(3);
        Actor::s_currentWeapon = 0;
    }
};

// The roll r the generator will give to randomRange(1, 101) next.
int32_t nextRoll() {
    Ref<Random> copy = make<Random>(0);
    copy->seed = Game::random->seed;
    const int32_t v = copy->nextInt();
    return 1 + (v < 0 ? -v : v) % 100;
}

TEST(EnemyFinisher, RefusalsDrawNoRandomNumber) {
    struct Case {
        const char* name;
        int32_t type;
        void (*setUp)(FinisherStage&);
    };
    const Case cases[] = {
        {"level kind 3", 1, [](FinisherStage&) { Game::s_levelKinds[Game::levelIndex] = 3; }},
        {"text 56 not shown", 1, [](FinisherStage&) { Actor::s_shownText56 = false; }},
        {"current boss", 1, [](FinisherStage& s) { Actor::s_boss = s.enemy; }},
        {"type 4", 4, [](FinisherStage&) {}},
        {"player attack elsewhere", 1, [](FinisherStage& s) { s.player->attackBounds[0] = 300; }},
        {"player in animation 42", 1, [](FinisherStage& s) { s.player->animationId = 42; }},
        {"player in the air", 1, [](FinisherStage& s) { s.player->onGround = false; }},
    };
    for (const Case& c : cases) {
        // Each stage starts from fresh statics (the level kinds included).
        FinisherStage s(c.type);
        c.setUp(s);
        const int64_t seed = Game::random->seed;
        EXPECT_FALSE(s.enemy->tryFinisher(c.type)) << c.name;
        EXPECT_EQ(Game::random->seed, seed) << c.name;
        EXPECT_EQ(s.enemy->state, 0) << c.name;
    }
}

TEST(EnemyFinisher, RollAgainstTheChance) {
    struct Case {
        int32_t roll, weapon, type;
        bool taken;
        int32_t state, playerAnim;
    };
    const Case cases[] = {
        {20, 0, 1, true, 9, 46},   // r <= w / 2: the slow finisher
        {1, 1, 14, true, 9, 46},
        {21, 0, 1, true, 4, 39},   // weapon 0: type 1 asks for 39
        {40, 0, 2, true, 4, 38},   // other types 38
        {21, 1, 1, true, 8, 44},   // weapon 1
        {21, 1, 14, false, 0, 0},  // weapon 1 never finishes type 14
        {21, 2, 1, false, 0, 0},   // other weapons: none
        {41, 0, 1, false, 0, 0},   // r > w
    };
    for (const Case& c : cases) {
        // Find a seed whose first roll is c.roll.
        FinisherStage s(c.type);
        int64_t seed = 1;
        for (;; ++seed) {
            Game::random = make<Random>(seed);
            if (nextRoll() == c.roll) break;
        }
        Game::random = make<Random>(seed);
        Actor::s_currentWeapon = c.weapon;
        if (c.weapon == 2) Actor::s_upgradeTrack3 = newIntArray(3);
        s.player->animationId = 0;
        s.player->velocityY = 300;
        const bool taken = s.enemy->tryFinisher(c.type);
        EXPECT_EQ(taken, c.taken) << "roll " << c.roll << " weapon " << c.weapon;
        EXPECT_EQ(s.enemy->state, c.state) << "roll " << c.roll << " weapon " << c.weapon;
        if (!c.taken) continue;
        const int32_t anim = s.player->pendingAnimationId >= 0 ? s.player->pendingAnimationId : s.player->animationId;
        EXPECT_EQ(anim, c.playerAnim) << "roll " << c.roll;
        EXPECT_EQ(s.player->velocityY, 0) << "roll " << c.roll;
        if (c.state == 4) EXPECT_EQ(s.player->timerA, 600);
    }
}

TEST(EnemyGrabStruggle, PressesAgainstIdleTicks) {
    StagingLevel level(10, 10);
    Ref<Actor> a = level.create(99, 1, 0, 50, 50);
    // Five presses on consecutive ticks.
    Actor::s_grabStruggle = 0;
    for (int32_t i = 1; i <= 5; ++i) {
        Game::s_keysPressed = 0x10000;
        EXPECT_EQ(a->mashToEscape(0x10020), i == 5) << i;
        Game::s_keysPressed = 0;
    }
    // Press and idle in turn: free on the sixth press.
    Actor::s_grabStruggle = 0;
    int32_t presses = 0;
    bool freed = false;
    while (!freed && presses < 10) {
        Game::s_keysPressed = 0x20;
        ++presses;
        freed = a->mashToEscape(0x10020);
        Game::s_keysPressed = 0;
        if (!freed) EXPECT_FALSE(a->mashToEscape(0x10020));
    }
    EXPECT_EQ(presses, 6);
    // Idle ticks never take the counter below 0.
    Actor::s_grabStruggle = 0;
    a->mashToEscape(0x10020);
    EXPECT_EQ(Actor::s_grabStruggle, 0);
}

TEST(EnemySpawn, Type2EntersFromTheRightEdge) {
    StagingLevel level(40, 16);
    publishStatTable();
    level.setCamera(100, 0);
    Ref<Actor> spawner = level.create(68, 1, 0, 200, 100);
    spawner->grade = 1;
    Ref<Actor> e = spawner->spawnType2Enemy(22, 2);  // variant 11
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(e->type, 2);
    EXPECT_EQ(e->positionX, Game::viewBounds[2] + 20);
    EXPECT_TRUE(e->facingLeft);
    EXPECT_EQ(e->state, 119);
    EXPECT_EQ(e->subMode, 1);
    EXPECT_EQ(e->layer, 81);
    EXPECT_EQ(e->grade, 1);
    EXPECT_EQ(e->hitPoints, 203);
    EXPECT_EQ(e->variantCode, 22);
    EXPECT_EQ(e->direction, 2);
}

TEST(EnemyEffectDamage, ByTheEffectsAnimation) {
    struct Case {
        int32_t effectAnim, targetType, targetState;
        bool flagFx;
        int32_t expectedHp, expectedState;
    };
    const Case cases[] = {
        // Damage goes through takeDamage(d, true): the target staggers (state 2).
        {0, 2, 0, false, 90, 2},      // s_effectDamage[0] = 10
        {9, 2, 0, false, 60, 2},      // ground wave: [3] = 40
        {16, 2, 0, false, 60, 2},
        {17, 2, 0, false, 60, 2},
        {35, 2, 0, false, 99, 2},     // orb: [4] = 1
        {0, 70, 101, false, 100, 2},  // type 70 not lying: stunned, no damage
        {0, 70, 103, false, 90, 2},
        {0, 70, 103, true, 100, 103},  // flagFx: no damage to a lying type 70
    };
    for (const Case& c : cases) {
        StagingLevel level(10, 10);
        level.placePlayer(20, 50);  // the stagger turns to the player
        Ref<Actor> effect = level.create(39, 17, c.effectAnim, 50, 50);
        effect->flagFx = c.flagFx;
        Ref<Actor> target = level.create(c.targetType, 1, 0, 60, 50);
        target->hitPoints = 100;
        target->state = c.targetState;
        effect->damageByEffect(target);
        EXPECT_EQ(target->hitPoints, c.expectedHp) << c.effectAnim << " " << c.targetType;
        EXPECT_EQ(target->state, c.expectedState) << c.effectAnim << " " << c.targetType;
    }
}

TEST(EnemySpawn, Type1AtTheSpawnersPlace) {
    StagingLevel level(20, 16);
    publishStatTable();
    // Row 0, value 0: stat 0 of a type without a row of its own (the
    // spawner, stride 0); the new soldier's own grade-2 stat 0 would be
    // value 6 of that row.
    Game::s_intTables[0][0] = 37;
    Ref<Actor> spawner = level.create(55, 1, 0, 100, 200);
    spawner->facingLeft = true;
    spawner->work4 = 4;
    spawner->timerB = 2;
    spawner->spawnType1At(10, -20);
    Ref<Actor> e = Actor::s_lastCreated;
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(e->type, 1);
    EXPECT_EQ(e->positionX, 110);
    EXPECT_EQ(e->positionY, 180);
    EXPECT_EQ(e->targetY, 180);
    EXPECT_TRUE(e->facingLeft);
    EXPECT_EQ(e->variantCode, 4);
    EXPECT_EQ(e->grade, 2);
    EXPECT_EQ(e->hitPoints, 37);  // the spawner's stat 0
    EXPECT_EQ(e->subMode, 1);
    EXPECT_EQ(e->state, 101);
    EXPECT_EQ(e->layer, 81);
    EXPECT_EQ(e->linkUid, -1);
    EXPECT_TRUE(e->solid);
    ASSERT_FALSE(e->strikeBounds.isNull());
    EXPECT_EQ(e->strikeBounds->length, 4);
}

TEST(EnemyContact, LevelKind3ContactDefeats) {
    struct Case {
        int32_t kind;
        bool contactFlag, touching;
        int32_t type;
        bool expected;
        int32_t expectedState;
    };
    const Case cases[] = {
        {3, true, true, 1, true, 3},
        {3, true, true, 16, true, 105},
        {3, false, true, 1, false, 0},
        {3, true, false, 1, false, 0},
        {0, true, true, 1, false, 0},
    };
    for (const Case& c : cases) {
        // Each stage starts from fresh statics (the level kinds included).
        StagingLevel level(20, 16);
        Game::s_levelKinds[0] = c.kind;
        Ref<Actor> player = level.placePlayer(100, 200);
        player->updateCollisionBounds();
        Ref<Actor> e = level.create(c.type, 1, 0, c.touching ? 105 : 300, 200);
        e->updateCollisionBounds();
        Actor::s_contactFlag = c.contactFlag;
        EXPECT_EQ(e->reactToContactLevelKind3(), c.expected) << c.type << " kind " << c.kind;
        EXPECT_EQ(e->state, c.expectedState) << c.type << " kind " << c.kind;
        Actor::s_contactFlag = false;
    }
}

}  // namespace
}  // namespace dkv::test
