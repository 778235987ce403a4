// PNG decoder. Non-interlaced images of every colour type and bit depth.
// The image data is inflated straight from the chunks through a small window;
// each row is unfiltered as soon as it is complete, against the row above it
// (two row buffers used in turn), and converted into the image's pixels, so
// that the pixel array is the only memory of the picture's size.
#include "runtime/midp/png_decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "runtime/inflate.h"
#include "runtime/midp/png_row_filters.h"

namespace dkv {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

inline uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// One chunk: its type and its data, held in the file.
struct Chunk {
    const uint8_t* type = nullptr;
    const uint8_t* body = nullptr;
    size_t size = 0;
    bool is(const char* t) const { return std::memcmp(type, t, 4) == 0; }
};

// The chunks of a file from offset 8, up to an IEND chunk, a chunk whose
// data would run past the end, or less than 8 bytes left.
class ChunkWalk {
public:
    ChunkWalk(const uint8_t* data, size_t length) : data_(data), length_(length), off_(length >= 16 ? 8 : length) {}

    bool next(Chunk& c) {
        if (off_ + 8 > length_) return false;
        const uint8_t* p = data_ + off_;
        const uint64_t n = be32(p);
        if (off_ + n + 12 > length_) {
            off_ = length_;
            return false;
        }
        c = {p + 4, p + 8, static_cast<size_t>(n)};
        if (c.is("IEND")) {
            off_ = length_;
            return false;
        }
        off_ += n + 12;
        return true;
    }

private:
    const uint8_t* data_;
    uint64_t length_;
    uint64_t off_;
};

// The image data: the bodies of the IDAT chunks, in file order, read in place.
class ImageData final : public InflateSource {
public:
    ImageData(const uint8_t* data, size_t length) : walk_(data, length) {}

    bool next(InflatePiece& piece) override {
        Chunk c;
        while (walk_.next(c))
            if (c.is("IDAT")) {
                piece = {c.body, c.size};
                return true;
            }
        return false;
    }

private:
    ChunkWalk walk_;
};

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

// Bytes p[0..3] as the value p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24.
inline uint32_t loadRgba(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    } else {
        return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    }
}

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
                for (int32_t j = 0; j < w; ++j) {
                    const uint8_t* p = row + 3 * j;
                    dst[j] = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
                }
                if (trns.size >= 6) {  // the colour key becomes transparent
                    const uint32_t key = uint32_t{trns[1]} << 16 | uint32_t{trns[3]} << 8 | trns[5];
                    for (int32_t j = 0; j < w; ++j)
                        if (dst[j] == (0xFF000000u | key)) dst[j] = key;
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
                    // R, G, B, A in memory: one load, red and blue swapped.
                    const uint32_t v = loadRgba(row + 4 * j);
                    dst[j] = (v & 0xFF00FF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu);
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
        unfilterRow(line[0], line + 1, cur, up, r_, bpp_);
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
constexpr size_t kInflateBatch = 16 * 1024;

}  // namespace

bool decodePng(const uint8_t* data, size_t length, PngPixels& out) {
    out.pixels.clear();
    if (data == nullptr || length < 8 || std::memcmp(data, kSignature, 8) != 0) return false;

    Header h;
    bool haveHeader = false;
    ChunkData plte, trns;
    ChunkWalk walk(data, length);
    Chunk c;
    while (walk.next(c)) {
        if (c.is("IHDR")) {
            if (c.size >= 13) {
                h.width = static_cast<int32_t>(be32(c.body));
                h.height = static_cast<int32_t>(be32(c.body + 4));
                h.depth = c.body[8];
                h.colourType = c.body[9];
                h.interlace = c.body[12];
                haveHeader = true;
            }
        } else if (c.is("PLTE")) {
            plte = {c.body, c.size};
        } else if (c.is("tRNS")) {
            trns = {c.body, c.size};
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
    ImageData idat(data, length);
    const size_t batch = std::max(kInflateBatch, 2 * (r + 1));
    // The whole stream must be valid, and hold every row; data beyond the last row is ignored.
    if (!inflateStream(idat, true, rows, batch) || !rows.complete()) {
        out.pixels = PixelArray();
        return false;
    }
    return true;
}

}  // namespace dkv
