// The game's math and random helpers.
#pragma once

#include <cstdint>

namespace dkv {

// An integer from min up to but not including max, from the shared generator.
int32_t randomRange(int32_t min, int32_t max);
// Sine of an angle in degrees, in 1/256.
int32_t sinDeg(int32_t degrees);
// Approximate length of (dx, dy).
int32_t approxDistance(int32_t dx, int32_t dy);

}  // namespace dkv
