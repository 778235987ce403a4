// Match copies of the DEFLATE decoder against zlib's inflate: streams written
// here with chosen lengths and distances (fixed Huffman codes), so that every
// overlapping distance, long runs, matches at the window and buffer ends and
// streams cut inside a long match are decoded by both.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "runtime/inflate.h"
#include "tests/support/inflate_stream.h"
#include "tests/inflate_zlib/zlib_oracle.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One block with the fixed codes of RFC 1951 section 3.2.6.
class FixedBlockWriter {
public:
    explicit FixedBlockWriter(bool zlibHeader = false) {
        if (zlibHeader) bytes_ = {0x78, 0x01};
        bits(1, 1);  // final block
        bits(1, 2);  // fixed Huffman codes
    }
    void literal(uint8_t b) { symbol(b); }
    void literals(const Bytes& b) {
        for (uint8_t v : b) literal(v);
    }
    void match(unsigned length, unsigned distance) {
        static const unsigned lenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const unsigned lenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const unsigned distBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                              33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                              1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        int i = 28;
        while (lenBase[i] > length) --i;
        symbol(257 + i);
        bits(length - lenBase[i], lenExtra[i]);
        int j = 29;
        while (distBase[j] > distance) --j;
        code(j, 5);
        bits(distance - distBase[j], j < 4 ? 0 : j / 2 - 1);
    }
    Bytes finish() {
        symbol(256);
        if (count_ > 0) bytes_.push_back(static_cast<uint8_t>(acc_));
        bytes_.insert(bytes_.end(), {0, 0, 0, 0});  // room for a zlib trailer (never read)
        return bytes_;
    }

private:
    void bits(uint32_t v, unsigned n) {
        acc_ |= uint64_t{v} << count_;
        count_ += n;
        while (count_ >= 8) {
            bytes_.push_back(static_cast<uint8_t>(acc_));
            acc_ >>= 8;
            count_ -= 8;
        }
    }
    void code(uint32_t c, unsigned len) {  // Huffman codes go most significant bit first
        uint32_t r = 0;
        for (unsigned i = 0; i < len; ++i) r |= ((c >> i) & 1u) << (len - 1 - i);
        bits(r, len);
    }
    void symbol(unsigned s) {
        if (s < 144) code(0x30 + s, 8);
        else if (s < 256) code(0x190 + s - 144, 9);
        else if (s < 280) code(s - 256, 7);
        else code(0xC0 + s - 280, 8);
    }
    Bytes bytes_;
    uint64_t acc_ = 0;
    unsigned count_ = 0;
};

Bytes randomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& v : b) v = static_cast<uint8_t>(rng());
    return b;
}

class InflateMatchCopy : public ::testing::Test {
protected:
    void SetUp() override {
        if (!zlib.available()) GTEST_SKIP() << "libz.so.1 not loadable: no zlib oracle";
    }
    // zlib's output of a raw stream that zlib accepts.
    Bytes reference(const Bytes& raw) {
        Bytes out;
        EXPECT_TRUE(zlib.decompress(raw, -15, out));
        return out;
    }
    dkv::test::ZlibOracle zlib;
};

// Every distance 1..17 (pattern copies, word copies, both at once) with
// short, odd and longest lengths, and runs of many longest matches. Decoded
// without a limit (fast loop), with the exact limit (the end of the output
// falls inside the last match) and one byte short (fails).
TEST_F(InflateMatchCopy, OverlappingDistancesAndLengthsMatchZlib) {
    const unsigned lengths[] = {3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 17, 23, 31, 32, 33, 64, 100, 255, 256, 257, 258};
    for (unsigned d = 1; d <= 17; ++d) {
        SCOPED_TRACE("distance " + std::to_string(d));
        FixedBlockWriter w;
        w.literals(randomBytes(d, d));
        for (unsigned len : lengths) {
            w.match(len, d);
            w.literal(static_cast<uint8_t>(len));
        }
        for (int i = 0; i < 40; ++i) w.match(258, d);
        w.match(200, d);
        const Bytes raw = w.finish();
        const Bytes expected = reference(raw);
        ASSERT_GT(expected.size(), 10000u);

        Bytes out;
        ASSERT_TRUE(dkv::inflateRaw(raw.data(), raw.size(), out));
        EXPECT_TRUE(out == expected);
        Bytes exact;
        ASSERT_TRUE(dkv::inflateRaw(raw.data(), raw.size(), exact, expected.size()));
        EXPECT_TRUE(exact == expected);
        Bytes under;
        EXPECT_FALSE(dkv::inflateRaw(raw.data(), raw.size(), under, expected.size() - 1));
        ASSERT_LE(under.size(), expected.size() - 1);
        EXPECT_TRUE(std::equal(under.begin(), under.end(), expected.begin()));
    }
}

