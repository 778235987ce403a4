// Helpers of the lamps that the objects acting on lamps share.
#pragma once

#include <cstdint>

namespace dkv {

// Shade rectangle n of the level gets a kind; a number outside the level's
// table changes nothing.
void setShadeRectKindChecked(int32_t n, int32_t kind);

}  // namespace dkv
