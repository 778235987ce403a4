// Services the cinematic runner and the level restore call whose own code
// comes with the modal events and the level-9 boss behaviour; pending_cine.cpp
// holds the least body of each until its owner's code joins.
#pragma once

#include <cstdint>

#include "actors/core/actor_combat.h"
#include "game/world/modal_events.h"

namespace dkv {

// Modal events: starts modal event `type`.
// Slow motion on: one frame in `divisor` frames runs; the phase restarts.

}  // namespace dkv
