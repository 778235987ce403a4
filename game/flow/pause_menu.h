// The pause menu (state 14): the scene stays under a vertical list of the
// pause table's items; up/down (or 2/8) move, select runs the item through
// the shared dispatcher (menu_actions.h), the right softkey goes back to
// play. Quit to menu, restart and exit ask first (question kind 6).
#pragma once

#include <cstdint>

namespace dkv {

// The pause frame: scene, list, the open question, actions, navigation.
void paintPauseFrame();

// The vertical list of table menuId with its rows centred at x from y down,
// 35 px apart (the caption items 4 and 5 of the main tables get no row),
// the select animation on the selected row and the softkey labels.
void paintPauseMenu(int32_t menuId, int32_t x, int32_t y);

}  // namespace dkv
