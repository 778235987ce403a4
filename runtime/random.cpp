#include "runtime/random.h"

namespace dkv {

namespace {
constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kAddend = 0xBULL;
constexpr uint64_t kMask = (uint64_t(1) << 48) - 1;
}  // namespace

Random::Random(int64_t s) noexcept
    : seed(static_cast<int64_t>((static_cast<uint64_t>(s) ^ kMultiplier) & kMask)) {}

int32_t Random::next(int bits) noexcept {
    // Unsigned arithmetic: the product wraps modulo 2^64 and only the low 48
    // bits are kept.
    const uint64_t s = (static_cast<uint64_t>(seed) * kMultiplier + kAddend) & kMask;
    seed = static_cast<int64_t>(s);
    return static_cast<int32_t>(static_cast<uint32_t>(s >> (48 - bits)));
}

int32_t Random::nextInt() noexcept { return next(32); }

int32_t Random::nextInt(int32_t bound) {
    if (bound <= 0) throwJava("java.lang.IllegalArgumentException", "bound must be positive");
    if ((bound & -bound) == bound)  // power of two: the high bits
        return static_cast<int32_t>((int64_t(bound) * int64_t(next(31))) >> 31);
    int32_t bits;
    int32_t val;
    do {
        bits = next(31);
        val = bits % bound;
        // Java: bits - val + (bound - 1) < 0 (wrapping) rejects the last,
        // incomplete block of values.
    } while (static_cast<int32_t>(static_cast<uint32_t>(bits) - static_cast<uint32_t>(val) +
                                  static_cast<uint32_t>(bound - 1)) < 0);
    return val;
}

}  // namespace dkv