// One match per stream that ends exactly at the output limit: the copy has
// no room past its end but the limit.
TEST_F(InflateMatchCopy, MatchEndingAtTheBufferEnd) {
    for (unsigned d = 1; d <= 17; ++d) {
        for (unsigned len : {3u, 7u, 8u, 9u, 16u, 17u, 100u, 258u}) {
            SCOPED_TRACE("distance " + std::to_string(d) + " length " + std::to_string(len));
            FixedBlockWriter w;
            w.literals(randomBytes(d, 100 + d));
            w.match(len, d);
            const Bytes raw = w.finish();
            const Bytes expected = reference(raw);
            ASSERT_EQ(expected.size(), d + len);
            Bytes out;
            ASSERT_TRUE(dkv::inflateRaw(raw.data(), raw.size(), out, expected.size()));
            EXPECT_TRUE(out == expected);
        }
    }
}

// Distances up to the start of the output and to the 32 KiB window; one byte
// further back fails in both decoders.
TEST_F(InflateMatchCopy, WindowAndStartEdges) {
    struct Case {
        const char* what;
        size_t literals;
        std::vector<std::pair<unsigned, unsigned>> matches;  // length, distance
        bool valid;
    };
    const Case cases[] = {
        {"distance reaches the first byte", 10, {{258, 10}, {258, 268}}, true},
        {"distance one past the first byte", 10, {{258, 11}}, false},
        {"long matches at distance 32768", 33000, {{258, 32768}, {258, 32768}, {3, 32768}, {258, 32767}}, true},
        {"distance 32768 at position 32767", 32767, {{10, 32768}}, false},
        {"distance 32768 at position 32768", 32768, {{258, 32768}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixedBlockWriter w;
        w.literals(randomBytes(c.literals, 7));
        for (auto [len, dist] : c.matches) w.match(len, dist);
        const Bytes raw = w.finish();
        Bytes expected;
        EXPECT_EQ(zlib.decompress(raw, -15, expected), c.valid);
        Bytes out;
        EXPECT_EQ(dkv::inflateRaw(raw.data(), raw.size(), out), c.valid);
        if (c.valid) {
            EXPECT_TRUE(out == expected);
        } else {
            ASSERT_LE(out.size(), expected.size() + 258);
            EXPECT_TRUE(std::equal(out.begin(), out.begin() + std::min(out.size(), expected.size()), expected.begin()));
        }
    }
}

// A stream cut at every byte inside a run of longest matches: zlib does not
// reach the end, nor do we, and what we appended is a prefix of the output.
TEST_F(InflateMatchCopy, CutInsideLongMatches) {
    for (unsigned d : {1u, 3u, 4u, 8u, 17u, 300u}) {
        SCOPED_TRACE("distance " + std::to_string(d));
        FixedBlockWriter w;
        w.literals(randomBytes(300, d));
        for (int i = 0; i < 30; ++i) w.match(258, d);
        w.literal(1);
        Bytes raw = w.finish();
        raw.resize(raw.size() - 4);  // no trailer in a raw stream
        const Bytes expected = reference(raw);
        for (size_t cut = 0; cut < raw.size(); ++cut) {
            const Bytes part(raw.begin(), raw.begin() + cut);
            Bytes zlibOut;
            ASSERT_FALSE(zlib.decompress(part, -15, zlibOut)) << cut;
            Bytes out;
            ASSERT_FALSE(dkv::inflateRaw(part.data(), part.size(), out)) << cut;
            ASSERT_LE(out.size(), expected.size()) << cut;
            ASSERT_TRUE(std::equal(out.begin(), out.end(), expected.begin())) << cut;
        }
    }
}

// Through the window (a 4 KiB batch) runs of long matches keep copying from
// the history kept at each slide; into caller memory of exactly the output's
// size the last matches are copied without overshoot.
TEST_F(InflateMatchCopy, StreamAndIntoMemoryThroughLongRuns) {
    for (unsigned d : {1u, 4u, 13u, 32768u}) {
        SCOPED_TRACE("distance " + std::to_string(d));
        FixedBlockWriter w(true);
        w.literals(randomBytes(d < 1000 ? 1000 : 40000, d));
        for (int i = 0; i < 2000; ++i) w.match(i % 7 == 0 ? 100 + i % 150 : 258, d);
        const Bytes stream = w.finish();
        Bytes expected;
        ASSERT_TRUE(zlib.decompress(Bytes(stream.begin() + 2, stream.end()), -15, expected));
        ASSERT_GT(expected.size(), 400000u);
        for (size_t record : {size_t{1}, size_t{5000}}) {
            const dkv::InflatePiece piece{stream.data(), stream.size()};
            dkv::test::RecordSink sink(record);
            ASSERT_TRUE(dkv::test::inflatePieces({piece}, sink, 4096)) << record;
            EXPECT_TRUE(sink.out == Bytes(expected.begin(), expected.begin() + sink.total)) << record;
            EXPECT_EQ(sink.total, expected.size() - expected.size() % record);
        }
        Bytes into(expected.size());
        size_t produced = 0;
        ASSERT_TRUE(dkv::inflateInto(stream.data(), stream.size(), true, into.data(), into.size(), produced));
        EXPECT_TRUE(into == expected);
        const Bytes cut(stream.begin(), stream.begin() + stream.size() / 2);
        const dkv::InflatePiece half{cut.data(), cut.size()};
        dkv::test::RecordSink sink(1, 5000);
        EXPECT_FALSE(dkv::test::inflatePieces({half}, sink, 4096));
    }
}

}  // namespace
