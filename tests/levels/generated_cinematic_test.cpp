// The generated level's cinematic table: loaded by the level loader, its
// camera pan (id 2) runs frame by frame to its keyframe and ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/cinematic_runner.h"
#include "game/world/cinematics.h"
#include "game/world/level_loader.h"
#include "game/world/resource_pack.h"
#include "game/world/text_banks.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"
#include "tests/support/fake_host.h"
#include "tests/support/java_test_helpers.h"

namespace dkv::test {
namespace {

TEST(GeneratedCinematic, CameraPanOfTheGeneratedLevel) {
    resetFakeHost();
    // Without the generated sample data (its file "20" absent), the test is skipped instead of
    // failing.
    if (!std::filesystem::exists(std::filesystem::path(DKV_SAMPLE_DATA_DIR) / "20"))
        GTEST_SKIP() << "generated sample data missing";
    fakeHost().resourceDir = DKV_SAMPLE_DATA_DIR;
    initGameStatics();
    initActorStatics();
    initFrameSheetStatics();
    resetPackState();
    Game::random = make<Random>(5);
    Game::s_frameSheets = newArray<Ref<FrameSheet>>(52);
    loadTextBank(0);
    Game::state = 9;
    Game::levelIndex = 0;
    int32_t done = -1;
    // loadLevelStep returns true only on the step that finishes the load; done keeps that step and
    // ends the loop, so the assert demands the load end exactly at step kLevelLoadSteps.
    for (int32_t step = 1; step <= kLevelLoadSteps && done < 0; ++step)
        if (loadLevelStep(step)) done = step;
    ASSERT_EQ(done, kLevelLoadSteps);
    Game::s_bgCinematicCount = 0;

    // Cinematic id 2 is the second entry of the loaded table.
    const int32_t index = findCinematicIndex(2);
    ASSERT_EQ(index, 1);
    EXPECT_FALSE(isCinematicPlaying());
    // The camera starts away from the pan's origin so that the first update's jump to (0, 0) can
    // be seen.
    Game::cameraX = 70;
    Game::cameraY = 10;
    Game::s_shakeY = 0;
    startCinematic(index);
    EXPECT_TRUE(isCinematicPlaying());
    updateCinematic(index, true);
    EXPECT_EQ(Game::cameraX, 0);
    EXPECT_EQ(Game::cameraY, 0);
    // Each further update moves the camera 10 px right and 3 px down: after frame 4 it is at (40,
    // 12), after frame 10 at (100, 30), where the pan reaches its keyframe, leaves s_shakeY at 6
    // and stops playing.
    for (int32_t f = 1; f <= 10; ++f) {
        updateCinematic(index, true);
        EXPECT_EQ(Game::cameraX, 10 * f) << f;
        EXPECT_EQ(Game::cameraY, 3 * f) << f;
    }
    EXPECT_EQ(Game::s_shakeY, 6);
    EXPECT_FALSE(isCinematicPlaying());
    unloadLevel();
    resetPackState();
}

}  // namespace
}  // namespace dkv::test
