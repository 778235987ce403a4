// How long the game thread waits for the music lock while the music thread
// plays a song built to flood: the scheduler under the music thread's own
// loop (the one the Windows player runs), a MIDI sink whose every send
// spins for a set time (1 us: about what a send to a software synthesizer
// costs), and this program's main thread in the game thread's place, taking
// the lock every few milliseconds as a sound start, stop or volume change
// does. Wall-clock figures, so a probe to run and read, not a test:
//   bench_music_lock_wait [--notes N] [--seconds S] [--send-us U] [--every-ms M]
// --notes: the song's messages, note ons all at its start and length 0
// (default 100000); --notes 17: a program change and eight notes with their
// note offs, as the data kit's song of notes at tick 0. Printed: the lock
// waits (worst, mean, how many took over 1 ms), the messages sent a second
// and the music thread's share of a core.
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "host/music_scheduler.h"
#include "host/music_thread_loop.h"

namespace {

using dkv::host::MidiSong;
using dkv::host::MusicScheduler;
using dkv::host::steadyNowNs;

// Spins for the send's cost and counts the messages.
struct SpinningSink final : dkv::host::MidiSink {
    int64_t costNs = 1000;
    int64_t messages = 0;
    void send(uint32_t) override {
        const int64_t until = steadyNowNs() + costNs;
        while (steadyNowNs() < until) {
        }
        ++messages;
    }
};

std::shared_ptr<MidiSong> floodSong(int64_t messages) {
    auto song = std::make_shared<MidiSong>();
    song->lengthMs = 0.0;
    if (messages == 17) {
        const int keys[] = {60, 62, 64, 67, 69, 67, 64, 62};
        song->events.push_back({0.0, 0x30C0});
        for (int k : keys) song->events.push_back({0.0, 0x600090u | uint32_t(k) << 8});
        for (int k : keys) song->events.push_back({0.0, 0x400080u | uint32_t(k) << 8});
        return song;
    }
    for (int64_t i = 0; i < messages; ++i)
        song->events.push_back({0.0, 0x600090u | uint32_t(i % 16) | uint32_t(24 + i % 96) << 8});
    return song;
}

double threadCpuSeconds(std::thread& t) {
    clockid_t id;
    timespec ts{};
    if (pthread_getcpuclockid(t.native_handle(), &id) != 0 || clock_gettime(id, &ts) != 0) return -1.0;
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    int64_t notes = 100000;
    double seconds = 5.0, sendUs = 1.0, everyMs = 5.0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--notes")) notes = std::atoll(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--send-us")) sendUs = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--every-ms")) everyMs = std::atof(argv[i + 1]);
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    MusicScheduler scheduler;
    SpinningSink sink;
    sink.costNs = int64_t(sendUs * 1000.0);
    const std::shared_ptr<MidiSong> song = floodSong(notes);

    std::thread music([&] {
        std::unique_lock<std::mutex> lock(mutex);
        dkv::host::runMusicLoop(scheduler, sink, lock, wake);
        scheduler.finish(sink);
    });
    {
        std::lock_guard<std::mutex> lock(mutex);
        scheduler.play(song, -1);
    }
    wake.notify_all();

    const int64_t start = steadyNowNs();
    const double cpuStart = threadCpuSeconds(music);
    const int64_t end = start + int64_t(seconds * 1e9);
    int64_t takes = 0, over1ms = 0, worstNs = 0, totalNs = 0;
    while (steadyNowNs() < end) {
        std::this_thread::sleep_for(std::chrono::microseconds(int64_t(everyMs * 1000.0)));
        const int64_t before = steadyNowNs();
        {
            std::lock_guard<std::mutex> lock(mutex);
        }
        const int64_t waited = steadyNowNs() - before;
        ++takes;
        totalNs += waited;
        worstNs = std::max(worstNs, waited);
        over1ms += waited > 1000000;
    }
    const double wall = double(steadyNowNs() - start) * 1e-9;
    const double cpu = threadCpuSeconds(music) - cpuStart;
    int64_t sent = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        sent = sink.messages;
        scheduler.requestQuit();
    }
    wake.notify_all();
    music.join();

    std::printf("song: %lld messages at its start, length 0, endless; send %.1f us; lock taken every %.1f ms\n",
                (long long)notes, sendUs, everyMs);
    std::printf("lock waits: %lld, worst %.3f ms, mean %.3f ms, over 1 ms: %lld\n", (long long)takes,
                double(worstNs) * 1e-6, takes ? double(totalNs) * 1e-6 / double(takes) : 0.0, (long long)over1ms);
    std::printf("messages sent: %lld in %.2f s (%.0f a second, start burst included)\n", (long long)sent, wall,
                double(sent) / wall);
    std::printf("music thread: %.1f%% of a core\n", 100.0 * cpu / wall);
    return 0;
}
