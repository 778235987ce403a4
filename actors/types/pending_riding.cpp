// Least body of a helper whose own code comes with the small level
// objects; the riding objects call it through its declaration.
#include "actors/core/actor.h"

namespace dkv {

// The actor exists and is marked dormant (flag 0x400).
bool Actor::isMarkedRemoved(const Ref<Actor>& other) { return other && (other->flags & kFlagDormant) != 0; }

}  // namespace dkv
