// The soak tool (tools/soak/soak.py) in a short run: a few seeded random key
// scripts per generated level on the harness program, with its checks (clean
// exit, no logged exception, no hang, peak memory under 64 MB). The long soak
// runs on demand through scripts/soak.sh. The tool's scripts are reproducible
// and enter the level the same way as the tests' level select, and the tool
// reports what it is there to catch.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;

class Soak : public HarnessProcessTest {
protected:
    std::string tool() const { return shellQuote(std::string(DKV_SOURCE_DIR) + "/tools/soak/soak.py"); }

    std::string script(int level, int seed, int ticks) {
        HarnessResult r = shell("python3 -B " + tool() + " --print-script " + std::to_string(level) + " " +
                                std::to_string(seed) + " " + std::to_string(ticks));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }

    // A stand-in harness (a shell script) that runs the command of
    // `perLevel[l]` for level l. The run's script path names its level
    // (.../levelLL-seedS/script.txt); a command writes the --watch file
    // (`$watch`) only when it says so.
    fs::path standIn(const std::vector<std::string>& perLevel) {
        std::string body = "#!/bin/sh\nfor a in \"$@\"; do [ \"$prev\" = --watch ] && watch=$a; prev=$a; done\n"
                           "case \"$*\" in\n";
        for (size_t level = 0; level < perLevel.size(); ++level) {
            body += "  *level0" + std::to_string(level) + "-seed*) " + perLevel[level] + " ;;\n";
        }
        body += "esac\n";
        const fs::path fake = dir_ / "fake-harness.sh";
        std::ofstream(fake) << body;
        fs::permissions(fake, fs::perms::owner_all);
        return fake;
    }

    // Runs the tool over `levels` with these extra arguments.
    HarnessResult soak(const std::string& harness, const std::string& levels, const std::string& extra) {
        return shell("python3 -B " + tool() + " --harness " + shellQuote(harness) + " --data " +
                     shellQuote(DKV_SAMPLE_DATA_DIR) + " --levels " + levels + " --out runs " + extra);
    }
};

TEST_F(Soak, ScriptsAreReproducibleAndEnterTheLevelThroughTheLevelSelect) {
    const std::string a = script(5, 1, 4000);
    EXPECT_EQ(script(5, 1, 4000), a);
    EXPECT_NE(script(5, 2, 4000), a);

    for (int level : {5, 10}) {
        int playAt = 0;
        const std::string select = levelSelectScript(level, &playAt);
        const std::string s = level == 5 ? a : script(level, 1, 4000);
        EXPECT_EQ(s.substr(0, select.size()), select) << level;
        // Every line is "tick op value" with ticks in order inside the run,
        // and play holds many presses of many keys.
        int last = -1;
        int presses = 0;
        std::set<int> keys;
        for (const std::string& line : splitLines(s)) {
            std::istringstream in(line);
            int tick = -1, key = 0;
            std::string op;
            ASSERT_TRUE(in >> tick >> op >> key) << line;
            EXPECT_TRUE(op == "+" || op == "-" || op == "m+") << line;
            // * and # switch the hidden mode's free mode in play: after the
            // first level select they are pressed only where the main menu
            // shows (a re-select).
            if (tick >= playAt && op == "+") EXPECT_TRUE(key != 42 && key != 35) << level << ": " << line;
            EXPECT_GE(tick, last) << line;
            EXPECT_LT(tick, 4000) << line;
            last = tick;
            if (op == "+" && tick >= playAt) {
                ++presses;
                keys.insert(key);
            }
        }
        EXPECT_GT(presses, 200) << level;
        EXPECT_GE(keys.size(), 15u) << level;
        // Pause and the investment menu: both soft keys are pressed in play.
        EXPECT_TRUE(keys.count(-6) == 1 && keys.count(-7) == 1) << level;
    }
}

// The sanitizer tree runs the same test on its own harness: fewer, shorter
// runs, and memory limits that leave room for the sanitizer's own memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSeeds = 1;
constexpr int kTicks = 700;
constexpr const char* kLimits = "--timeout 300 --max-rss-mb 1024 --max-growth-mb 64";
#else
constexpr int kSeeds = 2;
constexpr int kTicks = 1500;
constexpr const char* kLimits = "--timeout 60 --max-rss-mb 64 --max-growth-mb 8";
#endif

