// LZMA decoder against Python's lzma (liblzma) as the reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/game_statics.h"
#include "game/world/lzma_decoder.h"
#include "runtime/string.h"
#include "tests/packs/vectors.h"

namespace dkv {
namespace {

using test::lzmaVectorDir;
using test::readFileBytes;
using test::toByteArray;
using test::toBytes;

std::string thrownClass(const std::vector<uint8_t>& input) {
    return test::thrownClass([&] { lzmaDecompress(toByteArray(input)); });
}

std::string thrownText(const std::vector<uint8_t>& input) {
    return test::raisedText([&] { lzmaDecompress(toByteArray(input)); }, "none");
}

std::vector<uint8_t> header(uint8_t props, uint32_t sizeLow, uint32_t sizeHigh = 0) {
    std::vector<uint8_t> h = {props, 0, 0, 1, 0};
    for (int i = 0; i < 4; ++i) h.push_back(static_cast<uint8_t>(sizeLow >> (8 * i)));
    for (int i = 0; i < 4; ++i) h.push_back(static_cast<uint8_t>(sizeHigh >> (8 * i)));
    return h;
}

class LzmaVectors : public ::testing::TestWithParam<const char*> {};

// Reads the compressed .in and Python's .out for one vector name, then checks that the decoder
// reproduces the .out bytes exactly.
TEST_P(LzmaVectors, MatchesReference) {
    const std::string& dir = lzmaVectorDir();
    if (dir.empty()) GTEST_SKIP() << "python3 with the lzma module is not available";
    const std::string name = GetParam();
    std::vector<uint8_t> input = readFileBytes(dir + "/" + name + ".in");
    std::vector<uint8_t> expected = readFileBytes(dir + "/" + name + ".out");
    // A valid stream is at least the 13-byte header: props, a four-byte dictionary size and an
    // eight-byte uncompressed size.
    ASSERT_GE(input.size(), 13u);

    lzmaDecompress(toByteArray(input));
    // The decoder leaves its result in a static. It is taken and cleared here so that the next
    // case does not start with it.
    Arr<int8_t> out = Game::s_lzmaOutput;
    Game::s_lzmaOutput = nullptr;
    ASSERT_FALSE(out.isNull());
    EXPECT_EQ(toBytes(out), expected);
    // The table and the input are dropped after each decode.
    EXPECT_TRUE(Game::s_lzmaProbs.isNull());
    EXPECT_TRUE(Game::s_lzmaInput.isNull());
}

INSTANTIATE_TEST_SUITE_P(Cases, LzmaVectors,
                         ::testing::Values("empty", "one", "random64k", "repetitive", "lowentropy", "props_302",
                                           "props_044", "props_400", "props_111", "props_020", "highsize",
                                           "periodic", "periodic_short"));

class LzmaTruncated : public ::testing::TestWithParam<const char*> {};

// The bodies end early (several of them inside a long match).
TEST_P(LzmaTruncated, AgreesWithReferenceOnWhatItCanDecode) {
    const std::string& dir = lzmaVectorDir();
    if (dir.empty()) GTEST_SKIP() << "python3 with the lzma module is not available";
    const std::string name = GetParam();
    std::vector<uint8_t> input = readFileBytes(dir + "/" + name + ".in");
    std::vector<uint8_t> prefix = readFileBytes(dir + "/" + name + ".out");
    ASSERT_GT(prefix.size(), 1000u);
    // The low 32 bits of the uncompressed size, little-endian from header bytes 5..8. For example,
    // bytes 00 10 00 00 give 4096.
    const uint32_t size = uint32_t(input[5]) | uint32_t(input[6]) << 8 | uint32_t(input[7]) << 16 |
                          uint32_t(input[8]) << 24;
    // Missing bytes read as 255: the decode either fills the whole output or
    // meets a distance outside the output; it never reads out of bounds.
    std::string outcome = "full";
    // A decode that raises is still checked below. The exception's class name becomes the outcome.
    try {
        lzmaDecompress(toByteArray(input));
    } catch (const JavaThrow& t) {
        outcome = t.exception->className;
    }
    EXPECT_TRUE(outcome == "full" || outcome == "java.lang.ArrayIndexOutOfBoundsException") << outcome;
    Arr<int8_t> out = Game::s_lzmaOutput;
    Game::s_lzmaOutput = nullptr;
    // The output array is sized from the header before decoding, so it has the full length even
    // when the decode stopped early.
    ASSERT_EQ(out->length, int32_t(size));
    std::vector<uint8_t> got = toBytes(out);
    // Only the prefix that the reference could decode is compared; the rest of the output is
    // ignored.
    got.resize(prefix.size());
    EXPECT_EQ(got, prefix);
}

INSTANTIATE_TEST_SUITE_P(Cases, LzmaTruncated,
                         ::testing::Values("truncated", "periodic_cut1", "periodic_cut2", "periodic_cut3",
                                           "periodic_cut4", "periodic_cut5", "periodic_cut6", "periodic_cut7"));

TEST(Lzma, DamagedStreamsEndInOutputOrIndexException) {
    const std::string& dir = lzmaVectorDir();
    if (dir.empty()) GTEST_SKIP() << "python3 with the lzma module is not available";
    const std::vector<uint8_t> good = readFileBytes(dir + "/props_044.in");
    uint32_t seed = 12345;
    // A fixed-seed linear congruential generator, so every run damages the stream in the same way.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bad = good;
        const int flips = 1 + int(next() % 4);
        for (int i = 0; i < flips; ++i) {
            // Positions start at 13, so the header stays intact and only body bytes are changed.
            const uint32_t at = 13 + next() % uint32_t(bad.size() - 13);
            bad[at] = static_cast<uint8_t>(next() >> 16);
        }
        // Every third round also cuts the body at a random length, which may leave only the
        // header.
        if (round % 3 == 0) bad.resize(13 + next() % uint32_t(bad.size() - 13));
        const std::string outcome = thrownClass(bad);
        EXPECT_TRUE(outcome == "none" || outcome == "java.lang.ArrayIndexOutOfBoundsException") << outcome;
        // Clears the static output between rounds, whichever way the decode ended.
        Game::s_lzmaOutput = nullptr;
    }
}

TEST(Lzma, FailuresRaiseJavaExceptions) {
    struct Case {
        const char* what;
        std::vector<uint8_t> input;
        const char* thrown;
    };
    // The header is cut to 12 bytes, one short of a full header.
    std::vector<uint8_t> twelve = header(93, 4);
    twelve.resize(12);
    // "size -1" sets all 64 size bits. 0x80000000 is negative as a signed 32-bit size. 0x7FFFFFFF
    // is positive but too large to allocate.
    const Case cases[] = {
        {"no bytes", {}, "java.lang.NegativeArraySizeException"},
        {"12 bytes", twelve, "java.lang.NegativeArraySizeException"},
        {"size -1", header(93, 0xFFFFFFFFu, 0xFFFFFFFFu), "java.lang.NegativeArraySizeException"},
        {"size 2^31", header(93, 0x80000000u), "java.lang.NegativeArraySizeException"},
        {"size beyond the array limit", header(93, 0x7FFFFFFFu), "java.lang.OutOfMemoryError"},
    };
    for (const Case& c : cases) EXPECT_EQ(thrownClass(c.input), c.thrown) << c.what;
    try {
        // A null array, as opposed to an empty one, must raise NullPointerException rather than a
        // size error.
        lzmaDecompress(Arr<int8_t>());
        ADD_FAILURE() << "null data decoded";
    } catch (const JavaThrow& t) {
        EXPECT_STREQ(t.exception->className, "java.lang.NullPointerException");
    }
}

TEST(Lzma, DistanceBeforeStartRaisesIndexException) {
    // A body of 0xFF bytes (or none at all: missing bytes read as 255) makes
    // every bit 1: the first packet repeats the distance rep3 = 1 at
    // position 0, index -1.
    std::vector<uint8_t> allOnes = header(93, 10);
    allOnes.insert(allOnes.end(), 8, 0xFF);
    // These statics are set to -7 first, so the checks after the exception show values that the
    // decoder stored back, not leftovers from an earlier test.
    Game::s_lzmaInPos = -7;
    Game::s_lzmaRange = -7;
    EXPECT_EQ(thrownText(allOnes), "java.lang.ArrayIndexOutOfBoundsException: -1 (length 10)");
    // The range decoder's state at the exception is stored back: the five
    // bytes of the start and more were read, the range is a 32-bit value.
    EXPECT_GE(Game::s_lzmaInPos, 5);
    EXPECT_GE(Game::s_lzmaRange, 0);
    EXPECT_LE(Game::s_lzmaRange, 0xFFFFFFFFLL);
    // A header with no body at all gives the same exception text as the 0xFF body.
    EXPECT_EQ(thrownText(header(93, 10)), "java.lang.ArrayIndexOutOfBoundsException: -1 (length 10)");
    Game::s_lzmaOutput = nullptr;
}

TEST(Lzma, ZeroBodyGivesZeroLiterals) {
    // Code 0 decodes every bit as 0: literals only, all of them 0. Also the
    // largest table the properties can ask for (lc 8, lp 4).
    for (uint8_t props : {uint8_t(93), uint8_t(8 + 4 * 9 + 0 * 45), uint8_t(255)}) {
        std::vector<uint8_t> input = header(props, 300);
        // 4000 zero bytes is more body than 300 literals need, so the input never runs out.
        input.insert(input.end(), 4000, 0x00);
        // ASSERT stops the loop on a failed decode before the output is read.
        ASSERT_EQ(thrownText(input), "none") << int(props);
        Arr<int8_t> out = Game::s_lzmaOutput;
        Game::s_lzmaOutput = nullptr;
        EXPECT_EQ(toBytes(out), std::vector<uint8_t>(300, 0)) << int(props);
    }
}

// With an uncompressed size of 0, only the range decoder's start is read and no packet is decoded.
TEST(Lzma, SizeZeroReadsOnlyTheFirstFiveBytes) {
    std::vector<uint8_t> input = header(93, 0);
    input.insert(input.end(), {0, 1, 2, 3, 4, 5, 6, 7});
    lzmaDecompress(toByteArray(input));
    EXPECT_EQ(Game::s_lzmaOutput->length, 0);
    EXPECT_EQ(Game::s_lzmaInPos, 5);
    // The five start bytes 0, 1, 2, 3, 4 form the initial code, read big-endian as 0x0001020304.
    // The position stops at 5, so the remaining bytes stay unread.
    EXPECT_EQ(Game::s_lzmaCode, 0x0001020304LL);
    // The range starts at its full 32-bit value, and no decode step narrowed it.
    EXPECT_EQ(Game::s_lzmaRange, 0xFFFFFFFFLL);
    Game::s_lzmaOutput = nullptr;
}

}  // namespace
}  // namespace dkv
