// DEFLATE decoder: hand-made streams for each block type and failure path,
// a dynamic-block stream made by zlib, truncation and mutation robustness.
#include "runtime/inflate.h"
#include "tests/support/inflate_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Raw DEFLATE, one final dynamic block, made by zlib (level 9) from dynamicText().
const uint8_t kDynamicStream[] = {
    0x3d, 0xd4, 0x4b, 0x6a, 0x03, 0x31, 0x14, 0x44, 0xd1, 0xad, 0x78, 0x09, 0xdd, 0xfa, 0x0b, 0x93,
    0xc5, 0x64, 0x10, 0x93, 0x49, 0x20, 0x64, 0xff, 0x83, 0xa0, 0x2a, 0xd7, 0x1d, 0x3e, 0x38, 0xd0,
    0x85, 0x2e, 0xf4, 0xeb, 0xef, 0xf3, 0xe7, 0xeb, 0x71, 0x3d, 0xbe, 0x7f, 0x3f, 0xae, 0xe7, 0x4b,
    0xc7, 0x7d, 0x8e, 0x3a, 0xdf, 0x57, 0x39, 0xd7, 0x6c, 0xef, 0xab, 0x9e, 0xeb, 0x8e, 0x6c, 0xe7,
    0x6a, 0x91, 0xfd, 0x5c, 0x2b, 0x72, 0x9c, 0xab, 0x44, 0xce, 0x73, 0xf5, 0xc8, 0x75, 0xae, 0x1d,
    0xb9, 0xf5, 0x3d, 0xbe, 0xae, 0x2d, 0x23, 0xf4, 0xf6, 0x9a, 0x5c, 0x5a, 0xd3, 0xb0, 0x9a, 0x33,
    0xb1, 0xda, 0x73, 0x83, 0x35, 0xa8, 0x83, 0xb5, 0x68, 0x81, 0x35, 0xa9, 0x80, 0xb5, 0x69, 0x80,
    0x35, 0x6a, 0xf3, 0x08, 0x1a, 0x55, 0x83, 0x8b, 0x46, 0xcd, 0xe0, 0xa2, 0x55, 0x23, 0x97, 0x46,
    0x35, 0xac, 0x46, 0x2d, 0xac, 0x46, 0xdd, 0x60, 0x8d, 0xea, 0x60, 0x8d, 0xda, 0x60, 0x8d, 0x2a,
    0x60, 0x8d, 0x1a, 0xc1, 0xf5, 0x72, 0x8c, 0xe8, 0xea, 0xa7, 0x8a, 0xae, 0x2e, 0x87, 0xd6, 0xac,
    0x9d, 0xcb, 0xe9, 0xb0, 0x6e, 0x87, 0xd5, 0xaa, 0x1b, 0xec, 0x7a, 0x60, 0xe7, 0x03, 0x6b, 0x55,
    0x09, 0x6e, 0xee, 0x17, 0xdc, 0x34, 0xaa, 0xe4, 0xd2, 0xa6, 0x8a, 0x75, 0x3f, 0xac, 0xfb, 0x81,
    0x35, 0xaa, 0x81, 0xdd, 0x0f, 0xec, 0x7e, 0x60, 0x8d, 0xea, 0x60, 0xf7, 0x0b, 0xee, 0xee, 0x17,
    0xdc, 0x35, 0x6a, 0x04, 0x77, 0xad, 0xea, 0xb9, 0xdc, 0x0f, 0xab, 0x51, 0x13, 0xeb, 0x7e, 0x60,
    0xf7, 0x03, 0x6b, 0xd4, 0x02, 0xbb, 0x1f, 0xd8, 0xfd, 0x82, 0x87, 0x46, 0xed, 0xe0, 0xe1, 0x7c,
    0xc1, 0xc3, 0xf9, 0xc0, 0x5a, 0xb5, 0x72, 0x39, 0x1f, 0xd6, 0xf9, 0xb0, 0xce, 0x07, 0x76, 0x3e,
    0xb0, 0xf3, 0x81, 0x9d, 0x2f, 0x78, 0x3a, 0x5f, 0xf0, 0xd4, 0xa8, 0x3b, 0x97, 0xf3, 0x61, 0x9d,
    0x0f, 0xeb, 0x7c, 0x60, 0xe7, 0x03, 0x3b, 0x1f, 0xd8, 0xf9, 0xc0, 0xce, 0x07, 0x76, 0xbe, 0xe0,
    0xe5, 0x7c, 0xc1, 0xcb, 0xf9, 0x82, 0x97, 0x7f, 0x0a, 0xb9, 0x9c, 0x0f, 0xeb, 0x7c, 0x58, 0xe7,
    0x03, 0x3b, 0x1f, 0xd8, 0xf9, 0xc0, 0xce, 0x07, 0x76, 0xbe, 0xe0, 0xed, 0x7c, 0xc1, 0xdb, 0xf9,
    0xf8, 0xa9, 0x39, 0x1f, 0xd8, 0x4f, 0x95, 0xcb, 0xf9, 0xb0, 0xce, 0x87, 0x75, 0x3e, 0xb0, 0xf3,
    0x81, 0x9d, 0x0f, 0xec, 0x7c, 0xf3, 0xf9, 0x0f,
};

