// java.util.Random's generator written out from its published definition
// (the 48-bit linear congruential sequence), for tests that check the draws
// the game makes of its shared generator without running the JDK.
#pragma once

#include <cstdint>

namespace dkv::test {

struct JdkRandom {
    uint64_t seed;
    explicit JdkRandom(int64_t s) : seed((static_cast<uint64_t>(s) ^ 0x5DEECE66DULL) & ((1ULL << 48) - 1)) {}
    int32_t nextInt() {
        seed = (seed * 0x5DEECE66DULL + 0xBULL) & ((1ULL << 48) - 1);
        return static_cast<int32_t>(static_cast<uint32_t>(seed >> 16));
    }
    // The absolute value of the next draw (INT32_MIN stays as it is).
    int32_t nextAbs() {
        const int32_t v = nextInt();
        return v == INT32_MIN ? v : (v < 0 ? -v : v);
    }
};

}  // namespace dkv::test
