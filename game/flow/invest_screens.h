// The screens that turn collected things into lasting progress: the
// investment menu (game state 31), where held select pays points into one
// of four upgrade rows per weapon, and the upgrade screen (state 32), shown
// when a health or magic piece is picked up, where the fourth piece raises
// the maximum by 10.
#pragma once

#include <cstdint>

namespace dkv {

// State 31: navigation, paying, the message box and leaving.
void paintInvestMenu();
// The investment screen's picture: backdrop, rows, points, hint, softkeys
// or the message box.
void paintInvestScreen();
// One row: name, level, invested points against the price at costIndex of
// s_upgradeCosts and the bar, at (45, 104 + 32 * row), 150 px wide.
void paintUpgradeRow(int32_t row, int32_t costIndex);
// State 32 (kind 0 health, 1 magic).
void paintUpgradeScreen(int32_t kind);

}  // namespace dkv
