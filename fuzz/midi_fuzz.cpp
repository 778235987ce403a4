// Standard MIDI File parsing as the music player does it, then every song it
// parses scheduled as the music thread plays it, over simulated time: two
// punctual passes; an endless song woken late by stalls of several lengths
// (a second and a half, passes, ten minutes, a day); a song of three loops
// held up past its end. A run past its budget of steps or messages is a
// finding (a thread that would keep its lock, a burst of notes), as is a
// deadline that does not lie ahead, a note sent after a stall, or messages
// sent faster than a MIDI cable carries them by more than a few passes.
// Links: dkv_hostlogic dkv_runtime
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/midi_parser.h"
#include "host/music_scheduler.h"

namespace {

using dkv::host::MidiEvent;
using dkv::host::MidiSong;
using dkv::host::MusicScheduler;

constexpr int64_t MS = 1000000;  // ns
constexpr int64_t SECOND = 1000 * MS;
// Messages a wake may send besides the song's own: a stop's and a new
// song's silence, the new song's channel set-up, a volume change. A run
// sends no more than these in all.
constexpr int64_t REQUEST_MESSAGES = 48 + 48 + 80 + 16;

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "midi_fuzz: %s\n", what);
    __builtin_trap();
}

bool isNoteOn(uint32_t m) { return (m & 0xF0) == 0x90 && ((m >> 16) & 0x7F) != 0; }

struct CountingSink final : dkv::host::MidiSink {
    int64_t messages = 0;
    int64_t noteOns = 0;
    void send(uint32_t m) override {
        ++messages;
        noteOns += isNoteOn(m);
    }
};

// The music thread over simulated time.
class Thread {
public:
    Thread(const MidiSong& song, MusicScheduler& s) : song_(song), s_(s) {
        // The first event from the start of a pass, in ns: after a pass
        // end, the next event is this much later.
        if (!song.events.empty() && song.events.front().timeMs > 0.0)
            firstEventNs_ = std::min(song.events.front().timeMs * double(MS), 1e18);
    }

    // One wake at nowNs, `lateNs` past the deadline the thread waited for:
    // the steps until the scheduler waits, checked against the budgets.
    MusicScheduler::Wait wake(int64_t nowNs, int64_t lateNs) {
        const int64_t messages = sink.messages, noteOns = sink.noteOns;
        MusicScheduler::Wait w;
        int steps = 0;
        do {
            w = s_.step(nowNs, sink);
            if (++steps > 2) finding("two steps in a row without a wait");
        } while (w.kind == MusicScheduler::Wait::Again);
        ++wakes;
        if (w.kind == MusicScheduler::Wait::Until && w.deadlineNs <= nowNs) finding("a deadline that is not ahead");
        const int64_t count = int64_t(song_.events.size());
        if (sink.messages - messages > count + REQUEST_MESSAGES) finding("more than one pass of messages at one wake");
        if (sink.noteOns - noteOns > count) finding("more than one pass of notes at one wake");
        if (double(lateNs) > double(MusicScheduler::STALL_NS + MS) + firstEventNs_ && sink.noteOns != noteOns)
            finding("notes sent after a stall");
        // A MIDI cable carrying what the thread sends: a pass starts no
        // sooner than the cable carries what the last one sent (at most
        // two passes of messages when a skipped span began it), so the
        // cable is never further behind than two such passes and the
        // requests.
        cableFreeNs_ = std::max(cableFreeNs_, nowNs) + (sink.messages - messages) * MusicScheduler::CABLE_MESSAGE_NS;
        if (cableFreeNs_ - nowNs > (4 * count + REQUEST_MESSAGES) * MusicScheduler::CABLE_MESSAGE_NS)
            finding("messages sent faster than a MIDI cable carries them");
        return w;
    }

    CountingSink sink;
    int64_t wakes = 0;

private:
    const MidiSong& song_;
    MusicScheduler& s_;
    double firstEventNs_ = 0.0;
    int64_t cableFreeNs_ = 0;  // when the cable has carried every message sent
};

