// Progress records at the edges of what the game's check takes
// (tests/support/record_bounds.h), each continued in the harness program and
// played for 2000 ticks. The in-process test takes every bound record through
// all the game's writers (in the sanitizer tree the all-low and all-high
// ones); this one runs the harness program with its check of every stored
// record, in both trees.
//
// The records of the points, the magic and its maximum, the pieces, the
// invested points, and of every field at its low and at its high bounds
// (with the level at 3) continue on level 3 at its start and meet the
// writers there: the chests (a health piece and a magic piece, each followed
// by its upgrade screen, and large coins) and the investment menu with fire
// held on rows of both weapons; then walking, jumping and striking both ways;
// then the main menu's world map (by the pause menu's quit), one node left
// to level 2, whose save point stores the record. Each of these runs must
// show the upgrade screen twice, the investment menu, and a record stored on
// level 2 with a checkpoint.
//
// The same all-low and all-high records on the level's own bounds (level 0,
// highest reached 3; level 16, highest reached 17, the only Continue onto the
// final level) meet none of those writers: they check that Continue takes
// them into play on their level (level 16's closing card and About follow)
// and that the main menu's world map then takes them into a level.
//
// For every run: exit code 0; no frame fails (the harness reports a game
// that cannot go on and still exits 0, so its log is read), no exception, no
// stored record the check refuses ("stored a record it refuses"), no damaged
// save, no sanitizer report; a trace and a watch line for every tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/flow/game_state_numbers.h"
#include "tests/support/harness_process.h"
#include "tests/support/parallel_jobs.h"
#include "tests/support/record_bounds.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kRunsAtOnce = 3;
constexpr int kTicks = 2000;
constexpr int kPlayAt = 170;  // Continue at 64, a key once the level has loaded at 160
constexpr int kWorldMapAt = 1650;  // between two of the death screen's Yes
constexpr int kWritersLevel = 3;  // the chests near its start

// Script lines: `key` goes down at `from` (only if the game is then in
// `state`, when one is given) and up at `until`.
std::string holdAt(int from, int until, int key, int state = -1) {
    return std::to_string(from) + (state >= 0 ? " " + std::to_string(state) + "+ " : " + ") + std::to_string(key) +
           "\n" + std::to_string(until) + " - " + std::to_string(key) + "\n";
}

// Script lines: a tap of `key` at `tick`, only if the game is then in
// `state`.
std::string tapIn(int state, int tick, int key) { return holdAt(tick, tick + 1, key, state); }

// The keys of a run; `toLevel2`: the world map goes on to level 2.
std::string boundsScript(bool toLevel2) {
    std::string s = kToMenu;
    s += tapAt(64, phone::Fire) + tapAt(160, phone::Fire);
    const int p = kPlayAt;
    // A record of a health of 0 or below arrives dead, and play can kill:
    // the death screen's Yes, wherever it shows.
    for (int t = p + 30; t < kTicks; t += 100) s += tapIn(GS_DEATH, t, phone::SoftLeft);
    // Right to the chests in short steps, each followed by fire: a player
    // standing at a chest opens it, one standing elsewhere strikes once
    // (fire tapped while walking would chain strikes and stall the walk at
    // the higher upgrades). Fire leaves the upgrade screens. The steps
    // start again after a restart, which lets go of held keys.
    for (int t = p + 5; t < p + 500; t += 30)
        s += holdAt(t, t + 8, phone::Right, GS_PLAYING) + tapIn(GS_PLAYING, t + 14, phone::Fire);
    for (int t = p + 7; t < p + 500; t += 6) s += tapIn(GS_UPGRADE, t, phone::Fire);
    // The investment menu: fire held on the first row, the second, and the
    // other weapon's second row; then back to play.
    const int m = p + 520;
    s += tapIn(GS_PLAYING, m, phone::SoftRight);
    s += holdAt(m + 10, m + 110, phone::Fire, GS_INVEST_MENU);
    s += tapIn(GS_INVEST_MENU, m + 120, phone::Down);
    s += holdAt(m + 130, m + 230, phone::Fire, GS_INVEST_MENU);
    s += tapIn(GS_INVEST_MENU, m + 240, phone::Right);
    s += holdAt(m + 250, m + 350, phone::Fire, GS_INVEST_MENU);
    s += tapIn(GS_INVEST_MENU, m + 370, phone::SoftRight);
    // Then both ways, jumping and striking.
    const int w = kWorldMapAt;
    for (int t = m + 410; t + 120 < w; t += 120) {
        s += holdAt(t, t + 70, phone::Right);
        s += holdAt(t + 75, t + 115, phone::Left);
        s += tapAt(t + 20, phone::Up) + tapAt(t + 50, phone::Fire) + tapAt(t + 90, phone::Fire);
    }
    // The main menu's world map: from play the pause menu's quit, answered
    // yes (About, after the closing card, leads to the main menu itself,
    // and the death screen's No to the map); the main menu's cursor starts
    // on Continue, the world map is the next item to the right. The map's
    // cursor starts on the record's level (level 16's on level 10); from
    // level 3 it goes one node left, to level 2, whose save point by the
    // start stores the record. Fire enters the level under the cursor.
    s += tapIn(GS_PLAYING, w, phone::SoftLeft) + tapIn(GS_ABOUT, w, phone::SoftRight) +
         tapIn(GS_DEATH, w, phone::SoftRight);
    for (int i = 0; i < 4; ++i) s += tapIn(GS_PAUSE_MENU, w + 20 + 4 * i, phone::Down);
    s += tapIn(GS_PAUSE_MENU, w + 40, phone::Fire) + tapIn(GS_PAUSE_MENU, w + 50, phone::SoftLeft);
    s += tapIn(GS_MAIN_MENU, w + 80, phone::Right) + tapIn(GS_MAIN_MENU, w + 90, phone::Fire);
    if (toLevel2) s += tapIn(GS_WORLD_MAP, w + 140, phone::Left);
    s += tapIn(GS_WORLD_MAP, w + 170, phone::Fire) + tapIn(GS_WORLD_MAP, w + 190, phone::Fire);
    for (int t = w + 200; t < w + 340; t += 10) s += tapIn(GS_LOADING, t, phone::Fire);
    return s;
}

