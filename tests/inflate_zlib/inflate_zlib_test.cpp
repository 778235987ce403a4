// DEFLATE decoder against zlib: every level and strategy, raw and zlib form,
// on data shaped like the game's (text, sprites, long-distance repeats).
#include "runtime/inflate.h"
#include "tests/inflate_zlib/zlib_oracle.h"
#include "tests/support/inflate_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Data {
    const char* name;
    Bytes bytes;
};

std::vector<Data> dataTable() {
    std::mt19937 rng(99);
    std::vector<Data> t;
    t.push_back({"empty", {}});
    t.push_back({"one byte", {0x42}});
    Bytes random(64 * 1024);
    for (auto& b : random) b = static_cast<uint8_t>(rng());
    t.push_back({"64 KiB random", random});
    Bytes text;
    const char* words[] = {"sword ", "shadow ", "veil ", "dusk ", "the ", "of ", "knight\n", "gate "};
    while (text.size() < 200000) {
        const char* w = words[rng() % 8];
        text.insert(text.end(), w, w + std::char_traits<char>::length(w));
    }
    t.push_back({"text", text});
    // Long matches near the 32 KiB window edge.
    Bytes far(32760);
    for (auto& b : far) b = static_cast<uint8_t>(rng());
    Bytes farRep;
    for (int i = 0; i < 5; ++i) farRep.insert(farRep.end(), far.begin(), far.end());
    t.push_back({"repeats at distance 32760", farRep});
    Bytes edge(32768);
    for (auto& b : edge) b = static_cast<uint8_t>(rng());
    Bytes edgeRep = edge;
    edgeRep.insert(edgeRep.end(), edge.begin(), edge.end());
    edgeRep.insert(edgeRep.end(), edge.begin(), edge.begin() + 1000);
    t.push_back({"repeats at distance 32768", edgeRep});
    // Sprite-like: short runs of few palette indices.
    Bytes sprite;
    while (sprite.size() < 150000) {
        uint8_t v = static_cast<uint8_t>(rng() % 6);
        size_t run = 1 + rng() % 40;
        sprite.insert(sprite.end(), run, v);
    }
    t.push_back({"sprite-like runs", sprite});
    t.push_back({"zeros", Bytes(300000, 0)});
    // Long runs of short patterns (pixels of 1..17 bytes), as in screenshots
    // stored without row filters: overlapping copies at every short distance.
    Bytes periodic;
    for (unsigned period = 1; period <= 17; ++period) {
        Bytes pattern(period);
        for (auto& b : pattern) b = static_cast<uint8_t>(rng());
        for (size_t i = 0; i < 3000 + 37 * period; ++i) periodic.push_back(pattern[i % period]);
        periodic.push_back(static_cast<uint8_t>(rng()));
    }
    t.push_back({"periodic runs", periodic});
    return t;
}

TEST(InflateZlib, MatchesZlibEveryLevelStrategyAndForm) {
    dkv::test::ZlibOracle z;
    if (!z.available()) GTEST_SKIP() << "libz.so.1 not loadable: no zlib oracle";
    const auto data = dataTable();
    const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
    for (const Data& d : data) {
        for (int level = 0; level <= 9; ++level) {
            for (int strategy : strategies) {
                if (level == 0 && strategy != Z_DEFAULT_STRATEGY) continue;
                for (int wbits : {-15, 15}) {
                    SCOPED_TRACE(std::string(d.name) + " level " + std::to_string(level) + " strategy " +
                                 std::to_string(strategy) + (wbits < 0 ? " raw" : " zlib"));
                    Bytes c = z.compress(d.bytes, level, wbits, strategy);
                    ASSERT_FALSE(c.empty());
                    Bytes out;
                    bool ok = wbits < 0 ? dkv::inflateRaw(c.data(), c.size(), out)
                                        : dkv::inflateZlib(c.data(), c.size(), out);
                    ASSERT_TRUE(ok);
                    ASSERT_TRUE(out == d.bytes);
                    // Exact limit passes; one byte less fails.
                    Bytes exact;
                    EXPECT_TRUE(dkv::inflateData(c.data(), c.size(), exact, wbits > 0, d.bytes.size()));
                    EXPECT_TRUE(exact == d.bytes);
                    if (!d.bytes.empty()) {
                        Bytes under;
                        EXPECT_FALSE(dkv::inflateData(c.data(), c.size(), under, wbits > 0, d.bytes.size() - 1));
                        EXPECT_LE(under.size(), d.bytes.size() - 1);
                    }
                }
            }
        }
    }
}

// Into caller memory: the whole stream in exactly its size, one byte less
// fails; through the window in PNG-sized pieces (and pieces of a few bytes),
// taken in rows of 777 bytes: zlib's bytes; a stream cut short fails both ways.
TEST(InflateZlib, IntoMemoryAndStreamMatchZlib) {
    dkv::test::ZlibOracle z;
    if (!z.available()) GTEST_SKIP() << "libz.so.1 not loadable: no zlib oracle";
    for (const Data& d : dataTable()) {
        SCOPED_TRACE(d.name);
        const Bytes c = z.compress(d.bytes, 6, 15, Z_DEFAULT_STRATEGY);
        Bytes into(d.bytes.size() + 1, 0xA5);
        size_t produced = 0;
        ASSERT_TRUE(dkv::inflateInto(c.data(), c.size(), true, into.data(), d.bytes.size(), produced));
        EXPECT_EQ(produced, d.bytes.size());
        EXPECT_TRUE(std::equal(d.bytes.begin(), d.bytes.end(), into.begin()));
        EXPECT_EQ(into.back(), 0xA5);  // nothing written past the capacity
        if (!d.bytes.empty()) {
            EXPECT_FALSE(dkv::inflateInto(c.data(), c.size(), true, into.data(), d.bytes.size() - 1, produced));
        }

        for (size_t step : {size_t{8192}, size_t{5}}) {
            const auto pieces = dkv::test::piecesOf(c, dkv::test::everyNth(c.size(), step));
            dkv::test::RecordSink rows(777);
            ASSERT_TRUE(dkv::test::inflatePieces(pieces, rows, 4 * 777));
            EXPECT_EQ(rows.total, d.bytes.size() - d.bytes.size() % 777);
            EXPECT_TRUE(rows.out == Bytes(d.bytes.begin(), d.bytes.begin() + rows.total));
        }
        const Bytes cut(c.begin(), c.end() - 5);  // final block incomplete (trailer is 4 bytes)
        EXPECT_FALSE(dkv::inflateInto(cut.data(), cut.size(), true, into.data(), into.size(), produced));
        const auto cutPieces = dkv::test::piecesOf(cut, dkv::test::everyNth(cut.size(), 8192));
        dkv::test::RecordSink none(1, 777);
        EXPECT_FALSE(dkv::test::inflatePieces(cutPieces, none, 4096));
    }
}

}  // namespace
