/*
 * Drives a SoundOutput through fake hooks and checks how it turns MIDI and WAV bytes into calls on
 * a music player and a WAV device. Rig builds the hooks: a player factory, a WAV device, a
 * settable clock, a volume level and a log sink, so each test can move time, change the level and
 * read back what was logged, played and stopped. MIDI data is parsed into a song that is handed to
 * the player. WAV data is checked and copied with four extra zero bytes, its length fields are
 * limited to the bytes present, and its samples are scaled by the level before the device gets it.
 * The helpers below build RIFF files chunk by chunk, so damaged layouts can be made byte by byte.
 */
#include "host/sound_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/wav_sound.h"
#include "tests/midi/midi_bytes.h"
#include "tests/support/wav_device_reader.h"

using namespace midibytes;
using dkv::host::MidiSong;

namespace {

// Stands in for the music thread: records each play with its loop count, each volume set and each
// stop, and reports playing only after a play with a non-null song.
struct FakePlayer : dkv::host::MusicPlayer {
    struct Call {
        std::shared_ptr<const MidiSong> song;
        int32_t loops;
    };
    std::vector<Call> plays;
    std::vector<int> volumes;
    int stops = 0;
    bool playing = false;
    // Lines queued here are returned and emptied by takeLog, which is how tests feed lines through
    // drainLog.
    std::vector<std::string> pendingLog;

    void play(std::shared_ptr<const MidiSong> song, int32_t loops) override {
        plays.push_back({song, loops});
        playing = song != nullptr;
    }
    void stop() override {
        ++stops;
        playing = false;
    }
    void setVolume(int v) override { volumes.push_back(v); }
    bool isPlaying() const override { return playing; }
    // Counts the quit through the Rig's counter and queues a line, so a test can see whether the
    // log is drained after quit returns.
    void quit() override {
        if (quits) ++*quits;
        pendingLog.push_back("thread end line");
    }
    int* quits = nullptr;
    // Swapping with an empty vector hands over every queued line exactly once.
    std::vector<std::string> takeLog() override {
        std::vector<std::string> out;
        out.swap(pendingLog);
        return out;
    }
};

// Records what the device sees and checks that a buffer it plays is never
// changed or freed while it is still playing.
struct FakeWav : dkv::host::WavDevice {
    std::vector<std::string>* journal;
    std::vector<std::vector<uint8_t>>* played;
    const uint8_t* current = nullptr;
    std::vector<uint8_t> snapshot;
    // What play reports back; a test sets it to false to mimic a device that refuses the sound.
    bool answer = true;

    // Each play must follow a stop of the previous buffer; the copy in snapshot lets stop check
    // that the bytes were not changed in between.
    bool play(const uint8_t* data, size_t size) override {
        EXPECT_EQ(current, nullptr) << "a WAV was replaced while still playing";
        journal->push_back("play");
        played->emplace_back(data, data + size);
        current = data;
        snapshot.assign(data, data + size);
        return answer;
    }
    // Compares the buffer against the snapshot taken at play before forgetting it, so a changed or
    // freed buffer shows up here.
    void stop() override {
        journal->push_back("stop");
        if (current) {
            EXPECT_EQ(std::memcmp(current, snapshot.data(), snapshot.size()), 0);
        }
        current = nullptr;
    }
};

struct Rig {
    std::vector<std::string> log;
    std::vector<std::string> wavJournal;
    std::vector<std::vector<uint8_t>> wavPlayed;
    // The clock starts at a non-zero time, so durations are measured from the moment of play, not
    // from zero.
    double now = 100.0;
    dkv::host::SoundLevel level;
    FakePlayer* player = nullptr;  // owned by the output
    int playersMade = 0;
    int playerQuits = 0;
    FakeWav* wav = nullptr;
    std::unique_ptr<dkv::host::SoundOutput> out;

