// Music thread and sound output over winmm, run under Wine (no MIDI device,
// PlaySound from memory answers TRUE without a sound card).
#include "host/win32/sound_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <regex>
#include <thread>

#include "tests/midi/midi_bytes.h"

using namespace std::chrono_literals;
using dkv::host::MidiPlayer;
using dkv::host::MidiSong;
using midibytes::Bytes;

namespace {

// Packs the events, each a time in milliseconds and a packed MIDI message, with the song length
// into the shared song the player takes.
std::shared_ptr<MidiSong> makeSong(std::vector<dkv::host::MidiEvent> events, double lengthMs) {
    auto s = std::make_shared<MidiSong>();
    s->events = std::move(events);
    s->lengthMs = lengthMs;
    return s;
}

// Polls a condition for up to 10 s (the thread's start-up under Wine varies).
template <class F>
bool eventually(F f) {
    // The deadline is fixed once, so the wait is bounded whatever f costs.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end) {
        if (f()) return true;
        std::this_thread::sleep_for(2ms);
    }
    // One last check after the deadline, so a condition that turned true during the final sleep
    // still counts.
    return f();
}

// Records what the player does to its port; Shared sits behind a shared_ptr so the test can read
// it after the port is moved into the player and destroyed, and the mutex guards it because the
// player's thread calls the port.
struct FakePort : dkv::host::MidiOutPort {
    struct Shared {
        std::mutex m;
        std::vector<uint32_t> sent;
        int opens = 0;
        int closes = 0;
    };
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    // Returning 0 lets the player go on to send, as the test below relies on.
    unsigned open() override {
        std::lock_guard<std::mutex> l(shared->m);
        ++shared->opens;
        return 0;
    }
    void send(uint32_t m) override {
        std::lock_guard<std::mutex> l(shared->m);
        shared->sent.push_back(m);
    }
    void close() override {
        std::lock_guard<std::mutex> l(shared->m);
        ++shared->closes;
    }
};

// Little-endian bytes, for example 8036 (36 + 8000) gives 0x64, 0x1F, 0, 0.
Bytes le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// 8-bit mono PCM at 8000 Hz.
Bytes wav8(size_t samples, uint8_t value) {
    // Format tag and channel count; then sample rate 8000, byte rate 8000 (one byte per sample),
    // block align 1 and 8 bits.
    Bytes fmt = {1, 0, 1, 0};  // PCM, mono
    fmt = midibytes::cat({fmt, le32(8000), le32(8000), Bytes{1, 0, 8, 0}});
    // The RIFF size 36 + samples covers "WAVE" (4), the fmt chunk with its header (24) and the
    // data header (8); one byte per sample makes the data size equal the sample count.
    return midibytes::cat({Bytes{'R', 'I', 'F', 'F'}, le32(uint32_t(36 + samples)), Bytes{'W', 'A', 'V', 'E'},
                           Bytes{'f', 'm', 't', ' '}, le32(16), fmt, Bytes{'d', 'a', 't', 'a'},
                           le32(uint32_t(samples)), Bytes(samples, value)});
}

}  // namespace

// Under Wine the default player finds no MIDI device, so its first log batch must be exactly the
// open failure line.
TEST(MidiPlayerWin32, WithoutDeviceLogsTheOpenFailureAndKeepsTime) {
    MidiPlayer player;
    std::vector<std::string> log;
    ASSERT_TRUE(eventually([&] {
        auto lines = player.takeLog();
        log.insert(log.end(), lines.begin(), lines.end());
        return !log.empty();
    }));
    ASSERT_EQ(log.size(), 1u);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(log[0], m, std::regex(R"(music: no MIDI output device \(midiOutOpen ([0-9]+)\))")))
        << log[0];
    // The reported midiOutOpen code must be a failure, not 0.
    EXPECT_NE(m[1].str(), "0");
    RecordProperty("open_failure_line", log[0]);

    // Silent play still ends on time.
    player.play(makeSong({{0.0, 0x643C90}, {20.0, 0x003C80}}, 30.0), 2);
    // Playing starts at once even without a device, and the song must still end within the poll
    // window.
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(eventually([&] { return !player.isPlaying(); }));
    EXPECT_TRUE(player.takeLog().empty());  // the open is not retried
}

TEST(MidiPlayerWin32, ThreadStopsPromptlyAtShutDown) {
    auto player = std::make_unique<MidiPlayer>();
    // The next deadline is an hour away: shut-down must not wait for it.
    player->play(makeSong({{0.0, 0x643C90}, {3600000.0, 0x003C80}}, 3600000.0), -1);
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(player->isPlaying());
    const auto t0 = std::chrono::steady_clock::now();
    // Destroying the player must wake its thread rather than let it sleep to the hour-long
    // deadline.
    player.reset();
    const auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_LT(took, 100ms) << std::chrono::duration_cast<std::chrono::microseconds>(took).count() << " us";
}

