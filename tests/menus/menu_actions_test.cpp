// Menu actions through the bridge: the two-step select, the softkeys, the
// yes/no box, new game, continue, world map, options; and the pause menu.
#include <string>
#include <vector>

#include "game/flow/options_menu.h"
#include "game/flow/pause_menu.h"
#include "game/flow/progress_record.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/empty_scene.h"

namespace dkv::test {
namespace {

// Record with a checkpoint on `level`, `finished` or not.
std::vector<uint8_t> recordAt(int level, int maxUnlocked, bool finished) {
    std::vector<uint8_t> r(kRecordLength, 0);
    r[14] = static_cast<uint8_t>(level);
    r[15] = static_cast<uint8_t>(maxUnlocked);
    putLE16(r, 16, 5);
    putLE16(r, 24, finished ? 1 : 0);
    putLE16(r, 36, 2);
    putLE16(r, 64, 80);   // max health
    putLE16(r, 66, 70);   // health
    putLE16(r, 70, 90);   // max magic
    putLE16(r, 72, 50);   // magic
    r[76] = 0x39;         // points 1337
    r[77] = 0x05;
    r[802] = 1;
    return r;
}

class MenuActions : public MenuGame {};

TEST_F(MenuActions, SelectTwiceQuicklyActsOnce) {
    bootToMenu(false);
    goTo(6);
    ASSERT_FALSE(Game::s_soundOn);
    tap(kKeyFire);
    tap(kKeyFire);  // during the select animation: lost
    ticks(8);
    EXPECT_TRUE(Game::s_soundOn);
    // Switched on in the main menu: the menu music, looped.
    ASSERT_FALSE(fakeHost().sounds.empty());
    EXPECT_EQ(fakeHost().sounds.back().loopCount, -1);
    EXPECT_EQ(Game::state, GS_MAIN_MENU);
}

TEST_F(MenuActions, ActionWaitsForTheSelectAnimation) {
    bootToMenu(false);
    goTo(6);
    tap(kKeyFire);
    EXPECT_TRUE(Game::s_selectAnim);
    EXPECT_FALSE(Game::s_soundOn);
    ticks(8);
    EXPECT_FALSE(Game::s_selectAnim);
    EXPECT_FALSE(Game::s_selectDone);
    EXPECT_TRUE(Game::s_uiAnimIdle);
    EXPECT_TRUE(Game::s_soundOn);
}

TEST_F(MenuActions, RightSoftkeyInTheMainMenuAnimatesAndDoesNothing) {
    bootToMenu(false);
    const int32_t selection = Game::s_menuSelection;
    tap(kKeyRightSoftkey);
    EXPECT_TRUE(Game::s_rightSoftkeyAnim);
    ticks(8);
    EXPECT_FALSE(Game::s_rightSoftkeyAnim);
    EXPECT_FALSE(Game::s_rightSoftkeyDone);
    EXPECT_EQ(Game::state, GS_MAIN_MENU);
    EXPECT_EQ(Game::s_menuSelection, selection);
}

TEST_F(MenuActions, ExitAsksAndNoKeepsTheMenu) {
    bootToMenu(false);
    tap(kKeyLeft);  // 1 -> 9 (exit)
    ASSERT_EQ(currentItem(), 9);
    select();
    EXPECT_TRUE(Game::s_confirmOpen);
    EXPECT_EQ(Game::s_confirmKind, 6);
    tap(kKeyRight);  // no navigation while the box is open
    EXPECT_EQ(currentItem(), 9);
    answer(false);
    EXPECT_FALSE(Game::s_confirmOpen);
    EXPECT_EQ(Game::s_confirmKind, 0);
    EXPECT_EQ(Game::state, GS_MAIN_MENU);
    EXPECT_FALSE(isGameFinished());
}

TEST_F(MenuActions, ExitYesSavesALoadedRecordAndFinishes) {
    fakeHost().saves[kSaveName] = recordAt(2, 3, false);
    bootToMenu(false);
    tap(kKeyLeft);
    tap(kKeyLeft);
    ASSERT_EQ(currentItem(), 9);
    select();
    ASSERT_TRUE(Game::s_confirmOpen);
    fakeHost().saveWrites.clear();
    gameKeyPressed(kKeyLeftSoftkey);
    tickGame();
    gameKeyReleased(kKeyLeftSoftkey);
    for (int i = 0; i < 10 && !isGameFinished(); ++i) tickGame();
    EXPECT_TRUE(isGameFinished());
    ASSERT_EQ(fakeHost().saveWrites.size(), 1u);
    EXPECT_EQ(savedRecord(), recordAt(2, 3, false));
}

TEST_F(MenuActions, NewGameWithoutASaveGoesStraightToTheStory) {
    bootToMenu(false);
    select();
    EXPECT_EQ(Game::state, GS_STORY);
    EXPECT_FALSE(Game::s_confirmOpen);
    EXPECT_TRUE(fakeHost().saveWrites.empty());
}

TEST_F(MenuActions, NewGameOverASaveAsksThenWritesTheNewGameRecord) {
    fakeHost().saves[kSaveName] = recordAt(4, 6, false);
    bootToMenu(false);
    tap(kKeyLeft);  // continue -> new game
    ASSERT_EQ(currentItem(), 1);
    select();
    ASSERT_TRUE(Game::s_confirmOpen);
    EXPECT_EQ(Game::s_confirmKind, 7);
    answer(true);
    EXPECT_EQ(Game::state, GS_STORY);
    std::vector<uint8_t> r = savedRecord();
    ASSERT_EQ(r.size(), static_cast<size_t>(kRecordLength));
    for (size_t i = 0; i < r.size(); ++i) {
        const int expected = i == 36 ? 1 : (i == 64 || i == 66 || i == 70 || i == 72) ? 60 : 0;
        EXPECT_EQ(r[i], expected) << "byte " << i;
    }
    EXPECT_EQ(Game::levelIndex, 0);
    EXPECT_EQ(Game::maxUnlockedLevel, 0);
    EXPECT_EQ(Game::health, 60);
    EXPECT_EQ(Game::s_points, 0);
    EXPECT_EQ(Actor::s_upgradeTrack1[0], 1);
}

// A left-softkey press on About (which has no left label) is not kept as
// the answer of the next yes/no box.
struct AfterAboutCase {
    const char* name;
    int item;
    int32_t kind;
};

class LeftSoftkeyOnAbout : public MenuActions, public ::testing::WithParamInterface<AfterAboutCase> {};

TEST_P(LeftSoftkeyOnAbout, IsNotTakenAsYesByTheNextBox) {
    const std::vector<uint8_t> saved = recordAt(4, 6, false);
    fakeHost().saves[kSaveName] = saved;
    bootToMenu(false);
    goTo(8);
    select();
    ASSERT_EQ(Game::state, GS_ABOUT);
    tap(kKeyLeftSoftkey);
    EXPECT_FALSE(Game::s_leftSoftkeyAnim);
    ticks(6);
    tapUntilLeaves(kKeyRightSoftkey, GS_ABOUT);
    ASSERT_EQ(Game::state, GS_MAIN_MENU);
    ticks(6);
    goTo(GetParam().item);
    select();
    ticks(10);
    EXPECT_TRUE(Game::s_confirmOpen);
    EXPECT_EQ(Game::s_confirmKind, GetParam().kind);
    EXPECT_EQ(Game::state, GS_MAIN_MENU);
    EXPECT_FALSE(isGameFinished());
    EXPECT_EQ(savedRecord(), saved);
    answer(false);  // the box is answered: nothing left open for the next test
    EXPECT_FALSE(Game::s_confirmOpen);
}

INSTANTIATE_TEST_SUITE_P(Boxes, LeftSoftkeyOnAbout,
                         ::testing::Values(AfterAboutCase{"NewGameOverASave", 1, 7}, AfterAboutCase{"Exit", 9, 6}),
                         [](const ::testing::TestParamInfo<AfterAboutCase>& i) { return std::string(i.param.name); });

struct ContinueCase {
    const char* name;
    int level;
    bool finished;
    int expectedLevel;
    bool fromSave;
};

class ContinueGame : public MenuActions, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(ContinueGame, LoadsTheSavedOrNextLevel) {
    const ContinueCase& c = GetParam();
    fakeHost().saves[kSaveName] = recordAt(c.level, 10, c.finished);
    bootToMenu(false);
    ASSERT_EQ(currentItem(), 2);
    select();
    EXPECT_EQ(Game::state, GS_LOADING);
    EXPECT_EQ(Game::levelIndex, c.expectedLevel);
    EXPECT_EQ(Game::maxUnlockedLevel, 10);
    EXPECT_EQ(Game::s_continueFromSave, c.fromSave);
    // Continue sets s_levelFinished from the record; the first load step,
    // which runs within these frames, clears it again.
    EXPECT_FALSE(Game::s_levelFinished);
    // The checkpoint's progress.
    EXPECT_EQ(Game::maxHealth, 80);
    EXPECT_EQ(Game::health, 70);
    EXPECT_EQ(Game::maxMagic, 90);
    EXPECT_EQ(Game::magic, 50);
    EXPECT_EQ(Game::s_points, 1337);
    EXPECT_EQ(Actor::s_upgradeTrack1[0], 2);
}

INSTANTIATE_TEST_SUITE_P(Records, ContinueGame,
                         ::testing::Values(ContinueCase{"AtTheCheckpoint", 3, false, 3, true},
                                           ContinueCase{"NextLevelAfterAFinishedOne", 3, true, 4, false},
                                           ContinueCase{"LastLevelFinished", 10, true, 10, true}),
                         [](const ::testing::TestParamInfo<ContinueCase>& i) { return std::string(i.param.name); });

TEST_F(MenuActions, WorldMapTakesTheRecordsLevels) {
    fakeHost().saves[kSaveName] = recordAt(5, 7, false);
    bootToMenu(false);
    goTo(3);
    Actor::s_formOwned[1] = 1;
    select();
    EXPECT_EQ(Game::state, GS_WORLD_MAP);
    EXPECT_EQ(Game::levelIndex, 5);
    EXPECT_EQ(Game::maxUnlockedLevel, 7);
    // The map opens on the record's level, in its area (levels 5 and 6).
    EXPECT_EQ(Game::s_mapSelectedLevel, 5);
    EXPECT_EQ(Game::s_mapArea, 13);
    EXPECT_TRUE(Game::s_skipPlayerRestore);
    EXPECT_EQ(Actor::s_formOwned[0] | Actor::s_formOwned[1] | Actor::s_formOwned[2], 0);
    EXPECT_EQ(Game::health, 70);
}

// After the last level: finishing level 10 opens every node (11), and a save
// on the final level stores 16. Continue and the world map take both as they
// are, from a record written by the game itself.
TEST_F(MenuActions, ProgressAfterTheLastLevelSurvivesASave) {
    fakeHost().saves[kSaveName] = recordAt(10, 10, true);
    bootToMenu(false);
    Game::levelIndex = 16;
    Game::maxUnlockedLevel = 11;
    writeSaveRecord();
    syncSaveRecord(true);
    const std::vector<uint8_t> saved = savedRecord();
    ASSERT_EQ(saved.size(), static_cast<size_t>(kRecordLength));
    EXPECT_EQ(saved[14], 16);
    EXPECT_EQ(saved[15], 11);

    for (int item : {2, 3}) {  // continue, world map
        SCOPED_TRACE(item);
        resetBridge();
        bootToMenu(false);
        Game::levelIndex = 0;
        Game::maxUnlockedLevel = 0;
        goTo(item);
        select();
        EXPECT_EQ(Game::state, item == 2 ? GS_LOADING : GS_WORLD_MAP);
        EXPECT_EQ(Game::levelIndex, 16);
        EXPECT_EQ(Game::maxUnlockedLevel, 11);
    }
}

struct EnterCase {
    const char* name;
    int item;
    int32_t state;
};

class MenuEnters : public MenuActions, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(MenuEnters, ItsState) {
    bootToMenu(true);
    goTo(GetParam().item);
    select();
    EXPECT_EQ(Game::state, GetParam().state);
    EXPECT_FALSE(Game::s_confirmOpen);
}

INSTANTIATE_TEST_SUITE_P(Items, MenuEnters,
                         ::testing::Values(EnterCase{"Help", 7, GS_HELP}, EnterCase{"About", 8, GS_ABOUT},
                                           EnterCase{"Options", 99, GS_OPTIONS}),
                         [](const ::testing::TestParamInfo<EnterCase>& i) { return std::string(i.param.name); });

TEST_F(MenuActions, OptionsRemembersTheMenu) {
    bootToMenu(true);
    goTo(99);
    select();
    EXPECT_EQ(Game::state, GS_OPTIONS);
    EXPECT_EQ(s_optionsReturnState, GS_MAIN_MENU);
    EXPECT_EQ(s_optionsPage, -1);
    EXPECT_EQ(Game::s_keysPressed | Game::s_keysHeld | Game::s_pendingPresses, 0);
}

// ---- pause menu (entered directly; play itself joins later) ----

class PauseMenu : public MenuGame {
protected:
    void enterPause(bool portMenus) {
        bootToMenu(portMenus);
        Game::levelIndex = 0;  // paused on the first level, whatever a test before left
        Game::player = make<Actor>();
        stageEmptyScene();
        Game::s_menuSelection = 0;
        setGameState(GS_PAUSE_MENU);
    }
};

TEST_F(PauseMenu, VerticalNavigationWraps) {
    enterPause(false);
    EXPECT_EQ(Game::s_menuId, 1);
    EXPECT_EQ(currentItem(), 12);
    tap(kKeyUp);
    EXPECT_EQ(currentItem(), 9);
    tap(kKeyDown);
    EXPECT_EQ(currentItem(), 12);
    tap(digitKey(8));
    EXPECT_EQ(currentItem(), 13);
    tap(digitKey(2));
    EXPECT_EQ(currentItem(), 12);
    tap(kKeyRight);  // horizontal keys do nothing here
    EXPECT_EQ(currentItem(), 12);
    // The previous item wins when both are pressed.
    gameKeyPressed(kKeyUp);
    gameKeyPressed(kKeyDown);
    tickGame();
    gameKeyReleased(kKeyUp);
    gameKeyReleased(kKeyDown);
    tickGame();
    EXPECT_EQ(currentItem(), 9);
}

TEST_F(PauseMenu, OptionsEntrySitsBeforeHelp) {
    enterPause(true);
    const std::vector<int> expected = {13, 6, 99, 7, 0, 9, 12};
    for (int item : expected) {
        tap(kKeyDown);
        EXPECT_EQ(currentItem(), item);
    }
}

TEST_F(PauseMenu, RightSoftkeyResumesPlay) {
    enterPause(false);
    tap(kKeyRightSoftkey);
    ticks(5);
    EXPECT_EQ(Game::state, GS_PLAYING);
}

TEST_F(PauseMenu, RestartAndQuitAskWithKindSix) {
    enterPause(false);
    tap(kKeyDown);
    ASSERT_EQ(currentItem(), 13);
    select();
    EXPECT_TRUE(Game::s_confirmOpen);
    EXPECT_EQ(Game::s_confirmKind, 6);
    tap(kKeyDown);  // no navigation under the box
    EXPECT_EQ(currentItem(), 13);
    answer(false);
    EXPECT_FALSE(Game::s_confirmOpen);
    EXPECT_EQ(Game::state, GS_PAUSE_MENU);

    tap(kKeyUp);
    tap(kKeyUp);  // 13 -> 12 -> 9 -> ... quit is 0, two above exit
    tap(kKeyUp);
    ASSERT_EQ(currentItem(), 0);
    select();
    ASSERT_TRUE(Game::s_confirmOpen);
    EXPECT_EQ(Game::s_confirmKind, 6);
    Game::s_collisionMap = newByteArray(4);
    answer(true);
    EXPECT_FALSE(Game::s_confirmOpen);
    EXPECT_EQ(Game::state, GS_MAIN_MENU);
    // The level is unloaded.
    EXPECT_FALSE(Game::player);
    EXPECT_FALSE(Game::s_collisionMap);
    ticks(2);  // the main menu reloads its title picture
    EXPECT_FALSE(Game::s_titleModuleImage.isNull());
}

TEST_F(PauseMenu, SoundOnPlaysTheSoundOnce) {
    enterPause(false);
    tap(kKeyDown);
    tap(kKeyDown);
    ASSERT_EQ(currentItem(), 6);
    fakeHost().sounds.clear();
    select();
    EXPECT_TRUE(Game::s_soundOn);
    ASSERT_EQ(fakeHost().sounds.size(), 1u);
    EXPECT_EQ(fakeHost().sounds.back().loopCount, 1);
    EXPECT_EQ(Game::state, GS_PAUSE_MENU);
}

TEST_F(PauseMenu, RestartYesReturnsToPlayWithFullHealth) {
    enterPause(false);
    // The level's object list: the player's record, from which the restart
    // makes the player again.
    const int8_t playerRecord[] = {6, 0, 0, 0, 0, 40, 0, 100, 0, 0, 0, 0, 0};
    Game::s_objectList = newByteArray(13);
    for (int32_t i = 0; i < 13; ++i) Game::s_objectList[i] = playerRecord[i];
    Game::maxHealth = 60;
    Game::health = 12;
    // The level was entered as a new game: no save point touched since, so
    // the restart takes no place from the progress record.
    Game::s_skipPlayerRestore = true;
    tap(kKeyDown);
    select();
    answer(true);
    EXPECT_EQ(Game::state, GS_PLAYING);
    EXPECT_EQ(Game::health, Game::maxHealth);
    // The player is made again from the level's record.
    ASSERT_TRUE(Game::player);
    EXPECT_EQ(Game::player->positionX, 40);
}

}  // namespace
}  // namespace dkv::test
