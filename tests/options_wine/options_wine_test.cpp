// The Windows game program under Wine, driven by real key presses (xdotool
// on the X display): from the main menu into OPTIONS, a keyboard capture
// binds a new key, the new key then acts, and settings.ini holds the binding
// and the change once OPTIONS is left and again after the program closed.
// Needs the Windows tree (DKV_WINDOWS_BUILD_DIR, else build/windows), wine,
// xdotool and an X display (scripts/test.sh runs Xvfb).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/wine_prefix.h"

namespace {

namespace fs = std::filesystem;

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Shell {
    int code = -1;
    std::string out;
};

Shell shell(const std::string& cmd) {
    Shell r;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (p == nullptr) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    r.code = pclose(p);
    return r;
}

bool have(const std::string& program) { return shell("command -v " + program + " >/dev/null").code == 0; }

std::string readFile(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A Linux path as Wine's drive Z: sees it.
std::string winPath(const fs::path& p) {
    std::string s = "Z:" + p.string();
    for (char& c : s) {
        if (c == '/') c = '\\';
    }
    return s;
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class OptionsUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        const char* env = std::getenv("DKV_WINDOWS_BUILD_DIR");
        const fs::path winDir = env != nullptr ? fs::path(env) : fs::path(DKV_SOURCE_DIR) / "build" / "windows";
        exe_ = winDir / "dusk_veil.exe";
        if (!fs::exists(exe_)) GTEST_SKIP() << "no Windows game program at " << exe_;
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
        if (!have("xdotool") || !have("wine")) GTEST_SKIP() << "xdotool or wine is missing";
        if (!fs::exists(fs::path(DKV_SAMPLE_DATA_DIR) / "20")) GTEST_SKIP() << "sample data not generated";
        dir_ = fs::path(DKV_BINARY_DIR) / "options_wine_scratch";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        env_ = "WINEPREFIX=" + quote(dkv::test::ownWinePrefix("options-wineprefix").string()) +
               " WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' ";
    }
    void TearDown() override {
        if (game_.joinable()) {
            if (!window_.empty()) shell("xdotool key --window " + window_ + " alt+F4");
            game_.join();
        }
    }

    // xdotool keys, each pressed and released, `gapMs` apart (the game
    // ticks every 50 ms and sees one press per tick at most).
    void keys(const std::string& names, int gapMs = 350) {
        const Shell r = shell("xdotool key --clearmodifiers --delay " + std::to_string(gapMs) + " " + names);
        EXPECT_EQ(r.code, 0) << r.out;
        pause(gapMs);
    }

    fs::path exe_, dir_;
    std::string env_, window_;
    std::thread game_;
    int exitCode_ = -1;
};

TEST_F(OptionsUnderWine, CapturedKeyIsBoundActsAndIsSaved) {
    const fs::path ini = dir_ / "settings.ini";
    const std::string run = env_ + "timeout 180 wine " + quote(exe_.string()) + " --config " +
                            quote(winPath(ini)) + " --log " + quote(winPath(dir_ / "game.log")) + " --data " +
                            quote(winPath(DKV_SAMPLE_DATA_DIR)) + " >" + quote((dir_ / "wine.out").string()) + " 2>&1";
    game_ = std::thread([this, run] { exitCode_ = std::system(run.c_str()); });

    const Shell found = shell("timeout 90 xdotool search --sync --onlyvisible --name '^Duskveil$' | head -n1");
    window_ = found.out.substr(0, found.out.find('\n'));
    ASSERT_FALSE(window_.empty()) << "the game window did not appear: " << found.out;
    shell("xdotool mousemove --window " + window_ + " 50 50");
    shell("xdotool windowfocus --sync " + window_);
    pause(5000);  // boot to the sound question

    keys("Escape");          // no sound
    pause(1500);
    keys("1");               // title -> main menu
    pause(1500);
    keys("Right Right");     // new game -> ... -> OPTIONS
    keys("Return");          // select
    pause(1500);
    keys("Down Down Return");  // KEYBOARD page
    keys("Down Down Down");    // RIGHT
    keys("Return");            // capture
    keys("b");                 // bound to RIGHT
    keys("Escape");            // back to the page list (KEYBOARD selected)
    keys("Up Up Return");      // DISPLAY page
    keys("Up Up");             // FPS COUNTER (row 0 wraps to the last row)
    keys("b");                 // the new key acts as RIGHT: the counter goes on
    keys("Escape Escape");     // page list, then leave OPTIONS: the file is written
    pause(1000);

    const std::string afterOptions = readFile(ini);
    EXPECT_NE(afterOptions.find("\nright=RIGHT,D,B\n"), std::string::npos) << afterOptions;
    EXPECT_NE(afterOptions.find("\nshow_fps=1\n"), std::string::npos) << afterOptions;

    keys("alt+F4");
    game_.join();
    EXPECT_EQ(exitCode_, 0) << readFile(dir_ / "wine.out");
    shell(env_ + "wineserver -w");
    const std::string atExit = readFile(ini);
    EXPECT_NE(atExit.find("\nright=RIGHT,D,B\n"), std::string::npos) << atExit;
    EXPECT_NE(atExit.find("\nshow_fps=1\n"), std::string::npos) << atExit;
}

}  // namespace
