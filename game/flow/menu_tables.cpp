#include "game/flow/menu_tables.h"

#include <initializer_list>

#include "game/flow/game_statics.h"

namespace dkv {

namespace {

Arr<int8_t> table(std::initializer_list<int8_t> items) {
    Arr<int8_t> t = newByteArray(static_cast<int32_t>(items.size()));
    int32_t i = 0;
    for (int8_t v : items) t[i++] = v;
    return t;
}

}  // namespace

void installOptionsMenuTables() {
    Game::s_menus[0] = table({1, 4, 5, 6, 99, 7, 8, 9});
    Game::s_menus[1] = table({12, 13, 6, 99, 7, 0, 9});
    Game::s_menus[2] = table({1, 2, 3, 4, 5, 6, 99, 7, 8, 9});
}

}  // namespace dkv
