// PNG decoder. Non-interlaced images of every colour type and bit depth.
// The image data is inflated straight from the chunks through a small window;
// each row is unfiltered as soon as it is complete, against the row above it
// (two row buffers used in turn), and converted into the image's pixels, so
// that the pixel array is the only memory of the picture's size.
#include "runtime/midp/png_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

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
// done on its own. `src` is the filtered row, `dst` receives the unfiltered
// one, `up` is the previous unfiltered row or null.
template <size_t Bpp>
void unfilterFixed(uint8_t filter, const uint8_t* src, uint8_t* dst, const uint8_t* up, size_t r) {
    const size_t first = Bpp < r ? Bpp : r;
    switch (filter) {
        case 1:
            std::memcpy(dst, src, first);
            for (size_t i = Bpp; i < r; ++i) dst[i] = static_cast<uint8_t>(src[i] + dst[i - Bpp]);
            break;
        case 2:
            if (up) {
                for (size_t i = 0; i < r; ++i) dst[i] = static_cast<uint8_t>(src[i] + up[i]);
            } else {
                std::memcpy(dst, src, r);
            }
            break;
        case 3:
            if (up) {
                for (size_t i = 0; i < first; ++i) dst[i] = static_cast<uint8_t>(src[i] + (up[i] >> 1));
                for (size_t i = Bpp; i < r; ++i)
                    dst[i] = static_cast<uint8_t>(src[i] + ((dst[i - Bpp] + up[i]) >> 1));
            } else {
                std::memcpy(dst, src, first);
                for (size_t i = Bpp; i < r; ++i) dst[i] = static_cast<uint8_t>(src[i] + (dst[i - Bpp] >> 1));
            }
            break;
        case 4:
            if (up) {
                for (size_t i = 0; i < first; ++i) dst[i] = static_cast<uint8_t>(src[i] + up[i]);
                for (size_t i = Bpp; i < r; ++i)
                    dst[i] = static_cast<uint8_t>(src[i] + paeth(dst[i - Bpp], up[i], up[i - Bpp]));
            } else {  // no row above: the predictor is the left byte
                std::memcpy(dst, src, first);
                for (size_t i = Bpp; i < r; ++i) dst[i] = static_cast<uint8_t>(src[i] + dst[i - Bpp]);
            }
            break;
        default:  // 0 and unknown types: no filter
            std::memcpy(dst, src, r);
            break;
    }
}

void unfilter(uint8_t filter, const uint8_t* src, uint8_t* dst, const uint8_t* up, size_t r, size_t bpp) {
    switch (bpp) {
        case 1: unfilterFixed<1>(filter, src, dst, up, r); break;
        case 2: unfilterFixed<2>(filter, src, dst, up, r); break;
        case 3: unfilterFixed<3>(filter, src, dst, up, r); break;
        case 4: unfilterFixed<4>(filter, src, dst, up, r); break;
        case 6: unfilterFixed<6>(filter, src, dst, up, r); break;
        default: unfilterFixed<8>(filter, src, dst, up, r); break;
    }
}

// Bytes of a chunk's data held in the file.
struct ChunkData {
    const uint8_t* data = nullptr;
    size_t size = 0;
    uint8_t operator[](size_t i) const { return data[i]; }
};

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

void convertRow(const Header& h, const uint8_t* row, uint32_t* dst, const ChunkData& plte, const ChunkData& trns) {
    const int32_t w = h.width;
    const int d = h.depth;
    switch (h.colourType) {
        case 0: {
            const bool keyed = trns.size >= 2;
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
                const bool keyed = trns.size >= 6;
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
                uint32_t a = idx < trns.size ? trns[idx] : 0xFFu;
                uint32_t rgb = 0;
                if (3 * size_t{idx} + 2 < plte.size) {
                    const uint8_t* p = plte.data + 3 * idx;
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

// Takes the inflated image data a row at a time: unfilters each complete
// row and converts it into its row of pixels. Data past the last row is
// taken and dropped (the stream is still decoded to its end).
class RowSink final : public InflateSink {
public:
    RowSink(const Header& h, size_t rowBytes, size_t bpp, const ChunkData& plte, const ChunkData& trns,
            uint32_t* pixels)
        : h_(h), r_(rowBytes), bpp_(bpp), plte_(plte), trns_(trns), pixels_(pixels),
          rows_(new uint8_t[2 * rowBytes]) {}

    size_t take(const uint8_t* bytes, size_t count) override {
        size_t used = 0;
        while (y_ < h_.height && count - used > r_) {
            row(bytes + used);
            used += r_ + 1;
        }
        return y_ == h_.height ? count : used;
    }

    bool complete() const { return y_ == h_.height; }

private:
    // One row: its filter type byte, then r_ bytes.
    void row(const uint8_t* line) {
        uint8_t* cur = rows_.get() + (y_ & 1) * r_;
        const uint8_t* up = y_ > 0 ? rows_.get() + ((y_ - 1) & 1) * r_ : nullptr;
        unfilter(line[0], line + 1, cur, up, r_, bpp_);
        convertRow(h_, cur, pixels_ + static_cast<size_t>(y_) * static_cast<size_t>(h_.width), plte_, trns_);
        ++y_;
    }

    const Header& h_;
    const size_t r_;
    const size_t bpp_;
    const ChunkData& plte_;
    const ChunkData& trns_;
    uint32_t* const pixels_;
    std::unique_ptr<uint8_t[]> rows_;  // two unfiltered rows, used in turn
    int32_t y_ = 0;
};

// New output of the inflater between two calls of the row sink: a few rows
// of a wide picture, small enough to stay in the cache with the history.
constexpr size_t kInflateBatch = 64 * 1024;

}  // namespace

bool decodePng(const uint8_t* data, size_t length, PngPixels& out) {
    out.pixels.clear();
    if (data == nullptr || length < 8 || std::memcmp(data, kSignature, 8) != 0) return false;

    Header h;
    bool haveHeader = false;
    ChunkData plte, trns;
    std::vector<InflatePiece> idat;  // the image data chunks, read in place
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
                plte = {body, static_cast<size_t>(n)};
            } else if (isType(c + 4, "tRNS")) {
                trns = {body, static_cast<size_t>(n)};
            } else if (isType(c + 4, "IDAT")) {
                if (n > 0) idat.push_back({body, static_cast<size_t>(n)});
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
    const size_t bpp = channels * h.depth / 8 > 0 ? static_cast<size_t>(channels * h.depth / 8) : 1;
    out.width = h.width;
    out.height = h.height;
    out.hasAlpha = h.colourType == 4 || h.colourType == 6 || trns.size > 0;
    // Every pixel is written by its row before the decode succeeds.
    out.pixels.resize(static_cast<size_t>(h.width) * static_cast<size_t>(h.height));

    RowSink rows(h, r, bpp, plte, trns, out.pixels.data());
    const size_t batch = std::max(kInflateBatch, 2 * (r + 1));
    // The whole stream must be valid, and hold every row; data beyond the last row is ignored.
    if (!inflateStream(idat.data(), idat.size(), true, rows, batch) || !rows.complete()) {
        out.pixels = PixelArray();
        return false;
    }
    return true;
}

}  // namespace dkv
