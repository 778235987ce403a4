// Progress records the game stores with a health of 0, played on in the
// harness program. The game stores the health as it stands: in the hidden
// free mode the player lives on at 0 health, and without it the last hit can
// land on the very tick the player first touches a save point or the level
// exit, which store (or finish the level with) the health that hit left. The
// data kit lines such hits up at the right end of level 0 (a save point) and
// of level 6 (the level exit): a thorn cell where the player loses its health
// one hit a second, and a jump into the save point or exit whose first touch
// comes with a thorn's hit.
//
// Four routes store such a record, each checked by the harness as it is
// stored (the check the game runs at Continue must take it), and each record
// then goes into two more runs: Continue, and the main menu's world map. The
// routes take their step and jump ticks from the hits the thorn cell deals,
// found in the watch lines of a run that leaves the player there, and each
// has a few ticks of room either way.
// Continue from a finished level plays the next level at full health; from a
// checkpoint the player arrives dead, and the death screen's yes starts the
// level again at the checkpoint with full health. The world map opens, and
// the level chosen there plays. Nothing is refused, set aside or rewritten.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/harness_process.h"
#include "tests/support/parallel_jobs.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kRunsAtOnce = 3;
constexpr int kStar = 42;  // in play, with the hidden mode open: free mode on and off

constexpr int kPlaying = 8;
constexpr int kDeath = 12;
constexpr int kWorldMap = 19;

// The save points the routes touch: level 2's at the player's start, and the
// one lined up with a thorn at the right end of level 0 (the kit's UIDs).
constexpr int kLevel2SavePoint = 200;
constexpr int kLevel0SavePoint = 1200;
// The jump column of level 0 (x 720..739): the save point's zone reaches 5
// px past it on both sides; the floor is at y 319.
constexpr int kLevel0JumpColumnX = 720;
constexpr int kFloorY = 319;

// Input-script lines of a route, with the tick each key goes in at.
class RouteScript {
public:
    std::string text = kToMenu;
    int t = 64;      // the main menu shows from tick 61
    int playAt = 0;  // where the keys of play count from: 10 ticks after the key that starts it

    void tap(int key, int after) {
        text += tapAt(t, key);
        t += after;
    }
    void holdAt(int from, int until, int key) {
        text += std::to_string(from) + " + " + std::to_string(key) + "\n" + std::to_string(until) + " - " +
                std::to_string(key) + "\n";
    }
    // The hidden level select from the main menu (3, 2, 2, 4), 0 `presses`
    // times (each moves one level on from the last level played), * loads,
    // a key once loaded starts play.
    void selectLevel(int presses) {
        for (int key : {51, 50, 50, 52}) tap(key, 4);
        for (int i = 0; i < presses; ++i) tap(48, 4);
        tap(kStar, 91);
        tap(phone::Fire, 10);
        playAt = t;
    }
    // Pause, down to "quit to menu", select, yes.
    void quitToMenu() {
        tap(phone::SoftLeft, 6);
        for (int i = 0; i < 4; ++i) tap(phone::Down, 4);
        tap(phone::Fire, 6);
        tap(phone::SoftLeft, 10);
    }
    // From the start of play: right for `ticks`, jumping every 15 ticks on
    // the way (over the level's objects, and at the end over the kit's wall
    // before the thorn cell).
    void runRight(int ticks) {
        holdAt(playAt + 5, playAt + ticks, phone::Right);
        for (int at = 10; at < ticks; at += 15) text += tapAt(playAt + at, phone::Up);
    }
};

enum class Arrangement { SavePointOnLevel0, ExitOnLevel6 };

struct Route {
    const char* name;
    bool freeMode;
    Arrangement where;
};

const Route kRoutes[] = {
    {"FreeModeToTheExit", true, Arrangement::ExitOnLevel6},
    {"FreeModeToTheSavePoint", true, Arrangement::SavePointOnLevel0},
    {"LastHitAtTheExit", false, Arrangement::ExitOnLevel6},
    {"LastHitAtTheSavePoint", false, Arrangement::SavePointOnLevel0},
};

