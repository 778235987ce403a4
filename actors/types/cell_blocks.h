// Cell blocks (type 61) made at run time.
#pragma once

#include <cstdint>

#include "actors/core/actor.h"

namespace dkv {

// Creates, through `creator`, a cell block of sheet 38 in animation `anim`
// at (x, y) with `cells` intact cells; its grid comes from its body box.
// Returns the block.
Ref<Actor> spawnCellBlock(Actor& creator, int32_t anim, int32_t x, int32_t y, int32_t cells);

}  // namespace dkv