// 100 records of the form "frame i hp=(i*37)%101;", for example "frame 3 hp=10;". The repeated
// words give zlib matches, so the compressed stream needs a dynamic block.
std::string dynamicText() {
    std::string s;
    char buf[64];
    for (int i = 0; i < 100; ++i) {
        std::snprintf(buf, sizeof buf, "frame %d hp=%d;", i, (i * 37) % 101);
        s += buf;
    }
    return s;
}

// Turns decoded bytes into a string, so a mismatch prints as readable text.
std::string str(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Writes a DEFLATE bit stream: fields least significant bit first, Huffman
// codes most significant bit first.
class BitWriter {
public:
    // Writes the low n bits of v starting at bit 0, the order DEFLATE uses for header fields and
    // extra bits.
    void bits(uint32_t v, int n) {
        for (int i = 0; i < n; ++i) put((v >> i) & 1);
    }
    // Writes a Huffman code from its top bit down. For example, code(2, 2) puts a 1 and then a 0.
    void code(uint32_t c, int len) {
        for (int i = len - 1; i >= 0; --i) put((c >> i) & 1);
    }
    // Fixed-code symbols.
    void fixedLit(int sym) {
        // The fixed literal/length code: 0..143 take 8 bits from 0x30, 144..255 take 9 bits from
        // 0x190, 256..279 take 7 bits from 0, and 280..287 take 8 bits from 0xC0. Symbols 286 and
        // 287 get a code here even though a decoder must reject them.
        if (sym < 144) code(0x30 + sym, 8);
        else if (sym < 256) code(0x190 + sym - 144, 9);
        else if (sym < 280) code(sym - 256, 7);
        else code(0xC0 + sym - 280, 8);
    }
    // Fixed distance codes are plain 5-bit numbers, so 30 and 31 can also be written and must be
    // rejected.
    void fixedDist(int sym) { code(sym, 5); }
    // Returns a copy, so the writer can keep going after a partial result has been taken.
    Bytes done() const { return out_; }

private:
    // Starts a new zero byte at every eighth bit and ORs each bit in at position n_ % 8. Unused
    // high bits of the last byte stay 0.
    void put(int b) {
        if (n_ % 8 == 0) out_.push_back(0);
        out_.back() |= static_cast<uint8_t>(b << (n_ % 8));
        ++n_;
    }
    Bytes out_;
    size_t n_ = 0;
};

// Starts a final dynamic block with the given code lengths: the code-length
// code gives symbols 0..15 four bits each, so every length is written as-is.
void dynamicHeader(BitWriter& w, const std::vector<int>& lit, const std::vector<int>& dist) {
    // BFINAL = 1, then BTYPE = 2 (dynamic). The code-length counts follow: HLIT = 257 less than
    // the literal lengths, HDIST = 1 less than the distance lengths.
    w.bits(1, 1);
    w.bits(2, 2);
    w.bits(static_cast<uint32_t>(lit.size() - 257), 5);
    w.bits(static_cast<uint32_t>(dist.size() - 1), 5);
    // HCLEN = 15 gives all 19 code-length lengths. Symbols 0..15 get length 4 and 16..18 get 0, so
    // the canonical code for symbol s is s in 4 bits.
    w.bits(19 - 4, 4);
    static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    for (int sym : order) w.bits(sym < 16 ? 4 : 0, 3);
    // Because code s stands for length s, each length can be written as its own 4-bit value.
    for (int l : lit) w.code(l, 4);
    for (int l : dist) w.code(l, 4);
}

// One row of HandMadeStreams. zlib picks the wrapped decoder, ok is the expected result, and out
// is the bytes expected even when decoding fails.
struct Case {
    const char* name;
    Bytes in;
    bool zlib;
    bool ok;
    std::string out;
};

// Opens a final block with the fixed code (BFINAL = 1, BTYPE = 1) and lets body write the symbols.
Bytes fixedStream(void (*body)(BitWriter&)) {
    BitWriter w;
    w.bits(1, 1);
    w.bits(1, 2);
    body(w);
    return w.done();
}

// Each row is decoded twice, once with inflateRaw or inflateZlib and once through inflateData with
// the zlib flag. Both must give the same result and bytes. Rows that fail keep the output made
// before the fault, for example "AB" when the last block is not final. The zlib rows show that a
// missing or wrong Adler-32 is accepted and the two header bytes are not checked.
TEST(Inflate, HandMadeStreams) {
    const std::vector<Case> cases = {
        {"final empty stored block", {0x01, 0x00, 0x00, 0xFF, 0xFF}, false, true, ""},
        {"NLEN not compared", {0x01, 0x00, 0x00, 0x00, 0x00}, false, true, ""},
        {"stored data", {0x01, 0x03, 0x00, 0xFC, 0xFF, 'A', 'B', 'C'}, false, true, "ABC"},
        {"stored then stored", {0x00, 0x01, 0x00, 0xFE, 0xFF, 'x', 0x01, 0x01, 0x00, 0xFE, 0xFF, 'y'}, false, true, "xy"},
        {"last block not final", {0x00, 0x02, 0x00, 0xFD, 0xFF, 'A', 'B'}, false, false, "AB"},
        {"stored data short", {0x01, 0x05, 0x00, 0xFA, 0xFF, 'A'}, false, false, ""},
        {"stored header short", {0x01, 0x05, 0x00}, false, false, ""},
        {"fixed end of block only", {0x03, 0x00}, false, true, ""},
        {"bytes after final block ignored", {0x03, 0x00, 0xDE, 0xAD}, false, true, ""},
        {"end-of-block code cut short", {0x03}, false, false, ""},
        {"empty raw input", {}, false, false, ""},
        {"block type 3", {0x07, 0x00, 0x00}, false, false, ""},
        {"zlib without trailer", {0x78, 0x9C, 0x03, 0x00}, true, true, ""},
        {"zlib with wrong Adler-32", {0x78, 0x9C, 0x03, 0x00, 0xDE, 0xAD, 0xBE, 0xEF}, true, true, ""},
        {"zlib header unexamined", {0x00, 0x00, 0x03, 0x00}, true, true, ""},
        {"zlib one byte", {0x78}, true, false, ""},
        {"zlib empty", {}, true, false, ""},
        {"distance 1 length 10",
         fixedStream([](BitWriter& w) {
             // Length symbol 264 is length 10 with no extra bits. Distance 1 repeats the 'a',
             // giving 11 of them.
             w.fixedLit('a');
             w.fixedLit(264);  // length 10
             w.fixedDist(0);   // distance 1
             w.fixedLit(256);
         }),
         false, true, std::string(11, 'a')},
        {"overlapping distance 3",
         fixedStream([](BitWriter& w) {
             // Length symbol 269 is 19 plus 2 extra bits; 3 makes 22. Copying 22 bytes from 3 back
             // overlaps what is being written: 3 + 22 = 25 bytes.
             for (char c : std::string("abc")) w.fixedLit(c);
             w.fixedLit(269);  // length 19 + 2 extra bits
             w.bits(3, 2);     // 22
             w.fixedDist(2);   // distance 3
             w.fixedLit(256);
         }),
         false, true, std::string("abcabcabcabcabcabcabcabca")},
        {"length 258 by symbol 285",
         fixedStream([](BitWriter& w) {
             // Symbol 285 is length 258 with no extra bits. After one 'z' that gives 259.
             w.fixedLit('z');
             w.fixedLit(285);
             w.fixedDist(0);
             w.fixedLit(256);
         }),
         false, true, std::string(259, 'z')},
        {"distance beyond output",
         fixedStream([](BitWriter& w) {
             // Length 3 at distance 2 with only one byte of output: the copy fails and "a" is
             // left.
             w.fixedLit('a');
             w.fixedLit(257);
             w.fixedDist(1);  // distance 2
             w.fixedLit(256);
         }),
         false, false, "a"},
        {"literal/length symbol 286",
         fixedStream([](BitWriter& w) {
             // Symbol 286 has a fixed code but no length, so decoding fails after the 'a'.
             w.fixedLit('a');
             w.fixedLit(286);
             w.fixedLit(256);
         }),
         false, false, "a"},
        {"distance symbol 30",
         fixedStream([](BitWriter& w) {
             // Fixed distance symbol 30 has a 5-bit code but no distance.
             w.fixedLit('a');
             w.fixedLit(257);
             w.fixedDist(30);
             w.fixedLit(256);
         }),
         false, false, "a"},
    };
    // SCOPED_TRACE puts the row name on every failure inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        bool ok = c.zlib ? dkv::inflateZlib(c.in.data(), c.in.size(), out) : dkv::inflateRaw(c.in.data(), c.in.size(), out);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(str(out), c.out);
        Bytes out2;
        EXPECT_EQ(dkv::inflateData(c.in.data(), c.in.size(), out2, c.zlib), c.ok);
        EXPECT_EQ(out2, out);
    }
}

