// World services the level code calls whose own code comes with other parts
// of the world (tile layers, camera, cinematics, modal events, particles,
// level progress, wide screen, math helpers, loading screen). Declared here
// with the signatures of their owners; pending_levels.cpp holds the least
// body that keeps the game running until each owner's definition joins.
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/object.h"

namespace dkv {

class Graphics;

// Tile layers: collision code of cell (x, y); undo of the level's changes.
int32_t getCollisionCell(int32_t x, int32_t y);
void restoreCollisionCells();
// Camera.
void resetCamera();
// Cinematics: the table of level pack entry 1, the reset of a restart, and
// the release of the level's tables.
void loadCinematics(const Arr<int8_t>& table);
void resetCinematics();
void dropCinematicTables();
// Modal events.
void endModal();
// Particles placed when a level's objects are spawned.
void respawnLevelParticles(bool initial);
// Level progress: the saved level blocks and the respawn of the objects.
void loadSavedGame(bool fromCheckpoint);
// Wide screen: the visible playfield.
int32_t playfieldCenterX();
int32_t playfieldHalfWidth();
void clipToPlayfield(const Ref<Graphics>& g);
// Math: a draw of the shared generator in [a, b).
int32_t randomRange(int32_t a, int32_t b);
// The loading screen of state 9 (it also clears s_levelLoaded while
// stateFrame <= steps).
void paintLoadingScreen(bool showPrompt, int32_t steps);

}  // namespace dkv
