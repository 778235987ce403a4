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
    // What the player thread does after a step.
    struct Wait {
        enum Kind { Again, Forever, Until, Quit };
        Kind kind = Forever;
        int64_t deadlineNs = 0;  // for Until: steady-clock time in ns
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
    // One pass of the thread loop at time nowNs.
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

private:
    void sendEvent(uint32_t message, MidiSink& sink);
    void computeFactors();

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
    int64_t startTimeNs_ = 0;
    std::array<int, 16> channelVolumes_{};
    double gainFactor_ = 1.0;
    double volumeFactor_ = 1.0;
};

}  // namespace dkv::host