// A dynamic block whose header is bad must be rejected. HLIT 30 or 31 asks for more than 286
// literal lengths, and HDIST 30 or 31 for more than 30 distance lengths. The eight zero bytes
// after each header make sure the failure is not just running out of input.
TEST(Inflate, DynamicHeaderFaults) {
    std::vector<int> lit(257, 0), dist(1, 0);
    lit['a'] = 1;
    lit[256] = 1;
    dist[0] = 1;
    // Writes HCLEN = 0, so four code-length lengths follow, and the zero padding makes all of them
    // zero.
    auto header = [](uint32_t hlit, uint32_t hdist) {
        BitWriter w;
        w.bits(1, 1);
        w.bits(2, 2);
        w.bits(hlit, 5);
        w.bits(hdist, 5);
        w.bits(0, 4);
        for (int i = 0; i < 8; ++i) w.bits(0, 8);
        return w.done();
    };
    // A code-length code of two 1-bit codes: '0' = symbol 0, '1' = symbol 16 or 18.
    auto clStream = [](int repeatSym, const std::vector<std::pair<int, int>>& items) {
        BitWriter w;
        w.bits(1, 1);
        w.bits(2, 2);
        w.bits(0, 5);
        w.bits(0, 5);
        w.bits(0, 4);  // 4 code-length lengths: symbols 16, 17, 18, 0
        w.bits(repeatSym == 16 ? 1 : 0, 3);
        w.bits(0, 3);
        w.bits(repeatSym == 18 ? 1 : 0, 3);
        w.bits(1, 3);
        for (auto [code, extra] : items) {
            w.code(code, 1);
            // Symbol 16 takes 2 extra bits (repeat 3..6) and 18 takes 7 (a zero run of 11..138).
            // For example, two 18s with 127 ask for 276 zeros, more than 258.
            if (code == 1) w.bits(extra, repeatSym == 16 ? 2 : 7);
        }
        for (int i = 0; i < 8; ++i) w.bits(0, 8);
        return w.done();
    };
    const std::vector<std::pair<const char*, Bytes>> bad = {
        {"HLIT 287", header(30, 0)},
        {"HLIT 288", header(31, 0)},
        {"HDIST 31", header(0, 30)},
        {"HDIST 32", header(0, 31)},
        {"repeat with no previous length", clStream(16, {{1, 0}})},
        {"zero run past the lengths", clStream(18, {{1, 127}, {1, 127}})},
        {"zero run past the lengths by one", clStream(18, {{0, 0}, {1, 127}, {1, 127 - 19}})},
    };
    for (const auto& [name, in] : bad) {
        SCOPED_TRACE(name);
        Bytes out;
        EXPECT_FALSE(dkv::inflateRaw(in.data(), in.size(), out));
    }
}

