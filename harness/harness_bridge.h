// The two bridge entries the harness adds for itself.
#pragma once

#include <cstdint>

namespace dkv::harness {

// True once startGame has run.
bool gameStarted() noexcept;
// Stores `level` into the Game static maxUnlockedLevel once the game has
// been started; nothing before.
void setMaxUnlockedLevel(int32_t level) noexcept;
// The Game static `state` once started, else -1.
int32_t currentGameState() noexcept;

}  // namespace dkv::harness
