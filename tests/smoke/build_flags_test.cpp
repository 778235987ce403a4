// The game core relies on Java integer semantics from the compiler flags:
// signed overflow wraps (-fwrapv) and floating point is not contracted.
#include <gtest/gtest.h>
#include <climits>
#include <cstdint>

namespace {

int32_t addOpaque(int32_t a, int32_t b) {
    volatile int32_t x = a;
    volatile int32_t y = b;
    return x + y;
}

TEST(BuildFlags, SignedOverflowWrapsLikeJava) {
    EXPECT_EQ(addOpaque(INT_MAX, 1), INT_MIN);
    EXPECT_EQ(addOpaque(INT_MIN, -1), INT_MAX);
    volatile int32_t m = INT_MIN;
    EXPECT_EQ(-m, INT_MIN);
}

TEST(BuildFlags, NoFusedMultiplyAdd) {
    // With contraction a*b+c is computed with one rounding and differs here.
    volatile double a = 1.0 + 0x1p-27, b = 1.0 - 0x1p-27, c = -1.0;
    double r = a * b + c;
    EXPECT_EQ(r, 0.0);
}

TEST(BuildFlags, JavaLongIs64Bits) {
    static_assert(sizeof(int64_t) == 8);
    static_assert(sizeof(char16_t) == 2);
    SUCCEED();
}

}  // namespace
