// A stand-in for the Windows sound call reading a WAV handed over from
// memory, for tests and the WAV fuzz target: it knows nothing of the size of
// the buffer and reads as far as the headers say. It reads the RIFF header,
// then walks the chunks from offset 12, reading every chunk header as 12
// bytes (tag, length and the four bytes after them), takes the first "fmt "
// chunk and reads its declared length (under 16 bytes: it plays nothing),
// walks on from the end of that chunk (padded to even length) to the first
// "data" chunk and reads the samples its length declares. Instead of reading
// past the end of the buffer it reports that it would have.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dkv::test {

struct DeviceWavRead {
    bool readsPastEnd = false;  // a header, the format or the samples lie past the buffer
    bool plays = false;         // a format of 16 bytes or more and a data chunk were found
    size_t formatOffset = 0;    // start of the first "fmt " chunk's data
    size_t formatLength = 0;
    size_t dataOffset = 0;
    size_t dataLength = 0;
};

inline DeviceWavRead readWavAsTheDevice(const uint8_t* data, size_t size) {
    DeviceWavRead read;
    auto fits = [size](uint64_t at, uint64_t length) { return at <= size && length <= size - at; };
    auto le32 = [data](uint64_t at) {
        const uint8_t* p = data + at;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    auto tagAt = [data](uint64_t at, const char* tag) {
        const uint8_t* p = data + at;
        return p[0] == uint8_t(tag[0]) && p[1] == uint8_t(tag[1]) && p[2] == uint8_t(tag[2]) && p[3] == uint8_t(tag[3]);
    };
    // The first chunk with `tag` from `pos`; false with readsPastEnd set when
    // a header read would pass the end first.
    auto find = [&](uint64_t& pos, const char* tag) {
        for (;;) {
            if (!fits(pos, 12)) {
                read.readsPastEnd = true;
                return false;
            }
            if (tagAt(pos, tag)) return true;
            const uint64_t n = le32(pos + 4);
            pos += 8 + n + (n & 1);
        }
    };
    if (!fits(0, 12)) {
        read.readsPastEnd = true;
        return read;
    }
    uint64_t pos = 12;
    if (!find(pos, "fmt ")) return read;
    const uint64_t formatLength = le32(pos + 4);
    read.formatOffset = size_t(pos + 8);
    read.formatLength = size_t(formatLength);
    if (!fits(pos + 8, formatLength)) {
        read.readsPastEnd = true;
        return read;
    }
    if (formatLength < 16) return read;
    pos += 8 + formatLength + (formatLength & 1);
    if (!find(pos, "data")) return read;
    const uint64_t dataLength = le32(pos + 4);
    read.dataOffset = size_t(pos + 8);
    read.dataLength = size_t(dataLength);
    if (!fits(pos + 8, dataLength)) {
        read.readsPastEnd = true;
        return read;
    }
    read.plays = true;
    return read;
}

}  // namespace dkv::test
