// The soak tool (tools/soak/soak.py) in a short run: a few seeded random key
// scripts per generated level on the harness program, with its checks (clean
// exit, no logged exception, no hang, peak memory under 64 MB, the places
// where play begins). The long soak runs on demand through scripts/soak.sh.
// The tool's scripts are reproducible and enter their level by the route
// their seed draws (on level 10's seeds 2, 6, 10, ..., the ending route),
// and the tool reports what it is there to catch: a restart at the wrong one
// of the level's two places, Continue after the end at another level's save
// point and a closing card that never gives way to About among it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;

// The record fields of a --watch line: level, checkpoint, x, y, finished.
struct Record {
    int level = 0, checkpoint = 0, x = 0, y = 0, finished = 0;
};

// A --watch line of level `level` outside a cinematic (its start at
// (40, 319), the view over x 0..240): the player at (x, y) (none for
// x < 0), the menu item under the cursor and the box ("- 0": no menu), the
// save points standing and the record.
std::string watchLine(int tick, int state, int level, int x, int y, const Record& r = {},
                      const std::string& menu = "- 0", const std::string& standing = "1") {
    std::ostringstream o;
    o << tick << ' ' << state << ' ' << level << " 0 0 0 0 240 ";
    if (x < 0) {
        o << "- -";
    } else {
        o << x << ' ' << y;
    }
    o << " 40 319 - - " << menu << ' ' << standing << ' ' << r.level << ' ' << r.checkpoint << ' ' << r.x << ' '
      << r.y << ' ' << r.finished;
    return o.str();
}

class Soak : public HarnessProcessTest {
protected:
    std::string tool() const { return shellQuote(std::string(DKV_SOURCE_DIR) + "/tools/soak/soak.py"); }

    std::string script(int level, int seed, int ticks) {
        HarnessResult r = shell("python3 -B " + tool() + " --print-script " + std::to_string(level) + " " +
                                std::to_string(seed) + " " + std::to_string(ticks));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }

    // A stand-in harness (a shell script) that runs the command of
    // `perLevel[l]` for level l. The run's script path names its level
    // (.../levelLL-seedS/script.txt); a command writes the --watch file
    // (`$watch`) only when it says so.
    fs::path standIn(const std::vector<std::string>& perLevel) {
        std::string body = "#!/bin/sh\nfor a in \"$@\"; do [ \"$prev\" = --watch ] && watch=$a; prev=$a; done\n"
                           "case \"$*\" in\n";
        for (size_t level = 0; level < perLevel.size(); ++level) {
            body += std::string("  *level") + (level < 10 ? "0" : "") + std::to_string(level) + "-seed*) " +
                    perLevel[level] + " ;;\n";
        }
        body += "esac\n";
        const fs::path fake = dir_ / "fake-harness.sh";
        std::ofstream(fake) << body;
        fs::permissions(fake, fs::perms::owner_all);
        return fake;
    }

    // A stand-in's command that writes these --watch lines.
    std::string writesWatch(const std::string& name, const std::vector<std::string>& lines) {
        const fs::path file = dir_ / (name + ".watch");
        std::ofstream out(file);
        for (const std::string& line : lines) out << line << "\n";
        return "cp " + shellQuote(file.string()) + " \"$watch\"";
    }

    // Runs the tool over `levels` with these extra arguments.
    HarnessResult soak(const std::string& harness, const std::string& levels, const std::string& extra) {
        return shell("python3 -B " + tool() + " --harness " + shellQuote(harness) + " --data " +
                     shellQuote(DKV_SAMPLE_DATA_DIR) + " --levels " + levels + " --out runs " + extra);
    }
};

// The start route of a run (level, seed), from the record it starts with:
// none for the level select; a checkpoint of the level for Continue and the
// world map; the level before, finished, for the next level after it.
struct StartRecord {
    bool present = false;
    int level = 0, checkpoint = 0, x = 0, finished = 0;
};

