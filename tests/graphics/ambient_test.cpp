// Ambient side bars: pixels worked out by hand on images whose 8x8 cell
// means, blurs and bilinear mixes are easy to follow.
//
// Screen 320 wide, playfield 40..280 (240 wide, 30 cell columns, 40 cell
// rows for 320 rows). Brightness factor s = fade * k with k = 0.55 at full
// intensity; d is the distance from the playfield edge:
//   d = 40 (x = 0):   fade = 1 - 0.35 * (0.35 + 40 * 0.65 / 160) = 0.820625,
//                     s = 0.45134375
//   d = 30 (x = 10):  fade = 1 - 0.35 * 0.471875 = 0.83484375, s = 0.45916406
//   d = 20 (x = 20):  fade = 1 - 0.35 * 0.43125 = 0.8490625, s = 0.46698438
//   d = 21 (x = 300): fade = 1 - 0.35 * 0.4353125 = 0.84764063, s = 0.46620234
//   d = 1 (x = 39, x = 280): fade = (1 - 0.35 * 0.3540625) * (1 - 0.55 * 0.9)
//                     = 0.87607813 * 0.505 = 0.44241945, s = 0.24333070
// A grey value g becomes g * s + 0.5, truncated.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/midp/ambient_bars.h"
#include "runtime/midp/frame_recorder.h"
#include "runtime/midp/graphics.h"
#include "tests/graphics/canvas.h"

