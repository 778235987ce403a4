// The game's integer helpers: randomRange against java.util.Random and Java
// int arithmetic run by the JDK, the sine-table lookup, the two distance
// approximations and the 8.8 product.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/flow/game_statics.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"
#include "runtime/random.h"
#include "tests/support/java_test_helpers.h"

namespace dkv {
namespace {

// One pair of bounds for randomRange; min may equal or exceed max, and max - min may overflow.
struct Range {
    int32_t min, max;
};

// Ranges of every kind: ordinary, one value, empty, reversed, and spans that
// wrap (INT_MIN .. INT_MAX has span -1).
const std::vector<Range> kRanges = {
    {0, 5},   {7, 8},   {3, 3},        {5, 0},      {-5, 5},          {10, 9},        {-1, 2},
    {9, 12},  {0, 100}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {0, INT_MIN}, {-100, -100}, {1, 1 << 30},
};
// The seeds include zero, a negative value and values wider than 32 bits.
const std::vector<int64_t> kSeeds = {0, 42, -7, 0x5DEECE66DLL, 987654321987LL};
// The angles include exact multiples of 360, negatives and the int extremes, so normalising a
// negative angle is tested right up to INT_MIN.
const std::vector<int32_t> kAngles = {0,   1,    89,   90,  180,  270,     359,     360,      361,  719,
                                      -1,  -90,  -359, -360, -361, -1000, INT_MAX, INT_MIN, INT_MIN + 1};
// Forty passes over every range for each seed, which gives many draws per range.
constexpr int kRounds = 40;

// The JDK computes, for each seed, kRounds passes over the ranges with
// java.util.Random and Java int arithmetic (one draw per call unless
// min == max), then the generator's next value; then the sine-table index of
// each angle.
const char* kOracle = R"(
import java.util.Random;
public class RangeOracle {
    static int range(Random r, int min, int max) {
        if (min == max) return min;
        return min + Math.abs(r.nextInt()) % (max - min);
    }
    static int sineIndex(int d) {
        if (d < 0) d = d + 360 * ((359 - d) / 360);
        int a = d % 360;
        return (a * 256) / 360;
    }
    public static void main(String[] args) {
        int rounds = Integer.parseInt(args[0]);
        String[] p = args[1].split(",");
        String[] s = args[2].split(",");
        String[] g = args[3].split(",");
        StringBuilder out = new StringBuilder();
        for (String seed : s) {
            Random r = new Random(Long.parseLong(seed));
            for (int k = 0; k < rounds; k++)
                for (int i = 0; i < p.length; i += 2)
                    out.append(range(r, Integer.parseInt(p[i]), Integer.parseInt(p[i + 1]))).append('\n');
            out.append(r.nextInt()).append('\n');
        }
        for (String a : g) out.append(sineIndex(Integer.parseInt(a))).append('\n');
        System.out.print(out);
    }
}
)";

// `command -v` exits 0 only when the shell finds java on PATH, and std::system returns that
// status.
bool haveJava() { return std::system("command -v java > /dev/null 2>&1") == 0; }

// Joins the values with commas, the form the oracle splits with split(",").
template <class T>
std::string joined(const std::vector<T>& v) {
    std::ostringstream o;
    for (size_t i = 0; i < v.size(); ++i) o << (i ? "," : "") << v[i];
    return o.str();
}

// Writes the oracle source into a new temporary directory, runs it with java, and parses every
// integer it prints; on failure it returns an empty vector and sets error.
std::vector<int64_t> runOracle(std::string& error) {
    // mkdtemp overwrites the XXXXXX in place, so the template has to be a writable array, not a
    // string literal.
    char dir[] = "/tmp/dkv_world_math_XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        error = "mkdtemp failed";
        return {};
    }
    const std::string source = std::string(dir) + "/RangeOracle.java";
    // The temporary stream is flushed and closed at the end of this statement, before java reads
    // the file.
    std::ofstream(source) << kOracle;
    std::vector<int32_t> pairs;
    for (const Range& r : kRanges) {
        pairs.push_back(r.min);
        pairs.push_back(r.max);
    }
    std::ostringstream cmd;
    cmd << "java " << source << " " << kRounds << " " << joined(pairs) << " " << joined(kSeeds) << " "
        << joined(kAngles) << " 2>&1";
    std::string text;
    if (FILE* p = popen(cmd.str().c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
        // A non-zero exit keeps at most the first 500 characters of output in the message.
        if (pclose(p) != 0) error = "java failed: " + text.substr(0, 500);
    } else {
        error = "popen failed";
    }
    // The source file and directory are removed on every path once java has run or failed to
    // start.
    std::remove(source.c_str());
    rmdir(dir);
    std::vector<int64_t> values;
    if (!error.empty()) return values;
    std::istringstream in(text);
    int64_t v;
    while (in >> v) values.push_back(v);
    return values;
}

// A sine table whose entry i is 1000 + i, so that a result names its index.
void loadIndexTable() {
    // 256 entries, the same table size the oracle's (a * 256) / 360 indexes into.
    Game::s_sineTable = newIntArray(256);
    for (int32_t i = 0; i < 256; ++i) Game::s_sineTable[i] = 1000 + i;
}

TEST(WorldMathTest, RandomRangeAndSineIndexMatchTheJdk) {
    if (!haveJava()) GTEST_SKIP() << "java (JDK 11+) not found on PATH; the java.util.Random oracle is unavailable";
    std::string error;
    const std::vector<int64_t> expected = runOracle(error);
    ASSERT_TRUE(error.empty()) << error;
    // Each seed gives 40 × 14 range results plus one trailing draw, then one value per angle: 5 ×
    // 561 + 19 = 2824.
    ASSERT_EQ(expected.size(), kSeeds.size() * (kRounds * kRanges.size() + 1) + kAngles.size());
    size_t k = 0;
    for (int64_t seed : kSeeds) {
        // A fresh generator for each seed, matching the oracle's new Random(seed).
        Game::random = make<Random>(seed);
        for (int round = 0; round < kRounds; ++round) {
            for (const Range& r : kRanges) {
                // ASSERT stops at the first mismatch, because one extra or missing draw would
                // shift every later value.
                ASSERT_EQ(randomRange(r.min, r.max), expected[k++])
                    << "seed " << seed << " round " << round << " randomRange(" << r.min << ", " << r.max << ")";
            }
        }
        // The generator advanced exactly as often as the JDK's.
        ASSERT_EQ(Game::random->nextInt(), expected[k++]) << "seed " << seed;
    }
    loadIndexTable();
    // Subtracting 1000 turns the entry read back into its table index.
    for (int32_t angle : kAngles) EXPECT_EQ(sinDeg(angle) - 1000, expected[k++]) << "sinDeg(" << angle << ")";
}

TEST(WorldMathTest, RandomRangeDrawsOncePerCallExceptForAnEmptyRange) {
    Game::random = make<Random>(1234);
    Random reference(1234);
    // An equal min and max returns min without drawing, so the seed is unchanged.
    EXPECT_EQ(randomRange(3, 3), 3);
    EXPECT_EQ(Game::random->seed, reference.seed);  // untouched
    // A span of 1 always gives abs(draw) % 1 = 0, yet the draw is still taken.
    EXPECT_EQ(randomRange(7, 8), 7);
    reference.nextInt();
    EXPECT_EQ(Game::random->seed, reference.seed);  // one value consumed
    const int32_t draw = reference.nextInt();
    EXPECT_EQ(randomRange(0, 5), javaAbs(draw) % 5);
    EXPECT_EQ(Game::random->seed, reference.seed);
}

TEST(WorldMathTest, SineReadsTheTableStepOfTheAngle) {
    loadIndexTable();
    const struct {
        int32_t degrees, entry;
    } cases[] = {{0, 0}, {1, 0}, {90, 64}, {180, 128}, {270, 192}, {359, 255}, {360, 0}, {-90, 192}, {-1, 255}};
    for (const auto& c : cases) EXPECT_EQ(sinDeg(c.degrees), 1000 + c.entry) << c.degrees;
    EXPECT_EQ(sinDeg(-90), sinDeg(270));
    EXPECT_EQ(cosDeg(0), sinDeg(90));
    EXPECT_EQ(cosDeg(0), 1064);
    // These match cosDeg(d) reading the entry for 90 - d: 0 reads entry 64, 90 reads entry 0.
    EXPECT_EQ(cosDeg(90), 1000);
    // With no table loaded, sinDeg throws Java's NullPointerException instead of reading through a
    // null array.
    Game::s_sineTable = nullptr;
    EXPECT_EQ(test::thrownClass([] { sinDeg(10); }), "java.lang.NullPointerException");
}

TEST(WorldMathTest, DistanceApproximations) {
    const struct {
        int32_t dx, dy, approx, octagon;
    } cases[] = {
        {3, 4, 5, 6},        // (441*3 + 967*4 + 512) >> 10; 3 + 4 - 1 - 0 + 0
        {0, 100, 98, 100},   // (1007*100 + 512) >> 10
        {-3, -4, 5, 6},      // signs do not matter
        {15, 1, 15, 16},     // 15 < 16: k 967 -> 15458 >> 10; 16 - 0 - 0 + 0
        {16, 1, 16, 17},     // 16 is not below 16: k 1007 -> 17065 >> 10
        {10, 10, 14, 14},    // (4410 + 9670 + 512) >> 10; 20 - 5 - 2 + 1
        {8, -8, 11, 11},     // (3528 + 7736 + 512) >> 10 = 11; 16 - 4 - 2 + 1
        {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Both approximations use the same pair, so their rounding can be compared on the same
        // inputs.
        EXPECT_EQ(approxDistance(c.dx, c.dy), c.approx) << c.dx << ", " << c.dy;
        EXPECT_EQ(octagonDistance(c.dx, c.dy), c.octagon) << c.dx << ", " << c.dy;
    }
}

// 8.8 fixed point: the 64-bit product plus 128, shifted right by 8 and cut to 32 bits. For
// example, 384 × 384 = 147456, then (147456 + 128) >> 8 = 576.
TEST(WorldMathTest, FixedPointProductRoundsHalvesUp) {
    const struct {
        int32_t a, b, product;
    } cases[] = {
        {384, 384, 576},          // 1.5 * 1.5 = 2.25
        {-1, 128, 0},             // -0.5/256 rounds up to 0
        {-1, 129, -1},
        {256, -300, -300},
        {65536, 65536, 1 << 24},  // needs 64 bits before the shift
        {1 << 20, 1 << 20, 0},    // 2^32 keeps its low 32 bits: 0
    };
    for (const auto& c : cases) EXPECT_EQ(fixedMul8(c.a, c.b), c.product) << c.a << " * " << c.b;
}

}  // namespace
}  // namespace dkv
