// The data kit's valid songs at the edges of the MIDI file format (the
// kinds whose sound line is a track line): each is read as the JDK's MIDI
// file reader reads it, the sound output logs the track line the kinds
// table gives the game program's log, and played endlessly it is scheduled:
// every wake of the music thread, from the start to years on, ends in a wait
// ahead of it (for a song without messages, a wait for a request) after at
// most two steps and at most one pass of its notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/music_scheduler.h"
#include "host/sound_output.h"
#include "tests/support/damaged_data_kinds.h"
#include "tests/support/shell_command.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;
using host::MidiSong;
using host::MusicScheduler;

constexpr int64_t kMs = 1000000;  // ns

bool isSongKind(const DamagedDataKind& k) { return std::string(k.music).rfind("music: track of ", 0) == 0; }

// The music thread as the sound output sees it, over a scheduler the test steps.
struct SchedulerPlayer : host::MusicPlayer {
    MusicScheduler& scheduler;
    explicit SchedulerPlayer(MusicScheduler& s) : scheduler(s) {}
    void play(std::shared_ptr<const MidiSong> song, int32_t loops) override { scheduler.play(std::move(song), loops); }
    void stop() override { scheduler.stop(); }
    void setVolume(int volume) override { scheduler.setVolume(volume); }
    bool isPlaying() const override { return scheduler.isPlaying(); }
    std::vector<std::string> takeLog() override { return scheduler.takeLog(); }
};

struct CountingSink : host::MidiSink {
    std::vector<uint32_t> sent;
    void send(uint32_t m) override { sent.push_back(m); }
};

std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The JDK's reading of each file: "<channel messages> <length in us>" a line.
constexpr const char* kJdkSongFacts = R"(
import java.io.File;
import javax.sound.midi.*;
public class SongFacts {
    public static void main(String[] args) throws Exception {
        for (String path : args) {
            Sequence s = MidiSystem.getSequence(new File(path));
            long messages = 0;
            for (Track t : s.getTracks())
                for (int i = 0; i < t.size(); ++i) if (t.get(i).getMessage() instanceof ShortMessage) ++messages;
            System.out.println(messages + " " + s.getMicrosecondLength());
        }
    }
}
)";

TEST(DamagedSongs, EachSongKindIsReadAsTheJdkReadsItLoggedAndScheduled) {
    if (!haveProgram("java")) GTEST_SKIP() << "java not installed: the JDK's MIDI file reader is the oracle";
    std::vector<DamagedDataKind> kinds;
    for (const DamagedDataKind& k : damagedDataKinds()) {
        if (isSongKind(k)) kinds.push_back(k);
    }
    // The kit writes its songs, one file a kind: the table holds every one.
    const fs::path dir = fs::path(DKV_BINARY_DIR) / "damaged_songs_scratch";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const ShellResult made = runShell(
        "cd " + shellQuote(std::string(DKV_SOURCE_DIR) + "/tools/gendata") +
        " && python3 -B -c 'import os, sys, breaks\n"
        "for kind in sorted(breaks.SONG_KINDS):\n"
        "    open(os.path.join(sys.argv[1], kind + \".mid\"), \"wb\").write(breaks.SONG_KINDS[kind][1]())\n"
        "    print(kind)' " +
        shellQuote(dir.string()));
    ASSERT_EQ(made.code, 0) << made.out;
    std::vector<std::string> names;
    for (const DamagedDataKind& k : kinds) names.emplace_back(k.kind);
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, splitLines(made.out));
    std::string files;
    for (const DamagedDataKind& k : kinds) files += " " + shellQuote((dir / (std::string(k.kind) + ".mid")).string());
    std::ofstream(dir / "SongFacts.java") << kJdkSongFacts;
    const ShellResult jdk = runShell("java " + shellQuote((dir / "SongFacts.java").string()) + files);
    ASSERT_EQ(jdk.code, 0) << jdk.out;
    const std::vector<std::string> facts = splitLines(jdk.out);
    ASSERT_EQ(facts.size(), kinds.size()) << jdk.out;

    for (size_t i = 0; i < kinds.size(); ++i) {
        const DamagedDataKind& k = kinds[i];
        SCOPED_TRACE(k.kind);
        const std::vector<uint8_t> bytes = readBytes(dir / (std::string(k.kind) + ".mid"));
        MidiSong song;
        std::string error;
        ASSERT_TRUE(host::parseMidiFile(bytes, song, error)) << error;
        long long jdkMessages = -1;
        double jdkUs = -1;
        std::istringstream(facts[i]) >> jdkMessages >> jdkUs;
        EXPECT_EQ(static_cast<long long>(song.events.size()), jdkMessages);
        EXPECT_NEAR(song.lengthMs * 1000.0, jdkUs, 1.0 + jdkUs * 1e-12);

        // Played endlessly through the sound output: its track line, and
        // the song is handed to the music thread.
        MusicScheduler scheduler;
        std::vector<std::string> log;
        host::SoundOutputHooks hooks;
        hooks.makePlayer = [&] { return std::make_unique<SchedulerPlayer>(scheduler); };
        hooks.log = [&](const std::string& line) { log.push_back(line); };
        {
            host::SoundOutput output(std::move(hooks));
            output.play(bytes, true, -1);
            EXPECT_EQ(log, std::vector<std::string>{std::string(k.music, std::strlen(k.music) - 1)});
            EXPECT_TRUE(output.isPlaying());

            // The thread woken (by a request, or late) each gap after
            // where it was, then following its own deadlines a while.
            CountingSink sink;
            int64_t now = 0;
            for (int64_t gapMs : {0LL, 1LL, 50LL, 1000LL, 60000LL, 3600000LL, 86400000LL, 400LL * 86400000LL}) {
                now += gapMs * kMs;
                SCOPED_TRACE(now);
                for (int follow = 0; follow < 4; ++follow) {
                    sink.sent.clear();
                    MusicScheduler::Wait w;
                    int agains = 0;
                    do {
                        w = scheduler.step(now, sink);
                    } while (w.kind == MusicScheduler::Wait::Again && ++agains < 3);
                    EXPECT_LE(agains, 1);
                    const auto noteOns = std::count_if(sink.sent.begin(), sink.sent.end(), [](uint32_t m) {
                        return (m & 0xF0) == 0x90 && ((m >> 16) & 0x7F) != 0;
                    });
                    EXPECT_LE(static_cast<size_t>(noteOns), song.events.size());
                    // A song without messages waits for a request.
                    if (song.events.empty() && w.kind == MusicScheduler::Wait::Forever) break;
                    ASSERT_EQ(w.kind, MusicScheduler::Wait::Until);
                    ASSERT_GT(w.deadlineNs, now);
                    now = w.deadlineNs;
                }
            }
            EXPECT_TRUE(output.isPlaying());
        }
        EXPECT_FALSE(scheduler.isPlaying());
    }
}

}  // namespace
}  // namespace dkv::test
