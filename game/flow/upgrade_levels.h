// Upgrade levels of the investment rows, per weapon (0 first, 1 second):
// row 0 weapon level, row 1 upgrade track 1 (the first weapon starts it at
// 1, so its level is the value - 1), row 2 upgrade track 3, row 3 upgrade
// track 2.
#pragma once

#include <cstdint>

namespace dkv {

// Pieces of health or magic that make one upgrade of the stat.
inline constexpr int32_t kPiecesPerUpgrade = 4;
// Maximum health and magic: a new game starts them at kStartingStat; each
// upgrade adds 10, up to kStatCap.
inline constexpr int32_t kStartingStat = 60;
inline constexpr int32_t kStatCap = 120;

// The highest value of the row's upgrade (3; row 1 of weapon 0: 4; row 3: 2).
int32_t upgradeCap(int32_t row, int32_t weapon);
// Level shown and used for the cost; 0 for rows outside 0..3.
int32_t getUpgradeLevel(int32_t row, int32_t weapon);
// The same for a row's value `value` (rows 0..3).
int32_t upgradeLevelAt(int32_t row, int32_t weapon, int32_t value);
// The row's entry in s_upgradeCosts at its upgrade level `level`: the price
// of its next upgrade (rows 0..3).
int32_t upgradeCostIndex(int32_t row, int32_t weapon, int32_t level);
// The most the row can hold invested at the value `value` (0..its cap): the
// price of its next upgrade; at the cap, the full price of the last one
// (what the investment menu leaves there when it buys it).
int32_t investedCeiling(int32_t row, int32_t weapon, int32_t value);
// The row's value is below its cap; false for rows outside 0..3.
bool canUpgrade(int32_t row, int32_t weapon);
// Adds 1 to the row's value for s_investWeapon; other rows do nothing.
void incrementUpgradeLevel(int32_t row);
// The first row (weapon 0 rows 0..3, then weapon 1) that can still go up:
// s_investWeapon := its weapon and true; false when every row is capped.
bool findUpgradeSlot();

}  // namespace dkv
