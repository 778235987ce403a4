/*
 * Supplies the Windows pieces for SoundOutput: a WAV device that plays from memory with
 * PlaySoundW, a performance-counter clock, and a factory that builds each MIDI player on the winmm
 * mapper.
 */
#include "host/win32/sound_win32.h"

#include <windows.h>
#include <mmsystem.h>

namespace dkv::host {

namespace {

class PlaySoundDevice final : public WavDevice {
public:
    bool play(const uint8_t* data, size_t size) override {
        (void)size;  // the RIFF header carries the length
        return PlaySoundW(reinterpret_cast<LPCWSTR>(data), nullptr, SND_MEMORY | SND_NODEFAULT | SND_ASYNC) != FALSE;
    }
    // PlaySoundW with a null sound stops any sound that is playing asynchronously.
    void stop() override { PlaySoundW(nullptr, nullptr, 0); }
};

}  // namespace

std::unique_ptr<WavDevice> makePlaySoundDevice() { return std::make_unique<PlaySoundDevice>(); }

double performanceSeconds() {
    // The counter frequency is fixed at system boot, so it is read once and cached.
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) / frequency;
}

std::unique_ptr<SoundOutput> makeWin32SoundOutput(std::function<SoundLevel()> level, LogSink log,
                                                  std::function<double()> nowSeconds) {
    SoundOutputHooks hooks;
    // Each call to makePlayer builds a new MidiPlayer with its own thread and winmm port.
    hooks.makePlayer = [] { return std::make_unique<MidiPlayer>(); };
    hooks.wav = makePlaySoundDevice();
    hooks.nowSeconds = nowSeconds ? std::move(nowSeconds) : std::function<double()>(performanceSeconds);
    hooks.level = std::move(level);
    hooks.log = std::move(log);
    return std::make_unique<SoundOutput>(std::move(hooks));
}

}  // namespace dkv::host
