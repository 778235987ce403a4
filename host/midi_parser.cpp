/*
 * Parses Standard MIDI Files into a single millisecond-timed event list. TrackReader walks each
 * track chunk with bounds checks, collecting channel messages and tempo changes tagged with
 * absolute ticks. parseMidiFile merges all tracks into one record list and stable-sorts it by
 * tick. It then converts the tick gaps to milliseconds under the tempo in force. The song's
 * loudness correction comes from a table keyed by the file's FNV-1a hash and length.
 */
#include "host/midi_parser.h"

#include <algorithm>

namespace dkv::host {

namespace {

// A file matches only when both its hash and its byte length agree.
struct KnownTrack {
    uint64_t hash;
    size_t length;
    double gainDb;
};

// Loudness corrections of the game's own music files.
constexpr KnownTrack KNOWN_TRACK_GAINS[] = {
    {0x8b9334eb119fbab9ull, 9651, +12.2},
    {0xc7f1b64d79b0b498ull, 5238, +12.2},
    {0x2d06c5e038b54958ull, 10768, +12.6},
    {0x137451fbaa31a66aull, 12957, +8.5},
    {0xaf279fb0bbede5f3ull, 673, +28.7},
    {0x2062c49b76f62591ull, 952, +17.9},
    {0xa1b228c9fdd7633aull, 903, -14.2},
    {0x3af3e38c5aa60ed3ull, 4106, -0.4},
    {0xbe3d2ba673bf9c90ull, 930, -4.2},
    {0xc0e3baba3fc2a271ull, 186, -8.9},
};

// Tempo in force until the first tempo record, and whenever a record carries 0.
constexpr uint32_t DEFAULT_TEMPO = 500000;  // microseconds per quarter note
// The last tick a track may reach: ticks are kept as signed 32-bit numbers.
constexpr int64_t MAX_TICK = 0x7FFFFFFF;

// One channel message or tempo change while parsing.
struct WorkRecord {
    // Absolute tick from the start of the track.
    int32_t tick;
    // Running index over all tracks in the order the records were read.
    int32_t sequence;
    uint32_t message;  // 0 for a tempo change
    uint32_t tempo;    // 0 for a message
};

// Big-endian reads; callers make sure the bytes exist.
uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint16_t be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

bool hasTag(const uint8_t* p, const char* tag) {
    return p[0] == uint8_t(tag[0]) && p[1] == uint8_t(tag[1]) && p[2] == uint8_t(tag[2]) && p[3] == uint8_t(tag[3]);
}

// Reads the events of one track chunk [pos, end). All positions are 64-bit
// and checked against end before every byte read.
class TrackReader {
public:
    // pos and end are absolute offsets into data, with end at most the file size.
    TrackReader(const uint8_t* data, uint64_t pos, uint64_t end) : data_(data), pos_(pos), end_(end) {}

    // Returns an error text, or nullptr on success.
    const char* read(std::vector<WorkRecord>& records, int32_t& sequence, int32_t& finalTick) {
        // Kept in 64 bits so the sum can be checked against MAX_TICK before narrowing. A four-byte
        // delta is at most 0x0FFFFFFF, so one addition cannot overflow.
        int64_t tick = 0;
        uint8_t runningStatus = 0;
        while (pos_ < end_) {
            uint32_t delta = 0;
            if (!readVarLen(delta)) return "truncated MIDI track";
            tick += delta;
            if (tick > MAX_TICK) return "MIDI track too long";
            uint8_t b = 0;
            if (!readByte(b)) return "truncated MIDI track";
            // Sysex events are skipped by their length, and their bytes are bounds-checked.
            if (b == 0xF0 || b == 0xF7) {
                uint32_t len = 0;
                if (!readVarLen(len) || !skip(len)) return "truncated MIDI track";
                continue;
            }
            if (b == 0xFF) {
                uint8_t type = 0;
                uint32_t len = 0;
                if (!readByte(type) || !readVarLen(len)) return "truncated MIDI track";
                // Checked before the tempo bytes below are read.
                if (end_ - pos_ < len) return "truncated MIDI track";
                if (type == 0x51 && len == 3) {
                    const uint8_t* p = data_ + pos_;
                    // Three big-endian bytes of microseconds per quarter note.
                    uint32_t tempo = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
                    records.push_back({int32_t(tick), sequence++, 0u, tempo});
                }
                pos_ += len;
                if (type == 0x2F) break;  // end of track: the rest of the chunk is ignored
                continue;
            }
            uint8_t status = 0;
            uint8_t first = 0;
            // A status byte is remembered, so later data bytes without a status reuse it (running
            // status).
            if (b >= 0x80) {
                runningStatus = b;
                status = b;
                if (!readByte(first)) return "truncated MIDI track";
            } else {
                if (runningStatus == 0) return "MIDI data without status";
                status = runningStatus;
                first = b;
            }
            // Data bytes are masked to 7 bits to fit the short-message layout.
            uint32_t message = uint32_t(status) | (uint32_t(first & 0x7F) << 8);
            // Statuses 0xC0 to 0xDF carry one data byte; all others carry two.
            bool oneDataByte = status >= 0xC0 && status <= 0xDF;
            if (!oneDataByte) {
                uint8_t second = 0;
                if (!readByte(second)) return "truncated MIDI track";
                message |= uint32_t(second & 0x7F) << 16;
            }
            records.push_back({int32_t(tick), sequence++, message, 0u});
        }
        // This is the tick reached at the end of the track, including the end-of-track event's
        // delta.
        finalTick = int32_t(tick);
        return nullptr;
    }

private:
    bool readByte(uint8_t& b) {
        if (pos_ >= end_) return false;
        b = data_[pos_++];
        return true;
    }
    // Variable-length number of at most 4 bytes.
    bool readVarLen(uint32_t& value) {
        // Seven bits per byte, high bit meaning more follow. For example, 0x81 0x00 gives (1 << 7)
        // | 0 = 128.
        value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!readByte(b)) return false;
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return true;
        }
        return false;  // a fifth byte would be needed
    }
    bool skip(uint64_t n) {
        // Compared as remaining space, so pos_ + n cannot overflow.
        if (end_ - pos_ < n) return false;
        pos_ += n;
        return true;
    }

