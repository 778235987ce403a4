/*
 * Provides wall-clock time, a blocking sleep, a Runtime factory and the caught-exception reporter.
 * System::out is created during static initialisation, and the reporter writes through it.
 */
#include "runtime/system.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "runtime/string.h"

namespace dkv {

Ref<PrintStream> System::out = make<PrintStream>();

int64_t System::currentTimeMillis() noexcept {
    using namespace std::chrono;
    // 100-nanosecond ticks since the epoch, then whole milliseconds.
    const int64_t ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // For example, 1,234,567,891 ns gives 12,345,678 ticks and then 1234 ms; each division
    // truncates.
    const int64_t ticks = ns / 100;
    return ticks / 10000;
}

void Thread::sleep(int64_t millis) {
    if (millis <= 0) return;
    using clock = std::chrono::steady_clock;
    // Caps one sleep_for call at 86,400,000 ms, a single day; longer sleeps take several passes
    // through the loop.
    constexpr int64_t kMaxWaitMs = 24LL * 60 * 60 * 1000;
    const auto start = clock::now();
    // Deadline saturated so that a huge value cannot overflow the clock.
    const int64_t limitMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock::time_point::max() - start).count();
    const auto deadline = start + std::chrono::milliseconds(std::min(millis, limitMs));
    // The loop checks the deadline again because a wait can end early, or can be only one capped
    // slice of the whole time.
    for (;;) {
        const auto now = clock::now();
        if (now >= deadline) return;
        const int64_t leftNs = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now).count();
        // Remaining time is rounded up to whole ms, so 1,500,000 ns waits 2 ms; any positive
        // remainder waits at least 1 ms, and the loop never spins with zero waits.
        const int64_t waitMs = std::min<int64_t>((leftNs + 999999) / 1000000, kMaxWaitMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    }
}

Ref<Runtime> Runtime::getRuntime() { return make<Runtime>(); }

void reportCaughtException(const Ref<Throwable>& e, const Ref<String>& context) {
    System::out->println(concatStrings(u"ERROR: "_js, context));
    e->printStackTrace();
}

}  // namespace dkv
