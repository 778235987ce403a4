// The game core relies on Java arithmetic from two compiler flags: signed
// overflow wraps (-fwrapv) and a*b+c is never fused into one rounding
// (-ffp-contract=off). Each check below is written so that the optimiser
// changes its result when the flag is missing.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

// Without -fwrapv the compiler may assume x + 1 never overflows and folds
// this to false.
__attribute__((noinline)) bool incrementWraps(int32_t x) { return x + 1 < x; }

// Compiled for a CPU with fused multiply-add, so that without
// -ffp-contract=off the compiler turns a*b+c into one fused operation.
__attribute__((noinline, target("fma"))) double multiplyAdd(double a, double b, double c) { return a * b + c; }

TEST(BuildFlags, SignedOverflowWrapsLikeJava) {
    volatile int32_t max = INT_MAX;
    EXPECT_TRUE(incrementWraps(max));
    volatile int32_t min = INT_MIN;
    EXPECT_FALSE(incrementWraps(min));
}

TEST(BuildFlags, MultiplyAddRoundsTwice) {
    if (!__builtin_cpu_supports("fma")) GTEST_SKIP() << "this CPU has no fused multiply-add instruction";
    // a*b = 1 - 2^-54 exactly, which rounds to 1.0: the sum is 0 with two
    // roundings and -2^-54 with one.
    volatile double a = 1.0 + 0x1p-27, b = 1.0 - 0x1p-27, c = -1.0;
    EXPECT_EQ(multiplyAdd(a, b, c), 0.0);
}

}  // namespace