TEST_F(Soak, ScriptsAreReproducibleAndPressEachKeyWhereItActs) {
    const std::string a = script(5, 1, 4000);
    EXPECT_EQ(script(5, 1, 4000), a);
    EXPECT_NE(script(5, 2, 4000), a);

    std::set<std::pair<int, int>> gated;  // (state, key) of the gated presses of both
    for (int level : {5, 10}) {
        const std::string s = level == 5 ? a : script(level, 1, 4000);
        // Every line is "tick op value" with ticks in order inside the run;
        // after boot (the sound question, the title) a press is gated to the
        // state it is meant for ("N+"), but for mashing, which acts on
        // whatever shows and never presses a soft key, * or #.
        int last = -1;
        int presses = 0;
        std::set<int> keys;
        for (const std::string& line : splitLines(s)) {
            std::istringstream in(line);
            int tick = -1, key = 0;
            std::string op;
            ASSERT_TRUE(in >> tick >> op >> key) << line;
            EXPECT_TRUE(op == "+" || op == "-" || (op.size() > 1 && op.back() == '+')) << line;
            EXPECT_GE(tick, last) << line;
            EXPECT_LT(tick, 4000) << line;
            last = tick;
            if (op == "-") continue;
            if (op == "+") {
                if (tick >= 64) EXPECT_TRUE(key != -6 && key != -7 && key != 42 && key != 35) << level << ": " << line;
            } else {
                const int state = std::stoi(op.substr(0, op.size() - 1));
                gated.insert({state, key});
                // * and # switch the hidden mode's free mode in play: only
                // the main menu's level select presses them (the ending
                // route's two in play are checked below).
                if (key == 42 || key == 35) EXPECT_EQ(state, 2) << level << ": " << line;
            }
            ++presses;
            keys.insert(key);
        }
        EXPECT_GT(presses, 200) << level;
        EXPECT_GE(keys.size(), 15u) << level;
    }
    // Pause and the investment menu from play; yes and no in the pause menu
    // and on the death screen; fire on the loading screen and the world map.
    for (std::pair<int, int> p : {std::pair{8, -6}, {8, -7}, {14, -6}, {14, -7}, {12, -6}, {12, -7}, {9, -5},
                                  {19, -5}}) {
        EXPECT_EQ(gated.count(p), 1u) << "state " << p.first << " key " << p.second;
    }

    // Over a few seeds a level is entered by every start route, each with the
    // record it needs (checked here from the bytes the tool writes).
    const auto record = [&](int level, int seed) {
        const fs::path file = dir_ / ("start-" + std::to_string(level) + "-" + std::to_string(seed) + ".sav");
        HarnessResult r = shell("python3 -B " + tool() + " --print-record " + std::to_string(level) + " " +
                                std::to_string(seed) + " " + shellQuote(file.string()));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        StartRecord out;
        std::ifstream in(file, std::ios::binary);
        const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (b.empty()) return out;
        EXPECT_EQ(b.size(), 1741u);
        const auto s16 = [&](size_t at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); };
        return StartRecord{true, static_cast<int8_t>(b[14]), s16(16), s16(18), s16(24)};
    };
    std::set<std::string> kinds;
    for (int seed = 1; seed <= 5; ++seed) {
        const StartRecord r = record(7, seed);
        if (!r.present) {
            kinds.insert("none");
        } else if (r.finished == 1) {
            EXPECT_EQ(r.level, 6) << seed;
            EXPECT_NE(r.checkpoint, 0) << seed;
            kinds.insert("finished");
        } else {
            EXPECT_EQ(r.level, 7) << seed;
            EXPECT_NE(r.checkpoint, 0) << seed;
            // Away from the start (x 40): the two places of a restart differ.
            EXPECT_GT(r.x, 40 + 100) << seed;
            kinds.insert("checkpoint");
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"none", "finished", "checkpoint"}));

    // Level 10's seeds 2, 6, 10, ... (here 2) take the ending route, over a
    // record with a checkpoint of level 0 (the record the ending stores
    // keeps it): free mode switched on in play for the fight and off once
    // during the card (two presses of * in play, nothing else there), magic
    // pressed in play during the card before and after that, then About's
    // back key, Continue in the main menu and the loading screen's key.
    {
        const int seed = 2;
        const StartRecord r = record(10, seed);
        ASSERT_TRUE(r.present);
        EXPECT_EQ(r.level, 0);
        EXPECT_NE(r.checkpoint, 0);
        EXPECT_GT(r.x, 40 + 100);
        EXPECT_EQ(r.finished, 0);
        std::vector<int> starsInPlay, magic;
        int aboutBack = 0, continues = 0, loadingKeys = 0;
        for (const std::string& line : splitLines(script(10, seed, 2600))) {
            std::istringstream in(line);
            int tick = -1, key = 0;
            std::string op;
            ASSERT_TRUE(in >> tick >> op >> key) << line;
            if (op == "-") continue;
            if (key == 35) EXPECT_EQ(op, "2+") << line;
            if (key == 42 && op != "2+") {
                EXPECT_EQ(op, "8+") << line;
                starsInPlay.push_back(tick);
            }
            if (op == "8+" && key == 48) magic.push_back(tick);
            if (op == "6+" && key == -7) ++aboutBack;
            if (op == "2+" && key == -5) ++continues;
            if (op == "9+" && key == -5) ++loadingKeys;
        }
        ASSERT_EQ(starsInPlay.size(), 2u);
        // On in the first ticks of play, off more than 1000 ticks later.
        EXPECT_LT(starsInPlay[0], 300);
        EXPECT_GT(starsInPlay[1] - starsInPlay[0], 1000);
        // Magic pressed during the card: around the press that turns free
        // mode off, both before and after it.
        int before = 0, after = 0;
        for (int t : magic) {
            if (t > starsInPlay[1] - 25 && t < starsInPlay[1]) ++before;
            if (t > starsInPlay[1] && t < starsInPlay[1] + 110) ++after;
        }
        EXPECT_GE(before, 1);
        EXPECT_GE(after, 3);
        EXPECT_GT(aboutBack, 0);
        EXPECT_GT(continues, 0);
        EXPECT_GT(loadingKeys, 0);
    }
}

