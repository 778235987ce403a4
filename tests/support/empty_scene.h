// A scene the scene painter can draw without a loaded level: a one-cell
// empty map over a black playfield (no back or parallax layer), for tests
// that enter play or a menu over play directly.
#pragma once

#include "game/flow/game_statics.h"
#include "runtime/array.h"

namespace dkv::test {

inline void stageEmptyScene() {
    Game::s_focusParam = -3;
    Game::s_mapWidth = 1;
    Game::s_mapHeight = 1;
    Game::s_collisionMap = newByteArray(1);
    Game::s_hudVisible = false;  // no HUD sheets either
    for (Arr<int8_t>* layer : {&Game::s_bottomLayerTiles, &Game::s_upperLayerTiles}) {
        *layer = newByteArray(1);
        (*layer)[0] = -1;
    }
    Game::s_bottomLayerFlips = newByteArray(1);
    Game::s_upperLayerFlips = newByteArray(1);
}

}  // namespace dkv::test
