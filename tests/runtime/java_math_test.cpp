// Java arithmetic helpers: division/remainder edge cases, positiveMod, shifts;
// checked against the JDK when it is installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/java_math.h"
#include "runtime/string.h"
#include "tests/support/java_test_helpers.h"

namespace dkv {
namespace {

constexpr int32_t kMin = INT32_MIN;
constexpr int32_t kMax = INT32_MAX;

using test::raisedText;

TEST(JavaMathTest, DivisionRemainderAndPositiveModTable) {
    struct Case {
        int32_t a, b, div, rem, pmod;
    };
    // Each row holds a, b, the Java quotient, the Java remainder and positiveMod. The quotient
    // truncates toward zero and the remainder takes the sign of a. positiveMod adds b to a
    // negative remainder, with 32-bit wraparound: (-1, 5) gives -1 + 5 = 4, (-7, -3) gives -1 + -3
    // = -4, and (-1, kMin) gives -1 + kMin, which wraps to kMax. kMin / -1 wraps back to kMin,
    // with remainder 0.
    const Case cases[] = {
        {kMin, -1, kMin, 0, 0}, {-1, 5, 0, -1, 4},  {5, -1, -5, 0, 0},  {-7, -3, 2, -1, -4},
        {7, 2, 3, 1, 1},        {-7, 2, -3, -1, 1}, {7, -2, -3, 1, 1},  {kMax, -1, -kMax, 0, 0},
        {kMin, 1, kMin, 0, 0},  {kMin, kMax, -1, -1, kMax - 1},          {-1, kMin, 0, -1, kMax},
        {0, 7, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(idiv(c.a, c.b), c.div);
        EXPECT_EQ(irem(c.a, c.b), c.rem);
        EXPECT_EQ(positiveMod(c.a, c.b), c.pmod);
        // For widened 32-bit inputs the 64-bit helpers agree with C++'s own truncating `/` and
        // `%`.
        EXPECT_EQ(dkv::ldiv(c.a, c.b), int64_t(c.a) / c.b);
        EXPECT_EQ(dkv::lrem(c.a, c.b), int64_t(c.a) % c.b);
    }
    // The one 64-bit overflow case wraps to INT64_MIN, with remainder 0, rather than trapping.
    EXPECT_EQ(dkv::ldiv(INT64_MIN, -1), INT64_MIN);
    EXPECT_EQ(dkv::lrem(INT64_MIN, -1), 0);
}

TEST(JavaMathTest, ZeroDivisorRaisesArithmeticException) {
    // All three 32-bit helpers raise the JDK's exact divide-by-zero text; the 64-bit ones are only
    // checked for throwing JavaThrow.
    const char* text = "java.lang.ArithmeticException: / by zero";
    EXPECT_EQ(raisedText([] { (void)idiv(7, 0); }), text);
    EXPECT_EQ(raisedText([] { (void)irem(7, 0); }), text);
    EXPECT_EQ(raisedText([] { (void)positiveMod(-3, 0); }), text);
    EXPECT_THROW(dkv::ldiv(1, 0), JavaThrow);
    EXPECT_THROW(dkv::lrem(1, 0), JavaThrow);
}

TEST(JavaMathTest, ShiftsMaskTheirCount) {
    // Int shift counts keep their low 5 bits: 33 acts as 1, so 1 << 1 = 2.
    EXPECT_EQ(shl(1, 33), 2);
    EXPECT_EQ(shl(1, 31), kMin);
    // -1 & 31 = 31, and 3 << 31 keeps only the low bit, giving kMin.
    EXPECT_EQ(shl(3, -1), kMin);  // count 31
    EXPECT_EQ(shr(-16, 2), -4);
    EXPECT_EQ(shr(-16, 34), -4);
    // -16 is 0xFFFFFFF0, and a logical shift by 28 leaves 0xF = 15; a count of 32 masks to 0, so
    // -1 is unchanged.
    EXPECT_EQ(ushr(-16, 28), 15);
    EXPECT_EQ(ushr(-1, 32), -1);
    // Long counts keep their low 6 bits, so 65 acts as 1.
    EXPECT_EQ(lshl(1, 65), 2);
    EXPECT_EQ(lshr(INT64_MIN, 63), -1);
    EXPECT_EQ(lushr(INT64_MIN, 63), 1);
    // Negating the minimum value wraps back to itself, as in Java, for both int and long.
    EXPECT_EQ(javaAbs(kMin), kMin);
    EXPECT_EQ(javaAbs(INT64_MIN), INT64_MIN);
    EXPECT_EQ(javaAbs(-5), 5);
    // 0x10000 squared is 2^32, which wraps to 0; kMax + 1 wraps to kMin.
    EXPECT_EQ(imul(0x10000, 0x10000), 0);
    EXPECT_EQ(iadd(kMax, 1), kMin);
    // i2b keeps the low 8 bits (0xFF, signed -1), i2s keeps the low 16 (0x8000, signed -32768),
    // and i2c keeps 16 bits unsigned (0xFFFF).
    EXPECT_EQ(i2b(0x1FF), -1);
    EXPECT_EQ(i2s(0x18000), -32768);
    EXPECT_EQ(i2c(-1), char16_t(0xFFFF));
}

#ifndef _WIN32
// Runs a Java program that prints one line per input pair and compares (the
// JDK oracle runs in the native tree only).
TEST(JavaMathTest, MatchesTheJdk) {
    if (std::system("java -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "java not installed";
    // The values cover shift counts around 31, 32 and 33, negative counts, and the int extremes,
    // and every ordered pair of them is checked.
    const std::vector<int32_t> values = {0, 1, -1, 2, -2, 3, -3, 5, -5, 7, -7, 31, 32, 33, -33, 1000,
                                         -1000, 123456789, -987654321, kMax, kMin, kMax - 1, kMin + 1};
    // The Java source is written under the build tree; `mkdir -p` also succeeds when the directory
    // already exists.
    const std::string dir = std::string(DKV_BINARY_DIR) + "/tests/runtime_jdk";
    std::system(("mkdir -p '" + dir + "'").c_str());
    {
        std::ofstream src(dir + "/Oracle.java");
        src << "public class Oracle { public static void main(String[] a) {\n int[] v = {";
        for (int32_t x : values) src << (x == kMin ? "Integer.MIN_VALUE" : std::to_string(x)) << ",";
        // Each line holds, for one (x, y) pair, three int shifts and two long shifts of x * 65537;
        // when y is non-zero it adds the int and long quotient and remainder. The C++ loop below
        // must build its line field for field in the same order.
        src << "};\n StringBuilder sb = new StringBuilder();\n"
               " for (int x : v) for (int y : v) {\n"
               "  sb.append(x << y).append(' ').append(x >> y).append(' ').append(x >>> y).append(' ');\n"
               "  sb.append(((long)x * 65537L) << y).append(' ').append(((long)x * 65537L) >>> y).append(' ');\n"
               "  if (y != 0) sb.append(x / y).append(' ').append(x % y).append(' ')"
               ".append(((long)x * 65537L) / y).append(' ').append(((long)x * 65537L) % y);\n"
               "  sb.append('\\n'); }\n"
               " System.out.print(sb); } }\n";
    }
    // The single-file launcher compiles and runs Oracle.java; stderr is merged in, so a compile
    // error shows in the failure output.
    FILE* pipe = popen(("cd '" + dir + "' && java Oracle.java 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
    ASSERT_EQ(pclose(pipe), 0) << output;
    std::istringstream lines(output);
    for (int32_t x : values) {
        for (int32_t y : values) {
            std::ostringstream mine;
            // The same multiplier as on the Java side gives 64-bit values beyond int range for
            // large x.
            const int64_t lx = int64_t(x) * 65537;
            mine << shl(x, y) << ' ' << shr(x, y) << ' ' << ushr(x, y) << ' ' << lshl(lx, y) << ' ' << lushr(lx, y)
                 << ' ';
            // When y is 0, both sides end the line with the trailing space after the shifts and
            // add no division fields.
            if (y != 0) mine << idiv(x, y) << ' ' << irem(x, y) << ' ' << dkv::ldiv(lx, y) << ' ' << dkv::lrem(lx, y);
            std::string line;
            // Lines are read in the same x-then-y order in which Java wrote them, so each line
            // matches one pair.
            ASSERT_TRUE(std::getline(lines, line));
            EXPECT_EQ(mine.str(), line) << x << ", " << y;
        }
    }
}
#endif

}  // namespace
}  // namespace dkv
