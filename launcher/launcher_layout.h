// The launcher window's arithmetic: DPI scaling, the window size from the
// work area and the picture, button positions, the colour scheme and the
// panel gradient. Portable, so that it is tested natively; the Windows layer
// only applies the numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dkv::launcher {

// Windows' MulDiv: a * b / c in 64 bits, rounded half away from zero; -1
// when c is 0 or the result does not fit an int.
int mulDiv(int a, int b, int c);

// A value in 96-dpi units at `dpi`.
inline int scaled(int v, int dpi) { return mulDiv(v, dpi, 96); }

// Colours as 0xRRGGBB.
using Rgb = uint32_t;
inline constexpr Rgb rgbOf(int r, int g, int b) { return (Rgb(r) << 16) | (Rgb(g) << 8) | Rgb(b); }
inline int redOf(Rgb c) { return int((c >> 16) & 0xFF); }
inline int greenOf(Rgb c) { return int((c >> 8) & 0xFF); }
inline int blueOf(Rgb c) { return int(c & 0xFF); }

inline constexpr Rgb kArtBandColour = 0x080810;
inline constexpr Rgb kPanelColour = 0x0D0C16;
inline constexpr Rgb kSeparatorColour = 0x6852A0;
inline constexpr Rgb kCaptionColour = 0x8CB0E4;
inline constexpr Rgb kPathColour = 0xE2E4F0;
inline constexpr Rgb kErrorColour = 0xE87070;
inline constexpr Rgb kNeutralColour = 0x7C8098;
inline constexpr Rgb kSuccessColour = 0xAAC8FF;
inline constexpr Rgb kFooterColour = 0x545278;
inline constexpr Rgb kUpdateLineColour = 0xEC8E34;

// The decoded background picture: width*height pixels, bytes B, G, R, A, rows top-down.
struct ArtImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // each 0xAARRGGBB (B, G, R, A in memory)
    bool valid() const {
        return width > 0 && height > 0 && pixels.size() == size_t(width) * size_t(height);
    }
};

// Art height for a band `width` pixels wide: the picture's height scaled to
// that width when the art is valid, else `fallback`.
int scaledArtHeight(const ArtImage& art, int width, int fallback);

struct WindowLayout {
    int clientWidth = 0;
    int artHeight = 0;
    int clientHeight = 0;  // panel + art
};

// The client size for a work area of workWidth x workHeight and a frame of
// nonClientWidth x nonClientHeight, at `dpi`: width within 520..760 scaled,
// the art band as high as the picture at that width; on a low work area the
// band shrinks (not below 80 scaled) and the width may narrow to keep the
// picture's aspect, never below 520 scaled.
WindowLayout computeWindowLayout(int workWidth, int workHeight, int nonClientWidth, int nonClientHeight,
                                 int dpi, const ArtImage& art);

// Position in the work area (left/top edge when there is no room to centre).
int centredPosition(int workStart, int workSize, int windowSize);

struct ButtonRect {
    int id;
    int x, y, width, height;
    bool primary;
};

// Control ids of the six buttons, in slot order.
enum ButtonId : int {
    kChooseFileId = 1001,
    kPlayId = 1002,
    kUpdateId = 1003,
    kScale2Id = 1010,
    kScale3Id = 1011,
    kFullscreenId = 1012,
};

// The six buttons in slot order (Choose file, Play, Update, 2x, 3x,
// Fullscreen), in device pixels.
std::vector<ButtonRect> buttonRects(int clientWidth, int artHeight, int dpi);

struct ButtonColours {
    Rgb fill, border, text;
};

// Primary wins over selected; disabled overrides all.
ButtonColours buttonColours(bool primary, bool selected, bool hover, bool pressed, bool disabled);

// Top colour of the panel gradient: the bottom row of the picture averaged
// and mixed 7:10 with the panel colour; the panel colour without art.
Rgb artTintColour(const ArtImage& art);

// Row i of the s(48)-row gradient (n rows) from `tint` to the panel colour.
Rgb gradientRowColour(Rgb tint, int i, int n);

}  // namespace dkv::launcher
