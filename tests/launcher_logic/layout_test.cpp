/*
 * Checks the launcher's layout arithmetic against worked numbers, with no window or display
 * involved. It covers rounding of scaled sizes, when art counts as valid and how tall it is drawn,
 * the window size chosen for different work areas and dpi, centring, the button rectangles, the
 * button colour table, and the tint and gradient taken from the art. Images are built in memory by
 * one helper, so each case depends only on its width, height and pixel values.
 */
#include <gtest/gtest.h>

#include "launcher/launcher_layout.h"

using namespace dkv::launcher;

namespace {

// Fills exactly width times height pixels with one value, so the image passes valid(); size_t
// products keep large sizes from overflowing int.
ArtImage artOf(int w, int h, uint32_t pixel = 0xFF000000) {
    ArtImage a;
    a.width = w;
    a.height = h;
    a.pixels.assign(size_t(w) * size_t(h), pixel);
    return a;
}

}  // namespace

TEST(LauncherLayout, MulDivRoundsHalfAwayFromZero) {
    EXPECT_EQ(mulDiv(7, 144, 96), 11);   // 10.5
    EXPECT_EQ(mulDiv(1, 144, 96), 2);    // 1.5
    EXPECT_EQ(mulDiv(-7, 144, 96), -11);
    EXPECT_EQ(mulDiv(5, 120, 96), 6);    // 6.25
    // A zero divisor gives -1 rather than dividing.
    EXPECT_EQ(mulDiv(1, 1, 0), -1);
    EXPECT_EQ(mulDiv(896, 760, 1200), 567);  // 567.47
}

TEST(LauncherLayout, ArtValidity) {
    EXPECT_TRUE(artOf(4, 2).valid());
    ArtImage short_ = artOf(4, 2);
    short_.pixels.pop_back();
    EXPECT_FALSE(short_.valid());
    EXPECT_FALSE(ArtImage{}.valid());
    // The short pixel buffer makes the art invalid, so the given band height of 200 comes back
    // unchanged.
    EXPECT_EQ(scaledArtHeight(short_, 760, 200), 200);
    EXPECT_EQ(scaledArtHeight(artOf(1200, 896), 760, 200), 567);
}

TEST(LauncherLayout, WindowSizeOnLargeAndLowWorkAreas) {
    const ArtImage art = artOf(1200, 896);
    struct Case {
        int workW, workH, dpi;
        bool withArt;
        int clientWidth, artHeight;
    };
    const Case cases[] = {
        {1920, 1040, 96, true, 760, 567},
        {1920, 1040, 96, false, 760, 200},
        {600, 1040, 96, true, 584, 436},   // 600 - 16 frame; 584*896/1200 = 436.05
        {400, 1040, 96, true, 520, 388},   // never below 520
        {1920, 1600, 144, true, 1140, 851},
        // Low work area: 700 - 39 = 661 available, 661 - 248 = 413 of art;
        // 413 * 1200 / 896 = 553.1 -> 553 wide, 553*896/1200 = 412.9 -> 413.
        {1920, 700, 96, true, 553, 413},
        // Lower still: the band stays at 80 and the width never goes below 520.
        {1920, 300, 96, true, 760, 80},
        // Without art the band only shrinks.
        {1920, 400, 96, false, 760, 113},
    };
    for (const Case& c : cases) {
        // 16 and 39 are the frame's width and height, taken off the work area before the client
        // size is fitted, as the worked cases show.
        const WindowLayout l =
            computeWindowLayout(c.workW, c.workH, 16, 39, c.dpi, c.withArt ? art : ArtImage{});
        EXPECT_EQ(l.clientWidth, c.clientWidth) << c.workW << "x" << c.workH << " @" << c.dpi;
        EXPECT_EQ(l.artHeight, c.artHeight) << c.workW << "x" << c.workH << " @" << c.dpi;
        // At 96 dpi with art this is 248 + 567 = 815; at 144 dpi, 372 + 851.
        EXPECT_EQ(l.clientHeight, mulDiv(248, c.dpi, 96) + c.artHeight);
    }
}

TEST(LauncherLayout, CentredPosition) {
    // (1920 - 776) / 2 = 572.
    EXPECT_EQ(centredPosition(0, 1920, 776), 572);
    // A window wider than the work area keeps the area's left edge instead of going negative.
    EXPECT_EQ(centredPosition(40, 500, 600), 40);
    EXPECT_EQ(centredPosition(40, 601, 600), 40);  // half is 0
}

