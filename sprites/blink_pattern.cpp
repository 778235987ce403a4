/*
 * Gives a frame index by taking the counter modulo the period of the chosen pattern.
 */
#include "sprites/blink_pattern.h"

namespace dkv {

int32_t blinkPatternFrame(int32_t counter, int32_t pattern) {
    switch (pattern) {
        case 0: {
            static const int32_t frames[5] = {0, 0, 1, 2, 2};
            const int32_t r = counter % 5;
            return r < 0 ? 0 : frames[r];
        }
        case 1: {
            const int32_t r = counter % 14;
            // For example, counter 12 gives r 12, which is frame 3.
            return r < 10 ? 0 : r - 9;
        }
        case 2: {
            const int32_t r = counter % 16;
            return r < 0 ? 0 : r / 4;
        }
        default:
            return 0;
    }
}

}  // namespace dkv
