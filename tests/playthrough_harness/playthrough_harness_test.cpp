// One scripted playthrough in the harness program, as a player meets the
// game: a new game through the story and the world map into the first
// level; then, from the main menu, every other generated level through the
// hidden level select. Level 2 starts on a save point, which records a
// checkpoint; the beam-eye boss of level 6 and the traps of level 7 kill
// the player, who continues each time at the level's start; level 8 is the
// charger boss's arena, fought to the boss's defeat, whose points open the
// investment menu; the level exit then shows the level's end card, and the
// finished level leads to the world map. The game states follow one
// another as expected, each level is the one selected, no exception reaches
// the log, and the screens on the way are drawn.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/boss_fight_script.h"
#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

constexpr int kSavePointUid = 200;  // level 2's save point
constexpr int kBossUid = 602;       // level 8's charger boss

// What the describe line at a tick (a multiple of 50) must show.
struct Expect {
    std::string what;
    int tick = 0;
    int state = 0;
    int level = -1;  // -1: any
    std::string extra;  // a further text of the line ("" for none)
};

class Playthrough {
public:
    std::string script;
    int t = 0;
    std::vector<Expect> expects;
    std::vector<int> states;  // the game states in the order they follow one another
    int saveCheckAt = 0;      // a tick in level 2, after its save point
    int continuedAt = 0;      // a tick in level 7, just after the continue
    int bossGoneAt = 0;       // a tick after the boss's defeat overlay
    std::map<std::string, int> shots;

    Playthrough() {
        // Boot, no sound, the title, the main menu at tick 61; new game ->
        // story; OK -> world map; select -> loading; a key -> play.
        script = kToMenu;
        script += tapAt(64, phone::Fire) + tapAt(115, phone::SoftLeft) + tapAt(160, phone::Fire) + tapAt(260, phone::Fire);
        states = {1, 23, 18, 2, 20, 19, 9, 8};
        expect("story", 100, 20);
        expect("world map", 150, 19);
        expect("loading", 200, 9, 0);
        expect("first level", 300, 8, 0);
        shots["story"] = 100;
        shots["map"] = 150;
        shots["level0"] = 300;
        t = 300;
        quitToMenu();
        int current = 0;
        for (int level : {1, 2, 3, 4, 5, 6, 7, 9, 10, 8}) {
            selectLevel((level - current + 11) % 11);
            current = level;
            expect("level " + std::to_string(level), firstCheck(t), 8, level);
            if (level == 6) {
                dieUnderTheBossAndContinue();
            } else if (level == 7) {
                dieAndContinue();
            } else if (level == 8) {
                fightAndFinish();
                break;
            } else {
                if (level == 2) saveCheckAt = t + 30;
                t += 60;
            }
            quitToMenu();
        }
    }

private:
    void expect(const std::string& what, int tick, int state, int level = -1, const std::string& extra = "") {
        expects.push_back(Expect{what, tick, state, level, extra});
    }

    // The first multiple of 50 at least 5 ticks after `from`.
    static int firstCheck(int from) { return (from + 5 + 49) / 50 * 50; }

    void tap(int key, int after) {
        script += tapAt(t, key);
        t += after;
    }
    void hold(int key, int ticks) {
        script += std::to_string(t) + " + " + std::to_string(key) + "\n";
        t += ticks;
        script += std::to_string(t) + " - " + std::to_string(key) + "\n";
    }

    // Pause, down to "quit to menu", select, yes.
    void quitToMenu() {
        tap(phone::SoftLeft, 6);
        for (int i = 0; i < 4; ++i) tap(phone::Down, 4);
        tap(phone::Fire, 6);
        tap(phone::SoftLeft, 10);
        states.insert(states.end(), {14, 2});
    }

    // The hidden sequence 3, 2, 2, 4; key 0 `presses` times (each moves the
    // level select one level on from the last level played); * loads; a key
    // once loaded starts play.
    void selectLevel(int presses) {
        for (int key : {51, 50, 50, 52}) tap(key, 4);
        for (int i = 0; i < presses; ++i) tap(48, 4);
        tap(42, 91);
        tap(phone::Fire, 10);
        states.insert(states.end(), {9, 8});
    }

