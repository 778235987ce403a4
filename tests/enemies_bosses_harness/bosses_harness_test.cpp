// Generated levels 4 (the type-100 boss and a block thrower) and 9 (the
// flying boss of type 90) played in the harness program: 300 ticks of play
// each, walking right and firing, raise no Java throw; each boss has begun
// its fight and is the current boss, the type-100 boss's beams have hurt the
// player and the block thrower has thrown its three blocks and is leaving;
// the flying boss, whose orbs and beam have hurt the player, rests after its
// beam.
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
        HarnessResult r = runScript(script, ticks,
                                    {"--describe", "--trace-throws", "20", "--dump", std::to_string(ticks - 1), "dump.txt"});
        ASSERT_NO_FATAL_FAILURE(expectCleanLevelRun(r, level, ticks)) << level;
        EXPECT_EQ(r.states.back(), 8) << level << ": play state at the end";
        const std::string d = readTextFile(dir_ / "dump.txt");
        EXPECT_EQ(dumpValue(d, "b.E"), "1") << level << ": a current boss";
        const int health = std::stoi(dumpValue(d, "e.health"));
        EXPECT_GT(health, 0) << level;
        if (level == 4) {
            EXPECT_LT(health, 60) << "the beams never hurt the player";
            EXPECT_NE(dumpedActor(d, 100, 700)["aq"], "0");
            EXPECT_EQ(dumpedActor(d, 90, 701)["aq"], "104");  // leaving
            int blocks = 0;
            for (auto& [slot, a] : dumpedActors(d)) blocks += a["type"] == "61" ? 1 : 0;
            EXPECT_EQ(blocks, 3);
        } else {
            EXPECT_LT(health, 60) << "the orbs and the beam never hurt the player";
            EXPECT_EQ(dumpedActor(d, 90, 702)["aq"], "111");  // the rest after the beam
        }
    }
}

}  // namespace
}  // namespace dkv::test
