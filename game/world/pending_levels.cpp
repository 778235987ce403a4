// Least bodies of the world services of pending_levels.h, one each, until
// their owners' code joins.
#include "game/world/pending_levels.h"

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/level_data.h"
#include "runtime/java_math.h"
#include "runtime/random.h"

namespace dkv {

// Tile layers: cells outside the map are solid, inside the stored code.
int32_t getCollisionCell(int32_t x, int32_t y) {
    const Arr<int8_t>& cells = Game::s_collisionMap;
    if (!cells || x < 0 || y < 0 || x >= Game::s_mapWidth) return 24;
    const int64_t i = int64_t(y) * Game::s_mapWidth + x;
    if (i >= cells->length) return 24;
    return cells[static_cast<int32_t>(i)] & 0xFF;
}

// Tile layers: no cell changes are recorded yet.
void restoreCollisionCells() {}

// Camera: the view at the level's top-left corner.
void resetCamera() {}

// Cinematics: the table is kept unread.
void loadCinematics(const Arr<int8_t>& /*table*/) {}

// Cinematics: nothing runs yet.
void resetCinematics() {}

// Cinematics: the level's cinematic tables are dropped.
void dropCinematicTables() {
    Game::s_cinematicTracks = nullptr;
    Game::s_cinematicIds = nullptr;
    Game::s_cinematicFrames = nullptr;
    Game::s_cinematicCursors = nullptr;
}

// Modal events: none runs.
void endModal() { Game::modalActive = false; }

// Particles: placed by the particle code.
void respawnLevelParticles(bool /*initial*/) {}

// Level progress: the saved forms and the respawn of the level's objects
// (the level blocks of levels 6 and 9 are not read yet).
void loadSavedGame(bool fromCheckpoint) {
    for (int32_t i = 0; i < 3; ++i) Actor::s_formOwned[i] = Game::s_saveRecord[802 + i];
    spawnLevelObjects(fromCheckpoint && !Game::s_continueFromSave);
}

// Wide screen: the 240-px view.
int32_t playfieldCenterX() { return Game::cameraX + 120; }
int32_t playfieldHalfWidth() { return 120; }

// Wide screen: no clip yet.
void clipToPlayfield(const Ref<Graphics>& /*g*/) {}

// Math: one draw of the shared generator.
int32_t randomRange(int32_t a, int32_t b) {
    if (a == b) return a;
    const int32_t r = Game::random->nextInt();
    return a + irem(javaAbs(r), b - a);
}

// Loading screen: only the flag the loader needs.
void paintLoadingScreen(bool /*showPrompt*/, int32_t steps) {
    if (Game::stateFrame <= steps) Game::s_levelLoaded = false;
}

}  // namespace dkv
