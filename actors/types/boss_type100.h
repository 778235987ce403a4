// The parts of the type-100 boss that other actor code runs.
#pragma once

#include "actors/core/actor.h"

namespace dkv {

// Per-tick behaviour of a beam emitter of the type-100 boss (type-39 effect
// with animation 30): grows out of the boss, sweeps and ends the beam
// attack; keeps its beam end where the ray from the boss stops.
void updateBeamEmitter(Actor& e);

}  // namespace dkv
