/*
 * Keeps the main and pause menu item tables as byte arrays in Game::s_menus and reads item codes
 * and labels from them. It also moves the selection with wrap-around, stepping over the caption
 * pair 4, 5 in the main tables.
 */
#include "game/flow/menu_tables.h"

#include <initializer_list>

#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/flow/sound_control.h"
#include "game/world/text_banks.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

// Copies the list, in order, into a new byte array of the same length.
Arr<int8_t> table(std::initializer_list<int8_t> items) {
    Arr<int8_t> t = newByteArray(static_cast<int32_t>(items.size()));
    int32_t i = 0;
    for (int8_t v : items) t[i++] = v;
    return t;
}

bool isMainMenuTable(int32_t menuId) { return menuId == kMainMenuTable || menuId == kSavedGameMenuTable; }

}  // namespace

void installOptionsMenuTables() {
    Game::s_menus[0] = table({1, 4, 5, 6, 99, 7, 8, 9});
    Game::s_menus[1] = table({12, 13, 6, 99, 7, 0, 9});
    Game::s_menus[2] = table({1, 2, 3, 4, 5, 6, 99, 7, 8, 9});
}

int32_t menuItemAt(int32_t menuId, int32_t position) {
    Arr<int8_t> items = Game::s_menus[menuId];
    return items[position];
}

int32_t menuLength(int32_t menuId) {
    Arr<int8_t> items = Game::s_menus[menuId];
    return items.checked()->length;
}

Ref<String> menuItemText(int32_t item) {
    if (item == MenuItem::kOptions) return u"OPTIONS"_js;
    return getText(0, item);
}

void navigateMenu(int32_t itemCount, bool horizontal) {
    if (itemCount <= 0) return;
    const int32_t previousKeys = horizontal ? GameKey::kLeftAny : GameKey::kUpAny;
    const int32_t nextKeys = horizontal ? GameKey::kRightAny : GameKey::kDownAny;
    const bool mainTable = isMainMenuTable(Game::s_menuId);
    if (isKeyPressed(previousKeys)) {
        // One step back with wrap: selection 0 of 8 gives (0 + 7) % 8 = 7. Landing on item 5 steps
        // back two more; in table 0 with options, item 6 at position 3 goes to 2 (item 5) and then
        // to (2 + 6) % 8 = 0, item 1.
        Game::s_menuSelection = irem(iadd(Game::s_menuSelection, isub(itemCount, 1)), itemCount);
        if (mainTable) {
            if (horizontal) Game::s_menuFrame = 0;
            if (menuItemAt(Game::s_menuId, Game::s_menuSelection) == MenuItem::kCaption2)
                Game::s_menuSelection = irem(iadd(Game::s_menuSelection, isub(itemCount, 2)), itemCount);
        }
        playSound(-1, 1);
    } else if (isKeyPressed(nextKeys)) {
        if (horizontal) Game::s_menuFrame = 0;
        Game::s_menuSelection = irem(iadd(Game::s_menuSelection, 1), itemCount);
        // Landing on item 4 jumps forward over 4 and 5: in table 0 with options, position 0 goes
        // to 1 and then to 3 (item 6). This needs 4 to sit directly before 5.
        if (mainTable && menuItemAt(Game::s_menuId, Game::s_menuSelection) == MenuItem::kCaption1)
            Game::s_menuSelection = irem(iadd(Game::s_menuSelection, 2), itemCount);
        playSound(-1, 1);
    }
}

}  // namespace dkv