// Lengths 1 and 2 leave code 11 unused. A stream that never sends 11 decodes fine. One that does
// fails, keeping the 'a' decoded before it.
TEST(Inflate, IncompleteCodeFailsOnlyOnUnusedCode) {
    std::vector<int> lit(257, 0), dist(1, 0);
    lit['a'] = 1;   // code 0
    lit[256] = 2;   // code 10; 11 is unused
    dist[0] = 1;
    BitWriter good;
    dynamicHeader(good, lit, dist);
    // 'a' (0), 'a' (0), then end of block (10). The distance code is never needed.
    good.code(0, 1);
    good.code(0, 1);
    good.code(2, 2);
    Bytes in = good.done(), out;
    EXPECT_TRUE(dkv::inflateRaw(in.data(), in.size(), out));
    EXPECT_EQ(str(out), "aa");

    BitWriter bad;
    dynamicHeader(bad, lit, dist);
    bad.code(0, 1);
    bad.code(3, 2);
    bad.code(2, 2);
    in = bad.done();
    out.clear();
    EXPECT_FALSE(dkv::inflateRaw(in.data(), in.size(), out));
    EXPECT_EQ(str(out), "a");
}

// The starting contents of out count as earlier output, so a match can copy from them. With only
// two bytes there, distance 3 is out of reach and decoding fails.
TEST(Inflate, MatchReachesIntoExistingOutput) {
    Bytes in = fixedStream([](BitWriter& w) {
        w.fixedLit(257);  // length 3
        w.fixedDist(2);   // distance 3
        w.fixedLit(256);
    });
    Bytes out = {'x', 'y', 'z'};
    EXPECT_TRUE(dkv::inflateRaw(in.data(), in.size(), out));
    EXPECT_EQ(str(out), "xyzxyz");
    Bytes shortOut = {'y', 'z'};
    EXPECT_FALSE(dkv::inflateRaw(in.data(), in.size(), shortOut));
}

