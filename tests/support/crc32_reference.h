// CRC-32 of PNG chunks and ZIP entries, bit by bit, for the test fixtures
// that write such files (independent of the readers' own table).
#pragma once

#include <cstddef>
#include <cstdint>

namespace dkv::test {

inline uint32_t crc32Of(const uint8_t* p, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace dkv::test
