// The player's weapon effects among the effect actor's animations: the
// ground wave, the shot chain, the wall-building wave and the wall it
// leaves, and the orbs of the special move with their bursts.
#pragma once

namespace dkv {

class Actor;

// One tick of an effect in animation 9, 13, 16..21, 35 or 36; false for any
// other animation (nothing done).
bool updatePlayerWeaponEffect(Actor& effect);

}  // namespace dkv
