/*
 * Checks the first tick that leaves GS_INIT, then setGameState's shared tail and the entry actions
 * it runs for each target state. Tests place the game in a source state with enterDirectly, which
 * runs no entry actions, then call setGameState. They inspect the statics it sets: state and
 * previousState, stateFrame, key masks, menu ids, softkey flags, sounds sent to the fake host and
 * the shared random generator. When an entry needs data that is absent, such as a player for the
 * return to play or a long enough text table for About, setGameState throws JavaThrow and leaves
 * the state unchanged.
 */
#include "game/flow/progress_record.h"
#include "game/flow/sound_control.h"
#include "runtime/random.h"
#include "runtime/string.h"
#include "tests/bridge/bridge_fixture.h"

namespace dkv::test {
namespace {

// The switching tick builds the 52 frame sheets and records GS_INIT as the previous state, but
// runs no boot frame. Boot's first frame is the next tick.
TEST_F(BridgeTest, FirstTickBuildsTheSpriteTableAndEntersBoot) {
    EXPECT_EQ(Game::state, GS_INIT);
    tickGame();
    EXPECT_EQ(Game::state, GS_BOOT);
    EXPECT_EQ(Game::previousState, GS_INIT);
    ASSERT_TRUE(Game::s_frameSheets);
    EXPECT_EQ(Game::s_frameSheets->length, 52);
    EXPECT_EQ(Game::stateFrame, 0);
    tickGame();
    EXPECT_EQ(Game::stateFrame, 1);  // first frame of the boot state
}

TEST_F(BridgeTest, SetGameStateCommonTail) {
    enterDirectly(3);
    Game::stateFrame = 17;
    // A press and a release are queued so that the clearing of both pending masks shows.
    gameKeyPressed(-5);
    gameKeyReleased(-2);
    setGameState(GS_WORLD_MAP);
    EXPECT_EQ(Game::state, GS_WORLD_MAP);
    EXPECT_EQ(Game::previousState, 3);
    EXPECT_EQ(Game::stateFrame, 0);
    // The shared tail empties all six key masks, pending ones included.
    for (int32_t m : {Game::s_keysPressed, Game::s_pendingPresses, Game::s_keysDown, Game::s_keysHeld,
                      Game::s_keysReleased, Game::s_pendingReleases})
        EXPECT_EQ(m, 0);
    // Entry actions of the world map.
    EXPECT_EQ(Game::s_menuId, 0);
    EXPECT_EQ(Game::s_mapPhase, 2);
    EXPECT_EQ(Game::s_effectCounter, 12);
    EXPECT_TRUE(Game::s_tileCacheImage);
    EXPECT_TRUE(Game::s_tileCacheDirty);
    EXPECT_FALSE(Game::s_overlayState);
    tickGame();
    EXPECT_EQ(Game::stateFrame, 1);
}

// Leaving a screen ends its softkey presses, finished or cut off, and marks the UI animation idle.
TEST_F(BridgeTest, SetGameStateEndsSoftkeyPressesOfTheScreenLeft) {
    enterDirectly(GS_STORY);
    // A left press cut off mid-way, a right one finished but not taken.
    Game::s_leftSoftkeyAnim = true;
    Game::s_uiAnimIdle = false;
    Game::s_rightSoftkeyDone = true;
    setGameState(GS_MAIN_MENU);
    EXPECT_FALSE(Game::s_leftSoftkeyAnim);
    EXPECT_FALSE(Game::s_rightSoftkeyAnim);
    EXPECT_FALSE(Game::s_leftSoftkeyDone);
    EXPECT_FALSE(Game::s_rightSoftkeyDone);
    EXPECT_TRUE(Game::s_uiAnimIdle);  // the next screen's presses start
}

// A nonzero checkpoint byte 16 in the save record opens menu 2 on entry 1. A zero byte opens menu
// 0 on entry 0.
TEST_F(BridgeTest, MainMenuCursorDependsOnTheCheckpoint) {
    for (int8_t checkpoint : {0, 1}) {
        enterDirectly(GS_STORY);
        Game::s_saveRecord[16] = checkpoint;
        setGameState(GS_MAIN_MENU);
        EXPECT_EQ(Game::s_menuId, checkpoint ? 2 : 0);
        EXPECT_EQ(Game::s_menuSelection, checkpoint ? 1 : 0);
    }
}

// The title track survives entering the main menu from the story, with no stop and no new start.
// Coming from play, it is stopped and started again, looping.
TEST_F(BridgeTest, TitleMusicIsNotStoppedComingFromTheMapScreens) {
    giveSound(0);
    enterDirectly(GS_STORY);
    playSound(0, -1);
    ASSERT_EQ(soundCount(), 1u);
    setGameState(GS_MAIN_MENU);  // from the story: keeps playing
    EXPECT_EQ(soundCount(), 1u);
    EXPECT_EQ(fakeHost().stopCount, 0);

    // Setting the state directly makes play the screen being left.
    Game::state = GS_PLAYING;
    setGameState(GS_MAIN_MENU);  // from play: stopped and started again
    EXPECT_EQ(fakeHost().stopCount, 1);
    ASSERT_EQ(soundCount(), 2u);
    EXPECT_EQ(lastSoundTag(), 0);
    EXPECT_EQ(lastSoundLoops(), -1);
}

TEST_F(BridgeTest, EntrySoundsAndOverlayByState) {
    struct Case {
        int32_t state;
        int32_t sound;  // -1: none
        int32_t loops;
        bool overlay;
    } cases[] = {{GS_DEATH, 5, 1, true},       {GS_TRANSITION, 6, 1, true}, {GS_PAUSE_MENU, -1, 0, true},
                 {GS_INVEST_MENU, -1, 0, true}, {GS_UPGRADE, -1, 0, true},  {GS_HELP, -1, 0, false}};
    for (int32_t id : {5, 6}) giveSound(id);
    for (const Case& c : cases) {
        enterDirectly(3);
        const size_t before = soundCount();
        setGameState(c.state);
        EXPECT_EQ(Game::s_overlayState, c.overlay) << c.state;
        if (c.sound < 0) {
            EXPECT_EQ(soundCount(), before) << c.state;
        } else {
            ASSERT_EQ(soundCount(), before + 1) << c.state;
            EXPECT_EQ(lastSoundTag(), c.sound);
            EXPECT_EQ(lastSoundLoops(), c.loops);
        }
    }
    // The letterbox values are checked once, after all six entries have run.
    EXPECT_EQ(Game::s_letterboxHeight, 1);
    EXPECT_EQ(Game::s_letterboxTarget, 160);
}

// The invest menu copies the current weapon, and the pause menu selects menu 1.
TEST_F(BridgeTest, PauseAndInvestMenuEntries) {
    enterDirectly(GS_PLAYING);
    Actor::s_currentWeapon = 1;
    setGameState(GS_INVEST_MENU);
    EXPECT_EQ(Game::s_investWeapon, 1);
    setGameState(GS_PAUSE_MENU);
    EXPECT_EQ(Game::s_menuId, 1);
}

// Level 0 uses tip 0, sets the sound countdown to 0 and drops the title module image.
TEST_F(BridgeTest, LoadingTipDrawsTheSharedGenerator) {
    enterDirectly(GS_WORLD_MAP);
    Game::levelIndex = 0;
    Game::soundResumeFrames = 5;
    Game::s_titleModuleImage = make<Image>(1, 1, true, false);
    setGameState(GS_LOADING);
    EXPECT_EQ(Game::s_loadingTipIndex, 0);
    EXPECT_EQ(Game::soundResumeFrames, 0);
    EXPECT_FALSE(Game::s_titleModuleImage);

    // A copy of the generator predicts the level 3 draw: one nextInt, whose absolute value modulo
    // 7 is the tip. For example r = -10 gives 10 % 7 = 3. INT32_MIN stays negative, since it has
    // no positive counterpart. The equal seeds show exactly one draw was made.
    Random copy(0);
    copy.seed = Game::random->seed;
    const int32_t r = copy.nextInt();
    Game::levelIndex = 3;
    setGameState(GS_LOADING);
    EXPECT_EQ(Game::s_loadingTipIndex, (r == INT32_MIN ? r : (r < 0 ? -r : r)) % 7);
    EXPECT_EQ(Game::random->seed, copy.seed);
}

TEST_F(BridgeTest, LevelMusicOnEnteringPlayFromLoading) {
    for (int32_t id : {1, 2, 3}) giveSound(id);
    struct Case {
        int32_t level;
        bool force;
        int32_t sound;
    } cases[] = {{0, false, -1}, {4, false, -1}, {9, false, -1}, {15, false, -1},
                 {0, true, 1},   {1, false, 1},  {3, false, 2},  {8, false, 3}};
    for (const Case& c : cases) {
        enterDirectly(GS_LOADING);
        Game::levelIndex = c.level;
        Game::s_forceLevelMusic = c.force;
        // Each case starts with no music id and no player, so its entry decides alone whether a
        // track starts.
        Game::s_musicId = -1;
        stopSound();
        const size_t before = soundCount();
        setGameState(GS_PLAYING);
        EXPECT_FALSE(Game::s_forceLevelMusic);
        if (c.sound < 0) {
            EXPECT_EQ(soundCount(), before) << c.level;
        } else {
            ASSERT_EQ(soundCount(), before + 1) << c.level;
            EXPECT_EQ(lastSoundTag(), c.sound) << c.level;
        }
    }
}

TEST_F(BridgeTest, BackToPlayFromPauseNeedsAPlayerAndHonoursTheQuietZone) {
    giveSound(3);
    enterDirectly(GS_PAUSE_MENU);
    // With no player, the return to play throws and the state stays GS_PAUSE_MENU.
    EXPECT_THROW(setGameState(GS_PLAYING), JavaThrow);
    EXPECT_EQ(Game::state, GS_PAUSE_MENU);  // unchanged

    // The zone is {636, 420, 660, 480}; a box overlaps it as actors' boxes
    // overlap, edges included, a single point never.
    struct Case {
        int32_t level;
        int32_t box[4];
        bool music;
    } cases[] = {
        {9, {640, 430, 650, 470}, false},  // inside the quiet zone of level 9
        {9, {600, 400, 636, 420}, false},  // touching its corner
        {9, {600, 400, 635, 470}, true},   // beside it
        {9, {640, 430, 640, 430}, true},   // a single point inside
        {8, {640, 430, 650, 470}, true},   // another level
    };
    // A bare actor with four collision bounds serves as the player, whose box each case sets.
    Game::player = make<Actor>();
    Game::player->collisionBounds = newIntArray(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " box " << c.box[0] << "," << c.box[1]);
        Game::state = GS_PAUSE_MENU;
        Game::levelIndex = c.level;
        // The return to play measures the box again: a player with no
        // sprite at (0, 0) keeps it as it is.
        for (int i = 0; i < 4; ++i) Game::player->collisionBounds[i] = c.box[i];
        const size_t before = soundCount();
        setGameState(GS_PLAYING);
        // Only the level 9 boxes that overlap the zone keep the music off. Otherwise the return
        // starts sound 3.
        EXPECT_EQ(soundCount(), before + (c.music ? 1u : 0u));
        if (c.music) EXPECT_EQ(lastSoundTag(), 3);
        // The track is stopped so that each case's sound count starts fresh.
        stopSound();
    }
    Game::player = nullptr;
}

// The first About entry puts the version into the placeholder and sets the scroll to 280. A second
// entry leaves the text as it is.
TEST_F(BridgeTest, AboutScreenInsertsTheVersionOnce) {
    enterDirectly(GS_MAIN_MENU);
    Game::s_texts = newArray<Arr<Ref<String>>>(1);
    Game::s_texts[0] = newStringArray(29);
    Game::s_texts[0][28] = String::fromWide(u"Version X.X.X!");
    setGameState(GS_ABOUT);
    EXPECT_EQ(toUtf8(Game::s_texts[0][28]), "Version  1.0.1!");
    EXPECT_EQ(Game::s_scrollTextY, 280);
    setGameState(GS_MAIN_MENU);
    setGameState(GS_ABOUT);
    EXPECT_EQ(toUtf8(Game::s_texts[0][28]), "Version  1.0.1!");

    // A text list of 28 strings has no index 28, so the entry throws before the state changes.
    Game::s_texts[0] = newStringArray(28);  // too short: fails before the change
    Game::state = GS_MAIN_MENU;
    EXPECT_THROW(setGameState(GS_ABOUT), JavaThrow);
    EXPECT_EQ(Game::state, GS_MAIN_MENU);
}

// Entering the story sets its own scroll of 240 and map area 12, then the world map's menu 0 and
// phase 2.
TEST_F(BridgeTest, StoryEntryAlsoRunsTheWorldMapActions) {
    enterDirectly(GS_MAIN_MENU);
    Game::s_menuId = 2;
    setGameState(GS_STORY);
    EXPECT_EQ(Game::s_scrollTextY, 240);
    EXPECT_EQ(Game::s_mapArea, 12);
    EXPECT_EQ(Game::s_menuId, 0);
    EXPECT_EQ(Game::s_mapPhase, 2);
}

}  // namespace
}  // namespace dkv::test
