#include "host/sound_output.h"

#include <algorithm>
#include <cstdio>

#include "host/wav_sound.h"

namespace dkv::host {

SoundOutput::SoundOutput(SoundOutputHooks hooks) : hooks_(std::move(hooks)) {}

SoundOutput::~SoundOutput() { shutDown(); }

void SoundOutput::log(const std::string& line) {
    if (hooks_.log) hooks_.log(line);
}

MusicPlayer& SoundOutput::musicPlayer() {
    if (!player_) {
        player_ = hooks_.makePlayer();
        const SoundLevel level = hooks_.level ? hooks_.level() : SoundLevel{};
        player_->setVolume(level.mute ? 0 : level.volume);
    }
    return *player_;
}

void SoundOutput::drainLog() {
    if (!player_) return;
    for (const std::string& line : player_->takeLog()) log(line);
}

// The device may read the buffer for as long as it plays, which can outlast
// the computed duration (a wrong byte rate), so the play is stopped whenever
// one was started, before the buffer is replaced or freed.
void SoundOutput::stopWav() {
    if (wavStarted_ && hooks_.wav) hooks_.wav->stop();
    wavStarted_ = false;
    wavPlaying_ = false;
}

void SoundOutput::stop() {
    if (player_) player_->stop();
    stopWav();
}

bool SoundOutput::isPlaying() {
    if (wavPlaying_) {
        const double now = hooks_.nowSeconds ? hooks_.nowSeconds() : 0.0;
        if (now >= wavEndTime_) {
            wavPlaying_ = false;
        } else {
            return true;
        }
    }
    return player_ && player_->isPlaying();
}

void SoundOutput::play(const uint8_t* data, size_t size, bool /*isMidi*/, int32_t loops) {
    stop();
    if (isRiffWave(data, size)) {
        playWav(data, size);
        return;
    }
    const uint64_t hash = fnv1a64(data, size);
    std::shared_ptr<const MidiSong> song;
    auto cached = songCache_.find(hash);
    if (cached != songCache_.end()) {
        song = cached->second;
    } else {
        // A file that failed once is not parsed (or reported) again.
        if (failedSounds_.count(hash) != 0) return;
        auto parsed = std::make_shared<MidiSong>();
        std::string error;
        if (!parseMidiFile(data, size, *parsed, error)) {
            failedSounds_.insert(hash);
            log("music: " + error);
            return;
        }
        char line[160];
        std::snprintf(line, sizeof line, "music: track of %.1f s, %zu events, level gain %+.1f dB",
                      parsed->lengthMs / 1000.0, parsed->events.size(), parsed->levelGainDb);
        log(line);
        song = parsed;
        songCache_.emplace(hash, song);
    }
    musicPlayer().play(song, loops);
    drainLog();
}

void SoundOutput::playWav(const uint8_t* data, size_t size) {
    WavLayout layout;
    if (!findWavLayout(data, size, layout)) {
        // Reported once per file, as a damaged MIDI file is.
        if (failedSounds_.insert(fnv1a64(data, size)).second) log("music: unreadable WAV");
        return;
    }
    // play() has stopped any earlier WAV, so the old buffer is free to go.
    // The device reads as far as the headers say: they must not reach past the copy.
    wavBuffer_ = deviceWavCopy(data, size, layout);
    const SoundLevel level = hooks_.level ? hooks_.level() : SoundLevel{};
    const double factor = level.mute ? 0.0 : std::clamp(level.volume, 0, 100) / 100.0;
    scaleWavSamples(wavBuffer_, layout, factor);
    const double now = hooks_.nowSeconds ? hooks_.nowSeconds() : 0.0;
    wavEndTime_ = now + wavDurationSeconds(layout);
    wavStarted_ = hooks_.wav != nullptr;
    wavPlaying_ = hooks_.wav && hooks_.wav->play(wavBuffer_.data(), wavBuffer_.size());
}

void SoundOutput::shutDown() {
    if (player_) {
        player_->stop();
        player_->quit();
    }
    stopWav();
    drainLog();
    player_.reset();
    wavBuffer_.clear();
    wavBuffer_.shrink_to_fit();
}

}  // namespace dkv::host
