// A started game on the fake host, 240 px wide, ready to tick.
#pragma once

#include <gtest/gtest.h>

#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/game_input.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "runtime/array.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/midp/midlet.h"
#include "tests/support/empty_scene.h"
#include "tests/support/fake_host.h"

namespace dkv::test {

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetFakeHost();
        resetBridge();
        applyDisplayConfig(DisplayConfig{240, false, false});
        startGame(1234, true);
        setStaticsWithoutStartValue();
    }
    void TearDown() override { resetBridge(); }

    // Statics without a start value: every started game of a test gets the
    // same ones.
    static void setStaticsWithoutStartValue() {
        Game::s_cinematicFrames = nullptr;
        Game::s_bgCinematicCount = 0;
        Game::soundResumeFrames = 0;
        Game::resumeSoundId = -1;
        Game::dialogText = nullptr;
        Game::modalActive = false;
        Game::player = nullptr;
        Actor::s_freeMode = false;
    }

    // Ticks until the game leaves the start-up state 0 (one tick), then
    // stores `s` directly, as the screens that do so.
    static void enterDirectly(int32_t s) {
        if (Game::state == GS_INIT) tickGame();
        Game::state = s;
        stageEmptyScene();  // play paints the scene
    }
    // Gives sound `id` some bytes so that it can play.
    static void giveSound(int32_t id) {
        Arr<int8_t> bytes = newByteArray(4);
        bytes[0] = static_cast<int8_t>(id);
        Game::s_soundData[id] = bytes;
    }
    static size_t soundCount() { return fakeHost().sounds.size(); }
    static int32_t lastSoundTag() { return fakeHost().sounds.back().bytes.at(0); }
    static int32_t lastSoundLoops() { return fakeHost().sounds.back().loopCount; }
};

}  // namespace dkv::test
