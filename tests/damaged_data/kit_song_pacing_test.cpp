// The data kit's songs on the music scheduler's simulated clock: its song of
// seventeen messages all at tick 0 repeats no faster than a MIDI cable
// carries them, and its sample songs (the music and the MIDI effects of the
// sound pack, passes far longer than their messages take on a cable) send
// each event at its time once a pass, passes a song's length apart, as
// they always have.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/midi_parser.h"
#include "host/music_scheduler.h"
#include "tests/support/java_test_helpers.h"
#include "tests/support/shell_command.h"
#include "tests/support/song_pacing_checks.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;
using host::MidiSong;
using host::MusicScheduler;

// The kit's song of notes at tick 0 as notes-at-tick-0.mid and each MIDI
// sound of its sound pack as sound-<id>.mid, in one scratch folder; the ids
// of those sounds.
struct KitSongs {
    fs::path dir;
    std::vector<int> soundIds;
    std::string error;
};

const KitSongs& kitSongs() {
    static const KitSongs songs = [] {
        KitSongs k;
        k.dir = fs::path(DKV_BINARY_DIR) / "kit_song_pacing_scratch";
        fs::remove_all(k.dir);
        fs::create_directories(k.dir);
        const ShellResult made = runShell(
            "cd " + shellQuote(std::string(DKV_SOURCE_DIR) + "/tools/gendata") +
            " && python3 -B -c 'import os, sys, breaks, sound\n"
            "out = lambda name, data: open(os.path.join(sys.argv[1], name), \"wb\").write(data)\n"
            "out(\"notes-at-tick-0.mid\", breaks.SONG_KINDS[\"midi-notes-at-tick-0\"][1]())\n"
            "for i, s in enumerate(sound.sounds()):\n"
            "    if s[:4] == b\"MThd\":\n"
            "        out(\"sound-%d.mid\" % i, s)\n"
            "        print(i)' " +
            shellQuote(k.dir.string()));
        if (made.code != 0) {
            k.error = made.out;
            return k;
        }
        for (const std::string& line : splitLines(made.out)) k.soundIds.push_back(std::stoi(line));
        return k;
    }();
    return songs;
}

std::shared_ptr<MidiSong> readSong(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto song = std::make_shared<MidiSong>();
    std::string error;
    EXPECT_TRUE(host::parseMidiFile(bytes, *song, error)) << file << ": " << error;
    return song;
}

TEST(KitSongPacing, NotesAtTick0RepeatNoFasterThanACableCarriesThem) {
    const KitSongs& kit = kitSongs();
    ASSERT_TRUE(kit.error.empty()) << kit.error;
    const auto song = readSong(kit.dir / "notes-at-tick-0.mid");
    ASSERT_EQ(song->events.size(), 17u);
    expectPassesPacedByTheCable(song);
}

TEST(KitSongPacing, SampleSongsSendEachEventAtItsTimeOnceAPass) {
    const KitSongs& kit = kitSongs();
    ASSERT_TRUE(kit.error.empty()) << kit.error;
    ASSERT_EQ(kit.soundIds.size(), 16u);  // 5 music tracks, 11 effects
    constexpr int kLoops = 3;
    constexpr int64_t kSlackNs = 1000;  // a pass start and an event time are rounded up to whole ns
    for (int id : kit.soundIds) {
        SCOPED_TRACE(testing::Message() << "sound " << id);
        const auto song = readSong(kit.dir / ("sound-" + std::to_string(id) + ".mid"));
        const size_t n = song->events.size();
        ASSERT_GT(n, 0u);
        // At 0 dB and volume 100 the scheduler sends a song's messages as
        // they are.
        ASSERT_EQ(song->levelGainDb, 0.0);
        // A clean song: its pass is far longer than its messages take on a cable.
        EXPECT_LT(double(n) * double(kCableMessageNs) * 10.0, song->lengthMs * 1e6);

        // Each event of pass k (from 0) is due at k x the song's length plus
        // its time; the song falls silent after the last pass.
        struct Due {
            double atNs;
            uint32_t message;
        };
        std::vector<Due> expected;
        for (int k = 0; k < kLoops; ++k) {
            for (const host::MidiEvent& e : song->events)
                expected.push_back({(k * song->lengthMs + e.timeMs) * 1e6, e.message});
        }
        const double endNs = kLoops * song->lengthMs * 1e6;

        // The thread woken at each deadline, on time or 0.5 ms late.
        for (int64_t lateNs : {int64_t(0), int64_t(500000)}) {
            SCOPED_TRACE(testing::Message() << "woken " << lateNs << " ns late");
            struct Sent {
                int64_t atNs;
                uint32_t message;
            };
            struct StampingSink final : host::MidiSink {
                std::vector<Sent> sent;
                int64_t now = 0;
                void send(uint32_t m) override { sent.push_back({now, m}); }
            } sink;
            MusicScheduler s;
            s.setVolume(100);
            s.play(song, kLoops);
            MusicScheduler::Wait w;
            for (int wake = 0; wake < 100000; ++wake) {
                do {
                    w = s.step(sink.now, sink);
                } while (w.kind == MusicScheduler::Wait::Again);
                if (w.kind != MusicScheduler::Wait::Until) break;
                sink.now = w.deadlineNs + lateNs;
            }
            ASSERT_EQ(w.kind, MusicScheduler::Wait::Forever);
            EXPECT_FALSE(s.isPlaying());
            // The channel set-up, each pass's events, the silence.
            ASSERT_EQ(sink.sent.size(), 80 + expected.size() + 48);
            for (size_t i = 0; i < 80; ++i) EXPECT_EQ(sink.sent[i].atNs, 0) << i;
            for (size_t i = 0; i < expected.size(); ++i) {
                const Sent& got = sink.sent[80 + i];
                SCOPED_TRACE(testing::Message() << "pass " << i / n << ", event " << i % n);
                EXPECT_EQ(got.message, expected[i].message);
                EXPECT_GE(double(got.atNs), expected[i].atNs - kSlackNs);
                EXPECT_LE(double(got.atNs), expected[i].atNs + double(lateNs + kSlackNs));
            }
            for (size_t i = 80 + expected.size(); i < sink.sent.size(); ++i) {
                EXPECT_GE(double(sink.sent[i].atNs), endNs - kSlackNs);
                EXPECT_LE(double(sink.sent[i].atNs), endNs + double(lateNs + kSlackNs));
            }
        }
    }
}

}  // namespace
}  // namespace dkv::test
