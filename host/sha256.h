// SHA-256 (FIPS 180-4): used to tell the verified game JAR apart from other
// builds (game program and launcher). The blocks are compressed with the x86
// SHA extensions when the CPU has them (checked once at run time with cpuid),
// otherwise with portable C++; both give the same digests.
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

enum class Sha256Engine { Portable, ShaExtensions };
// The code that compresses the blocks of the digests computed from now on.
Sha256Engine sha256Engine();
// True: the portable code runs even where the CPU has the SHA extensions
// (for tests and benchmarks that compare the two). Off by default.
void sha256ForcePortable(bool force);

// 64 lowercase hexadecimal characters, most significant nibble of each byte first.
std::string sha256Hex(const uint8_t* data, size_t len);
std::string sha256Hex(const std::vector<uint8_t>& bytes);

}  // namespace dkv
