// The action dispatcher of the main menu and the pause menu.
//
// Selecting is two-step: the select key (fire, left softkey or 5) only
// starts the select animation (painted by the menu's bar or list); the
// item's action runs on the frame after it has finished. The softkeys work
// the same way through their press animations. Items that end a game or
// overwrite the save open the yes/no box first (s_confirmOpen; left softkey
// yes, right softkey no). Presses during any running animation are lost.
#pragma once

#include <cstdint>

namespace dkv {

// Runs the selected item of table menuId; once per frame, after the menu's
// navigation (main menu) or before it (pause menu). Every path that acted
// clears all key masks.
void handleMenuAction(int32_t menuId);

// Item 2: continue the saved game from the record (next level when the
// saved one was finished), then load it.
void continueSavedGame();
// Item 3: the world map of the saved game.
void openSavedWorldMap();

// The player's values on continue and world map: the new-game defaults when
// the record holds no checkpoint, else the record's progress.
void restorePlayerValues();

}  // namespace dkv
