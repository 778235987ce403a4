// Storage of the Actor statics, the class initialiser with its constant
// tables, and the walk over the statics in declaration order; storage,
// initialiser and walk are expanded from the table in actor_statics.def.
#include "actors/core/actor.h"
#include "runtime/hashtable.h"
#include "runtime/midp/graphics.h"
#include "runtime/vector.h"

namespace dkv {

// ---- storage, in declaration order ------------------------------------------
#define ACTOR_STATIC(type, name, key) type Actor::name{};
#define ACTOR_STATIC_INIT(type, name, key, ...) type Actor::name{};
#include "actors/core/actor_statics.def"

// ---- constant tables --------------------------------------------------------
namespace {

constexpr int32_t kAttackMask = 65568;  // fire or the 5 key

// Combo of weapon 0 on the ground: five animations, then five key masks.
constexpr int32_t kComboGround[] = {16, 17, 18, 19, 20, kAttackMask, kAttackMask, kAttackMask, kAttackMask, kAttackMask};
// Combo of weapon 0 in the air: two animations, two key masks.
constexpr int32_t kComboAir[] = {21, 22, kAttackMask, kAttackMask};
// Combo of weapon 1: four animations, four key masks.
constexpr int32_t kComboWeapon1[] = {26, 27, 28, 29, kAttackMask, kAttackMask, kAttackMask, kAttackMask};
// Animation chain started by type 90.
constexpr int32_t kType90Chain[] = {16, 17, 16, 17, 21};
// Scripted moves of type 90 (animation, vx px, vy px, duration ms per step).
constexpr int32_t kType90MovesShort[] = {1, -20, 0, 200};
constexpr int32_t kType90MovesLong[] = {
    32, 0, 0, 300,
    1, 0, 12, 10,
    32, 0, 0, 300,
    1, 0, 12, 10,
    32, 0, 0, 300,
    1, 0, 0, 1000,
};

// Unique ids of the tracked actors before any save: none.
constexpr int16_t kNoTrackedIds[] = {-1, -1, -1};

// Sprite-table number per actor type 0..105, -1 none.
constexpr int8_t kTypeSprite[] = {
    0, 1, 2, 2, 4, 5, -1, -1, 6, 7, 8, 9, -1, 10, 12, 40,
    -1, -1, -1, -1, -1, 16, -1, -1, 22, 20, -1, -1, 21, -1, 34, 24,
    24, 24, 24, 31, 24, 25, 24, 24, -1, -1, -1, 34, 24, 34, 39, 34,
    23, -1, 24, 28, 32, 24, 27, 32, 19, 34, 26, -1, 24, 38, -1, 39,
    39, 39, 39, -1, -1, 41, 43, 23, 24, 44, -1, 17, 44, -1, -1, 45,
    17, 46, 24, 47, -1, -1, 17, -1, 46, 24, 13, 17, 4, -1, -1, 24,
    51, -1, 19, 48, 13, -1, -1, -1, -1, -1,
};

// Per-frame motion (px per tick) of the player's attack animations: rows 0..3
// animations 16..19, row 4 x and row 11 y of animation 20, row 10 animation 39.
constexpr int32_t kAttackMotionRow0[] = {0, 0, 0, 0, 0};
constexpr int32_t kAttackMotionRow1[] = {0, 20, 0, 0, 0};
constexpr int32_t kAttackMotionRow2[] = {14, 14, 0, 0, 0, 0};
constexpr int32_t kAttackMotionRow3[] = {6, 6, 6, 6, 3, 3, 3};
constexpr int32_t kAttackMotionRow4[] = {0, 9, 9, 9, 9, 9, 9, 9, 12, 18, 12, 15};
constexpr int32_t kAttackMotionRow10[] = {0, 0, 0, 0, 0, 0, 0, 5, 5, 8, 4, 6, 12, 4, 1, 1, 0};
constexpr int32_t kAttackMotionRow11[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, -5, -11, -16};

// Damage of the magic effects: weapon 0 by upgrade level, then weapon 1.
constexpr int32_t kMagicDamage[] = {15, 20, 25, 15, 20, 25};
constexpr int32_t kWeaponLevelStart[] = {0, 0};
constexpr int32_t kUpgradeTrack1Start[] = {1, 0};
constexpr int32_t kUpgradeTrack2Start[] = {0, 0};
constexpr int32_t kUpgradeTrack3Start[] = {0, 0};
// Effect actors of the special move per upgrade level.
constexpr int32_t kSpecialMoveEffectCounts[] = {6, 9, 9};
// Magic cost of the magic attack per upgrade level.
constexpr int32_t kMagicCosts[] = {15, 20, 25};
// Finisher chance (percent) per upgrade-track-3 level.
constexpr int32_t kFinisherChanceByLevel[] = {15, 19, 25, 32};
// Weapon damage factors per level, in tenths.
constexpr int32_t kWeapon0DamageFactor[] = {10, 13, 15, 20};
constexpr int32_t kWeapon1DamageFactor[] = {10, 13, 15, 20};

// Enemy strike boxes.
constexpr int32_t kStrikeBoxType3[] = {0, 80, 10, 10};
constexpr int32_t kStrikeBoxType2[] = {15, 10, -15, 0};
constexpr int32_t kStrikeBoxType1[] = {0, 20, 10, 10};
constexpr int32_t kStrikeBoxType1Wide[] = {0, 50, 10, 10};
constexpr int32_t kStrikeBoxType4[] = {2, 3, 0, 0};
constexpr int32_t kStrikeBoxType11[] = {-5, 240, 15, 0};
constexpr int32_t kStrikeBoxType14[] = {0, 90, 60, 60};
constexpr int32_t kStrikeBoxType90[] = {-65, 50, 15, 15};

// Beam colours (RGB; painted opaque): the long beams of types 8 and 100, the
// short beam of type 10.
constexpr int32_t kBeamColoursLong[] = {0xff0c00, 0xff6200, 0xffad00, 0xffffff, 0xffad00, 0xff6200, 0xff0c00};
constexpr int32_t kBeamColoursShort[] = {0xff0c00, 0xff6200, 0xffffff, 0xff6200, 0xff0c00};

// Value of a large coin by its mode, in tens of points.
constexpr int32_t kCoinValues[] = {1, 2, 3, 5};
// Damage of a type-39 effect by its animation.
constexpr int32_t kEffectDamage[] = {10, 20, 30, 40, 1};
// The three magic forms: actor types, ring icon frames, name texts (bank 0).
constexpr int8_t kFormTypes[] = {70, 14, 15};
constexpr int8_t kFormIcons[] = {7, 1, 6};
constexpr int32_t kFormNameTexts[] = {39, 38, 40};

// Variant codes indexed by a level-record value: variant (code >> 1) & 15,
// odd flag code & 1.
constexpr int32_t kVariantCodes[] = {
    0, 1, 2, 3, 0, 2, 4, 0, 1, 2,
    3, 0, 0, 2, 1, 0, 0, 2, 0, 2,
    4, 6, 0, 2, 5, 6, 8, 2, 0, 0,
    2, 0, 1, 0, 2, 4, 4, 22, 24, 26,
    20, 28, 30, 0, 2, 6, 4, 5, 10, 12,
};

// The spawn record pool: 200 rows of {record offset, record length}.
Arr<Arr<int32_t>> spawnRecordPool() {
    Arr<Arr<int32_t>> records = newIntArray2D(200);
    for (int32_t i = 0; i < 200; ++i) records[i] = newIntArray(2);
    return records;
}

// The attack step table: the twelve motion rows themselves, in order.
Arr<Arr<int32_t>> attackStepTable() {
    Arr<Arr<int32_t>> steps = newIntArray2D(12);
    steps[0] = Actor::s_attackMotionRow0;
    steps[1] = Actor::s_attackMotionRow1;
    steps[2] = Actor::s_attackMotionRow2;
    steps[3] = Actor::s_attackMotionRow3;
    steps[4] = Actor::s_attackMotionRow4;
    steps[5] = Actor::s_attackMotionRow5;
    steps[6] = Actor::s_attackMotionRow6;
    steps[7] = Actor::s_attackMotionRow7;
    steps[8] = Actor::s_attackMotionRow8;
    steps[9] = Actor::s_attackMotionRow9;
    steps[10] = Actor::s_attackMotionRow10;
    steps[11] = Actor::s_attackMotionRow11;
    return steps;
}

}  // namespace

// Each row with a start value becomes one assignment, in row order.
void initActorStatics() {
#define ACTOR_STATIC(type, name, key)
#define ACTOR_STATIC_INIT(type, name, key, ...) Actor::name = __VA_ARGS__;
#include "actors/core/actor_statics.def"
}

void visitActorStatics(StaticVisitor& v) {
#define ACTOR_STATIC(type, name, key) visitValue(v, {key, #name}, Actor::name);
#define ACTOR_STATIC_INIT(type, name, key, ...) visitValue(v, {key, #name}, Actor::name);
#include "actors/core/actor_statics.def"
}

}  // namespace dkv
