/*
 * Drives MIDI music on a thread of its own. The constructor starts the thread, which opens the
 * output port and then hands the scheduler, a sink and the held lock to runMusicLoop. The public
 * calls change the scheduler under mutex_ and notify wake_ so the loop sees the change, and quit
 * also joins the thread. When the loop ends, the scheduler finishes through the sink and an opened
 * port is closed. A port that fails to open leaves the sink dropping every message and adds one
 * log line.
 */
#include "host/win32/sound_win32.h"

#include <string>

#include <windows.h>
#include <mmsystem.h>

#include "host/music_thread_loop.h"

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
        // Messages sent after close find a null handle and are dropped.
        if (handle_) midiOutShortMsg(handle_, DWORD(message));
    }
    void close() override {
        if (!handle_) return;
        // midiOutReset before closing turns off any notes still sounding.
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
    // This is bound by reference to the player's outputOpen_, so the sink must not outlive the
    // player.
    const bool& open_;
};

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
        // The lock is released while the device opens, so play and the other calls are not blocked
        // by a slow open.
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

    runMusicLoop(scheduler_, sink, lock, wake_);

    scheduler_.finish(sink);
    if (outputOpen_) {
        port_->close();
        outputOpen_ = false;
    }
}

}  // namespace dkv::host
