// The world map's logic: choosing the node of a level, moving the selection
// across areas, the marker walk; and the map reached from the menus.
#include <tuple>

#include "game/flow/world_map.h"
#include "tests/menus/menu_fixture.h"

namespace dkv::test {
namespace {

class WorldMapLogic : public ::testing::Test {
protected:
    void SetUp() override { initGameStatics(); }
};

struct NodeCase {
    int levelIndex, offset, areaBefore;
    int selected, area;
};

TEST_F(WorldMapLogic, UpdateWorldMapNodeSelectsTheLevelAndItsArea) {
    const NodeCase cases[] = {
        {0, 0, 11, 0, 11},   {0, 1, 11, 1, 11},   {1, 1, 11, 2, 12},   {4, 1, 12, 5, 13},
        {6, 1, 13, 7, 14},   {9, 1, 11, 10, 15},  {10, 1, 15, 0, 11},  {5, 0, 13, 5, 13},
        // Past the map (the final level is recorded as 16): the last node.
        {16, 0, 11, 10, 15}, {16, 1, 13, 10, 15},
        // An area beyond the level (left from an earlier visit): back to the
        // area that holds it.
        {2, 0, 15, 2, 12},   {-3, 0, 11, 0, 11},
    };
    for (const NodeCase& c : cases) {
        Game::levelIndex = c.levelIndex;
        Game::s_mapArea = c.areaBefore;
        updateWorldMapNode(c.offset);
        EXPECT_EQ(Game::s_mapSelectedLevel, c.selected) << c.levelIndex << "+" << c.offset;
        EXPECT_EQ(Game::s_mapArea, c.area) << c.levelIndex << "+" << c.offset;
    }
}

struct MoveCase {
    int selected, area, maxUnlocked;
    bool backward;
    int selectedAfter, areaAfter, phaseAfter;
};

TEST_F(WorldMapLogic, MoveWorldMapCursorChangesAreasAtTheEnds) {
    const MoveCase cases[] = {
        {0, 11, 5, false, 1, 11, 0},   // inside area 11
        {1, 11, 5, false, 2, 12, 1},   // past its last level: area 12 loads
        {2, 12, 5, true, 1, 11, 1},    // back past the first level of 12
        {9, 14, 11, false, 10, 15, 1},
        {10, 15, 11, false, 0, 11, 1},  // every node open: wraps to level 0
        {0, 11, 11, true, 10, 15, 1},   // and back to level 10
        {10, 15, 10, false, 10, 15, 0},  // not open: stays on the last level
        {0, 11, 3, true, 0, 11, 0},
    };
    for (const MoveCase& c : cases) {
        Game::s_mapSelectedLevel = c.selected;
        Game::s_mapArea = c.area;
        Game::maxUnlockedLevel = c.maxUnlocked;
        Game::s_mapPhase = 0;
        moveWorldMapCursor(c.backward);
        EXPECT_EQ(Game::s_mapSelectedLevel, c.selectedAfter) << c.selected << (c.backward ? " back" : " fwd");
        EXPECT_EQ(Game::s_mapArea, c.areaAfter) << c.selected;
        EXPECT_EQ(Game::s_mapPhase, c.phaseAfter) << c.selected;
    }
}

TEST_F(WorldMapLogic, MarkerWalksBetweenPathPoints) {
    // {area, level, backward, pos, target}
    const std::tuple<int, int, bool, int, int> cases[] = {
        {11, 0, false, 4, 12}, {11, 1, false, 12, 18}, {11, 0, true, 4, 0},
        {12, 3, true, 8, 3},   {14, 9, false, 15, 18}, {15, 10, true, 8, 0},
    };
    for (const auto& [area, level, backward, pos, target] : cases) {
        Game::s_mapArea = area;
        Game::s_mapSelectedLevel = level;
        Game::s_markerBackward = backward;
        updateWorldMapMarker();
        EXPECT_EQ(Game::s_markerPos, pos) << area << "/" << level;
        EXPECT_EQ(Game::s_markerTarget, target) << area << "/" << level;
    }
}

class WorldMapGame : public MenuGame {
protected:
    // Frames until the band is shown (phase 0) or `limit` frames.
    static void untilBandShown(int limit = 60) {
        for (int i = 0; i < limit && Game::s_mapPhase != 0; ++i) tickGame();
    }
};

TEST_F(WorldMapGame, NewGameStoryMapAndLevel) {
    bootToMenu(false);
    // Item 1 (new game) with no saved game goes straight to the story.
    for (int i = 0; i < 12 && currentItem() != 1; ++i) tap(kKeyRight);
    select();
    ASSERT_EQ(Game::state, GS_STORY);
    EXPECT_EQ(Game::s_mapArea, 12);
    untilBandShown();
    EXPECT_EQ(Game::s_mapPhase, 0);
    const int y = Game::s_scrollTextY;
    ticks(3);
    EXPECT_EQ(Game::s_scrollTextY, y - 3);
    // Fire held: 5 pixels a frame.
    gameKeyPressed(kKeyFire);
    ticks(3);
    gameKeyReleased(kKeyFire);
    tickGame();
    EXPECT_LE(Game::s_scrollTextY, y - 3 - 1 - 10);

    // The left softkey (OK) opens the world map on area 11, level 0.
    tap(kKeyLeftSoftkey);
    ticks(5);
    ASSERT_EQ(Game::state, GS_WORLD_MAP);
    EXPECT_EQ(Game::s_mapArea, 11);
    EXPECT_EQ(Game::s_mapSelectedLevel, 0);
    untilBandShown();
    ASSERT_EQ(Game::s_mapPhase, 0);
    EXPECT_NE(Game::s_bottomLayerTiles.get(), nullptr);
    // Nothing open yet: right does not move.
    tap(kKeyRight);
    ticks(3);
    EXPECT_EQ(Game::s_mapSelectedLevel, 0);

    // Select loads level 0.
    tap(kKeyFire);
    ticks(5);
    ASSERT_EQ(Game::state, GS_LOADING);
    EXPECT_EQ(Game::levelIndex, 0);
    ticks(85);
    tap(kKeyFire);
    EXPECT_EQ(Game::state, GS_PLAYING);
}

TEST_F(WorldMapGame, MovingRightFromLevel1LoadsArea12) {
    bootToMenu(false);
    Game::levelIndex = 1;
    Game::maxUnlockedLevel = 3;
    Game::s_mapArea = 11;
    updateWorldMapNode(0);
    setGameState(GS_WORLD_MAP);
    untilBandShown();
    ASSERT_EQ(Game::s_mapPhase, 0);
    tap(kKeyRight);
    // The marker walks from point 12 to 18, then the band wipes and loads.
    EXPECT_EQ(Game::s_markerStage, 0);
    std::vector<int> positions;
    for (int i = 0; i < 8 && Game::s_mapPhase == 0; ++i) {
        positions.push_back(Game::s_markerPos);
        tickGame();
    }
    EXPECT_EQ(positions.front(), 12);
    EXPECT_EQ(positions.back(), 17);
    EXPECT_EQ(Game::s_mapArea, 12);
    EXPECT_EQ(Game::s_mapSelectedLevel, 2);
    EXPECT_EQ(Game::s_mapPhase, 1);
    untilBandShown(80);
    EXPECT_EQ(Game::s_mapPhase, 0);
    EXPECT_EQ(Game::s_markerStage, 2);
    EXPECT_EQ(Game::s_markerPos, 3);  // the node of level 2
}

TEST_F(WorldMapGame, RightSoftkeyReturnsToTheMainMenu) {
    bootToMenu(false);
    Game::levelIndex = 0;
    updateWorldMapNode(0);
    setGameState(GS_WORLD_MAP);
    untilBandShown();
    tap(kKeyRightSoftkey);
    ticks(5);
    EXPECT_EQ(Game::state, GS_MAIN_MENU);
}

TEST_F(WorldMapGame, HiddenModeStarOpensEveryNodeAndBack) {
    bootToMenu(false);
    Game::levelIndex = 0;
    Game::maxUnlockedLevel = 2;
    Game::s_hiddenMode = true;
    Game::s_mapArea = 11;
    updateWorldMapNode(0);
    setGameState(GS_WORLD_MAP);
    untilBandShown();
    tap(kKeyStar);
    EXPECT_TRUE(Game::s_allNodesOpen);
    EXPECT_EQ(Game::maxUnlockedLevel, 11);
    // Every node open: left from level 0 walks to level 10 in area 15.
    tap(kKeyLeft);
    for (int i = 0; i < 80 && !(Game::s_mapPhase == 0 && Game::s_markerStage == 2); ++i) tickGame();
    EXPECT_EQ(Game::s_mapSelectedLevel, 10);
    EXPECT_EQ(Game::s_mapArea, 15);
    tap(kKeyStar);
    EXPECT_FALSE(Game::s_allNodesOpen);
    EXPECT_EQ(Game::maxUnlockedLevel, 2);
}

}  // namespace
}  // namespace dkv::test
