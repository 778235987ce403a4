// PNG decoder. Non-interlaced images of every colour type and bit depth;
// the whole image data is inflated at once, then each row is unfiltered in
// place against the row above it and converted to ARGB.
#include "runtime/midp/png_decoder.h"

#include <cstdlib>
#include <cstring>

#include "runtime/inflate.h"

namespace dkv {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

inline uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

inline bool isType(const uint8_t* p, const char* t) { return std::memcmp(p, t, 4) == 0; }

// Paeth predictor without branches: the distances are |b - c|, |a - c| and
// |a + b - 2c|; ties favour a, then b.
inline uint32_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    const int bc = pb <= pc ? b : c;
    return static_cast<uint32_t>(pa <= pb && pa <= pc ? a : bc);
}

// The filters with the bytes per pixel fixed at compile time (1..8), so the
// per-channel work unrolls; the first pixel of a row (no left neighbour) is
// done on its own. `up` is the previous unfiltered row or null.
template <size_t Bpp>
void unfilterFixed(uint8_t filter, uint8_t* row, const uint8_t* up, size_t r) {
    switch (filter) {
        case 1:
            for (size_t i = Bpp; i < r; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - Bpp]);
            break;
        case 2:
            if (up)
                for (size_t i = 0; i < r; ++i) row[i] = static_cast<uint8_t>(row[i] + up[i]);
            break;
        case 3:
            if (up) {
                for (size_t i = 0; i < Bpp && i < r; ++i) row[i] = static_cast<uint8_t>(row[i] + (up[i] >> 1));
                for (size_t i = Bpp; i < r; ++i)
                    row[i] = static_cast<uint8_t>(row[i] + ((row[i - Bpp] + up[i]) >> 1));
            } else {
                for (size_t i = Bpp; i < r; ++i) row[i] = static_cast<uint8_t>(row[i] + (row[i - Bpp] >> 1));
            }
            break;
        case 4:
            if (up) {
                for (size_t i = 0; i < Bpp && i < r; ++i) row[i] = static_cast<uint8_t>(row[i] + up[i]);
                for (size_t i = Bpp; i < r; ++i)
                    row[i] = static_cast<uint8_t>(row[i] + paeth(row[i - Bpp], up[i], up[i - Bpp]));
            } else {  // no row above: the predictor is the left byte
                for (size_t i = Bpp; i < r; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - Bpp]);
            }
            break;
        default:  // 0 and unknown types: no filter
            break;
    }
}

void unfilter(uint8_t filter, uint8_t* row, const uint8_t* up, size_t r, size_t bpp) {
    switch (bpp) {
        case 1: unfilterFixed<1>(filter, row, up, r); break;
        case 2: unfilterFixed<2>(filter, row, up, r); break;
        case 3: unfilterFixed<3>(filter, row, up, r); break;
        case 4: unfilterFixed<4>(filter, row, up, r); break;
        case 6: unfilterFixed<6>(filter, row, up, r); break;
        default: unfilterFixed<8>(filter, row, up, r); break;
    }
}

struct Header {
    int32_t width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
};

// Bit field of `depth` bits (1, 2, 4) for pixel j, most significant first.
inline uint32_t field(const uint8_t* row, int32_t j, int depth) {
    size_t bit = static_cast<size_t>(j) * static_cast<size_t>(depth);
    unsigned shift = 8u - static_cast<unsigned>(depth) - static_cast<unsigned>(bit & 7);
    return (row[bit >> 3] >> shift) & ((1u << depth) - 1);
}

