// Generated level 8 (the charger boss before its wall, two brutes behind
// it) in the harness program: the player walks right, striking, into the
// boss's arena, where the fight starts, up to the wall, where the first
// brute sees it. Two runs give the same trace and no exception is reported;
// the Windows build under Wine gives the same trace and dump.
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
    // The first brute (UID 600) saw the player over the wall and left its
    // waiting state; the boss (UID 602) is in the level, fighting.
    std::map<std::string, std::string> brute = dumpedActor(dumpA, 11, 600);
    ASSERT_FALSE(brute.empty()) << dumpA.substr(0, 2000);
    EXPECT_NE(brute["aq"], "0");
    EXPECT_FALSE(dumpedActor(dumpA, 11, 602).empty());
}

// The Windows build of the harness (run under Wine) plays the same walk.
TEST_F(ChargersHarness, WindowsBuildGivesTheSameTrace) {
    const auto w = walkScript();
    expectSameTraceUnderWine(w.script, w.ticks);
}

}  // namespace
}  // namespace dkv::test
