// The start of a playthrough in the Windows game program under Wine, driven
// by real key presses (xdotool on the X display), with a screenshot of the
// window at each step: the main menu, a new game's story, the world map,
// the loading screen and the first level in play, after walking right.
// Every screenshot shows a drawn screen, and each differs from the one
// before. Needs the Windows tree (DKV_WINDOWS_BUILD_DIR, else
// build/windows), wine, xdotool, ImageMagick's import and an X display
// (scripts/test.sh runs Xvfb).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/wine_session.h"

namespace dkv::test {
namespace {

// Share of the pixels that are not black, in 0..1.
double litShare(const PpmImage& img) {
    if (img.width == 0) return 0.0;
    long lit = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) lit += img.at(x, y) != 0 ? 1 : 0;
    return static_cast<double>(lit) / (static_cast<double>(img.width) * img.height);
}

class PlaythroughUnderWine : public WineGameTest {
protected:
    void SetUp() override {
        setUpSession("playthrough_wine_scratch", "playthrough-wineprefix", {"xdotool", "wine", "import"}, true);
    }
};

TEST_F(PlaythroughUnderWine, NewGameStoryWorldMapAndLevelAreDrawn) {
    startGame("--config " + shellQuote(winPath(dir_ / "settings.ini")) + " --save-dir " +
                  shellQuote(winPath(dir_)) + " --log " + shellQuote(winPath(dir_ / "game.log")) + " --data " +
                  shellQuote(winPath(DKV_SAMPLE_DATA_DIR)),
              180);
    ASSERT_TRUE(focusGameWindow());
    sleepMs(5000);  // boot to the sound question

    std::vector<std::pair<std::string, PpmImage>> steps;
    keys("Escape");  // no sound
    sleepMs(1500);
    keys("1");  // title -> main menu
    sleepMs(1500);
    steps.emplace_back("menu", screenshot("menu"));
    keys("Return");  // new game -> story
    sleepMs(2000);
    steps.emplace_back("story", screenshot("story"));
    keys("Return");  // OK -> world map
    sleepMs(3000);
    steps.emplace_back("map", screenshot("map"));
    keys("Return");  // the first level -> loading
    sleepMs(1500);
    steps.emplace_back("loading", screenshot("loading"));
    sleepMs(5000);
    keys("Return");  // a key once loaded -> play
    sleepMs(1000);
    runShell("xdotool keydown --clearmodifiers d");  // walk right
    sleepMs(1500);
    runShell("xdotool keyup d");
    sleepMs(500);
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
    EXPECT_EQ(waitForGame(), 0) << readTextFile(dir_ / "wine.out");
    const std::string log = readTextFile(dir_ / "game.log");
    EXPECT_EQ(log.find("exception"), std::string::npos) << log;
}

}  // namespace
}  // namespace dkv::test
