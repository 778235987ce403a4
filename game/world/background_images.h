// The translucent light shapes some levels use (slanted rays and narrow
// glowing strips): built at load time into s_backgroundImages (Image[11]),
// drawn by actor paint routines.
#pragma once

#include <cstdint>

#include "runtime/array.h"

namespace dkv {

// A new s_backgroundImages for `levelIndex`: images 0..3 (rays) on levels
// 0, 1, 5 and 6, images 4..10 (strips) on levels 2, 3, 5, 6, 7 and 8.
void buildBackgroundImages();

// Fills part of `pixels` (row length `stride`) with `rgb` under an alpha
// ramp in 8.8 fixed point. Rows mode when x1 == x2 (size1 = row width):
// y2 - y1 rows from alpha1, rising for the first two thirds and falling
// after, faded over four pixels at each side; y2 == y1 raises
// ArithmeticException. Columns mode otherwise: x2 - x1 columns from x1,
// slanted from y1 toward y2, heights size1 to size2, alpha alpha1 to alpha2.
void fillGradient(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t alpha1, int32_t alpha2, int32_t size1,
                  int32_t size2, const Arr<int32_t>& pixels, int32_t stride, int32_t rgb);

}  // namespace dkv
