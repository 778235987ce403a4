// Hand-built Standard MIDI File pieces for the tests: chunk headers written
// from the file format (big-endian lengths), events given as raw bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace midibytes {

using Bytes = std::vector<uint8_t>;

inline void put32(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v >> 24));
    b.push_back(uint8_t(v >> 16));
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

// "MThd", length 6, format, track count, division.
inline Bytes header(uint16_t format, uint16_t tracks, uint16_t division) {
    Bytes b = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    for (uint16_t v : {format, tracks, division}) {
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
    }
    return b;
}

// "MTrk" chunk around raw event bytes; declaredLength overrides the length field.
inline Bytes track(const Bytes& events, int64_t declaredLength = -1) {
    Bytes b = {'M', 'T', 'r', 'k'};
    put32(b, declaredLength < 0 ? uint32_t(events.size()) : uint32_t(declaredLength));
    b.insert(b.end(), events.begin(), events.end());
    return b;
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace midibytes
