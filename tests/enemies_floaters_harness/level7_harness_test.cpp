// Generated level 7 (floaters, caster, rail charger, hover gunners, portal
// grabber) played in the harness program: the hidden level select loads it,
// then 300 ticks of play walking right past the enemies raise no Java throw;
// the enemies along the way have woken, the player has been hurt on the way
// and plays on.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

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
    HarnessResult r = runScript(script, ticks,
                                {"--describe", "--trace-throws", "20", "--dump", std::to_string(ticks - 1), "dump.txt"});
    ASSERT_NO_FATAL_FAILURE(expectCleanLevelRun(r, 7, ticks));
    EXPECT_EQ(r.states.back(), 8);
    const std::string d = readTextFile(dir_ / "dump.txt");
    const int health = std::stoi(dumpValue(d, "e.health"));
    EXPECT_LT(health, 60);
    EXPECT_GT(health, 0);
    // Awake (out of their waiting state 0): the bursting floater, the three
    // hover gunners, the portal grabber and the wave floater; the caster at
    // the far end still waits.
    for (const auto& [type, uid] : std::vector<std::pair<int, int>>{{13, 901}, {92, 902}, {99, 904}, {92, 905},
                                                                    {92, 906}, {13, 907}}) {
        const std::map<std::string, std::string> a = dumpedActor(d, type, uid);
        ASSERT_FALSE(a.empty()) << uid;
        EXPECT_NE(a.at("aq"), "0") << uid;
    }
    EXPECT_EQ(dumpedActor(d, 14, 908)["aq"], "0");
}

}  // namespace
}  // namespace dkv::test
