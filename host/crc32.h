// CRC-32 as ZIP archives store it (polynomial 0xEDB88320, reflected, initial
// and final value 0xFFFFFFFF).
#pragma once

#include <cstddef>
#include <cstdint>

namespace dkv {

uint32_t crc32(const uint8_t* data, size_t size);

}  // namespace dkv
