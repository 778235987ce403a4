// The end of the game played in the harness program: on generated level 10
// the player steps into the chain fight and stands through it until the
// fight moves on to arena B, then walks right into the trigger at the map's
// right edge, whose cinematic starts the white flash (modal event 17); after
// its 20 frames the level ends and level 16 loads; there the trigger at the
// player's start shows the closing card (modal event 18) for its 100 frames,
// and the About screen follows. The Windows build under Wine plays it to the
// same trace and dump.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

constexpr int kMainMenu = 2;
constexpr int kPlaying = 8;
constexpr int kLoading = 9;
constexpr int kAbout = 6;
constexpr int kTicksOfPlay = 1500;
constexpr int kWalkRightAt = 950;  // of play: the fight has moved on by then

// Level 10: a step into arena A, standing through the fight, then a walk
// right in arena B; fire every ten ticks from then on answers the loading
// screen of level 16 whenever it waits (in play and on About it changes
// nothing that is checked).
std::string endingScript(int* playAt) {
    std::string s = levelSelectScript(10, playAt);
    const int p = *playAt;
    s += std::to_string(p) + " + " + std::to_string(phone::Right) + "\n";
    s += std::to_string(p + 30) + " - " + std::to_string(phone::Right) + "\n";
    s += std::to_string(p + kWalkRightAt) + " + " + std::to_string(phone::Right) + "\n";
    s += std::to_string(p + kWalkRightAt + 150) + " - " + std::to_string(phone::Right) + "\n";
    for (int t = p + kWalkRightAt + 150; t < p + kTicksOfPlay; t += 10) s += tapAt(t, phone::Fire);
    return s;
}

// The states of a run as (state, first tick) runs from `from` on.
std::vector<std::pair<int, int>> stateRuns(const std::vector<int>& states, int from) {
    std::vector<std::pair<int, int>> runs;
    for (int t = from; t < static_cast<int>(states.size()); ++t) {
        if (runs.empty() || runs.back().first != states[static_cast<size_t>(t)]) runs.push_back({states[t], t});
    }
    return runs;
}

class EndingHarness : public HarnessProcessTest {};

TEST_F(EndingHarness, LevelTenEndsInTheFlashAndLevelSixteenInTheClosingCardThenAbout) {
    int playAt = 0;
    const std::string script = endingScript(&playAt);
    const int ticks = playAt + kTicksOfPlay;
    HarnessResult r = runScript(script, ticks, {"--trace-throws", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ((r.out + r.err).find("[throw]"), std::string::npos) << r.out << r.err;
    ASSERT_EQ(r.states.size(), static_cast<size_t>(ticks));
    // Play on level 10, the loading of level 16, play there, then About.
    const std::vector<std::pair<int, int>> runs = stateRuns(r.states, playAt);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].first, kPlaying);
    EXPECT_EQ(runs[1].first, kLoading);
    EXPECT_EQ(runs[2].first, kPlaying);
    EXPECT_EQ(runs[3].first, kAbout);
    const int flashEnd = runs[1].second;      // the first tick of the loading
    const int closingStart = runs[2].second;  // the first tick of play on level 16
    const int aboutAt = runs[3].second;
    // The card shows for 100 frames after the first tick of play starts it.
    EXPECT_GE(aboutAt - closingStart, 100);
    EXPECT_LE(aboutAt - closingStart, 104);

    // Dumps: the last tick of the flash, the middle of the card, About.
    const int inFlash = flashEnd - 1;
    const int inCard = closingStart + 50;
    const int last = ticks - 1;
    HarnessResult d = runScript(script, ticks,
                                {"--dump", std::to_string(inFlash), "flash.txt", "--dump", std::to_string(inCard),
                                 "card.txt", "--dump", std::to_string(last), "about.txt"});
    ASSERT_EQ(d.exitCode, 0) << d.err;
    const std::string flash = readTextFile(dir_ / "flash.txt");
    EXPECT_EQ(dumpValue(flash, "e.levelIndex"), "10");
    EXPECT_EQ(dumpValue(flash, "e.modalActive"), "1");
    EXPECT_EQ(dumpValue(flash, "e.bJ"), "17");
    const std::string card = readTextFile(dir_ / "card.txt");
    EXPECT_EQ(dumpValue(card, "e.state"), std::to_string(kPlaying));
    EXPECT_EQ(dumpValue(card, "e.levelIndex"), "16");
    EXPECT_EQ(dumpValue(card, "e.modalActive"), "1");
    EXPECT_EQ(dumpValue(card, "e.bJ"), "18");
    const std::string about = readTextFile(dir_ / "about.txt");
    EXPECT_EQ(dumpValue(about, "e.state"), std::to_string(kAbout));
    EXPECT_EQ(dumpValue(about, "e.maxUnlockedLevel"), "11");  // level 10 finished
}

