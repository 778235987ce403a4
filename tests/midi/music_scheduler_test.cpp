#include "host/music_scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using dkv::host::MidiSong;
using dkv::host::MusicScheduler;

namespace {

constexpr int64_t MS = 1000000;  // ns

struct RecordingSink : dkv::host::MidiSink {
    std::vector<uint32_t> sent;
    void send(uint32_t m) override { sent.push_back(m); }
    std::vector<uint32_t> take() {
        std::vector<uint32_t> out;
        out.swap(sent);
        return out;
    }
};

uint32_t cc(int channel, int number, int value) {
    return uint32_t(0xB0 + channel) | uint32_t(number) << 8 | uint32_t(value) << 16;
}

std::shared_ptr<MidiSong> makeSong(std::vector<dkv::host::MidiEvent> events, double lengthMs, double gainDb = 0.0) {
    auto s = std::make_shared<MidiSong>();
    s->events = std::move(events);
    s->lengthMs = lengthMs;
    s->levelGainDb = gainDb;
    return s;
}

std::vector<uint32_t> startBurst(int volume7) {
    std::vector<uint32_t> out;
    for (int c = 0; c < 16; ++c) {
        out.push_back(cc(c, 121, 0));
        out.push_back(uint32_t(0xC0 + c));
        out.push_back(uint32_t(0x4000E0 + c));
        out.push_back(cc(c, 7, volume7));
        out.push_back(cc(c, 11, 127));
    }
    return out;
}

std::vector<uint32_t> silenceBurst() {
    std::vector<uint32_t> out;
    for (int c = 0; c < 16; ++c) {
        out.push_back(cc(c, 64, 0));
        out.push_back(cc(c, 123, 0));
        out.push_back(cc(c, 120, 0));
    }
    return out;
}

std::vector<uint32_t> join(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const uint32_t NOTE_A = 0x643C90;
const uint32_t NOTE_B = 0x643E91;

}  // namespace

TEST(MusicScheduler, StartBurstAtVolume80) {
    MusicScheduler s;
    RecordingSink sink;
    s.play(makeSong({{0.0, NOTE_A}, {10.0, NOTE_B}}, 20.0), 1);
    EXPECT_TRUE(s.isPlaying());
    auto w = s.step(5 * MS, sink);
    EXPECT_EQ(sink.take(), join(startBurst(89), {NOTE_A}));
    EXPECT_EQ(w.kind, MusicScheduler::Wait::Until);
    EXPECT_EQ(w.deadlineNs, 15 * MS);
}

TEST(MusicScheduler, Controller7ForEachGainRowAtVolume80) {
    struct Row { double gainDb; int volume7; };
    const Row rows[] = {{+12.2, 127}, {+12.6, 127}, {+8.5, 114}, {+28.7, 127}, {+17.9, 127},
                        {-14.2, 59},  {-0.4, 88},   {-4.2, 79},  {-8.9, 69},   {0.0, 89}};
    for (const Row& r : rows) {
        MusicScheduler s;
        RecordingSink sink;
        s.play(makeSong({}, 100.0, r.gainDb), 1);
        s.step(0, sink);
        EXPECT_EQ(sink.take(), startBurst(r.volume7)) << r.gainDb;
    }
}

TEST(MusicScheduler, NoteVelocityFollowsGainOnly) {
    struct Row { double gainDb; uint32_t in; uint32_t out; };
    const Row rows[] = {
        {+12.2, 0x643C90, 0x7F3C90},  // 100 -> 142 -> 127
        {-14.2, 0x013C90, 0x013C90},  // 1 -> 0.66 -> at least 1
        {-14.2, 0x643C90, 0x423C90},  // 100 -> 66
        {-14.2, 0x003C90, 0x003C90},  // velocity 0 is a note off: unchanged
        {-14.2, 0x643C80, 0x643C80},  // note off: unchanged
    };
    for (const Row& r : rows) {
        MusicScheduler s;
        RecordingSink sink;
        s.setVolume(10);  // the velocity ignores the volume
        s.play(makeSong({{0.0, r.in}}, 1.0, r.gainDb), 1);
        s.step(0, sink);
        EXPECT_EQ(sink.sent.back(), r.out) << std::hex << r.in;
    }
}

TEST(MusicScheduler, SongController7IsScaledAndRemembered) {
    MusicScheduler s;
    RecordingSink sink;
    s.play(makeSong({{0.0, cc(3, 7, 127)}, {0.0, cc(4, 7, 50)}, {100.0, NOTE_A}}, 200.0), 1);
    s.step(0, sink);
    auto sent = sink.take();
    EXPECT_EQ(sent[sent.size() - 2], cc(3, 7, 114));  // 127 * sqrt(0.8)
    EXPECT_EQ(sent.back(), cc(4, 7, 45));             // 44.72

    s.setVolume(100);
    s.step(1 * MS, sink);
    std::vector<uint32_t> expected;
    for (int c = 0; c < 16; ++c) expected.push_back(cc(c, 7, c == 3 ? 127 : c == 4 ? 50 : 100));
    EXPECT_EQ(sink.take(), expected);
}

TEST(MusicScheduler, VolumeZeroKeepsTheSongRunning) {
    MusicScheduler s;
    RecordingSink sink;
    s.setVolume(0);
    s.play(makeSong({{0.0, NOTE_A}, {50.0, NOTE_B}}, 100.0), 1);
    s.step(0, sink);
    EXPECT_EQ(sink.take(), join(startBurst(0), {NOTE_A}));
    s.step(50 * MS, sink);
    EXPECT_EQ(sink.take(), std::vector<uint32_t>{NOTE_B});
    EXPECT_TRUE(s.isPlaying());
}

TEST(MusicScheduler, LoopCountTwoRepeatsAfterTheLengthThenSilences) {
    MusicScheduler s;
    RecordingSink sink;
    s.play(makeSong({{0.0, NOTE_A}, {500.0, NOTE_B}}, 1000.0), 2);
    auto w = s.step(0, sink);
    sink.take();
    EXPECT_EQ(w.deadlineNs, 500 * MS);

    w = s.step(499 * MS, sink);  // early wake: nothing due
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(w.deadlineNs, 500 * MS);

    w = s.step(500 * MS, sink);
    EXPECT_EQ(sink.take(), std::vector<uint32_t>{NOTE_B});
    ASSERT_EQ(w.kind, MusicScheduler::Wait::Until);
    EXPECT_EQ(w.deadlineNs, 1000 * MS);

    w = s.step(1003 * MS, sink);  // woke late: the second pass still starts at 1000 ms
    EXPECT_EQ(w.kind, MusicScheduler::Wait::Again);
    w = s.step(1003 * MS, sink);
    EXPECT_EQ(sink.take(), std::vector<uint32_t>{NOTE_A});  // no channel reset between passes
    EXPECT_EQ(w.deadlineNs, 1500 * MS);
    s.step(1500 * MS, sink);
    EXPECT_EQ(sink.take(), std::vector<uint32_t>{NOTE_B});
    EXPECT_TRUE(s.isPlaying());

    w = s.step(2000 * MS, sink);
    EXPECT_EQ(w.kind, MusicScheduler::Wait::Forever);
    EXPECT_EQ(sink.take(), silenceBurst());
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(s.hasCurrentSong());
}

TEST(MusicScheduler, EndlessLoopUntilStop) {
    MusicScheduler s;
    RecordingSink sink;
    s.play(makeSong({{0.0, NOTE_A}}, 10.0), -1);
    int notes = 0;
    for (int64_t t = 0; t <= 1000; ++t) {
        while (s.step(t * MS, sink).kind == MusicScheduler::Wait::Again) {
        }
        for (uint32_t m : sink.take()) notes += m == NOTE_A;
    }
    EXPECT_EQ(notes, 101);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.step(1001 * MS, sink).kind, MusicScheduler::Wait::Forever);
    EXPECT_EQ(sink.take(), silenceBurst());
}

