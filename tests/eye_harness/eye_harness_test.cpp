// Generated level 6 (the beam-eye boss, a scenery eye, its arena crushers
// and cell blocks) in the harness program: the player walks right toward
// the boss for 300 ticks of play; no exception is reported, and the run is
// repeatable. The player stays under the boss, whose drops hurt until it
// dies (the death screen); the boss, hovering above the reach of the
// player's strokes, keeps its hit points and its arena crushers wait in
// their state 106.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

constexpr int kBossUid = 1104;  // the fifth record of the level's group

class EyeHarness : public HarnessProcessTest {};

TEST_F(EyeHarness, LevelSixPlaysThreeHundredTicksWithoutException) {
    int playAt = 0;
    std::string script = levelSelectScript(6, &playAt);
    script += std::to_string(playAt) + " + -4\n";  // walk right
    script += std::to_string(playAt + 120) + " - -4\n";
    for (int k = 0; k < 10; ++k) script += tapAt(playAt + 130 + 8 * k, -5);  // strikes
    script += std::to_string(playAt + 220) + " + -4\n";
    const int ticks = playAt + 300;
    const std::vector<std::string> dump = {"--dump", std::to_string(ticks - 1), "dump.txt", "--describe"};
    HarnessResult first = runScript(script, ticks, dump);
    ASSERT_EQ(first.exitCode, 0) << first.out + first.err;
    const std::string all = first.out + first.err;
    EXPECT_NE(all.find("level=6"), std::string::npos) << all;
    EXPECT_EQ(all.find("exception"), std::string::npos) << all;
    const std::string traceA = readTextFile(dir_ / "trace.txt");
    const std::string dumpA = readTextFile(dir_ / "dump.txt");
    std::map<std::string, std::string> boss = dumpedActor(dumpA, 8, kBossUid);
    ASSERT_FALSE(boss.empty()) << dumpA.substr(0, 2000);
    EXPECT_EQ(boss["type"], "8");
    EXPECT_NE(boss["aq"], "0");
    EXPECT_EQ(boss["as"], "150");
    EXPECT_EQ(dumpValue(dumpA, "b.E"), "1");
    EXPECT_EQ(dumpedActor(dumpA, 9, kBossUid - 2)["aq"], "106");
    EXPECT_EQ(dumpedActor(dumpA, 9, kBossUid - 1)["aq"], "106");
    ASSERT_FALSE(first.states.empty());
    EXPECT_EQ(first.states.back(), 12) << "the death screen";
    EXPECT_EQ(dumpValue(dumpA, "e.health"), "0");

    HarnessResult second = runScript(script, ticks, dump);
    ASSERT_EQ(second.exitCode, 0) << second.out + second.err;
    EXPECT_EQ(traceA, readTextFile(dir_ / "trace.txt"));
    EXPECT_EQ(dumpA, readTextFile(dir_ / "dump.txt"));
}

}  // namespace
}  // namespace dkv::test