// The thorn cell takes its hits from the first on, a second (20 ticks) apart.
// A route counts from the hit that leaves the player 1 health (0 in free
// mode, where the player lives on): it steps into the jump column after it
// and before the next one (the step takes up to 5 ticks), and jumps once the
// hit's second of grace is over, so that the head's thorn cell hits on the
// tick the body first touches the save point or the exit (7 ticks after the
// key). Either has 5 ticks of room each way.
constexpr int kStepAfterHit = 8;
constexpr int kJumpAfterHit = 27;
constexpr int kStepHold = 5;        // ticks Right is held: from rest or in the air, into the column
constexpr int kJumpHold = 12;       // ticks Up is held: a jump high enough for the thorn
constexpr int kAfterJump = 45;      // the save point stores as the jump rises
constexpr int kEndCardAt = 70;      // after the jump: select on the end card
constexpr int kInvestMenuAt = 110;  // after the jump: leave the investment menu, which finishes the level
constexpr int kAfterFinish = 60;
// A player left in the thorn cell dies within this many ticks of play (60
// health, a hit a second).
constexpr int kDrainTicks = 1600;

// The keys from boot to the player standing in the thorn cell at the right
// end of the arrangement's level (with free mode switched on as play
// starts); `t` is the tick after the last of them.
RouteScript approach(Arrangement where, bool freeMode) {
    RouteScript s;
    if (where == Arrangement::ExitOnLevel6) {
        // Level 2 first: its save point, where the player starts, gives the
        // record a checkpoint (the main menu offers Continue and the world
        // map only then); then level 6, 4 levels on.
        s.selectLevel(2);
        s.t += 20;
        s.quitToMenu();
        s.selectLevel(4);
    } else {
        s.selectLevel(0);
    }
    const int play = s.playAt;
    if (freeMode) s.text += tapAt(play + 2, kStar);
    if (where == Arrangement::ExitOnLevel6) {
        // Right is let go in the air beyond the wall: the player lands in
        // the thorn cell.
        s.runRight(123);
        s.t = play + 123;
    } else {
        // Onto the wall right of the chain's ride, then off it into the
        // thorn cell.
        s.runRight(156);
        s.holdAt(play + 179, play + 182, phone::Right);
        s.t = play + 182;
    }
    return s;
}

// The fields of a watch line: the tick, the state, the level, ..., the
// player at 8 and 9, ..., the record's level, checkpoint, x, y and finished
// flag at 17..21 (the harness's --watch).
std::vector<std::string> watchFields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    std::string f;
    while (in >> f) fields.push_back(f);
    return fields;
}

// The ticks of the thorn cell's hits, from the watch lines of a run that
// leaves the player there from tick `from` on: a hit's knock-back lifts the
// player off the floor on its tick. Up to the death screen.
std::vector<int> drainHits(const std::vector<std::string>& watch, int from) {
    std::vector<int> hits;
    int lastY = 0;
    for (const std::string& line : watch) {
        const std::vector<std::string> f = watchFields(line);
        if (f.size() < 10) continue;
        if (f[1] == "12") break;
        if (f[9] == "-") continue;
        const int y = std::stoi(f[9]);
        if (std::stoi(f[0]) > from && lastY == kFloorY && y < kFloorY) hits.push_back(std::stoi(f[0]));
        lastY = y;
    }
    return hits;
}

struct FirstRun {
    std::string script;
    int ticks = 0;
};

// The route's run, counting from the tick of its hit; the step and the jump
// `stepShift` and `jumpShift` ticks off where they belong.
FirstRun firstRun(const Route& r, int hit, int stepShift = 0, int jumpShift = 0) {
    RouteScript s = approach(r.where, r.freeMode);
    const int stepAt = hit + kStepAfterHit + stepShift;
    const int jumpAt = hit + kJumpAfterHit + jumpShift;
    s.holdAt(stepAt, stepAt + kStepHold, phone::Right);
    s.holdAt(jumpAt, jumpAt + kJumpHold, phone::Up);
    FirstRun run;
    if (r.where == Arrangement::ExitOnLevel6) {
        s.text += tapAt(jumpAt + kEndCardAt, phone::Fire);
        s.text += tapAt(jumpAt + kInvestMenuAt, phone::SoftRight);
        run.ticks = jumpAt + kInvestMenuAt + kAfterFinish;
    } else {
        run.ticks = jumpAt + kAfterJump;
    }
    run.script = s.text;
    return run;
}

