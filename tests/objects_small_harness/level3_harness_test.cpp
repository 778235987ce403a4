// Generated level 3 (pickups, containers, spawners, breakables, hazards,
// rolling objects) played in the harness program: the hidden level select
// loads it, then 300 ticks of play walking right through the objects raise
// no Java throw.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness_process.h"
#include "tests/support/level_run_checks.h"

namespace dkv::test {
namespace {

class Level3Harness : public HarnessProcessTest {};

TEST_F(Level3Harness, ThreeHundredTicksOfPlayWithoutAThrow) {
    int playFrom = 0;
    std::string script = levelSelectScript(3, &playFrom);
    // Walk right (6 held).
    script += std::to_string(playFrom) + " + 54\n";
    script += std::to_string(playFrom + 300) + " - 54\n";
    const int ticks = playFrom + 300;
    HarnessResult r = runScript(script, ticks, {"--describe", "--trace-throws", "20"});
    ASSERT_NO_FATAL_FAILURE(expectCleanLevelRun(r, 3, ticks));
    EXPECT_EQ(r.states.back(), 8) << "play state at the end";
}

}  // namespace
}  // namespace dkv::test
