// Fights in the generated levels, played in the harness program. A soldier,
// a flyer and every boss hurt the player: on the tick of the blow the health
// drops from its full 60, with the attacker in its attacking state. Scripted
// fights defeat the beam-eye boss of level 6 (stuck after a missed drop it is
// struck, below two thirds it spins, beams and spirals, and falls) and the
// floating boss of level 4 (struck on the floor, it ends through its closing
// cinematic and leaves); a player who stands under the beam-eye boss dies
// and continues the level. Each run is checked on state dumps at chosen
// ticks (health, states, who is gone), and the Windows build under Wine
// plays every run to the same trace and dumps.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/boss_fight_script.h"
#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

constexpr int kFullHealth = 60;

constexpr int kEyeBossUid = 1104;    // level 6
constexpr int kFloatingBossUid = 700;  // level 4
constexpr int kEyeBossHp = 150;      // the data kit's grade-0 hit points

// Input-script lines: `key` held from `tick` for `ticks` ticks.
std::string holdAt(int tick, int key, int ticks) {
    return std::to_string(tick) + " + " + std::to_string(key) + "\n" + std::to_string(tick + ticks) + " - " +
           std::to_string(key) + "\n";
}

// One harness run: a level, the moves after its first tick of play, and the
// ticks (after that first tick) whose state dumps the checks read.
struct FightRun {
    std::string name;
    int level = 0;
    std::string (*moves)(int playAt) = nullptr;
    int ticks = 0;  // of play
    std::vector<int> dumpsAt;
};

// The blow of each attacker, where nothing else reaches the player: the
// tick of play on which the health first drops, the attacker and the state
// it hits from.
struct Blow {
    FightRun run;
    int type = 0;
    int uid = 0;
    int state = 0;
};

std::string standStill(int) { return ""; }

// Level 5: a step right wakes the soldier ahead, a turn back keeps the
// player's blade (which strikes by itself at what is in reach ahead) away
// from it.
std::string turnYourBack(int playAt) { return holdAt(playAt, phone::Right, 12) + tapAt(playAt + 14, phone::Left); }
std::string walkRight30(int playAt) { return holdAt(playAt, phone::Right, 30); }
// Level 9: the player stays at its start, where the flying boss's orbs do
// not reach, until they have gone, then walks right into the beam (the view
// follows the player across the arena, and the boss keeps its place in the
// view).
std::string waitThenWalkRight40(int playAt) { return holdAt(playAt + 175, phone::Right, 40); }
std::string chargerBossFight(int playAt) { return bossFightScript(playAt); }

Blow blow(const std::string& name, int level, std::string (*moves)(int), int hitAt, int type, int uid, int state) {
    return Blow{FightRun{name, level, moves, hitAt + 1, {hitAt - 1, hitAt}}, type, uid, state};
}

std::vector<Blow> blows() {
    return {
        blow("soldier", 5, turnYourBack, 66, 1, 400, 102),           // its strike
        blow("flyer", 5, standStill, 153, 2, 402, 102),              // the homing flyer's attack
        blow("beam-eye boss", 6, standStill, 120, 8, kEyeBossUid, 108),  // its drop
        blow("floating boss", 4, standStill, 86, 100, kFloatingBossUid, 102),  // its beams
        blow("flying boss", 9, waitThenWalkRight40, 214, 90, 702, 109),  // its beam
        blow("chain", 10, walkRight30, 174, 83, 803, 104),           // the chain's sweep
        blow("charger boss", 8, chargerBossFight, 244, 11, 602, 107),  // its grab
    };
}

// Level 6, the beam-eye boss: a step right, then short walks left and right
// in turn (8 ticks walking, 16 standing). The boss follows the player and
// drops where it stood; when the drop misses, the boss is stuck within
// reach of the player's blade.
std::string eyeBossFight(int playAt) {
    std::string s = holdAt(playAt, phone::Right, 20);
    int key = phone::Left;
    for (int t = playAt + 36; t < playAt + 1000; t += 24) {
        s += holdAt(t, key, 8);
        key = key == phone::Left ? phone::Right : phone::Left;
    }
    return s;
}

// Level 4, the floating boss: ten ticks right, toward the middle of the
// arena, then a one-tick step right every 20 ticks, so that the player is
// beside the boss, facing it, when the boss comes down to the floor after
// its beams.
std::string floatingBossFight(int playAt) {
    std::string s = holdAt(playAt, phone::Right, 10);
    for (int t = playAt + 30; t < playAt + 900; t += 20) s += holdAt(t, phone::Right, 1);
    return s;
}

