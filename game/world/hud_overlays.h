// Overlays of the in-game frame outside the stat bars: the boss health bar
// and the letterbox bars of cinematics.
#pragma once

#include <cstdint>

#include "runtime/array.h"

namespace dkv {

// Filled length of the 170-px boss bar: 170 at full health, else the 16.16
// fixed-point 170 * hp / startHp (startHp 0 raises ArithmeticException).
int32_t bossBarFill(int32_t hitPoints, int32_t startHitPoints);
// The colour ramp of a boss bar filled `fill` px: green from 113, then the
// middle ramp from 56, the last one below.
Arr<int32_t> bossBarRamp(int32_t fill);
// The boss bar at (35, 255); nothing while the letterbox shows.
void paintBossHealthBar(int32_t hitPoints, int32_t startHitPoints);
// Moves the letterbox bars toward their target (from closed only during a
// modal event) and paints them across the logical width.
void paintLetterbox();

}  // namespace dkv
