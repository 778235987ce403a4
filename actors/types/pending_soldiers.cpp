// Least bodies of operations the soldiers and flyers call whose own code
// comes with the small level objects: they keep the game running until that
// code joins.
#include "actors/core/actor.h"

namespace dkv {

// The off-screen warning marker of vertical levels: none is shown yet.
void Actor::spawnLevelKind2Effect(int32_t /*range*/) {}

}  // namespace dkv
