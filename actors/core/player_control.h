// Static helpers of the player control that other code asks: the attack
// animation tests, the combo lookup and the placing of an actor on the
// player (frame restart, visible, the player's position and facing).
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/object.h"

namespace dkv {

class Actor;

// The player's animation is one of the attacks (16..23, 26..31).
bool isPlayerAttacking();
// The player's animation is one of the magic moves (24, 25, 32, 33).
bool isPlayerSpecialAnim();
// Looks the player's animation up among the first `level` steps of a combo
// table (steps, then the key mask continuing each step); on a held mask the
// next step goes into s_nextComboAnim and the result is true.
bool matchCombo(const Arr<int32_t>& table, int32_t level);
// Frame restart, flags 0x80 and 0x400 cleared, position and facing of the
// player.
void placeAtPlayer(const Ref<Actor>& actor);

// Before a level is loaded or reloaded: slow motion off, the per-level
// references dropped and the player's per-level values cleared.
void resetLevelState();

}  // namespace dkv
