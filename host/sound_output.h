// The game program's one sound output: MIDI files go to the music thread
// (parsed once, cached by hash), RIFF/WAVE files are scaled to the music
// volume and played from memory. Only one sound plays at a time. The platform
// supplies the music player, the WAV device, the clock and the log.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/midi_parser.h"

namespace dkv::host {

using LogSink = std::function<void(const std::string&)>;

// The music thread as the game thread sees it.
class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;
    // A null song stops. loops: 0 plays once, negative plays endlessly.
    virtual void play(std::shared_ptr<const MidiSong> song, int32_t loops) = 0;
    virtual void stop() = 0;
    virtual void setVolume(int volume) = 0;
    // Never blocks on the music thread.
    virtual bool isPlaying() const = 0;
    virtual std::vector<std::string> takeLog() = 0;
    // Ends the music thread (a playing song is silenced, the device closed);
    // takeLog still answers afterwards. Called more than once is fine.
    virtual void quit() {}
};

// Plays a WAV image from memory, asynchronously.
class WavDevice {
public:
    virtual ~WavDevice() = default;
    // The bytes must stay valid and unchanged until stop() is called.
    virtual bool play(const uint8_t* data, size_t size) = 0;
    virtual void stop() = 0;
};

// Music volume settings as the sound output needs them.
struct SoundLevel {
    bool mute = false;
    int volume = 80;  // 0 to 100
};

struct SoundOutputHooks {
    std::function<std::unique_ptr<MusicPlayer>()> makePlayer;
    std::unique_ptr<WavDevice> wav;
    std::function<double()> nowSeconds;  // monotonic seconds
    std::function<SoundLevel()> level;   // current mute / volume settings
    LogSink log;                         // the program's log (every line counts)
};

class SoundOutput {
public:
    explicit SoundOutput(SoundOutputHooks hooks);
    ~SoundOutput();  // shutDown()
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // hostPlaySound: stops what plays, then plays the bytes (the content, not
    // the flag, decides between WAV and MIDI). Loops apply to MIDI only.
    void play(const uint8_t* data, size_t size, bool isMidi, int32_t loops);
    void play(const std::vector<uint8_t>& bytes, bool isMidi, int32_t loops) {
        play(bytes.data(), bytes.size(), isMidi, loops);
    }
    // hostStopSound.
    void stop();
    // hostIsSoundPlaying.
    bool isPlaying();

    // The music player, created on first use with the current volume.
    MusicPlayer& musicPlayer();
    // The player when one exists (for volume changes from the menus), else null.
    MusicPlayer* existingPlayer() { return player_.get(); }
    // Moves the music thread's log lines to the log.
    void drainLog();
    // Stops the music and the WAV, ends the music thread, drains the log
    // (including lines the thread wrote while ending) and destroys the player.
    // Safe to call more than once.
    void shutDown();

private:
    void playWav(const uint8_t* data, size_t size);
    void stopWav();
    void log(const std::string& line);

    SoundOutputHooks hooks_;
    std::unique_ptr<MusicPlayer> player_;
    std::unordered_map<uint64_t, std::shared_ptr<const MidiSong>> songCache_;
    std::unordered_set<uint64_t> failedSounds_;  // hashes of damaged files already reported
    std::vector<uint8_t> wavBuffer_;
    bool wavStarted_ = false;  // the WAV device may still read wavBuffer_
    double wavEndTime_ = 0.0;
    bool wavPlaying_ = false;
};

}  // namespace dkv::host
