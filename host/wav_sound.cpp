/*
 * Parses and adjusts RIFF/WAVE files held in memory for the sound output. findWavLayout walks the
 * chunk headers once and records where the format fields and the sample bytes lie. The WavLayout
 * it fills then drives fitWavLengths, deviceWavCopy, scaleWavSamples and wavDurationSeconds, none
 * of which walk the chunks again. Multi-byte fields are little-endian and assembled byte by byte,
 * so neither alignment nor the host's byte order matters.
 */
#include "host/wav_sound.h"

#include <algorithm>
#include <cmath>

namespace dkv::host {

namespace {

// Assembles a little-endian 32-bit value; the caller must make four bytes at p readable.
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

void putLe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Compares exactly four bytes, so tag must hold at least four characters, as every literal passed
// here does.
bool hasTag(const uint8_t* p, const char* tag) {
    return p[0] == uint8_t(tag[0]) && p[1] == uint8_t(tag[1]) && p[2] == uint8_t(tag[2]) && p[3] == uint8_t(tag[3]);
}

}  // namespace

bool isRiffWave(const uint8_t* data, size_t size) {
    return size >= 12 && hasTag(data, "RIFF") && hasTag(data + 8, "WAVE");
}

bool findWavLayout(const uint8_t* data, size_t size, WavLayout& layout) {
    // 20 bytes are the 12-byte RIFF header plus one 8-byte chunk header, the least that can hold a
    // "data" header.
    if (size < 20) return false;
    const uint64_t fileSize = size;
    bool haveFormat = false;
    // Chunks start after "RIFF", the 4-byte size and "WAVE".
    uint64_t pos = 12;
    // Checking pos <= fileSize first keeps fileSize - pos from wrapping once a chunk has declared
    // more bytes than the file holds.
    while (pos <= fileSize && fileSize - pos >= 8) {
        const uint8_t* header = data + pos;
        const uint64_t n = le32(header + 4);
        const uint64_t body = pos + 8;
        if (hasTag(header, "data")) {
            if (!haveFormat) return false;
            layout.dataOffset = size_t(body);
            // A declared length past the end is cut to what exists: a "data" chunk declaring 1000
            // bytes with its body at 44 in a 500-byte file gives dataLength 456.
            layout.dataLength = size_t(std::min(n, fileSize - body));
            return true;
        }
        // The first format chunk is the one the device plays by; it counts
        // only when its 16 fields are declared and lie inside the file. A
        // shorter first one leaves the device nothing to play, whatever
        // follows it.
        if (hasTag(header, "fmt ") && !haveFormat) {
            if (n < 16 || fileSize - body < 16) return false;
            const uint8_t* f = data + body;
            layout.formatOffset = size_t(body);
            layout.audioFormat = le16(f);
            layout.byteRate = le32(f + 8);
            layout.bitsPerSample = le16(f + 14);
            haveFormat = true;
        }
        // Example: a chunk of n = 3 at pos 12 moves pos to 12 + 8 + 3 + 1 = 24. n is below 2^32,
        // so the sum stays far below 2^64.
        pos = body + n + (n & 1);  // chunks are padded to even length; cannot overflow 64 bits
    }
    return false;
}

void fitWavLengths(std::vector<uint8_t>& bytes, const WavLayout& layout) {
    if (bytes.size() < 8) return;
    // Bytes that follow the RIFF size field; the size is only ever lowered to this.
    const uint64_t afterRiffSize = bytes.size() - 8;
    const uint32_t riffSize = le32(bytes.data() + 4);
    if (riffSize > afterRiffSize) putLe32(bytes.data() + 4, uint32_t(afterRiffSize));
    // The data chunk's length field sits just before its data.
    if (layout.dataOffset < 8 || layout.dataOffset > bytes.size()) return;
    // dataOffset >= 8 holds here, so the 4-byte length field ends exactly at dataOffset inside the
    // buffer.
    uint8_t* dataSize = bytes.data() + layout.dataOffset - 4;
    // Bounded again against this buffer's bytes after dataOffset, not only the layout's length.
    const uint64_t present = std::min<uint64_t>(layout.dataLength, bytes.size() - layout.dataOffset);
    if (le32(dataSize) > present) putLe32(dataSize, uint32_t(present));
}

std::vector<uint8_t> deviceWavCopy(const uint8_t* data, size_t size, const WavLayout& layout) {
    std::vector<uint8_t> bytes(data, data + size);
    fitWavLengths(bytes, layout);
    // The slack is appended after fitting, so no length field counts it.
    bytes.insert(bytes.end(), kWavDeviceSlack, uint8_t{0});
    return bytes;
}

void scaleWavSamples(std::vector<uint8_t>& bytes, const WavLayout& layout, double factor) {
    // Only audio format 1 (PCM) has samples this code scales.
    if (layout.audioFormat != 1) return;
    if (layout.dataOffset > bytes.size()) return;
    const size_t length = std::min(layout.dataLength, bytes.size() - layout.dataOffset);
    uint8_t* p = bytes.data() + layout.dataOffset;
    if (layout.bitsPerSample == 16) {
        // i + 1 < length stops before an odd trailing byte, which is left as it is.
        for (size_t i = 0; i + 1 < length; i += 2) {
            const int16_t s = int16_t(uint16_t(p[i] | (p[i + 1] << 8)));
            // Example: sample -20000 at factor 0.5 gives -10000; the clamp keeps factors above 1
            // inside 16 bits.
            const long v = std::clamp(std::lround(double(s) * factor), -32768L, 32767L);
            const uint16_t u = uint16_t(int16_t(v));
            p[i] = uint8_t(u & 0xFF);
            p[i + 1] = uint8_t(u >> 8);
        }
    } else if (layout.bitsPerSample == 8) {
        for (size_t i = 0; i < length; ++i) {
            // 8-bit PCM is unsigned around 128; example: 200 at factor 0.5 gives (72 * 0.5) + 128
            // = 164.
            const long v = std::clamp(std::lround(double(int(p[i]) - 128) * factor) + 128, 0L, 255L);
            p[i] = uint8_t(v);
        }
    }
}

double wavDurationSeconds(const WavLayout& layout) {
    // Avoids dividing by zero; otherwise 88200 data bytes at byteRate 44100 give 2.0 s.
    if (layout.byteRate == 0) return 0.0;
    return double(layout.dataLength) / double(layout.byteRate);
}

}  // namespace dkv::host
