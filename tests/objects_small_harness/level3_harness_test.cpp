// Generated level 3 (pickups, containers, spawners, breakables, hazards,
// rolling objects) played in the harness program: the hidden level select
// loads it, then 300 ticks of play walking right through the objects raise
// no Java throw.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness_process.h"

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
    ASSERT_EQ(r.exitCode, 0) << (r.out + r.err);
    ASSERT_EQ(r.states.size(), static_cast<size_t>(ticks));
    EXPECT_EQ(r.states.back(), 8) << "play state at the end";
    EXPECT_NE((r.out + r.err).find("level=3"), std::string::npos) << (r.out + r.err);
    EXPECT_EQ((r.out + r.err).find("[throw]"), std::string::npos) << (r.out + r.err);
    EXPECT_EQ((r.out + r.err).find("xception"), std::string::npos) << (r.out + r.err);
}

}  // namespace
}  // namespace dkv::test
