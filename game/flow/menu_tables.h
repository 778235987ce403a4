// Menu item tables (Game::s_menus): 0 main menu, 1 pause menu, 2 main menu
// with a saved game.
#pragma once

namespace dkv {

// Replaces the three tables with ones that hold item 99 (OPTIONS) just
// before item 7.
void installOptionsMenuTables();

}  // namespace dkv
