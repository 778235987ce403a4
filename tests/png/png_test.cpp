// PNG decoder against ImageMagick on a matrix of colour types and bit depths,
// plus the decoder's own decisions (tRNS rules, failures, tolerated faults).
#include "runtime/midp/png_decoder.h"
#include "tests/png/png_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using dkv::test::Bytes;
using dkv::test::PngParams;

bool haveConvert() {
    static const bool ok = std::system("convert -version >/dev/null 2>&1") == 0;
    return ok;
}

// ImageMagick's reading of the file as 16-bit RGBA, reduced to ARGB by the
// high byte of each channel. Empty on failure.
std::vector<uint32_t> magickArgb(const Bytes& png, uint32_t w, uint32_t h) {
    auto path = std::filesystem::temp_directory_path() / ("dkv_png_oracle_" + std::to_string(getpid()) + ".png");
    {
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    std::string cmd = "convert 'png:" + path.string() + "' -depth 16 -endian MSB rgba:- 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    Bytes raw;
    if (p) {
        uint8_t buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) raw.insert(raw.end(), buf, buf + n);
        pclose(p);
    }
    std::filesystem::remove(path);
    std::vector<uint32_t> argb;
    if (raw.size() != size_t{w} * h * 8) return argb;
    for (size_t i = 0; i < size_t{w} * h; ++i) {
        const uint8_t* q = raw.data() + 8 * i;
        argb.push_back(uint32_t{q[6]} << 24 | uint32_t{q[0]} << 16 | uint32_t{q[2]} << 8 | q[4]);
    }
    return argb;
}

uint32_t fieldOf(const Bytes& row, size_t j, int depth) {
    size_t bit = j * depth;
    return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
}

struct MatrixCase {
    int colourType;
    int depth;
    bool trns;
};

