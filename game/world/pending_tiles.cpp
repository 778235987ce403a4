// Stand-ins for Actor operations the camera calls that are built with the
// actor code; removed when that code joins.
#include "actors/core/actor.h"

namespace dkv {

// Stand-in for the actor tile collision: no slope and no carry under the player.
bool Actor::slopeMoveTest(bool) { return false; }

}  // namespace dkv
