// Generated level 8 (the beasts behind the charger boss's wall: a hopper, a
// walker, a ceiling dropper, a rope beast and a bursting hopper) in the
// harness program: 300 ticks of play in which the player walks toward them
// and strikes, without an exception reported, ending in play.
#include <gtest/gtest.h>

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
    // Play goes on, or the charger boss whose arena opens the level has
    // beaten the player.
    EXPECT_TRUE(r.states.back() == 8 || r.states.back() == 12) << r.states.back();
    // The beasts are in the level.
    const std::string d = readTextFile(dir_ / "dump.txt");
    EXPECT_NE(d.find(".type=70"), std::string::npos);
}

}  // namespace
}  // namespace dkv::test