// Level 6 without moving: the boss's drops kill the player; the death
// screen waits; the left softkey continues the level.
constexpr int kDeathScreenAt = 350;
std::string dieAndContinue(int playAt) { return tapAt(playAt + kDeathScreenAt + 10, phone::SoftLeft); }

const FightRun kEyeFight{"beam-eye fight", 6, eyeBossFight, 1000, {190, 300, 330, 420, 890, 999}};
const FightRun kFloatingFight{"floating-boss fight", 4, floatingBossFight, 870, {760, 835, 869}};
const FightRun kDeath{"death and continue", 6, dieAndContinue, kDeathScreenAt + 20,
                      {kDeathScreenAt, kDeathScreenAt + 16, kDeathScreenAt + 19}};

class FightsHarness : public HarnessProcessTest {
protected:
    struct Played {
        int playAt = 0;
        std::map<int, std::string> dumps;  // by tick of play
        std::string log;
        std::string lastSummary;  // the --describe line of the run's last tick
    };

    // The run's script: the level select, then its moves.
    static std::string scriptOf(const FightRun& f, int* playAt) {
        std::string s = levelSelectScript(f.level, playAt);
        return s + f.moves(*playAt);
    }

    // The harness arguments of a run (its dumps named by tick and `tag`);
    // a Java throw is traced even without the game's log.
    static std::vector<std::string> argsOf(const FightRun& f, int playAt, const std::string& tag) {
        std::vector<std::string> args = {"--quiet", "--trace-throws", "5", "--ticks", std::to_string(playAt + f.ticks),
                                         "--script", "script.txt", "--trace", "trace-" + tag + ".txt"};
        for (int t : f.dumpsAt) {
            args.insert(args.end(), {"--dump", std::to_string(playAt + t), dumpName(t, tag)});
        }
        return withData(args);
    }

    static std::string dumpName(int t, const std::string& tag) {
        return "dump-" + std::to_string(t) + "-" + tag + ".txt";
    }

    Played play(const FightRun& f) {
        Played p;
        std::ofstream(dir_ / "script.txt") << scriptOf(f, &p.playAt);
        std::vector<std::string> args = argsOf(f, p.playAt, "native");
        args.push_back("--describe");  // the summary line of the last tick: where the player stands
        HarnessResult r = run(args);
        EXPECT_EQ(r.exitCode, 0) << f.name << "\n" << r.err;
        p.log = r.out + r.err;
        EXPECT_EQ(p.log.find("[throw]"), std::string::npos) << f.name << "\n" << p.log;
        for (int t : f.dumpsAt) p.dumps[t] = readTextFile(dir_ / dumpName(t, "native"));
        const std::string last = std::to_string(p.playAt + f.ticks - 1) + " state=";
        for (const std::string& line : splitLines(r.out)) {
            if (line.rfind(last, 0) == 0) p.lastSummary = line;
        }
        return p;
    }
};

// A dumped integer: the dump writes values as 64-bit patterns, a negative
// int as its two's complement (-4 is 18446744073709551612).
int dumpedInt(const std::string& text) {
    return static_cast<int>(static_cast<int64_t>(std::stoull(text)));
}

int health(const std::string& dump) {
    const std::string v = dumpValue(dump, "e.health");
    return v.empty() ? -1 : dumpedInt(v);
}

// The two numbers after `key` ("player=" -> x, y) in a --describe line;
// {-1000, -1000} when the line has none.
std::pair<int, int> describedPair(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key);
    if (at == std::string::npos) return {-1000, -1000};
    const size_t x = at + 1 + key.size();
    const size_t comma = line.find(',', x);
    return {std::stoi(line.substr(x, comma - x)), std::stoi(line.substr(comma + 1))};
}

int field(const std::map<std::string, std::string>& actor, const std::string& key) {
    auto it = actor.find(key);
    return it == actor.end() ? -1 : dumpedInt(it->second);
}

// The frame counter of the third cinematic of the level's table (level 4:
// id 19, the floating boss's closing cinematic), from the dumped array of
// counters ("hash [-1,-1,4]").
int closingFrame(const std::string& dump) {
    const std::string frames = dumpValue(dump, "e.cX");
    const size_t second = frames.find(',', frames.find(',') + 1);
    if (second == std::string::npos) return -100;
    return std::stoi(frames.substr(second + 1));
}

