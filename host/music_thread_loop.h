// The music thread's loop over a scheduler, its lock and its wake-up
// condition, on the steady clock: the platform's player runs it on its
// thread, and the lock-wait probe in bench/ runs it as the player does.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "host/music_scheduler.h"

namespace dkv::host {

// The steady clock in ns: the time the scheduler's steps and deadlines use.
int64_t steadyNowNs();

// Steps the scheduler and waits as each step says, with `lock` (held on
// entry) released only while it waits; returns, still holding it, when a
// quit is requested.
void runMusicLoop(MusicScheduler& scheduler, MidiSink& sink, std::unique_lock<std::mutex>& lock,
                  std::condition_variable& wake);

}  // namespace dkv::host