    Rig() {
        dkv::host::SoundOutputHooks h;
        // The factory keeps a raw pointer to each player it makes and counts them, so a test can
        // tell whether parsing led to a player at all.
        h.makePlayer = [this] {
            auto p = std::make_unique<FakePlayer>();
            player = p.get();
            p->quits = &playerQuits;
            ++playersMade;
            return p;
        };
        auto w = std::make_unique<FakeWav>();
        w->journal = &wavJournal;
        w->played = &wavPlayed;
        wav = w.get();
        h.wav = std::move(w);
        h.nowSeconds = [this] { return now; };
        h.level = [this] { return level; };
        h.log = [this](const std::string& line) { log.push_back(line); };
        // The output takes ownership of the hooks, including the WAV device, which is reached
        // afterwards only through the raw pointer kept in wav.
        out = std::make_unique<dkv::host::SoundOutput>(std::move(h));
    }
};

// Little-endian encoders for the 32- and 16-bit fields RIFF uses; le32(4036) gives C4 0F 00 00.
Bytes le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
Bytes le16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }

// Writes a 4-byte tag, a length and the body. A negative declared uses the body's size and adds
// the pad byte RIFF needs after an odd body, so chunk("LIST", 7 bytes) is 8 + 7 + 1 = 16 bytes.
// Any other declared is written as given with no padding, which lets tests claim more or fewer
// bytes than follow.
Bytes chunk(const char* tag, const Bytes& body, int64_t declared = -1) {
    Bytes b(tag, tag + 4);
    b = cat({b, le32(declared < 0 ? uint32_t(body.size()) : uint32_t(declared)), body});
    if (declared < 0 && body.size() % 2 == 1) b.push_back(0);
    return b;
}

// Builds a 16-byte PCM format body; for 1 channel at 8000 Hz and 8 bits the byte rate is 8000 and
// the block align 1, so one second is 8000 sample bytes.
Bytes fmtBody(uint16_t audioFormat, uint16_t channels, uint32_t rate, uint16_t bits) {
    const uint32_t byteRate = rate * channels * bits / 8;
    return cat({le16(audioFormat), le16(channels), le32(rate), le32(byteRate),
                le16(uint16_t(channels * bits / 8)), le16(bits)});
}

// RIFF size field is not checked by the reader; it is written correctly anyway.
Bytes riff(const Bytes& chunks) {
    return cat({Bytes{'R', 'I', 'F', 'F'}, le32(uint32_t(chunks.size() + 4)), Bytes{'W', 'A', 'V', 'E'}, chunks});
}

// Format 0, one track, 96 ticks per quarter note: a note-on after a delta of 0x60 = 96 ticks, then
// end of track. At the default MIDI tempo of 120 beats a minute that is 0.5 s, which the log line
// in the first test reports.
Bytes simpleMidi() {
    return cat({header(0, 1, 96), track({0x60, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00})});
}

}  // namespace

TEST(SoundOutput, SameMidiTwiceParsesOnceAndRestarts) {
    Rig r;
    const Bytes midi = simpleMidi();
    r.out->play(midi, true, 3);
    r.out->play(midi, false, 1);
    EXPECT_EQ(r.log, std::vector<std::string>{"music: track of 0.5 s, 1 events, level gain +0.0 dB"});
    ASSERT_EQ(r.playersMade, 1);
    ASSERT_EQ(r.player->plays.size(), 2u);
    // Equal pointers show that the second play reused the song parsed the first time instead of
    // parsing again.
    EXPECT_EQ(r.player->plays[0].song, r.player->plays[1].song);
    EXPECT_EQ(r.player->plays[0].loops, 3);
    EXPECT_EQ(r.player->plays[1].loops, 1);
    EXPECT_EQ(r.player->stops, 1);  // the second play stopped the first
    EXPECT_TRUE(r.out->isPlaying());
    r.out->stop();
    EXPECT_FALSE(r.out->isPlaying());
}

