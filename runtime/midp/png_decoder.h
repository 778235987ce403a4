// PNG decoder: the subset the game's images and the MIDP API need.
// A pure function over bytes; no runtime objects involved.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/midp/pixel_array.h"

namespace dkv {

struct PngPixels {
    int32_t width = 0;
    int32_t height = 0;
    bool hasAlpha = false;
    PixelArray pixels;  // 0xAARRGGBB, rows top to bottom
};

// Largest side and largest pixel count the decoder accepts.
constexpr int32_t kPngMaxSide = 8192;
constexpr int64_t kPngMaxPixels = int64_t{1} << 24;

// Decodes a whole PNG file. False on any failure (nothing says which); `out`
// then holds no pixels. Chunk CRCs and the zlib check value are not read.
bool decodePng(const uint8_t* data, size_t length, PngPixels& out);

}  // namespace dkv
