// Least bodies of the world services of pending_levels.h, one each, until
// their owners' code joins.
#include "game/world/pending_levels.h"

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/level_data.h"
#include "runtime/java_math.h"
#include "runtime/random.h"

namespace dkv {

}  // namespace dkv
