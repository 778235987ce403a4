// Stand-ins for services built on other branches (tile layers, math,
// actor tables, animation boxes, state entry, creation, strike tests), so
// that the motion code links and can be tested on its own. Each is the
// smallest body its users need. This file goes when those branches join.
#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "runtime/java_math.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"

namespace dkv {








}  // namespace dkv
