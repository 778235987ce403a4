/*
 * Turns a 0xAARRGGBB pixel buffer into P6 bytes, and writes those bytes to a file through
 * writeFileBytes.
 */
#include "harness/frame_image.h"

#include <string>

#include "harness/harness_host.h"

namespace dkv::harness {

std::vector<uint8_t> encodePpm(const uint32_t* pixels, int32_t width, int32_t height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    uint64_t count = pixels != nullptr ? static_cast<uint64_t>(width) * static_cast<uint64_t>(height) : 0;
    std::vector<uint8_t> out;
    out.reserve(header.size() + count * 3);
    out.insert(out.end(), header.begin(), header.end());
    // The vector is grown to its full size so the loop can write through a raw pointer. For
    // example, 2 by 1 gives the 11-byte header "P6\n2 1\n255\n" plus 6 pixel bytes, 17 in all.
    out.resize(header.size() + count * 3);
    uint8_t* p = out.data() + header.size();
    for (uint64_t i = 0; i < count; ++i) {
        // Pixel 0xFF112233 becomes bytes 0x11, 0x22, 0x33; each cast keeps the low byte of its
        // shift.
        uint32_t c = pixels[i];
        *p++ = static_cast<uint8_t>(c >> 16);
        *p++ = static_cast<uint8_t>(c >> 8);
        *p++ = static_cast<uint8_t>(c);
    }
    return out;
}

bool writePpm(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height) {
    std::vector<uint8_t> bytes = encodePpm(pixels, width, height);
    return writeFileBytes(path, bytes.data(), bytes.size());
}

}  // namespace dkv::harness