// Continue after the end of the game. The record stored at the end of level
// 10's flash is finished and keeps the checkpoint of the save point touched
// last: here level 0's at its right end (the kit's save point, UID 1200, and
// the place it stores for a player jumping into it), given as the record the
// run starts with. The hidden level select, the ending, About, back to the
// main menu and Continue: level 10 plays again from its start, not at level
// 0's place, with the finished flag cleared for play, and the watch line
// shows no checkpoint of the level.
TEST_F(EndingHarness, ContinueAfterTheEndStartsLevelTenAtItsBeginning) {
    std::vector<char> record(1741, 0);
    const auto put16 = [&](size_t at, int v) {
        record[at] = static_cast<char>(v & 0xFF);
        record[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    record[15] = 1;
    put16(16, 1201);
    put16(18, 703);
    put16(20, 237);
    put16(36, 1);
    for (size_t at : {64, 66, 70, 72}) put16(at, 60);
    {
        std::ofstream out(dir_ / "in.sav", std::ios::binary);
        out.write(record.data(), static_cast<std::streamsize>(record.size()));
    }
    int playAt = 0;
    std::string script = endingScript(&playAt);
    // Each key acts only in its state: back from About, Continue (the cursor
    // of the main menu with a saved game starts on it), the loading screen.
    const int from = playAt + kTicksOfPlay;
    for (int t = from; t < from + 400; t += 10) {
        int at = t;
        for (const auto& [state, key] : {std::pair{kAbout, phone::SoftRight}, {kMainMenu, phone::Fire},
                                         {kLoading, phone::Fire}}) {
            script += std::to_string(at) + " " + std::to_string(state) + "+ " + std::to_string(key) + "\n" +
                      std::to_string(at + 1) + " - " + std::to_string(key) + "\n";
            at += 3;
        }
    }
    const int ticks = from + 500;
    HarnessResult r = runScript(script, ticks, {"--save-in", "in.sav", "--watch", "watch.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The first tick of play after About.
    bool aboutSeen = false;
    std::vector<std::string> entry;
    for (const std::string& line : splitLines(readTextFile(dir_ / "watch.txt"))) {
        std::istringstream in(line);
        std::vector<std::string> f{std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
        ASSERT_EQ(f.size(), 22u) << line;
        if (f[1] == std::to_string(kAbout)) aboutSeen = true;
        if (aboutSeen && f[1] == std::to_string(kPlaying)) {
            entry = f;
            break;
        }
    }
    ASSERT_TRUE(aboutSeen);
    ASSERT_FALSE(entry.empty()) << "no play after About";
    EXPECT_EQ(entry[2], "10");
    // The player at the level's start (40, 319), no checkpoint of the level.
    EXPECT_EQ(entry[8] + " " + entry[9], "40 319");
    EXPECT_EQ(entry[10] + " " + entry[11], "40 319");
    EXPECT_EQ(entry[12] + " " + entry[13], "- -");
    // The record as the flash stored it: level 10, level 0's checkpoint and
    // place, finished.
    EXPECT_EQ(entry[17] + " " + entry[18] + " " + entry[19] + " " + entry[20] + " " + entry[21], "10 1201 703 237 1");
    const int entryTick = std::stoi(entry[0]);
    HarnessResult d = runScript(script, entryTick + 1, {"--save-in", "in.sav", "--dump", std::to_string(entryTick), "entry.txt"});
    ASSERT_EQ(d.exitCode, 0) << d.err;
    const std::string dump = readTextFile(dir_ / "entry.txt");
    EXPECT_EQ(dumpValue(dump, "e.levelIndex"), "10");
    EXPECT_EQ(dumpValue(dump, "e.bh"), "0");  // the finished flag
}

TEST_F(EndingHarness, WindowsBuildPlaysTheSameEnding) {
    int playAt = 0;
    const std::string script = endingScript(&playAt);
    if (windowsHarness().empty()) GTEST_SKIP() << "no Windows harness under Wine (set DKV_WINDOWS_BUILD_DIR)";
    const KeptWineServer server(*this);
    expectSameTraceUnderWine(script, playAt + kTicksOfPlay);
}

}  // namespace
}  // namespace dkv::test