// The second runs: from the record, Continue (the menu's cursor starts on
// it; a key once the level has loaded; on the death screen, yes), or the
// world map (right to its item, select; select on the map; a key once the
// level has loaded).
enum class Way { Continue, WorldMap };
constexpr int kLoadedKeyAt = 160;
constexpr int kDeathYesAt = 200;
constexpr int kMapSelectAt = 160;
constexpr int kMapLoadedKeyAt = 260;
constexpr int kSecondRunTicks = 300;

std::string secondRunScript(Way way) {
    std::string s = kToMenu;
    if (way == Way::Continue) {
        s += tapAt(64, phone::Fire) + tapAt(kLoadedKeyAt, phone::Fire) + tapAt(kDeathYesAt, phone::SoftLeft);
    } else {
        s += tapAt(64, phone::Right) + tapAt(72, phone::Fire) + tapAt(kMapSelectAt, phone::Fire) +
             tapAt(kMapLoadedKeyAt, phone::Fire);
    }
    return s;
}

struct RunOutput {
    int exitCode = -1;
    std::string log;             // both streams
    std::vector<int> states;     // the game state after each tick
    std::vector<std::string> watch;  // the --watch line of each tick
    std::string dump;            // the state dump asked for
    std::vector<uint8_t> saveIn, saveOut;
};

int le16(const std::vector<uint8_t>& r, size_t at) {
    return static_cast<int16_t>(static_cast<uint16_t>(r.at(at) | (r.at(at + 1) << 8)));
}

std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class StoredRecordsHarness : public HarnessProcessTest {
protected:
    // One harness run in a folder of its own: the script, --ticks, a trace,
    // the watch lines, a dump after `dumpAt` (none when negative), the save
    // file in (when given) and out.
    RunOutput runIn(const fs::path& folder, const std::string& script, int ticks, int dumpAt,
                    const fs::path& saveIn = {}) {
        fs::create_directories(folder);
        std::ofstream(folder / "script.txt") << script;
        std::vector<std::string> args = withData({"--quiet", "--ticks", std::to_string(ticks), "--script",
                                                  "script.txt", "--trace", "trace.txt", "--watch", "watch.txt",
                                                  "--save-out", "out.sav"});
        if (dumpAt >= 0) args.insert(args.end(), {"--dump", std::to_string(dumpAt), "dump.txt"});
        if (!saveIn.empty()) args.insert(args.end(), {"--save-in", saveIn.string()});
        std::string cmd = "cd " + shellQuote(folder.string()) + " && " + shellQuote(program_.string());
        for (const std::string& a : args) cmd += " " + shellQuote(a);
        const ShellResult done = runShell(cmd + " >stdout.txt 2>stderr.txt");
        RunOutput r;
        r.exitCode = WIFEXITED(done.code) ? WEXITSTATUS(done.code) : -1;
        r.log = readTextFile(folder / "stdout.txt") + readTextFile(folder / "stderr.txt");
        for (const std::string& line : splitLines(readTextFile(folder / "trace.txt")))
            r.states.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
        r.watch = splitLines(readTextFile(folder / "watch.txt"));
        if (dumpAt >= 0) r.dump = readTextFile(folder / "dump.txt");
        if (!saveIn.empty()) r.saveIn = readBytes(saveIn);
        r.saveOut = readBytes(folder / "out.sav");
        return r;
    }
};

// Neither refused nor set aside: the harness's lines for either.
void expectNothingRefused(const RunOutput& r) {
    EXPECT_EQ(r.exitCode, 0) << r.log.substr(0, 2000);
    EXPECT_EQ(r.log.find("stored a record it refuses"), std::string::npos) << r.log.substr(0, 2000);
    EXPECT_EQ(r.log.find("save file is damaged"), std::string::npos) << r.log.substr(0, 2000);
    EXPECT_EQ(r.log.find("xception"), std::string::npos) << r.log.substr(0, 2000);
}

// The first tick at or after `from` in `state`; -1 when none.
int firstTickIn(const std::vector<int>& states, int state, int from) {
    for (int i = from; i < static_cast<int>(states.size()); ++i) {
        if (states[static_cast<size_t>(i)] == state) return i;
    }
    return -1;
}

