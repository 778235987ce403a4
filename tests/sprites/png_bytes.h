// Minimal palette PNG writer for tests (8-bit indices, stored deflate
// blocks): IHDR, then PLTE, then tRNS, as the sheet's palette patches expect.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/crc32_reference.h"

namespace dkv::test {

// One palette entry: palettePng and palettePatch put r, g and b into PLTE and a into tRNS, so
// entry i of each chunk comes from the same Rgba.
struct Rgba {
    uint8_t r, g, b, a;
};

// Most significant byte first, the order PNG uses for chunk lengths, IHDR sizes, CRCs and the
// Adler-32 trailer.
inline void putBE32(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(uint8_t(v >> 24));
    o.push_back(uint8_t(v >> 16));
    o.push_back(uint8_t(v >> 8));
    o.push_back(uint8_t(v));
}

// Writes a full chunk: data length, the four type bytes, the data, then a CRC over type and data
// but not the length. type must point to at least four characters.
inline void pngChunk(std::vector<uint8_t>& o, const char* type, const std::vector<uint8_t>& data) {
    putBE32(o, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> td(type, type + 4);
    td.insert(td.end(), data.begin(), data.end());
    o.insert(o.end(), td.begin(), td.end());
    putBE32(o, crc32Of(td.data(), td.size()));
}

// PLTE data + CRC (3n + 4 bytes), then tRNS data + CRC (n + 4 bytes): one
// palette's patch as a sheet stores it.
inline std::vector<uint8_t> palettePatch(const std::vector<Rgba>& pal) {
    std::vector<uint8_t> out;
    // Unlike pngChunk, this writes neither the length nor the type, only the data and its CRC,
    // which is still taken over type plus data. For two colours each call adds 3*2+4 = 10 and 2+4
    // = 6 bytes, 16 in all.
    auto chunkTail = [&](const char* type, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> td(type, type + 4);
        td.insert(td.end(), data.begin(), data.end());
        out.insert(out.end(), data.begin(), data.end());
        putBE32(out, crc32Of(td.data(), td.size()));
    };
    std::vector<uint8_t> plte, trns;
    for (const Rgba& c : pal) {
        plte.push_back(c.r);
        plte.push_back(c.g);
        plte.push_back(c.b);
        trns.push_back(c.a);
    }
    chunkTail("PLTE", plte);
    chunkTail("tRNS", trns);
    return out;
}

// w x h indices (row-major), colour type 3, depth 8.
inline std::vector<uint8_t> palettePng(int w, int h, const std::vector<uint8_t>& indices,
                                       const std::vector<Rgba>& pal) {
    // The fixed eight-byte PNG signature.
    std::vector<uint8_t> o = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    putBE32(ihdr, uint32_t(w));
    putBE32(ihdr, uint32_t(h));
    // Bit depth 8 and colour type 3 (indexed), then compression, filter and interlace method 0.
    ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});
    pngChunk(o, "IHDR", ihdr);
    std::vector<uint8_t> plte, trns;
    for (const Rgba& c : pal) {
        plte.insert(plte.end(), {c.r, c.g, c.b});
        trns.push_back(c.a);
    }
    pngChunk(o, "PLTE", plte);
    pngChunk(o, "tRNS", trns);
    std::vector<uint8_t> raw;
    for (int y = 0; y < h; ++y) {
        // Each scanline starts with filter type 0, so the stored bytes are the indices unchanged.
        raw.push_back(0);
        for (int x = 0; x < w; ++x) raw.push_back(indices[size_t(y * w + x)]);
    }
    // A zlib header, then one final stored deflate block whose 16-bit LEN is followed by its
    // complement NLEN. Everything must fit in one block, h*(w+1) ≤ 65535; 3x2 gives 2*(1+3) = 8
    // bytes.
    std::vector<uint8_t> z = {0x78, 0x01, 0x01, uint8_t(raw.size()), uint8_t(raw.size() >> 8),
                              uint8_t(~raw.size()), uint8_t(~raw.size() >> 8)};
    z.insert(z.end(), raw.begin(), raw.end());
    // Adler-32 over the uncompressed bytes, written big-endian after the block as zlib requires.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    putBE32(z, (b << 16) | a);
    pngChunk(o, "IDAT", z);
    pngChunk(o, "IEND", {});
    return o;
}

}  // namespace dkv::test
