// A scene the scene painter can draw without a loaded level: a one-cell
// empty map over a black playfield (no back or parallax layer), no stat
// panel, and picture-less sheets for the bottom bar, the softkey icons and
// the drifting and rising sprites of levels 0, 1 and 6 to 9 where none is
// loaded; for tests that enter play or a menu over play directly.
#pragma once

#include "game/flow/game_statics.h"
#include "runtime/array.h"
#include "tests/support/body_sheet.h"

namespace dkv::test {

inline void stageEmptyScene() {
    Game::s_focusParam = -3;
    Game::s_mapWidth = 1;
    Game::s_mapHeight = 1;
    Game::s_collisionMap = newByteArray(1);
    Game::s_hudVisible = false;  // no stat panel
    if (!Game::s_frameSheets) Game::s_frameSheets = newArray<Ref<FrameSheet>>(52);
    for (const int32_t n : {16, 22, 33, 44}) {
        if (!Game::s_frameSheets[n]) Game::s_frameSheets[n] = uniformBodySheet(128, 4, 4);
    }
    for (Arr<int8_t>* layer : {&Game::s_bottomLayerTiles, &Game::s_upperLayerTiles}) {
        *layer = newByteArray(1);
        (*layer)[0] = -1;
    }
    Game::s_bottomLayerFlips = newByteArray(1);
    Game::s_upperLayerFlips = newByteArray(1);
}

}  // namespace dkv::test
