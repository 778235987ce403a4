// Least bodies of operations the screens call whose own code comes with the
// player's forms: they keep the screens running until that code joins.
#include "actors/core/actor.h"

namespace dkv {

// The ring draws nothing yet.
void Actor::paintRing(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

}  // namespace dkv
