// Standard MIDI File parser: turns a file into a flat, time-ordered list of
// short messages with their times in milliseconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dkv::host {

// One short message at its time from the start of the song. The message uses
// the midiOutShortMsg layout: status in bits 0-7, first data byte in bits
// 8-14, second data byte in bits 16-22.
struct MidiEvent {
    double timeMs = 0.0;
    uint32_t message = 0;
};

// A parsed song. Held through a shared pointer by the song cache and the
// music thread; never changed once parsed.
class MidiSong {
public:
    std::vector<MidiEvent> events;
    double lengthMs = 0.0;
    double levelGainDb = 0.0;
};

// FNV-1a 64-bit hash of a byte range.
uint64_t fnv1a64(const uint8_t* data, size_t size);
inline uint64_t fnv1a64(const std::vector<uint8_t>& bytes) { return fnv1a64(bytes.data(), bytes.size()); }

// Loudness correction (dB) of a known track, 0 for any other file.
double knownTrackGainDb(uint64_t hash, size_t length);

// Parses a Standard MIDI File (format 0 or 1, ticks-per-quarter division).
// On failure returns false, sets error to a short English text and leaves the
// song without events. Never throws on bad input. A track whose ticks pass
// 0x7FFFFFFF is refused ("MIDI track too long"): every tick, and so every
// event time, is at least 0.
bool parseMidiFile(const uint8_t* data, size_t size, MidiSong& song, std::string& error);
inline bool parseMidiFile(const std::vector<uint8_t>& bytes, MidiSong& song, std::string& error) {
    return parseMidiFile(bytes.data(), bytes.size(), song, error);
}

}  // namespace dkv::host