TEST_F(FightsHarness, SoldierFlyerAndEveryBossHurtThePlayer) {
    for (const Blow& b : blows()) {
        const Played p = play(b.run);
        const int hitAt = b.run.dumpsAt[1];
        const std::string& before = p.dumps.at(hitAt - 1);
        const std::string& after = p.dumps.at(hitAt);
        EXPECT_EQ(dumpValue(after, "e.state"), "8") << b.run.name;
        EXPECT_EQ(dumpValue(after, "e.levelIndex"), std::to_string(b.run.level)) << b.run.name;
        EXPECT_EQ(health(before), kFullHealth) << b.run.name;
        EXPECT_LT(health(after), kFullHealth) << b.run.name;
        EXPECT_GT(health(after), 0) << b.run.name;
        const std::map<std::string, std::string> attacker = dumpedActor(after, b.type, b.uid);
        ASSERT_FALSE(attacker.empty()) << b.run.name;
        EXPECT_EQ(field(attacker, "aq"), b.state) << b.run.name;
    }
}

TEST_F(FightsHarness, TheBeamEyeBossIsStruckWhileStuckSpinsAndFalls) {
    const Played p = play(kEyeFight);
    const int twoThirds = kEyeBossHp * 2 / 3;
    // Stuck on the floor after a missed drop: struck, above two thirds.
    std::map<std::string, std::string> boss = dumpedActor(p.dumps.at(190), 8, kEyeBossUid);
    ASSERT_FALSE(boss.empty());
    EXPECT_EQ(field(boss, "aq"), 109);
    EXPECT_LT(field(boss, "as"), kEyeBossHp);
    EXPECT_GE(field(boss, "as"), twoThirds);
    // Below two thirds it rises on a turn about a centre (its start point
    // kept in `points`): 10 degrees on the first tick, 2 a tick after.
    boss = dumpedActor(p.dumps.at(300), 8, kEyeBossUid);
    EXPECT_EQ(field(boss, "aq"), 110);
    EXPECT_LT(field(boss, "as"), twoThirds);
    EXPECT_NE(boss["n"].find('['), std::string::npos) << boss["n"];
    boss = dumpedActor(p.dumps.at(330), 8, kEyeBossUid);
    EXPECT_EQ(field(boss, "aq"), 110);
    EXPECT_EQ(field(boss, "aB"), 5);  // the step: 5 / 2 = 2 degrees
    EXPECT_GT(field(boss, "fu"), 10);  // rightBound: the angle
    EXPECT_LE(field(boss, "fu"), 120);
    // Below two thirds its cycle has the beam, which hurts the player.
    boss = dumpedActor(p.dumps.at(420), 8, kEyeBossUid);
    EXPECT_EQ(field(boss, "aq"), 104);
    EXPECT_LT(health(p.dumps.at(420)), kFullHealth);
    // Defeated: the defeat event (modal 13) runs.
    boss = dumpedActor(p.dumps.at(890), 8, kEyeBossUid);
    EXPECT_EQ(field(boss, "aq"), 3);
    EXPECT_EQ(dumpValue(p.dumps.at(890), "e.modalActive"), "1");
    EXPECT_EQ(dumpValue(p.dumps.at(890), "e.bJ"), "13");
    // Gone, the current boss cleared, its ten large coins left behind, the
    // player alive.
    const std::string& end = p.dumps.at(999);
    EXPECT_TRUE(dumpedActor(end, 8, kEyeBossUid).empty());
    EXPECT_EQ(dumpValue(end, "b.E"), "0");
    int coins = 0;
    for (auto& [slot, a] : dumpedActors(end)) coins += a["type"] == "35" && a["animationId"] == "5" ? 1 : 0;
    EXPECT_EQ(coins, 10);
    EXPECT_GT(health(end), 0);
    EXPECT_EQ(dumpValue(end, "e.state"), "8");
}

TEST_F(FightsHarness, TheFloatingBossEndsThroughItsClosingCinematic) {
    const Played p = play(kFloatingFight);
    // On the floor after its beams, struck by the player.
    std::map<std::string, std::string> boss = dumpedActor(p.dumps.at(760), 100, kFloatingBossUid);
    ASSERT_FALSE(boss.empty());
    EXPECT_EQ(field(boss, "aq"), 104);
    EXPECT_LT(field(boss, "as"), 300);
    // Its hit points spent: state 3 while cinematic 19 (the level table's
    // third) plays.
    const std::string& closing = p.dumps.at(835);
    boss = dumpedActor(closing, 100, kFloatingBossUid);
    EXPECT_EQ(field(boss, "aq"), 3);
    EXPECT_LE(field(boss, "as"), 0);
    const std::string ids = dumpValue(closing, "e.cW");
    EXPECT_NE(ids.find("[1,2,19]"), std::string::npos) << ids;
    const int frame = closingFrame(closing);
    EXPECT_GE(frame, 0);  // running (-1: idle, -2: ended)
    EXPECT_LT(frame, 20);
    // After it: the boss has left, the current boss is cleared, the
    // cinematic has ended (-2), and the player, hurt by the beams, plays on.
    const std::string& end = p.dumps.at(869);
    EXPECT_TRUE(dumpedActor(end, 100, kFloatingBossUid).empty());
    EXPECT_EQ(dumpValue(end, "b.E"), "0");
    EXPECT_EQ(closingFrame(end), -2);
    EXPECT_EQ(dumpValue(end, "e.state"), "8");
    EXPECT_LT(health(end), kFullHealth);
    EXPECT_GT(health(end), 0);
}

