// DEFLATE decoder against zlib: every level and strategy, raw and zlib form,
// on data shaped like the game's (text, sprites, long-distance repeats).
#include "runtime/inflate.h"
#include "tests/inflate_zlib/zlib_oracle.h"

#include <gtest/gtest.h>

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

TEST(InflateZlib, KeepPrefixMatchesZlibPrefix) {
    dkv::test::ZlibOracle z;
    if (!z.available()) GTEST_SKIP() << "libz.so.1 not loadable: no zlib oracle";
    for (const Data& d : dataTable()) {
        if (d.bytes.size() < 1000) continue;
        SCOPED_TRACE(d.name);
        Bytes c = z.compress(d.bytes, 6, 15, Z_DEFAULT_STRATEGY);
        Bytes out;
        ASSERT_TRUE(dkv::inflateZlibKeepPrefix(c.data(), c.size(), out, 777));
        EXPECT_TRUE(out == Bytes(d.bytes.begin(), d.bytes.begin() + 777));
        Bytes cut(c.begin(), c.end() - 5);  // final block incomplete (trailer is 4 bytes)
        out.clear();
        EXPECT_FALSE(dkv::inflateZlibKeepPrefix(cut.data(), cut.size(), out, 777));
    }
}

}  // namespace
