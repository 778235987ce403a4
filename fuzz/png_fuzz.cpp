// PNG decoding as Image.createImage does it.
// Links: dkv_runtime
#include <cstddef>
#include <cstdint>

#include "runtime/midp/png_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dkv::PngPixels png;
    // Only a successful decode is checked; an input the decoder refuses simply ends the run.
    if (dkv::decodePng(data, size, png)) {
        // Both sides must lie in 1..kPngMaxSide, else the trap reports a finding.
        if (png.width <= 0 || png.height <= 0 || png.width > dkv::kPngMaxSide || png.height > dkv::kPngMaxSide)
            __builtin_trap();
        // The pixel buffer must hold exactly width times height entries.
        if (png.pixels.size() != size_t(png.width) * size_t(png.height)) __builtin_trap();
    }
    return 0;
}
