// Generated level 1 holds every riding object (and their broken
// configurations): the harness loads it through the hidden level select and
// plays 300 ticks with the player walking right and back, tracing
// every throw of the game.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

class RidingLevelHarness : public HarnessProcessTest {};

TEST_F(RidingLevelHarness, LevelOnePlaysThreeHundredTicksWithoutAThrow) {
    int playAt = 0;
    std::string script = levelSelectScript(1, &playAt);
    const int playFrom = playAt - 10;  // the key that ends the loading screen
    // Play: walk right over the bounce pad and under the lifts, then back
    // left. (Walking only: the player's own attack code is not under test.)
    const auto hold = [&script](int from, int to, int key) {
        script += std::to_string(from) + " + " + std::to_string(key) + "\n";
        script += std::to_string(to) + " - " + std::to_string(key) + "\n";
    };
    hold(playFrom + 10, playFrom + 170, -4);
    hold(playFrom + 180, playFrom + 290, -3);
    const int ticks = playFrom + 300;
    HarnessResult r = runScript(script, ticks, {"--describe", "--trace-throws", "100"});
    const std::string all = r.out + r.err;
    ASSERT_EQ(r.exitCode, 0) << all;
    EXPECT_NE(all.find("level=1"), std::string::npos) << all;
    EXPECT_EQ(r.states.back(), 8) << all;
    EXPECT_EQ(all.find("[throw]"), std::string::npos) << all;
    EXPECT_EQ(all.find("exception"), std::string::npos) << all;
}

}  // namespace
}  // namespace dkv::test
