// The level-end card, the closing card, the loading screen, the death
// screen, the help pages and the about screen.
#include <vector>

#include "game/flow/level_cards.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "game/world/resource_pack.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/empty_scene.h"

namespace dkv::test {
namespace {

TEST(ClosingCard, AlphaFadesInAndOut) {
    const std::pair<int, int> cases[] = {{11, 12}, {20, 127}, {30, 255}, {31, 255}, {80, 255},
                                         {81, 244}, {90, 129}, {100, 1}};
    // 838860 / 65536 is 12.8 minus a little: alpha = floor(12.8 f - 128 - tiny) on the
    // way in, 256 - floor(12.8 f - 1024 - tiny) on the way out.
    for (const auto& [f, alpha] : cases) EXPECT_EQ(closingCardAlpha(f), alpha) << f;
}

class CardGame : public MenuGame {
protected:
    // Sheet 37 (the cards' panels, loaded with a level).
    static void loadCardSheet() {
        openPack(u"/2"_js);
        Game::s_frameSheets[37] = loadFrameSheet(37);
        closePack();
    }
    void enterLevelEnd() {
        bootToMenu(false);
        stageEmptyScene();
        loadCardSheet();
        Game::levelIndex = 2;
        Game::maxUnlockedLevel = 2;
        // Nothing bought or shown by an earlier investment.
        Actor::s_currentWeapon = 0;
        Actor::s_secondWeaponOwned = false;
        Game::s_investWeapon = 0;
        Game::s_investRow = 0;
        Game::s_investMessageOpen = false;
        for (int w = 0; w < 2; ++w) {
            Actor::s_weaponLevel[w] = 0;
            for (int k = 0; k < 4; ++k) Game::s_investedPoints[w * 4 + k] = 0;
        }
        setGameState(GS_TRANSITION);
    }
};

TEST_F(CardGame, LevelEndPanelsSlideSettleAndRest) {
    enterLevelEnd();
    // The letterbox closes first.
    for (int i = 0; i < 200 && Game::s_letterboxHeight != Game::s_letterboxTarget; ++i) tickGame();
    ASSERT_EQ(Game::s_letterboxHeight, 160);
    if (Game::s_transitionPhase == 0) tickGame();
    ASSERT_EQ(Game::s_transitionPhase, 1);
    // The upper panel's y on each frame of the slide (the offset is tested
    // before it grows).
    std::vector<int> drawn;
    while (Game::s_transitionPhase == 1 && drawn.size() < 40) {
        drawn.push_back(Game::s_transitionOffset);
        tickGame();
    }
    EXPECT_EQ(drawn, (std::vector<int>{5, 10, 20, 35, 55, 80, 110, 145, 185}));
    ASSERT_EQ(Game::s_transitionPhase, 2);
    // The settling shake; a select tapped during it is ignored.
    std::vector<int> shakes;
    for (int i = 0; i < 30 && Game::s_transitionPhase == 2; ++i) {
        if (i == 0) gameKeyPressed(kKeyFire);
        if (i == 1) gameKeyReleased(kKeyFire);
        const int n = Game::s_transitionStep;
        shakes.push_back((n & 1) ? 160 + n / 2 : 160 - n / 2);
        tickGame();
    }
    EXPECT_EQ(Game::state, GS_TRANSITION);
    ASSERT_EQ(shakes.size(), 16u);
    EXPECT_EQ(std::vector<int>(shakes.begin(), shakes.begin() + 4), (std::vector<int>{167, 153, 166, 154}));
    EXPECT_EQ(shakes.back(), 160);
    EXPECT_EQ(Game::s_transitionPhase, 3);
    // Select in the rest phase: a row can still be bought on a new game,
    // so the investment menu opens at the level's end.
    tap(kKeyFire);
    EXPECT_EQ(Game::state, GS_INVEST_MENU);
    EXPECT_TRUE(Game::s_investAtLevelEnd);
    EXPECT_EQ(Game::s_transitionPhase, 0);
    EXPECT_EQ(Game::s_transitionOffset, 5);
    // Row 0 bought with 600 points: 500 paid, the message of kind 0.
    Game::s_points = 600;
    gameKeyPressed(kKeyFire);
    for (int i = 0; i < 300 && !Game::s_investMessageOpen; ++i) tickGame();
    gameKeyReleased(kKeyFire);
    ASSERT_TRUE(Game::s_investMessageOpen);
    EXPECT_EQ(Game::s_confirmKind, 0);
    tap(kKeyFire);
    ASSERT_FALSE(Game::s_investMessageOpen);
    // Leaving it finishes the level: the world map opens on the next level.
    tap(kKeyRightSoftkey);
    ticks(5);
    EXPECT_EQ(Game::state, GS_WORLD_MAP);
    EXPECT_EQ(Game::maxUnlockedLevel, 3);
    EXPECT_EQ(Game::s_mapSelectedLevel, 3);
    EXPECT_EQ(Game::s_mapArea, 12);
    EXPECT_TRUE(Game::s_levelFinished);
    const std::vector<uint8_t> record = savedRecord();
    ASSERT_EQ(record.size(), static_cast<size_t>(kRecordLength));
    EXPECT_EQ(record[14], 2);
    EXPECT_EQ(record[15], 3);
    EXPECT_EQ(getLE16(record, 32), 1);   // weapon level of weapon 0
    EXPECT_EQ(getLE16(record, 48), 0);   // nothing owed on the row's next level
    EXPECT_EQ(record[76] | (record[77] << 8) | (record[78] << 16) | (record[79] << 24), 100);  // points left
    EXPECT_EQ(getLE16(record, 24), 1);   // level finished
}

TEST_F(CardGame, EveryRowCappedGoesStraightToTheMap) {
    enterLevelEnd();
    for (int w = 0; w < 2; ++w) {
        Actor::s_weaponLevel[w] = 3;
        Actor::s_upgradeTrack1[w] = w == 0 ? 4 : 3;
        Actor::s_upgradeTrack3[w] = 3;
        Actor::s_upgradeTrack2[w] = 2;
    }
    for (int i = 0; i < 300 && Game::s_transitionPhase != 3; ++i) tickGame();
    ASSERT_EQ(Game::s_transitionPhase, 3);
    tap(kKeyFire);
    EXPECT_EQ(Game::state, GS_WORLD_MAP);
    EXPECT_EQ(Game::s_mapSelectedLevel, 3);
}

TEST_F(CardGame, ClosingCardEndsInTheAboutScreen) {
    bootToMenu(false);
    Ref<Image> image = Image::createImage(240, 320);
    Game::graphics = image->getGraphics();
    Game::state = GS_PLAYING;
    Game::s_fadeFrame = 5;
    paintClosingCard();
    EXPECT_EQ(Game::s_fadeFrame, 6);
    EXPECT_EQ(Game::state, GS_PLAYING);
    EXPECT_EQ(image->row(160)[120] & 0xFFFFFFu, 0u);  // black
    Game::s_fadeFrame = 101;
    paintClosingCard();
    EXPECT_EQ(Game::state, GS_ABOUT);
    EXPECT_EQ(Game::s_letterboxHeight, 160);
    EXPECT_EQ(Game::s_letterboxTarget, 0);
    Game::graphics = nullptr;
}

TEST_F(CardGame, DeathScreenAnswers) {
    bootToMenu(false);
    stageEmptyScene();
    Game::levelIndex = 5;
    Game::maxUnlockedLevel = 6;
    Game::s_mapArea = 11;
    loadCardSheet();
    setGameState(GS_DEATH);
    ticks(2);
    EXPECT_EQ(Game::state, GS_DEATH);
    // No: the record is stored and the map opens on the level.
    tap(kKeyRightSoftkey);
    ticks(5);
    EXPECT_EQ(Game::state, GS_WORLD_MAP);
    EXPECT_EQ(Game::s_mapSelectedLevel, 5);
    EXPECT_EQ(Game::s_mapArea, 13);
    EXPECT_FALSE(savedRecord().empty());
}

TEST_F(CardGame, HelpPagesWrapAndReturn) {
    bootToMenu(false);
    for (int i = 0; i < 12 && currentItem() != 7; ++i) tap(kKeyRight);
    select();
    ASSERT_EQ(Game::state, GS_HELP);
    // {key, page after}
    const std::pair<int, int> steps[] = {{kKeyRight, 1}, {digitKey(6), 2}, {kKeyRight, 3}, {kKeyRight, 0},
                                         {kKeyLeft, 3},  {digitKey(4), 2}, {kKeyLeft, 1}};
    for (const auto& [key, page] : steps) {
        tap(key);
        EXPECT_EQ(Game::s_menuSelection, page) << key;
    }
    tap(kKeyLeftSoftkey);
    ticks(5);
    EXPECT_EQ(Game::s_menuSelection, 2);
    tap(kKeyRightSoftkey);
    ticks(5);
    EXPECT_EQ(Game::state, GS_MAIN_MENU);
    EXPECT_EQ(Game::s_menuSelection, 0);
}

// Back from Help the menu places its own cursor: on Continue when a
// checkpoint is saved.
TEST_F(CardGame, BackFromHelpTheMainMenuCursorFollowsTheCheckpoint) {
    for (const auto& [checkpoint, cursor] : {std::pair<int, int>{0, 0}, {5, 1}}) {
        SCOPED_TRACE(checkpoint);
        resetFakeHost();
        resetBridge();
        fakeHost().resourceDir = DKV_SAMPLE_DATA_DIR;
        bootToMenu(false);
        Game::s_saveRecord[16] = static_cast<int8_t>(checkpoint);
        Game::s_saveRecord[17] = 0;
        setGameState(GS_MAIN_MENU);
        ASSERT_EQ(Game::s_menuSelection, cursor);
        for (int i = 0; i < 12 && currentItem() != 7; ++i) tap(kKeyRight);
        select();
        ASSERT_EQ(Game::state, GS_HELP);
        tap(kKeyRight);  // page 2
        tap(kKeyRightSoftkey);
        ticks(5);
        ASSERT_EQ(Game::state, GS_MAIN_MENU);
        EXPECT_EQ(Game::s_menuSelection, cursor);
    }
}

// A softkey press on a screen with softkeys: the press starts the animation
// (the frame count restarts) and the softkey bar ends it on the fourth frame
// after, where the screen acts.
TEST_F(CardGame, SoftkeyPressActsOnTheFourthFrameAfterIt) {
    bootToMenu(false);
    for (int i = 0; i < 12 && currentItem() != 7; ++i) tap(kKeyRight);
    select();
    ASSERT_EQ(Game::state, GS_HELP);
    gameKeyPressed(kKeyRightSoftkey);
    tickGame();  // the press is taken at the end of this frame
    gameKeyReleased(kKeyRightSoftkey);
    tickGame();  // the help screen sees it
    ASSERT_TRUE(Game::s_rightSoftkeyAnim);
    ASSERT_EQ(Game::stateFrame, -1);
    int frames = 0;
    while (Game::state == GS_HELP && frames < 10) {
        tickGame();
        ++frames;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(Game::state, GS_MAIN_MENU);
}

TEST_F(CardGame, AboutScrollsAndReturns) {
    bootToMenu(false);
    for (int i = 0; i < 12 && currentItem() != 8; ++i) tap(kKeyRight);
    select();
    ASSERT_EQ(Game::state, GS_ABOUT);
    const int y = Game::s_scrollTextY;
    EXPECT_LT(y, 280);
    EXPECT_GT(y, 270);
    ticks(10);
    EXPECT_EQ(Game::s_scrollTextY, y - 10);
    tap(kKeyRightSoftkey);
    ticks(5);
    EXPECT_EQ(Game::state, GS_MAIN_MENU);
}

TEST_F(CardGame, LoadingScreenShowsNoTipOnTheFinalLevel) {
    bootToMenu(false);
    auto tipPixels = [] {
        FrameView f = currentFrame();
        int n = 0;
        for (int y = 20; y < 50; ++y)
            for (int x = 30; x < 210; ++x) n += (f.pixels[y * f.width + x] & 0xFFFFFFu) != 0 ? 1 : 0;
        return n;
    };
    for (const auto& [level, tip] : {std::pair<int, bool>{2, true}, {16, false}}) {
        Game::levelIndex = level;
        setGameState(GS_LOADING);
        tickGame();
        EXPECT_FALSE(Game::s_levelLoaded);
        EXPECT_EQ(tipPixels() > 50, tip) << level;
    }
}

}  // namespace
}  // namespace dkv::test
