// SHA-256 (FIPS 180-4) in portable C++: used to tell the verified game JAR
// apart from other builds (game program and launcher).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dkv {

// Incremental SHA-256. update() may be called any number of times; finish()
// pads, returns the digest and leaves the object to be reset() before reuse.
class Sha256 {
public:
    Sha256() { reset(); }
    void reset();
    void update(const uint8_t* data, size_t len);
    std::array<uint8_t, 32> finish();

private:
    uint32_t state_[8];
    uint64_t totalBytes_;
    uint8_t block_[64];
    size_t blockFill_;
};

std::array<uint8_t, 32> sha256(const uint8_t* data, size_t len);

// 64 lowercase hexadecimal characters, most significant nibble of each byte first.
std::string sha256Hex(const uint8_t* data, size_t len);
std::string sha256Hex(const std::vector<uint8_t>& bytes);

}  // namespace dkv
