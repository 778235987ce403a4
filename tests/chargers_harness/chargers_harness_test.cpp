// Generated level 8 (two brutes and the charger boss before its wall) in the
// harness program: the player walks right through the brutes, striking, up
// to the boss, whose fight starts. Two runs give the same trace and no
// exception is reported; the Windows build under Wine gives the same trace
// and dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

struct Walk {
    std::string script;
    int ticks = 0;
};

// Level 8, then 300 ticks of play: walk right in bursts, striking between
// them.
Walk walkScript() {
    Walk w;
    int playAt = 0;
    w.script = levelSelectScript(8, &playAt);
    int at = playAt;
    while (at < playAt + 280) {
        w.script += std::to_string(at) + " + -4\n";  // walk right
        at += 20;
        w.script += std::to_string(at) + " - -4\n";
        for (int k = 0; k < 3; ++k) {
            at += 4;
            w.script += tapAt(at, -5);  // strike
        }
        at += 2;
    }
    w.ticks = playAt + 300;
    return w;
}

// key=value lines of the actor with unique id `uid` in a state dump.
std::map<std::string, std::string> actorFields(const std::string& dump, int uid) {
    std::map<std::string, std::map<std::string, std::string>> byActor;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("actor[", 0) != 0) continue;
        const size_t close = line.find("].");
        const size_t eq = line.find('=');
        if (close == std::string::npos || eq == std::string::npos) continue;
        byActor[line.substr(0, close)][line.substr(close + 2, eq - close - 2)] = line.substr(eq + 1);
    }
    for (auto& [name, fields] : byActor) {
        if (fields["type"] == "11" && fields["an"] == std::to_string(uid)) return fields;
    }
    return {};
}

class ChargersHarness : public HarnessProcessTest {};

TEST_F(ChargersHarness, Level8PlaysWithoutExceptionAndRepeats) {
    const Walk w = walkScript();
    const std::vector<std::string> dump = {"--dump", std::to_string(w.ticks - 1), "dump.txt", "--describe"};
    HarnessResult first = runScript(w.script, w.ticks, dump);
    ASSERT_EQ(first.exitCode, 0) << first.out + first.err;
    const std::string traceA = readTextFile(dir_ / "trace.txt");
    const std::string dumpA = readTextFile(dir_ / "dump.txt");
    HarnessResult second = runScript(w.script, w.ticks, dump);
    ASSERT_EQ(second.exitCode, 0) << second.out + second.err;
    ASSERT_FALSE(traceA.empty());
    EXPECT_EQ(traceA, readTextFile(dir_ / "trace.txt"));
    EXPECT_EQ(dumpA, readTextFile(dir_ / "dump.txt"));
    EXPECT_NE((first.out + first.err).find("level=8"), std::string::npos) << first.out + first.err;
    EXPECT_EQ((first.out + first.err).find("exception"), std::string::npos) << first.out + first.err;
    // The first brute (UID 600) saw the player and left its waiting state;
    // the boss (UID 602) is in the level.
    std::map<std::string, std::string> brute = actorFields(dumpA, 600);
    ASSERT_FALSE(brute.empty()) << dumpA.substr(0, 2000);
    EXPECT_NE(brute["aq"], "0");
    EXPECT_FALSE(actorFields(dumpA, 602).empty());
}

// The Windows build of the harness (run under Wine) plays the same walk.
TEST_F(ChargersHarness, WindowsBuildGivesTheSameTrace) {
    namespace fs = std::filesystem;
    const char* env = std::getenv("DKV_WINDOWS_BUILD_DIR");
    fs::path winDir = env != nullptr ? fs::path(env) : fs::path(DKV_SOURCE_DIR) / "build" / "windows";
    fs::path exe = winDir / "dusk_veil_harness.exe";
    if (!fs::exists(exe)) GTEST_SKIP() << "no Windows harness at " << exe << " (set DKV_WINDOWS_BUILD_DIR)";
    if (std::system("command -v wine64 >/dev/null 2>&1 || command -v wine >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "wine is not installed";
    const Walk w = walkScript();
    std::ofstream(dir_ / "script.txt") << w.script;
    auto outputs = [&](const std::string& tag) {
        return std::vector<std::string>{"--data", DKV_SAMPLE_DATA_DIR, "--quiet", "--ticks", std::to_string(w.ticks),
                                        "--script", "script.txt", "--trace", "trace-" + tag + ".txt", "--dump",
                                        std::to_string(w.ticks - 1), "dump-" + tag + ".txt"};
    };
    HarnessResult native = run(outputs("native"));
    ASSERT_EQ(native.exitCode, 0) << native.err;

    fs::path prefix = fs::path(DKV_BINARY_DIR) / "chargers-harness-wineprefix";
    std::string cmd = "WINEPREFIX=" + shellQuote(prefix.string()) + " WINEDEBUG=-all " +
                      "$(command -v wine64 || command -v wine) " + shellQuote(exe.string());
    for (const std::string& a : outputs("windows")) cmd += " " + shellQuote(a);
    HarnessResult windows = shell(cmd);
    std::system(("WINEPREFIX=" + shellQuote(prefix.string()) + " wineserver -w").c_str());
    ASSERT_EQ(windows.exitCode, 0) << windows.err;
    EXPECT_EQ(splitLines(readTextFile(dir_ / "trace-native.txt")).size(), static_cast<size_t>(w.ticks));
    EXPECT_EQ(readTextFile(dir_ / "trace-windows.txt"), readTextFile(dir_ / "trace-native.txt"));
    EXPECT_EQ(readTextFile(dir_ / "dump-windows.txt"), readTextFile(dir_ / "dump-native.txt"));
}

}  // namespace
}  // namespace dkv::test