void convertRow(const Header& h, const uint8_t* row, uint32_t* dst, const std::vector<uint8_t>& plte,
                const std::vector<uint8_t>& trns) {
    const int32_t w = h.width;
    const int d = h.depth;
    switch (h.colourType) {
        case 0: {
            const bool keyed = trns.size() >= 2;
            const uint32_t key = keyed ? (uint32_t{trns[0]} << 8 | trns[1]) : 0;
            for (int32_t j = 0; j < w; ++j) {
                uint32_t sample, g;
                if (d == 8) {
                    sample = g = row[j];
                } else if (d == 16) {
                    sample = uint32_t{row[2 * j]} << 8 | row[2 * j + 1];
                    g = row[2 * j];
                } else {
                    sample = field(row, j, d);
                    g = sample * 255u / ((1u << d) - 1);
                }
                uint32_t a = keyed && sample == key ? 0u : 0xFFu;
                dst[j] = a << 24 | g * 0x010101u;
            }
            break;
        }
        case 2:
            if (d == 8) {
                const bool keyed = trns.size() >= 6;
                for (int32_t j = 0; j < w; ++j) {
                    const uint8_t* p = row + 3 * j;
                    uint32_t a = (keyed && p[0] == trns[1] && p[1] == trns[3] && p[2] == trns[5]) ? 0u : 0xFFu;
                    dst[j] = a << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
                }
            } else if (d == 16) {
                for (int32_t j = 0; j < w; ++j) {
                    const uint8_t* p = row + 6 * j;
                    dst[j] = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[2]} << 8 | p[4];
                }
            } else {
                for (int32_t j = 0; j < w; ++j) dst[j] = 0xFF000000u | field(row, j, d) * 0x010101u;
            }
            break;
        case 3:
            for (int32_t j = 0; j < w; ++j) {
                uint32_t idx = d == 8 ? row[j] : d == 16 ? row[2 * j] : field(row, j, d);
                uint32_t a = idx < trns.size() ? trns[idx] : 0xFFu;
                uint32_t rgb = 0;
                if (3 * size_t{idx} + 2 < plte.size()) {
                    const uint8_t* p = plte.data() + 3 * idx;
                    rgb = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
                }
                dst[j] = a << 24 | rgb;
            }
            break;
        case 4:
            for (int32_t j = 0; j < w; ++j) {
                uint32_t g, a;
                if (d == 8) {
                    g = row[2 * j];
                    a = row[2 * j + 1];
                } else if (d == 16) {
                    g = row[4 * j];
                    a = row[4 * j + 2];
                } else {
                    g = a = field(row, j, d);
                }
                dst[j] = a << 24 | g * 0x010101u;
            }
            break;
        case 6:
            if (d == 8) {
                for (int32_t j = 0; j < w; ++j) {
                    const uint8_t* p = row + 4 * j;
                    dst[j] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
                }
            } else if (d == 16) {
                for (int32_t j = 0; j < w; ++j) {
                    const uint8_t* p = row + 8 * j;
                    dst[j] = uint32_t{p[6]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[2]} << 8 | p[4];
                }
            } else {
                for (int32_t j = 0; j < w; ++j) {
                    uint32_t v = field(row, j, d);
                    dst[j] = v << 24 | v * 0x010101u;
                }
            }
            break;
    }
}

}  // namespace

bool decodePng(const uint8_t* data, size_t length, PngPixels& out) {
    if (data == nullptr || length < 8 || std::memcmp(data, kSignature, 8) != 0) return false;

    Header h;
    bool haveHeader = false;
    std::vector<uint8_t> plte, trns, idat;
    if (length >= 16) {
        uint64_t off = 8;
        for (;;) {
            const uint8_t* c = data + off;
            uint64_t n = be32(c);
            if (off + n + 12 > length) break;
            const uint8_t* body = c + 8;
            if (isType(c + 4, "IHDR")) {
                if (n >= 13) {
                    h.width = static_cast<int32_t>(be32(body));
                    h.height = static_cast<int32_t>(be32(body + 4));
                    h.depth = body[8];
                    h.colourType = body[9];
                    h.interlace = body[12];
                    haveHeader = true;
                }
            } else if (isType(c + 4, "PLTE")) {
                plte.assign(body, body + n);
            } else if (isType(c + 4, "tRNS")) {
                trns.assign(body, body + n);
            } else if (isType(c + 4, "IDAT")) {
                idat.insert(idat.end(), body, body + n);
            } else if (isType(c + 4, "IEND")) {
                break;
            }
            off += n + 12;
            if (off + 8 > length) break;
        }
    }

    if (!haveHeader || h.width < 1 || h.width > kPngMaxSide || h.height < 1 || h.height > kPngMaxSide ||
        h.interlace != 0)
        return false;
    if (int64_t{h.width} * h.height > kPngMaxPixels) return false;
    int channels;
    switch (h.colourType) {
        case 0: channels = 1; break;
        case 2: channels = 3; break;
        case 3: channels = 1; break;
        case 4: channels = 2; break;
        case 6: channels = 4; break;
        default: return false;
    }
    if (h.depth != 1 && h.depth != 2 && h.depth != 4 && h.depth != 8 && h.depth != 16) return false;

    const size_t r = (static_cast<size_t>(channels) * static_cast<size_t>(h.width) * static_cast<size_t>(h.depth) + 7) / 8;
    const size_t needed = (r + 1) * static_cast<size_t>(h.height);
    std::vector<uint8_t> raw;
    // The whole stream must be valid; data beyond the last row is decoded and dropped.
    if (!inflateZlibKeepPrefix(idat.data(), idat.size(), raw, needed)) return false;
    if (raw.size() < needed) return false;
    idat.clear();
    idat.shrink_to_fit();

    out.width = h.width;
    out.height = h.height;
    out.hasAlpha = h.colourType == 4 || h.colourType == 6 || !trns.empty();
    out.pixels.assign(static_cast<size_t>(h.width) * static_cast<size_t>(h.height), 0u);

    const size_t bpp = channels * h.depth / 8 > 0 ? static_cast<size_t>(channels * h.depth / 8) : 1;
    const uint8_t* up = nullptr;
    for (int32_t y = 0; y < h.height; ++y) {
        uint8_t* line = raw.data() + static_cast<size_t>(y) * (r + 1);
        uint8_t* row = line + 1;
        unfilter(line[0], row, up, r, bpp);
        convertRow(h, row, out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(h.width), plte, trns);
        up = row;
    }
    return true;
}

}  // namespace dkv
