// Standard MIDI File parsing as the music player does it.
// Links: dkv_hostlogic dkv_runtime
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/midi_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dkv::host::MidiSong song;
    std::string error;
    dkv::host::knownTrackGainDb(dkv::host::fnv1a64(data, size), size);
    if (dkv::host::parseMidiFile(data, size, song, error)) {
        double last = 0.0;
        for (const dkv::host::MidiEvent& e : song.events) {
            if (!std::isfinite(e.timeMs) || e.timeMs < last) __builtin_trap();
            last = e.timeMs;
        }
    } else if (!song.events.empty()) {
        __builtin_trap();
    }
    return 0;
}
