// The start of a playthrough in the Windows game program under Wine, driven
// by real key presses (xdotool on the X display), with a screenshot of the
// window at each step: the main menu, a new game's story, the world map,
// the loading screen and the first level in play, after walking right.
// Every screenshot shows a drawn screen, and each differs from the one
// before. Needs the Windows tree (DKV_WINDOWS_BUILD_DIR, else
// build/windows), wine, xdotool, ImageMagick's import and an X display
// (scripts/test.sh runs Xvfb).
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
#include <vector>

#include "tests/support/harness_process.h"

namespace {

namespace fs = std::filesystem;
using dkv::test::PpmImage;
using dkv::test::readPpm;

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

// Share of the pixels that are not black, in 0..1.
double litShare(const PpmImage& img) {
    if (img.width == 0) return 0.0;
    long lit = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) lit += img.at(x, y) != 0 ? 1 : 0;
    return static_cast<double>(lit) / (static_cast<double>(img.width) * img.height);
}

class PlaythroughUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        const char* env = std::getenv("DKV_WINDOWS_BUILD_DIR");
        const fs::path winDir = env != nullptr ? fs::path(env) : fs::path(DKV_SOURCE_DIR) / "build" / "windows";
        exe_ = winDir / "dusk_veil.exe";
        if (!fs::exists(exe_)) GTEST_SKIP() << "no Windows game program at " << exe_;
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
        if (!have("xdotool") || !have("wine") || !have("import")) GTEST_SKIP() << "xdotool, wine or import is missing";
        if (!fs::exists(fs::path(DKV_SAMPLE_DATA_DIR) / "20")) GTEST_SKIP() << "sample data not generated";
        dir_ = fs::path(DKV_BINARY_DIR) / "playthrough_wine_scratch";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        env_ = "WINEPREFIX=" + quote(dkv::test::ownWinePrefix("playthrough-wineprefix").string()) +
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

    // The window's content as a PPM image.
    PpmImage screenshot(const std::string& name) {
        const fs::path file = dir_ / (name + ".ppm");
        const Shell r = shell("import -window " + window_ + " -depth 8 ppm:" + quote(file.string()));
        EXPECT_EQ(r.code, 0) << name << ": " << r.out;
        return readPpm(file);
    }

    fs::path exe_, dir_;
    std::string env_, window_;
    std::thread game_;
    int exitCode_ = -1;
};

TEST_F(PlaythroughUnderWine, NewGameStoryWorldMapAndLevelAreDrawn) {
    const std::string run = env_ + "timeout 180 wine " + quote(exe_.string()) + " --config " +
                            quote(winPath(dir_ / "settings.ini")) + " --save-dir " + quote(winPath(dir_)) +
                            " --log " + quote(winPath(dir_ / "game.log")) + " --data " +
                            quote(winPath(DKV_SAMPLE_DATA_DIR)) + " >" + quote((dir_ / "wine.out").string()) +
                            " 2>&1";
    game_ = std::thread([this, run] { exitCode_ = std::system(run.c_str()); });

    const Shell found = shell("timeout 90 xdotool search --sync --onlyvisible --name '^Duskveil$' | head -n1");
    window_ = found.out.substr(0, found.out.find('\n'));
    ASSERT_FALSE(window_.empty()) << "the game window did not appear: " << found.out;
    shell("xdotool mousemove --window " + window_ + " 50 50");
    shell("xdotool windowfocus --sync " + window_);
    pause(5000);  // boot to the sound question

    std::vector<std::pair<std::string, PpmImage>> steps;
    keys("Escape");  // no sound
    pause(1500);
    keys("1");  // title -> main menu
    pause(1500);
    steps.emplace_back("menu", screenshot("menu"));
    keys("Return");  // new game -> story
    pause(2000);
    steps.emplace_back("story", screenshot("story"));
    keys("Return");  // OK -> world map
    pause(3000);
    steps.emplace_back("map", screenshot("map"));
    keys("Return");  // the first level -> loading
    pause(1500);
    steps.emplace_back("loading", screenshot("loading"));
    pause(5000);
    keys("Return");  // a key once loaded -> play
    pause(1000);
    shell("xdotool keydown --clearmodifiers d");  // walk right
    pause(1500);
    shell("xdotool keyup d");
    pause(500);
    steps.emplace_back("level", screenshot("level"));

    for (size_t i = 0; i < steps.size(); ++i) {
        const auto& [name, img] = steps[i];
        ASSERT_GT(img.width, 0) << name;
        // The window is wider than the 240-px screen, with black margins;
        // the loading screen is a framed black panel with a ring and a bar.
        EXPECT_GT(litShare(img), 0.02) << name;
        if (i > 0) {
            EXPECT_NE(img.rgb, steps[i - 1].second.rgb) << steps[i - 1].first << " -> " << name;
        }
    }

    keys("alt+F4");
    game_.join();
    EXPECT_EQ(exitCode_, 0) << readFile(dir_ / "wine.out");
    shell(env_ + "wineserver -w");
    const std::string log = readFile(dir_ / "game.log");
    EXPECT_EQ(log.find("exception"), std::string::npos) << log;
}

}  // namespace
