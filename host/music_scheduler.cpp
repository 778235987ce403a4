#include "host/music_scheduler.h"

#include <algorithm>
#include <cmath>

namespace dkv::host {

namespace {

constexpr int64_t NS_PER_MS = 1000000;
constexpr int64_t MAX_WAIT_MS = 24LL * 60 * 60 * 1000;

uint32_t controller(int channel, int number, int value) {
    return uint32_t(0xB0 | channel) | (uint32_t(number) << 8) | (uint32_t(value) << 16);
}

// Milliseconds to ns, truncated; bounded (about 31 years) so that hostile
// song lengths cannot overflow the clock arithmetic.
int64_t msToNs(double ms) {
    constexpr double LIMIT = 1e18;
    return int64_t(std::clamp(ms * double(NS_PER_MS), -LIMIT, LIMIT));
}

}  // namespace

long nearestInt(double x) { return std::lround(x); }

void MusicScheduler::play(std::shared_ptr<const MidiSong> song, int32_t loops) {
    if (song && !quitRequested_) {
        pendingSong_ = std::move(song);
        loopCount_ = loops == 0 ? 1 : loops;
        stopRequested_ = false;
        playingFlag_.store(true);
    } else {
        stop();
    }
}

void MusicScheduler::stop() {
    pendingSong_.reset();
    stopRequested_ = true;
    playingFlag_.store(false);
}

void MusicScheduler::setVolume(int volume) {
    volume_ = volume;
    volumeChanged_ = true;
}

void MusicScheduler::requestQuit() { quitRequested_ = true; }

std::vector<std::string> MusicScheduler::takeLog() {
    std::vector<std::string> out;
    out.swap(logLines_);
    return out;
}

void MusicScheduler::addLog(std::string line) { logLines_.push_back(std::move(line)); }

void MusicScheduler::silence(MidiSink& sink) {
    for (int c = 0; c < 16; ++c) {
        sink.send(0x40B0u | uint32_t(c));
        sink.send(0x7BB0u | uint32_t(c));
        sink.send(0x78B0u | uint32_t(c));
    }
}

void MusicScheduler::computeFactors() {
    const double db = currentSong_ ? currentSong_->levelGainDb : 0.0;
    gainFactor_ = std::pow(10.0, db / 80.0);
    const int v = std::clamp(volume_, 0, 100);
    volumeFactor_ = std::sqrt(double(v) / 100.0) * gainFactor_;
}

void MusicScheduler::sendEvent(uint32_t message, MidiSink& sink) {
    const uint32_t status = message & 0xFF;
    const int data1 = int((message >> 8) & 0x7F);
    const int data2 = int((message >> 16) & 0x7F);
    if (status >= 0xB0 && status <= 0xBF && data1 == 7) {
        const int channel = int(status & 0x0F);
        channelVolumes_[channel] = data2;
        const long scaled = std::clamp(nearestInt(data2 * volumeFactor_), 0L, 127L);
        sink.send(controller(channel, 7, int(scaled)));
        return;
    }
    if (status >= 0x90 && status <= 0x9F && data2 > 0) {
        const long velocity = std::clamp(nearestInt(data2 * gainFactor_), 1L, 127L);
        sink.send((message & 0xFF00FFFFu) | (uint32_t(velocity) << 16));
        return;
    }
    sink.send(message);
}

MusicScheduler::Wait MusicScheduler::step(int64_t nowNs, MidiSink& sink) {
    if (quitRequested_) return {Wait::Quit, 0};

    if (stopRequested_) {
        stopRequested_ = false;
        if (currentSong_) silence(sink);
        currentSong_.reset();
    }

    if (pendingSong_) {
        if (currentSong_) silence(sink);
        currentSong_ = std::move(pendingSong_);
        pendingSong_.reset();
        loopsLeft_ = loopCount_;
        nextEvent_ = 0;
        startTimeNs_ = nowNs;
        computeFactors();
        const int startVolume = int(std::clamp(nearestInt(volumeFactor_ * 100.0), 0L, 127L));
        for (int c = 0; c < 16; ++c) {
            sink.send(controller(c, 121, 0));
            sink.send(0xC0u | uint32_t(c));
            sink.send(0x4000E0u | uint32_t(c));
            channelVolumes_[c] = 100;
            sink.send(controller(c, 7, startVolume));
            sink.send(controller(c, 11, 127));
        }
        volumeChanged_ = false;
    }

    if (volumeChanged_) {
        volumeChanged_ = false;
        computeFactors();
        if (currentSong_) {
            for (int c = 0; c < 16; ++c) {
                const long v = std::clamp(nearestInt(channelVolumes_[c] * volumeFactor_), 0L, 127L);
                sink.send(controller(c, 7, int(v)));
            }
        }
    }

    if (!currentSong_) return {Wait::Forever, 0};

    const MidiSong& song = *currentSong_;
    const double elapsedMs = double(nowNs - startTimeNs_) / double(NS_PER_MS);
    while (nextEvent_ < song.events.size() && elapsedMs >= song.events[nextEvent_].timeMs) {
        sendEvent(song.events[nextEvent_].message, sink);
        ++nextEvent_;
    }

    if (nextEvent_ < song.events.size()) {
        return {Wait::Until, startTimeNs_ + msToNs(song.events[nextEvent_].timeMs)};
    }
    if (elapsedMs < song.lengthMs) {
        return {Wait::Until, startTimeNs_ + msToNs(song.lengthMs)};
    }
    // The pass is over. Passes that began and ended while the thread was held
    // up (a stalled machine, a debugger) are skipped, none of their events
    // sent: they count against the loops left, so a song ends when it would
    // have; an endless song starts its next pass now.
    const double periodMs = std::max(song.lengthMs, 1.0);
    const double periodsGone = std::floor(elapsedMs / periodMs);
    const int64_t missed = periodsGone >= 2.0 ? int64_t(std::min(periodsGone - 1.0, 1e18)) : 0;
    bool again = loopsLeft_ < 0;
    if (!again) {
        const int64_t left = int64_t(loopsLeft_) - 1 - missed;
        loopsLeft_ = int32_t(std::max<int64_t>(left, 0));
        again = left > 0;
    }
    if (again) {
        if (missed > 0 && loopsLeft_ < 0) {
            startTimeNs_ = nowNs;
        } else {
            startTimeNs_ += msToNs(double(missed + 1) * periodMs);
        }
        nextEvent_ = 0;
        return {Wait::Again, 0};
    }
    silence(sink);
    currentSong_.reset();
    playingFlag_.store(false);
    return {Wait::Forever, 0};
}

void MusicScheduler::finish(MidiSink& sink) {
    if (currentSong_) silence(sink);
    currentSong_.reset();
}

int64_t MusicScheduler::waitMillis(int64_t remainingNs) {
    if (remainingNs <= 0) return 0;
    const int64_t ms = remainingNs / NS_PER_MS + (remainingNs % NS_PER_MS != 0 ? 1 : 0);
    return std::min(ms, MAX_WAIT_MS);
}

}  // namespace dkv::host
