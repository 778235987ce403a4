// Running the Windows build's programs under Wine from a native test
// program: where the Windows tree is, paths as Wine sees them, the
// environment of a test's own Wine prefix, and the X display's windows
// (found by title with xdotool, focused, shot with ImageMagick's import).
// WineGameTest is the fixture of the tests that drive the game program's
// window. The window tests need an X display (scripts/test.sh runs Xvfb).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/ppm_image.h"
#include "tests/support/shell_command.h"
#include "tests/support/wine_prefix.h"

namespace dkv::test {

// The game window's title, as an xdotool --name pattern.
inline constexpr const char* kGameWindowTitle = "^Duskveil$";

// The Windows build tree: DKV_WINDOWS_BUILD_DIR, else build/windows of the
// source tree.
inline std::filesystem::path windowsBuildDir() {
    const char* env = std::getenv("DKV_WINDOWS_BUILD_DIR");
    return env != nullptr ? std::filesystem::path(env) : std::filesystem::path(DKV_SOURCE_DIR) / "build" / "windows";
}

// A Linux path as Wine's drive Z: sees it.
inline std::string winPath(const std::filesystem::path& p) {
    std::string s = "Z:" + p.string();
    for (char& c : s) {
        if (c == '/') c = '\\';
    }
    return s;
}

// The words before a Wine command that run it in `prefix`, without Wine's
// debug output, and without the Mono and Gecko installers should Wine make
// the prefix itself.
inline std::string wineEnv(const std::filesystem::path& prefix) {
    return "WINEPREFIX=" + shellQuote(prefix.string()) + " WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' ";
}

// Waits until the Wine server of the environment's prefix has ended: every
// program in the prefix has exited and the registry is written.
inline void waitForWineServer(const std::string& env) { runShell(env + "wineserver -w"); }

// Why a window test of the Windows program `exe` cannot run here, empty when
// it can: the program is not built, there is no X display, or a tool is not
// installed.
inline std::string windowTestMissing(const std::filesystem::path& exe, std::initializer_list<const char*> tools) {
    if (!std::filesystem::exists(exe)) return "no Windows program at " + exe.string();
    if (std::getenv("DISPLAY") == nullptr) return "no X display";
    for (const char* tool : tools) {
        if (!haveProgram(tool)) return std::string(tool) + " is missing";
    }
    return {};
}

// The first visible X window whose title matches the pattern (of the
// process `pid`, when given; on the display `displayEnv` sets, when given:
// "DISPLAY=:5 "), waiting up to `seconds` for one; empty when
// none appeared (`said`, when given, receives what xdotool printed last).
// xdotool gives up with BadWindow when a window vanishes while it walks the
// tree (Wine makes and drops windows as a program starts): it is asked
// again until the time is up.
inline std::string findWindow(const std::string& title, int seconds, std::string* said = nullptr,
                              const std::string& pid = std::string(), const std::string& displayEnv = std::string()) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::string out;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        const ShellResult found = runShell(displayEnv + "timeout " + std::to_string(left.count()) +
                                           " xdotool search --sync --onlyvisible" + (pid.empty() ? "" : " --pid " + pid) +
                                           " --name " + shellQuote(title));
        out = found.out;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
                if (said != nullptr) *said = out;
                return line;
            }
        }
        sleepMs(200);
    }
    if (said != nullptr) *said = out;
    return std::string();
}

// Points the mouse into the window and gives it the keyboard focus.
inline void focusWindow(const std::string& window) {
    runShell("xdotool mousemove --window " + window + " 50 50");
    runShell("xdotool windowfocus --sync " + window);
}

// The window's content ("root": the whole screen) as an image file in the
// format its ending names (.ppm, .png), with ImageMagick's import.
inline ShellResult screenshotWindow(const std::string& window, const std::filesystem::path& file,
                                    const std::string& displayEnv = std::string()) {
    return runShell(displayEnv + "import -window " + window + " -depth 8 " + shellQuote(file.string()));
}

// The game program (dusk_veil.exe) of the Windows tree under Wine, in a
// prefix of the test's own, with a fresh scratch folder in the build tree;
// the game runs on a thread of its own and is closed at the end of a test
// that left it running.
class WineGameTest : public ::testing::Test {
protected:
    // For SetUp: skips unless the game program, an X display, the tools and
    // (when asked) the sample data are there; makes the scratch folder
    // <build>/<scratch> afresh, and the environment for the prefix
    // <build>/<prefixName>.
    void setUpSession(const std::string& scratch, const std::string& prefixName,
                      std::initializer_list<const char*> tools, bool needsSampleData) {
        exe_ = windowsBuildDir() / "dusk_veil.exe";
        const std::string missing = windowTestMissing(exe_, tools);
        if (!missing.empty()) GTEST_SKIP() << missing;
        if (needsSampleData && !std::filesystem::exists(std::filesystem::path(DKV_SAMPLE_DATA_DIR) / "20")) {
            GTEST_SKIP() << "sample data not generated";
        }
        dir_ = std::filesystem::path(DKV_BINARY_DIR) / scratch;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        env_ = wineEnv(ownWinePrefix(prefixName));
    }

    void TearDown() override {
        if (game_.joinable()) {
            if (!window_.empty()) runShell("xdotool key --window " + window_ + " alt+F4");
            game_.join();
        }
    }

    // Starts the game program with the arguments (already quoted), ended
    // after `seconds` at the latest; what Wine prints goes to wine.out in the
    // scratch folder.
    void startGame(const std::string& args, int seconds) {
        const std::string cmd = env_ + "timeout " + std::to_string(seconds) + " wine " + shellQuote(exe_.string()) +
                                " " + args + " >" + shellQuote((dir_ / "wine.out").string()) + " 2>&1";
        game_ = std::thread([this, cmd] { exitCode_ = std::system(cmd.c_str()); });
    }

    // Waits up to 90 s for the game window, then points the mouse into it and
    // focuses it.
    ::testing::AssertionResult focusGameWindow() {
        std::string said;
        window_ = findWindow(kGameWindowTitle, 90, &said);
        if (window_.empty()) return ::testing::AssertionFailure() << "the game window did not appear: " << said;
        focusWindow(window_);
        return ::testing::AssertionSuccess();
    }

    // xdotool keys, each pressed and released, `gapMs` apart (the game
    // ticks every 50 ms and sees one press per tick at most).
    void keys(const std::string& names, int gapMs = 350) {
        const ShellResult r = runShell("xdotool key --clearmodifiers --delay " + std::to_string(gapMs) + " " + names);
        EXPECT_EQ(r.code, 0) << r.out;
        sleepMs(gapMs);
    }

    // The game window's content, kept as <scratch>/<name>.ppm.
    PpmImage screenshot(const std::string& name) {
        const std::filesystem::path file = dir_ / (name + ".ppm");
        const ShellResult r = screenshotWindow(window_, file);
        EXPECT_EQ(r.code, 0) << name << ": " << r.out;
        return readPpm(file);
    }

    // Waits for the game program to exit, then for the Wine server (the
    // files the program writes at exit are complete); its wait status.
    int waitForGame() {
        game_.join();
        waitForWineServer(env_);
        return exitCode_;
    }

    std::filesystem::path exe_, dir_;
    std::string env_, window_;
    std::thread game_;
    int exitCode_ = -1;
};

}  // namespace dkv::test
