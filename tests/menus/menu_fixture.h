// A game booted from the generated sample data through the bridge and the
// fake host, driven by phone key codes, standing in the main menu.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/game_input.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/menu_tables.h"
#include "runtime/array.h"
#include "tests/support/fake_host.h"

namespace dkv::test {

constexpr int32_t kKeyLeft = -3;
constexpr int32_t kKeyRight = -4;
constexpr int32_t kKeyUp = -1;
constexpr int32_t kKeyDown = -2;
constexpr int32_t kKeyFire = -5;
constexpr int32_t kKeyLeftSoftkey = -6;
constexpr int32_t kKeyRightSoftkey = -7;
constexpr int32_t kKeyStar = 42;
inline constexpr int32_t digitKey(int d) { return 48 + d; }

constexpr int32_t kRecordLength = 1741;
constexpr const char* kSaveName = "kestrel.sav";

// Little-endian record writer of the tests (independent of the game's).
inline void putLE16(std::vector<uint8_t>& r, size_t off, int v) {
    r.at(off) = static_cast<uint8_t>(v & 0xFF);
    r.at(off + 1) = static_cast<uint8_t>((v >> 8) & 0xFF);
}
inline int getLE16(const std::vector<uint8_t>& r, size_t off) {
    return static_cast<int16_t>(static_cast<uint16_t>(r.at(off) | (r.at(off + 1) << 8)));
}

// A checkpoint on level 3, levels up to 5 open, a new game's weapon and
// stats: a record the game writes.
inline std::vector<uint8_t> playableRecord() {
    std::vector<uint8_t> r(kRecordLength, 0);
    r[14] = 3;
    r[15] = 5;
    putLE16(r, 16, 5);
    putLE16(r, 36, 1);
    for (size_t off : {64, 66, 70, 72}) putLE16(r, off, 60);
    return r;
}

inline bool sampleDataPresent() {
    return std::filesystem::exists(std::filesystem::path(DKV_SAMPLE_DATA_DIR) / "20");
}

class MenuGame : public ::testing::Test {
protected:
    void SetUp() override {
        resetFakeHost();
        resetBridge();
        if (!sampleDataPresent()) GTEST_SKIP() << "generated sample data missing: build target sample_data";
        fakeHost().resourceDir = DKV_SAMPLE_DATA_DIR;
    }
    void TearDown() override { resetBridge(); }

    // Boots to the main menu; sound answered with yes or no.
    void bootToMenu(bool portMenus, bool soundOn = false) {
        applyDisplayConfig(DisplayConfig{240, false, portMenus});
        startGame(1234, true);
        for (int i = 0; i < 200 && Game::state != GS_SOUND_QUESTION; ++i) tickGame();
        ASSERT_EQ(Game::state, GS_SOUND_QUESTION);
        tapUntilLeaves(soundOn ? kKeyLeftSoftkey : kKeyRightSoftkey, GS_SOUND_QUESTION);
        ASSERT_EQ(Game::state, GS_TITLE);
        tap(digitKey(1));
        ASSERT_EQ(Game::state, GS_MAIN_MENU);
    }

    // Key down before a tick, up before the next: the game sees it as newly
    // pressed in the second of the two frames.
    static void tap(int32_t key) {
        gameKeyPressed(key);
        tickGame();
        gameKeyReleased(key);
        tickGame();
    }
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) tickGame();
    }
    // A tap, then frames until the state changes (at most 12).
    static void tapUntilLeaves(int32_t key, int32_t s) {
        tap(key);
        for (int i = 0; i < 12 && Game::state == s; ++i) tickGame();
    }
    // Select: the select animation runs, then the action (a few frames).
    static void select() {
        tap(kKeyFire);
        ticks(5);
    }
    static void answer(bool yes) {
        tap(yes ? kKeyLeftSoftkey : kKeyRightSoftkey);
        ticks(5);
    }
    static int32_t currentItem() { return menuItemAt(Game::s_menuId, Game::s_menuSelection); }
    // Right presses until the menu's current item is `item`.
    static void goTo(int item) {
        for (int i = 0; i < 12 && currentItem() != item; ++i) tap(kKeyRight);
        ASSERT_EQ(currentItem(), item);
    }

    static std::vector<uint8_t> savedRecord() {
        auto it = fakeHost().saves.find(kSaveName);
        return it == fakeHost().saves.end() ? std::vector<uint8_t>() : it->second;
    }
};

}  // namespace dkv::test
