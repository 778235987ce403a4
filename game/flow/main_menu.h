// The main menu (state 2): the title picture, a one-line menu bar at the
// bottom showing the selected item between two arrows, left/right to step,
// select to run the item (menu_actions.h). It also watches for the access
// sequence s_hiddenSequence (key masks 8, 4, 4, 16: keys 3, 2, 2, 4) that
// unlocks the hidden mode for the rest of the run: a level select on this
// screen (key 0 steps levelIndex through 0..10, * loads it) and play-time
// switches elsewhere.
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

// The access sequence, first thing of every main-menu frame (also while a
// confirmation box is open): a press matching the next mask counts; the
// fourth unlocks the hidden mode and clears all key masks, so that the
// completing key does nothing else; any other press starts over.
void updateHiddenSequence();

}  // namespace dkv
