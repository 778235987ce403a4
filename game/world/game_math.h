// The game's small integer helpers: a random integer in a range drawn from the
// shared generator, sine and cosine of whole degrees from the sine table, two
// quick approximations of a vector's length and the product of 8.8
// fixed-point values. Their exact integer results are part of the game's
// behaviour, so every operation wraps like Java int arithmetic.
#pragma once

#include <cstdint>

namespace dkv {

// An integer from min up to (not including) max, from one draw of
// Game::random (min + |draw| rem (max - min); |INT_MIN| stays negative).
// min == max returns min and draws nothing; every other call draws exactly
// once, even when only one result is possible (7, 8). max below min gives
// values from min upward (5, 0 gives 5..9). Every caller uses this one rule.
int32_t randomRange(int32_t min, int32_t max);

// Entry (a * 256) / 360 of Game::s_sineTable, a being the angle brought into
// 0..359. Raises NullPointerException when no table is loaded.
int32_t sinDeg(int32_t degrees);
// sinDeg(90 - degrees).
int32_t cosDeg(int32_t degrees);

// (441 * min + k * max + 512) >> 10 of |dx| and |dy|, k = 967 when
// max < 16 * min, else 1007.
int32_t approxDistance(int32_t dx, int32_t dy);
// Octagonal approximation: 0 for (0, 0); else a + b - m/2 - m/4 + m/8 with
// a = |dx|, b = |dy|, m = min(a, b) (shifts, not divisions).
int32_t octagonDistance(int32_t dx, int32_t dy);

// (a * b + 128) >> 8 in 64 bits, low 32 bits: the rounded product of two 8.8
// values.
int32_t fixedMul8(int32_t a, int32_t b);

}  // namespace dkv
