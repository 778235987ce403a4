// Stand-ins for services that other parts of the tree provide; each keeps
// the least behaviour the animation, painting and state-entry code and its
// tests need. Removed when the owning code joins the tree.
#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/world/actor_tables.h"
#include "game/world/cinematics.h"
#include "game/world/game_math.h"
#include "game/world/scene_painter.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "runtime/random.h"

namespace dkv {


}  // namespace dkv
