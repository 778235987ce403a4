/*
 * Integer helpers built on Java-style wrapping arithmetic: random ranges drawn from Game::random,
 * sine looked up in Game::s_sineTable with cosine as a shifted sine, two cheap distance estimates,
 * and a product scaled down by 256 with rounding.
 */
#include "game/world/game_math.h"

#include <algorithm>

#include "game/flow/game_statics.h"
#include "runtime/java_math.h"
#include "runtime/random.h"

namespace dkv {

int32_t randomRange(int32_t min, int32_t max) {
    if (min == max) return min;
    Ref<Random> random = Game::random;
    random.checked();
    const int32_t draw = random->nextInt();
    // The span wraps like Java int arithmetic; a span of -1 gives remainder 0.
    return iadd(min, irem(javaAbs(draw), isub(max, min)));
}

int32_t sinDeg(int32_t degrees) {
    // Negative angles move up by whole turns first, so -30 becomes 330.
    if (degrees < 0) degrees = iadd(degrees, imul(360, idiv(isub(359, degrees), 360)));
    const int32_t a = irem(degrees, 360);
    // The angle maps onto indices 0..255, so 90 degrees reads entry 64.
    return Game::s_sineTable[idiv(imul(a, 256), 360)];
}

int32_t cosDeg(int32_t degrees) { return sinDeg(isub(90, degrees)); }

int32_t approxDistance(int32_t dx, int32_t dy) {
    const int32_t ax = javaAbs(dx);
    const int32_t ay = javaAbs(dy);
    const int32_t mx = std::max(ax, ay);
    const int32_t mn = std::min(ax, ay);
    const int32_t k = mx < imul(16, mn) ? 967 : 1007;
    // For (3, 4) this gives (441 * 3 + 967 * 4 + 512) >> 10 = 5.
    return shr(iadd(iadd(imul(441, mn), imul(k, mx)), 512), 10);
}

int32_t octagonDistance(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return 0;
    const int32_t a = javaAbs(dx);
    const int32_t b = javaAbs(dy);
    const int32_t m = std::min(a, b);
    // This is a + b minus about 5/8 of the smaller value, so (3, 4) gives 7 - 1 - 0 + 0 = 6.
    return iadd(isub(isub(iadd(a, b), shr(m, 1)), shr(m, 2)), shr(m, 3));
}

int32_t fixedMul8(int32_t a, int32_t b) {
    // Adding 128 in 64 bits before the shift rounds to the nearest value instead of truncating.
    return l2i(lshr(ladd(lmul(a, b), 128), 8));
}

}  // namespace dkv
