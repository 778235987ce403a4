// Math and random utilities of the game.
#pragma once

#include <cstdint>

namespace dkv {

// min when min == max (no draw); else one draw of the shared generator.
int32_t randomRange(int32_t min, int32_t max);
// Approximate length of (dx, dy).
int32_t approxDistance(int32_t dx, int32_t dy);
// Sine table entry for an angle in degrees (256 = 1); cosDeg(a) = sinDeg(90 - a).
int32_t sinDeg(int32_t degrees);
int32_t cosDeg(int32_t degrees);

}  // namespace dkv
