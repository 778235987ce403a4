// Blink patterns: the frame index of a blinking or pulsing element (menu
// markers, inline text icons, actors) from a running counter.
#pragma once

#include <cstdint>

namespace dkv {

// Pattern 0 (period 5): 0 0 1 2 2; pattern 1 (period 14): ten 0s, then
// 1 2 3 4; pattern 2 (period 16): 0 1 2 3, four counts each; any other
// pattern 0. A negative counter gives frame 0.
int32_t blinkPatternFrame(int32_t counter, int32_t pattern);

}  // namespace dkv
