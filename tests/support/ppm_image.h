// Binary PPM images (P6, maxval 255), as the harness writes its screenshots
// and ImageMagick's import writes the X display's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace dkv::test {

// The image; width and height 0 when the file is missing or short.
struct PpmImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // 0xRRGGBB of pixel (x, y).
    uint32_t at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
    }
};

inline PpmImage readPpm(const std::filesystem::path& file) {
    PpmImage img;
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> img.width >> img.height >> maxval;
    in.get();
    img.rgb.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 3);
    in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
    if (!in) img.width = img.height = 0;
    return img;
}

}  // namespace dkv::test
