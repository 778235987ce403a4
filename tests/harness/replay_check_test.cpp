// The harness's replay check in a state that records frames (the pause
// menu): ticks are compared, the frame at alpha 1 reproduces the world frame
// of the tick, and a world frame that no longer matches what was recorded is
// counted, reported and written out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "harness/frame_image.h"
#include "harness/harness_driver.h"
#include "harness/harness_host.h"
#include "runtime/midp/frame_recorder.h"
#include "runtime/midp/image.h"
#include "tests/menus/menu_fixture.h"

namespace dkv::test {
namespace {

using harness::checkReplay;
using harness::DriverStreams;
using harness::ReplayCounters;

std::vector<uint32_t> framePixels() {
    FrameView f = currentFrame();
    if (f.pixels == nullptr) return {};
    return std::vector<uint32_t>(f.pixels, f.pixels + static_cast<size_t>(f.width) * static_cast<size_t>(f.height));
}

std::string readStream(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    return text;
}

// The game in the pause menu with interpolation on; each test runs in a
// scratch working folder (mismatch images land there) and collects the
// driver's error text in a temporary file.
class ReplayCheck : public MenuGame {
protected:
    void SetUp() override {
        MenuGame::SetUp();
        if (IsSkipped()) return;
        savedCwd_ = std::filesystem::current_path();
        scratch_ = std::filesystem::path(DKV_BINARY_DIR) / "replay-check-scratch";
        std::filesystem::remove_all(scratch_);
        std::filesystem::create_directories(scratch_);
        std::filesystem::current_path(scratch_);
        err_ = std::tmpfile();
        ASSERT_NE(err_, nullptr);
        streams_.out = err_;
        streams_.err = err_;
    }
    void TearDown() override {
        if (err_ != nullptr) std::fclose(err_);
        if (!savedCwd_.empty()) {
            std::filesystem::current_path(savedCwd_);
            std::filesystem::remove_all(scratch_);
        }
        MenuGame::TearDown();
    }

    // In play the scene covers the whole screen every frame; entered
    // directly, with no level, the pause frame draws only its menu. So the
    // world image starts from what a new mutable image holds, like the image
    // the in-between frames are drawn into: what the frame leaves untouched
    // is then the same in both.
    void enterPauseWithInterpolation() {
        bootToMenu(false);
        applyDisplayConfig(DisplayConfig{240, true, false});
        ASSERT_EQ(s_interpolatedImage.get(), nullptr);
        Ref<Image> blank = Image::createImage(240, 320);
        s_screenImage->pixels = blank->pixels;
        Game::player = make<Actor>();
        Game::s_menuSelection = 0;
        setGameState(GS_PAUSE_MENU);
        ASSERT_TRUE(isRecordedState(GS_PAUSE_MENU));
    }

    // One tick of the harness loop; `beforeCheck` runs between the tick and
    // the replay check.
    template <class F>
    void tickAndCheck(int32_t tick, F beforeCheck) {
        tickGame();
        ASSERT_EQ(Game::state, GS_PAUSE_MENU);
        beforeCheck();
        checkReplay(tick, counters_, streams_);
    }

