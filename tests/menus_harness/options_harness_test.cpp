// The harness with --options-menu: the OPTIONS entry of the main menu and
// the OPTIONS screen (its host has no items), read back from PPM shots.
// Expected text pixels come from the data generator's own glyph bitmaps,
// placed where the screen's layout puts each text; colours are the sample
// font's ink colours cut to five bits per channel and the panel's ARGB
// colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/harness_process.h"

namespace {

using dkv::test::HarnessResult;
using dkv::test::kToMenu;
using dkv::test::tapAt;
using dkv::test::PpmImage;
using dkv::test::readPpm;
namespace fs = std::filesystem;

constexpr uint32_t kWhiteInk = 0xF8F8F8;     // font palette 0
constexpr uint32_t kSelectedInk = 0xF8C840;  // palette 2
constexpr uint32_t kRowInk = 0xF8E8B0;       // palette 5
constexpr uint32_t kPanelFrame = 0xEF9340;
constexpr uint32_t kPanelLine1 = 0x954002;
constexpr uint32_t kPanelLine3 = 0x400802;
constexpr int kGlyphAdvance = 6;
constexpr int kTextHeight = 11;


// Ink pixels of an upper-case text whose first glyph's top-left is (left,
// top), from the generator's glyph bitmaps (one ink pixel per bitmap bit).
std::set<std::pair<int, int>> inkOf(const std::string& text, int left, int top) {
    const std::string script = "import sys; sys.path.insert(0, '" + std::string(DKV_SOURCE_DIR) +
                               "/tools/gendata'); from glyphs import glyph10\n"
                               "for i, ch in enumerate('" + text + "'):\n"
                               "    for y, row in enumerate(glyph10(ch)):\n"
                               "        for x, p in enumerate(row):\n"
                               "            if p: print(" + std::to_string(left) + " + " +
                               std::to_string(kGlyphAdvance) + " * i + x, " + std::to_string(top) + " + y)\n";
    std::set<std::pair<int, int>> ink;
    FILE* p = popen(("python3 -c \"" + script + "\"").c_str(), "r");
    if (p == nullptr) return ink;
    int x = 0, y = 0;
    while (std::fscanf(p, "%d %d", &x, &y) == 2) ink.insert({x, y});
    pclose(p);
    return ink;
}

// The text's box (one pixel around) holds exactly the expected ink pixels
// in the colour.
void expectText(const PpmImage& img, const std::string& text, int left, int top, uint32_t colour) {
    const std::set<std::pair<int, int>> ink = inkOf(text, left, top);
    ASSERT_FALSE(ink.empty()) << "no glyphs for " << text;
    int wrong = 0;
    const int right = left + kGlyphAdvance * static_cast<int>(text.size());
    for (int y = top - 1; y <= top + kTextHeight; ++y) {
        for (int x = left - 1; x <= right; ++x) {
            const bool expected = ink.count({x, y}) != 0;
            if ((img.at(x, y) == colour) != expected && ++wrong <= 5)
                ADD_FAILURE() << text << ": pixel (" << x << ", " << y << ") is " << std::hex << img.at(x, y)
                              << (expected ? ", ink expected" : ", no ink expected");
        }
    }
    EXPECT_EQ(wrong, 0) << text;
}

// Left edge of a text drawn centred on x (anchor 1: x minus half the width).
int centredLeft(const std::string& text, int x) { return x - ((kGlyphAdvance * static_cast<int>(text.size())) >> 1); }

int countColour(const PpmImage& img, int x0, int y0, int x1, int y1, uint32_t colour) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += img.at(x, y) == colour ? 1 : 0;
    return n;
}

class OptionsHarness : public dkv::test::HarnessProcessTest {};

