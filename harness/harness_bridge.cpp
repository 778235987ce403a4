/*
 * Access to Game statics is guarded by s_gameStarted: before startGame, the setter does nothing
 * and the state read gives -1.
 */
#include "harness/harness_bridge.h"

#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"

namespace dkv::harness {

bool gameStarted() noexcept { return s_gameStarted; }

void setMaxUnlockedLevel(int32_t level) noexcept {
    if (s_gameStarted) Game::maxUnlockedLevel = level;
}

int32_t currentGameState() noexcept { return s_gameStarted ? Game::state : -1; }

}  // namespace dkv::harness
