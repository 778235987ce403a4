// The main menu (state 2): the title picture, a one-line menu bar at the
// bottom showing the selected item between two arrows, left/right to step,
// select to run the item (menu_actions.h). It also watches for the four-key
// access sequence 2, 4, 4, 6 as key masks {8, 4, 4, 16}... that unlocks the
// hidden mode: a level select (key 0 steps the level, * loads it) and the
// play-time switches.
#pragma once

#include <cstdint>

#include "runtime/object.h"
#include "runtime/string.h"

namespace dkv {

// One main-menu frame (the frame's handler of state 2).
void paintMainMenu();

// The bottom menu bar of table menuId with the selected item's text centred
// at (x, y), the arrows, the select animation and the softkey labels.
void paintMainMenuBar(int32_t menuId, int32_t x, int32_t y);

// The text the bar shows for item: "OPTIONS" for 99, text 6 + ": " + on/off
// for the sound item, else text `item` of bank 0.
Ref<String> menuBarText(int32_t item);

// The access sequence and the level select of the hidden mode (steps 1 and
// 4 of the frame; exposed for the frame and for tests).
void updateHiddenSequence();

}  // namespace dkv