TEST_F(OptionsHarness, EntryScreenPagesAndTheWayBack) {
    // Main menu from tick 61: right twice shows OPTIONS; select opens it; fire
    // opens the DISPLAY page; the right softkey twice goes back to the menu.
    const std::string script = std::string(kToMenu) + tapAt(64, -4) + tapAt(68, -4) + tapAt(76, -5) +
                               tapAt(92, -5) + tapAt(100, -7) + tapAt(104, -7);
    const fs::path entry = dir_ / "entry.ppm", list = dir_ / "list.ppm", page = dir_ / "page.ppm";
    HarnessResult r = runScript(script, 110,
                                {"--options-menu", "--shot", "73", entry.string(), "--shot", "90", list.string(),
                                 "--shot", "97", page.string()});
    ASSERT_EQ(r.exitCode, 0) << (r.out + r.err);
    ASSERT_EQ(r.states.size(), 110u) << (r.out + r.err);
    EXPECT_EQ(r.states[73], 2);
    for (int i = 85; i <= 100; ++i) EXPECT_EQ(r.states[static_cast<size_t>(i)], 40) << i;
    EXPECT_EQ(r.states.back(), 2);
    EXPECT_EQ((r.out + r.err).find("exception"), std::string::npos) << (r.out + r.err);

    // The entry: "OPTIONS" on the menu bar, centred on (120, 255) (anchor 3:
    // half the text height above).
    const PpmImage e = readPpm(entry);
    ASSERT_EQ(e.width, 240);
    ASSERT_EQ(e.height, 320);
    expectText(e, "OPTIONS", centredLeft("OPTIONS", 120), 255 - (kTextHeight >> 1), kWhiteInk);

    // The page list: black screen, the framed panel (4, 6, 232, 285), title
    // at (120, 16), page names from y 44 every 19 rows, the first selected.
    const PpmImage l = readPpm(list);
    ASSERT_EQ(l.width, 240);
    for (auto [x, y] : {std::pair{0, 0}, {3, 150}, {4, 150}, {235, 150}, {239, 150}, {120, 292}, {120, 299}})
        EXPECT_EQ(l.at(x, y), 0u) << x << ", " << y;
    for (auto [x, y] : {std::pair{5, 150}, {234, 150}, {120, 6}, {120, 291}, {5, 40}, {234, 280}})
        EXPECT_EQ(l.at(x, y), kPanelFrame) << x << ", " << y;
    EXPECT_EQ(l.at(120, 7), kPanelLine1);
    EXPECT_EQ(l.at(120, 9), kPanelLine3);
    expectText(l, "OPTIONS", centredLeft("OPTIONS", 120), 16, kWhiteInk);
    const std::vector<std::string> pages = {"DISPLAY", "AUDIO", "KEYBOARD", "GAMEPAD"};
    for (size_t i = 0; i < pages.size(); ++i) {
        expectText(l, pages[i], centredLeft(pages[i], 120), 44 + 19 * static_cast<int>(i),
                   i == 0 ? kSelectedInk : kRowInk);
    }
    EXPECT_EQ(countColour(l, 8, 120, 232, 290, kRowInk), 0);  // no fifth row
    EXPECT_EQ(countColour(l, 100, 32, 140, 43, kWhiteInk), 0);  // no scroll marks
    EXPECT_EQ(countColour(l, 100, 272, 140, 283, kWhiteInk), 0);
    // Softkey labels at (18, 305) and, right-aligned, at (222, 305).
    EXPECT_GT(countColour(l, 18, 305, 80, 316, kWhiteInk), 0);
    EXPECT_GT(countColour(l, 160, 305, 222, 316, kWhiteInk), 0);

    // A page of this host: its name as the title and no rows.
    const PpmImage p = readPpm(page);
    ASSERT_EQ(p.width, 240);
    expectText(p, "DISPLAY", centredLeft("DISPLAY", 120), 16, kWhiteInk);
    EXPECT_EQ(countColour(p, 8, 30, 232, 290, kRowInk) + countColour(p, 8, 30, 232, 290, kSelectedInk), 0);
    EXPECT_EQ(p.at(5, 150), kPanelFrame);
}

TEST_F(OptionsHarness, WithoutTheOptionThereIsNoEntry) {
    const std::string script = std::string(kToMenu) + tapAt(64, -4) + tapAt(68, -4) + tapAt(76, -5);
    HarnessResult r = runScript(script, 90);
    ASSERT_EQ(r.exitCode, 0) << (r.out + r.err);
    for (int s : r.states) EXPECT_NE(s, 40);
}

}  // namespace