// The limit covers the whole buffer, prefilled bytes included. "ABC" fits in 3 but not after '.',
// where 1 + 3 = 4. The 'q' stream makes 259 bytes, so 258 fails. On every row the buffer never
// grows past the limit.
TEST(Inflate, OutputLimitCountsWholeBuffer) {
    const Bytes stored = {0x01, 0x03, 0x00, 0xFC, 0xFF, 'A', 'B', 'C'};
    const Bytes match = fixedStream([](BitWriter& w) {
        w.fixedLit('q');
        w.fixedLit(285);
        w.fixedDist(0);
        w.fixedLit(256);
    });
    struct L {
        const Bytes* in;
        Bytes start;
        size_t limit;
        bool ok;
    };
    const std::vector<L> cases = {
        {&stored, {}, 2, false}, {&stored, {}, 3, true},     {&stored, {'.'}, 3, false},
        {&stored, {'.'}, 4, true}, {&match, {}, 258, false}, {&match, {}, 259, true},
        {&match, {'.', '.'}, 260, false},
    };
    for (const L& c : cases) {
        Bytes out = c.start;
        EXPECT_EQ(dkv::inflateRaw(c.in->data(), c.in->size(), out, c.limit), c.ok) << c.limit;
        EXPECT_LE(out.size(), c.limit);
    }
}

