#include "host/music_scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "tests/support/song_pacing_checks.h"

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
    auto w = s.step(0, sink);
    EXPECT_EQ(sink.take(), join(startBurst(89), {NOTE_A}));
    ASSERT_EQ(w.kind, MusicScheduler::Wait::Until);
    EXPECT_EQ(w.deadlineNs, 1 * MS);
    EXPECT_EQ(s.step(1 * MS, sink).kind, MusicScheduler::Wait::Again);
    w = s.step(1 * MS, sink);
    EXPECT_EQ(sink.take(), std::vector<uint32_t>{NOTE_A});
    EXPECT_EQ(w.deadlineNs, 2 * MS);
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
    for (int32_t loops : {-1, 3, 2000000000}) {
        SCOPED_TRACE(loops);
        MusicScheduler s;
        RecordingSink sink;
        s.play(makeSong({{0.0, NOTE_A}}, 1e300), loops);
        auto w = s.step(5, sink);
        EXPECT_EQ(w.kind, MusicScheduler::Wait::Until);
        EXPECT_GT(w.deadlineNs, 5);
    }
}

TEST(MusicScheduler, SongWithoutMessagesWaitsForItsEndNotEachPass) {
    // A song of no message started at 0, then woken at each of wakeMs (by
    // a request, or late): endless, it waits for a request; of a few loops,
    // for the end of its last pass, where it is silenced.
    struct Row {
        double lengthMs;
        int32_t loops;
        std::vector<int64_t> wakeMs;
        int64_t endMs;  // -1: waits forever, still playing
    };
    const Row rows[] = {
        {0.0, -1, {0, 7, 86400000}, -1},
        {1500.0, -1, {0, 1500, 3001}, -1},
        {0.0, 3, {0, 1, 2}, 3},          // passes of 1 ms
        {1000.0, 2, {0, 500, 1999}, 2000},
        {1000.0, 2, {0, 5000}, 2000},    // woken after its end: only silenced
        {1e300, 2000000000, {0, 86400000}, -2},  // an end past the clock's range: still ahead
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.lengthMs << " ms, loops " << row.loops);
        MusicScheduler s;
        RecordingSink sink;
        s.play(makeSong({}, row.lengthMs), row.loops);
        std::vector<uint32_t> sent;
        MusicScheduler::Wait w;
        for (int64_t t : row.wakeMs) {
            if (row.endMs >= 0 && t >= row.endMs) break;
            if (t > 0) s.setVolume(int(t % 100));  // a request wakes the thread
            w = s.step(t * MS, sink);
            sink.take();
            if (row.endMs == -1) {
                EXPECT_EQ(w.kind, MusicScheduler::Wait::Forever) << t;
            } else {
                ASSERT_EQ(w.kind, MusicScheduler::Wait::Until) << t;
                if (row.endMs >= 0) EXPECT_EQ(w.deadlineNs, row.endMs * MS) << t;
                EXPECT_GT(w.deadlineNs, t * MS) << t;
            }
            EXPECT_TRUE(s.isPlaying()) << t;
        }
        if (row.endMs < 0) continue;
        w = s.step(std::max(row.endMs, row.wakeMs.back()) * MS, sink);
        EXPECT_EQ(w.kind, MusicScheduler::Wait::Forever);
        EXPECT_EQ(sink.take(), silenceBurst());
        EXPECT_FALSE(s.isPlaying());
    }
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
        {5, 1200, {NOTE_B, NOTE_A}, false, 1500, 5000},  // B 0.7 s late: caught up
        {5, 3200, {}, false, 3500, 5000},                // passes 2 and 3 skipped, no note sent
        {3, 3200, {}, true, 0, 3200},                    // the skipped passes were the last: only silenced
        {2, 5000, {}, true, 0, 5000},
        {-1, 1400, {NOTE_B, NOTE_A}, false, 1500, -1},
        {-1, 1700, {}, false, 2000, -1},  // B 1.2 s late: skipped
        {-1, 3200, {}, false, 3500, -1},  // endless: goes on where it would be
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

namespace {

bool isNoteOn(uint32_t m) { return (m & 0xF0) == 0x90 && (m >> 16) != 0; }

// The thread woken at nowNs: steps until the scheduler waits, as the
// thread does, but gives up after three steps (a thread that keeps its
// lock). `steps`: how many it took.
MusicScheduler::Wait wake(MusicScheduler& s, int64_t nowNs, RecordingSink& sink, int* steps) {
    MusicScheduler::Wait w;
    *steps = 0;
    do {
        w = s.step(nowNs, sink);
        ++*steps;
    } while (w.kind == MusicScheduler::Wait::Again && *steps < 3);
    return w;
}

}  // namespace

