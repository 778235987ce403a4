// Random against the JDK's java.util.Random: the same seeds must give the
// same nextInt() and nextInt(bound) values, interleaved, for thousands of
// draws. The oracle is a small Java program run with the single-file launcher.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/random.h"
#include "tests/random_jdk/jdk_random.h"

namespace dkv {
namespace {

constexpr int kDraws = 2000;
const std::vector<int64_t> kSeeds = {0, 42, -1, INT64_MIN, INT64_MAX, 0x5DEECE66DLL, 1234567890123456789LL};
const std::vector<int32_t> kBounds = {1, 2, 7, 10, 16, 100, 1000, 1 << 30, (1 << 30) + 1, 0x7FFFFFFF, 1500000001};

TEST(RandomJdkTest, MatchesJavaUtilRandom) {
    if (!test::haveJava()) GTEST_SKIP() << "java (JDK 11+) not found on PATH; the java.util.Random oracle is unavailable";
    std::string error;
    const std::vector<int64_t> expected = test::jdkRandomDraws(kDraws, kBounds, kSeeds, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(expected.size(), kSeeds.size() * kDraws * 2);

    size_t k = 0;
    for (int64_t seed : kSeeds) {
        Random r(seed);
        for (int i = 0; i < kDraws; ++i) {
            const int32_t plain = r.nextInt();
            ASSERT_EQ(plain, expected[k++]) << "seed " << seed << " draw " << i << " nextInt()";
            const int32_t bound = kBounds[static_cast<size_t>(i) % kBounds.size()];
            const int32_t bounded = r.nextInt(bound);
            ASSERT_EQ(bounded, expected[k++]) << "seed " << seed << " draw " << i << " nextInt(" << bound << ")";
            ASSERT_GE(bounded, 0);
            ASSERT_LT(bounded, bound);
        }
    }
}

}  // namespace
}  // namespace dkv
