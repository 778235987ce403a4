// Generated levels 4 (the type-100 boss and a block thrower) and 9 (the
// flying boss of type 90) played in the harness program: 300 ticks of play
// each, walking right and firing, raise no Java throw.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness_process.h"
#include "tests/support/level_run_checks.h"

namespace dkv::test {
namespace {

class BossesHarness : public HarnessProcessTest {};

TEST_F(BossesHarness, ThreeHundredTicksOfPlayWithoutAThrow) {
    for (int level : {4, 9}) {
        int playFrom = 0;
        std::string script = levelSelectScript(level, &playFrom);
        // Walk right (6 held) and fire now and then (5).
        script += std::to_string(playFrom) + " + 54\n";
        for (int t = playFrom + 20; t < playFrom + 300; t += 40) script += tapAt(t, 53);
        script += std::to_string(playFrom + 300) + " - 54\n";
        const int ticks = playFrom + 300;
        HarnessResult r = runScript(script, ticks, {"--describe", "--trace-throws", "20"});
        ASSERT_NO_FATAL_FAILURE(expectCleanLevelRun(r, level, ticks)) << level;
        EXPECT_EQ(r.states.back(), 8) << level << ": play state at the end";
    }
}

}  // namespace
}  // namespace dkv::test
