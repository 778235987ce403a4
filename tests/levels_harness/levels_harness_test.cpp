// The hidden level select loads each generated level through the loading
// state in the harness program and enters play; a data set whose "/21" lacks
// a layer sheet still loads (the failed step is logged).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/level_loader.h"
#include "game/world/resource_pack.h"
#include "game/world/text_banks.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"
#include "tests/support/fake_host.h"
#include "tests/support/harness_process.h"
#include "tests/support/java_test_helpers.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;

// Adds nothing to HarnessProcessTest; it only gives these tests their own suite name.
class LevelsHarness : public HarnessProcessTest {};

TEST_F(LevelsHarness, HiddenLevelSelectLoadsEveryLevelAndEntersPlay) {
    for (int level = 0; level <= 10; ++level) {
        int playAt = 0;
        // levelSelectScript returns the key script and sets playAt. The key that leaves loading is
        // pressed 10 ticks before playAt, loading starts 90 ticks before that key, and the run
        // stops 10 ticks after it: with playAt 300, keyAt is 290, loadStart 200 and ticks 300.
        const std::string script = levelSelectScript(level, &playAt);
        const int keyAt = playAt - 10;
        const int loadStart = keyAt - 90;
        const int ticks = keyAt + 10;
        HarnessResult r = runScript(script, ticks, {"--describe"});
        ASSERT_EQ(r.exitCode, 0) << level << "\n" << (r.out + r.err);
        // The harness records one game state per tick, so states can be indexed by tick.
        ASSERT_EQ(r.states.size(), static_cast<size_t>(ticks)) << level;
        // Loading from the tick that sees the * press, play after the key.
        EXPECT_EQ(r.states[static_cast<size_t>(loadStart + 1)], 9) << level;
        // At the key's tick the game is still loading (state 9); by the last tick it is in play
        // (state 8).
        EXPECT_EQ(r.states[static_cast<size_t>(keyAt)], 9) << level;
        EXPECT_EQ(r.states.back(), 8) << level;
        EXPECT_NE((r.out + r.err).find("state=9"), std::string::npos) << level;
        EXPECT_NE((r.out + r.err).find("state=8"), std::string::npos) << level;
        EXPECT_NE((r.out + r.err).find("level=" + std::to_string(level)), std::string::npos) << level << (r.out + r.err);
        EXPECT_EQ((r.out + r.err).find("exception"), std::string::npos) << level << "\n" << (r.out + r.err);
    }
}

TEST_F(LevelsHarness, MissingLayerSheetIsLoggedAndLoadingGoesOn) {
    const fs::path data = dir_ / "broken";
    // The generator writes a data set into the test directory with the layer sheet left out; 2>&1
    // folds its errors into the captured output, which is shown if it exits non-zero.
    const std::string cmd = "python3 -B '" + std::string(DKV_SOURCE_DIR) + "/tools/gendata/gendata.py' --out '" +
                            data.string() + "' --break absent-layer-sheet 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    const std::string out = readAll(p);
    ASSERT_EQ(pclose(p), 0) << out;

    resetFakeHost();
    fakeHost().resourceDir = data.string();
    initGameStatics();
    initActorStatics();
    initFrameSheetStatics();
    resetPackState();
    Game::random = make<Random>(3);
    Game::s_frameSheets = newArray<Ref<FrameSheet>>(52);
    loadTextBank(0);
    Game::levelIndex = 0;
    int32_t done = -1;
    for (int32_t step = 1; step <= kLevelLoadSteps && done < 0; ++step) {
        if (loadLevelStep(step)) done = step;
    }
    // The failed step does not stop the load: it still ends at the last step, leaves a log line
    // and spawns the player.
    EXPECT_EQ(done, kLevelLoadSteps);
    EXPECT_FALSE(fakeHost().logLines.empty());
    EXPECT_TRUE(Game::player);
    // Releases the level and the pack state so that these globals do not carry into later tests.
    unloadLevel();
    resetPackState();
}

}  // namespace
}  // namespace dkv::test
