// Least bodies of the operations that the bosses call and whose own code
// comes with the boss defeat and the cell blocks.
#include "actors/core/actor.h"

namespace dkv {

// No event actors to retire yet.
void Actor::clearEventActors() {}

// No cell blocks yet: nothing is created.
void Actor::spawnType61At(int32_t, int32_t, int32_t, int32_t) {}

}  // namespace dkv
