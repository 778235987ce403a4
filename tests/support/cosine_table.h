// The angle table as the data set holds it ("/22"): 256 entries of
// 256 cos(2 pi i / 256), rounded half away from zero, installed as the game's
// sine table for tests that run without the data set.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "game/flow/game_statics.h"

namespace dkv::test {

inline void installCosineTable() {
    Game::s_sineTable = newIntArray(256);
    for (int32_t i = 0; i < 256; ++i) {
        const double v = 256.0 * std::cos(2.0 * std::numbers::pi * i / 256.0);
        Game::s_sineTable[i] = static_cast<int32_t>(v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5));
    }
}

// A table of 256 sin(2 pi i / 256), rounded, in the same place, for tests
// that want the angles a quarter turn on: cosDeg then reads 256 at 0 (and
// 360) degrees, 0 at 90 and 270, -256 at 180.
inline void installSineTable() {
    Game::s_sineTable = newIntArray(256);
    for (int32_t i = 0; i < 256; ++i) {
        Game::s_sineTable[i] = static_cast<int32_t>(std::lround(256.0 * std::sin(2.0 * std::numbers::pi * i / 256.0)));
    }
}

}  // namespace dkv::test
