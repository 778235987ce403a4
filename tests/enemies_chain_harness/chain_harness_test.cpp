// Generated level 10 (the chain boss, its arenas and crusher, ceiling traps)
// played in the harness program: the hidden level select loads it, the
// player stands in the fight's zone, and 300 ticks of play (the chain bursts
// out, sweeps the arena and turns) raise no Java throw; the chain's blows
// beat the player who only watches; walking into the arena, the player is
// hurt and survives to see the fight move on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/harness_process.h"
#include "tests/support/level_run_checks.h"

namespace dkv::test {
namespace {

class Level10Harness : public HarnessProcessTest {};

TEST_F(Level10Harness, ThreeHundredTicksOfTheFightWithoutAThrow) {
    int playFrom = 0;
    std::string script = levelSelectScript(10, &playFrom);
    // A few strikes, then the player stands and watches.
    for (int k = 0; k < 5; ++k) script += tapAt(playFrom + 20 + 6 * k, -5);
    const int ticks = playFrom + 300;
    HarnessResult r = runScript(script, ticks,
                                {"--describe", "--trace-throws", "20", "--dump", std::to_string(ticks - 1), "dump.txt"});
    ASSERT_NO_FATAL_FAILURE(expectCleanLevelRun(r, 10, ticks));
    // The fight began: the head (UID 803) left its waiting state; its sweeps
    // through arena A beat the player standing at the start (the death
    // screen).
    const std::string d = readTextFile(dir_ / "dump.txt");
    std::map<std::string, std::string> head = dumpedActor(d, 83, 803);
    ASSERT_FALSE(head.empty());
    EXPECT_NE(head["aq"], "0");
    EXPECT_EQ(head["as"], "1200");
    EXPECT_EQ(dumpValue(d, "e.health"), "0");
    EXPECT_EQ(r.states.back(), 12);
}

// Walking right into arena A (not to its end: the chain rests in a loop
// through the wall there, and a player standing in it is hurt until it
// dies), then standing through the fight: the chain's blows hurt, and the
// move to arena B (400 px to the right) lands the player inside the map.
TEST_F(Level10Harness, ThePlayerStaysOnTheMapWhenTheFightMovesOn) {
    int playFrom = 0;
    std::string script = levelSelectScript(10, &playFrom);
    script += std::to_string(playFrom) + " + -4\n";
    script += std::to_string(playFrom + 30) + " - -4\n";
    const int ticks = playFrom + 1500;
    HarnessResult r = runScript(script, ticks, {"--describe"});
    ASSERT_EQ(r.exitCode, 0) << (r.out + r.err);
    ASSERT_FALSE(r.states.empty());
    EXPECT_EQ(r.states.back(), 8) << "still playing";
    int maxX = -1;
    int lowestHp = 60;
    bool sawArenaB = false;
    std::istringstream in(r.out + r.err);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find(" player=");
        if (at == std::string::npos) continue;
        const int x = std::stoi(line.substr(at + 8));
        maxX = std::max(maxX, x);
        sawArenaB = sawArenaB || x >= 600;
        const size_t hp = line.find(" hp=");
        if (hp != std::string::npos) lowestHp = std::min(lowestHp, std::stoi(line.substr(hp + 4)));
    }
    EXPECT_TRUE(sawArenaB) << "the fight never moved to arena B";
    EXPECT_LT(maxX, 800);
    EXPECT_LT(lowestHp, 60) << "the chain never hurt the player";
    EXPECT_GT(lowestHp, 0);
}

}  // namespace
}  // namespace dkv::test