TEST(PngDecode, MatrixMatchesImageMagick) {
    dkv::test::ZlibOracle z;
    if (!z.available()) GTEST_SKIP() << "libz.so.1 not loadable: cannot write test PNGs";
    if (!haveConvert()) GTEST_SKIP() << "ImageMagick convert not found: no PNG oracle";
    dkv::test::PngWriter writer(z);
    std::vector<MatrixCase> cases;
    for (int d : {1, 2, 4, 8, 16})
        for (bool t : {false, true}) cases.push_back({0, d, t});
    for (int d : {8, 16})
        for (bool t : {false, true}) cases.push_back({2, d, t});
    for (int d : {1, 2, 4, 8})
        for (bool t : {false, true}) cases.push_back({3, d, t});
    for (int d : {8, 16}) {
        cases.push_back({4, d, false});
        cases.push_back({6, d, false});
    }
    std::mt19937 rng(5);
    for (const MatrixCase& c : cases) {
        SCOPED_TRACE("colour type " + std::to_string(c.colourType) + " depth " + std::to_string(c.depth) +
                     (c.trns ? " tRNS" : ""));
        PngParams s;
        s.width = 13;
        s.height = 9;
        s.colourType = static_cast<uint8_t>(c.colourType);
        s.depth = static_cast<uint8_t>(c.depth);
        const size_t r = dkv::test::rowBytes(s);
        std::vector<Bytes> rows(s.height, Bytes(r));
        for (auto& row : rows)
            for (auto& b : row) b = static_cast<uint8_t>(rng());
        // Smooth the first column area a little so that filters see repeats.
        for (size_t y = 1; y < s.height; y += 2) rows[y] = rows[y - 1];
        const size_t bytesPerPixel = std::max<size_t>(1, dkv::test::channelsOf(c.colourType) * c.depth / 8);
        if (c.colourType == 3) {
            const size_t entries = size_t{1} << std::min(c.depth, 8);
            s.withPlte = true;
            for (size_t i = 0; i < 3 * entries; ++i) s.plte.push_back(static_cast<uint8_t>(rng()));
            if (c.trns) {
                s.withTrns = true;
                for (size_t i = 0; i < entries / 2 + 1; ++i) s.trns.push_back(static_cast<uint8_t>(rng()));
            }
        } else if (c.trns && c.colourType == 0) {
            uint32_t key = c.depth == 16 ? (uint32_t{rows[0][0]} << 8 | rows[0][1])
                                         : c.depth == 8 ? rows[0][0] : fieldOf(rows[0], 0, c.depth);
            s.withTrns = true;
            s.trns = {static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key)};
        } else if (c.trns && c.colourType == 2) {
            // Key = the first pixel, repeated at a few more places.
            for (size_t y = 2; y < s.height; y += 3)
                std::copy(rows[0].begin(), rows[0].begin() + static_cast<long>(bytesPerPixel),
                          rows[y].begin() + static_cast<long>(bytesPerPixel * (y % s.width)));
            s.withTrns = true;
            for (int k = 0; k < 3; ++k) {
                if (c.depth == 16) {
                    s.trns.push_back(rows[0][2 * k]);
                    s.trns.push_back(rows[0][2 * k + 1]);
                } else {
                    s.trns.push_back(0);
                    s.trns.push_back(rows[0][k]);
                }
            }
        }
        Bytes png = writer.write(s, rows);
        std::vector<uint32_t> want = magickArgb(png, s.width, s.height);
        ASSERT_EQ(want.size(), size_t{s.width} * s.height) << "ImageMagick could not read the test image";
        if (c.colourType == 2 && c.depth == 16)
            for (auto& p : want) p |= 0xFF000000u;  // 16-bit RGB keys are not applied
        dkv::PngPixels got;
        ASSERT_TRUE(dkv::decodePng(png.data(), png.size(), got));
        EXPECT_EQ(got.width, 13);
        EXPECT_EQ(got.height, 9);
        EXPECT_EQ(got.hasAlpha, c.colourType == 4 || c.colourType == 6 || c.trns);
        for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got.pixels[i], want[i]) << "pixel " << i;
        if (c.trns && c.colourType != 3) {
            EXPECT_EQ(got.pixels[0] >> 24, c.colourType == 2 && c.depth == 16 ? 0xFFu : 0u);
        }
    }
}

// Every filter on the first row (no row above) and on the rows after it, for
// every pixel size from 1 to 8 bytes.
TEST(PngDecode, FiltersOfEveryPixelSizeMatchImageMagick) {
    dkv::test::ZlibOracle z;
    if (!z.available()) GTEST_SKIP() << "libz.so.1 not loadable: cannot write test PNGs";
    if (!haveConvert()) GTEST_SKIP() << "ImageMagick convert not found: no PNG oracle";
    dkv::test::PngWriter writer(z);
    const std::pair<int, int> kinds[] = {{0, 8}, {0, 16}, {2, 8}, {6, 8}, {2, 16}, {6, 16}};  // 1, 2, 3, 4, 6, 8 bytes
    std::mt19937 rng(11);
    for (auto [colourType, depth] : kinds) {
        for (uint8_t first : {uint8_t(1), uint8_t(3), uint8_t(4)}) {
            SCOPED_TRACE("colour type " + std::to_string(colourType) + " depth " + std::to_string(depth) +
                         " first row filter " + std::to_string(first));
            PngParams s;
            s.width = 37;
            s.height = 6;
            s.colourType = static_cast<uint8_t>(colourType);
            s.depth = static_cast<uint8_t>(depth);
            s.firstFilter = first;
            std::vector<Bytes> rows(s.height, Bytes(dkv::test::rowBytes(s)));
            for (auto& row : rows)
                for (auto& b : row) b = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : 200);
            Bytes png = writer.write(s, rows);
            std::vector<uint32_t> want = magickArgb(png, s.width, s.height);
            ASSERT_EQ(want.size(), size_t{s.width} * s.height) << "ImageMagick could not read the test image";
            dkv::PngPixels got;
            ASSERT_TRUE(dkv::decodePng(png.data(), png.size(), got));
            for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got.pixels[i], want[i]) << "pixel " << i;
        }
    }
}