TEST(MidiPlayerWin32, DestroyWhilePlayingSilencesAndCloses) {
    auto port = std::make_unique<FakePort>();
    auto shared = port->shared;
    {
        MidiPlayer player(std::move(port));
        // Waits for the note-on to reach the port, then the scope ends and the player is destroyed
        // mid-song.
        player.play(makeSong({{0.0, 0x643C90}}, 3600000.0), 1);
        ASSERT_TRUE(eventually([&] {
            std::lock_guard<std::mutex> l(shared->m);
            return !shared->sent.empty() && shared->sent.back() == 0x643C90u;
        }));
    }
    std::lock_guard<std::mutex> l(shared->m);
    EXPECT_EQ(shared->opens, 1);
    EXPECT_EQ(shared->closes, 1);
    // The last 48 messages are three control changes per channel for all 16 channels, value 0:
    // controller 0x40 (sustain off), 0x7B (all notes off), 0x78 (all sound off), then the port is
    // closed once.
    ASSERT_GE(shared->sent.size(), 48u);
    std::vector<uint32_t> tail(shared->sent.end() - 48, shared->sent.end());
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(tail[size_t(c) * 3 + 0], 0x40B0u + uint32_t(c));
        EXPECT_EQ(tail[size_t(c) * 3 + 1], 0x7BB0u + uint32_t(c));
        EXPECT_EQ(tail[size_t(c) * 3 + 2], 0x78B0u + uint32_t(c));
    }
}

TEST(MidiPlayerWin32, SongOfNegativeTimesLeavesTheGameThreadIn) {
    // What ticks wrapped past 2^31 once gave: a song of -9.8e9 ms, looped.
    // It plays as a 1 ms pass; the game thread's calls get the lock at once.
    auto port = std::make_unique<FakePort>();
    auto shared = port->shared;
    MidiPlayer player(std::move(port));
    const auto played = std::chrono::steady_clock::now();
    // Both the event time and the song length are negative.
    player.play(makeSong({{-9.8e9, 0x643C90}}, -9.8e9), -1);
    std::this_thread::sleep_for(200ms);
    const auto t0 = std::chrono::steady_clock::now();
    player.setVolume(50);
    player.stop();
    const auto t1 = std::chrono::steady_clock::now();
    EXPECT_LT(t1 - t0, 100ms) << std::chrono::duration_cast<std::chrono::microseconds>(t1 - t0).count() << " us";
    EXPECT_FALSE(player.isPlaying());
    std::lock_guard<std::mutex> l(shared->m);
    // One note a pass, the passes 1 ms long.
    const long passes = long(std::chrono::duration_cast<std::chrono::milliseconds>(t1 - played).count()) + 2;
    EXPECT_LE(std::count(shared->sent.begin(), shared->sent.end(), 0x643C90u), passes);
}

TEST(SoundOutputWin32, WavReplacedAtOnceAndMidiTwice) {
    std::vector<std::string> log;
    // The level callback and log sink are passed in; the log vector collects every line.
    auto out = dkv::host::makeWin32SoundOutput([] { return dkv::host::SoundLevel{false, 80}; },
                                             [&](const std::string& line) { log.push_back(line); });
    // a lasts one second at 8000 Hz, b half a second.
    const Bytes a = wav8(8000, 200);
    const Bytes b = wav8(4000, 60);
    // Forty quick plays, each WAV replacing the previous one at once.
    for (int i = 0; i < 20; ++i) {
        out->play(a, false, 1);
        out->play(b, false, 1);
    }
    EXPECT_TRUE(out->isPlaying());
    out->stop();
    EXPECT_FALSE(out->isPlaying());
    out->play(a, false, 1);

    // Format 0, one track, 96 ticks per quarter; after a 96-tick delta, a note-on for 0x3C at
    // velocity 0x64, then the end-of-track meta event.
    const Bytes midi = midibytes::cat(
        {midibytes::header(0, 1, 96), midibytes::track({0x60, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00})});
    out->play(midi, true, 1);
    out->play(midi, true, 1);
    EXPECT_TRUE(out->isPlaying());
    out->shutDown();
    out.reset();

    int trackLines = 0, deviceLines = 0;
    for (const std::string& line : log) {
        // rfind from position 0 is a starts-with test.
        trackLines += line.rfind("music: track of", 0) == 0;
        deviceLines += line.rfind("music: no MIDI output device (midiOutOpen ", 0) == 0;
    }
    // Two MIDI plays yield only one track line and one device failure line.
    EXPECT_EQ(trackLines, 1);
    EXPECT_EQ(deviceLines, 1);
}
