// Command line of dusk_veil_harness: the options record of one run and the
// parser that fills it. Parsing never exits the process; it reports the
// first problem as an exit code plus the message the program prints.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dkv::harness {

// Ordered multimap tick -> output path (shots and dumps); equal ticks keep
// insertion order.
using ShotRequest = std::multimap<int32_t, std::string>;

struct HarnessOptions {
    std::string dataFolder = "dusk/extracted";
    int32_t ticks = 100;
    int64_t seed = 12345;
    std::string scriptPath;
    std::string tracePath;
    std::string watchPath;  // "--watch FILE": the place line of every tick
    int32_t logicalWidth = 240;
    ShotRequest dumps;  // state dumps: tick -> path
    ShotRequest shots;
    ShotRequest midShots;
    std::string saveInPath;
    std::string saveOutPath;
    bool describe = false;
    bool interpolation = false;
    bool verifyReplay = false;
    bool optionsMenu = false;
    bool traceThrows = false;  // "--trace-throws" was given
    int32_t throwTraceBudget = 0;
    bool quietLog = false;
    int32_t failFramesFrom = -1;   // "--fail-frames-from TICK", -1 when not given
    int32_t failFramesUntil = -1;  // "--fail-frames-until TICK", -1 when not given
    bool dataGiven = false;        // "--data" was given (its folder must then exist)
    bool help = false;  // "--help": print the usage and stop
};

// Result of parsing: exitCode 0 means `options` is valid; otherwise the
// program prints `message` on the error stream and returns exitCode.
struct ParseOutcome {
    int exitCode = 0;
    std::string message;
};

// Reads a whole decimal number the way the harness reads every numeric
// option: decimal digits only, with one leading '-' only when `min` is
// negative; no white space, no '+', nothing after the digits. False, with
// `value` untouched, for any other text or a number outside min..max.
bool parseWholeNumber(std::string_view text, int64_t min, int64_t max, int64_t& value) noexcept;

// Walks the argument vector; an option asks it for its values.
struct OptionCursor {
    int argc = 0;
    const char* const* argv = nullptr;
    int index = 0;           // index of the current option
    const char* option = ""; // its text
};

// The next argument as the value of the current option, or nothing when the
// arguments have run out (the caller reports "missing value for %s").
std::optional<std::string> nextOptionValue(OptionCursor& cursor);

// Fills `options` from argv[1..argc-1], left to right. A later occurrence of
// an option replaces the earlier value; "--shot" and "--mid-shot" add. Once
// every option is read, the ticks of dumps and shots must lie in the run
// (0 to ticks - 1) and "--fail-frames-until" must follow "--fail-frames-from".
ParseOutcome parseCommandLine(int argc, const char* const* argv, HarnessOptions& options);

// Text of "--help".
const char* usageText() noexcept;

}  // namespace dkv::harness
