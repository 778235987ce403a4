/*
 * Checks parseMidiFile, which turns the bytes of a Standard MIDI File into a MidiSong of timed
 * events with a total length and level gain, or returns false with an error text. Test files are
 * assembled from the midibytes helpers. Success cases trace ticks through division and tempo to
 * milliseconds and check the packed message: status in the low byte, then the data bytes. They
 * also check the merged event order and the song length. A parameterized suite maps each kind of
 * damage to its error, and further tests cover the hash, the known-track gain table and a
 * sanitizer sweep of damaged files.
 */
#include "host/midi_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/midi/midi_bytes.h"

using namespace midibytes;
using dkv::host::MidiSong;
using dkv::host::parseMidiFile;

namespace {

// Holds the return value, song and error of one parseMidiFile call so each can be asserted on
// separately.
struct Parsed {
    bool ok;
    MidiSong song;
    std::string error;
};

Parsed parse(const Bytes& b) {
    Parsed p;
    p.ok = parseMidiFile(b, p.song, p.error);
    return p;
}

// Delta 0, then the end-of-track meta event (FF 2F) with a data length of 0.
const Bytes END_OF_TRACK = {0x00, 0xFF, 0x2F, 0x00};

}  // namespace

// Delta 0x60 is 96 ticks, one quarter note at division 96. With no tempo event, 500000 µs per
// quarter gives 500 ms. The end event shares that tick, so lengthMs is also 500. The expected gain
// of 0 dB is what this file is expected to get.
TEST(MidiParser, NoteAtOneQuarterWithDefaultTempoIsAt500ms) {
    // delta 96, note on ch0 key 60 velocity 100, end of track.
    Parsed p = parse(cat({header(0, 1, 96), track({0x60, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00})}));
    ASSERT_TRUE(p.ok) << p.error;
    ASSERT_EQ(p.song.events.size(), 1u);
    EXPECT_DOUBLE_EQ(p.song.events[0].timeMs, 500.0);
    EXPECT_EQ(p.song.events[0].message, 0x643C90u);
    EXPECT_DOUBLE_EQ(p.song.lengthMs, 500.0);
    EXPECT_EQ(p.song.levelGainDb, 0.0);
}

// The first 96 ticks run at the default 500 ms per quarter and the next 96 at 250 ms, so the note
// lands at 500 + 250 = 750 ms.
TEST(MidiParser, TempoChangeAppliesFromItsTick) {
    // Tempo 250000 (0x03D090) at tick 96, note at tick 192.
    Parsed p = parse(cat({header(0, 1, 96),
                          track({0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x60, 0x90, 0x3C, 0x64})}));
    ASSERT_TRUE(p.ok) << p.error;
    ASSERT_EQ(p.song.events.size(), 1u);
    EXPECT_DOUBLE_EQ(p.song.events[0].timeMs, 750.0);
}

// If a tempo of 0 were applied, the note at tick 96 would sit at 0 ms. Treating it as the default
// puts the note at 500 ms.
TEST(MidiParser, TempoZeroMeansDefault) {
    Parsed p = parse(cat({header(0, 1, 96),
                          track({0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00, 0x60, 0x90, 0x3C, 0x64})}));
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_DOUBLE_EQ(p.song.events.at(0).timeMs, 500.0);
}

// Track 2's controller at tick 0 comes first. At tick 10, both of track 1's messages come before
// track 2's note, and within track 1 they keep their file order.
TEST(MidiParser, EqualTicksKeepTrackThenFileOrder) {
    // Track 1: two messages at tick 10; track 2: one at tick 0 and one at tick 10.
    Parsed p = parse(cat({header(1, 2, 96),
                          track({0x0A, 0x90, 0x3C, 0x64, 0x00, 0x80, 0x3C, 0x00}),
                          track({0x00, 0xB1, 0x07, 0x50, 0x0A, 0x91, 0x40, 0x64})}));
    ASSERT_TRUE(p.ok) << p.error;
    ASSERT_EQ(p.song.events.size(), 4u);
    EXPECT_EQ(p.song.events[0].message, 0x5007B1u);
    EXPECT_EQ(p.song.events[1].message, 0x643C90u);
    EXPECT_EQ(p.song.events[2].message, 0x003C80u);
    EXPECT_EQ(p.song.events[3].message, 0x644091u);
}

