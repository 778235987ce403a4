// Least bodies of operations that the pickups, hazards and rolling objects
// call and whose own code comes with the boss chain; each
// goes when its owner's definition joins.
#include "actors/core/actor.h"

namespace dkv {

// Boss chain: the segment keeps its animation.
void Actor::setSegmentAnim() {}

}  // namespace dkv