// The first tick at which the record's checkpoint field reads `checkpoint`,
// and the player's place then; tick -1 when never.
struct Touch {
    int tick = -1, x = -1, y = -1;
};
Touch firstTickWithCheckpoint(const std::vector<std::string>& watch, int checkpoint) {
    for (const std::string& line : watch) {
        const std::vector<std::string> f = watchFields(line);
        if (f.size() < 22 || f[18] != std::to_string(checkpoint) || f[8] == "-") continue;
        return {std::stoi(f[0]), std::stoi(f[8]), std::stoi(f[9])};
    }
    return {};
}

TEST_F(StoredRecordsHarness, RecordsStoredAtZeroHealthContinueAndOpenTheWorldMap) {
    struct Job {
        const Route* route;
        RunOutput first;
        RunOutput continued, map;
    };
    // The hits of each arrangement's thorn cell, without free mode: the last
    // one, on which the player dies, leaves 0 health, the one before it 1.
    const Arrangement arrangements[] = {Arrangement::SavePointOnLevel0, Arrangement::ExitOnLevel6};
    std::vector<int> hits[2];
    forEachJobOnThreads(2, 2, [&](size_t a) {
        const RouteScript s = approach(arrangements[a], false);
        const RunOutput probe = runIn(dir_ / ("drain" + std::to_string(a)), s.text, s.playAt + kDrainTicks, -1);
        hits[a] = drainHits(probe.watch, s.t);
    });
    for (size_t a = 0; a < 2; ++a) {
        ASSERT_GE(hits[a].size(), 40u) << "the thorn cell of arrangement " << a << " hit too few times";
        EXPECT_EQ(hits[a][hits[a].size() - 1] - hits[a][hits[a].size() - 2], 20) << a;
    }
    const auto hitOf = [&](const Route& r) {
        const std::vector<int>& h = hits[r.where == Arrangement::SavePointOnLevel0 ? 0 : 1];
        return h[h.size() - (r.freeMode ? 1 : 2)];
    };

    // What a route stores: a health of 0, and the place where it met the
    // save point or the exit.
    const auto checkStored = [](const Route& r, const RunOutput& f) {
        expectNothingRefused(f);
        ASSERT_GE(f.saveOut.size(), 80u) << "no record stored";
        const std::vector<uint8_t>& rec = f.saveOut;
        EXPECT_EQ(le16(rec, 66), 0) << "health";
        EXPECT_EQ(le16(rec, 64), 60) << "maximum health";
        if (r.where == Arrangement::ExitOnLevel6) {
            // Finished: level 6, level 7 reached, the checkpoint of level 2.
            EXPECT_EQ(rec[14], 6);
            EXPECT_EQ(rec[15], 7);
            EXPECT_EQ(le16(rec, 24), 1) << "finished";
            EXPECT_EQ(le16(rec, 16), kLevel2SavePoint + 1) << "checkpoint";
            ASSERT_FALSE(f.states.empty());
            EXPECT_EQ(f.states.back(), kWorldMap);
        } else {
            // The checkpoint of the level-0 save point, where the jump met it:
            // the player's place on the tick it was stored, rising in the
            // jump column.
            EXPECT_EQ(rec[14], 0);
            EXPECT_EQ(le16(rec, 24), 0) << "finished";
            EXPECT_EQ(le16(rec, 16), kLevel0SavePoint + 1) << "checkpoint";
            const Touch touch = firstTickWithCheckpoint(f.watch, kLevel0SavePoint + 1);
            ASSERT_GE(touch.tick, 0) << "no watch line shows the checkpoint";
            EXPECT_EQ(le16(rec, 18), touch.x);
            EXPECT_EQ(le16(rec, 20), touch.y);
            EXPECT_GE(touch.x, kLevel0JumpColumnX - 5);
            EXPECT_LT(touch.x, kLevel0JumpColumnX + 20 + 5);
            EXPECT_LT(touch.y, kFloorY);
            // Dying without free mode; in free mode still in play.
            ASSERT_FALSE(f.states.empty());
            EXPECT_EQ(f.states.back(), r.freeMode ? kPlaying : kDeath);
        }
    };

    // Each route as it is, and with its step 5 ticks early and its jump 5
    // late, and the other way round (these records go no further).
    const std::pair<int, int> shifts[] = {{0, 0}, {-5, 5}, {5, -5}};
    std::vector<Job> jobs;
    std::vector<RunOutput> shifted(std::size(kRoutes) * (std::size(shifts) - 1));
    for (const Route& r : kRoutes) jobs.push_back({&r, {}, {}, {}});
    forEachJobOnThreads(std::size(kRoutes) * std::size(shifts), kRunsAtOnce, [&](size_t k) {
        const Route& r = kRoutes[k % std::size(kRoutes)];
        const size_t shift = k / std::size(kRoutes);
        const auto [step, jump] = shifts[shift];
        const FirstRun run = firstRun(r, hitOf(r), step, jump);
        if (shift == 0) {
            jobs[k].first = runIn(dir_ / r.name / "store", run.script, run.ticks, -1);
        } else {
            shifted[k - std::size(kRoutes)] =
                runIn(dir_ / r.name / ("store" + std::to_string(shift)), run.script, run.ticks, -1);
        }
    });
    for (size_t k = 0; k < shifted.size(); ++k) {
        const Route& r = kRoutes[k % std::size(kRoutes)];
        const auto [step, jump] = shifts[1 + k / std::size(kRoutes)];
        SCOPED_TRACE(std::string(r.name) + ", step " + std::to_string(step) + ", jump " + std::to_string(jump));
        checkStored(r, shifted[k]);
    }
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.route->name);
        checkStored(*job.route, job.first);
    }
    for (const Job& job : jobs) ASSERT_GE(job.first.saveOut.size(), 80u) << job.route->name;

    // Continue: the finished level's record plays the next level, which is
    // in play 10 ticks after the key; the checkpoint's, the death screen's
    // yes restarts the level (the dump is of the restart's tick).
    auto continueDumpAt = [](const Route& r) {
        return r.where == Arrangement::ExitOnLevel6 ? kLoadedKeyAt + 10 : kDeathYesAt + 5;
    };
    forEachJobOnThreads(2 * jobs.size(), kRunsAtOnce, [&](size_t k) {
        Job& job = jobs[k / 2];
        const fs::path folder = dir_ / job.route->name;
        const fs::path record = folder / "store" / "out.sav";
        if (k % 2 == 0) {
            job.continued = runIn(folder / "continue", secondRunScript(Way::Continue), kSecondRunTicks,
                                  continueDumpAt(*job.route), record);
        } else {
            job.map = runIn(folder / "map", secondRunScript(Way::WorldMap), kSecondRunTicks, kSecondRunTicks - 1,
                            record);
        }
    });

    for (const Job& job : jobs) {
        const Route& r = *job.route;
        const bool finished = r.where == Arrangement::ExitOnLevel6;
        const int level = finished ? 6 : 0;
        {
            SCOPED_TRACE(std::string(r.name) + ", Continue");
            const RunOutput& c = job.continued;
            expectNothingRefused(c);
            EXPECT_EQ(c.saveOut, c.saveIn) << "the record was rewritten";
            ASSERT_EQ(c.states.size(), static_cast<size_t>(kSecondRunTicks));
            const int dumpAt = continueDumpAt(r);
            if (finished) {
                // The next level, in play at full health, nobody dying.
                EXPECT_EQ(c.states[static_cast<size_t>(dumpAt)], kPlaying);
                EXPECT_EQ(dumpValue(c.dump, "e.levelIndex"), "7");
                EXPECT_EQ(dumpValue(c.dump, "e.health"), "60");
                EXPECT_EQ(firstTickIn(c.states, kDeath, 0), -1);
            } else {
                // Dead on arrival: play starts with the key and the death
                // screen follows with no other key; its yes restarts the
                // level at the checkpoint, at full health, on the tick the
                // dump is of.
                const int play = firstTickIn(c.states, kPlaying, 0);
                ASSERT_GE(play, 0);
                const int death = firstTickIn(c.states, kDeath, play);
                ASSERT_GE(death, 0);
                EXPECT_LT(death, kDeathYesAt);
                EXPECT_EQ(firstTickIn(c.states, kPlaying, death), dumpAt);
                EXPECT_EQ(dumpValue(c.dump, "e.levelIndex"), "0");
                EXPECT_EQ(dumpValue(c.dump, "e.health"), "60");
                ASSERT_GT(c.watch.size(), static_cast<size_t>(dumpAt));
                const std::vector<std::string> at = watchFields(c.watch[static_cast<size_t>(dumpAt)]);
                ASSERT_GT(at.size(), 9u);
                EXPECT_EQ(at[8] + " " + at[9],
                          std::to_string(le16(c.saveIn, 18)) + " " + std::to_string(le16(c.saveIn, 20)))
                    << "the record's own place";
                // (The thorn cell of that place takes a hit on the next tick.)
            }
        }
        {
            SCOPED_TRACE(std::string(r.name) + ", world map");
            const RunOutput& m = job.map;
            expectNothingRefused(m);
            EXPECT_EQ(m.saveOut, m.saveIn) << "the record was rewritten";
            ASSERT_EQ(m.states.size(), static_cast<size_t>(kSecondRunTicks));
            // The map opens, its select loads the record's level, which is
            // in play at full health at the player's start.
            const int map = firstTickIn(m.states, kWorldMap, 0);
            ASSERT_GE(map, 0);
            EXPECT_LT(map, kMapSelectAt);
            EXPECT_EQ(m.states.back(), kPlaying);
            EXPECT_EQ(dumpValue(m.dump, "e.levelIndex"), std::to_string(level));
            EXPECT_EQ(dumpValue(m.dump, "e.health"), "60");
            EXPECT_EQ(firstTickIn(m.states, kDeath, 0), -1);
        }
    }
}

