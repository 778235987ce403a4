// The harness program through every main-menu entry and back: new game ->
// story -> world map -> level, help, about; with screenshots of each screen
// at widths 240 and 427 checked for what the screens draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness_process.h"

namespace {

using dkv::test::HarnessResult;
using dkv::test::kToMenu;
using dkv::test::PpmImage;
using dkv::test::readPpm;
using dkv::test::tapAt;

namespace phone = dkv::host::phone;

class ScreensHarness : public dkv::test::HarnessProcessTest,
                       public ::testing::WithParamInterface<int> {
protected:
    int width() const { return GetParam(); }
    // x of the 240-px screen's left edge inside the logical width.
    int left() const { return (width() - 240) / 2; }

    static bool isBlack(uint32_t rgb) { return rgb == 0; }

    // Pixels of the rectangle (in 240-px screen coordinates) that are not
    // black.
    int litPixels(const PpmImage& img, int x, int y, int w, int h) const {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (!isBlack(img.at(left() + i, j))) ++n;
        return n;
    }

    // The margins beside the centred screen are black.
    void expectBlackMargins(const PpmImage& img) const {
        if (left() == 0) return;
        for (int y = 0; y < 320; y += 16) {
            EXPECT_TRUE(isBlack(img.at(0, y))) << y;
            EXPECT_TRUE(isBlack(img.at(width() - 1, y))) << y;
        }
    }

    PpmImage shot(const std::string& name) {
        PpmImage img = readPpm(dir_ / name);
        EXPECT_EQ(img.width, width()) << name;
        EXPECT_EQ(img.height, 320) << name;
        return img;
    }

    // The harness run of `script` for `ticks` ticks at this width, taking
    // screenshot `name` at each tick of `shots`.
    HarnessResult runWithShots(const std::string& script, int ticks,
                               const std::vector<std::pair<int, std::string>>& shots) {
        std::vector<std::string> args = {"--width", std::to_string(width())};
        for (const auto& [tick, name] : shots) {
            args.push_back("--shot");
            args.push_back(std::to_string(tick));
            args.push_back(name);
        }
        return runScript(script, ticks, args);
    }

    // The game state at each of the given ticks.
    static void expectStates(const HarnessResult& r, const std::vector<std::pair<int, int>>& stateAtTick) {
        for (const auto& [tick, state] : stateAtTick) EXPECT_EQ(r.states[tick], state) << "tick " << tick;
    }
};

TEST_P(ScreensHarness, NewGameStoryWorldMapAndLevel) {
    // New game (cursor starts on it) -> story; OK -> world map; select ->
    // loading; a key once loaded -> play.
    const std::string script =
        std::string(kToMenu) + tapAt(64, phone::Fire) + tapAt(115, phone::SoftLeft) + tapAt(160, phone::Fire) + tapAt(260, phone::Fire);
    HarnessResult r = runWithShots(script, 280,
                                   {{112, "story.ppm"}, {155, "map.ppm"}, {200, "loading.ppm"}, {255, "loaded.ppm"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.states.size(), 280u) << r.err;
    expectStates(r, {{100, 20}, {150, 19}, {200, 9}, {279, 8}});
    EXPECT_EQ((r.out + r.err).find("exception"), std::string::npos) << r.out << r.err;

    // Story: black around the text window, the story text in it.
    PpmImage story = shot("story.ppm");
    expectBlackMargins(story);
    EXPECT_TRUE(isBlack(story.at(left() + 2, 75)));
    EXPECT_GT(litPixels(story, 30, 80, 38, 165), 20);  // text lines wider than the panel

    // World map: black strips above and below the band, the title picture
    // over the top strip, the scenery in the band, the level bar below.
    PpmImage map = shot("map.ppm");
    expectBlackMargins(map);
    EXPECT_TRUE(isBlack(map.at(left() + 2, 40)));
    EXPECT_TRUE(isBlack(map.at(left() + 237, 40)));
    EXPECT_GT(litPixels(map, 40, 12, 150, 55), 500);    // title picture
    EXPECT_GT(litPixels(map, 0, 80, 240, 100), 2000);   // scenery band
    EXPECT_GT(litPixels(map, 60, 240, 120, 20), 50);    // level label and bar

    // Loading: framed panel, the bar at (60, 280) partly filled, its
    // percentage below.
    PpmImage loading = shot("loading.ppm");
    expectBlackMargins(loading);
    EXPECT_GT(litPixels(loading, 60, 280, 120, 8), 100);
    EXPECT_GT(litPixels(loading, 100, 295, 40, 10), 5);
    // Loaded: the bar is gone, the prompt blinks at (120, 280).
    PpmImage loaded = shot("loaded.ppm");
    EXPECT_GT(litPixels(loaded, 0, 0, 240, 320), 0);
}

TEST_P(ScreensHarness, HelpPagesAndAboutReturnToTheMenu) {
    // Right twice: help; right pages forward; right softkey back to the
    // menu (cursor on new game again); right three times: about; back.
    const std::string script = std::string(kToMenu) + tapAt(64, phone::Right) + tapAt(67, phone::Right) + tapAt(70, phone::Fire) +
                               tapAt(85, phone::Right) + tapAt(90, phone::SoftRight) + tapAt(105, phone::Right) +
                               tapAt(108, phone::Right) + tapAt(111, phone::Right) + tapAt(114, phone::Fire) +
                               tapAt(140, phone::SoftRight);
    HarnessResult r = runWithShots(script, 160, {{82, "help.ppm"}, {88, "help2.ppm"}, {135, "about.ppm"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.states.size(), 160u) << r.err;
    expectStates(r, {{80, 5}, {100, 2}, {130, 6}, {159, 2}});
    EXPECT_EQ((r.out + r.err).find("exception"), std::string::npos) << r.out << r.err;

    // Help: title, page text, page indicator; the next page differs.
    PpmImage help = shot("help.ppm");
    expectBlackMargins(help);
    EXPECT_GT(litPixels(help, 80, 5, 80, 12), 10);      // title
    EXPECT_GT(litPixels(help, 30, 50, 180, 100), 100);  // page text
    EXPECT_GT(litPixels(help, 100, 300, 40, 20), 5);    // "1/4"
    PpmImage help2 = shot("help2.ppm");
    EXPECT_NE(help.rgb, help2.rgb);

    // About: the framed panel with the scrolling text in its window.
    PpmImage about = shot("about.ppm");
    expectBlackMargins(about);
    EXPECT_GT(litPixels(about, 30, 200, 180, 90), 50);
}

INSTANTIATE_TEST_SUITE_P(Widths, ScreensHarness, ::testing::Values(240, 427));

}  // namespace

namespace {

class InvestHarness : public ScreensHarness {};

TEST_P(InvestHarness, InvestmentMenuFromPlayAndBack) {
    // Hidden sequence 3, 2, 2, 4 and * load level 0; a key starts play; the
    // right softkey opens the investment menu; its right softkey returns.
    std::string script = kToMenu;
    int t = 64;
    for (int key : {51, 50, 50, 52, 42}) {
        script += tapAt(t, key);
        t += 4;
    }
    script += tapAt(175, phone::Fire) + tapAt(190, phone::SoftRight) + tapAt(210, phone::SoftRight);
    HarnessResult r = runWithShots(script, 230, {{200, "invest.ppm"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.states.size(), 230u) << r.err;
    expectStates(r, {{185, 8}, {200, 31}, {229, 8}});

    // Over the scene: the black box (19, 20, 203, 250) with the emblem, the
    // rows' bars from (45, 104) on, the points and the hint.
    PpmImage invest = shot("invest.ppm");
    EXPECT_TRUE(isBlack(invest.at(left() + 25, 60)));
    EXPECT_GT(litPixels(invest, 45, 100, 150, 80), 500);  // three rows with bars
    EXPECT_GT(litPixels(invest, 150, 215, 60, 25), 20);   // points and icon
}

INSTANTIATE_TEST_SUITE_P(Widths, InvestHarness, ::testing::Values(240, 427));

}  // namespace
