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

// The replay check of one tick, run right after tickGame: copies the world
// frame just painted, draws the in-between frames at 0.25, 0.5 and 0.75
// (counting each one drawn), then the frame at alpha 1; when that one drew,
// the tick counts as compared and any byte difference from the copy as a
// mismatch. The first 3 mismatches of a run (by the counters) are reported
// on streams.err as "replay mismatch at tick N" and written to
// "replay-mismatch-N.ppm" in the working folder. Leaves the alpha-1 frame as
// the current frame when one drew.
void checkReplay(int32_t tick, ReplayCounters& counters, DriverStreams streams = {});

// Runs the whole program; returns the exit code (0 success, 1 replay check
// failed, an output file could not be written or the game stored a progress
// record its own Continue check refuses (StoredRecordOracle), 2 bad command
// line, an
// output folder or --data folder that does not exist, or an unreadable
// input file). The game core can
// be started once per process.
int runHarness(int argc, const char* const* argv, HarnessHost& host, DriverStreams streams = {});

}  // namespace dkv::harness
