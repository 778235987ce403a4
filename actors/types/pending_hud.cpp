// Least body of the boss-defeat overlay's update, whose own code comes with
// the current-boss and defeat rules; it goes when that definition joins.
#include "actors/core/actor.h"

namespace dkv {

// Boss defeat: nothing to update yet.
void Actor::updateBossDefeat() {}

}  // namespace dkv
