// Runs job(0) .. job(count - 1) on `workers` threads, each taking the next
// index until none is left; returns when every job has run. For tests that
// drive many independent harness programs at once.
//
//   forEachJobOnThreads(jobs.size(), 3, [&](size_t j) { jobs[j].run = play(jobs[j]); });
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace dkv::test {

// The same, telling each job which worker (0 .. workers - 1) runs it, for
// jobs that use something of their worker's own (a display, a Wine prefix).
template <class Job>
void forEachJobOnWorkers(size_t count, unsigned workers, Job job) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            for (size_t j = next++; j < count; j = next++) job(w, j);
        });
    }
    for (std::thread& t : threads) t.join();
}

template <class Job>
void forEachJobOnThreads(size_t count, unsigned workers, Job job) {
    forEachJobOnWorkers(count, workers, [&](unsigned, size_t j) { job(j); });
}

}  // namespace dkv::test
