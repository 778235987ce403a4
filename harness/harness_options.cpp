#include "harness/harness_options.h"

#include <cstring>
#include <string>

#include "game/flow/bridge.h"

namespace dkv::harness {

namespace {

bool isSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Unsigned accumulation wraps modulo 2^64; the caller narrows.
uint64_t parseWrapped(std::string_view text) noexcept {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    uint64_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10u + static_cast<uint64_t>(text[i] - '0');
        ++i;
    }
    return negative ? (~value + 1u) : value;
}

// A whole number written with decimal digits only, from kMinLogicalWidth to
// kMaxLogicalWidth.
bool parseLogicalWidth(std::string_view text, int32_t& width) noexcept {
    if (text.empty()) return false;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        if (value > kMaxLogicalWidth) return false;
    }
    if (value < kMinLogicalWidth) return false;
    width = value;
    return true;
}

}  // namespace

int32_t parseInt32(std::string_view text) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(parseWrapped(text)));
}

int64_t parseInt64(std::string_view text) noexcept {
    return static_cast<int64_t>(parseWrapped(text));
}

std::optional<std::string> nextOptionValue(OptionCursor& cursor) {
    if (cursor.index + 1 >= cursor.argc) return std::nullopt;
    ++cursor.index;
    return std::string(cursor.argv[cursor.index]);
}

const char* usageText() noexcept {
    return "usage: dusk_veil_harness [options]\n"
           "  --data DIR            folder of the extracted game data (default dusk/extracted)\n"
           "  --ticks N             ticks to run (default 100)\n"
           "  --seed N              seed of the game's random generator (default 12345)\n"
           "  --script FILE         input script: lines \"tick op value\" (op + press, ! unlock, else release)\n"
           "  --trace FILE          one line per tick: tick, state hash, game state\n"
           "  --watch FILE          one line per tick: tick, game state, level, cinematic 0/1, camera x y,\n"
           "                        visible level x from to, player x y, level start x y,\n"
           "                        checkpoint x y (- when none)\n"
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
           "Numbers are decimal; values that do not fit wrap around as 32-bit\n"
           "integers (64-bit for the seed). Exit code: 0 success, 1 replay check\n"
           "failed, 2 bad command line or unreadable input file.\n";
}

ParseOutcome parseCommandLine(int argc, const char* const* argv, HarnessOptions& o) {
    OptionCursor cur;
    cur.argc = argc;
    cur.argv = argv;
    for (cur.index = 1; cur.index < argc; ++cur.index) {
        const char* a = argv[cur.index];
        cur.option = a;
        bool missing = false;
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

        if (is("--data")) {
            std::string v = value();
            if (!missing) o.dataFolder = v;
        } else if (is("--ticks")) {
            std::string v = value();
            if (!missing) o.ticks = parseInt32(v);
        } else if (is("--seed")) {
            std::string v = value();
            if (!missing) o.seed = parseInt64(v);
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
            std::string v = value();
            if (!missing && !parseLogicalWidth(v, o.logicalWidth)) {
                return {2, "bad value for --width: " + v + " (a whole number from " + std::to_string(kMinLogicalWidth) +
                               " to " + std::to_string(kMaxLogicalWidth) + ")\n"};
            }
        } else if (is("--dump") || is("--shot") || is("--mid-shot")) {
            std::string tickText = value();
            std::string path = value();
            if (!missing) {
                int32_t tick = parseInt32(tickText);
                if (is("--dump")) {
                    o.dumps.emplace(tick, path);
                } else if (is("--shot")) {
                    o.shots.emplace(tick, path);
                } else {
                    o.midShots.emplace(tick, path);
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
            std::string v = value();
            if (!missing) {
                o.throwTraceBudget = parseInt32(v);
                o.traceThrows = true;
            }
        } else if (is("--interpolation")) {
            o.interpolation = true;
        } else if (is("--verify-replay")) {
            o.interpolation = true;
            o.verifyReplay = true;
        } else if (is("--quiet")) {
            o.quietLog = true;
        } else if (is("--options-menu")) {
            o.optionsMenu = true;
        } else if (is("--fail-frames-from")) {
            std::string v = value();
            if (!missing) o.failFramesFrom = parseInt32(v);
        } else if (is("--help")) {
            o.help = true;
            return {};
        } else {
            return {2, std::string("unknown option ") + a + "\n"};
        }
        if (missing) return {2, std::string("missing value for ") + a + "\n"};
    }
    return {};
}

}  // namespace dkv::harness
