// The beam emitters of the type-100 boss: type-39 effects of animation 30
// that circle the boss and sweep its four beams.
#pragma once

#include "actors/core/actor.h"

namespace dkv {

// One tick of an emitter (after the effect's timer and box update). Does
// nothing unless the current boss is of type 100.
void updateBeamEmitter(Actor& emitter);

}  // namespace dkv