// A record the game's own check refuses, stored: the harness reports it as
// it is stored and fails the run. The script's unlock raises the highest
// level reached past every level, which level 2's save point then stores.
TEST_F(StoredRecordsHarness, ARefusedRecordFailsTheRun) {
    RouteScript s;
    s.text += "70 ! 40\n";
    s.selectLevel(2);
    const RunOutput r = runIn(dir_ / "run", s.text, s.playAt + 20, -1);
    EXPECT_EQ(r.exitCode, 1) << r.log;
    // Reported on the tick the save point, where the player starts, stores
    // (as play begins, after the key on the loading screen).
    const std::string report = ": the game stored a record it refuses: the highest level reached is 40 (";
    const size_t at = r.log.find(report);
    ASSERT_NE(at, std::string::npos) << r.log;
    const size_t lineStart = r.log.rfind('\n', at) == std::string::npos ? 0 : r.log.rfind('\n', at) + 1;
    const std::string tickText = "[harness] tick ";
    ASSERT_EQ(r.log.compare(lineStart, tickText.size(), tickText), 0) << r.log;
    const int tick = std::stoi(r.log.substr(lineStart + tickText.size(), at - lineStart - tickText.size()));
    EXPECT_GT(tick, s.playAt - 10);
    EXPECT_LT(tick, s.playAt);
    ASSERT_GE(r.saveOut.size(), 80u) << "the record is written out all the same";
    EXPECT_EQ(r.saveOut[15], 40);
    EXPECT_EQ(le16(r.saveOut, 16), kLevel2SavePoint + 1);
}

