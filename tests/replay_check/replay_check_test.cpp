// The harness's replay check (--verify-replay) on the generated levels with
// the most actors, at the phone's width and a wide one: seeded random play
// from the soak tool; every world tick's frame redrawn from the kept state at
// alpha 1 is the same picture, and frames were compared.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"
#include "tests/support/soak_script.h"

namespace dkv::test {
namespace {

class ReplayCheck : public HarnessProcessTest {};

// Levels and ticks of play after the level select (fewer in the sanitizer
// tree, which runs several times slower).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLevels[] = {5, 8};
constexpr int kPlayTicks = 120;
#else
constexpr int kLevels[] = {4, 5, 7, 8, 9, 10};
constexpr int kPlayTicks = 400;
#endif

TEST_F(ReplayCheck, BusyLevelsReplayExactlyAtBothWidths) {
    const int widths[] = {240, 747};
    const std::regex summary(R"(replay: (\d+) world ticks reproduced exactly at alpha 1, (\d+) mismatches, (\d+) in-between frames)");
    for (int level : kLevels) {
        for (int width : widths) {
            // The run's start route (the world map or Continue over its
            // record, or the level select) begins play up to about 40 ticks
            // after the level select would: 100 more leave it its ticks.
            int playAt = 0;
            levelSelectScript(level, &playAt);
            const int ticks = playAt + 100 + kPlayTicks;
            // A seed whose play lasts on every one of these levels (random
            // play never takes the free mode, so a player may die early).
            const std::string script = soakScript(level, 16, ticks);
            ASSERT_FALSE(script.empty());
            std::vector<std::string> args = soakRecordArguments(level, 16, dir_ / "record.sav");
            for (const std::string& a : {std::string("--seed"), std::string("16"), std::string("--width"),
                                         std::to_string(width), std::string("--verify-replay")})
                args.push_back(a);
            HarnessResult r = runScript(script, ticks, args);
            EXPECT_EQ(r.exitCode, 0) << level << " " << width << "\n" << r.out << r.err;
            std::smatch m;
            ASSERT_TRUE(std::regex_search(r.out, m, summary)) << level << " " << width << "\n" << r.out;
            const int compared = std::stoi(m[1].str());
            EXPECT_GT(compared, kPlayTicks / 2) << level << " " << width;
            EXPECT_EQ(std::stoi(m[2].str()), 0) << level << " " << width << "\n" << r.err;
            EXPECT_GT(std::stoi(m[3].str()), 0) << level << " " << width;
            // The level was played, not only its menus.
            int playing = 0;
            for (int s : r.states) playing += s == 8;
            EXPECT_GT(playing, kPlayTicks / 4) << level << " " << width;
        }
    }
}

}  // namespace
}  // namespace dkv::test