    // Level 6: standing under the beam-eye boss, the player dies; the
    // continue is pressed so that the restart, 5 ticks later, falls on a
    // summary line. The level was entered through the hidden level select,
    // so it restarts where it starts the player, (40, 319) with the camera
    // at (0, 40); the record's checkpoint (level 2's save point, taken on
    // this level 20 px higher) is not this level's.
    void dieUnderTheBossAndContinue() {
        t += 450;
        expect("death screen under the boss", firstCheck(t - 60), 12, 6);
        t = (t + 5 + 49) / 50 * 50 - 5;
        const int restartAt = t + 5;
        tap(phone::SoftLeft, 30);
        expect("continued under the boss", restartAt, 8, 6, " camera=0,40 player=40,319 ");
        states.insert(states.end(), {12, 8});
    }

    // Level 7: walking right and left among its traps until the player
    // dies; the death screen waits; the left softkey continues the level.
    void dieAndContinue() {
        for (int k = 0; k < 6; ++k) {
            hold(k % 2 == 0 ? phone::Right : phone::Left, 50);
            t += 10;
        }
        t += 100;
        expect("death screen", firstCheck(t - 60), 12, 7);
        shots["death"] = firstCheck(t - 60);
        continuedAt = t + 5;  // a few ticks into the continued level
        tap(phone::SoftLeft, 30);
        // (Its traps hurt the player again soon: the health a continue
        // restores is checked on a dump at `continuedAt`.)
        expect("continued", firstCheck(t), 8, 7);
        t += 60;
        states.insert(states.end(), {12, 8});
    }

    // Level 8: the boss fight; the first reward message closes with select,
    // the points message with the right softkey, which opens the investment
    // menu; its right softkey returns to play. A jump at the arena's left
    // edge reaches the level exit: the end card, then select opens the
    // investment menu once more, and leaving it finishes the level: the
    // world map.
    void fightAndFinish() {
        script += bossFightScript(t);
        t += kBossFightTicks;
        bossGoneAt = t - 1;
        tap(phone::Fire, 20);
        tap(phone::SoftRight, 30);
        tap(phone::SoftRight, 20);
        hold(phone::Left, 30);
        t += 2;
        tap(phone::Up, 60);
        expect("end card", firstCheck(t - 50), 15, 8);
        shots["card"] = t - 5;
        tap(phone::Fire, 40);
        tap(phone::SoftRight, 40);
        expect("world map after the level", firstCheck(t), 19);
        shots["map2"] = t + 10;
        t += 60;
        states.insert(states.end(), {31, 8, 15, 31, 19});
    }
};

// The numbers of a dumped array ("hash [a,b,...]").
std::vector<int> dumpArray(const std::string& value) {
    std::vector<int> out;
    const size_t open = value.find('[');
    if (open == std::string::npos) return out;
    std::istringstream in(value.substr(open + 1));
    int v = 0;
    char sep = 0;
    while (in >> v) {
        out.push_back(v);
        if (!(in >> sep) || sep == ']') break;
    }
    return out;
}

// Pixels that are not black.
int litPixels(const PpmImage& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) n += img.at(x, y) != 0 ? 1 : 0;
    return n;
}

class PlaythroughHarness : public HarnessProcessTest {};

