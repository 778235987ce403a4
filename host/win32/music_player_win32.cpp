#include "host/win32/sound_win32.h"

#include <algorithm>
#include <chrono>
#include <string>

#include <windows.h>
#include <mmsystem.h>

namespace dkv::host {

namespace {

class WinmmMidiOut final : public MidiOutPort {
public:
    ~WinmmMidiOut() override { close(); }
    unsigned open() override {
        HMIDIOUT handle = nullptr;
        const MMRESULT r = midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL);
        if (r != MMSYSERR_NOERROR) return unsigned(r);
        handle_ = handle;
        return 0;
    }
    void send(uint32_t message) override {
        if (handle_) midiOutShortMsg(handle_, DWORD(message));
    }
    void close() override {
        if (!handle_) return;
        midiOutReset(handle_);
        midiOutClose(handle_);
        handle_ = nullptr;
    }

private:
    HMIDIOUT handle_ = nullptr;
};

// Forwards to the port while it is open; drops messages otherwise.
class PortSink final : public MidiSink {
public:
    PortSink(MidiOutPort* port, const bool& open) : port_(port), open_(open) {}
    void send(uint32_t message) override {
        if (open_ && port_) port_->send(message);
    }

private:
    MidiOutPort* port_;
    const bool& open_;
};

int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::unique_ptr<MidiOutPort> makeWinmmMidiOut() { return std::make_unique<WinmmMidiOut>(); }

MidiPlayer::MidiPlayer(std::unique_ptr<MidiOutPort> port) : port_(std::move(port)) {
    thread_ = std::thread([this] { threadMain(); });
}

MidiPlayer::~MidiPlayer() { quit(); }

void MidiPlayer::quit() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        scheduler_.requestQuit();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void MidiPlayer::play(std::shared_ptr<const MidiSong> song, int32_t loops) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        scheduler_.play(std::move(song), loops);
    }
    wake_.notify_all();
}

void MidiPlayer::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        scheduler_.stop();
    }
    wake_.notify_all();
}

void MidiPlayer::setVolume(int volume) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        scheduler_.setVolume(volume);
    }
    wake_.notify_all();
}

bool MidiPlayer::isPlaying() const { return scheduler_.isPlaying(); }

std::vector<std::string> MidiPlayer::takeLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    return scheduler_.takeLog();
}

void MidiPlayer::threadMain() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (port_ && !outputOpen_ && !outputOpenFailed_) {
        lock.unlock();
        const unsigned result = port_->open();
        lock.lock();
        if (result != 0) {
            outputOpenFailed_ = true;
            scheduler_.addLog("music: no MIDI output device (midiOutOpen " + std::to_string(result) + ")");
        } else {
            outputOpen_ = true;
        }
    }
    PortSink sink(port_.get(), outputOpen_);

    for (;;) {
        const MusicScheduler::Wait w = scheduler_.step(steadyNowNs(), sink);
        if (w.kind == MusicScheduler::Wait::Quit) break;
        if (w.kind == MusicScheduler::Wait::Again) continue;
        if (w.kind == MusicScheduler::Wait::Forever) {
            wake_.wait(lock);
            continue;
        }
        // Wait until the deadline in whole milliseconds, at least one even
        // when it has passed meanwhile: the lock is released after every
        // step that is not a pass change, so a song the thread cannot keep
        // up with never shuts the game thread out. A notification ends the
        // wait at once.
        int64_t ms = std::max<int64_t>(1, MusicScheduler::waitMillis(w.deadlineNs - steadyNowNs()));
        while (wake_.wait_for(lock, std::chrono::milliseconds(ms)) == std::cv_status::timeout) {
            ms = MusicScheduler::waitMillis(w.deadlineNs - steadyNowNs());
            if (ms <= 0) break;
        }
    }

    scheduler_.finish(sink);
    if (outputOpen_) {
        port_->close();
        outputOpen_ = false;
    }
}

}  // namespace dkv::host
