// Generated level 0 holds the chain's ride (a head of variant 1 and its path
// markers) at its right end, played in the harness program: the player walks
// right over the head into its zone and stops; the chain is laid out under
// the player along the floor, the player stands on it and is carried left
// with the camera following, a wave lifts it, at the climb the chain rises
// and the last marker ends the ride: the
// chain, its head and the markers are gone, and the player stands on the
// floor by the climb's column.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"
#include "tests/support/level_run_checks.h"

namespace dkv::test {
namespace {

constexpr int kHeadUid = 804;
constexpr int kWalk = 88;        // ticks of walking right from the start: into the zone (x 600..680)
constexpr int kClimbX = 300;     // the climb's marker: the head turns up within 20 px left of it
constexpr int kFloorY = 319;

class RideHarness : public HarnessProcessTest {};

struct Place {
    int x = 0;
    int y = 0;
    int viewLeft = 0;   // the level x the screen shows, from and to
    int viewRight = 0;
};

// The player's place and the view on each tick of the --watch file
// (columns 7 to 10).
std::map<int, Place> playerPlaces(const std::string& watch) {
    std::map<int, Place> out;
    for (const std::string& line : splitLines(watch)) {
        std::istringstream in(line);
        std::vector<std::string> f;
        std::string w;
        while (in >> w) f.push_back(w);
        if (f.size() < 10 || f[8] == "-") continue;
        out[std::stoi(f[0])] = Place{std::stoi(f[8]), std::stoi(f[9]), std::stoi(f[6]), std::stoi(f[7])};
    }
    return out;
}

int countOfTypes(const std::string& dump, std::initializer_list<int> types) {
    int n = 0;
    for (auto& [slot, a] : dumpedActors(dump)) {
        for (int t : types) n += a["type"] == std::to_string(t) ? 1 : 0;
    }
    return n;
}

TEST_F(RideHarness, TheChainCarriesThePlayerLeftAndTheRideEndsAtTheClimb) {
    int playAt = 0;
    std::string script = levelSelectScript(0, &playAt);
    script += std::to_string(playAt) + " + 54\n" + std::to_string(playAt + kWalk) + " - 54\n";
    struct Stage {
        int tick;       // of play
        const char* headState;  // "" once the head is gone
        int chainParts; // segments and tail
    };
    const Stage stages[] = {
        {86, "150", 10},   // started as the player walked into the zone: the straight run
        {100, "150", 10},  // carried
        {120, "151", 10},  // the wave
        {160, "153", 10},  // the climb
        {300, "", 0},      // the end of the line
    };
    std::vector<std::string> extra = {"--describe", "--trace-throws", "5", "--watch", "watch.txt"};
    for (const Stage& s : stages) {
        extra.insert(extra.end(), {"--dump", std::to_string(playAt + s.tick), "d" + std::to_string(s.tick) + ".txt"});
    }
    const int ticks = playAt + 301;
    HarnessResult r = runScript(script, ticks, extra);
    ASSERT_NO_FATAL_FAILURE(expectCleanLevelRun(r, 0, ticks));
    for (const Stage& s : stages) {
        const std::string d = readTextFile(dir_ / ("d" + std::to_string(s.tick) + ".txt"));
        EXPECT_EQ(dumpValue(d, "e.state"), "8") << s.tick;
        EXPECT_EQ(dumpedActor(d, 83, kHeadUid)["aq"], s.headState) << s.tick;
        EXPECT_EQ(countOfTypes(d, {84, 85}), s.chainParts) << s.tick;
    }
    const std::map<int, Place> at = playerPlaces(readTextFile(dir_ / "watch.txt"));
    // The keys released, the player stands on a segment (one pixel above
    // the floor), not on the floor ahead of the head.
    EXPECT_EQ(at.at(playAt + kWalk).y, kFloorY - 1);
    // Standing on a segment, the player moves left with the chain on (almost)
    // every tick of the straight run and the wave, about 4 px a tick; a
    // player pushed ahead of the head is taken on and let go by turns and
    // moves only on every other tick.
    int stillTicks = 0;
    for (int t = playAt + 90; t < playAt + 140; ++t) stillTicks += at.at(t + 1).x >= at.at(t).x ? 1 : 0;
    EXPECT_LE(stillTicks, 3);
    EXPECT_NEAR(at.at(playAt + 90).x - at.at(playAt + 140).x, 200, 10);
    // The camera follows: the player never leaves the view during the ride.
    for (int t = playAt + kWalk; t <= playAt + 300; ++t) {
        const Place p = at.at(t);
        EXPECT_TRUE(p.x >= p.viewLeft && p.x <= p.viewRight)
            << "tick " << t - playAt << " of play: x " << p.x << ", view " << p.viewLeft << ".." << p.viewRight;
    }
    // The end: no head, chain or marker is left; the player stands on the
    // floor right of the climb's column, within the few segments behind the
    // head it rode on, hurt by the rising chain, alive.
    const std::string end = readTextFile(dir_ / "d300.txt");
    EXPECT_EQ(countOfTypes(end, {83, 84, 85, 87}), 0);
    const Place last = at.at(playAt + 300);
    EXPECT_EQ(last.y, kFloorY);
    EXPECT_GT(last.x, kClimbX);
    EXPECT_LT(last.x, kClimbX + 100);
    const int health = std::stoi(dumpValue(end, "e.health"));
    EXPECT_GT(health, 0);
    EXPECT_LT(health, 60);
}

}  // namespace
}  // namespace dkv::test
