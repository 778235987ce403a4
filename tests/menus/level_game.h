// A game booted from the generated sample data (see menu_fixture.h) with the
// ways into a level and out of it: the world map, the loading screen, a
// death answered No, and a fresh start between the runs of one test.
#pragma once

#include <functional>

#include "game/world/level_loader.h"
#include "tests/menus/menu_fixture.h"

namespace dkv::test {

class LevelGame : public MenuGame {
protected:
    void TearDown() override {
        unloadLevel();
        MenuGame::TearDown();
    }

    // Frames until `done` holds (at most `limit`), failing with `what`.
    static void tickUntil(const char* what, const std::function<bool()>& done, int limit = 400) {
        for (int i = 0; i < limit && !done(); ++i) tickGame();
        ASSERT_TRUE(done()) << "never reached: " << what;
    }
    // The map open and idle (band shown, marker at rest).
    static void waitForTheMap() {
        tickUntil("the world map at rest", [] { return Game::s_mapPhase == 0 && Game::s_markerStage == 2; });
    }
    // On the world map: walk to `level` and choose it.
    static void chooseOnTheMap(int level) {
        waitForTheMap();
        for (int i = 0; i < 20 && Game::s_mapSelectedLevel != level; ++i) {
            tap(Game::s_mapSelectedLevel < level ? kKeyRight : kKeyLeft);
            waitForTheMap();
        }
        ASSERT_EQ(Game::s_mapSelectedLevel, level);
        select();
        ASSERT_EQ(Game::state, GS_LOADING);
    }
    // From the loading state into play.
    static void playWhenLoaded() {
        // The flag is only cleared by the loading bar's frames: wait past them.
        tickUntil("the level loaded", [] {
            return Game::state == GS_LOADING && Game::stateFrame > kLevelLoadSteps && Game::s_levelLoaded;
        });
        tap(kKeyFire);
        ASSERT_EQ(Game::state, GS_PLAYING);
    }
    // From the main menu: the world map item, then `level` on the map.
    static void enterFromTheMainMenuMap(int level) {
        goTo(3);
        select();
        ASSERT_EQ(Game::state, GS_WORLD_MAP);
        chooseOnTheMap(level);
        playWhenLoaded();
    }
    // A death answered No: the world map.
    static void dieAndOpenTheMap() {
        Game::health = 0;
        tickUntil("the death screen", [] { return Game::state == GS_DEATH; });
        ticks(2);
        tap(kKeyRightSoftkey);
        tickUntil("the world map", [] { return Game::state == GS_WORLD_MAP; }, 12);
    }
    // A game as at the program's start: the run before freed its level, and
    // the flags that outlive a bridge reset start out false as in a new
    // process.
    static void startAfresh() {
        unloadLevel();
        resetFakeHost();
        resetBridge();
        fakeHost().resourceDir = DKV_SAMPLE_DATA_DIR;
        Game::s_levelLoaded = false;
        Game::s_skipPlayerRestore = false;
        Game::s_continueFromSave = false;
    }
};

}  // namespace dkv::test