TEST(MusicScheduler, ZeroLengthSongLoopsEveryMillisecond) {
    MusicScheduler s;
    RecordingSink sink;
    s.play(makeSong({{0.0, NOTE_A}}, 0.0), -1);
    EXPECT_EQ(s.step(0, sink).kind, MusicScheduler::Wait::Again);
    auto w = s.step(0, sink);
    EXPECT_EQ(w.kind, MusicScheduler::Wait::Until);
    EXPECT_EQ(w.deadlineNs, 1 * MS);
}

TEST(MusicScheduler, StopThenPlayLeavesOnlyTheNewSong) {
    MusicScheduler s;
    RecordingSink sink;
    s.play(makeSong({{0.0, NOTE_A}, {100.0, NOTE_A}}, 200.0), 1);
    s.step(0, sink);
    sink.take();
    s.stop();
    s.play(makeSong({{0.0, NOTE_B}, {100.0, NOTE_B}}, 200.0), 1);
    EXPECT_TRUE(s.isPlaying());
    s.step(50 * MS, sink);
    EXPECT_EQ(sink.take(), join(join(silenceBurst(), startBurst(89)), {NOTE_B}));
    s.step(150 * MS, sink);
    EXPECT_EQ(sink.take(), std::vector<uint32_t>{NOTE_B});
}

TEST(MusicScheduler, PlayWhilePlayingReplacesAtOnce) {
    MusicScheduler s;
    RecordingSink sink;
    s.play(makeSong({{0.0, NOTE_A}}, 200.0), 1);
    s.step(0, sink);
    sink.take();
    s.play(makeSong({{0.0, NOTE_B}}, 200.0), 0);
    s.step(10 * MS, sink);
    EXPECT_EQ(sink.take(), join(join(silenceBurst(), startBurst(89)), {NOTE_B}));
}

TEST(MusicScheduler, QuitSilencesAPlayingSong) {
    MusicScheduler s;
    RecordingSink sink;
    s.play(makeSong({{0.0, NOTE_A}}, 200.0), 1);
    s.step(0, sink);
    sink.take();
    s.requestQuit();
    EXPECT_EQ(s.step(1 * MS, sink).kind, MusicScheduler::Wait::Quit);
    s.finish(sink);
    EXPECT_EQ(sink.take(), silenceBurst());
}

