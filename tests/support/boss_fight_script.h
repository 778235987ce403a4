// Input-script lines that fight the charger boss of generated level 8 to its
// defeat. The level opens on the boss's arena: the player walks up until the
// boss wakes, steps back toward the arena's left end, and then only strikes,
// every fourth tick. The boss charges across the arena into the map's edge
// and is stunned there, dashes back at the player and leaps from its wall;
// the strikes land while it is stunned or recovering, and the same presses
// free the player from its grab. It falls after about 2,000 ticks.
#pragma once

#include <string>

#include "tests/support/harness_process.h"

namespace dkv::test {

// Ticks after the first tick of play by which the defeat overlay has ended
// (it runs from about 1,980 to 2,050 ticks after it).
inline constexpr int kBossFightTicks = 2100;

// The fight's lines, from `playAt`, the first tick of play on level 8.
inline std::string bossFightScript(int playAt) {
    std::string s;
    s += std::to_string(playAt) + " + -4\n";  // right, until the boss wakes
    s += std::to_string(playAt + 25) + " - -4\n";
    s += std::to_string(playAt + 120) + " + -3\n";  // back left, away from its charge
    s += std::to_string(playAt + 145) + " - -3\n";
    for (int t = playAt + 146; t < playAt + kBossFightTicks; t += 4) s += tapAt(t, -5);
    return s;
}

}  // namespace dkv::test