TEST_F(PlaythroughHarness, NewGameEveryLevelSaveDeathBossAndEndCard) {
    const Playthrough p;
    const int ticks = p.t;
    std::ofstream(dir_ / "script.txt") << p.script;
    std::vector<std::string> args = withData(
        {"--ticks", std::to_string(ticks), "--script", "script.txt", "--trace", "trace.txt", "--describe"});
    for (const auto& [name, tick] : p.shots) {
        args.insert(args.end(), {"--shot", std::to_string(tick), name + ".ppm"});
    }
    HarnessResult r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string log = r.out + r.err;
    EXPECT_EQ(log.find("exception"), std::string::npos) << log.substr(0, 4000);
    EXPECT_EQ(log.find("uncaught"), std::string::npos) << log.substr(0, 4000);

    // The game states, in order.
    std::vector<int> seen;
    for (const std::string& line : splitLines(readTextFile(dir_ / "trace.txt"))) {
        std::istringstream in(line);
        long tick = 0;
        unsigned long long hash = 0;
        int state = -1;
        in >> tick >> hash >> state;
        if (seen.empty() || seen.back() != state) seen.push_back(state);
    }
    EXPECT_EQ(seen, p.states);

    // Each step's summary line.
    std::map<int, std::string> lines;
    for (const std::string& line : splitLines(r.out)) {
        std::istringstream in(line);
        int tick = -1;
        if (in >> tick) lines[tick] = line;
    }
    for (const Expect& e : p.expects) {
        ASSERT_TRUE(lines.count(e.tick)) << e.what << " at " << e.tick;
        const std::string& line = lines[e.tick];
        EXPECT_NE(line.find(" state=" + std::to_string(e.state) + " "), std::string::npos) << e.what << ": " << line;
        if (e.level >= 0) {
            EXPECT_NE(line.find(" level=" + std::to_string(e.level) + " "), std::string::npos) << e.what << ": "
                                                                                              << line;
        }
        if (!e.extra.empty()) {
            EXPECT_NE(line.find(e.extra), std::string::npos) << e.what << ": " << line;
        }
    }

    // The screens on the way are drawn, each unlike the others.
    std::map<std::string, PpmImage> images;
    for (const auto& [name, tick] : p.shots) {
        images[name] = readPpm(dir_ / (name + ".ppm"));
        ASSERT_EQ(images[name].width, 240) << name;
        // The end card is a framed black panel with the card's two small
        // pictures and the OK softkey; the other screens fill a tenth of the
        // screen at least.
        EXPECT_GT(litPixels(images[name]), name == "card" ? 2000 : 240 * 320 / 10) << name;
    }
    for (auto a = images.begin(); a != images.end(); ++a) {
        for (auto b = std::next(a); b != images.end(); ++b) {
            EXPECT_NE(a->second.rgb, b->second.rgb) << a->first << " " << b->first;
        }
    }
}

// The same script cut short: in level 2 the save point has recorded its
// checkpoint (its UID + 1 in bytes 16-17 of the progress record, level 2 in
// byte 14) and left the level; the continue after the death in level 7
// restores the health; after the fight in level 8 the boss is gone
// and the current boss is cleared; at the end the world map has the level
// after 8 selected (statics key ei).
TEST_F(PlaythroughHarness, SavePointAndBossDefeatOnTheWay) {
    const Playthrough p;
    std::ofstream(dir_ / "script.txt") << p.script;
    for (const auto& [at, file] : std::vector<std::pair<int, std::string>>{{p.saveCheckAt, "save.txt"},
                                                                           {p.continuedAt, "continued.txt"},
                                                                           {p.bossGoneAt, "boss.txt"},
                                                                           {p.t - 1, "end.txt"}}) {
        HarnessResult r = run(withData({"--quiet", "--ticks", std::to_string(at + 1), "--script", "script.txt",
                                        "--dump", std::to_string(at), file}));
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    const std::string save = readTextFile(dir_ / "save.txt");
    EXPECT_EQ(dumpValue(save, "e.levelIndex"), "2");
    const std::vector<int> record = dumpArray(dumpValue(save, "e.dt"));
    ASSERT_GT(record.size(), 17u);
    EXPECT_EQ(record[14], 2);
    EXPECT_EQ((record[16] & 0xFF) | ((record[17] & 0xFF) << 8), kSavePointUid + 1);
    EXPECT_TRUE(dumpedActor(save, 23, kSavePointUid).empty());

    // The continue restarts level 7 with the health restored.
    const std::string continued = readTextFile(dir_ / "continued.txt");
    EXPECT_EQ(dumpValue(continued, "e.state"), "8");
    EXPECT_EQ(dumpValue(continued, "e.levelIndex"), "7");
    EXPECT_EQ(dumpValue(continued, "e.health"), "60");

    const std::string boss = readTextFile(dir_ / "boss.txt");
    EXPECT_EQ(dumpValue(boss, "e.state"), "8");
    EXPECT_TRUE(dumpedActor(boss, 11, kBossUid).empty());
    EXPECT_EQ(dumpValue(boss, "b.E"), "0");
    EXPECT_EQ(dumpValue(boss, "b.dh"), "3");

    const std::string end = readTextFile(dir_ / "end.txt");
    EXPECT_EQ(dumpValue(end, "e.state"), "19");
    EXPECT_EQ(dumpValue(end, "e.ei"), "9");
}

}  // namespace
}  // namespace dkv::test