// Two passes woken at every deadline: each event sent once a pass, the
// song over after two pass lengths.
void playTwice(const std::shared_ptr<const MidiSong>& song) {
    MusicScheduler s;
    Thread t(*song, s);
    s.play(song, 2);
    const int64_t count = int64_t(song->events.size());
    int64_t now = 0;
    MusicScheduler::Wait w = t.wake(now, 0);
    while (w.kind == MusicScheduler::Wait::Until) {
        if (t.wakes > 2 * (count + 2) + 2) finding("two passes past their budget of steps");
        now = w.deadlineNs;
        w = t.wake(now, 0);
    }
    if (w.kind != MusicScheduler::Wait::Forever || s.isPlaying()) finding("two passes that do not end");
    int64_t songNotes = 0;
    for (const MidiEvent& e : song->events) songNotes += isNoteOn(e.message);
    if (t.sink.messages != 80 + 2 * count + 48 || t.sink.noteOns != 2 * songNotes)
        finding("two passes that do not send each event twice");
    const double passNs = double(MusicScheduler::passLengthNs(*song));
    if (passNs < 1e17 && std::fabs(double(now) - 2 * passNs) > 2.0) finding("two passes that end off time");
}

// An endless song woken at its deadlines, a few wakes held up: by 1.5 s, by
// two and a half passes, by ten minutes, by a day, by 30 ms (a song without
// messages waits for a request).
void playEndlessWithStalls(const std::shared_ptr<const MidiSong>& song) {
    MusicScheduler s;
    Thread t(*song, s);
    s.play(song, -1);
    const int64_t count = int64_t(song->events.size());
    const int64_t passNs = MusicScheduler::passLengthNs(*song);
    const int64_t passesLate = passNs <= 1000000 * SECOND ? passNs * 5 / 2 : 1000000 * SECOND;
    struct Stall {
        int64_t atWake;
        int64_t lateNs;
    };
    const Stall stalls[] = {{2, 1500 * MS}, {4, passesLate}, {7, 600 * SECOND}, {11, 86400 * SECOND}, {12, 30 * MS}};
    int64_t now = 0;
    MusicScheduler::Wait w = t.wake(now, 0);
    const int64_t wakes = 3 * (count + 2) + 16;
    // Up to 2^61 ns of simulated time (73 years of a steady clock): passes
    // of 31 years (the longest) would soon take the clock past its range.
    for (int64_t i = 1; i <= wakes && now < (int64_t(1) << 61); ++i) {
        // A song without messages has nothing to wake for: it waits for a
        // request, still playing.
        if (count == 0 && w.kind == MusicScheduler::Wait::Forever && s.isPlaying()) break;
        if (w.kind != MusicScheduler::Wait::Until) finding("an endless song that stopped");
        int64_t late = 0;
        for (const Stall& st : stalls) late = st.atWake == i ? st.lateNs : late;
        if (i == 3) s.setVolume(40);
        now = w.deadlineNs + late;
        w = t.wake(now, late);
    }
    if (!s.isPlaying()) finding("an endless song that stopped");
    s.stop();
    const int64_t before = t.sink.messages;
    if (t.wake(now, 0).kind != MusicScheduler::Wait::Forever || t.sink.messages - before != 48)
        finding("a stop that does not silence the song");
}

// Three loops, the thread next woken ten minutes after they ended: only
// silenced.
void playPastItsEnd(const std::shared_ptr<const MidiSong>& song) {
    MusicScheduler s;
    Thread t(*song, s);
    s.play(song, 3);
    const MusicScheduler::Wait first = t.wake(0, 0);
    if (first.kind != MusicScheduler::Wait::Until) finding("a song that did not start");
    const int64_t late = 3 * MusicScheduler::passLengthNs(*song) + 600 * SECOND;
    const int64_t messages = t.sink.messages;
    const MusicScheduler::Wait w = t.wake(late, late - first.deadlineNs);
    if (w.kind != MusicScheduler::Wait::Forever || s.isPlaying() || t.sink.messages - messages != 48)
        finding("a song held up past its end that was not only silenced");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto song = std::make_shared<MidiSong>();
    std::string error;
    dkv::host::knownTrackGainDb(dkv::host::fnv1a64(data, size), size);
    if (!dkv::host::parseMidiFile(data, size, *song, error)) {
        if (!song->events.empty()) finding("a refused file with events");
        return 0;
    }
    double last = 0.0;
    for (const MidiEvent& e : song->events) {
        if (!std::isfinite(e.timeMs) || e.timeMs < last) finding("event times out of order, below 0 or not finite");
        last = e.timeMs;
    }
    if (!std::isfinite(song->lengthMs) || song->lengthMs < last) finding("a length before the last event");
    static const bool printResult = std::getenv("DKV_FUZZ_LOG") != nullptr;
    if (printResult) std::fprintf(stderr, "%zu events, %.3f ms\n", song->events.size(), song->lengthMs);
    playTwice(song);
    playEndlessWithStalls(song);
    playPastItsEnd(song);
    return 0;
}
