// World services the level code calls whose own code comes with other parts
// of the world (tile layers, camera, cinematics,
// level progress, wide screen, math helpers, loading screen). Declared here
// with the signatures of their owners; pending_levels.cpp holds the least
// body that keeps the game running until each owner's definition joins.
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/object.h"
#include "game/world/camera.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "game/world/wide_screen.h"

namespace dkv {

class Graphics;

// Cinematics: the table of level pack entry 1, the reset of a restart, and
// the release of the level's tables.
void loadCinematics(const Arr<int8_t>& table);
void resetCinematics();
void dropCinematicTables();
// Level progress: the saved level blocks and the respawn of the objects.
void loadSavedGame(bool fromCheckpoint);
// The loading screen of state 9 (it also clears s_levelLoaded while
// stateFrame <= steps).
void paintLoadingScreen(bool showPrompt, int32_t steps);

}  // namespace dkv
