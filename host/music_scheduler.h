// The music player's state machine, free of threads and clocks: the game
// thread's requests (play, stop, volume, quit) and the player thread's steps
// over a caller-supplied time and message sink. The thread, the lock and the
// MIDI device live in the platform layer, which holds its mutex around every
// call here except isPlaying().
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/midi_parser.h"

namespace dkv::host {

// Receives short MIDI messages (midiOutShortMsg layout). A sink without an
// open device simply drops them.
class MidiSink {
public:
    virtual ~MidiSink() = default;
    virtual void send(uint32_t message) = 0;
};

// Integer nearest to x, halves away from zero.
long nearestInt(double x);

class MusicScheduler {
public:
    // What the player thread does after a step. A step never returns Again
    // twice in a row, and an Until deadline always lies after the step's
    // time: the thread waits, releasing its lock, at least every other step.
    struct Wait {
        enum Kind { Again, Forever, Until, Quit };
        Kind kind = Forever;
        int64_t deadlineNs = 0;  // for Until: steady-clock time in ns; the thread
                                 // waits (releasing the lock) at least a moment
                                 // even when it has passed
    };

    MusicScheduler() = default;
    MusicScheduler(const MusicScheduler&) = delete;
    MusicScheduler& operator=(const MusicScheduler&) = delete;

    // --- game thread side (caller holds the lock) -------------------------
    // A null song stops. loops: 0 plays once, negative plays endlessly.
    void play(std::shared_ptr<const MidiSong> song, int32_t loops);
    void stop();
    void setVolume(int volume);
    void requestQuit();
    // Lock-free: a song is playing.
    bool isPlaying() const { return playingFlag_.load(); }
    std::vector<std::string> takeLog();
    void addLog(std::string line);

    // --- player thread side (caller holds the lock) -----------------------
    // One pass of the thread loop at time nowNs. Between two waits it sends
    // at most one pass of the song's events. When the next event is more
    // than STALL_NS overdue (the thread was held up), the passes that ended
    // meanwhile are counted (a song whose loops ran out is only silenced)
    // and the skipped span's controllers, programs, bends and note offs are
    // sent, none of its note ons; so too when the thread wakes a whole pass
    // after where the song was. A song without messages is not woken pass
    // by pass: it waits for the end of its last pass, or for a request
    // when it plays endlessly. A pass ends no sooner than a MIDI cable
    // could carry the messages it sent from when the thread came to it
    // (CABLE_MESSAGE_NS each), so a song of many messages at one instant
    // repeats no faster than about a thousand messages a second, also when
    // the thread is late or skips a stalled span.
    Wait step(int64_t nowNs, MidiSink& sink);
    // At quit: silences a playing song.
    void finish(MidiSink& sink);
    // Controllers 64, 123 and 120 on every channel.
    static void silence(MidiSink& sink);

    // Read-outs for tests and diagnostics.
    bool hasCurrentSong() const { return currentSong_ != nullptr; }
    double volumeFactor() const { return volumeFactor_; }
    double gainFactor() const { return gainFactor_; }

    // Remaining wait (ns) rounded up to whole milliseconds, at most one day.
    static int64_t waitMillis(int64_t remainingNs);

    // How late the next event may be sent; later, the span up to now is skipped.
    static constexpr int64_t STALL_NS = 1000000000;
    // The time a MIDI cable takes to carry one message: it runs at 31,250
    // bit/s and sends a byte as ten bits (a start bit, eight data bits, a
    // stop bit), and a channel message is at most three bytes (status and
    // two data bytes): 30 bits / 31,250 bit/s = 0.96 ms.
    static constexpr int64_t CABLE_MESSAGE_NS = 960000;
    // A song's event time from the start of its pass, in whole ns rounded up
    // (a time below 0 counts as 0).
    static int64_t eventOffsetNs(double timeMs);
    // The length of one pass: the song's length, at least up to its latest
    // event, at least 1 ms and at least as long as a cable takes to carry
    // its messages.
    static int64_t passLengthNs(const MidiSong& song);
    // How long a cable takes to carry that many messages (at most the
    // longest pass).
    static int64_t cableNs(size_t messages);

private:
    void sendEvent(uint32_t message, MidiSink& sink);
    void computeFactors();
    // Time of the next event to send (the first of the next pass once the
    // current one is sent; the pass's end for a song without events).
    int64_t nextDueNs() const;
    // When the current pass ends and the next starts: a pass length after
    // its start, and no sooner than a cable carries the messages it sent
    // from when the thread came to it.
    int64_t passEndNs() const;
    void sendCounted(uint32_t message, MidiSink& sink);
    Wait endSong(MidiSink& sink);
    Wait skipStalledSpan(int64_t nowNs, MidiSink& sink);
    Wait waitOutSilentSong(int64_t nowNs, MidiSink& sink);

    // Requests from the game thread.
    bool quitRequested_ = false;
    bool stopRequested_ = false;
    std::shared_ptr<const MidiSong> pendingSong_;
    int32_t loopCount_ = 1;
    bool volumeChanged_ = true;
    int volume_ = 80;
    std::atomic<bool> playingFlag_{false};
    std::vector<std::string> logLines_;

    // Player thread state.
    std::shared_ptr<const MidiSong> currentSong_;
    size_t nextEvent_ = 0;
    int32_t loopsLeft_ = 0;
    int64_t startTimeNs_ = 0;      // time 0 of the current pass
    int64_t passNs_ = 1000000;     // passLengthNs of the current song
    int64_t passBeganNs_ = 0;      // when the thread came to the current pass (its start, or later)
    size_t passMessages_ = 0;      // the song's messages sent in the current pass
    int64_t runStartNs_ = 0;       // where the song was when the thread last woke from a wait
    bool afterAgain_ = false;      // the last step returned Again
    std::array<int, 16> channelVolumes_{};
    double gainFactor_ = 1.0;
    double volumeFactor_ = 1.0;
};

}  // namespace dkv::host