namespace dkv {
namespace {

using test::canvas;
using test::px;

constexpr uint32_t grey(uint32_t v) { return 0xFF000000u | v << 16 | v << 8 | v; }

// White where the predicate holds, black elsewhere.
template <class F>
Ref<Image> whiteWhere(int w, int h, F white) {
    Ref<Image> img = canvas(w, h, 0xFF000000u);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (white(x, y)) img->pixels[static_cast<size_t>(y * w + x)] = 0xFFFFFFFFu;
    return img;
}

struct Pixel {
    int x, y;
    uint32_t want;
};

void expectPixels(const Image& img, const std::vector<Pixel>& pixels) {
    for (const Pixel& p : pixels) EXPECT_EQ(px(img, p.x, p.y), p.want) << "(" << p.x << ", " << p.y << ")";
}

TEST(AmbientBars, UniformGreyFadesWithTheDistanceFromThePlayfield) {
    Ref<Image> img = canvas(320, 330, grey(200));
    paintAmbientSideBars(*img, 40, 280, 256);
    expectPixels(*img, {
                           {0, 0, grey(90)},      // 200 * 0.45134375 + 0.5 = 90.77
                           {0, 319, grey(90)},
                           {39, 100, grey(49)},   // 200 * 0.24333070 + 0.5 = 49.17
                           {280, 100, grey(49)},
                           {300, 7, grey(93)},    // 200 * 0.46620234 + 0.5 = 93.74
                           {40, 5, grey(200)},    // the playfield is left alone
                           {279, 5, grey(200)},
                           {0, 320, grey(200)},   // and so are the rows from 320 on
                           {300, 329, grey(200)},
                       });
}

TEST(AmbientBars, IntensityScalesAndIsClamped) {
    struct Case {
        int intensity;
        uint32_t want;  // pixel (0, 0) of a uniform 200 grey
    };
    // 128: k = 0.275, 200 * 0.820625 * 0.275 + 0.5 = 45.63; above 256 counts as 256.
    for (const Case& c : {Case{128, grey(45)}, Case{256, grey(90)}, Case{1000, grey(90)}, Case{0, grey(0)}}) {
        Ref<Image> img = canvas(320, 320, grey(200));
        paintAmbientSideBars(*img, 40, 280, c.intensity);
        EXPECT_EQ(px(*img, 0, 0), c.want) << c.intensity;
    }
}

TEST(AmbientBars, ColourIsDesaturatedTowardItsLuma) {
    // R 200, G 100, B 0: Y = 0.587 * 100 + 0.299 * 200 = 118.5; each channel
    // (c - Y) * 0.8 + Y gives 183.7, 103.7, 23.7; times s at x = 0:
    // 83.41, 47.30, 11.20.
    Ref<Image> img = canvas(320, 320, 0xFFC86400u);
    paintAmbientSideBars(*img, 40, 280, 256);
    EXPECT_EQ(px(*img, 0, 0), 0xFF532F0Bu);
}

TEST(AmbientBars, HorizontalBlurAndColumnMix) {
    // Only the first cell column (x 40..47) is white: cells 255, 0, 0, ...;
    // the blur gives (255 + 255 + 0) / 3 = 170 and (255 + 0 + 0) / 3 = 85,
    // rows stay as they are. Source column u = (x + 0.5) * 0.75 / 8 - 0.5.
    Ref<Image> img = whiteWhere(320, 320, [](int x, int) { return x >= 40 && x < 48; });
    paintAmbientSideBars(*img, 40, 280, 256);
    expectPixels(*img, {
                           {0, 50, grey(77)},       // u < 0: cell 170; 170 * 0.45134375 + 0.5 = 77.23
                           {10, 50, grey(59)},      // u = 0.484375: 170 - 85 * u = 128.83, * 0.45916406 + 0.5 = 59.65
                           {20, 50, grey(23)},      // u = 1.421875: 85 * 0.578125 = 49.14, * 0.46698438 + 0.5 = 23.45
                           {30, 50, grey(0)},       // u = 2.359375: cells 2 and 3 are black
                           {319, 50, grey(0)},
                       });
}

TEST(AmbientBars, VerticalBlurAndRowMix) {
    // Only the first cell row (y 0..7) is white across the playfield: rows of
    // cells 170, 85, 0, ... after the blur. Source row v = (y + 0.5) / 8 - 0.5.
    Ref<Image> img = whiteWhere(320, 320, [](int x, int y) { return y < 8 && x >= 40 && x < 280; });
    paintAmbientSideBars(*img, 40, 280, 256);
    expectPixels(*img, {
                           {0, 0, grey(77)},     // v < 0: 170 * 0.45134375 + 0.5 = 77.23
                           {0, 12, grey(36)},    // v = 1.0625: 85 * 0.9375 * 0.45134375 + 0.5 = 36.47
                           {39, 0, grey(41)},    // 170 * 0.24333070 + 0.5 = 41.87
                           {0, 24, grey(0)},     // v = 2.5625: rows 2 and 3 are black
                           // Rows 4, 8 and 12 straddle cell rows 0/1, 0/1 and 1/2;
                           // the right bar mixes the same rows as the left.
                           {0, 8, grey(55)},     // v = 0.5625: 170 * 0.4375 + 85 * 0.5625 = 122.19, * 0.45134375 + 0.5 = 55.65
                           {300, 4, grey(77)},   // v = 0.0625: 164.69 * 0.46620234 + 0.5 = 77.28
                           {300, 12, grey(37)},  // 79.69 * 0.46620234 + 0.5 = 37.65
                       });
}

TEST(AmbientBars, EdgesAreClampedToTheImage) {
    // left -20 counts as 0: only the 7 columns right of 243 get a bar.
    Ref<Image> img = canvas(250, 100, grey(200));
    paintAmbientSideBars(*img, -20, 243, 256);
    expectPixels(*img, {{243, 50, grey(49)}, {0, 50, grey(200)}, {242, 50, grey(200)}});
}

TEST(AmbientBars, OneCellPlayfieldOnAShortImage) {
    // Playfield 100..104 on a 320 x 5 image: one cell (grey 100) feeds both
    // bars, which fill every row. x = 0: d = 100, fade = 1 - 0.35 * 0.75625
    // = 0.7353125; x = 319: d = 216, fade = 0.65.
    Ref<Image> img = canvas(320, 5, grey(100));
    paintAmbientSideBars(*img, 100, 104, 256);
    expectPixels(*img, {
                           {0, 0, grey(40)},     // 100 * 0.40442188 + 0.5 = 40.94
                           {99, 4, grey(24)},    // 100 * 0.24333070 + 0.5 = 24.83
                           {104, 2, grey(24)},
                           {319, 4, grey(36)},   // 100 * 0.3575 + 0.5 = 36.25
                           {102, 3, grey(100)},  // the playfield is left alone
                       });
}

TEST(AmbientBars, FullWidthOrEmptyPlayfieldPaintsNothing) {
    for (auto lr : {std::pair{0, 300}, std::pair{-5, 400}, std::pair{200, 100}, std::pair{150, 150}}) {
        Ref<Image> img = canvas(300, 330, grey(200));
        const auto before = img->pixels;
        paintAmbientSideBars(*img, lr.first, lr.second, 256);
        EXPECT_EQ(img->pixels, before) << lr.first << ".." << lr.second;
    }
}

TEST(AmbientBars, GraphicsTranslatesIgnoresClipAndRecords) {
    resetFrameRecording();
    Ref<Image> img = canvas(320, 320, grey(200));
    Ref<Graphics> g = img->getGraphics();
    g->translate(10, 7);
    g->setClip(0, 0, 1, 1);
    beginFrameRecording(g);
    g->drawAmbientSideBars(30, 270, 256);  // 40..280 on the image
    endFrameRecording();
    expectPixels(*img, {{0, 0, grey(90)}, {39, 100, grey(49)}, {280, 100, grey(49)}, {40, 100, grey(200)}});
    const DrawCommand& c = recordedFrame(1).commands.at(0);
    EXPECT_EQ(c.kind, kDrawAmbientBars);
    EXPECT_EQ(c.p0, 40);
    EXPECT_EQ(c.p1, 280);
    EXPECT_EQ(c.p2, 256);
    resetFrameRecording();
}

}  // namespace
}  // namespace dkv
