// A level narrower than the screen under a back layer scaled far up: level 1
// of the data kit's narrow-level-tall-back at width 747, whose backdrop is
// 1121 x 6350 px. The loading screen makes the backdrop; play shows what it
// showed when the first frame of play made it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/flow/bridge.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_statics.h"
#include "game/world/wide_screen.h"
#include "harness/state_visitor.h"
#include "runtime/midp/image.h"
#include "tests/support/damaged_data_kinds.h"
#include "tests/support/fake_host.h"
#include "tests/support/level_select_driver.h"

namespace dkv {
namespace {

constexpr int32_t kWidth = 747;
constexpr int32_t kLevel = 1;
using Keys = test::LevelSelectDriver;

uint64_t frameDigest() {
    const FrameView f = currentFrame();
    uint64_t d = harness::kHashStart;
    const size_t count = static_cast<size_t>(f.width) * static_cast<size_t>(f.height);
    for (size_t i = 0; i < count; ++i) d = harness::hashStep(d, f.pixels[i]);
    return d;
}

// What one run showed and did, tick by tick from the end of the loading.
struct PlayRecord {
    std::vector<uint64_t> frames;
    std::vector<uint64_t> states;
    int64_t loadedWidth = 0;  // the backdrop when the loading screen was done (0: none)
    int64_t loadedHeight = 0;
    int64_t keptThroughRestart = 0;  // that backdrop still drawn after the pause menu's restart
    int64_t backdropInPlay = 0;      // a backdrop there after the restart
    int64_t reachedPlay = 0;
};

// The record as 64-bit words, and back.
std::vector<uint64_t> toWords(const PlayRecord& r) {
    std::vector<uint64_t> w = {static_cast<uint64_t>(r.loadedWidth), static_cast<uint64_t>(r.loadedHeight),
                               static_cast<uint64_t>(r.keptThroughRestart), static_cast<uint64_t>(r.backdropInPlay),
                               static_cast<uint64_t>(r.reachedPlay), r.frames.size()};
    w.insert(w.end(), r.frames.begin(), r.frames.end());
    w.insert(w.end(), r.states.begin(), r.states.end());
    return w;
}

PlayRecord fromWords(const std::vector<uint64_t>& w) {
    PlayRecord r;
    if (w.size() < 6 || w.size() != 6 + 2 * w[5]) return r;
    r.loadedWidth = static_cast<int64_t>(w[0]);
    r.loadedHeight = static_cast<int64_t>(w[1]);
    r.keptThroughRestart = static_cast<int64_t>(w[2]);
    r.backdropInPlay = static_cast<int64_t>(w[3]);
    r.reachedPlay = static_cast<int64_t>(w[4]);
    const auto frames = w.begin() + 6;
    r.frames.assign(frames, frames + static_cast<std::ptrdiff_t>(w[5]));
    r.states.assign(frames + static_cast<std::ptrdiff_t>(w[5]), w.end());
    return r;
}

class NarrowLevelBackdrop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        data_ = std::filesystem::path(::testing::TempDir()) / "narrow_level_backdrop";
        const test::DamagedDataKind kind{"narrow-level-tall-back", "", test::DamageEffect::PlaysLevel};
        made_ = test::makeDamagedData(kind, data_);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(data_); }
    void TearDown() override { resetBridge(); }

    PlayRecord* recording_ = nullptr;

    void tick() {
        tickGame();
        test::fakeHost().sounds.clear();
        test::fakeHost().logLines.clear();
        if (recording_ == nullptr) return;
        recording_->frames.push_back(frameDigest());
        recording_->states.push_back(harness::stateHash());
    }

