// Generated level 7 (floaters, caster, rail charger, hover gunners, portal
// grabber) played in the harness program: the hidden level select loads it,
// then 300 ticks of play walking right past the enemies raise no Java throw.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness_process.h"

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
    ASSERT_EQ(r.exitCode, 0) << (r.out + r.err);
    ASSERT_EQ(r.states.size(), static_cast<size_t>(ticks));
    EXPECT_NE((r.out + r.err).find("level=7"), std::string::npos) << (r.out + r.err);
    EXPECT_EQ((r.out + r.err).find("[throw]"), std::string::npos) << (r.out + r.err);
    EXPECT_EQ((r.out + r.err).find("xception"), std::string::npos) << (r.out + r.err);
}

}  // namespace
}  // namespace dkv::test
