// Ceiling traps (type 75) and the falling spike they drop (a type-39 effect
// of animation 55).
#pragma once

#include "actors/core/actor.h"

namespace dkv {

// One tick of a falling spike (called by the effect actor's update after
// its timer and body box are refreshed).
void updateFallingSpike(Actor& spike);

}  // namespace dkv