    const uint8_t* data_;
    uint64_t pos_;
    uint64_t end_;
};

double ticksToMs(int64_t ticks, uint32_t tempo, uint16_t division) {
    // For example, 96 ticks at tempo 500000 with division 96 give 500 ms.
    return double(ticks) * double(tempo) / double(division) / 1000.0;
}

}  // namespace

uint64_t fnv1a64(const uint8_t* data, size_t size) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

double knownTrackGainDb(uint64_t hash, size_t length) {
    for (const KnownTrack& t : KNOWN_TRACK_GAINS) {
        if (t.hash == hash && t.length == length) return t.gainDb;
    }
    return 0.0;
}

bool parseMidiFile(const uint8_t* data, size_t size, MidiSong& song, std::string& error) {
    song.events.clear();
    song.lengthMs = 0.0;
    // The gain is set before validation, so it is set even when parsing fails.
    song.levelGainDb = knownTrackGainDb(fnv1a64(data, size), size);

    // 14 bytes is the 8-byte chunk header plus the three 16-bit fields read below.
    if (size < 14 || !hasTag(data, "MThd")) {
        error = "not a MIDI file";
        return false;
    }
    const uint64_t fileSize = size;
    const uint32_t headerLength = be32(data + 4);
    const uint16_t format = be16(data + 8);
    const uint16_t trackCount = be16(data + 10);
    const uint16_t division = be16(data + 12);
    // Format 2 and SMPTE divisions (high bit set) are refused, as is a division of 0, which the
    // tick conversion divides by.
    if (format > 1 || division == 0 || (division & 0x8000) != 0) {
        error = "unsupported MIDI format";
        return false;
    }

    std::vector<WorkRecord> records;
    int32_t sequence = 0;
    int32_t longestFinalTick = 0;
    // The header's own length field decides where the first track starts, so a header longer than
    // 6 bytes is accepted.
    uint64_t chunk = 8 + uint64_t(headerLength);
    for (uint32_t t = 0; t < trackCount; ++t) {
        // A file with fewer chunks than trackCount keeps the tracks read so far instead of
        // failing.
        if (chunk > fileSize || fileSize - chunk < 8) break;  // fewer tracks than announced
        const uint8_t* header = data + chunk;
        const uint64_t length = be32(header + 4);
        // Written as subtraction so a huge length cannot wrap past fileSize.
        if (!hasTag(header, "MTrk") || length > fileSize - chunk - 8) {
            error = "bad MIDI track";
            return false;
        }
        const uint64_t start = chunk + 8;
        int32_t finalTick = 0;
        TrackReader reader(data, start, start + length);
        if (const char* failure = reader.read(records, sequence, finalTick)) {
            song.events.clear();
            error = failure;
            return false;
        }
        // The first track sets the value; later tracks only raise it.
        if (t == 0 || finalTick > longestFinalTick) longestFinalTick = finalTick;
        chunk = start + length;
    }

    // A stable sort keeps records of equal tick in read order: earlier tracks first, then file
    // order within each track.
    std::stable_sort(records.begin(), records.end(),
                     [](const WorkRecord& a, const WorkRecord& b) { return a.tick < b.tick; });

    uint32_t tempo = DEFAULT_TEMPO;
    int32_t previousTick = 0;
    double timeMs = 0.0;
    song.events.reserve(records.size());
    for (const WorkRecord& r : records) {
        // Each gap is timed at the tempo in force before this record, so a tempo change affects
        // only later gaps.
        timeMs += ticksToMs(int64_t(r.tick) - int64_t(previousTick), tempo, division);
        if (r.message != 0) {
            song.events.push_back({timeMs, r.message});
        } else {
            tempo = r.tempo != 0 ? r.tempo : DEFAULT_TEMPO;
        }
        previousTick = r.tick;
    }
    const int32_t lastTick = records.empty() ? 0 : records.back().tick;
    const int32_t endTick = std::max(longestFinalTick, lastTick);
    // The length runs to the latest end of any track, timed after the last record at the final
    // tempo.
    song.lengthMs = timeMs + ticksToMs(int64_t(endTick) - int64_t(lastTick), tempo, division);
    return true;
}

}  // namespace dkv::host