struct BoundRun {
    const bounds::BoundRecord* record;
    int exitCode = -1;
    std::string log;
    size_t traceLines = 0;
    std::vector<int> states;  // the watch's game state after each tick
    std::vector<int> levels;  // and its level
    std::vector<uint8_t> stored;  // the record stored last (--save-out)
};

// How many times the run entered `state` (from another state).
int entriesInto(const std::vector<int>& states, int state) {
    int n = 0;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i] == state && (i == 0 || states[i - 1] != state)) ++n;
    return n;
}

class RecordBoundsHarness : public HarnessProcessTest {};

TEST_F(RecordBoundsHarness, EveryBoundRecordPlaysOn) {
    const std::vector<bounds::BoundRecord> records = bounds::boundRecords();
    std::vector<BoundRun> runs;
    for (const bounds::BoundRecord& r : records)
        if (r.harness != bounds::HarnessPlay::None) runs.push_back({&r});
    ASSERT_GE(runs.size(), 10u);
    forEachJobOnThreads(runs.size(), kRunsAtOnce, [&](size_t j) {
        BoundRun& run = runs[j];
        const fs::path folder = dir_ / run.record->name;
        fs::create_directories(folder);
        std::ofstream(folder / "script.txt") << boundsScript(run.record->harness == bounds::HarnessPlay::Writers);
        const std::vector<uint8_t> bytes = bounds::recordOf(*run.record);
        std::ofstream(folder / "in.sav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::string cmd = "cd " + shellQuote(folder.string()) + " && " + shellQuote(program_.string());
        for (const std::string& a :
             withData({"--quiet", "--ticks", std::to_string(kTicks), "--script", "script.txt", "--trace", "trace.txt",
                       "--watch", "watch.txt", "--save-in", "in.sav", "--save-out", "out.sav"}))
            cmd += " " + shellQuote(a);
        const ShellResult done = runShell(cmd + " >stdout.txt 2>stderr.txt");
        run.exitCode = WIFEXITED(done.code) ? WEXITSTATUS(done.code) : -1;
        run.log = readTextFile(folder / "stdout.txt") + readTextFile(folder / "stderr.txt");
        run.stored = readFileBytes((folder / "out.sav").string());
        run.traceLines = splitLines(readTextFile(folder / "trace.txt")).size();
        // A watch line: tick, game state, level, ...
        for (const std::string& line : splitLines(readTextFile(folder / "watch.txt"))) {
            std::istringstream in(line);
            int tick = 0, state = -1, level = -1;
            in >> tick >> state >> level;
            run.states.push_back(state);
            run.levels.push_back(level);
        }
    });

    // Each run checked on its own (a failed assertion ends only its run's
    // checks).
    const auto check = [](const BoundRun& run) {
        const std::string head = run.log.substr(0, 3000);
        EXPECT_EQ(run.exitCode, 0) << head;
        for (const char* fault : {"cannot go on", "stored a record it refuses", "runtime error", "Sanitizer",
                                  "xception", "save file is damaged"})
            EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << ": " << head;
        EXPECT_EQ(run.traceLines, static_cast<size_t>(kTicks));
        ASSERT_EQ(run.states.size(), static_cast<size_t>(kTicks));
        // Continue took the record into play on its level.
        const auto play = std::find(run.states.begin(), run.states.end(), GS_PLAYING);
        ASSERT_NE(play, run.states.end()) << "never in play";
        const int level = bounds::recordOf(*run.record)[14];
        EXPECT_EQ(run.levels[static_cast<size_t>(play - run.states.begin())], level) << "first in play on another level";
        // Later the main menu's world map took it and entered a level.
        const auto map = std::find(play, run.states.end(), GS_WORLD_MAP);
        ASSERT_NE(map, run.states.end()) << "the world map never opened";
        EXPECT_NE(std::find(map, run.states.end(), GS_PLAYING), run.states.end()) << "no play after the world map";
        if (run.record->harness != bounds::HarnessPlay::Writers) return;
        // On level 3 the writers were met: a health piece and a magic
        // piece, each with its upgrade screen, and the investment menu.
        EXPECT_EQ(level, kWritersLevel);
        EXPECT_GE(entriesInto(run.states, GS_UPGRADE), 2) << "the upgrade screen not shown for both pieces";
        EXPECT_GE(entriesInto(run.states, GS_INVEST_MENU), 1) << "no investment menu";
        // Then level 2's save point stored a record, which the harness
        // checked (a refused one is reported above).
        ASSERT_EQ(run.stored.size(), bounds::kLength);
        EXPECT_EQ(run.stored[14], 2) << "no record stored on level 2";
        EXPECT_NE(run.stored[16] | run.stored[17], 0) << "the stored record holds no checkpoint";
    };
    for (const BoundRun& run : runs) {
        SCOPED_TRACE(run.record->name);
        check(run);
    }
}

}  // namespace
}  // namespace dkv::test
