/*
 * Maps each investment row to the Actor array that holds its per-weapon upgrade values, then
 * derives caps, shown levels, cost indices and invested ceilings from those values. rowValues
 * picks the array. getUpgradeLevel, canUpgrade and incrementUpgradeLevel read or change it.
 * upgradeCostIndex and investedCeiling turn a level into a slot of Game::s_upgradeCosts, which
 * holds 12 entries per weapon and 3 per row. findUpgradeSlot sets Game::s_investWeapon, and
 * incrementUpgradeLevel raises that weapon's entry.
 */
#include "game/flow/upgrade_levels.h"

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

// The row's array of upgrade values (one entry per weapon); null for rows
// outside 0..3.
Arr<int32_t> rowValues(int32_t row) {
    switch (row) {
        case 0: return Actor::s_weaponLevel;
        case 1: return Actor::s_upgradeTrack1;
        case 2: return Actor::s_upgradeTrack3;
        case 3: return Actor::s_upgradeTrack2;
        default: return Arr<int32_t>();
    }
}

}  // namespace

int32_t upgradeCap(int32_t row, int32_t weapon) {
    if (row == 1 && weapon == 0) return 4;
    if (row == 3) return 2;
    return 3;
}

int32_t getUpgradeLevel(int32_t row, int32_t weapon) {
    Arr<int32_t> values = rowValues(row);
    if (!values) return 0;
    // The weapon indexes the row's array directly, with no range test.
    return upgradeLevelAt(row, weapon, values[weapon]);
}

// The first weapon starts track 1 at 1: its level is the value - 1.
int32_t upgradeLevelAt(int32_t row, int32_t weapon, int32_t value) {
    return row == 1 && weapon == 0 ? isub(value, 1) : value;
}

int32_t upgradeCostIndex(int32_t row, int32_t weapon, int32_t level) {
    // For example, weapon 1, row 2, level 1 gives 1 + 6 + 12 = 19.
    return iadd(iadd(level, imul(3, row)), imul(12, weapon));
}

int32_t investedCeiling(int32_t row, int32_t weapon, int32_t value) {
    const int32_t index = upgradeCostIndex(row, weapon, upgradeLevelAt(row, weapon, value));
    // At the cap the level points one past the row's last price, so the index steps back. For
    // example, row 0, weapon 0, value 3 gives index 3, and the cap of 3 turns it into entry 2.
    return Game::s_upgradeCosts[value < upgradeCap(row, weapon) ? index : isub(index, 1)];
}

bool canUpgrade(int32_t row, int32_t weapon) {
    Arr<int32_t> values = rowValues(row);
    if (!values) return false;
    return values[weapon] < upgradeCap(row, weapon);
}

void incrementUpgradeLevel(int32_t row) {
    Arr<int32_t> values = rowValues(row);
    if (!values) return;
    const int32_t w = Game::s_investWeapon;
    // The cap is not tested here; canUpgrade is the check for that.
    values[w] = iadd(values[w], 1);
}

bool findUpgradeSlot() {
    // Weapon 0 comes first across all four rows, so it is picked while any of its rows is still
    // below its cap.
    for (int32_t weapon = 0; weapon < 2; ++weapon) {
        for (int32_t row = 0; row < 4; ++row) {
            if (canUpgrade(row, weapon)) {
                Game::s_investWeapon = weapon;
                return true;
            }
        }
    }
    return false;
}

}  // namespace dkv