// The variable-length delta 0x81 0x40 is 1*128 + 64 = 192 ticks, or 1000 ms. 0x83 0x00 is 384
// ticks, or 2000 ms. The length follows track 2's end event even though that track sends no
// message.
TEST(MidiParser, LengthRunsToTheLongestTrackEnd) {
    // Track 1: note at tick 192 (delta 0x81 0x40); track 2 ends at tick 384 (0x83 0x00).
    Parsed p = parse(cat({header(1, 2, 96), track({0x81, 0x40, 0x90, 0x3C, 0x64}),
                          track({0x83, 0x00, 0xFF, 0x2F, 0x00})}));
    ASSERT_TRUE(p.ok) << p.error;
    ASSERT_EQ(p.song.events.size(), 1u);
    EXPECT_DOUBLE_EQ(p.song.events[0].timeMs, 1000.0);
    EXPECT_DOUBLE_EQ(p.song.lengthMs, 2000.0);
}

// A program change takes one data byte, so the lone 0x06 under running status becomes 0x06C0. 0xE4
// has its top bit cleared to 0x64. The sysex and text meta events leave running status at 0x90, so
// 0x3D 0x64 becomes a note.
TEST(MidiParser, RunningStatusOneAndTwoDataBytesAndMasking) {
    Parsed p = parse(cat({header(0, 1, 96),
                          track({0x00, 0xC0, 0x05,           // program change, 1 data byte
                                 0x00, 0x06,                 // running status
                                 0x00, 0x90, 0x3C, 0xE4,     // second data byte masked to 0x64
                                 0x00, 0xF0, 0x01, 0xF7,     // sysex keeps running status
                                 0x00, 0xFF, 0x01, 0x02, 'h', 'i',  // text meta, ignored
                                 0x00, 0x3D, 0x64})}));
    ASSERT_TRUE(p.ok) << p.error;
    ASSERT_EQ(p.song.events.size(), 4u);
    EXPECT_EQ(p.song.events[0].message, 0x05C0u);
    EXPECT_EQ(p.song.events[1].message, 0x06C0u);
    EXPECT_EQ(p.song.events[2].message, 0x643C90u);
    EXPECT_EQ(p.song.events[3].message, 0x643D90u);
}

// If the parser read past end-of-track, the trailing 0x00 0x3C would be a data byte with no
// status, which is an error.
TEST(MidiParser, EndOfTrackIgnoresTheRestOfTheChunk) {
    // After the end-of-track event comes a data byte without status.
    Parsed p = parse(cat({header(0, 1, 96), track({0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00, 0x00, 0x3C})}));
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.song.events.size(), 1u);
}

// The header announces three tracks but the data holds two, and parsing ends at the end of the
// buffer.
TEST(MidiParser, FewerTracksThanAnnouncedIsAccepted) {
    Parsed p = parse(cat({header(1, 3, 96), track({0x00, 0x90, 0x3C, 0x64}), track({0x00, 0x91, 0x3C, 0x64})}));
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.song.events.size(), 2u);
}

struct FailureCase {
    const char* name;
    Bytes file;
    const char* error;
};

class MidiParserFailure : public ::testing::TestWithParam<FailureCase> {};

// The song is filled before the call, so the empty check shows that a failure clears old events
// rather than leaving them.
TEST_P(MidiParserFailure, GivesItsErrorAndNoEvents) {
    const FailureCase& c = GetParam();
    MidiSong song;
    song.events.push_back({1.0, 0x90});
    song.lengthMs = 5.0;
    std::string error;
    EXPECT_FALSE(parseMidiFile(c.file, song, error));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(song.events.empty());
}

const Bytes NOTE = {0x00, 0x90, 0x3C, 0x64};
namespace {

// Used after a delta written by hand, for example 0x07 or 0x08 in the range cases.
const Bytes NOTE_AFTER = {0x90, 0x3C, 0x64};  // a note without its delta time

// `count` empty text events 0x0FFFFFFF ticks apart (the longest delta time),
// then `rest`.
Bytes longTrack(int count, const Bytes& rest) {
    Bytes b;
    // Each block is the four-byte delta FF FF FF 7F, or 0x0FFFFFFF ticks, then an empty text meta
    // event (FF 01 00). Eight blocks reach 0x7FFFFFF8 ticks, and a ninth passes 0x7FFFFFFF.
    for (int i = 0; i < count; ++i) b = cat({b, Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00}});
    return cat({b, rest});
}

}  // namespace