class PngRules : public ::testing::Test {
protected:
    void SetUp() override {
        if (!z_.available()) GTEST_SKIP() << "libz.so.1 not loadable: cannot write test PNGs";
    }
    Bytes make(const PngParams& s, const std::vector<Bytes>& rows) const { return dkv::test::PngWriter(z_).write(s, rows); }
    static bool decode(const Bytes& png, dkv::PngPixels& out) { return dkv::decodePng(png.data(), png.size(), out); }
    dkv::test::ZlibOracle z_;
};

TEST_F(PngRules, PaletteIndexPastPaletteIsBlackWithTrnsAlpha) {
    PngParams s;
    s.width = 4;
    s.colourType = 3;
    s.depth = 2;
    s.withPlte = true;
    s.plte = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};  // two entries
    s.withTrns = true;
    s.trns = {0x11, 0x22, 0x33};  // indices 0..2
    dkv::PngPixels p;
    ASSERT_TRUE(decode(make(s, {{0x1B}}), p));  // indices 0, 1, 2, 3
    EXPECT_EQ(p.pixels, (dkv::PixelArray{0x11102030u, 0x22405060u, 0x33000000u, 0xFF000000u}));
    EXPECT_TRUE(p.hasAlpha);
}

TEST_F(PngRules, GreyKeyZeroMakesBlackTransparent) {
    PngParams s;
    s.width = 3;
    s.withTrns = true;
    s.trns = {0x00, 0x00};
    dkv::PngPixels p;
    ASSERT_TRUE(decode(make(s, {{0x00, 0x80, 0x00}}), p));
    EXPECT_EQ(p.pixels, (dkv::PixelArray{0x00000000u, 0xFF808080u, 0x00000000u}));
    EXPECT_TRUE(p.hasAlpha);
}

TEST_F(PngRules, OutOfStandardDepthsFollowTheDecoderRules) {
    dkv::PngPixels p;
    PngParams rgba2;  // RGBA at depth 2: one 2-bit field per pixel, used for every sample
    rgba2.width = 4;
    rgba2.colourType = 6;
    rgba2.depth = 2;
    ASSERT_TRUE(decode(make(rgba2, {{0x1B, 0, 0, 0}}), p));
    EXPECT_EQ(p.pixels, (dkv::PixelArray{0x00000000u, 0x01010101u, 0x02020202u, 0x03030303u}));
    PngParams pal16;  // palette at depth 16: the high byte is the index
    pal16.width = 2;
    pal16.colourType = 3;
    pal16.depth = 16;
    pal16.withPlte = true;
    pal16.plte = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(decode(make(pal16, {{0x01, 0x00, 0x00, 0xFF}}), p));
    EXPECT_EQ(p.pixels, (dkv::PixelArray{0xFF040506u, 0xFF010203u}));
    EXPECT_FALSE(p.hasAlpha);
}

TEST_F(PngRules, FailuresAndToleratedFaults) {
    PngParams base;
    base.width = 5;
    base.height = 3;
    base.colourType = 2;
    std::vector<Bytes> rows(3, Bytes(15, 0x40));
    auto with = [&](auto change) {
        PngParams s = base;
        change(s);
        return s;
    };
    struct C {
        const char* name;
        PngParams params;
        bool ok;
    };
    const std::vector<C> cases = {
        {"plain", base, true},
        {"bad CRCs", with([](PngParams& s) { s.badCrc = true; }), true},
        {"more image data than needed", with([](PngParams& s) { s.extraRawBytes = 100000; }), true},
        {"image data one byte short", with([](PngParams& s) { s.dropRawBytes = 1; }), false},
        {"interlaced", with([](PngParams& s) { s.interlace = 1; }), false},
        {"colour type 5", with([](PngParams& s) { s.colourType = 5; }), false},
        {"colour type 7", with([](PngParams& s) { s.colourType = 7; }), false},
        {"bit depth 3", with([](PngParams& s) { s.depth = 3; }), false},
        {"width 0", with([](PngParams& s) { s.width = 0; }), false},
        {"width 8193", with([](PngParams& s) { s.width = 8193; }), false},
        {"negative height", with([](PngParams& s) { s.height = 0x80000001u; }), false},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.name);
        dkv::PngPixels p;
        EXPECT_EQ(decode(make(c.params, rows), p), c.ok);
        if (c.ok) {
            EXPECT_EQ(p.pixels, dkv::PixelArray(15, 0xFF404040u));
        }
    }
}