    ReplayCounters counters_;
    DriverStreams streams_;
    std::FILE* err_ = nullptr;
    std::filesystem::path savedCwd_;
    std::filesystem::path scratch_;
};

TEST_F(ReplayCheck, RecordingStateComparesEveryTickAndReproducesIt) {
    enterPauseWithInterpolation();
    constexpr int kTicks = 6;
    for (int32_t i = 0; i < kTicks; ++i) {
        std::vector<uint32_t> world;
        tickAndCheck(i, [&] {
            ASSERT_TRUE(hasRecordedFrame());
            world = framePixels();
        });
        ASSERT_NE(std::count(world.begin(), world.end(), 0xFFFFFFFFu), static_cast<std::ptrdiff_t>(world.size()))
            << "the pause frame drew nothing";
        // After the check the frame on show is the one drawn at alpha 1, and
        // it is the world frame of the tick, pixel for pixel.
        ASSERT_EQ(currentFrame().pixels, s_interpolatedImage->pixels.data());
        EXPECT_EQ(framePixels(), world) << "tick " << i;
    }
    // Every tick records: three in-between frames and one comparison each.
    EXPECT_EQ(counters_.compared, kTicks);
    EXPECT_EQ(counters_.mismatches, 0);
    EXPECT_EQ(counters_.inBetween, 3 * kTicks);
    EXPECT_EQ(readStream(err_), "");
    EXPECT_TRUE(std::filesystem::is_empty(scratch_));
}

TEST_F(ReplayCheck, NonRecordingStateComparesNothing) {
    bootToMenu(false);
    applyDisplayConfig(DisplayConfig{240, true, false});
    ASSERT_FALSE(isRecordedState(Game::state));
    for (int32_t i = 0; i < 3; ++i) {
        tickGame();
        checkReplay(i, counters_, streams_);
    }
    EXPECT_EQ(counters_.compared, 0);
    EXPECT_EQ(counters_.mismatches, 0);
    EXPECT_EQ(counters_.inBetween, 0);
}

// The screen image is changed after the tick: the copy taken by the check
// no longer matches what the recording draws at alpha 1.
TEST_F(ReplayCheck, ChangedWorldFrameIsAMismatchReportedThreeTimes) {
    enterPauseWithInterpolation();
    tickAndCheck(0, [] {});
    ASSERT_EQ(counters_.mismatches, 0);

    constexpr int kCorrupted = 4;
    std::vector<std::vector<uint32_t>> shown;
    for (int32_t i = 1; i <= kCorrupted; ++i) {
        tickAndCheck(i, [] {
            // Every pixel changes colour (alpha kept): whatever the recording
            // draws at alpha 1, it cannot be this.
            for (uint32_t& p : s_screenImage->pixels) p ^= 0x00FFFFFFu;
        });
        shown.push_back(framePixels());
    }
    tickAndCheck(kCorrupted + 1, [] {});  // an untouched tick matches again

    EXPECT_EQ(counters_.compared, kCorrupted + 2);
    EXPECT_EQ(counters_.mismatches, kCorrupted);
    EXPECT_EQ(counters_.inBetween, 3 * (kCorrupted + 2));
    // Only the first three mismatches of the run are reported and written.
    EXPECT_EQ(readStream(err_), "replay mismatch at tick 1\nreplay mismatch at tick 2\nreplay mismatch at tick 3\n");
    for (int32_t i = 1; i <= 3; ++i) {
        std::vector<uint8_t> bytes;
        const std::string name = "replay-mismatch-" + std::to_string(i) + ".ppm";
        ASSERT_TRUE(harness::readFileBytes((scratch_ / name).string(), bytes)) << name;
        // The file holds the frame drawn at alpha 1.
        EXPECT_EQ(bytes, harness::encodePpm(shown[static_cast<size_t>(i - 1)].data(), 240, 320)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch_ / "replay-mismatch-4.ppm"));
    EXPECT_FALSE(std::filesystem::exists(scratch_ / "replay-mismatch-5.ppm"));
}

// The recording is damaged after the tick: every recorded draw call lands
// one pixel further right, so the frame drawn at alpha 1 is not the world
// frame.
TEST_F(ReplayCheck, CorruptedRecordingIsAMismatch) {
    enterPauseWithInterpolation();
    tickAndCheck(0, [] {
        auto& newest = const_cast<RecordedFrame&>(recordedFrame(1));
        ASSERT_TRUE(newest.valid);
        ASSERT_FALSE(newest.commands.empty());
        for (DrawCommand& c : newest.commands) {
            c.p0 += 1;
            c.clipX += 1;
        }
    });
    EXPECT_EQ(counters_.compared, 1);
    EXPECT_EQ(counters_.mismatches, 1);
    EXPECT_EQ(readStream(err_), "replay mismatch at tick 0\n");
    EXPECT_TRUE(std::filesystem::exists(scratch_ / "replay-mismatch-0.ppm"));
}

}  // namespace
}  // namespace dkv::test
