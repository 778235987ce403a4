// Pixel coverage of the Graphics primitives. Expected pictures are drawn by
// hand from the Java semantics of each primitive (Bresenham steps, spans,
// transforms), not captured from the implementation.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "runtime/midp/frame_recorder.h"
#include "runtime/midp/graphics.h"
#include "tests/graphics/canvas.h"

namespace dkv {
namespace {

using test::art;
using test::canvas;
using test::mask;
using test::px;
using test::raises;

// Fixture for the primitive tests: a fresh 12 x 12 white canvas is not used here; each test gets a
// 12 x 8 image filled white by canvas's default and a Graphics on it, so mask() marks as '#'
// exactly the pixels a primitive touched.
class Primitives : public ::testing::Test {
protected:
    // Clears any frame recording, then replaces both img and g; tests call it again between cases
    // so each case starts from a white image with the default clip, colour and translation.
    void SetUp() override {
        resetFrameRecording();
        img = canvas(12, 8);
        g = img->getGraphics();
    }
    Ref<Image> img;
    Ref<Graphics> g;
};

// One row of the coverage table: a label for the failure message, the drawing call, and the
// expected picture in the art() layout compared against mask() of the white canvas.
struct ShapeCase {
    const char* name;
    std::function<void(Graphics&)> draw;
    std::string expected;
};

TEST_F(Primitives, CoverageTable) {
    const ShapeCase cases[] = {
        {"drawRect 0x0 is one pixel", [](Graphics& gr) { gr.drawRect(0, 0, 0, 0); },
         art({"#...........", "............", "............", "............", "............", "............",
              "............", "............"})},
        {"fillRect zero width draws nothing", [](Graphics& gr) { gr.fillRect(0, 0, 0, 5); },
         art({"............", "............", "............", "............", "............", "............",
              "............", "............"})},
        {"drawRect covers (w+1)x(h+1)", [](Graphics& gr) { gr.drawRect(1, 1, 3, 2); },
         art({"............", ".####.......", ".#..#.......", ".####.......", "............", "............",
              "............", "............"})},
        {"drawRect zero width is a column", [](Graphics& gr) { gr.drawRect(2, 1, 0, 3); },
         art({"............", "..#.........", "..#.........", "..#.........", "..#.........", "............",
              "............", "............"})},
        {"fillRect", [](Graphics& gr) { gr.fillRect(2, 1, 3, 2); },
         art({"............", "..###.......", "..###.......", "............", "............", "............",
              "............", "............"})},
        {"drawLine shallow", [](Graphics& gr) { gr.drawLine(0, 0, 3, 1); },
         art({"##..........", "..##........", "............", "............", "............", "............",
              "............", "............"})},
        {"drawLine reversed", [](Graphics& gr) { gr.drawLine(3, 1, 0, 0); },
         art({"##..........", "..##........", "............", "............", "............", "............",
              "............", "............"})},
        {"drawLine steep", [](Graphics& gr) { gr.drawLine(0, 0, 1, 3); },
         art({"#...........", "#...........", ".#..........", ".#..........", "............", "............",
              "............", "............"})},
        {"drawLine horizontal right to left", [](Graphics& gr) { gr.drawLine(5, 2, 1, 2); },
         art({"............", "............", ".#####......", "............", "............", "............",
              "............", "............"})},
        {"drawLine diagonal up-left", [](Graphics& gr) { gr.drawLine(3, 3, 0, 0); },
         art({"#...........", ".#..........", "..#.........", "...#........", "............", "............",
              "............", "............"})},
        {"fillTriangle on one row", [](Graphics& gr) { gr.fillTriangle(0, 0, 4, 0, 8, 0); },
         art({"#########...", "............", "............", "............", "............", "............",
              "............", "............"})},
        {"fillTriangle right angle", [](Graphics& gr) { gr.fillTriangle(0, 0, 4, 4, 0, 4); },
         art({"#...........", "##..........", "###.........", "####........", "#####.......", "............",
              "............", "............"})},
        // Spans round halves up: row 1 reaches 1.5 -> 2.
        {"fillTriangle fractional edges", [](Graphics& gr) { gr.fillTriangle(0, 4, 3, 2, 0, 0); },
         art({"#...........", "###.........", "####........", "###.........", "#...........", "............",
              "............", "............"})},
    };
    // SetUp per case throws away the previous picture; without it a shape would be compared
    // together with all earlier ones.
    for (const ShapeCase& c : cases) {
        SetUp();
        c.draw(*g);
        EXPECT_EQ(mask(*img), c.expected) << c.name;
    }
}

// Half-alpha black shows double plotting: one blend gives 127 (0x7F) per channel, a second blend
// over that would give (127 * 127 + 127) / 255 = 63, so both endpoints staying at 0x7F proves each
// was blended once.
TEST_F(Primitives, LinePlotsEachPointOnce) {
    g->color = 0x80000000u;
    g->drawLine(0, 0, 3, 1);
    EXPECT_EQ(px(*img, 0, 0), 0xFF7F7F7Fu);
    EXPECT_EQ(px(*img, 3, 1), 0xFF7F7F7Fu);
}

TEST_F(Primitives, BlendingHalfBlackOverWhite) {
    // (0 * 128 + 255 * 127 + 127) / 255 = 127 in every channel.
    g->color = 0x80000000u;
    g->fillRect(0, 0, 2, 1);
    EXPECT_EQ(px(*img, 0, 0), 0xFF7F7F7Fu);
    EXPECT_EQ(px(*img, 1, 0), 0xFF7F7F7Fu);
    // The direct blendPixel result matches what fillRect left, so the rectangle uses the same
    // per-pixel rule.
    EXPECT_EQ(blendPixel(0xFFFFFFFFu, 0x80000000u), 0xFF7F7F7Fu);
    // Alpha 0 keeps the pixel, 255 stores the colour as given.
    EXPECT_EQ(blendPixel(0xFF123456u, 0x00ABCDEFu), 0xFF123456u);
    EXPECT_EQ(blendPixel(0xFF123456u, 0xFFABCDEFu), 0xFFABCDEFu);
    // Red 0x40 at alpha 0x40 over blue-ish 0x10, 0x20, 0xF0: per channel
    // (s * 64 + d * 191 + 127) / 255.
    EXPECT_EQ(blendPixel(0xFF1020F0u, 0x40400000u), 0xFF1C18B4u);
    // A translucent image pixel through drawRGB and drawRegion alike.
    Arr<int32_t> rgb = newIntArray(1);
    // The ARGB word 0x80000000 is negative as int32, hence the cast; drawRGB with processAlpha
    // true then blends it like the rectangle did.
    rgb[0] = static_cast<int32_t>(0x80000000u);
    g->drawRGB(rgb, 0, 1, 4, 0, 1, 1, true);
    EXPECT_EQ(px(*img, 4, 0), 0xFF7F7F7Fu);
    // createRGBImage with alpha true makes a translucent image, so drawImage must blend too and
    // reach the same 0x7F grey.
    g->drawImage(Image::createRGBImage(rgb, 1, 1, true), 5, 0, 0);
    EXPECT_EQ(px(*img, 5, 0), 0xFF7F7F7Fu);
    // Without alpha processing the pixel is stored opaque.
    g->drawRGB(rgb, 0, 1, 6, 0, 1, 1, false);
    EXPECT_EQ(px(*img, 6, 0), 0xFF000000u);
}

// After translate(3, 2) the rectangle at the origin lands on image columns 3..4 and rows 2..3.
TEST_F(Primitives, ClipAndTranslation) {
    g->translate(3, 2);
    g->fillRect(0, 0, 2, 2);
    EXPECT_EQ(mask(*img), art({"............", "............", "...##.......", "...##.......", "............",
                               "............", "............", "............"}));
    // setClip is in translated coordinates and replaces the previous clip.
    SetUp();
    // This first clip is set before the translation and must be fully replaced by the next
    // setClip, not intersected with it.
    g->setClip(0, 0, 1, 1);
    g->translate(1, 1);
    // clipX is kept in image coordinates (1 + 1 = 2) while getClipX subtracts the translation and
    // reports 1.
    g->setClip(1, 1, 3, 2);  // image (2, 2) .. (4, 3)
    EXPECT_EQ(g->clipX, 2);
    EXPECT_EQ(g->getClipX(), 1);
    // A rectangle far larger than the image leaves only the 3 x 2 clip area filled, columns 2..4
    // of rows 2..3.
    g->fillRect(-10, -10, 100, 100);
    EXPECT_EQ(mask(*img), art({"............", "............", "..###.......", "..###.......", "............",
                               "............", "............", "............"}));
}

// A negative clip width is stored as 0, and every primitive in the list, shapes and images alike,
// must then leave the canvas untouched.
TEST_F(Primitives, NegativeClipWidthDrawsNothing) {
    Arr<int32_t> rgb = newIntArray(4);
    Ref<Image> src = canvas(2, 2, 0xFF000000u);
    const std::function<void(Graphics&)> all[] = {
        [](Graphics& gr) { gr.fillRect(0, 0, 12, 8); },
        [](Graphics& gr) { gr.drawRect(0, 0, 5, 5); },
        [](Graphics& gr) { gr.drawLine(0, 0, 11, 7); },
        [](Graphics& gr) { gr.drawLine(0, 3, 11, 3); },
        [](Graphics& gr) { gr.fillTriangle(0, 0, 11, 0, 0, 7); },
        [](Graphics& gr) { gr.drawArc(0, 0, 8, 6, 0, 360); },
        [](Graphics& gr) { gr.fillArc(0, 0, 8, 6, 0, 360); },
        [&](Graphics& gr) { gr.drawImage(src, 0, 0, 0); },
        [&](Graphics& gr) { gr.drawRGB(rgb, 0, 2, 0, 0, 2, 2, false); },
    };
    // Each drawing starts on a fresh canvas and is compared with the mask of a blank one.
    for (const auto& draw : all) {
        SetUp();
        g->setClip(0, 0, -5, 8);
        EXPECT_EQ(g->clipWidth, 0);
        draw(*g);
        EXPECT_EQ(mask(*img), mask(*canvas(12, 8)));
    }
}

// Source labels: the region (1, 1, 2, 3) of a 4x5 image holds
//   a b
//   c d
//   e f
TEST_F(Primitives, DrawRegionTransforms) {
    // The six labels differ only in the blue byte, 0xA0 to 0xF0 in steps of 0x10, so letter() can
    // map a pixel back: d is 0xD0, (0xD0 - 0xA0) / 0x10 = 3, giving 'd'.
    const uint32_t a = 0xFF0000A0, b = 0xFF0000B0, c = 0xFF0000C0, d = 0xFF0000D0, e = 0xFF0000E0, f = 0xFF0000F0;
    Ref<Image> src = canvas(4, 5, 0xFF111111u);
    const uint32_t labels[3][2] = {{a, b}, {c, d}, {e, f}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) src->pixels[static_cast<size_t>((y + 1) * 4 + x + 1)] = labels[y][x];
    src->isMutable = false;
    // White gives '.', any other colour outside the label range, such as the 0x11 background of
    // the source, gives '?', so a wrong source pixel shows up in the string.
    auto letter = [&](uint32_t p) -> char {
        if (p == 0xFFFFFFFFu) return '.';
        if ((p & 0xFF) >= 0xA0 && (p & 0xFF) <= 0xF0) return static_cast<char>('a' + ((p & 0xFF) - 0xA0) / 0x10);
        return '?';
    };
    struct Case {
        int32_t transform;
        std::string expected;  // the destination rectangle, rows joined by '/'
    };
    // For the four transforms written one per row with three letters, the 2 x 3 region comes out 3
    // x 2; the expected strings are read row by row from the destination corner (2, 3).
    const Case cases[] = {
        {Graphics::TRANS_NONE, "ab/cd/ef"},          {Graphics::TRANS_MIRROR_ROT180, "ef/cd/ab"},
        {Graphics::TRANS_MIRROR, "ba/dc/fe"},        {Graphics::TRANS_ROT180, "fe/dc/ba"},
        {Graphics::TRANS_MIRROR_ROT270, "ace/bdf"}, {Graphics::TRANS_ROT90, "eca/fdb"},
        {Graphics::TRANS_ROT270, "bdf/ace"},         {Graphics::TRANS_MIRROR_ROT90, "fdb/eca"},
    };
    for (const Case& k : cases) {
        SetUp();
        g->drawRegion(src, 1, 1, 2, 3, k.transform, 2, 3, Graphics::TOP | Graphics::LEFT);
        // The test relies on the transform constants of 4 and above being the ones that swap width
        // and height.
        const bool turned = k.transform >= 4;
        const int32_t dw = turned ? 3 : 2, dh = turned ? 2 : 3;
        std::string got;
        for (int32_t y = 0; y < dh; ++y) {
            if (y) got += '/';
            for (int32_t x = 0; x < dw; ++x) got += letter(px(*img, 2 + x, 3 + y));
        }
        EXPECT_EQ(got, k.expected) << "transform " << k.transform;
        // Nothing outside the destination rectangle.
        int32_t changed = 0;
        // Counting every non-white pixel of the image and requiring 6, the region's size, proves
        // nothing was written outside the destination rectangle.
        for (uint32_t p : img->pixels) changed += p != 0xFFFFFFFFu;
        EXPECT_EQ(changed, 6) << "transform " << k.transform;
    }
}

TEST_F(Primitives, DrawRegionAnchorsClipAndTranslation) {
    Ref<Image> src = canvas(2, 3, 0xFF000000u);
    struct Case {
        int32_t anchor, transform, x, y;  // expected top-left of the destination
        int32_t ex, ey;
    };
    // Expected corners: HCENTER subtracts dw / 2, RIGHT subtracts dw, VCENTER subtracts dh / 2,
    // BOTTOM subtracts dh; in the last two cases the conflicting bits give the centred result,
    // e.g. 6 - 2 / 2 = 5.
    const Case cases[] = {
        {0, 0, 5, 4, 5, 4},
        {Graphics::HCENTER | Graphics::VCENTER, 5, 6, 5, 5, 4},            // 3x2: 6-1, 5-1
        {Graphics::RIGHT | Graphics::BOTTOM, 5, 6, 5, 3, 3},               // 6-3, 5-2
        {Graphics::HCENTER | Graphics::RIGHT, 0, 6, 2, 5, 2},              // HCENTER only
        {Graphics::VCENTER | Graphics::BOTTOM | Graphics::BASELINE, 0, 1, 5, 1, 4},  // VCENTER only: 5 - 3/2
    };
    for (const Case& k : cases) {
        SetUp();
        g->drawRegion(src, 0, 0, 2, 3, k.transform, k.x, k.y, k.anchor);
        const int32_t dw = k.transform >= 4 ? 3 : 2, dh = k.transform >= 4 ? 2 : 3;
        Ref<Image> want = canvas(12, 8);
        // The wanted picture is a black dw x dh block at (ex, ey) on white.
        for (int32_t y = 0; y < dh; ++y)
            for (int32_t x = 0; x < dw; ++x) want->pixels[static_cast<size_t>((k.ey + y) * 12 + k.ex + x)] = 0xFF000000u;
        EXPECT_EQ(mask(*img), mask(*want)) << "anchor " << k.anchor;
    }
    // Translation and clip: the clip cuts the destination.
    SetUp();
    // With translation (1, 1) the clip covers image (1, 1)..(2, 2) and the 2 x 3 black image drawn
    // at (1, 0) would cover image (2, 1)..(3, 3); their overlap is column 2, rows 1 and 2.
    g->translate(1, 1);
    g->setClip(0, 0, 2, 2);  // image (1, 1) .. (2, 2)
    g->drawImage(src, 1, 0, 0);  // image (2, 1) .. (3, 3)
    EXPECT_EQ(mask(*img), art({"............", "..#.........", "..#.........", "............", "............",
                               "............", "............", "............"}));
}

TEST_F(Primitives, DrawRegionErrorsAndOpaqueSource) {
    Ref<Image> src = canvas(2, 2, 0x00123456u);  // opaque source: alpha ignored
    g->drawRegion(src, 0, 0, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(px(*img, 0, 0), 0xFF123456u);
    // A null image raises NullPointerException both through drawRegion and through drawImage.
    EXPECT_EQ(raises([&] { g->drawRegion(nullptr, 0, 0, 1, 1, 0, 0, 0, 0); }).className,
              "java.lang.NullPointerException");
    EXPECT_EQ(raises([&] { g->drawImage(nullptr, 0, 0, 0); }).className, "java.lang.NullPointerException");
    // Each bad rectangle leaves the 2 x 2 source: negative x or y, x + w = 3 or y + h = 3, and
    // INT_MAX + 1, which overflows int32 and must still be rejected; all report the same class and
    // message.
    const auto bad = [&](int32_t xs, int32_t ys, int32_t w, int32_t h) {
        return raises([&] { g->drawRegion(src, xs, ys, w, h, 0, 0, 0, 0); });
    };
    for (auto r : {bad(-1, 0, 1, 1), bad(0, -1, 1, 1), bad(1, 0, 2, 1), bad(0, 1, 1, 2), bad(INT_MAX, 0, 1, 1)}) {
        EXPECT_EQ(r.className, "java.lang.IllegalArgumentException");
        EXPECT_EQ(r.message, "drawRegion source");
    }
    // A zero size returns before the source test.
    EXPECT_FALSE(bad(-1, -1, 0, 1).raised);
}

// Angles are degrees counter-clockwise from three o'clock on a y-down screen: 0..90 fills the
// upper-right quarter and 0..-90 the lower-right; a sweep of -400 passes a full turn and fills the
// whole disc.
TEST_F(Primitives, FillArcSectors) {
    // Independent geometry: pixel centres inside the inscribed circle, split
    // by quadrant (centre (5, 5), radius 5; no centre lies on an axis).
    auto disc = [](int r, int c) {
        // Pixel centres are measured from the disc centre (5, 5) in radius units; row 0, column 4
        // gives dx = -0.1, dy = -0.9, sum 0.82, so it is inside.
        const double dx = (c + 0.5 - 5) / 5, dy = (r + 0.5 - 5) / 5;
        return dx * dx + dy * dy <= 1;
    };
    struct Case {
        int32_t start, arc;
        std::function<bool(int, int)> want;  // (row, column)
    };
    const Case cases[] = {
        {0, 90, [&](int r, int c) { return disc(r, c) && c >= 5 && r < 5; }},
        {0, -90, [&](int r, int c) { return disc(r, c) && c >= 5 && r >= 5; }},
        {90, 180, [&](int r, int c) { return disc(r, c) && c < 5; }},
        {0, 270, [&](int r, int c) { return disc(r, c) && !(c >= 5 && r >= 5); }},
        {0, 360, disc},
        {45, -400, disc},
    };
    // The 10 x 10 bounding box at the origin gives the centre (5, 5) and radius 5 that disc()
    // assumes.
    for (const Case& k : cases) {
        Ref<Image> im = canvas(12, 12);
        Ref<Graphics> gr = im->getGraphics();
        gr->fillArc(0, 0, 10, 10, k.start, k.arc);
        Ref<Image> want = canvas(12, 12);
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 12; ++c)
                if (k.want(r, c)) want->pixels[static_cast<size_t>(r * 12 + c)] = 0xFF000000u;
        EXPECT_EQ(mask(*im), mask(*want)) << k.start << " " << k.arc;
    }
}

TEST_F(Primitives, DrawArcPoints) {
    // Points of the outline, computed with the platform's cos and sin.
    Ref<Image> im = canvas(14, 14);
    Ref<Graphics> gr = im->getGraphics();
    // Start at 2 degrees: no point of this ellipse then falls on a rounding tie.
    gr->drawArc(1, 2, 10, 8, 2, 360);
    Ref<Image> want = canvas(14, 14);
    // 4 * (w + h) = 72 points, 5 degrees apart; i runs to n inclusive so the last point coincides
    // with the first.
    const int n = 4 * (10 + 8);
    const double pi = 3.14159265358979323846;
    for (int i = 0; i <= n; ++i) {
        const double a = (2 + i * 360.0 / n) * pi / 180.0;
        // The ellipse centre is (1 + 10 / 2, 2 + 8 / 2) = (6, 6) with radii 5 and 4; y subtracts
        // the sine because screen y grows downward, and floor(v + 0.5) rounds halves up.
        const int x = static_cast<int>(std::floor(6 + 5 * std::cos(a) + 0.5));
        const int y = static_cast<int>(std::floor(6 - 4 * std::sin(a) + 0.5));
        want->pixels[static_cast<size_t>(y * 14 + x)] = 0xFF000000u;
    }
    EXPECT_EQ(mask(*im), mask(*want));
    // A closed outline never blends its start twice.
    Ref<Image> half = canvas(14, 14);
    Ref<Graphics> hg = half->getGraphics();
    hg->color = 0x80000000u;
    hg->drawArc(0, 0, 10, 10, 0, 360);
    // (10, 5) is the 0-degree start and end point; a single blend gives 0x7F, a double one would
    // give 0x3F.
    EXPECT_EQ(px(*half, 10, 5), 0xFF7F7F7Fu);
    // Quarter arc: only the upper-right part (x >= 5, y <= 5).
    Ref<Image> q = canvas(14, 14);
    Ref<Graphics> qg = q->getGraphics();
    qg->drawArc(0, 0, 10, 10, 0, 90);
    // Any touched pixel must lie in the upper-right quadrant, and both quarter endpoints, (10, 5)
    // at 0 degrees and (5, 0) at 90, must be drawn.
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x)
            if (px(*q, x, y) != 0xFFFFFFFFu) {
                EXPECT_TRUE(x >= 5 && y <= 5) << x << "," << y;
            }
    EXPECT_NE(px(*q, 10, 5), 0xFFFFFFFFu);
    EXPECT_NE(px(*q, 5, 0), 0xFFFFFFFFu);
    // Nothing for a zero arc or a negative size.
    Ref<Image> none = canvas(14, 14);
    Ref<Graphics> ng = none->getGraphics();
    ng->drawArc(0, 0, 10, 10, 0, 0);
    ng->drawArc(0, 0, -1, 10, 0, 360);
    // A zero sweep, a negative width and a zero-width fillArc all must leave the canvas blank.
    ng->fillArc(0, 0, 0, 10, 0, 360);
    EXPECT_EQ(mask(*none), mask(*canvas(14, 14)));
}

TEST_F(Primitives, FarCoordinatesAreHarmless) {
    // Huge and wrapping coordinates: everything is cut to the clip, loops end.
    g->fillRect(-2000000000, -2000000000, INT_MAX, INT_MAX);  // covers the image
    // The rectangle reaches -2000000000 + INT_MAX = 147483647, past the image, so even the last
    // pixel is filled.
    EXPECT_EQ(px(*img, 11, 7), 0xFF000000u);
    SetUp();
    g->drawRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    g->drawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX - 1);
    // The horizontal line from INT_MAX to INT_MIN on row 3 is cut to the whole image row, which
    // the checks below rely on.
    g->drawLine(INT_MAX, 3, INT_MIN, 3);
    g->fillTriangle(INT_MIN, INT_MIN, INT_MAX, 0, INT_MIN, INT_MAX);
    g->drawArc(INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX, 0, 360);
    g->fillArc(INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX, 10, 100);
    // RIGHT | BOTTOM at INT_MAX subtracts the region size from a coordinate at the top of the
    // int32 range.
    g->drawRegion(canvas(2, 2), 0, 0, 2, 2, 0, INT_MAX, INT_MAX, Graphics::RIGHT | Graphics::BOTTOM);
    g->translate(INT_MAX, INT_MAX);
    g->fillRect(1, 1, 5, 5);  // wraps to INT_MIN: off the image
    g->drawLine(-5, -5, 5, 5);
    // Reaching this point means every call above returned.
    SUCCEED();
    // Row 3 of the horizontal line is fully drawn, the rest of the effect is
    // what the geometry gives; the point is that the calls return.
    EXPECT_EQ(px(*img, 0, 3), 0xFF000000u);
    EXPECT_EQ(px(*img, 11, 3), 0xFF000000u);
}

TEST_F(Primitives, ImageGraphicsState) {
    // A Graphics made from an image starts with a clip covering the whole image, opaque black
    // colour and the image as target.
    EXPECT_EQ(g->clipX, 0);
    EXPECT_EQ(g->clipWidth, 12);
    EXPECT_EQ(g->clipHeight, 8);
    EXPECT_EQ(g->color, 0xFF000000u);
    EXPECT_EQ(g->target.get(), img.get());
    // setColor takes a 24-bit RGB value and stores it with alpha forced to 0xFF.
    g->setColor(0x123456);
    EXPECT_EQ(g->color, 0xFF123456u);
    Arr<int32_t> rgb = newIntArray(1);
    Ref<Image> fixed = Image::createRGBImage(rgb, 1, 1, false);
    // An image from createRGBImage is immutable, so asking it for a Graphics raises
    // IllegalStateException with the message "immutable image".
    auto r = raises([&] { fixed->getGraphics(); });
    EXPECT_EQ(r.className, "java.lang.IllegalStateException");
    EXPECT_EQ(r.message, "immutable image");
}

}  // namespace
}  // namespace dkv