// Edge cases in this suite: 0xE728 sets the division's top bit, which is the SMPTE form.
// 0x80000004 and 0xFFFFFFF8 are length fields whose sign bit or sum with the offset exceeds the
// buffer. Four 0x81 bytes make a delta that never ends in four bytes. In OneTickPastTheRange,
// eight blocks plus 8 make 0x80000000 ticks. In TempoPastTrackEnd the chunk holds only one of the
// tempo's three bytes; the other two follow the chunk and must not be read.
INSTANTIATE_TEST_SUITE_P(
    Cases, MidiParserFailure,
    ::testing::Values(
        FailureCase{"TenBytes", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, "not a MIDI file"},
        FailureCase{"WrongTag", cat({Bytes{'R', 'I', 'F', 'F'}, Bytes(10, 0)}), "not a MIDI file"},
        FailureCase{"ShortRiff", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}, "not a MIDI file"},
        FailureCase{"Format2", cat({header(2, 1, 96), track(NOTE)}), "unsupported MIDI format"},
        FailureCase{"DivisionZero", cat({header(0, 1, 0), track(NOTE)}), "unsupported MIDI format"},
        FailureCase{"SmpteDivision", cat({header(0, 1, 0xE728), track(NOTE)}), "unsupported MIDI format"},
        FailureCase{"TrackTag", cat({header(0, 1, 96), Bytes{'M', 'T', 'r', 'X', 0, 0, 0, 4}, NOTE}),
                    "bad MIDI track"},
        FailureCase{"TrackLengthPastEnd", cat({header(0, 1, 96), track(NOTE, 5)}), "bad MIDI track"},
        FailureCase{"TrackLengthAllOnes", cat({header(0, 1, 96), track(NOTE, 0xFFFFFFFF)}), "bad MIDI track"},
        FailureCase{"TrackLengthSignBit", cat({header(0, 1, 96), track(NOTE, 0x80000004)}), "bad MIDI track"},
        FailureCase{"SecondTrackPastEnd", cat({header(1, 2, 96), track(NOTE), track(NOTE, 0xFFFFFFF8)}),
                    "bad MIDI track"},
        FailureCase{"RunningStatusFirst", cat({header(0, 1, 96), track({0x00, 0x3C, 0x64})}),
                    "MIDI data without status"},
        FailureCase{"RunningStatusAfterSysexOnly", cat({header(0, 1, 96), track({0x00, 0xF0, 0x00, 0x00, 0x3C, 0x64})}),
                    "MIDI data without status"},
        FailureCase{"StopsInsideNote", cat({header(0, 1, 96), track({0x00, 0x90, 0x3C})}), "truncated MIDI track"},
        FailureCase{"StopsInsideDelta", cat({header(0, 1, 96), track({0x00, 0x90, 0x3C, 0x64, 0x81})}),
                    "truncated MIDI track"},
        FailureCase{"FiveByteDelta", cat({header(0, 1, 96), track({0x81, 0x81, 0x81, 0x81, 0x00, 0x90, 0x3C, 0x64})}),
                    "truncated MIDI track"},
        FailureCase{"HugeMetaLength", cat({header(0, 1, 96), track({0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0x7F, 0x00})}),
                    "truncated MIDI track"},
        FailureCase{"MetaWithoutLength", cat({header(0, 1, 96), track({0x00, 0xFF, 0x51})}), "truncated MIDI track"},
        FailureCase{"HugeSysexLength", cat({header(0, 1, 96), track({0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0x7F})}),
                    "truncated MIDI track"},
        FailureCase{"TicksPastTheSignedRange", cat({header(0, 1, 96), track(longTrack(9, NOTE))}), "MIDI track too long"},
        FailureCase{"OneTickPastTheRange", cat({header(0, 1, 96), track(longTrack(8, cat({{0x08}, NOTE_AFTER})))}),
                    "MIDI track too long"},
        FailureCase{"EndOfTrackPastTheRange", cat({header(0, 1, 96), track(longTrack(9, END_OF_TRACK))}),
                    "MIDI track too long"},
        FailureCase{"SecondTrackTooLong", cat({header(1, 2, 96), track(NOTE), track(longTrack(9, NOTE))}),
                    "MIDI track too long"},
        FailureCase{"TempoPastTrackEnd",
                    cat({header(0, 1, 96), track({0x00, 0xFF, 0x51, 0x03, 0x07}), Bytes{0xA1, 0x20}}),
                    "truncated MIDI track"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// 8 * 0x0FFFFFFF + 7 = 2147483647 ticks, and 2147483647 / 96 * 500 ms = 11184810661.458333 ms,
// which is both the note time and the length.
TEST(MidiParser, TheLastSignedTickIsAccepted) {
    // 8 x 0x0FFFFFFF + 7 = 0x7FFFFFFF ticks at division 96 and 500000 us a
    // quarter note: 2147483647 / 96 x 500 ms.
    Parsed p = parse(cat({header(0, 1, 96), track(longTrack(8, cat({{0x07}, NOTE_AFTER, END_OF_TRACK})))}));
    ASSERT_TRUE(p.ok) << p.error;
    ASSERT_EQ(p.song.events.size(), 1u);
    EXPECT_DOUBLE_EQ(p.song.events[0].timeMs, 11184810661.458333);
    EXPECT_DOUBLE_EQ(p.song.lengthMs, 11184810661.458333);
}

// Bytes 4 to 7 are the header's length field. Large values skip past the buffer, so no track is
// read and parsing succeeds with an empty song. A length of 7 lands the next chunk one byte late,
// on a bad tag.
TEST(MidiParser, HugeHeaderLengthEndsTheTrackWalk) {
    for (uint32_t length : {0xFFFFFFFFu, 0x7FFFFFFFu, 0xFFFFFFF8u, 7u}) {
        Bytes file = cat({header(0, 1, 96), track(NOTE)});
        file[4] = uint8_t(length >> 24);
        file[5] = uint8_t(length >> 16);
        file[6] = uint8_t(length >> 8);
        file[7] = uint8_t(length);
        Parsed p = parse(file);
        // 7: the first chunk starts one byte late and carries no MTrk tag.
        if (length == 7u) {
            EXPECT_FALSE(p.ok);
            EXPECT_EQ(p.error, "bad MIDI track");
        } else {
            EXPECT_TRUE(p.ok) << length;
            EXPECT_TRUE(p.song.events.empty());
            EXPECT_EQ(p.song.lengthMs, 0.0);
        }
    }
}

// A track chunk of length 0 and a header announcing zero tracks both parse to no events and a
// length of 0.
TEST(MidiParser, TrackWithoutEndEventAndEmptyFile) {
    Parsed a = parse(cat({header(0, 1, 96), track({})}));
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_TRUE(a.song.events.empty());
    EXPECT_EQ(a.song.lengthMs, 0.0);
    Parsed b = parse(header(0, 0, 96));
    ASSERT_TRUE(b.ok) << b.error;
    EXPECT_EQ(b.song.lengthMs, 0.0);
}

// 64-bit FNV-1a. With no input bytes the result is the offset basis 0xcbf29ce484222325.
TEST(MidiParser, Fnv1a64) {
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(dkv::host::fnv1a64(abc, 3), 0xe71fa2190541574bull);
    EXPECT_EQ(dkv::host::fnv1a64(nullptr, 0), 0xcbf29ce484222325ull);
}

// A lookup needs both the hash and the length to match: the same hash with length 187 instead of
// 186 gives 0 dB.
TEST(MidiParser, KnownTrackNeedsHashAndLength) {
    EXPECT_DOUBLE_EQ(dkv::host::knownTrackGainDb(0xc0e3baba3fc2a271ull, 186), -8.9);
    EXPECT_DOUBLE_EQ(dkv::host::knownTrackGainDb(0xc0e3baba3fc2a271ull, 187), 0.0);
    EXPECT_DOUBLE_EQ(dkv::host::knownTrackGainDb(0xaf279fb0bbede5f3ull, 673), 28.7);
}

// Every truncation and every single-byte change to extreme values of a small
// two-track file either parses or fails cleanly (run under the sanitizers).
TEST(MidiParser, DamagedFilesNeverReadPastTheBuffer) {
    // The file covers a tempo of 0x07A120, a note on, a note off as velocity 0 under running
    // status, sysex, a program change, and a second track's controller at tick 384.
    const Bytes good = cat({header(1, 2, 96),
                            track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x60, 0x90, 0x3C, 0x64, 0x10, 0x3C, 0x00,
                                   0x00, 0xF0, 0x02, 0x01, 0xF7, 0x00, 0xC3, 0x05, 0x00, 0xFF, 0x2F, 0x00}),
                            track({0x83, 0x00, 0xB1, 0x07, 0x50, 0x00, 0xFF, 0x2F, 0x00})});
    MidiSong song;
    std::string error;
    ASSERT_TRUE(parseMidiFile(good, song, error)) << error;
    // Every proper prefix is parsed. Results go unchecked because only out-of-bounds reads, caught
    // by the sanitizers, count here.
    for (size_t n = 0; n < good.size(); ++n) {
        Bytes cut(good.begin(), good.begin() + Bytes::difference_type(n));
        parseMidiFile(cut, song, error);
    }
    // Each byte is set in turn to boundary values around the status, continuation and meta
    // markers. A file that then fails must still leave no events.
    for (size_t i = 0; i < good.size(); ++i) {
        for (uint8_t v : {0x00, 0x01, 0x7F, 0x80, 0x81, 0xF0, 0xFF}) {
            Bytes bad = good;
            bad[i] = v;
            if (!parseMidiFile(bad, song, error)) {
                EXPECT_TRUE(song.events.empty());
            }
        }
    }
}