TEST_F(FightsHarness, ThePlayerDiesUnderTheBeamEyeBossAndContinues) {
    const Played p = play(kDeath);
    // Standing under the boss: its drops kill the player; the death screen.
    const std::string& dead = p.dumps.at(kDeathScreenAt);
    EXPECT_EQ(dumpValue(dead, "e.state"), "12");
    EXPECT_EQ(health(dead), 0);
    std::map<std::string, std::string> boss = dumpedActor(dead, 8, kEyeBossUid);
    ASSERT_FALSE(boss.empty());
    EXPECT_EQ(field(boss, "as"), kEyeBossHp);
    // Continued: level 6 again with the health full, the boss back at its
    // home at the start of its fight. No save point was reached, so the
    // level spawns afresh (no checkpoint block is read) and the boss takes
    // up its pattern (102) a few ticks in, as at the level's first start.
    for (int t : {kDeathScreenAt + 16, kDeathScreenAt + 19}) {
        const std::string& again = p.dumps.at(t);
        EXPECT_EQ(dumpValue(again, "e.state"), "8") << t;
        EXPECT_EQ(dumpValue(again, "e.levelIndex"), "6") << t;
        EXPECT_EQ(health(again), kFullHealth) << t;
        boss = dumpedActor(again, 8, kEyeBossUid);
        ASSERT_FALSE(boss.empty()) << t;
        EXPECT_EQ(field(boss, "as"), kEyeBossHp) << t;
        EXPECT_EQ(field(boss, "aq"), t == kDeathScreenAt + 16 ? 0 : 102) << t;  // as spawned, then its pattern
        EXPECT_EQ(field(boss, "positionX"), 170) << t;
    }
    // Entered from the hidden level select, the level has no checkpoint: the
    // player stands where the level starts it, (40, 319), in view (the view
    // is 240 x 320 from the camera's corner), a few ticks after the continue.
    const auto [px, py] = describedPair(p.lastSummary, "player=");
    const auto [cx, cy] = describedPair(p.lastSummary, "camera=");
    EXPECT_EQ(px, 40) << p.lastSummary;
    EXPECT_EQ(py, 319) << p.lastSummary;
    EXPECT_TRUE(px >= cx && px < cx + 240 && py >= cy && py <= cy + 320) << p.lastSummary;
}

// Every run above, natively and with the Windows harness under Wine: the
// same traces and dumps.
TEST_F(FightsHarness, WindowsBuildPlaysTheSameFights) {
    const std::filesystem::path exe = windowsHarness();
    if (exe.empty()) GTEST_SKIP() << "no Windows harness under Wine (set DKV_WINDOWS_BUILD_DIR)";
    std::vector<FightRun> runs = {kEyeFight, kFloatingFight, kDeath};
    for (const Blow& b : blows()) runs.push_back(b.run);
    const KeptWineServer server(*this);
    for (const FightRun& f : runs) {
        int playAt = 0;
        std::ofstream(dir_ / "script.txt") << scriptOf(f, &playAt);
        HarnessResult native = run(argsOf(f, playAt, "native"));
        ASSERT_EQ(native.exitCode, 0) << f.name << "\n" << native.err;
        HarnessResult windows = runUnderWine(exe, argsOf(f, playAt, "windows"));
        ASSERT_EQ(windows.exitCode, 0) << f.name << "\n" << windows.err;
        const std::string trace = readTextFile(dir_ / "trace-native.txt");
        EXPECT_EQ(splitLines(trace).size(), static_cast<size_t>(playAt + f.ticks)) << f.name;
        EXPECT_EQ(readTextFile(dir_ / "trace-windows.txt"), trace) << f.name;
        for (int t : f.dumpsAt) {
            EXPECT_EQ(readTextFile(dir_ / dumpName(t, "windows")), readTextFile(dir_ / dumpName(t, "native")))
                << f.name << " at " << t;
        }
    }
}

}  // namespace
}  // namespace dkv::test
