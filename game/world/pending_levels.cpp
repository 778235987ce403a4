// Least bodies of the world services of pending_levels.h, one each, until
// their owners' code joins.
#include "game/world/pending_levels.h"

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/level_data.h"
#include "runtime/java_math.h"
#include "runtime/random.h"

namespace dkv {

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

// Level progress: the saved forms and the respawn of the level's objects
// (the level blocks of levels 6 and 9 are not read yet).
void loadSavedGame(bool fromCheckpoint) {
    for (int32_t i = 0; i < 3; ++i) Actor::s_formOwned[i] = Game::s_saveRecord[802 + i];
    spawnLevelObjects(fromCheckpoint && !Game::s_continueFromSave);
}

// Loading screen: only the flag the loader needs.
void paintLoadingScreen(bool /*showPrompt*/, int32_t steps) {
    if (Game::stateFrame <= steps) Game::s_levelLoaded = false;
}

}  // namespace dkv