// Sides within 8192 but a pixel count past the bound fail; at the bound they decode.
TEST_F(PngRules, PixelCountBound) {
    for (uint32_t w : {4096u, 4097u}) {
        PngParams s;
        s.width = w;
        s.height = 4096;
        s.depth = 1;  // grey, 1 bit: small image data
        s.extraRawBytes = (dkv::test::rowBytes(s) + 1) * s.height;
        dkv::PngPixels p;
        EXPECT_EQ(decode(make(s, {}), p), w == 4096u) << w;
    }
}

TEST_F(PngRules, DamagedFiles) {
    PngParams s;
    s.width = 6;
    s.height = 4;
    s.colourType = 6;
    std::vector<Bytes> rows(4, Bytes(24, 0x77));
    const Bytes good = make(s, rows);
    dkv::PngPixels p;
    ASSERT_TRUE(decode(good, p));
    // Every truncation: a clean failure, or success once the data chunks are whole.
    const size_t iend = good.size() - 12;
    for (size_t n = 0; n < good.size(); ++n) {
        Bytes cut(good.begin(), good.begin() + static_cast<long>(n));
        EXPECT_EQ(decode(cut, p), n >= iend) << n;
    }
    // A chunk length running past the file stops the walk.
    Bytes huge = good;
    huge[33] = huge[34] = huge[35] = huge[36] = 0xFF;  // first chunk after IHDR
    EXPECT_FALSE(decode(huge, p));
    Bytes sig = good;
    sig[1] = 'Q';
    EXPECT_FALSE(decode(sig, p));
    // No IHDR: a short one is skipped.
    Bytes shortHdr = good;
    shortHdr[11] = 12;
    EXPECT_FALSE(decode(shortHdr, p));
    // Random damage never crashes.
    std::mt19937 rng(77);
    for (int i = 0; i < 3000; ++i) {
        Bytes m = good;
        for (int k = 0; k < 3; ++k) m[rng() % m.size()] = static_cast<uint8_t>(rng());
        decode(m, p);
    }
}

// Rows of varied samples: row y, byte i.
std::vector<Bytes> variedRows(const PngParams& s, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<Bytes> rows(s.height, Bytes(dkv::test::rowBytes(s)));
    for (Bytes& row : rows)
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : (i * 7 + row.size()) & 0xFF);
    return rows;
}

// The pixels those rows make (8-bit RGB, 16-bit RGBA or 8-bit grey).
dkv::PixelArray expectedPixels(const PngParams& s, const std::vector<Bytes>& rows) {
    dkv::PixelArray want;
    for (const Bytes& row : rows)
        for (size_t j = 0; j < s.width; ++j) {
            if (s.colourType == 2) {
                want.push_back(0xFF000000u | uint32_t{row[3 * j]} << 16 | uint32_t{row[3 * j + 1]} << 8 | row[3 * j + 2]);
            } else if (s.colourType == 6) {
                const uint8_t* q = row.data() + 8 * j;
                want.push_back(uint32_t{q[6]} << 24 | uint32_t{q[0]} << 16 | uint32_t{q[2]} << 8 | q[4]);
            } else {
                want.push_back(0xFF000000u | row[j] * 0x010101u);
            }
        }
    return want;
}

