#include "host/music_scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dkv::host {

namespace {

constexpr int64_t NS_PER_MS = 1000000;
constexpr int64_t MAX_WAIT_MS = 24LL * 60 * 60 * 1000;

uint32_t controller(int channel, int number, int value) {
    return uint32_t(0xB0 | channel) | (uint32_t(number) << 8) | (uint32_t(value) << 16);
}

// Longest time within a pass (about 31 years): hostile song lengths cannot
// overflow the clock arithmetic.
constexpr int64_t MAX_PASS_NS = 1000000000000000000LL;

// A song's message kinds that set state (controllers, programs, pitch bend)
// or end a note: what a skipped span still sends.
bool keepsStateOrEndsNote(uint32_t message) {
    const uint32_t kind = message & 0xF0;
    if (kind == 0xB0 || kind == 0xC0 || kind == 0xE0 || kind == 0x80) return true;
    return kind == 0x90 && ((message >> 16) & 0x7F) == 0;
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

int64_t MusicScheduler::eventOffsetNs(double timeMs) {
    if (!(timeMs > 0.0)) return 0;  // below 0, or not a number
    const double ns = std::ceil(timeMs * double(NS_PER_MS));
    return ns >= double(MAX_PASS_NS) ? MAX_PASS_NS : int64_t(ns);
}

int64_t MusicScheduler::cableNs(size_t messages) {
    constexpr size_t most = size_t(MAX_PASS_NS / CABLE_MESSAGE_NS);
    return int64_t(std::min(messages, most)) * CABLE_MESSAGE_NS;
}

int64_t MusicScheduler::passLengthNs(const MidiSong& song) {
    int64_t pass = std::max({eventOffsetNs(song.lengthMs), NS_PER_MS, cableNs(song.events.size())});
    for (const MidiEvent& e : song.events) pass = std::max(pass, eventOffsetNs(e.timeMs));
    return pass;
}

int64_t MusicScheduler::passEndNs() const {
    return std::max(startTimeNs_ + passNs_, passBeganNs_ + cableNs(passMessages_));
}

int64_t MusicScheduler::nextDueNs() const {
    const std::vector<MidiEvent>& events = currentSong_->events;
    if (nextEvent_ < events.size()) return startTimeNs_ + eventOffsetNs(events[nextEvent_].timeMs);
    if (events.empty()) return passEndNs();
    return passEndNs() + eventOffsetNs(events.front().timeMs);
}

void MusicScheduler::sendCounted(uint32_t message, MidiSink& sink) {
    sendEvent(message, sink);
    ++passMessages_;
}

MusicScheduler::Wait MusicScheduler::endSong(MidiSink& sink) {
    silence(sink);
    currentSong_.reset();
    playingFlag_.store(false);
    return {Wait::Forever, 0};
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
        passNs_ = passLengthNs(*currentSong_);
        passBeganNs_ = nowNs;
        passMessages_ = 0;
        afterAgain_ = false;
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

    const bool afterAgain = afterAgain_;
    afterAgain_ = false;
    if (!currentSong_) return {Wait::Forever, 0};
    if (currentSong_->events.empty()) return waitOutSilentSong(nowNs, sink);

    // Everything sent between two waits lies between where the song was when
    // the thread woke (its next event, or the end of a pass already sent)
    // and now. Held up a whole pass past that point, or a second past the
    // next event, the thread skips the span instead of catching up on it.
    const int64_t due = nextDueNs();
    if (!afterAgain) runStartNs_ = std::min(due, passEndNs());
    if (nowNs - due > STALL_NS || nowNs - runStartNs_ >= passNs_) {
        // Found only when the clock moved on between the two steps of a pass
        // change: wait a moment and skip from there.
        if (afterAgain) return {Wait::Until, nowNs + 1};
        return skipStalledSpan(nowNs, sink);
    }

    const std::vector<MidiEvent>& events = currentSong_->events;
    const int64_t elapsed = nowNs - startTimeNs_;
    while (nextEvent_ < events.size() && elapsed >= eventOffsetNs(events[nextEvent_].timeMs)) {
        sendCounted(events[nextEvent_].message, sink);
        ++nextEvent_;
    }
    if (nextEvent_ < events.size()) return {Wait::Until, startTimeNs_ + eventOffsetNs(events[nextEvent_].timeMs)};
    const int64_t end = passEndNs();
    if (nowNs < end) return {Wait::Until, end};

    // The pass is over: the next starts where it ended (channels are not
    // reset between passes), its due events at the next step.
    if (loopsLeft_ > 0 && --loopsLeft_ == 0) return endSong(sink);
    startTimeNs_ = end;
    passBeganNs_ = nowNs;
    passMessages_ = 0;
    nextEvent_ = 0;
    afterAgain_ = true;
    return {Wait::Again, 0};
}

MusicScheduler::Wait MusicScheduler::skipStalledSpan(int64_t nowNs, MidiSink& sink) {
    // The passes that ended while the thread was held up count against the
    // loops left, so the song ends when it would have.
    const int64_t end = passEndNs();
    const int64_t passesEnded = nowNs < end ? 0 : 1 + (nowNs - end) / passNs_;
    if (loopsLeft_ > 0 && passesEnded >= loopsLeft_) return endSong(sink);
    if (loopsLeft_ > 0) loopsLeft_ -= int32_t(passesEnded);
    const int64_t passStart = passesEnded == 0 ? startTimeNs_ : end + (passesEnded - 1) * passNs_;
    const int64_t position = nowNs - passStart;

    // The span runs from the next event (index nextEvent_ of the pass that
    // was playing) to now (before index `reached` of the pass now playing).
    // Its last pass-length holds the last of every controller, program and
    // bend it sets: those are sent in order with the note offs, no note on.
    const std::vector<MidiEvent>& events = currentSong_->events;
    size_t reached = passesEnded == 0 ? nextEvent_ : 0;
    while (reached < events.size() && eventOffsetNs(events[reached].timeMs) <= position) ++reached;
    // The thread comes to the pass now: what it sends now counts against
    // the pass's time on the cable.
    if (passesEnded > 0) {
        passBeganNs_ = nowNs;
        passMessages_ = 0;
    }
    const auto sendKept = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            if (keepsStateOrEndsNote(events[i].message)) sendCounted(events[i].message, sink);
        }
    };
    if (passesEnded == 0) {
        sendKept(nextEvent_, reached);
    } else {
        sendKept(passesEnded == 1 ? std::max(reached, nextEvent_) : reached, events.size());
        sendKept(0, reached);
    }
    startTimeNs_ = passStart;
    nextEvent_ = reached;
    if (reached < events.size()) return {Wait::Until, passStart + eventOffsetNs(events[reached].timeMs)};
    return {Wait::Until, passEndNs()};
}

MusicScheduler::Wait MusicScheduler::waitOutSilentSong(int64_t nowNs, MidiSink& sink) {
    // No pass sends anything: an endless song waits for a request, a song
    // of a few loops for the end of its last pass, counted from its start
    // whenever the thread wakes (an end past the clock's range is never
    // reached).
    if (loopsLeft_ < 0) return {Wait::Forever, 0};
    if ((nowNs - startTimeNs_) / passNs_ >= loopsLeft_) return endSong(sink);
    const int64_t passesInRange = (std::numeric_limits<int64_t>::max() - startTimeNs_) / passNs_;
    const int64_t end = startTimeNs_ + std::min<int64_t>(loopsLeft_, passesInRange) * passNs_;
    return {Wait::Until, std::max(end, nowNs + 1)};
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
