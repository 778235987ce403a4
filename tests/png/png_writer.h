// Test helper: writes PNG files from raw (unfiltered) scanlines, applying a
// chosen filter per row, compressing with zlib (loaded at run time); or
// around a zlib stream made by the test, in IDAT chunks of chosen sizes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/inflate_zlib/zlib_oracle.h"

namespace dkv::test {

using Bytes = std::vector<uint8_t>;

struct PngParams {
    uint32_t width = 1, height = 1;
    uint8_t depth = 8, colourType = 0, interlace = 0;
    Bytes plte, trns;
    bool withPlte = false, withTrns = false;
    bool badCrc = false;
    size_t extraRawBytes = 0;  // appended to the image data before compressing
    size_t dropRawBytes = 0;   // removed from the end of the image data
    uint8_t firstFilter = 0;   // filter of row 0; row y uses (firstFilter + y) % 5
};

inline int channelsOf(int colourType) {
    switch (colourType) {
        case 2: return 3;
        case 4: return 2;
        case 6: return 4;
        default: return 1;
    }
}

inline size_t rowBytes(const PngParams& s) {
    return (static_cast<size_t>(channelsOf(s.colourType)) * s.width * s.depth + 7) / 8;
}

class PngWriter {
public:
    explicit PngWriter(const ZlibOracle& z) : z_(z) {}

    // rows: height rows of rowBytes(params) bytes each. Row y uses filter
    // (firstFilter + y) % 5. The image data goes into two IDAT chunks.
    Bytes write(const PngParams& s, const std::vector<Bytes>& rows) const {
        const Bytes z = z_.compress(imageData(s, rows), 9, 15, Z_DEFAULT_STRATEGY);
        return assemble(s, z, {z.size() / 2});
    }

    // The image data before compression: each row's filter type byte and its
    // filtered bytes, then s.extraRawBytes bytes 0x5A, less s.dropRawBytes.
    static Bytes imageData(const PngParams& s, const std::vector<Bytes>& rows) {
        const size_t r = rowBytes(s);
        const size_t bpp = std::max<size_t>(1, channelsOf(s.colourType) * s.depth / 8);
        Bytes raw;
        Bytes prev(r, 0);
        for (size_t y = 0; y < rows.size(); ++y) {
            Bytes cur = rows[y];
            cur.resize(r, 0);  // rows given short (failure cases) are padded with zeros
            uint8_t f = static_cast<uint8_t>((s.firstFilter + y) % 5);
            raw.push_back(f);
            for (size_t i = 0; i < r; ++i) {
                int a = i >= bpp ? cur[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
                int pred = 0;
                if (f == 1) pred = a;
                if (f == 2) pred = b;
                if (f == 3) pred = (a + b) / 2;
                if (f == 4) {
                    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                }
                raw.push_back(static_cast<uint8_t>(cur[i] - pred));
            }
            prev = cur;
        }
        raw.insert(raw.end(), s.extraRawBytes, 0x5A);
        raw.resize(raw.size() - std::min(raw.size(), s.dropRawBytes));
        return raw;
    }

    // A PNG file around the zlib stream `z`, cut into IDAT chunks before each
    // offset of `cuts` (ascending; equal offsets give empty chunks).
    Bytes assemble(const PngParams& s, const Bytes& z, const std::vector<size_t>& cuts) const {
        Bytes png = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
        Bytes ihdr;
        be32(ihdr, s.width);
        be32(ihdr, s.height);
        ihdr.push_back(s.depth);
        ihdr.push_back(s.colourType);
        ihdr.push_back(0);
        ihdr.push_back(0);
        ihdr.push_back(s.interlace);
        chunk(png, "IHDR", ihdr, s.badCrc);
        if (s.withPlte) chunk(png, "PLTE", s.plte, s.badCrc);
        if (s.withTrns) chunk(png, "tRNS", s.trns, s.badCrc);
        size_t from = 0;
        for (size_t cut : cuts) {
            chunk(png, "IDAT", Bytes(z.begin() + static_cast<long>(from), z.begin() + static_cast<long>(cut)),
                  s.badCrc);
            from = cut;
        }
        chunk(png, "IDAT", Bytes(z.begin() + static_cast<long>(from), z.end()), s.badCrc);
        chunk(png, "IEND", {}, s.badCrc);
        return png;
    }

    static void be32(Bytes& b, uint32_t v) {
        for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }

    void chunk(Bytes& png, const char* type, const Bytes& data, bool badCrc) const {
        be32(png, static_cast<uint32_t>(data.size()));
        size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        uint32_t crc = z_.crc(png.data() + start, png.size() - start);
        be32(png, badCrc ? ~crc : crc);
    }

private:
    const ZlibOracle& z_;
};

}  // namespace dkv::test
