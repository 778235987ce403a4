// The Windows game program under Wine when every frame fails
// (--fail-frames-from) in a level continued from the save: after five seconds
// the window shows the host's message over the stopped game (its amber
// text), the log written at the stop names the exception and the save, and
// closing the program leaves kestrel.sav as it was (nothing is saved at
// exit). Needs the Windows tree (DKV_WINDOWS_BUILD_DIR, else build/windows),
// wine, xdotool, ImageMagick's import and an X display (scripts/test.sh runs
// Xvfb).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/checkpoint_record.h"
#include "tests/support/harness_process.h"
#include "tests/support/ppm_image.h"
#include "tests/support/wine_session.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;

// The host draws its messages in this colour.
constexpr uint32_t kMessageColour = 0xFFDC78;

std::vector<char> readBytes(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GameStopUnderWine : public WineGameTest {
protected:
    void SetUp() override { setUpSession("game_stop_wine_scratch", "game-stop-wineprefix", {"xdotool", "wine", "import"}, true); }
};

TEST_F(GameStopUnderWine, FailingFramesShowTheMessageAndLeaveTheSaveAsItWas) {
    const std::vector<char> record = level2CheckpointRecord();
    const fs::path saves = dir_ / "saves";
    fs::create_directories(saves);
    std::ofstream(saves / "kestrel.sav", std::ios::binary).write(record.data(), static_cast<std::streamsize>(record.size()));
    std::ofstream(dir_ / "settings.ini") << "[display]\nfps=native\n";
    // Continue (the cursor starts on it), then a key when the level is loaded.
    std::ofstream(dir_ / "autoplay.txt") << std::string(kToMenu) + tapAt(64, -5) + tapAt(160, -5);
    const fs::path log = dir_ / "game.log";
    startGame("--config " + shellQuote(winPath(dir_ / "settings.ini")) + " --save-dir " + shellQuote(winPath(saves)) +
                  " --log " + shellQuote(winPath(log)) + " --data " + shellQuote(winPath(DKV_SAMPLE_DATA_DIR)) +
                  " --autoplay " + shellQuote(winPath(dir_ / "autoplay.txt")) +
                  " --fail-frames-from 170 --no-focus-pause --windowed --scale 1",
              120);
    ASSERT_TRUE(focusGameWindow());
    // The log file is written the moment the game stops.
    for (int t = 0; t < 600 && !fs::exists(log); ++t) sleepMs(100);
    ASSERT_TRUE(fs::exists(log)) << "no log written at the stop";
    sleepMs(1500);  // a few frames with the message
    const PpmImage shot = screenshot("stopped");
    long amber = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) amber += shot.at(x, y) == kMessageColour;
    EXPECT_GT(amber, 400) << "no message on screen";
    runShell("xdotool key --window " + window_ + " alt+F4");
    const int status = waitForGame();
    window_.clear();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << readTextFile(dir_ / "wine.out");
    const std::string text = readTextFile(log);
    EXPECT_NE(text.find("the game cannot go on, every frame fails: java.lang.IllegalStateException: frame fault on "
                        "request; the level was continued from the save kestrel.sav, which is kept as it was\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(readBytes(saves / "kestrel.sav"), record) << "the save was rewritten";
}

}  // namespace
}  // namespace dkv::test