TEST(MusicScheduler, LongStallSendsAtMostOnePassOfNotes) {
    // A 30 s song of 400 notes (one every 75 ms), woken 0.1 s into its first
    // pass (notes at 0 and 75 ms sent), then held up for heldMs.
    struct Row {
        int32_t loops;
        int64_t heldMs;
        int noteOns;     // sent when the thread wakes
        int64_t nextMs;  // the next deadline (-1: silenced on waking)
        int64_t endMs;   // when the song ends (-1: endless)
        int laterNoteOns;  // sent from the next deadline to the end
    };
    const Row rows[] = {
        {-1, 500, 7, 675, -1, 0},                  // 150..600 ms, at most 1 s late: caught up
        {-1, 1050, 14, 1200, -1, 0},               // the note at 150 ms exactly 1 s late: still sent
        {-1, 1051, 0, 1200, -1, 0},                // 1.001 s late: skipped
        {-1, 29850, 0, 30000, -1, 0},              // the rest of the pass skipped
        {-1, 59800, 0, 59925, -1, 0},              // into the next pass: its first 399 notes skipped
        {-1, 600000, 0, 600150, -1, 0},            // 20 passes
        {-1, 86400000, 0, 86400150, -1, 0},        // a day
        {2, 59800, 0, 59925, 60000, 1},            // the last pass's last note
        {2, 59900, 0, -1, 60000, 0},               // both passes over: only silenced
        {5, 119800, 0, 119925, 150000, 401},       // passes 2 to 4 counted
        {5, 600000, 0, -1, 600100, 0},             // the song ended at 150 s: only silenced
    };
    std::vector<dkv::host::MidiEvent> events;
    for (int i = 0; i < 400; ++i) events.push_back({i * 75.0, NOTE_A});
    const auto song = makeSong(events, 30000.0);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "loops " << row.loops << ", held " << row.heldMs << " ms");
        MusicScheduler s;
        RecordingSink sink;
        s.play(song, row.loops);
        s.step(0, sink);
        s.step(100 * MS, sink);
        sink.take();
        int steps = 0;
        auto w = wake(s, (100 + row.heldMs) * MS, sink, &steps);
        const std::vector<uint32_t> sent = sink.take();
        EXPECT_LE(steps, 2);
        EXPECT_EQ(std::count_if(sent.begin(), sent.end(), isNoteOn), row.noteOns);
        if (row.nextMs < 0) {
            EXPECT_EQ(sent, silenceBurst());
            EXPECT_EQ(w.kind, MusicScheduler::Wait::Forever);
            EXPECT_FALSE(s.isPlaying());
            continue;
        }
        ASSERT_EQ(w.kind, MusicScheduler::Wait::Until);
        EXPECT_EQ(w.deadlineNs, row.nextMs * MS);
        EXPECT_TRUE(s.isPlaying());
        if (row.endMs < 0) continue;
        int64_t t = 0;
        for (int guard = 0; guard < 1000 && w.kind == MusicScheduler::Wait::Until; ++guard) {
            t = w.deadlineNs;
            w = wake(s, t, sink, &steps);
        }
        EXPECT_EQ(w.kind, MusicScheduler::Wait::Forever);
        EXPECT_EQ(t, row.endMs * MS);
        const std::vector<uint32_t> later = sink.take();
        EXPECT_EQ(std::count_if(later.begin(), later.end(), isNoteOn), row.laterNoteOns);
    }
}

TEST(MusicScheduler, SkippedSpanSendsItsStateMessagesInOrderAndNoNoteOn) {
    // A 1000 ms song at volume 80, started at 0 (its controller 7 and note A
    // sent); the thread is next woken at wakeMs, more than 1 s after the
    // program change at 100 ms was due. Sent: the last pass-length of the
    // span, without its note ons and channel pressure.
    const uint32_t program5 = 0x05C0, bend = 0x3000E0, noteOffA = 0x403C80, noteOnB = 0x643E91,
                   noteOffB = 0x003E91, pan = cc(1, 10, 64), pressure = 0x40D0;
    const auto song = makeSong({{0.0, cc(0, 7, 100)},
                                {0.0, NOTE_A},
                                {100.0, program5},
                                {200.0, bend},
                                {300.0, noteOffA},
                                {400.0, noteOnB},
                                {500.0, noteOffB},
                                {600.0, pan},
                                {700.0, pressure}},
                               1000.0);
    struct Row {
        int64_t wakeMs;
        std::vector<uint32_t> sent;
        int64_t nextMs;
    };
    const Row rows[] = {
        // The rest of the first pass from the bend on, then the second up to 150 ms.
        {1150, {bend, noteOffA, noteOffB, pan, cc(0, 7, 89), program5}, 1200},
        // Passes 2 to 5 skipped: the last 1000 ms of the span, from 5.25 s back.
        {5250, {noteOffA, noteOffB, pan, cc(0, 7, 89), program5, bend}, 5300},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wakeMs);
        MusicScheduler s;
        RecordingSink sink;
        s.play(song, -1);
        s.step(0, sink);
        EXPECT_EQ(sink.take(), join(startBurst(89), {cc(0, 7, 89), NOTE_A}));
        int steps = 0;
        const auto w = wake(s, row.wakeMs * MS, sink, &steps);
        EXPECT_EQ(sink.take(), row.sent);
        ASSERT_EQ(w.kind, MusicScheduler::Wait::Until);
        EXPECT_EQ(w.deadlineNs, row.nextMs * MS);
    }
}

