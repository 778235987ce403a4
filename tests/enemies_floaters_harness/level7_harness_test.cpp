// Generated level 7 (floaters, caster, rail charger, hover gunners, portal
// grabber) played in the harness program: the hidden level select loads it,
// then 300 ticks of play walking right past the enemies raise no Java throw.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness_process.h"
#include "tests/support/level_run_checks.h"

namespace dkv::test {
namespace {

class Level7Harness : public HarnessProcessTest {};

TEST_F(Level7Harness, ThreeHundredTicksOfPlayWithoutAThrow) {
    int playFrom = 0;
    std::string script = levelSelectScript(7, &playFrom);
    // Walk right (6 held), jumping now and then.
    script += std::to_string(playFrom) + " + 54\n";
    for (int j = playFrom + 40; j < playFrom + 300; j += 60) script += tapAt(j, -1);
    script += std::to_string(playFrom + 300) + " - 54\n";
    const int ticks = playFrom + 300;
    HarnessResult r = runScript(script, ticks, {"--describe", "--trace-throws", "20"});
    ASSERT_NO_FATAL_FAILURE(expectCleanLevelRun(r, 7, ticks));
}

}  // namespace
}  // namespace dkv::test
