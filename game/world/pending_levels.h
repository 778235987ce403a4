// World services the level code calls whose own code comes with other parts
// of the world (the loading screen). Declared here
// with the signatures of their owners; pending_levels.cpp holds the least
// body that keeps the game running until each owner's definition joins.
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/object.h"
#include "game/world/camera.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "game/world/wide_screen.h"

namespace dkv {

class Graphics;


}  // namespace dkv
