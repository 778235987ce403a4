// The harness run: command line, save-in, script, start, tick loop with its
// trace / dump / shots / summary, replay check and save-out.
#pragma once

#include <cstdint>
#include <cstdio>

namespace dkv::harness {

class HarnessHost;

struct ReplayCounters {
    int64_t compared = 0;    // ticks compared at alpha 1
    int64_t mismatches = 0;
    int64_t inBetween = 0;   // in-between frames drawn
};

// Where the driver's own texts go.
struct DriverStreams {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};

// Runs the whole program; returns the exit code (0 success, 1 replay check
// failed, 2 bad command line or unreadable input file). The game core can
// be started once per process.
int runHarness(int argc, const char* const* argv, HarnessHost& host, DriverStreams streams = {});

}  // namespace dkv::harness
