// Binary PPM (P6) images of the game's frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dkv::harness {

// "P6\n<w> <h>\n255\n" then red, green, blue of each 0xAARRGGBB pixel in
// memory order (rows from the top). Alpha is dropped. A negative size
// counts as 0; a null pixel pointer writes the header only.
std::vector<uint8_t> encodePpm(const uint32_t* pixels, int32_t width, int32_t height);

// Writes encodePpm to a file (binary, created or truncated). False on failure.
bool writePpm(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height);

// The game's current frame (bridge currentFrame()) as a PPM; a file that
// cannot be created gives false. Defined with the driver.
bool writeFramePpm(const std::string& path);

}  // namespace dkv::harness
