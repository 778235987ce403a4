// Generated level 1 holds every riding object (and their broken
// configurations): the harness loads it through the hidden level select and
// plays 300 ticks with the player walking right and back, tracing
// every throw of the game.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness_process.h"
#include "tests/support/level_run_checks.h"

namespace dkv::test {
namespace {

class RidingLevelHarness : public HarnessProcessTest {};

TEST_F(RidingLevelHarness, LevelOnePlaysThreeHundredTicksWithoutAThrow) {
    int playFrom = 0;
    std::string script = levelSelectScript(1, &playFrom);
    // Play: walk right over the bounce pad and under the lifts, then back
    // left. (Walking only: the player's own attack code is not under test.)
    const auto hold = [&script](int from, int to, int key) {
        script += std::to_string(from) + " + " + std::to_string(key) + "\n";
        script += std::to_string(to) + " - " + std::to_string(key) + "\n";
    };
    hold(playFrom, playFrom + 160, -4);
    hold(playFrom + 170, playFrom + 280, -3);
    const int ticks = playFrom + 290;
    HarnessResult r = runScript(script, ticks, {"--describe", "--trace-throws", "100"});
    ASSERT_NO_FATAL_FAILURE(expectCleanLevelRun(r, 1, ticks));
    EXPECT_EQ(r.states.back(), 8) << (r.out + r.err);
}

}  // namespace
}  // namespace dkv::test