TEST(LauncherLayout, ButtonsAtNinetySixAndOneFortyFourDpi) {
    const auto b96 = buttonRects(760, 567, 96);
    ASSERT_EQ(b96.size(), 6u);
    EXPECT_EQ(b96[0].id, kChooseFileId);
    EXPECT_EQ(b96[0].x, 564);
    // 567 + 32: the first button sits 32 below the art.
    EXPECT_EQ(b96[0].y, 599);
    EXPECT_TRUE(b96[1].primary);
    EXPECT_EQ(b96[1].height, 44);
    EXPECT_EQ(b96[2].y, 567 + 208);
    const int xs[] = {36, 88, 140};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b96[3 + i].x, 36 + 52 * i);
        EXPECT_EQ(b96[3 + i].x, xs[i]);
        EXPECT_EQ(b96[3 + i].y, 667);
    }
    // Each 96-dpi offset scales by 1.5: 196 from the right edge becomes 294, 84 below the art
    // becomes 126, and 160 wide becomes 240.
    const auto b144 = buttonRects(1140, 851, 144);
    EXPECT_EQ(b144[1].x, 1140 - 294);
    EXPECT_EQ(b144[1].y, 851 + 126);
    EXPECT_EQ(b144[1].width, 240);
    EXPECT_EQ(b144[5].width, 156);
}

TEST(LauncherLayout, ButtonColourTable) {
    struct Case {
        bool primary, selected, hover, pressed, disabled;
        Rgb fill, border, text;
    };
    // Disabled rows give the same colours whatever the other flags are; a plain button both
    // hovered and pressed keeps the hover fill but the normal border.
    const Case cases[] = {
        {true, false, false, false, false, 0xEC8E34, 0xFFC88C, 0x1E0E04},
        {true, true, true, false, false, 0xFAA652, 0xFFC88C, 0x1E0E04},  // primary wins over selected
        {true, false, false, true, false, 0xB8641E, 0xFFC88C, 0x1E0E04},
        {false, true, false, false, false, 0x302858, 0x8CB0E4, 0xAAC8FF},
        {false, true, true, false, false, 0x302858, 0x8CB0E4, 0xAAC8FF},
        {false, true, false, true, false, 0x3A3268, 0x8CB0E4, 0xAAC8FF},
        {false, false, false, false, false, 0x1C1A2E, 0x383258, 0xE2E4F0},
        {false, false, true, false, false, 0x282442, 0x6852A0, 0xE2E4F0},
        {false, false, true, true, false, 0x282442, 0x383258, 0xE2E4F0},
        {true, false, true, true, true, 0x181622, 0x2A283A, 0x5C5C70},
        {false, true, false, false, true, 0x181622, 0x2A283A, 0x5C5C70},
    };
    for (const Case& c : cases) {
        const ButtonColours b = buttonColours(c.primary, c.selected, c.hover, c.pressed, c.disabled);
        EXPECT_EQ(b.fill, c.fill);
        EXPECT_EQ(b.border, c.border);
        EXPECT_EQ(b.text, c.text);
    }
}

TEST(LauncherLayout, TintFromTheBottomRowAndGradient) {
    EXPECT_EQ(artTintColour(ArtImage{}), kPanelColour);
    // Bottom row: red 100 and 201 (average 150), green 50, blue 0; the top row is ignored.
    ArtImage a = artOf(2, 2, 0xFFFFFFFF);
    // Pixels are row-major, so in a 2 x 2 image indices 2 and 3 form the bottom row.
    a.pixels[2] = 0xFF643200;
    a.pixels[3] = 0xFFC93200;
    // red (7*150+130)/17 = 69, green (7*50+120)/17 = 27, blue 220/17 = 12.
    EXPECT_EQ(artTintColour(a), rgbOf(69, 27, 12));
    const Rgb tint = rgbOf(69, 27, 12);
    // Row 0 returns the tint unchanged.
    EXPECT_EQ(gradientRowColour(tint, 0, 48), tint);
    // i = 24: t = 127, u = 128: red (69*128 + 13*127)/255 = 41.
    EXPECT_EQ(gradientRowColour(tint, 24, 48), rgbOf((69 * 128 + 13 * 127) / 255, (27 * 128 + 12 * 127) / 255,
                                                     (12 * 128 + 22 * 127) / 255));
    // When the tint is the panel colour, even the last row blends that colour with itself.
    EXPECT_EQ(gradientRowColour(kPanelColour, 47, 48), kPanelColour);
}
