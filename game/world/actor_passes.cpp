#include "game/world/actor_passes.h"

namespace dkv {

// The per-actor update joins with the actor behaviour; until then no level
// can be loaded and the update list is empty.
void updateActors() {}

}  // namespace dkv