// Every prefix shorter than the whole stream must fail. Whatever bytes a prefix did produce must
// be the start of the full text.
TEST(Inflate, DynamicStreamAndEveryPrefix) {
    const std::string text = dynamicText();
    Bytes out;
    ASSERT_TRUE(dkv::inflateRaw(kDynamicStream, sizeof kDynamicStream, out));
    EXPECT_EQ(str(out), text);
    for (size_t n = 0; n < sizeof kDynamicStream; ++n) {
        Bytes part;
        EXPECT_FALSE(dkv::inflateRaw(kDynamicStream, n, part)) << "prefix " << n;
        EXPECT_EQ(str(part), text.substr(0, part.size()));
    }
}

// Adds only a two-byte zlib header (0x78 0xDA) and no Adler-32 trailer, which the decoder accepts.
Bytes zlibWrapped(const uint8_t* raw, size_t n) {
    Bytes z(n + 2);
    z[0] = 0x78;
    z[1] = 0xDA;
    std::copy(raw, raw + n, z.begin() + 2);
    return z;
}

// The stream in pieces of every size from one byte (the zlib header split
// too), taken by a sink in records of 7 bytes: the same bytes as in one piece.
TEST(Inflate, StreamInPiecesGivesTheWholeOutput) {
    const std::string text = dynamicText();
    Bytes z = zlibWrapped(kDynamicStream, sizeof kDynamicStream);
    for (size_t step : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64}, z.size()}) {
        SCOPED_TRACE(step);
        const auto pieces = dkv::test::piecesOf(z, dkv::test::everyNth(z.size(), step));
        dkv::test::RecordSink sink(7);
        EXPECT_TRUE(dkv::test::inflatePieces(pieces, sink, 100));
        EXPECT_EQ(sink.total, text.size() - text.size() % 7);
        EXPECT_EQ(str(sink.out), text.substr(0, sink.total));
    }
    // Empty pieces are passed over; a stream that ends early fails.
    const auto spaced = dkv::test::piecesOf(z, {0, 1, 1, 2, 2, 50, 50});
    dkv::test::RecordSink all(1);
    EXPECT_TRUE(dkv::test::inflatePieces(spaced, all, 100));
    EXPECT_EQ(str(all.out), text);
    // Dropping the last three bytes cuts into the compressed data, and a lone header byte has no
    // data at all. Both must fail through the piece path.
    Bytes cut(z.begin(), z.end() - 3);
    const auto cutPieces = dkv::test::piecesOf(cut, {5});
    dkv::test::RecordSink none(1, 10);
    EXPECT_FALSE(dkv::test::inflatePieces(cutPieces, none, 100));
    const dkv::InflatePiece oneByte{z.data(), 1};
    EXPECT_FALSE(dkv::test::inflatePieces({oneByte}, none, 100));
}