TEST(MusicScheduler, IdleWaitsForeverAndLogIsTaken) {
    MusicScheduler s;
    RecordingSink sink;
    EXPECT_EQ(s.step(0, sink).kind, MusicScheduler::Wait::Forever);
    EXPECT_TRUE(sink.sent.empty());
    s.addLog("a");
    EXPECT_EQ(s.takeLog(), std::vector<std::string>{"a"});
    EXPECT_TRUE(s.takeLog().empty());
}

TEST(MusicScheduler, WaitsAreWholeMillisecondsUpToADay) {
    const std::pair<int64_t, int64_t> rows[] = {
        {-5, 0}, {0, 0}, {1, 1}, {MS, 1}, {MS + 1, 2}, {172800000 * MS, 86400000}};
    for (auto [ns, ms] : rows) EXPECT_EQ(MusicScheduler::waitMillis(ns), ms) << ns;
}

TEST(MusicScheduler, HugeSongLengthDoesNotOverflowTheDeadline) {
    MusicScheduler s;
    RecordingSink sink;
    s.play(makeSong({}, 1e300), -1);
    auto w = s.step(5, sink);
    EXPECT_EQ(w.kind, MusicScheduler::Wait::Until);
    EXPECT_GT(w.deadlineNs, 5);
}

namespace {

// Steps at nowMs until the scheduler waits; returns that wait.
MusicScheduler::Wait stepAt(MusicScheduler& s, int64_t nowMs, RecordingSink& sink) {
    MusicScheduler::Wait w;
    do {
        w = s.step(nowMs * MS, sink);
    } while (w.kind == MusicScheduler::Wait::Again);
    return w;
}

}  // namespace

TEST(MusicScheduler, PassesMissedWhileHeldUpAreSkipped) {
    // A 1000 ms song (A at 0 ms, B at 500 ms) starts at 0; the thread is next
    // woken at wakeMs. `sent`: what that wake sends (S: the silence burst).
    struct Row {
        int32_t loops;
        int64_t wakeMs;
        std::vector<uint32_t> sent;
        bool silenced;
        int64_t nextMs;  // the next deadline (playing rows)
        int64_t endMs;   // when the last pass ends (-1: endless)
    };
    const Row rows[] = {
        {5, 1200, {NOTE_B, NOTE_A}, false, 1500, 5000},  // late, but no whole pass missed
        {5, 3200, {NOTE_B, NOTE_A}, false, 3500, 5000},  // passes 2 and 3 skipped
        {3, 3200, {NOTE_B}, true, 0, 3200},              // the skipped passes were the last
        {2, 5000, {NOTE_B}, true, 0, 5000},
        {-1, 1700, {NOTE_B, NOTE_A, NOTE_B}, false, 2000, -1},
        {-1, 3200, {NOTE_B, NOTE_A}, false, 3700, -1},  // endless: the next pass starts now
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "loops " << row.loops << " woken at " << row.wakeMs);
        MusicScheduler s;
        RecordingSink sink;
        s.play(makeSong({{0.0, NOTE_A}, {500.0, NOTE_B}}, 1000.0), row.loops);
        s.step(0, sink);
        sink.take();
        auto w = stepAt(s, row.wakeMs, sink);
        EXPECT_EQ(sink.take(), row.silenced ? join(row.sent, silenceBurst()) : row.sent);
        EXPECT_EQ(s.isPlaying(), !row.silenced);
        if (row.silenced) {
            EXPECT_EQ(w.kind, MusicScheduler::Wait::Forever);
            continue;
        }
        ASSERT_EQ(w.kind, MusicScheduler::Wait::Until);
        EXPECT_EQ(w.deadlineNs, row.nextMs * MS);
        if (row.endMs < 0) continue;
        int64_t t = row.wakeMs;
        for (int guard = 0; guard < 100 && w.kind == MusicScheduler::Wait::Until; ++guard) {
            t = w.deadlineNs / MS;
            w = stepAt(s, t, sink);
        }
        EXPECT_EQ(w.kind, MusicScheduler::Wait::Forever);
        EXPECT_EQ(t, row.endMs);
        EXPECT_FALSE(s.isPlaying());
    }
}

TEST(MusicScheduler, LongStallSendsAtMostOnePassOfNotes) {
    // A 30 s song of 400 notes looping endlessly, the thread held up for
    // 600 s: the rest of the pass in progress and the first note of a new
    // pass, not the 19 passes in between.
    std::vector<dkv::host::MidiEvent> events;
    for (int i = 0; i < 400; ++i) events.push_back({i * 75.0, NOTE_A});
    MusicScheduler s;
    RecordingSink sink;
    s.play(makeSong(events, 30000.0), -1);
    s.step(0, sink);
    sink.take();
    const auto w = stepAt(s, 600000, sink);
    EXPECT_EQ(sink.take().size(), 400u);
    EXPECT_EQ(w.deadlineNs, 600075 * MS);
    EXPECT_TRUE(s.isPlaying());
}
