/*
 * Ends a level in a fixed order. Progress fields are set before the record is written and synced,
 * and the level is unloaded before the next game state is chosen.
 */
#include "game/world/level_finish.h"

#include "actors/core/actor.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/progress_record.h"
#include "game/flow/world_map.h"
#include "game/world/level_loader.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {
constexpr int32_t kFinalLevel = 16;
}

void finishLevel(bool toWorldMap) {
    Actor::s_autoScrollOn = false;
    putByte(Game::s_saveRecord, 772, 0);
    const int32_t next = iadd(Game::levelIndex, 1);
    // The unlocked level only grows: replaying level 2 with 7 already unlocked leaves 7.
    if (Game::maxUnlockedLevel < next) Game::maxUnlockedLevel = next;
    Actor::s_formOwned[2] = 0;
    Actor::s_formOwned[1] = 0;
    Actor::s_formOwned[0] = 0;
    Game::s_levelFinished = true;
    writeSaveRecord();
    syncSaveRecord(true);
    unloadLevel();
    if (toWorldMap) {
        updateWorldMapNode(1);
        setGameState(GS_WORLD_MAP);
    } else {
        Game::levelIndex = kFinalLevel;
        setGameState(GS_LOADING);
    }
}

}  // namespace dkv
