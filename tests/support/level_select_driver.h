// A game run in this process on the fake host, driven the way a player
// drives it: boot past the sound question and the title, the main menu's
// hidden level select, the pause menu's restart and quit. Every tick goes
// through the caller's `tick` (which may time it, or record its frame).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "game/flow/bridge.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_statics.h"
#include "tests/support/fake_host.h"

namespace dkv::test {

class LevelSelectDriver {
public:
    // Phone key codes.
    static constexpr int32_t kUp = -1;
    static constexpr int32_t kDown = -2;
    static constexpr int32_t kLeft = -3;
    static constexpr int32_t kRight = -4;
    static constexpr int32_t kFire = -5;
    static constexpr int32_t kSoftLeft = -6;
    static constexpr int32_t kSoftRight = -7;
    static constexpr int32_t kStar = 42;
    static constexpr int32_t kNum0 = 48;

    explicit LevelSelectDriver(std::function<void()> tick) : tick_(std::move(tick)) {}

    void ticks(int n) {
        for (int i = 0; i < n; ++i) tick_();
    }
    // Key down before a tick, up before the next, then two more ticks.
    void tap(int32_t key) {
        gameKeyPressed(key);
        tick_();
        gameKeyReleased(key);
        ticks(3);
    }
    void hold(int32_t key, int n) {
        gameKeyPressed(key);
        ticks(n);
        gameKeyReleased(key);
        tick_();
    }
    bool tickUntil(int32_t state, int limit) {
        for (int i = 0; i < limit && Game::state != state; ++i) tick_();
        return Game::state == state;
    }

    // A new game on the data in `dataDir` at `width`, sound off, up to the
    // main menu.
    bool bootToMainMenu(const std::string& dataDir, int32_t width) {
        resetFakeHost();
        fakeHost().resourceDir = dataDir;
        applyDisplayConfig(DisplayConfig{width, false, false});
        startGame(12345, true);
        if (!tickUntil(GS_SOUND_QUESTION, 200)) return false;
        tap(kSoftRight);  // no sound
        if (!tickUntil(GS_TITLE, 20)) return false;
        tap(kNum0 + 1);
        return tickUntil(GS_MAIN_MENU, 20);
    }

    // From the main menu: the hidden level select (3 2 2 4, then 0 until the
    // level shows: each 0 counts on from the last level played), *, up to
    // the loading screen having loaded the level.
    bool loadByLevelSelect(int32_t level) {
        for (int32_t key : {kNum0 + 3, kNum0 + 2, kNum0 + 2, kNum0 + 4}) tap(key);
        for (int i = 0; i < 11 && Game::levelIndex != level; ++i) tap(kNum0);
        tap(kStar);
        if (!tickUntil(GS_LOADING, 20)) return false;
        for (int i = 0; i < 400 && !Game::s_levelLoaded; ++i) tick_();
        return Game::s_levelLoaded;
    }
    // Fire on the loaded level's loading screen: play.
    bool playLoadedLevel(int32_t level) {
        tap(kFire);
        return tickUntil(GS_PLAYING, 20) && Game::levelIndex == level;
    }

    // The pause menu's restart (second item), answered yes.
    bool restartFromPauseMenu() {
        tap(kSoftLeft);
        if (Game::state != GS_PAUSE_MENU) return false;
        tap(kDown);
        tap(kFire);
        ticks(5);
        tap(kSoftLeft);
        return tickUntil(GS_PLAYING, 20);
    }
    // The pause menu's quit to the main menu (fifth item), answered yes.
    bool quitToMainMenu() {
        tap(kSoftLeft);
        if (Game::state != GS_PAUSE_MENU) return false;
        for (int i = 0; i < 4; ++i) tap(kDown);
        tap(kFire);
        ticks(20);
        tap(kSoftLeft);
        return tickUntil(GS_MAIN_MENU, 60);
    }

private:
    std::function<void()> tick_;
};

}  // namespace dkv::test