// Given a record that the check refuses (--save-in), the run does not blame
// the game's writers for what they store after it. The record's highest
// level reached (40), which a writer only ever raises, comes back in the
// record that level 2's save point stores.
TEST_F(StoredRecordsHarness, AGivenRecordThatTheCheckRefusesSilencesTheReport) {
    std::vector<uint8_t> given(1741, 0);
    given[14] = 3;
    given[15] = 40;                         // refused
    given[16] = 5;                          // a checkpoint
    given[36] = 1;
    for (size_t at : {64u, 66u, 70u, 72u}) given[at] = 60;
    std::ofstream(dir_ / "given.sav", std::ios::binary).write(reinterpret_cast<const char*>(given.data()),
                                                              static_cast<std::streamsize>(given.size()));
    RouteScript s;
    s.selectLevel(2);
    const RunOutput r = runIn(dir_ / "run", s.text, s.playAt + 20, -1, dir_ / "given.sav");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.log.find("stored a record it refuses"), std::string::npos) << r.log;
    ASSERT_GE(r.saveOut.size(), 80u);
    EXPECT_EQ(le16(r.saveOut, 16), kLevel2SavePoint + 1) << "level 2's save point stored";
    EXPECT_EQ(r.saveOut[15], 40);
}

}  // namespace
}  // namespace dkv::test