TEST(SoundOutput, BrokenMidiIsReportedOnce) {
    Rig r;
    const Bytes shortRiff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'};  // 11 bytes: taken as MIDI
    r.out->play(shortRiff, false, 1);
    r.out->play(shortRiff, false, 1);
    // The track opens with a data byte after a zero delta, with no earlier status byte for running
    // status to repeat.
    const Bytes noStatus = cat({header(0, 1, 96), track({0x00, 0x3C, 0x64})});
    r.out->play(noStatus, true, 1);
    r.out->play(noStatus, true, 1);
    // Ticks past 0x7FFFFFFF: nine delta times of 0x0FFFFFFF, then a note.
    Bytes tooLong;
    // Each pass adds a four-byte delta of 0x0FFFFFFF followed by an empty text meta event (FF 01
    // 00); nine of them total 0x8FFFFFF7 ticks.
    for (int i = 0; i < 9; ++i) tooLong = cat({tooLong, Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00}});
    tooLong = cat({header(0, 1, 96), track(cat({tooLong, Bytes{0x00, 0x90, 0x3C, 0x64}}))});
    r.out->play(tooLong, true, -1);
    r.out->play(tooLong, true, -1);
    // Each broken file appears once in the log, though each was played twice.
    EXPECT_EQ(r.log, (std::vector<std::string>{"music: not a MIDI file", "music: MIDI data without status",
                                               "music: MIDI track too long"}));
    EXPECT_EQ(r.playersMade, 0);
    EXPECT_FALSE(r.out->isPlaying());
}

TEST(SoundOutput, PlayerStartsAtTheSettingsVolumeAndItsLogIsDrained) {
    for (bool mute : {false, true}) {
        Rig r;
        r.level = {mute, 65};
        r.out->play(simpleMidi(), true, 1);
        ASSERT_NE(r.player, nullptr);
        // Mute wins over the level: the player is given 0 instead of 65.
        EXPECT_EQ(r.player->volumes, std::vector<int>{mute ? 0 : 65});
        r.player->pendingLog = {"music: no MIDI output device (midiOutOpen 69)"};
        // drainLog copies the player's queued lines into the Rig's log.
        r.out->drainLog();
        EXPECT_EQ(r.log.back(), "music: no MIDI output device (midiOutOpen 69)");
    }
}

struct ScaleCase {
    const char* name;
    uint16_t bits;
    Bytes samples;
    dkv::host::SoundLevel level;
    Bytes expected;
};

class WavScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(WavScaling, SamplesFollowTheVolume) {
    const ScaleCase& c = GetParam();
    Rig r;
    r.level = c.level;
    // A canonical file: 12 bytes of RIFF header, 24 of format chunk and 8 of data header, so the
    // samples start at offset 44.
    const Bytes wav = riff(cat({chunk("fmt ", fmtBody(1, 1, 8000, c.bits)), chunk("data", c.samples)}));
    r.out->play(wav, false, 1);
    ASSERT_EQ(r.wavPlayed.size(), 1u);
    const Bytes& played = r.wavPlayed[0];
    // The copy handed over is four bytes longer than the file.
    ASSERT_EQ(played.size(), wav.size() + 4);
    EXPECT_EQ(Bytes(played.begin() + 44, played.begin() + 44 + Bytes::difference_type(c.expected.size())),
              c.expected);
    // The 44 header bytes are unchanged when the file's lengths already fit.
    EXPECT_EQ(Bytes(played.begin(), played.begin() + 44), Bytes(wav.begin(), wav.begin() + 44));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WavScaling,
    ::testing::Values(
        // 10000 = 0x2710 -> 8000 = 0x1F40; -10001 at 50% is -5000.5 -> -5001 (0xEC77).
        ScaleCase{"Pcm16Volume80", 16, cat({le16(10000), le16(uint16_t(-10001))}), {false, 80},
                  cat({le16(8000), le16(uint16_t(-8001))})},
        ScaleCase{"Pcm16HalfAwayFromZero", 16, cat({le16(uint16_t(-10001)), le16(3)}), {false, 50},
                  cat({le16(uint16_t(-5001)), le16(2)})},
        ScaleCase{"Pcm16Mute", 16, cat({le16(10000), le16(uint16_t(-32768))}), {true, 80}, Bytes(4, 0)},
        ScaleCase{"Pcm8Volume50", 8, Bytes{228, 28, 128, 255}, {false, 50}, Bytes{178, 78, 128, 192}},
        ScaleCase{"Pcm8Mute", 8, Bytes{228, 0}, {true, 100}, Bytes{128, 128}}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(SoundOutput, OddChunkBeforeFormatIsSkippedWithPadding) {
    Rig r;
    r.level = {false, 50};
    const Bytes wav = riff(cat({chunk("LIST", Bytes(7, 0xAA)), chunk("fmt ", fmtBody(1, 1, 8000, 8)),
                                chunk("data", Bytes{228})}));
    r.out->play(wav, false, 1);
    ASSERT_EQ(r.wavPlayed.size(), 1u);
    // The LIST chunk takes 8 + 7 + 1 pad = 16 bytes, so the first sample sits at 12 + 16 + 24 + 8
    // = 60; 228 at 50% gives 178, which shows the pad byte was skipped.
    EXPECT_EQ(r.wavPlayed[0][12 + 16 + 24 + 8], 178);
    EXPECT_TRUE(r.log.empty());
}

TEST(SoundOutput, WavPlaysForItsDurationOnce) {
    Rig r;
    // 8000 one-byte samples at 8000 bytes a second last exactly one second.
    const Bytes wav = riff(cat({chunk("fmt ", fmtBody(1, 1, 8000, 8)), chunk("data", Bytes(8000, 128))}));
    // The loop count of 5 does not replay the WAV: the device sees one play and the sound ends
    // after one duration.
    r.out->play(wav, false, 5);
    EXPECT_TRUE(r.out->isPlaying());
    r.now += 0.999;
    EXPECT_TRUE(r.out->isPlaying());
    r.now += 0.001;
    // At exactly 1.0 s after play the sound counts as ended, so the end time itself is not
    // included.
    EXPECT_FALSE(r.out->isPlaying());
    EXPECT_EQ(r.wavJournal, std::vector<std::string>{"play"});
}

// Reads a little-endian 32-bit field from the handed-over copy.
uint32_t fieldAt(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Offsets in a file of a 16-byte "fmt " chunk followed by "data".
constexpr size_t kRiffSizeAt = 4;
// 12 bytes of RIFF header, 8 of format chunk header and 16 of format body come before the data
// tag, whose length field is therefore at 40.
constexpr size_t kDataSizeAt = 12 + 8 + 16 + 4;

TEST(SoundOutput, DataChunkLongerThanTheFileUsesTheBytesThatExist) {
    Rig r;
    r.level = {false, 50};
    Bytes samples(4000, 228);
    // The data chunk claims 16000 bytes while only 4000 follow, so the file is 4044 bytes.
    const Bytes wav = riff(cat({chunk("fmt ", fmtBody(1, 1, 8000, 8)), chunk("data", samples, 16000)}));
    r.out->play(wav, false, 1);
    ASSERT_EQ(r.wavPlayed.size(), 1u);
    const Bytes& played = r.wavPlayed[0];
    // 4044 file bytes plus the four appended zero bytes.
    ASSERT_EQ(played.size(), 4048u);
    // The last real sample, at 44 + 3999, is scaled like the others.
    EXPECT_EQ(played[4043], 178);
    // The device is told of the 4000 bytes there are, not of the 16000 claimed.
    EXPECT_EQ(fieldAt(played, kDataSizeAt), 4000u);
    // 4044 - 8: the RIFF size counts everything after its own field.
    EXPECT_EQ(fieldAt(played, kRiffSizeAt), 4036u);
    // 4000 bytes at 8000 a second last 0.5 s, not the 2 s the claimed 16000 would give.
    r.now += 0.49;
    EXPECT_TRUE(r.out->isPlaying());
    r.now += 0.01;
    EXPECT_FALSE(r.out->isPlaying());
}

TEST(SoundOutput, LengthFieldsHandedOverNeverReachPastTheFile) {
    // A 4044-byte file (4000 sample bytes); claimed sizes -> sizes handed over.
    struct Row {
        uint32_t riffClaim, dataClaim, riffOut, dataOut;
    };
    // Each claim larger than the bytes present is cut to them (4036 for RIFF, 4000 for data); a
    // smaller claim is kept as written.
    const Row rows[] = {
        {4036, 4000, 4036, 4000},                      // a sound file: as it was
        {0xFFFFFFFF, 4000, 4036, 4000},                // RIFF size too large
        {20, 4000, 20, 4000},                          // smaller than the file: kept
        {4036, 4001, 4036, 4000},                      // one byte short
        {0xFFFFFFF0, 0xFFFFFFF0, 4036, 4000},          // both
        {4036, 3000, 4036, 3000},                      // data followed by other bytes
    };
    for (const Row& row : rows) {
        Rig r;
        // riff() writes the correct RIFF size; bytes 4..7 are then overwritten with the row's
        // claim.
        Bytes wav = riff(cat({chunk("fmt ", fmtBody(1, 1, 8000, 8)), chunk("data", Bytes(4000, 128), row.dataClaim)}));
        wav[4] = uint8_t(row.riffClaim);
        wav[5] = uint8_t(row.riffClaim >> 8);
        wav[6] = uint8_t(row.riffClaim >> 16);
        wav[7] = uint8_t(row.riffClaim >> 24);
        r.out->play(wav, false, 1);
        ASSERT_EQ(r.wavPlayed.size(), 1u);
        const Bytes& played = r.wavPlayed[0];
        EXPECT_EQ(fieldAt(played, kRiffSizeAt), row.riffOut) << row.riffClaim << " " << row.dataClaim;
        EXPECT_EQ(fieldAt(played, kDataSizeAt), row.dataOut) << row.riffClaim << " " << row.dataClaim;
        // Everything else is handed over as it was.
        Bytes rest = played;
        // Apart from the two length fields, the copy must equal the file followed by four zero
        // bytes.
        Bytes expected = cat({wav, Bytes(4, 0)});
        for (size_t at : {kRiffSizeAt, kDataSizeAt}) {
            for (size_t i = 0; i < 4; ++i) rest[at + i] = expected[at + i] = 0;
        }
        EXPECT_EQ(rest, expected);
    }
}

TEST(SoundOutput, FailedPlaySoundCountsAsEnded) {
    Rig r;
    r.wav->answer = false;
    r.out->play(riff(cat({chunk("fmt ", fmtBody(1, 1, 8000, 8)), chunk("data", Bytes(8000, 128))})), false, 1);
    // A device that returns false from play leaves nothing playing.
    EXPECT_FALSE(r.out->isPlaying());
}

TEST(SoundOutput, WavIsStoppedBeforeItsBufferIsReplacedOrFreed) {
    Rig r;
    const Bytes a = riff(cat({chunk("fmt ", fmtBody(1, 1, 8000, 8)), chunk("data", Bytes(100, 200))}));
    // A wrong byte rate makes the computed duration end long before the sound does.
    Bytes b = riff(cat({chunk("fmt ", fmtBody(1, 1, 8000, 8)), chunk("data", Bytes(100, 50))}));
    // The byte rate sits in the format body at 20 + 8 = 28; setting its lowest and highest bytes
    // makes it so large that b's 100 bytes last almost no time.
    b[12 + 8 + 8] = 0xFF;
    b[12 + 8 + 11] = 0x7F;
    r.out->play(a, false, 1);
    r.out->play(b, false, 1);
    // b's computed duration is over, yet the device has not been told to stop.
    r.now += 1.0;
    EXPECT_FALSE(r.out->isPlaying());
    // The journal shows a stop before this play: the output stops the device before replacing its
    // buffer even when it already counts the sound as ended.
    r.out->play(a, false, 1);
    r.now += 10.0;
    EXPECT_FALSE(r.out->isPlaying());
    r.out->play(simpleMidi(), true, 1);  // MIDI stops the WAV too
    r.out->play(a, false, 1);
    // Destroying the output stops the last WAV before its buffer goes away.
    r.out.reset();
    EXPECT_EQ(r.wavJournal, (std::vector<std::string>{"play", "stop", "play", "stop", "play", "stop", "play", "stop"}));
}

TEST(SoundOutput, ShutDownStopsMusicDrainsAndDestroysThePlayer) {
    Rig r;
    r.out->play(simpleMidi(), true, -1);
    r.player->pendingLog = {"late line"};
    // shutDown calls quit on the player and drains its log afterwards, so the line queued by quit
    // arrives after the one queued before.
    r.out->shutDown();
    EXPECT_EQ(r.playerQuits, 1);
    // Lines the thread writes while it ends are not lost.
    EXPECT_EQ(std::vector<std::string>(r.log.end() - 2, r.log.end()),
              (std::vector<std::string>{"late line", "thread end line"}));
    EXPECT_EQ(r.out->existingPlayer(), nullptr);
    EXPECT_FALSE(r.out->isPlaying());
}

struct BadWavCase {
    const char* name;
    Bytes file;
};

class UnreadableWav : public ::testing::TestWithParam<BadWavCase> {};

TEST_P(UnreadableWav, LogsOnceAndPlaysNothing) {
    Rig r;
    r.out->play(GetParam().file, false, 1);
    r.out->play(GetParam().file, false, 1);  // played again: no second line
    EXPECT_EQ(r.log, std::vector<std::string>{"music: unreadable WAV"});
    EXPECT_TRUE(r.wavPlayed.empty());
    EXPECT_FALSE(r.out->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableWav,
    ::testing::Values(
        BadWavCase{"Nineteen", cat({riff({}), Bytes(7, 0)})},
        BadWavCase{"NoFormat", riff(chunk("data", Bytes(8, 1)))},
        BadWavCase{"DataBeforeFormat", riff(cat({chunk("data", Bytes(8, 1)), chunk("fmt ", fmtBody(1, 1, 8000, 8))}))},
        BadWavCase{"ShortFormat", riff(cat({chunk("fmt ", Bytes(14, 0)), chunk("data", Bytes(8, 1))}))},
        BadWavCase{"NoData", riff(chunk("fmt ", fmtBody(1, 1, 8000, 8)))},
        BadWavCase{"HugeChunkLength",
                   riff(cat({chunk("LIST", Bytes(4, 0), 0xFFFFFFFF), chunk("fmt ", fmtBody(1, 1, 8000, 8)),
                             chunk("data", Bytes(8, 1))}))},
        BadWavCase{"FormatCutOff", riff(chunk("fmt ", Bytes(6, 0), 16))},
        // The device plays by the first format chunk and plays nothing by one this short.
        BadWavCase{"ShortFirstFormatBeforeAGoodOne",
                   riff(cat({chunk("fmt ", Bytes(14, 0)), chunk("fmt ", fmtBody(1, 1, 8000, 8)),
                             chunk("data", Bytes(8, 1))}))}),
    [](const ::testing::TestParamInfo<BadWavCase>& info) { return std::string(info.param.name); });

TEST(WavLayout, FormatCountsOnlyWithinTheFile) {
    // A "fmt " chunk claiming 16 bytes with 10 present, then EOF.
    const Bytes wav = riff(chunk("fmt ", Bytes(10, 0), 16));
    dkv::host::WavLayout layout;
    EXPECT_FALSE(dkv::host::findWavLayout(wav.data(), wav.size(), layout));
}

TEST(WavLayout, DamagedFilesNeverReadPastTheBuffer) {
    const Bytes good = riff(cat({chunk("LIST", Bytes(7, 0xAA)), chunk("fmt ", fmtBody(1, 2, 8000, 16)),
                                 chunk("data", Bytes(16, 0x40))}));
    dkv::host::WavLayout layout;
    ASSERT_TRUE(dkv::host::findWavLayout(good.data(), good.size(), layout));
    // A damaged file may be rejected; if a layout is found, its format body and data must lie
    // inside the buffer, and scaling by it must stay there too.
    auto check = [](Bytes bytes) {
        dkv::host::WavLayout l;
        if (!dkv::host::findWavLayout(bytes.data(), bytes.size(), l)) return;
        EXPECT_LE(l.formatOffset + 16, bytes.size());
        EXPECT_LE(l.dataOffset + l.dataLength, bytes.size());
        dkv::host::scaleWavSamples(bytes, l, 0.5);
    };
    // Every prefix of the good file, from empty up to one byte short.
    for (size_t n = 0; n < good.size(); ++n) check(Bytes(good.begin(), good.begin() + Bytes::difference_type(n)));
    for (size_t i = 0; i < good.size(); ++i) {
        // Every byte in turn is set to each of these values, so lengths become zero, tiny or huge.
        for (uint8_t v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            Bytes bad = good;
            bad[i] = v;
            check(bad);
        }
    }
}

// The copy handed to the device, read as the Windows sound call reads it
// (every chunk header as 12 bytes, the first format chunk) from a buffer that
// ends at the copy's last byte: it stays inside the copy and plays the samples
// that were scaled, by the format they were scaled by. A last "data" chunk of
// 0 to 3 bytes had its header read past the end; with two format chunks the
// samples were scaled by the last and played by the first.
TEST(SoundOutput, DeviceReadsTheCopyWithinItsBytesByTheFirstFormat) {
    struct Row {
        const char* name;
        Bytes file;
        size_t dataOffset;
        Bytes samples;  // as the device receives them at volume 50
    };
    // The data chunk is declared with its real length, so an odd length gets no pad byte and the
    // file ends right after the samples.
    auto lastData = [](size_t n) {
        return riff(cat({chunk("fmt ", fmtBody(1, 1, 8000, 8)), chunk("data", Bytes(n, 228), int64_t(n))}));
    };
    const Row rows[] = {
        {"empty last data chunk", lastData(0), 44, {}},
        {"1-byte last data chunk", lastData(1), 44, {178}},
        {"2-byte last data chunk", lastData(2), 44, {178, 178}},
        {"3-byte last data chunk", lastData(3), 44, {178, 178, 178}},
        {"4-byte last data chunk", lastData(4), 44, {178, 178, 178, 178}},
        {"16-bit format, then an 8-bit one",
         riff(cat({chunk("fmt ", fmtBody(1, 1, 8000, 16)), chunk("fmt ", fmtBody(1, 1, 8000, 8)),
                   chunk("data", cat({le16(10000), le16(228)}))})),
         68, cat({le16(5000), le16(114)})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig r;
        r.level = {false, 50};
        r.out->play(row.file, false, 1);
        ASSERT_EQ(r.wavPlayed.size(), 1u);
        const Bytes& played = r.wavPlayed[0];
        // Four zero bytes follow the file, counted in no length field.
        ASSERT_EQ(played.size(), row.file.size() + 4);
        EXPECT_EQ(Bytes(played.end() - 4, played.end()), Bytes(4, 0));
        // The RIFF size counts the file's bytes after its first 8, not the appended zeros.
        EXPECT_EQ(fieldAt(played, kRiffSizeAt), uint32_t(row.file.size() - 8));
        // The copy goes into an allocation of exactly its size, so any read beyond it is a read
        // past the buffer.
        const std::unique_ptr<uint8_t[]> device(new uint8_t[played.size()]);
        std::copy(played.begin(), played.end(), device.get());
        const dkv::test::DeviceWavRead read = dkv::test::readWavAsTheDevice(device.get(), played.size());
        EXPECT_FALSE(read.readsPastEnd);
        EXPECT_TRUE(read.plays);
        EXPECT_EQ(read.formatOffset, 20u);
        ASSERT_EQ(read.dataOffset, row.dataOffset);
        ASSERT_EQ(read.dataLength, row.samples.size());
        EXPECT_EQ(Bytes(played.begin() + Bytes::difference_type(read.dataOffset),
                        played.begin() + Bytes::difference_type(read.dataOffset + read.dataLength)),
                  row.samples);
        // An empty data chunk has no duration, so nothing needs to be playing.
        EXPECT_TRUE(r.out->isPlaying() || row.samples.empty());
        EXPECT_TRUE(r.log.empty());
    }
}