// The place checks (where play resumes after a restart, the player in view)
// fail a run as in the long soak.
TEST_F(Soak, EveryLevelPassesAShortSoak) {
    const std::string harness = program_.string();
    HarnessResult r = soak(harness, "0-10",
                           "--seeds " + std::to_string(kSeeds) + " --ticks " + std::to_string(kTicks) +
                               " --jobs 2 " + kLimits);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("soak: " + std::to_string(11 * kSeeds) + " runs, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(", 0 failed"), std::string::npos) << r.out;
    // Each run played its level until the player died or for a good part of
    // its ticks, and play took most of the ticks (a run ends early when its
    // keys chose to leave the game; a death can come early where a boss
    // fights from the start, as on level 10).
    const std::regex runLine(R"(level +(\d+) seed +\d+: ok +(\d+) ticks \((\d+) in play\), (\d+) deaths)");
    int runs = 0;
    long ticks = 0, inPlay = 0;
    for (const std::string& line : splitLines(r.out)) {
        std::smatch m;
        if (!std::regex_search(line, m, runLine)) continue;
        ++runs;
        ticks += std::stol(m[2].str());
        inPlay += std::stol(m[3].str());
        EXPECT_TRUE(std::stoi(m[3].str()) > kTicks / 8 || (std::stoi(m[3].str()) > 0 && std::stoi(m[4].str()) > 0))
            << line;
    }
    EXPECT_EQ(runs, 11 * kSeeds) << r.out;
    EXPECT_GT(inPlay * 3, ticks - 11 * kSeeds * 200) << r.out;  // boot and level select: about 200 ticks
}

// A stand-in harness (a shell script) that misbehaves in one way per level:
// the tool must fail each run and say why.
TEST_F(Soak, ReportsWhatItIsThereToCatch) {
    const char* faults[] = {
        "echo '[game] exception: java.lang.ArithmeticException: / by zero' >&2",
        "echo '[game] uncaught: java.lang.NullPointerException'",
        "echo '==1==ERROR: AddressSanitizer: heap-use-after-free' >&2",
        "exit 3",
        "kill -SEGV $$",
        "exec sleep 120",
        "exec python3 -c \"b = b'x' * 100000000\"",
        // Play (state 8) on level 5 that starts at (0, 0), not at the start
        // (40, 319) nor at the checkpoint (300, 319).
        "echo '1 8 5 0 0 0 0 240 0 0 40 319 300 319' > \"$watch\"",
        // The player 60 px right of the view for 41 ticks outside a
        // cinematic (the same inside one passes).
        "for t in $(seq 1 41); do echo \"$t 8 5 1 0 0 0 240 300 319 40 319 - -\"; done > \"$watch\"; "
        "for t in $(seq 1 41); do echo \"$((t + 41)) 8 5 0 0 0 0 240 300 319 40 319 - -\"; done >> \"$watch\"",
        "echo '1 31 2 0 0 0 0 240 0 0 40 319 - -' > \"$watch\"; echo 'level killed list full: uid 7 not recorded'; "
        "echo 'draw list full: type 48 not added'",
    };
    const char* findings[] = {
        "FINDING: log: [game] exception", "FINDING: log: [game] uncaught", "FINDING: sanitizer report",
        "FINDING: exit code 3", "FINDING: killed by signal 11", "FINDING: hang", "FINDING: peak RSS",
        "FINDING: restart: level 5 play began at tick 1 at (0, 0)",
        "FINDING: camera: level 5, player at (300, 319) out of view (x 0..240, y from 0) from tick 42",
        "FINDING: full: draw list full",
    };
    const fs::path fake = standIn(std::vector<std::string>(std::begin(faults), std::end(faults)));
    // The time limit leaves the other stand-ins room on a loaded machine
    // (Python's start and its 100 MB can take seconds there).
    HarnessResult r = soak(fake.string(), "0-9", "--seeds 1 --ticks 100 --timeout 30 --max-rss-mb 50 --jobs 10");
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.out.find(", 10 failed"), std::string::npos) << r.out;
    // The killed list's limit is the game's own: counted, not a fault.
    EXPECT_NE(r.out.find("killed list full 1"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("FINDING: full: level killed list full"), std::string::npos) << r.out;
    for (int level = 0; level < 10; ++level) {
        const std::string run = "level  " + std::to_string(level) + " seed   1: FAIL";
        const size_t at = r.out.find(run);
        ASSERT_NE(at, std::string::npos) << run << "\n" << r.out;
        const size_t next = r.out.find("\nlevel", at + 1);
        EXPECT_NE(r.out.substr(at, next - at).find(findings[level]), std::string::npos) << r.out;
        // The failed run's script stays for a rerun.
        EXPECT_TRUE(fs::exists(dir_ / "runs" / ("level0" + std::to_string(level) + "-seed1") / "script.txt")) << level;
    }
}

// The tick that leaves play (here for the investment menu, state 31) still
// runs play's update, which can move the player (a blow's knock-back of 20
// px): play that resumes there is where it was left. Resuming 50 px further
// is not.
TEST_F(Soak, PlayResumesWhereTheTickThatLeftItPutThePlayer) {
    const std::string leave =
        "echo '1 8 3 0 0 40 0 240 40 319 40 319 - -' > \"$watch\"; "
        "echo '2 31 3 0 0 40 0 240 60 319 40 319 - -' >> \"$watch\"; ";
    const fs::path fake = standIn({leave + "echo '3 8 3 0 0 40 0 240 60 319 40 319 - -' >> \"$watch\"",
                                   leave + "echo '3 8 3 0 0 40 0 240 110 319 40 319 - -' >> \"$watch\""});
    HarnessResult r = soak(fake.string(), "0-1", "--seeds 1 --ticks 100 --timeout 30 --jobs 2");
    EXPECT_NE(r.out.find("level  0 seed   1: ok"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level  1 seed   1: FAIL"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("FINDING: restart: level 3 play began at tick 3 at (110, 319)"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("at (60, 319)"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace dkv::test
