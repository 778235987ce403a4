// Least bodies of operations that the pickups, hazards and rolling objects
// call and whose own code comes with the platforms and the boss chain; each
// goes when its owner's definition joins.
#include "actors/core/actor.h"

namespace dkv {

// Platforms: the player is not carried.
void Actor::collidePlatform(int32_t /*dy*/, const Arr<int32_t>& /*rect*/) {}

// Held objects: no bobbing on the holder.
void Actor::bobOnHolder() {}

// Boss chain: the segment keeps its animation.
void Actor::setSegmentAnim() {}

}  // namespace dkv