TEST(MusicScheduler, EveryWakeEndsInAWaitWithinOnePassOfEvents) {
    // Songs a damaged file could give: times below 0 count as 0, a pass
    // lasts the song's length, at least up to its last event and at least
    // 1 ms. Woken at each of wakeMs, the thread steps at most twice before it
    // waits (releasing its lock), sends at most one pass of the song's
    // events, and its next deadline lies ahead.
    struct Row {
        const char* name;
        std::vector<dkv::host::MidiEvent> events;
        double lengthMs;
        std::vector<int64_t> wakeUs;
        std::vector<int> notesSent;  // note ons sent at each wake
        std::vector<int64_t> nextUs;
    };
    const Row rows[] = {
        // Ticks that wrapped: -9.8e9 ms before the start.
        {"negative song", {{-9.8e9, NOTE_A}}, -9.8e9, {0, 1000, 1500, 2000}, {1, 1, 0, 1}, {1000, 2000, 2000, 3000}},
        // B ends the first pass and A starts the second at 800 ms.
        {"events past the length", {{0.0, NOTE_A}, {800.0, NOTE_B}}, 500.0, {0, 800000}, {1, 2}, {800000, 1600000}},
        {"not a number", {{std::nan(""), NOTE_A}}, std::nan(""), {0, 1000}, {1, 1}, {1000, 2000}},
        // Woken 1.5 s after a pass ended, 0.9 s after the next note was due:
        // more than a pass behind, so skipped.
        {"late in its pass", {{600.0, NOTE_A}}, 1000.0, {0, 600000, 2500000}, {0, 1, 0}, {600000, 1000000, 2600000}},
        // Two messages at once: passes of 1.92 ms, the time a cable takes to
        // carry them. Woken 0.5 s late: the 260 passes in between are not
        // sent; the one from 499.2 ms ends at 501.12 ms.
        {"zero length", {{0.0, NOTE_A}, {0.0, NOTE_B}}, 0.0, {0, 500500, 501120}, {2, 0, 2}, {1920, 501120, 503040}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MusicScheduler s;
        RecordingSink sink;
        s.play(makeSong(row.events, row.lengthMs), -1);
        for (size_t i = 0; i < row.wakeUs.size(); ++i) {
            SCOPED_TRACE(row.wakeUs[i]);
            int steps = 0;
            const auto w = wake(s, row.wakeUs[i] * 1000, sink, &steps);
            std::vector<uint32_t> sent = sink.take();
            EXPECT_LE(steps, 2);
            EXPECT_EQ(std::count_if(sent.begin(), sent.end(), isNoteOn), row.notesSent[i]);
            ASSERT_EQ(w.kind, MusicScheduler::Wait::Until);
            EXPECT_EQ(w.deadlineNs, row.nextUs[i] * 1000);
        }
    }
}

TEST(MusicScheduler, ManyNotesAtOneInstantRepeatNoFasterThanACableCarriesThem) {
    // 100,000 notes on every channel and key, their note ons then their
    // note offs, all at the start of a song of length 0.
    std::vector<dkv::host::MidiEvent> events;
    for (int on : {1, 0}) {
        for (int i = 0; i < 100000; ++i)
            events.push_back({0.0, uint32_t(0x90 | i % 16) | uint32_t(i / 16 % 128) << 8 | uint32_t(on * 100) << 16});
    }
    dkv::test::expectPassesPacedByTheCable(makeSong(std::move(events), 0.0), 4);
}

TEST(MusicScheduler, ASongOfMessagesAtOneInstantLastsAsLongAsACableCarriesThem) {
    // 17 messages: a program change, eight notes and their note offs, at
    // 0 ms of a song of length 0, played twice: 16.32 ms a pass.
    std::vector<dkv::host::MidiEvent> events{{0.0, 0x30C0}};
    for (int on : {1, 0}) {
        for (int key : {60, 62, 64, 67, 69, 67, 64, 62})
            events.push_back({0.0, uint32_t(on ? 0x600090 : 0x400080) | uint32_t(key) << 8});
    }
    MusicScheduler s;
    RecordingSink sink;
    s.play(makeSong(events, 0.0), 2);
    auto w = s.step(0, sink);
    EXPECT_EQ(sink.take().size(), 80u + 17u);
    ASSERT_EQ(w.kind, MusicScheduler::Wait::Until);
    EXPECT_EQ(w.deadlineNs, 16320000);
    w = s.step(16319999, sink);
    EXPECT_TRUE(sink.take().empty());
    EXPECT_EQ(w.deadlineNs, 16320000);
    w = stepAt(s, 17, sink);  // 0.68 ms late: the next pass ends 16.32 ms after it began
    EXPECT_EQ(sink.take().size(), 17u);
    ASSERT_EQ(w.kind, MusicScheduler::Wait::Until);
    EXPECT_EQ(w.deadlineNs, 33320000);
    w = s.step(33320000, sink);
    EXPECT_EQ(w.kind, MusicScheduler::Wait::Forever);
    EXPECT_EQ(sink.take(), silenceBurst());
    EXPECT_FALSE(s.isPlaying());
}
