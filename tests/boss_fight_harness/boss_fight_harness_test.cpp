// The charger boss of generated level 8 fought to its defeat in the harness
// program: the defeat overlay draws its discs, the boss leaves the level,
// the current boss is cleared, its reward drops where it fell with ten large
// coins around it, and no exception reaches the game's log. The Windows
// build under Wine plays the same fight to the same trace and dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/boss_fight_script.h"
#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

constexpr int kBossUid = 602;
constexpr int kRewardUid = 603;
constexpr uint32_t kOverlayYellow = 0xFFFE00;
constexpr uint32_t kOverlayRed = 0xFF0000;

struct Fight {
    std::string script;
    int playAt = 0;
    int ticks = 0;
};

Fight fight() {
    Fight f;
    f.script = levelSelectScript(8, &f.playAt);
    f.script += bossFightScript(f.playAt);
    f.ticks = f.playAt + kBossFightTicks;
    return f;
}

int pixelsOf(const PpmImage& img, uint32_t rgb) {
    int n = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) n += img.at(x, y) == rgb ? 1 : 0;
    }
    return n;
}

class BossFightHarness : public HarnessProcessTest {};

TEST_F(BossFightHarness, TheChargerBossFallsAndLeavesItsReward) {
    const Fight f = fight();
    std::ofstream(dir_ / "script.txt") << f.script;
    // Before the fight: the boss and its reward on top of its wall.
    HarnessResult before = run(withData({"--quiet", "--ticks", std::to_string(f.playAt + 1), "--script",
                                         "script.txt", "--dump", std::to_string(f.playAt), "before.txt"}));
    ASSERT_EQ(before.exitCode, 0) << before.err;
    const std::string start = readTextFile(dir_ / "before.txt");
    ASSERT_FALSE(dumpedActor(start, 11, kBossUid).empty()) << start.substr(0, 2000);
    EXPECT_EQ(dumpedActor(start, 35, kRewardUid)["positionX"], "370");

    // The whole fight, logging (no --quiet): screenshots in the overlay's
    // yellow and red phases, the state at the end.
    const int overlayYellowAt = f.playAt + 2000;
    const int overlayRedAt = f.playAt + 2030;
    HarnessResult r = run(withData(
        {"--ticks", std::to_string(f.ticks), "--script", "script.txt", "--describe", "--shot",
         std::to_string(overlayYellowAt), "yellow.ppm", "--shot", std::to_string(overlayRedAt), "red.ppm", "--dump",
         std::to_string(f.ticks - 1), "after.txt"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string log = r.out + r.err;
    EXPECT_NE(log.find("level=8"), std::string::npos) << log;
    EXPECT_EQ(log.find("exception"), std::string::npos) << log;
    EXPECT_EQ(log.find("uncaught"), std::string::npos) << log;

    const PpmImage yellow = readPpm(dir_ / "yellow.ppm");
    const PpmImage red = readPpm(dir_ / "red.ppm");
    ASSERT_GT(yellow.width, 0);
    ASSERT_GT(red.width, 0);
    EXPECT_GT(pixelsOf(yellow, kOverlayYellow), 2000);
    EXPECT_GT(pixelsOf(red, kOverlayRed), 2000);

    const std::string end = readTextFile(dir_ / "after.txt");
    EXPECT_EQ(dumpValue(end, "e.state"), "8");  // still playing
    // The boss went through its three phases and left the level; the
    // current boss (statics key E) is cleared.
    EXPECT_EQ(dumpValue(end, "b.dh"), "3");
    EXPECT_TRUE(dumpedActor(end, 11, kBossUid).empty());
    EXPECT_EQ(dumpValue(end, "b.E"), "0");
    // Its reward came down from the wall to the arena's left end, where the
    // boss fell, with the ten large coins (sheet 31, animation 5).
    std::map<std::string, std::string> reward = dumpedActor(end, 35, kRewardUid);
    ASSERT_FALSE(reward.empty());
    EXPECT_LT(std::stoi(reward["positionX"]), 100);
    EXPECT_GT(std::stoi(reward["positionY"]), 300);
    int coins = 0;
    for (auto& [name, a] : dumpedActors(end)) coins += a["type"] == "35" && a["animationId"] == "5" ? 1 : 0;
    EXPECT_EQ(coins, 10);
}

TEST_F(BossFightHarness, WindowsBuildFightsTheSameFight) {
    const Fight f = fight();
    expectSameTraceUnderWine(f.script, f.ticks);
}

}  // namespace
}  // namespace dkv::test
