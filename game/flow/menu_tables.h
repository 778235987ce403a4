// Menu item tables (Game::s_menus): 0 main menu, 1 pause menu, 2 main menu
// with a saved game; each a byte array of item codes. The main and pause
// menus share the tables, the navigation and the action dispatcher.
//
//   table 0: 1, 4, 5, 6, 7, 8, 9          (99 before 7 with port menus)
//   table 1: 12, 13, 6, 7, 0, 9
//   table 2: 1, 2, 3, 4, 5, 6, 7, 8, 9
//
// Items 4 and 5 are caption lines of the main menu: they stand next to each
// other, 4 first, and navigation steps over both.
#pragma once

#include <cstdint>

#include "runtime/object.h"
#include "runtime/string.h"

namespace dkv {

struct MenuItem {
    static constexpr int32_t kQuitToMenu = 0;
    static constexpr int32_t kNewGame = 1;
    static constexpr int32_t kContinue = 2;
    static constexpr int32_t kWorldMap = 3;
    static constexpr int32_t kCaption1 = 4;
    static constexpr int32_t kCaption2 = 5;
    static constexpr int32_t kSound = 6;
    static constexpr int32_t kHelp = 7;
    static constexpr int32_t kAbout = 8;
    static constexpr int32_t kExit = 9;
    static constexpr int32_t kResume = 12;
    static constexpr int32_t kRestart = 13;
    static constexpr int32_t kOptions = 99;
};

constexpr int32_t kMainMenuTable = 0;
constexpr int32_t kPauseMenuTable = 1;
constexpr int32_t kSavedGameMenuTable = 2;

// Replaces the three tables with ones that hold item 99 (OPTIONS) just
// before item 7.
void installOptionsMenuTables();

// Item code at `position` of table `menuId`.
int32_t menuItemAt(int32_t menuId, int32_t position);
// Number of items of table `menuId`.
int32_t menuLength(int32_t menuId);

// The item's label: "OPTIONS" for 99, else text `item` of bank 0.
Ref<String> menuItemText(int32_t item);

// Moves s_menuSelection by this frame's newly pressed keys: up/2 and
// down/8 (vertical) or left/4 and right/6 (horizontal); the previous item
// wins when both are pressed; wraps around; in tables 0 and 2 steps over the
// caption items 4 and 5. Nothing for itemCount <= 0.
void navigateMenu(int32_t itemCount, bool horizontal);

}  // namespace dkv