    // Boot, the hidden level select, the loading screen (the backdrop let go
    // of as it ends when `dropAtLoad`), play with a few moves, the pause
    // menu's restart and more play.
    PlayRecord play(bool dropAtLoad) {
        PlayRecord run;
        resetBridge();
        test::LevelSelectDriver d([this] { tick(); });
        if (!d.bootToMainMenu(data_.string(), kWidth)) return run;
        if (!d.loadByLevelSelect(kLevel)) return run;
        const Image* loaded = s_wideBackdropImage.get();
        if (loaded != nullptr) {
            run.loadedWidth = loaded->getWidth();
            run.loadedHeight = loaded->getHeight();
        }
        if (dropAtLoad) dropWideBackdrop();
        recording_ = &run;
        d.tap(Keys::kFire);
        if (!d.tickUntil(GS_PLAYING, 20)) return run;
        d.ticks(10);
        d.hold(Keys::kRight, 15);
        d.hold(Keys::kUp, 8);  // a jump: the view and the backdrop move up and down
        d.ticks(10);
        d.hold(Keys::kLeft, 10);
        run.reachedPlay = d.restartFromPauseMenu();
        run.backdropInPlay = s_wideBackdropImage ? 1 : 0;
        run.keptThroughRestart = loaded != nullptr && s_wideBackdropImage.get() == loaded;
        d.hold(Keys::kRight, 10);
        d.ticks(10);
        recording_ = nullptr;
        return run;
    }

    // play() in a child process, so that each run starts from the same
    // process state (the game's statics are not all reset between two
    // games in one process, which the state hash would see).
    PlayRecord playInChild(bool dropAtLoad) {
        int fds[2];
        if (pipe(fds) != 0) return {};
        const pid_t child = fork();
        if (child < 0) return {};
        if (child == 0) {
            close(fds[0]);
            const std::vector<uint64_t> words = toWords(play(dropAtLoad));
            const char* p = reinterpret_cast<const char*>(words.data());
            size_t left = words.size() * sizeof(uint64_t);
            while (left > 0) {
                const ssize_t n = write(fds[1], p, left);
                if (n <= 0) break;
                p += n;
                left -= static_cast<size_t>(n);
            }
            _exit(0);
        }
        close(fds[1]);
        std::string bytes;
        char buf[65536];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) bytes.append(buf, static_cast<size_t>(n));
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        std::vector<uint64_t> words(bytes.size() / sizeof(uint64_t));
        std::memcpy(words.data(), bytes.data(), words.size() * sizeof(uint64_t));
        return fromWords(words);
    }

    static std::filesystem::path data_;
    static std::string made_;
};

std::filesystem::path NarrowLevelBackdrop::data_;
std::string NarrowLevelBackdrop::made_;

// Two runs of the same keys: the first keeps the backdrop the loading
// screen made, the second lets it go as the loading ends, so that the first
// frame of play makes it. Every frame and every state hash are the same, and
// the restart, which skips the loading screen, keeps the backdrop of the
// first run.
TEST_F(NarrowLevelBackdrop, MadeOnTheLoadingScreenPlayShowsWhatTheFrameMadeBeforeIt) {
    ASSERT_TRUE(made_.empty()) << made_;
    const PlayRecord prepared = playInChild(false);
    ASSERT_TRUE(prepared.reachedPlay);
    // (747 x 60 + 39) / 40 = 1121 by (747 x 340 + 39) / 40 = 6350.
    EXPECT_EQ(prepared.loadedWidth, 1121) << "no backdrop made on the loading screen";
    EXPECT_EQ(prepared.loadedHeight, 6350);
    EXPECT_TRUE(prepared.keptThroughRestart) << "made again in play";

    const PlayRecord inFrame = playInChild(true);
    ASSERT_TRUE(inFrame.reachedPlay);
    EXPECT_TRUE(inFrame.backdropInPlay) << "the first frame made no backdrop";
    ASSERT_EQ(prepared.frames.size(), inFrame.frames.size());
    ASSERT_GT(prepared.frames.size(), 60u);
    for (size_t i = 0; i < prepared.frames.size(); ++i) {
        EXPECT_EQ(prepared.frames[i], inFrame.frames[i]) << "frame " << i << " of play";
        EXPECT_EQ(prepared.states[i], inFrame.states[i]) << "state after tick " << i << " of play";
    }
}

}  // namespace
}  // namespace dkv
