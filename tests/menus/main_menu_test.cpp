// Main menu through the bridge: table choice, navigation with its wrap and
// caption skips, the hidden access sequence and level select.
#include <string>
#include <vector>

#include "game/flow/main_menu.h"
#include "tests/menus/menu_fixture.h"

namespace dkv::test {
namespace {

std::vector<uint8_t> recordWithCheckpoint(int checkpoint) {
    std::vector<uint8_t> r(kRecordLength, 0);
    r[14] = 2;
    r[15] = 3;
    putLE16(r, 16, checkpoint);
    putLE16(r, 64, 60);
    putLE16(r, 66, 60);
    return r;
}

struct NavCase {
    const char* name;
    bool portMenus;
    bool savedGame;
    int startItem;
    std::string keys;           // 'R' right, 'L' left, 'r' key 6, 'l' key 4
    std::vector<int> expected;  // item after each key
};

class MainMenuNavigation : public MenuGame, public ::testing::WithParamInterface<NavCase> {};

TEST_P(MainMenuNavigation, StepsWrapAndSkipCaptions) {
    const NavCase& c = GetParam();
    if (c.savedGame) fakeHost().saves[kSaveName] = recordWithCheckpoint(5);
    bootToMenu(c.portMenus);
    EXPECT_EQ(Game::s_menuId, c.savedGame ? 2 : 0);
    EXPECT_EQ(currentItem(), c.startItem);
    for (size_t i = 0; i < c.keys.size(); ++i) {
        const char k = c.keys[i];
        const int32_t code = k == 'R' ? kKeyRight : k == 'L' ? kKeyLeft : k == 'r' ? digitKey(6) : digitKey(4);
        Game::s_menuFrame = 7;
        tap(code);
        EXPECT_EQ(currentItem(), c.expected[i]) << "after key " << i << " '" << k << "'";
        // The step comes after this frame's bar and restarts its counter.
        EXPECT_EQ(Game::s_menuFrame, 0) << i;
    }
    EXPECT_EQ(Game::state, GS_MAIN_MENU);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, MainMenuNavigation,
    ::testing::Values(
        // name, port menus, saved game, first item, keys, items
        NavCase{"Plain", false, false, 1, "RRRRRLLLLL", {6, 7, 8, 9, 1, 9, 8, 7, 6, 1}},
        NavCase{"PlainDigits", false, false, 1, "rlll", {6, 1, 9, 8}},
        NavCase{"PlainOptions", true, false, 1, "RRRLLLL", {6, 99, 7, 99, 6, 1, 9}},
        NavCase{"Saved", false, true, 2, "RRLLLLR", {3, 6, 3, 2, 1, 9, 1}},
        NavCase{"SavedOptions", true, true, 2, "RRRLLL", {3, 6, 99, 6, 3, 2}}),
    [](const ::testing::TestParamInfo<NavCase>& i) { return std::string(i.param.name); });

TEST_F(MenuGame, NoCheckpointMeansNoContinue) {
    fakeHost().saves[kSaveName] = recordWithCheckpoint(0);
    bootToMenu(false);
    EXPECT_TRUE(Game::saveLoaded);
    EXPECT_EQ(Game::s_menuId, 0);
    EXPECT_EQ(Game::s_menuSelection, 0);
}

TEST_F(MenuGame, SoundItemTextFollowsTheSetting) {
    bootToMenu(false);
    Game::s_soundOn = false;
    EXPECT_EQ(toUtf8(menuBarText(6)), "SOUND: OFF");
    Game::s_soundOn = true;
    EXPECT_EQ(toUtf8(menuBarText(6)), "SOUND: ON");
    EXPECT_EQ(toUtf8(menuBarText(99)), "OPTIONS");
    EXPECT_EQ(toUtf8(menuBarText(9)), "EXIT");
}

struct SequenceCase {
    const char* name;
    std::string keys;  // digits; '.' = ten frames without a key
    bool unlocked;
};

class HiddenSequence : public MenuGame, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(HiddenSequence, UnlocksOnlyOnTheExactSequence) {
    bootToMenu(false);
    const int32_t item = currentItem();
    for (char k : GetParam().keys) {
        if (k == '.') {
            ticks(10);
        } else {
            tap(digitKey(k - '0'));
        }
    }
    EXPECT_EQ(Game::s_hiddenMode, GetParam().unlocked);
    // Key 4 steps left, except as the completing key (all masks cleared).
    if (GetParam().unlocked) {
        EXPECT_EQ(currentItem(), item);
    }
    EXPECT_EQ(Game::state, GS_MAIN_MENU);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HiddenSequence,
    ::testing::Values(SequenceCase{"Exact", "3224", true},
                      SequenceCase{"PausesKeepProgress", "3.2..2.4", true},
                      SequenceCase{"WrongKeyRestarts", "32124", false},
                      SequenceCase{"WrongKeyIsNotAFirstKey", "323224", false},
                      SequenceCase{"AfterAWrongStart", "13224", true},
                      SequenceCase{"Incomplete", "322", false}),
    [](const ::testing::TestParamInfo<SequenceCase>& i) { return std::string(i.param.name); });

TEST_F(MenuGame, HiddenLevelSelectStaysWithinTheLevels) {
    bootToMenu(false);
    for (char d : std::string("3224")) tap(digitKey(d - '0'));
    ASSERT_TRUE(Game::s_hiddenMode);
    Game::levelIndex = 9;
    tap(digitKey(0));
    EXPECT_EQ(Game::levelIndex, 10);
    tap(digitKey(0));
    EXPECT_EQ(Game::levelIndex, 0);
    Game::levelIndex = 14;  // anything above 10 falls back to 0 on the next frame
    ticks(1);
    EXPECT_EQ(Game::levelIndex, 0);
    tap(digitKey(0));
    tap(digitKey(0));
    EXPECT_EQ(Game::levelIndex, 2);

    const size_t writes = fakeHost().saveWrites.size();
    tap(kKeyStar);
    EXPECT_EQ(Game::state, GS_LOADING);
    EXPECT_EQ(Game::levelIndex, 2);
    EXPECT_TRUE(Game::s_titleModuleImage.isNull());
    EXPECT_EQ(fakeHost().saveWrites.size(), writes);  // the record is not touched
}

TEST_F(MenuGame, StarDoesNothingWithoutTheHiddenMode) {
    bootToMenu(false);
    tap(kKeyStar);
    ticks(3);
    EXPECT_EQ(Game::state, GS_MAIN_MENU);
}

}  // namespace
}  // namespace dkv::test
