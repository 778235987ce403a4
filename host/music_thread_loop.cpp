#include "host/music_thread_loop.h"

#include <algorithm>
#include <chrono>

namespace dkv::host {

int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void runMusicLoop(MusicScheduler& scheduler, MidiSink& sink, std::unique_lock<std::mutex>& lock,
                  std::condition_variable& wake) {
    for (;;) {
        const MusicScheduler::Wait w = scheduler.step(steadyNowNs(), sink);
        if (w.kind == MusicScheduler::Wait::Quit) return;
        if (w.kind == MusicScheduler::Wait::Again) continue;
        if (w.kind == MusicScheduler::Wait::Forever) {
            wake.wait(lock);
            continue;
        }
        // Wait until the deadline in whole milliseconds, at least one even
        // when it has passed meanwhile: the lock is released after every
        // step that is not a pass change, so a song the thread cannot keep
        // up with never shuts the game thread out. A notification ends the
        // wait at once.
        int64_t ms = std::max<int64_t>(1, MusicScheduler::waitMillis(w.deadlineNs - steadyNowNs()));
        while (wake.wait_for(lock, std::chrono::milliseconds(ms)) == std::cv_status::timeout) {
            ms = MusicScheduler::waitMillis(w.deadlineNs - steadyNowNs());
            if (ms <= 0) break;
        }
    }
}

}  // namespace dkv::host
