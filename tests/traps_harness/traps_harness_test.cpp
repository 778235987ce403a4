// Generated level 7 (chasing wisp, pistons, crushers, beam turrets and a
// cut-rope weight) in the harness program: the player walks in among the
// traps and stands for the rest of 300 ticks of play. Two runs give the same
// trace, the log reports no exception, and the traps are at work.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

class TrapsHarness : public HarnessProcessTest {};

TEST_F(TrapsHarness, Level7Plays300TicksWithoutExceptions) {
    int playAt = 0;
    std::string script = levelSelectScript(7, &playAt);
    script += std::to_string(playAt) + " + -4\n";  // walk right for 1 s
    script += std::to_string(playAt + 20) + " - -4\n";
    const int ticks = playAt + 300;
    std::ofstream(dir_ / "script.txt") << script;
    // Not quiet: the game's exception reports go to the log.
    const std::vector<std::string> args =
        withData({"--ticks", std::to_string(ticks), "--script", "script.txt", "--trace", "trace.txt", "--dump",
                  std::to_string(ticks - 1), "dump.txt", "--describe"});

    HarnessResult first = run(args);
    ASSERT_EQ(first.exitCode, 0) << first.out + first.err;
    const std::string traceA = readTextFile(dir_ / "trace.txt");
    const std::string dump = readTextFile(dir_ / "dump.txt");
    HarnessResult second = run(args);
    ASSERT_EQ(second.exitCode, 0) << second.out + second.err;
    ASSERT_EQ(splitLines(traceA).size(), static_cast<size_t>(ticks));
    EXPECT_EQ(traceA, readTextFile(dir_ / "trace.txt"));
    const std::string text = first.out + first.err;
    EXPECT_NE(text.find("level=7"), std::string::npos) << text;
    EXPECT_NE(text.find("state=8"), std::string::npos) << text;
    EXPECT_EQ(text.find("exception"), std::string::npos) << text;

    // The wisp (UID 500) chases, bites or rests: it left state 0.
    std::map<std::string, std::string> wisp = dumpedActor(dump, 4, 500);
    ASSERT_FALSE(wisp.empty()) << dump.substr(0, 2000);
    EXPECT_NE(wisp["aq"], "0");
    // The rising piston (UID 501) works its strokes.
    std::map<std::string, std::string> piston = dumpedActor(dump, 5, 501);
    ASSERT_FALSE(piston.empty());
    EXPECT_GE(std::stoi(piston["aq"]), 102);
    // The crusher under the rope (UID 505) waits for the weight.
    std::map<std::string, std::string> waiting = dumpedActor(dump, 9, 505);
    ASSERT_FALSE(waiting.empty());
    EXPECT_EQ(waiting["aq"], "0");
    // Both turrets (UIDs 507, 508) were set off by the player in their zones.
    for (int uid : {507, 508}) {
        std::map<std::string, std::string> turret = dumpedActor(dump, 10, uid);
        ASSERT_FALSE(turret.empty()) << uid;
        EXPECT_NE(turret["aq"], "0") << uid;
    }
}

}  // namespace
}  // namespace dkv::test
