/*
 * Sizes, places and colours the launcher window. computeWindowLayout picks a DPI-scaled client
 * width within fixed bounds, takes the art height from the art's proportions and shrinks both when
 * the work area is too short. buttonRects places the buttons under the art, and the colour helpers
 * shade the buttons and a gradient tinted from the art's bottom row.
 */
#include "launcher/launcher_layout.h"

#include <algorithm>

namespace dkv::launcher {

// Works out a*b/c in 64 bits so the product cannot overflow, and rounds to the nearest whole
// number with halves going away from zero. It gives -1 for a zero divisor or a result outside int.
// For example, mulDiv(3, 5, 2) is (15+1)/2 = 8, and mulDiv(-3, 5, 2) is -8.
int mulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    int64_t num = int64_t(a) * int64_t(b);
    int64_t den = c;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const int64_t half = den / 2;
    const int64_t q = num >= 0 ? (num + half) / den : -((-num + half) / den);
    if (q > 2147483647LL || q < -2147483647LL - 1) return -1;
    return int(q);
}

int scaledArtHeight(const ArtImage& art, int width, int fallback) {
    return art.valid() ? mulDiv(art.height, width, art.width) : fallback;
}

WindowLayout computeWindowLayout(int workWidth, int workHeight, int nonClientWidth, int nonClientHeight,
                                 int dpi, const ArtImage& art) {
    const int panel = scaled(248, dpi);
    const int minWidth = scaled(520, dpi);
    const int maxWidth = scaled(760, dpi);
    const int defaultArt = scaled(200, dpi);
    const int minArt = scaled(80, dpi);

    WindowLayout out;
    out.clientWidth = std::min(maxWidth, std::max(minWidth, workWidth - nonClientWidth));
    out.artHeight = scaledArtHeight(art, out.clientWidth, defaultArt);
    const int available = workHeight - nonClientHeight;
    // When the panel and art do not fit, the art is cut to the leftover height, but never below
    // minArt. If the width that keeps the art's proportions at that height still meets minWidth,
    // the window narrows to it and the art height is worked out again from that width.
    if (available < panel + out.artHeight) {
        out.artHeight = std::max(minArt, available - panel);
        const int w = (art.valid() && out.artHeight > 0) ? mulDiv(art.width, out.artHeight, art.height) : 0;
        if (w >= minWidth && w < out.clientWidth) {
            out.clientWidth = w;
            out.artHeight = scaledArtHeight(art, w, defaultArt);
        }
    }
    out.clientHeight = panel + out.artHeight;
    return out;
}

int centredPosition(int workStart, int workSize, int windowSize) {
    // A window larger than the work area starts at the work area's edge instead of off it.
    const int half = (workSize - windowSize) / 2;
    return half > 0 ? workStart + half : workStart;
}

std::vector<ButtonRect> buttonRects(int clientWidth, int artHeight, int dpi) {
    auto s = [dpi](int v) { return scaled(v, dpi); };
    const int right = clientWidth - s(196);
    return {
        {kChooseFileId, right, artHeight + s(32), s(160), s(30), false},
        {kPlayId, right, artHeight + s(84), s(160), s(44), true},
        {kUpdateId, right, artHeight + s(208), s(160), s(30), false},
        {kScale2Id, s(36), artHeight + s(100), s(44), s(28), false},
        {kScale3Id, s(88), artHeight + s(100), s(44), s(28), false},
        {kFullscreenId, s(140), artHeight + s(100), s(104), s(28), false},
    };
}

ButtonColours buttonColours(bool primary, bool selected, bool hover, bool pressed, bool disabled) {
    // Disabled wins over every other state, then primary, then selected. Among the rest, pressed
    // wins over hover.
    if (disabled) return {0x181622, 0x2A283A, 0x5C5C70};
    if (primary) {
        const Rgb fill = pressed ? 0xB8641E : hover ? 0xFAA652 : 0xEC8E34;
        return {fill, 0xFFC88C, 0x1E0E04};
    }
    if (selected) return {pressed ? Rgb(0x3A3268) : Rgb(0x302858), 0x8CB0E4, 0xAAC8FF};
    if (pressed) return {0x282442, 0x383258, 0xE2E4F0};
    if (hover) return {0x282442, 0x6852A0, 0xE2E4F0};
    return {0x1C1A2E, 0x383258, 0xE2E4F0};
}

Rgb artTintColour(const ArtImage& art) {
    if (!art.valid()) return kPanelColour;
    int64_t sumR = 0, sumG = 0, sumB = 0;
    // Averages the bottom pixel row as 0xRRGGBB, then keeps 7/17 of each channel's average plus a
    // fixed offset. A black row, for example, gives rgbOf(7, 7, 12).
    const uint32_t* row = art.pixels.data() + size_t(art.height - 1) * size_t(art.width);
    for (int x = 0; x < art.width; ++x) {
        sumR += (row[x] >> 16) & 0xFF;
        sumG += (row[x] >> 8) & 0xFF;
        sumB += row[x] & 0xFF;
    }
    const int avgR = int(sumR / art.width), avgG = int(sumG / art.width), avgB = int(sumB / art.width);
    return rgbOf((7 * avgR + 130) / 17, (7 * avgG + 120) / 17, (7 * avgB + 220) / 17);
}

Rgb gradientRowColour(Rgb tint, int i, int n) {
    // t runs from 0 toward 255 across the n rows, so row 0 is the tint and later rows move
    // linearly toward kPanelColour. With n=100, row 50 gives t=127.
    const int t = i * 255 / n;
    const int u = 255 - t;
    return rgbOf((redOf(tint) * u + redOf(kPanelColour) * t) / 255,
                 (greenOf(tint) * u + greenOf(kPanelColour) * t) / 255,
                 (blueOf(tint) * u + blueOf(kPanelColour) * t) / 255);
}

}  // namespace dkv::launcher
