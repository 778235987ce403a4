/*
 * Turns argv into HarnessOptions, reading options left to right by exact name and taking each
 * value from the next argument through OptionCursor. Numbers go through parseWholeNumber with a
 * range per option. The first unknown option, missing value or bad value ends parsing with exit
 * code 2 and a message. Checks that join several options, namely dump and shot ticks against
 * --ticks and --fail-frames-until against --fail-frames-from, run after the loop, so option order
 * does not matter. --help ends parsing at once.
 */
#include "harness/harness_options.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <string>

#include "game/flow/bridge.h"

namespace dkv::harness {

namespace {

// The message of a value outside its rule; `rule` says what is taken.
ParseOutcome badValue(const char* option, const std::string& value, const std::string& rule) {
    // Every bad value gives exit code 2, e.g. "bad value for --ticks: -1 (a whole number from 0 to
    // 2147483647)".
    return {2, std::string("bad value for ") + option + ": " + value + " (" + rule + ")\n"};
}

std::string wholeNumberRule(int64_t min, int64_t max) {
    return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

// The ticks of dumps and shots must be ticks the run reaches.
ParseOutcome checkOutputTicks(const char* option, const ShotRequest& requests, int32_t ticks) {
    for (const auto& [tick, path] : requests) {
        if (tick < ticks) continue;
        // With --ticks 100, a --shot at tick 100 is refused as "a tick from 0 to 99, below
        // --ticks"; with --ticks 0 every request is refused. Only the first offending tick is
        // reported.
        const std::string rule = ticks == 0 ? std::string("no tick runs with --ticks 0")
                                            : "a tick from 0 to " + std::to_string(ticks - 1) + ", below --ticks";
        return badValue(option, std::to_string(tick), rule);
    }
    return {};
}

}  // namespace

// With min 0 and max 100, "42" gives 42, while "-3", "101" and "4x" fail.
bool parseWholeNumber(std::string_view text, int64_t min, int64_t max, int64_t& value) noexcept {
    bool negative = false;
    // A minus sign is taken only when negatives are in range; otherwise it stays and fails as a
    // non-digit. A plus sign, spaces and empty text all fail, while leading zeros are accepted.
    if (!text.empty() && text.front() == '-' && min < 0) {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    // The magnitude, up to that of INT64_MIN.
    constexpr uint64_t kLimit = uint64_t{1} << 63;
    uint64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Refuses any digit that would take the magnitude past 2^63, so magnitude times 10 plus
        // digit never wraps; 2^63 itself is allowed so INT64_MIN can be read.
        if (magnitude > (kLimit - digit) / 10u) return false;
        magnitude = magnitude * 10u + digit;
    }
    int64_t number = 0;
    if (negative) {
        number = magnitude == kLimit ? INT64_MIN : -static_cast<int64_t>(magnitude);
    } else {
        // 2^63 has no positive int64, so "9223372036854775808" fails while "-9223372036854775808"
        // gives INT64_MIN.
        if (magnitude == kLimit) return false;
        number = static_cast<int64_t>(magnitude);
    }
    // The range check comes last, so `value` is left untouched on every failure.
    if (number < min || number > max) return false;
    value = number;
    return true;
}

std::optional<std::string> nextOptionValue(OptionCursor& cursor) {
    // When no argument follows the option, the cursor stays put. A following argument is taken as
    // the value even when it starts with "--".
    if (cursor.index + 1 >= cursor.argc) return std::nullopt;
    // Advancing the cursor makes the parser's loop step over the value it consumed.
    ++cursor.index;
    return std::string(cursor.argv[cursor.index]);
}

// The --help text; the driver prints it on its out stream and exits 0.
const char* usageText() noexcept {
    return "usage: dusk_veil_harness [options]\n"
           "  --data DIR            folder of the extracted game data (default dusk/extracted)\n"
           "  --ticks N             ticks to run (default 100)\n"
           "  --seed N              seed of the game's random generator (default 12345)\n"
           "  --script FILE         input script: lines \"tick op value\" (op + press, N+ press only in game\n"
           "                        state N, m+ only in the main menu, ! unlock, else release)\n"
           "  --trace FILE          one line per tick: tick, state hash, game state\n"
           "  --watch FILE          one line per tick: tick, game state, level, cinematic 0/1, camera x y,\n"
           "                        visible level x from to, player x y, level start x y,\n"
           "                        the record's unfinished checkpoint x y of this level (- when\n"
           "                        none), the menu item under the cursor (- outside the main and\n"
           "                        pause menus), yes/no box 0/1, save points standing (- without\n"
           "                        a level), the\n"
           "                        record's level, checkpoint, x, y and finished fields\n"
           "  --width N             logical screen width, 240 to 960 (default 240)\n"
           "  --dump TICK FILE      write the state dump after that tick (repeatable)\n"
           "  --shot TICK FILE      PPM of the frame after that tick (repeatable)\n"
           "  --mid-shot TICK FILE  PPM of the in-between frame at alpha 0.5 (repeatable)\n"
           "  --save-in FILE        load this file as save file kestrel.sav\n"
           "  --save-out FILE       write save file kestrel.sav here at the end\n"
           "  --describe            summary line every 50 ticks and after the last\n"
           "  --trace-throws N      print a stack trace for the first N Java throws\n"
           "  --interpolation       interpolation on\n"
           "  --verify-replay       interpolation on and the replay check\n"
           "  --quiet               no [game] log lines\n"
           "  --options-menu        add the OPTIONS entry to the game's menus\n"
           "  --fail-frames-from TICK  from that tick on every frame fails (tries the stop)\n"
           "  --fail-frames-until TICK frames fail only up to that tick (not included),\n"
           "                        then the game goes on drawing\n"
           "Numbers are whole decimal numbers with nothing around them: --ticks 0 to\n"
           "2147483647, --seed any signed 64-bit number, the ticks of --dump, --shot\n"
           "and --mid-shot 0 to ticks - 1, other ticks 0 or more; anything else stops\n"
           "with \"bad value for --X\". The folders of the output files must exist and\n"
           "--data must name a folder. Every progress record the game stores that its\n"
           "main menu would offer Continue for (a checkpoint) must pass the check\n"
           "the game runs at Continue; the first one refused is reported as\n"
           "\"[harness] tick N: the game stored a record it refuses: FAULT\" (the save\n"
           "is still written out). A record refused for the same field as a --save-in\n"
           "record that check refuses is not reported (the game carries that field\n"
           "on). Exit code: 0 success, 1 replay check failed,\n"
           "an output file could not be written or the game stored a record it\n"
           "refuses, 2 bad command line or unreadable input file.\n";
}

ParseOutcome parseCommandLine(int argc, const char* const* argv, HarnessOptions& o) {
    OptionCursor cur;
    cur.argc = argc;
    cur.argv = argv;
    // Starts at 1 to skip the program name; the value readers move cur.index past consumed values.
    for (cur.index = 1; cur.index < argc; ++cur.index) {
        const char* a = argv[cur.index];
        cur.option = a;
        bool missing = false;
        // After the first missing value, later calls return empty without reading, so a two-value
        // option stops at the gap.
        auto value = [&]() -> std::string {
            if (missing) return std::string();
            std::optional<std::string> v = nextOptionValue(cur);
            if (!v) {
                missing = true;
                return std::string();
            }
            return *v;
        };
        auto is = [a](const char* name) { return std::strcmp(a, name) == 0; };
        // A number option's value, whole and within min..max; false when
        // it is missing or bad (`bad` then holds the outcome).
        ParseOutcome bad;
        // A missing value returns false without setting `bad`, so the missing-value message is the
        // one given.
        auto number = [&](int64_t min, int64_t max, int64_t& out) -> bool {
            const std::string v = value();
            if (missing) return false;
            if (parseWholeNumber(v, min, max, out)) return true;
            bad = badValue(a, v, wholeNumberRule(min, max));
            return false;
        };
        int64_t n = 0;

        if (is("--data")) {
            std::string v = value();
            if (!missing) {
                o.dataFolder = v;
                o.dataGiven = true;
            }
        } else if (is("--ticks")) {
            if (number(0, INT32_MAX, n)) o.ticks = static_cast<int32_t>(n);
        } else if (is("--seed")) {
            if (number(INT64_MIN, INT64_MAX, n)) o.seed = n;
        } else if (is("--script")) {
            std::string v = value();
            if (!missing) o.scriptPath = v;
        } else if (is("--trace")) {
            std::string v = value();
            if (!missing) o.tracePath = v;
        } else if (is("--watch")) {
            std::string v = value();
            if (!missing) o.watchPath = v;
        } else if (is("--width")) {
            if (number(kMinLogicalWidth, kMaxLogicalWidth, n)) o.logicalWidth = static_cast<int32_t>(n);
        } else if (is("--dump") || is("--shot") || is("--mid-shot")) {
            // The tick's upper bound is checked once --ticks is known.
            const bool tickRead = number(0, INT32_MAX, n);
            // The path is read even after a bad tick. For "--shot x" as the last arguments, x is
            // bad and the path is missing, and the missing message is returned.
            std::string path = value();
            if (tickRead && !missing) {
                const int32_t tick = static_cast<int32_t>(n);
                if (is("--dump")) {
                    o.dumps.emplace(tick, path);
                } else if (is("--shot")) {
                    o.shots.emplace(tick, path);
                } else {
                    o.midShots.emplace(tick, path);
                    // A mid-shot also turns interpolation on, as --interpolation would.
                    o.interpolation = true;
                }
            }
        } else if (is("--save-in")) {
            std::string v = value();
            if (!missing) o.saveInPath = v;
        } else if (is("--save-out")) {
            std::string v = value();
            if (!missing) o.saveOutPath = v;
        } else if (is("--describe")) {
            o.describe = true;
        } else if (is("--trace-throws")) {
            if (number(0, INT32_MAX, n)) {
                o.throwTraceBudget = static_cast<int32_t>(n);
                o.traceThrows = true;
            }
        } else if (is("--interpolation")) {
            o.interpolation = true;
        } else if (is("--verify-replay")) {
            // --verify-replay turns interpolation on as well.
            o.interpolation = true;
            o.verifyReplay = true;
        } else if (is("--quiet")) {
            o.quietLog = true;
        } else if (is("--options-menu")) {
            o.optionsMenu = true;
        } else if (is("--fail-frames-from")) {
            if (number(0, INT32_MAX, n)) o.failFramesFrom = static_cast<int32_t>(n);
        } else if (is("--fail-frames-until")) {
            if (number(0, INT32_MAX, n)) o.failFramesUntil = static_cast<int32_t>(n);
        } else if (is("--help")) {
            o.help = true;
            // --help returns at once: later arguments are neither read nor checked, and the tick
            // checks are skipped.
            return {};
        } else {
            return {2, std::string("unknown option ") + a + "\n"};
        }
        // Checked after each option: a missing value takes precedence over a bad one, and the
        // first error ends parsing.
        if (missing) return {2, std::string("missing value for ") + a + "\n"};
        if (bad.exitCode != 0) return bad;
    }
    // Dump and shot ticks are checked only now, against the final --ticks, so --ticks may come
    // after them on the command line.
    for (const auto& [option, requests] : {std::pair<const char*, const ShotRequest*>{"--dump", &o.dumps},
                                          {"--shot", &o.shots},
                                          {"--mid-shot", &o.midShots}}) {
        ParseOutcome outside = checkOutputTicks(option, *requests, o.ticks);
        if (outside.exitCode != 0) return outside;
    }
    // Parsed ticks are never negative, so a negative --fail-frames-until means it was not given.
    // When given, it needs --fail-frames-from and must be greater: from 10 until 10 is refused,
    // while from 10 until 11 fails only tick 10.
    if (o.failFramesUntil >= 0 && (o.failFramesFrom < 0 || o.failFramesUntil <= o.failFramesFrom)) {
        return badValue("--fail-frames-until", std::to_string(o.failFramesUntil),
                        o.failFramesFrom < 0 ? std::string("it needs --fail-frames-from")
                                             : "a tick after --fail-frames-from " + std::to_string(o.failFramesFrom));
    }
    return {};
}

}  // namespace dkv::harness