// The sanitizer tree runs the same test on its own harness: fewer, shorter
// runs, and memory limits that leave room for the sanitizer's own memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSeeds = 1;
constexpr int kTicks = 700;
constexpr const char* kLimits = "--timeout 300 --max-rss-mb 1024 --max-growth-mb 64";
#else
constexpr int kSeeds = 2;
constexpr int kTicks = 1500;
constexpr const char* kLimits = "--timeout 60 --max-rss-mb 64 --max-growth-mb 8";
#endif

// The place checks (where play begins after an entry, a restart or a
// resume; the player in view) fail a run as in the long soak.
TEST_F(Soak, EveryLevelPassesAShortSoak) {
    const std::string harness = program_.string();
    HarnessResult r = soak(harness, "0-10",
                           "--seeds " + std::to_string(kSeeds) + " --ticks " + std::to_string(kTicks) +
                               " --jobs 2 " + kLimits);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("soak: " + std::to_string(11 * kSeeds) + " runs, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(", 0 failed"), std::string::npos) << r.out;
    // Each run played its level until the player died or for a good part of
    // its ticks, and play took most of the ticks (a run ends early when its
    // keys chose to leave the game; a death can come early where a boss
    // fights from the start, as on level 10).
    const std::regex runLine(R"(level +(\d+) seed +\d+: ok +(\d+) ticks \((\d+) in play\), (\d+) deaths)");
    int runs = 0;
    long ticks = 0, inPlay = 0;
    for (const std::string& line : splitLines(r.out)) {
        std::smatch m;
        if (!std::regex_search(line, m, runLine)) continue;
        ++runs;
        ticks += std::stol(m[2].str());
        inPlay += std::stol(m[3].str());
        EXPECT_TRUE(std::stoi(m[3].str()) > kTicks / 8 || (std::stoi(m[3].str()) > 0 && std::stoi(m[4].str()) > 0))
            << line;
    }
    EXPECT_EQ(runs, 11 * kSeeds) << r.out;
    EXPECT_GT(inPlay * 3, ticks - 11 * kSeeds * 200) << r.out;  // boot and level select: about 200 ticks
    // The table of restarts by route: none at the wrong place, and the
    // pause menu's restart answered both ways.
    const std::regex total(R"(\n  total +(\d+) +(\d+) +(\d+) +(\d+) +(\d+) +(\d+) +(\d+) +(\d+) +(\d+)\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, total)) << r.out;
    EXPECT_GT(std::stoi(m[1].str()), 11 * kSeeds) << "entries\n" << r.out;
    EXPECT_GT(std::stoi(m[2].str()), 0) << "pause yes\n" << r.out;
    EXPECT_GT(std::stoi(m[4].str()), 0) << "pause no\n" << r.out;
    EXPECT_EQ(std::stoi(m[8].str()), 0) << "wrong place\n" << r.out;
}

// A stand-in harness (a shell script) that misbehaves in one way per level:
// the tool must fail each run and say why.
TEST_F(Soak, ReportsWhatItIsThereToCatch) {
    const std::string faults[] = {
        "echo '[game] exception: java.lang.ArithmeticException: / by zero' >&2",
        "echo '[game] uncaught: java.lang.NullPointerException'",
        "echo '==1==ERROR: AddressSanitizer: heap-use-after-free' >&2",
        "exit 3",
        "kill -SEGV $$",
        "exec sleep 120",
        "exec python3 -c \"b = b'x' * 100000000\"",
        // Level 5 loads with the player at (0, 0), neither at the start
        // (40, 319) nor at a checkpoint.
        writesWatch("entry", {watchLine(1, 9, 5, -1, 0), watchLine(2, 8, 5, 0, 0)}),
        // The player 60 px right of the view for 41 ticks outside a
        // cinematic (the same inside one passes).
        "for t in $(seq 1 41); do echo \"$t 8 5 1 0 0 0 240 300 319 40 319 - - - 0 1 0 0 0 0 0\"; done > \"$watch\"; "
        "for t in $(seq 1 41); do echo \"$((t + 41)) 8 5 0 0 0 0 240 300 319 40 319 - - - 0 1 0 0 0 0 0\"; done "
        ">> \"$watch\"",
        writesWatch("full", {watchLine(1, 31, 2, 0, 0)}) + "; echo 'level killed list full: uid 7 not recorded'; "
        "echo 'draw list full: type 48 not added'",
        // The harness's record check stops a run that stored a record the
        // game would refuse at Continue.
        "echo '[harness] tick 7: the game stored a record it refuses: the health is 81 (at most 60 expected)' >&2; "
        "exit 1",
    };
    const char* findings[] = {
        "FINDING: log: [game] exception", "FINDING: log: [game] uncaught", "FINDING: sanitizer report",
        "FINDING: exit code 3", "FINDING: killed by signal 11", "FINDING: hang", "FINDING: peak RSS",
        "FINDING: entry: level 5 entered by other began at tick 2 at (0, 0), not at the start (40, 319)",
        "FINDING: camera: level 5, player at (300, 319) out of view (x 0..240, y from 0) from tick 42",
        "FINDING: full: draw list full",
        "FINDING: record: [harness] tick 7: the game stored a record it refuses: the health is 81",
    };
    const fs::path fake = standIn(std::vector<std::string>(std::begin(faults), std::end(faults)));
    // The time limit leaves the other stand-ins room on a loaded machine
    // (Python's start and its 100 MB can take seconds there).
    HarnessResult r = soak(fake.string(), "0-10", "--seeds 1 --ticks 100 --timeout 30 --max-rss-mb 50 --jobs 11");
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.out.find(", 11 failed"), std::string::npos) << r.out;
    // The killed list's limit is the game's own: counted, not a fault.
    EXPECT_NE(r.out.find("killed list full 1"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("FINDING: full: level killed list full"), std::string::npos) << r.out;
    for (int level = 0; level <= 10; ++level) {
        const std::string run = (level < 10 ? "level  " : "level ") + std::to_string(level) + " seed   1: FAIL";
        const size_t at = r.out.find(run);
        ASSERT_NE(at, std::string::npos) << run << "\n" << r.out;
        const size_t next = r.out.find("\nlevel", at + 1);
        EXPECT_NE(r.out.substr(at, next - at).find(findings[level]), std::string::npos) << r.out;
        // The failed run's script stays for a rerun.
        const std::string folder = (level < 10 ? "level0" : "level") + std::to_string(level) + "-seed1";
        EXPECT_TRUE(fs::exists(dir_ / "runs" / folder / "script.txt")) << level;
    }
}

// The tick that leaves play (here for the investment menu, state 31) still
// runs play's update, which can move the player (a blow's knock-back of 20
// px): play that resumes there is where it was left. Resuming 50 px further
// is not.
TEST_F(Soak, PlayResumesWhereTheTickThatLeftItPutThePlayer) {
    const std::vector<std::string> leave = {watchLine(1, 8, 3, 40, 319), watchLine(2, 31, 3, 60, 319)};
    std::vector<std::string> there = leave, further = leave;
    there.push_back(watchLine(3, 8, 3, 60, 319));
    further.push_back(watchLine(3, 8, 3, 110, 319));
    const fs::path fake = standIn({writesWatch("there", there), writesWatch("further", further)});
    HarnessResult r = soak(fake.string(), "0-1", "--seeds 1 --ticks 100 --timeout 30 --jobs 2");
    EXPECT_NE(r.out.find("level  0 seed   1: ok"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level  1 seed   1: FAIL"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("FINDING: resume: level 3 play resumed at tick 3 at (110, 319)"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("at (60, 319)"), std::string::npos) << r.out;
}

// The stand-in run on `level` in the soak's output: "ok" when `passes`,
// else "FAIL" with `finding` among its lines.
void expectRunReport(const std::string& out, size_t level, const std::string& what, const std::string& finding,
                     bool passes) {
    const std::string run = "level  " + std::to_string(level) + " seed   1: ";
    const size_t from = out.find(run);
    ASSERT_NE(from, std::string::npos) << run << "\n" << out;
    const std::string report = out.substr(from, out.find("\nlevel", from + 1) - from);
    if (passes) {
        EXPECT_EQ(report.find(run + "ok"), 0u) << what << "\n" << report;
    } else {
        EXPECT_EQ(report.find(run + "FAIL"), 0u) << what << "\n" << report;
        EXPECT_NE(report.find(finding), std::string::npos) << what << "\n" << report;
    }
}

// A restart goes to the record's checkpoint of the level or to the level's
// start as the route into the level demands: the main menu's world map makes
// restarts go to the start until a save point is touched or Continue enters a
// level; no on the death screen leaves that as it was; a finished record's
// checkpoint is no checkpoint. Each case is a stand-in run on level 5 (start
// (40, 319), the record's checkpoint (300, 319)); a restart at the other one
// of the two places fails the run.
TEST_F(Soak, ARestartAtTheWrongOneOfTheTwoPlacesFailsTheRun) {
    const Record held{5, 1, 300, 319, 0};
    const Record finished{5, 1, 300, 319, 1};
    const Record none{};
    // Lines from tick `t` on, each a step of a route: the main menu, the
    // world map, the loading screen, the death screen, the pause menu with
    // the restart box open.
    struct Step {
        int state;
        int level;
        int x;  // the player's x on the floor (y 319); -1: no player
        std::string menu = "- 0";
        std::string standing = "1";
    };
    const Step menu{2, 5, -1, "2 0", "-"}, map{19, 5, -1, "- 0", "-"}, loading{9, 5, -1, "- 0", "-"};
    const Step death{12, 5, 200}, restartBox{14, 5, 200, "13 1"}, walk{8, 5, 200};
    const auto at = [](int x) { return Step{8, 5, x}; };
    struct Case {
        const char* what;
        Record record;
        std::vector<Step> steps;
        const char* finding;  // empty: the run passes
    };
    const Case cases[] = {
        {"Continue, restart at the checkpoint", held, {menu, loading, at(300), walk, restartBox, at(300)}, ""},
        {"Continue, restart at the start", held, {menu, loading, at(300), walk, restartBox, at(40)},
         "FINDING: restart: level 5 (continue, pause menu yes) play began at tick 6 at (40, 319), not at the "
         "checkpoint (300, 319), but at the other place"},
        {"world map, restart at the start", held, {menu, map, loading, at(40), walk, death, at(40)}, ""},
        {"world map, restart at the checkpoint", held, {menu, map, loading, at(40), walk, death, at(300)},
         "FINDING: restart: level 5 (map from menu, death screen yes) play began at tick 7 at (300, 319), not at "
         "the start (40, 319), but at the other place"},
        {"world map, save point touched, restart at the checkpoint", held,
         {menu, map, loading, at(40), {8, 5, 300, "- 0", "1"}, {8, 5, 300, "- 0", "0"}, restartBox, at(300)}, ""},
        {"Continue, no on the death screen, world map, restart at the checkpoint", held,
         {menu, loading, at(300), death, map, loading, at(40), walk, restartBox, at(300)}, ""},
        {"world map, no on the death screen, world map, restart at the checkpoint", held,
         {menu, map, loading, at(40), death, map, loading, at(40), walk, restartBox, at(300)},
         "FINDING: restart: level 5 (map after death, pause menu yes) play began at tick 11 at (300, 319), not at "
         "the start (40, 319)"},
        {"a finished record, restart at its checkpoint", finished,
         {menu, loading, {8, 6, 40}, {12, 6, 40}, map, loading, at(40), walk, restartBox, at(300)},
         "FINDING: restart: level 5 (map after death, pause menu yes) play began at tick 10 at (300, 319), not at "
         "the start (40, 319)"},
        {"Continue, entry at the start", held, {menu, loading, at(40)},
         "FINDING: entry: level 5 entered by continue began at tick 3 at (40, 319), not at the checkpoint (300, 319)"},
        {"no record, restart at the start", none, {menu, map, loading, at(40), walk, restartBox, at(40)}, ""},
    };
    std::vector<std::string> perLevel;
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        int tick = 1;
        for (const Step& step : c.steps) {
            lines.push_back(watchLine(tick++, step.state, step.level, step.x, 319, c.record, step.menu, step.standing));
        }
        perLevel.push_back(writesWatch("case" + std::to_string(perLevel.size()), lines));
    }
    const fs::path fake = standIn(perLevel);
    HarnessResult r = soak(fake.string(), "0-" + std::to_string(perLevel.size() - 1),
                           "--seeds 1 --ticks 100 --timeout 30 --jobs 4");
    for (size_t level = 0; level < perLevel.size(); ++level) {
        const Case& c = cases[level];
        expectRunReport(r.out, level, c.what, c.finding, *c.finding == '\0');
    }
    // The table counts the restarts by route and where they went.
    EXPECT_NE(r.out.find("wrong place"), std::string::npos) << r.out;
    const std::regex total(R"(\n  total +\d+ +(\d+) +(\d+) +\d+ +\d+ +(\d+) +(\d+) +(\d+) +\d+\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, total)) << r.out;
    EXPECT_EQ(std::stoi(m[1].str()), 7) << "pause yes\n" << r.out;
    EXPECT_EQ(std::stoi(m[2].str()), 2) << "death yes\n" << r.out;
    EXPECT_EQ(std::stoi(m[3].str()), 2) << "at start\n" << r.out;
    EXPECT_EQ(std::stoi(m[4].str()), 3) << "at checkpoint\n" << r.out;
    EXPECT_EQ(std::stoi(m[5].str()), 4) << "wrong place\n" << r.out;
}

// After the end of the game the record is finished (level 10, or 16 as a
// save on the final level would store it) and keeps the checkpoint of the
// save point touched last, perhaps another level's: Continue plays that
// level again, at its start, as a restart would. The first two cases are
// the watch lines of the same run by the game before and after that was so:
// the main menu over the record the ending stored (level 0's save point at
// (703, 237)), the loading screen of level 10 and its first tick of play.
// The closing card, from the first tick of play on the final level, gives
// way to About within 130 ticks; a card still showing then, or play going on
// after it, fails the run, whatever --place-checks says. A run that ends
// before that is not judged.
TEST_F(Soak, ContinueAfterTheEndBeginsAtTheStartAndTheCardEndsInAbout) {
    const std::string menu = "1624 2 0 0 0 40 0 240 - - - - - - 2 0 - 10 1 703 237 1";
    const std::string loading = "1625 9 10 0 0 40 0 240 - - 40 319 - - - 0 0 10 1 703 237 1";
    const std::vector<std::string> unfixed = {menu, loading,
                                              "1711 9 10 0 0 40 0 240 703 237 40 319 703 237 - 0 0 10 1 703 237 1",
                                              "1712 8 10 0 400 0 400 640 703 237 40 319 703 237 - 0 0 10 1 703 237 1"};
    const std::vector<std::string> fixed = {menu, loading,
                                            "1711 9 10 0 0 40 0 240 40 319 40 319 - - - 0 0 10 1 703 237 1",
                                            "1712 8 10 0 0 0 0 240 40 319 40 319 - - - 0 0 10 1 703 237 1"};
    // The final level after level 10's flash: its card shows for `cardTicks`
    // ticks of play, then About when `about`.
    const auto finalLevel = [&](int cardTicks, bool about) {
        const Record finished{10, 1, 300, 319, 1};
        std::vector<std::string> lines = {watchLine(1, 8, 10, 900, 319, finished), watchLine(2, 9, 16, -1, 0, finished)};
        int tick = 3;
        for (int i = 0; i < cardTicks; ++i) lines.push_back(watchLine(tick++, 8, 16, 40, 319, finished));
        if (about) lines.push_back(watchLine(tick, 6, 16, -1, 0, finished, "- 0", "-"));
        return lines;
    };
    const Record final16{16, 1, 300, 319, 1};
    const std::vector<std::string> final16AtItsPlace = {watchLine(1, 2, 0, -1, 0, final16, "2 0", "-"),
                                                        watchLine(2, 9, 16, -1, 0, final16, "- 0", "-"),
                                                        watchLine(3, 8, 16, 300, 319, final16)};
    std::vector<std::string> final16AtItsStart = final16AtItsPlace;
    final16AtItsStart[2] = watchLine(3, 8, 16, 40, 319, final16);
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* finding;  // empty: the run passes
        bool placeCheck;      // a place check's finding: a note under --place-checks report
    };
    const Case cases[] = {
        {"Continue after the end at level 0's save point", unfixed,
         "FINDING: entry: level 10 entered by continue after end began at tick 1712 at (703, 237), not at the start "
         "(40, 319)",
         true},
        {"Continue after the end at the start", fixed, "", false},
        {"Continue over the final level finished, at the record's place", final16AtItsPlace,
         "FINDING: entry: level 16 entered by continue after end began at tick 3 at (300, 319), not at the start "
         "(40, 319)",
         true},
        {"Continue over the final level finished, at its start", final16AtItsStart, "", false},
        {"the card, then About", finalLevel(104, true), "", false},
        {"a card that never reaches About", finalLevel(140, false),
         "FINDING: card: the closing card began at tick 3 and never reached About (tick 134: state 8, level 16)",
         false},
        {"a card the run's end cuts short", finalLevel(60, false), "", false},
    };
    std::vector<std::string> perLevel;
    for (const Case& c : cases) perLevel.push_back(writesWatch("end" + std::to_string(perLevel.size()), c.lines));
    const fs::path fake = standIn(perLevel);
    for (const char* mode : {"fail", "report"}) {
        SCOPED_TRACE(mode);
        HarnessResult r = soak(fake.string(), "0-" + std::to_string(perLevel.size() - 1),
                               std::string("--seeds 1 --ticks 100 --timeout 30 --jobs 4 --place-checks ") + mode);
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        for (size_t level = 0; level < perLevel.size(); ++level) {
            const Case& c = cases[level];
            expectRunReport(r.out, level, c.what, c.finding,
                            *c.finding == '\0' || (c.placeCheck && std::string(mode) == "report"));
        }
        EXPECT_NE(r.out.find("5 closing cards, 1 to About; 4 continues after the end"), std::string::npos) << r.out;
    }
}

// The ending route played by the harness program: level 10's fight in free
// mode, the flash, the closing card with free mode off and the play keys
// (magic among them) pressed during it, About, and Continue over the record
// the ending stored, which begins level 10 again at its start.
TEST_F(Soak, TheEndingRoutePlaysTheCardAndContinuesTheStoredRecord) {
    const std::string harness = program_.string();
    HarnessResult r = soak(harness, "10", std::string("--first-seed 2 --seeds 1 --ticks 2000 --jobs 1 ") + kLimits);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("level 10 seed   2: ok "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("in by ending, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 closing cards (1 to About), 1 continues after the end"), std::string::npos) << r.out;
    const std::regex row(R"(\n  continue after end +(\d+) )");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, row)) << r.out;
    EXPECT_EQ(m[1].str(), "1") << r.out;
}

// A run whose watch lines the checks cannot read found nothing by reading
// them: a missing --watch file, lines that are not watch lines (a field more
// or a word where a number goes) and lines with no entry into play each fail
// the run, with --place-checks report too. Level 2's save point stands too
// close to its start for a restart's place to tell the two apart: its
// restarts count as not judged by place, and one at neither place fails.
TEST_F(Soak, RunsWhoseWatchLinesCannotBeCheckedFail) {
    const Record level2{2, 201, 50, 319, 0};
    const auto level2Restart = [&](int x) {
        return std::vector<std::string>{watchLine(1, 9, 2, -1, 0, level2), watchLine(2, 8, 2, 40, 319, level2),
                                        watchLine(3, 8, 2, 200, 319, level2),
                                        watchLine(4, 14, 2, 200, 319, level2, "13 1"),
                                        watchLine(5, 8, 2, x, 319, level2)};
    };
    const std::vector<std::string> good = {watchLine(1, 9, 5, -1, 0), watchLine(2, 8, 5, 40, 319)};
    std::vector<std::string> longer = good, word = good;
    for (std::string& line : longer) line += " 0";
    word[1].replace(word[1].rfind(' '), std::string::npos, " x");
    struct Case {
        const char* what;
        std::string command;
        const char* finding;  // empty: the run passes
    };
    const Case cases[] = {
        {"readable", writesWatch("good", good), ""},
        {"a field more", writesWatch("longer", longer),
         "FINDING: watch: 2 of 2 lines are not watch lines of 22 fields (the first: line 1, "},
        {"no file", "true", "FINDING: watch: cannot read "},
        {"no entry into play", writesWatch("menu", {watchLine(1, 2, 0, -1, 0, {}, "2 0"), watchLine(2, 19, 0, -1, 0)}),
         "FINDING: watch: no entry into play"},
        {"a word for a number", writesWatch("word", word), "FINDING: watch: 1 of 2 lines are not watch lines"},
        {"level 2, restart at the start", writesWatch("start", level2Restart(40)), ""},
        {"level 2, restart at the save point", writesWatch("save", level2Restart(50)), ""},
        {"level 2, restart at neither", writesWatch("neither", level2Restart(300)),
         "FINDING: restart: level 2 (other, pause menu yes) play began at tick 5 at (300, 319), not at the start or "
         "the checkpoint"},
    };
    std::vector<std::string> perLevel;
    for (const Case& c : cases) perLevel.push_back(c.command);
    const fs::path fake = standIn(perLevel);
    for (const char* mode : {"fail", "report"}) {
        SCOPED_TRACE(mode);
        HarnessResult r = soak(fake.string(), "0-" + std::to_string(perLevel.size() - 1),
                               std::string("--seeds 1 --ticks 100 --timeout 30 --jobs 4 --place-checks ") + mode);
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        for (size_t level = 0; level < perLevel.size(); ++level) {
            const Case& c = cases[level];
            // A wrong place is a note under --place-checks report.
            const bool placeFinding = std::string(c.finding).find("FINDING: restart") == 0;
            expectRunReport(r.out, level, c.what, c.finding,
                            *c.finding == '\0' || (placeFinding && std::string(mode) == "report"));
        }
        // Level 2's two restarts at either place are not judged by place; the
        // one at neither place is wrong.
        EXPECT_NE(r.out.find("3 restarts: 0 at the start, 0 at the checkpoint, 2 not judged by place (level 2), 1 at "
                             "the wrong place"),
                  std::string::npos)
            << r.out;
        const std::regex total(R"(\n  total +\d+ +(\d+) +\d+ +\d+ +\d+ +(\d+) +(\d+) +(\d+) +(\d+)\n)");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.out, m, total)) << r.out;
        EXPECT_EQ(m[1].str(), "3") << "pause yes\n" << r.out;
        EXPECT_EQ(m[2].str(), "0") << "at start\n" << r.out;
        EXPECT_EQ(m[3].str(), "0") << "at checkpoint\n" << r.out;
        EXPECT_EQ(m[4].str(), "1") << "wrong place\n" << r.out;
        EXPECT_EQ(m[5].str(), "2") << "not by place\n" << r.out;
        EXPECT_NE(r.out.find("not by place: the restarts on level 2 ("), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace dkv::test