// The image data split into IDAT chunks of any size (one byte each, empty
// ones, the zlib header split) decodes as in one chunk; rows wider than the
// inflater's batch of new output and pictures of thousands of short rows too.
TEST_F(PngRules, ImageDataInChunksOfAnySize) {
    struct Shape {
        const char* name;
        uint32_t width, height;
        uint8_t colourType, depth;
    };
    const Shape shapes[] = {
        {"RGB 37 x 11", 37, 11, 2, 8},
        {"RGBA 16-bit rows of 24000 bytes", 3000, 9, 6, 16},
        {"grey 3 x 3000", 3, 3000, 0, 8},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        PngParams s;
        s.width = shape.width;
        s.height = shape.height;
        s.colourType = shape.colourType;
        s.depth = shape.depth;
        const auto rows = variedRows(s, shape.width);
        const dkv::PixelArray want = expectedPixels(s, rows);
        const dkv::test::PngWriter writer(z_);
        const Bytes z = z_.compress(writer.imageData(s, rows), 6, 15, Z_DEFAULT_STRATEGY);
        std::vector<std::vector<size_t>> splits = {{}, {1}, {0, 1, 1, 2, 2, 9}, {z.size() / 3, z.size() / 3}};
        std::vector<size_t> everyByte;
        for (size_t at = 1; at < z.size() && z.size() < 20000; ++at) everyByte.push_back(at);
        splits.push_back(everyByte);
        for (const auto& cuts : splits) {
            SCOPED_TRACE(cuts.size());
            dkv::PngPixels p;
            ASSERT_TRUE(decode(writer.assemble(s, z, cuts), p));
            EXPECT_TRUE(p.pixels == want);
        }
    }
}

// Every row is decoded before the stream ends, but the whole stream must still
// be valid: data after the last row that is cut short, damaged or never closed
// by a final block fails the decode; intact, it is ignored.
TEST_F(PngRules, StreamDamagedAfterTheLastRowFails) {
    PngParams s;
    s.width = 40;
    s.height = 30;
    s.colourType = 2;
    const auto rows = variedRows(s, 5);
    // The rows and enough data after them that the decoder has every row in
    // hand before it reaches what follows.
    Bytes image = dkv::test::PngWriter::imageData(s, rows);
    image.insert(image.end(), 300000, 0x11);
    // zlib header, all that in non-final stored blocks, then what follows.
    Bytes head = {0x78, 0x01};
    for (size_t at = 0; at < image.size(); at += 1000) {
        const size_t n = std::min<size_t>(1000, image.size() - at);
        head.insert(head.end(), {0x00, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                                 static_cast<uint8_t>(~n), static_cast<uint8_t>(~n >> 8)});
        head.insert(head.end(), image.begin() + static_cast<long>(at), image.begin() + static_cast<long>(at + n));
    }
    const Bytes tail = z_.compress(Bytes(5000, 0x33), 9, -15, Z_DEFAULT_STRATEGY);  // a final block
    auto stream = [&](const Bytes& after) {
        Bytes z = head;
        z.insert(z.end(), after.begin(), after.end());
        return z;
    };
    const dkv::test::PngWriter writer(z_);
    struct C {
        const char* name;
        Bytes after;
        bool ok;
    };
    const std::vector<C> cases = {
        {"intact", tail, true},
        {"final block cut short", Bytes(tail.begin(), tail.end() - 3), false},
        {"final block of type 3", {0x07, 0x00}, false},
        {"no final block", {}, false},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes z = stream(c.after);
        dkv::PngPixels p;
        EXPECT_EQ(decode(writer.assemble(s, z, {z.size() / 2}), p), c.ok);
        if (c.ok) {
            EXPECT_TRUE(p.pixels == expectedPixels(s, rows));
        } else {
            EXPECT_TRUE(p.pixels.empty());
        }
    }
}

}  // namespace
