// Generated level 1 holds every riding object (and their broken
// configurations), light rays and a breakable wall; level 6, the level of
// kind 2, the floating block group. The harness loads them through the
// hidden level select and plays them, tracing every throw of the game.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness_process.h"
#include "tests/support/level_run_checks.h"
#include "tests/support/object_runs.h"

namespace dkv::test {
namespace {

class RidingLevelHarness : public HarnessProcessTest {
protected:
    // Plays `run` of `level` with a clean-run check and returns the state dump
    // after its last tick; `r` receives the run.
    std::string playWithEndDump(const ObjectRun& run, int level, HarnessResult& r) {
        r = runScript(run.script, run.ticks,
                      {"--describe", "--trace-throws", "5", "--dump", std::to_string(run.ticks - 1), "d.txt"});
        EXPECT_NO_FATAL_FAILURE(expectCleanLevelRun(r, level, run.ticks));
        return readTextFile(dir_ / "d.txt");
    }
    // The summary line of the run's last tick.
    static std::string lastLine(const HarnessResult& r) {
        const std::vector<std::string> lines = splitLines(r.out);
        return lines.empty() ? std::string() : lines.back();
    }
    // The number after `key` in a summary line ("player=" gives x, the
    // number after its comma is y).
    static int numberAfter(const std::string& line, const std::string& key, bool second = false) {
        size_t at = line.find(key);
        if (at == std::string::npos) return -99999;
        at += key.size();
        if (second) at = line.find(',', at) + 1;
        return std::stoi(line.substr(at));
    }
};

TEST_F(RidingLevelHarness, LevelOnePlaysThreeHundredTicksWithoutAThrow) {
    int playFrom = 0;
    std::string script = levelSelectScript(1, &playFrom);
    // Play: wait while the roller breaks the wall ahead, then walk right over
    // the bounce pad and under the lifts, then back left. (Walking only: the
    // player's own attack code is not under test.)
    const auto hold = [&script](int from, int to, int key) {
        script += std::to_string(from) + " + " + std::to_string(key) + "\n";
        script += std::to_string(to) + " - " + std::to_string(key) + "\n";
    };
    hold(playFrom + 60, playFrom + 160, -4);
    hold(playFrom + 170, playFrom + 280, -3);
    const int ticks = playFrom + 290;
    HarnessResult r = runScript(script, ticks, {"--describe", "--trace-throws", "100"});
    ASSERT_NO_FATAL_FAILURE(expectCleanLevelRun(r, 1, ticks));
    EXPECT_EQ(r.states.back(), 8) << (r.out + r.err);
}

TEST_F(RidingLevelHarness, TheRaftRisesInLevelSixAndCarriesThePlayer) {
    const ObjectRun run = raftRun();
    HarnessResult r;
    const std::string dump = playWithEndDump(run, 6, r);
    // The two members rose together from y 270 until the player's head met
    // the ledge at y 40; the player stands on them.
    auto slot0 = dumpedActor(dump, 82, 150);
    auto starter = dumpedActor(dump, 82, 151);
    ASSERT_FALSE(slot0.empty());
    ASSERT_FALSE(starter.empty());
    EXPECT_EQ(slot0["aq"], "101");
    EXPECT_EQ(starter["positionY"], slot0["positionY"]);
    const int raftY = std::stoi(slot0["positionY"]);
    EXPECT_LT(raftY, 120);
    const std::string line = lastLine(r);
    const int playerY = numberAfter(line, "player=", true);
    EXPECT_EQ(playerY, raftY - 7) << line;  // on the blocks' top (box y1 = y - 8)
    EXPECT_EQ(dump.find("\nb.aT=0\n"), std::string::npos) << "the player has lost the raft";
    // The joining marker took slot 1 on the way and the releasing marker
    // dropped it again (and is gone).
    EXPECT_EQ(dumpedActor(dump, 82, 152)["aq"], "103");
    EXPECT_TRUE(dumpedActor(dump, 82, 153).empty());
    // On the way up (the first summary line 40 ticks or more into play) the
    // player was already well above the floor (y 319) and below the ledge.
    const int midTick = (run.playAt + 40 + 49) / 50 * 50;
    bool seen = false;
    for (const std::string& l : splitLines(r.out)) {
        if (l.rfind(std::to_string(midTick) + " ", 0) != 0) continue;
        seen = true;
        const int y = numberAfter(l, "player=", true);
        EXPECT_LT(y, 260) << l;
        EXPECT_GT(y, playerY) << l;
    }
    EXPECT_TRUE(seen) << r.out;
}

TEST_F(RidingLevelHarness, TheRollerBreaksTheWallAndThePlayerWalksThrough) {
    HarnessResult r;
    const std::string dump = playWithEndDump(wallRun(), 1, r);
    auto wall = dumpedActor(dump, 79, 131);
    ASSERT_FALSE(wall.empty());
    EXPECT_NE(wall["n"].find("[1,1]"), std::string::npos) << "both cells broken: " << wall["n"];
    // The player came through the wall (x 122..142) alive.
    const std::string line = lastLine(r);
    EXPECT_GT(numberAfter(line, "player="), 142) << line;
    EXPECT_GT(numberAfter(line, "hp="), 0) << line;
    EXPECT_EQ(r.states.back(), 8);
}

TEST_F(RidingLevelHarness, LightRaysPaintTheirColumns) {
    int playAt = 0;
    const std::string script = levelSelectScript(1, &playAt);
    HarnessResult r = runScript(script, playAt + 6, {"--shot", std::to_string(playAt + 5), "shot.ppm"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const PpmImage img = readPpm(dir_ / "shot.ppm");
    ASSERT_EQ(img.width, 240);
    // Pixels tinted blue by the rays (blue at least 40 above red): the
    // level's own tiles and sprites have none in these two bands.
    const auto bluish = [&img](int x1, int x2, int y1, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) {
                const uint32_t p = img.at(x, y);
                const int red = (p >> 16) & 0xFF;
                const int blue = p & 0xFF;
                n += blue >= red + 40 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(bluish(140, 175, 20, 140), 150);  // the pair's left column (x 150)
    EXPECT_GT(bluish(35, 75, 60, 200), 600);    // the single column of four (x 40)
}

}  // namespace
}  // namespace dkv::test