// Long output through the bounded window: a stored block of pseudo-random
// bytes followed by many copies at distance 32768.
TEST(Inflate, StreamLongOutputStaysBounded) {
    // A fixed seed keeps the block the same on every run.
    std::mt19937 rng(7);
    Bytes block(32768);
    for (auto& b : block) b = static_cast<uint8_t>(rng());
    BitWriter w;
    // Bytes 0x00 0x80 give LEN = 32768, and 0xFF 0x7F is its complement, NLEN. The 0x00 before
    // them makes the block non-final with stored type.
    Bytes in = {0x78, 0x01, 0x00, 0x00, 0x80, 0xFF, 0x7F};  // zlib header, non-final stored block of 32768
    in.insert(in.end(), block.begin(), block.end());
    w.bits(1, 1);
    w.bits(1, 2);
    const int copies = 4000;  // about 1 MiB
    // Each copy is length 258 (symbol 285) at distance 32768: symbol 29 is 24577 plus 13 extra
    // bits of 8191. So every copy repeats the block.
    for (int i = 0; i < copies; ++i) {
        w.fixedLit(285);
        w.fixedDist(29);
        w.bits(8191, 13);  // distance 32768
    }
    w.fixedLit(256);
    Bytes tail = w.done();
    in.insert(in.end(), tail.begin(), tail.end());

    Bytes full;
    ASSERT_TRUE(dkv::inflateZlib(in.data(), in.size(), full));
    // 32768 + 258 × 4000 = 1,064,768 bytes. Because each copy is one block-length back, byte i
    // must equal block[i % 32768]. The check samples every 4099th byte.
    ASSERT_EQ(full.size(), 32768u + 258u * copies);
    for (size_t i = 0; i < full.size(); i += 4099) ASSERT_EQ(full[i], block[i % 32768]) << i;

    // Through the window: the sink sees every byte, never more at once than
    // the window holds.
    const auto pieces = dkv::test::piecesOf(in, dkv::test::everyNth(in.size(), 8192));
    // The sink keeps the first 40000 bytes in out and counts all of them in total.
    dkv::test::RecordSink sink(1, 40000);
    EXPECT_TRUE(dkv::test::inflatePieces(pieces, sink, 16384));
    EXPECT_EQ(sink.out, Bytes(full.begin(), full.begin() + 40000));
    EXPECT_EQ(sink.total, full.size());
    // The bound is the 32768-byte distance window plus the 16384 passed to inflatePieces plus one
    // 8192-byte piece.
    EXPECT_LT(sink.largestOffer, 32768u + 16384u + 8192u);
    Bytes limited;
    // The same stream with a 40000-byte limit on the whole output fails.
    EXPECT_FALSE(dkv::inflateZlib(in.data(), in.size(), limited, 40000));
}

TEST(Inflate, RandomMutationsTerminate) {
    // A fixed seed makes the 4000 mutated streams the same on every run, so a failure can be
    // reproduced.
    std::mt19937 rng(20240611);
    const Bytes base(kDynamicStream, kDynamicStream + sizeof kDynamicStream);
    const size_t limit = 1 << 20;
    int accepted = 0;
    for (int iter = 0; iter < 4000; ++iter) {
        Bytes m = base;
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            size_t at = rng() % m.size();
            // Each edit does one of four things: flips one bit, replaces a byte, truncates after
            // the chosen position, or inserts a random byte.
            switch (rng() % 4) {
                case 0: m[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
                case 1: m[at] = static_cast<uint8_t>(rng()); break;
                case 2: m.resize(at + 1); break;
                default: m.insert(m.begin() + static_cast<long>(at), static_cast<uint8_t>(rng())); break;
            }
        }
        Bytes out;
        if (dkv::inflateRaw(m.data(), m.size(), out, limit)) ++accepted;
        // Even a stream that is rejected must never have produced more than the limit.
        ASSERT_LE(out.size(), limit);
        // The same stream in three pieces through the window: the same answer
        // and the same bytes.
        Bytes z = zlibWrapped(m.data(), m.size());
        Bytes whole;
        const bool wholeOk = dkv::inflateZlib(z.data(), z.size(), whole);
        // Cut points at one third and one half split the wrapped stream into three pieces. The
        // piecewise result must agree with the one-call result.
        const auto pieces = dkv::test::piecesOf(z, {z.size() / 3, z.size() / 2});
        dkv::test::RecordSink sink(1);
        ASSERT_EQ(dkv::test::inflatePieces(pieces, sink, 64), wholeOk);
        // On success the piecewise bytes must equal the one-call bytes.
        if (wholeOk) {
            ASSERT_EQ(sink.out, whole);
        }
    }
    // Some mutations leave a valid stream (e.g. in literal bits); most do not.
    EXPECT_LT(accepted, 4000);
}

}  // namespace
