// Generated level 8 (the beasts behind the charger boss's wall: a hopper, a
// walker, a ceiling dropper, a rope beast and a bursting hopper) in the
// harness program: 300 ticks of play in which the player walks toward them
// and strikes, without an exception reported, ending in play. The hopper,
// whose zone covers the player's start, wakes and hops up against the far
// side of the wall; the others, whose zones lie behind the wall, wait; the
// charger boss, woken by the walk, charges into its wall and is stunned
// there, the player unhurt.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

class RopeBeastHarness : public HarnessProcessTest {};

TEST_F(RopeBeastHarness, ThreeHundredTicksOfPlayWithoutAnException) {
    int playAt = 0;
    std::string script = levelSelectScript(8, &playAt);
    int at = playAt + 20;
    for (int round = 0; round < 3; ++round) {
        script += std::to_string(at) + " + -4\n";  // walk right
        at += 30;
        script += std::to_string(at) + " - -4\n";
        for (int k = 0; k < 6; ++k) {  // strikes
            at += 6;
            script += tapAt(at, -5);
        }
        at += 10;
    }
    const int ticks = playAt + 300;
    ASSERT_LT(at, ticks);
    const std::vector<std::string> dump = {"--dump", std::to_string(ticks - 1), "dump.txt", "--describe"};
    HarnessResult r = runScript(script, ticks, dump);
    ASSERT_EQ(r.exitCode, 0) << r.out + r.err;
    const std::string log = r.out + r.err;
    EXPECT_NE(log.find("level=8"), std::string::npos) << log;
    EXPECT_EQ(log.find("exception"), std::string::npos) << log;
    EXPECT_EQ(log.find("Exception"), std::string::npos) << log;
    ASSERT_FALSE(r.states.empty());
    EXPECT_EQ(r.states.back(), 8);
    const std::string d = readTextFile(dir_ / "dump.txt");
    EXPECT_EQ(dumpValue(d, "e.health"), "60");
    const std::map<std::string, std::string> hopper = dumpedActor(d, 70, 1000);
    ASSERT_FALSE(hopper.empty());
    EXPECT_NE(hopper.at("aq"), "0");
    EXPECT_GE(std::stoi(hopper.at("positionX")), 420);  // right of the wall (x 340..419)
    for (int uid : {1001, 1002, 1003, 1004}) {
        const std::map<std::string, std::string> beast = dumpedActor(d, 70, uid);
        ASSERT_FALSE(beast.empty()) << uid;
        EXPECT_EQ(beast.at("aq"), "0") << uid;
    }
    const std::map<std::string, std::string> boss = dumpedActor(d, 11, 602);
    ASSERT_FALSE(boss.empty());
    EXPECT_EQ(boss.at("aq"), "113");
    EXPECT_EQ(boss.at("as"), "400");
}

}  // namespace
}  // namespace dkv::test
