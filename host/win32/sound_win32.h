// Windows side of music and sound: the music thread over the MIDI mapper and
// the PlaySound-based WAV device. No Windows header is needed to use them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/music_scheduler.h"
#include "host/sound_output.h"

namespace dkv::host {

// A MIDI output device. The winmm one opens the MIDI mapper.
class MidiOutPort {
public:
    virtual ~MidiOutPort() = default;
    // 0 on success, else the system's error code.
    virtual unsigned open() = 0;
    virtual void send(uint32_t message) = 0;
    // Resets and closes an open device.
    virtual void close() = 0;
};

std::unique_ptr<MidiOutPort> makeWinmmMidiOut();

// Plays one song at a time on a thread of its own.
class MidiPlayer final : public MusicPlayer {
public:
    explicit MidiPlayer(std::unique_ptr<MidiOutPort> port = makeWinmmMidiOut());
    ~MidiPlayer() override;  // quits, silences a playing song, closes the device, joins
    MidiPlayer(const MidiPlayer&) = delete;
    MidiPlayer& operator=(const MidiPlayer&) = delete;

    void play(std::shared_ptr<const MidiSong> song, int32_t loops) override;
    void stop() override;
    void setVolume(int volume) override;
    bool isPlaying() const override;
    std::vector<std::string> takeLog() override;
    void quit() override;

private:
    void threadMain();

    std::mutex mutex_;
    std::condition_variable wake_;
    MusicScheduler scheduler_;
    std::unique_ptr<MidiOutPort> port_;
    bool outputOpen_ = false;
    bool outputOpenFailed_ = false;
    std::thread thread_;  // last: starts after every other field exists
};

// PlaySoundW from memory, asynchronous.
std::unique_ptr<WavDevice> makePlaySoundDevice();

// Monotonic seconds from the performance counter.
double performanceSeconds();

// The game program's sound output over winmm. nowSeconds defaults to the
// performance counter.
std::unique_ptr<SoundOutput> makeWin32SoundOutput(std::function<SoundLevel()> level, LogSink log,
                                                  std::function<double()> nowSeconds = {});

}  // namespace dkv::host
