// The area painters of types 42 and 78 and the line bands of the beams,
// read back as pixels on a 240-px screen with the camera at (0, 0). The
// random dash lengths are checked against a generator with the same seed.
#include <gtest/gtest.h>

#include "tests/support/java_test_helpers.h"

#include <vector>

#include "runtime/random.h"
#include "tests/actors_animation/actor_sheets.h"

namespace dkv::test {
namespace {

class AreaPainters : public ActorStage {
protected:
    uint32_t glyph(int frame) { return TestSheets::get().colour("glyphs", frame, 0, 0); }
    static uint32_t opaque(int32_t c) { return static_cast<uint32_t>(c) | 0xFF000000u; }
};

const Arr<int32_t> kColours = intArray({0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0});

TEST_F(AreaPainters, FlatBandSpreadsVertically) {
    Ref<Actor> a = actorAt(10, 0, 0);
    a->drawLineBand(20, 100, 200, 110, 0, kColours, false);
    // Five lines, offsets -2..2, each line shifted as a whole.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pixel(20, 100 + i - 2), opaque(kColours[i])) << i;
        EXPECT_EQ(pixel(200, 110 + i - 2), opaque(kColours[i])) << i;
    }
    EXPECT_EQ(pixel(20, 97), kBack);
    EXPECT_EQ(pixel(20, 103), kBack);
}

TEST_F(AreaPainters, SteepAndDiagonalBandsSpreadHorizontally) {
    Ref<Actor> a = actorAt(10, 0, 0);
    a->drawLineBand(100, 20, 110, 200, 0, kColours, false);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pixel(100 + i - 2, 20), opaque(kColours[i])) << i;
    clearImage();
    a->drawLineBand(50, 50, 150, 150, 0, kColours, false);  // |dx| == |dy|
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pixel(150 + i - 2, 150), opaque(kColours[i])) << i;
    EXPECT_EQ(pixel(150, 152), kBack);
}

TEST_F(AreaPainters, DoubledBandAndFan) {
    Ref<Actor> a = actorAt(8, 0, 0);
    a->drawLineBand(20, 100, 200, 100, 0, kColours, true);
    // Ten lines, offsets -5..4, two per colour.
    for (int o = -5; o <= 4; ++o) EXPECT_EQ(pixel(100, 100 + o), opaque(kColours[(o + 5) / 2])) << o;
    EXPECT_EQ(pixel(100, 105), kBack);
    clearImage();
    // Mode 1: every line starts at the first point; the ends are spread.
    a->drawLineBand(20, 100, 200, 100, 1, kColours, false);
    EXPECT_EQ(pixel(20, 98), kBack);
    EXPECT_EQ(pixel(20, 100), opaque(kColours[4]));  // the last line drawn
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pixel(200, 98 + i), opaque(kColours[i])) << i;
    // The camera moves the band.
    clearImage();
    Game::cameraX = 10;
    Game::cameraY = -5;
    a->drawLineBand(20, 100, 200, 100, 0, kColours, false);
    EXPECT_EQ(pixel(10, 103), opaque(kColours[0]));
}

TEST_F(AreaPainters, Type42AreaTintDashesAndColumns) {
    // A 120 x 160 tint image of one translucent colour.
    Arr<int32_t> tint = newIntArray(120 * 160);
    for (int i = 0; i < 120 * 160; ++i) tint[i] = 0x660B2B53;
    Game::s_tintImage = Image::createRGBImage(tint, 120, 160, true);
    Game::stateFrame = 4;  // column sprite: animation 1, frame 4 % 3 = 1 (glyph frame 2)
    Ref<Actor> a = actorAt(42, 0, 0);
    a->collisionBounds = intArray({-35, 100, 65, 140});
    a->setAnim(3);
    a->paint();
    // Below the top line, inside the area: tinted; outside: untouched.
    EXPECT_NE(pixel(30, 120), kBack);
    EXPECT_EQ(pixel(30, 120), pixel(10, 139));
    EXPECT_EQ(pixel(70, 120), kBack);
    EXPECT_EQ(pixel(30, 141), kBack);
    // Dashes along the top edge: lengths 1..9, 20 px apart.
    // (The column sprites are drawn over them at x 5, 6, 25, 26, 45, 46.)
    auto underColumn = [](int x) { return x >= 5 && x < 65 && (x - 5) % 20 < 2; };
    Random r(int64_t{12345});
    int dashes = 0;
    for (int d = 0; d < 65 - 3; ++dashes) {
        const int len = expectedRandomRange(r, 1, 10);
        for (int x = d; x <= d + len; ++x) {
            if (!underColumn(x)) {
                EXPECT_EQ(pixel(x, 100), 0xFFFFFFFFu) << x;
            }
        }
        if (!underColumn(d + len + 1)) {
            EXPECT_EQ(pixel(d + len + 1, 100), kBack) << d;
        }
        d += len + 20;
    }
    EXPECT_GE(dashes, 3);
    // Sprite columns at -15, 5, 25, 45 (the area's 20-px grid).
    for (int x : {5, 25, 45}) EXPECT_EQ(pixel(x, 100), glyph(2)) << x;
    EXPECT_NE(pixel(15, 100), glyph(2));
    // Areas return before the animation step.
    EXPECT_EQ(a->frameTime, 0);
}

TEST_F(AreaPainters, Type42AreaOfHeightOneHasNoTint) {
    Arr<int32_t> tint = newIntArray(120 * 160);
    for (int i = 0; i < 120 * 160; ++i) tint[i] = static_cast<int32_t>(0xFF123456u);
    Game::s_tintImage = Image::createRGBImage(tint, 120, 160, true);
    Ref<Actor> a = actorAt(42, 0, 0);
    a->paintType42Area(0, 100, 100, 1);
    for (int x = 0; x < 100; ++x) ASSERT_NE(pixel(x, 101), 0xFF123456u) << x;
    EXPECT_EQ(pixel(10, 101), kBack);
    // The dashes and the column sprites (at 0, 20, ...) are still drawn.
    Random r(int64_t{12345});
    const int len = expectedRandomRange(r, 1, 10);
    EXPECT_EQ(pixel(len, 100), len >= 2 ? 0xFFFFFFFFu : glyph(1));
    EXPECT_EQ(pixel(len + 1, 100), kBack);
    EXPECT_EQ(pixel(20, 101), glyph(1));
}

TEST_F(AreaPainters, AreasOutsideThePlayfieldDrawNothing) {
    Game::s_tintImage = Image::createImage(120, 160);
    Ref<Actor> a = actorAt(42, 0, 0);
    const int before = Game::random->nextInt(1000);
    Game::random = make<Random>(int64_t{12345});
    a->paintType42Area(-100, 100, 60, 20);  // wholly left of the screen
    a->paintType42Area(10, 341, 60, 20);    // top more than 340 below the view
    a->paintType78Area(-100, 100, 60, 20);
    for (int y = 0; y < kH; y += 7)
        for (int x = 0; x < kW; x += 3) ASSERT_EQ(pixel(x, y), kBack) << x << "," << y;
    EXPECT_EQ(Game::random->nextInt(1000), before);  // no dash was drawn
    EXPECT_EQ(a->work3, 0);
}

TEST_F(AreaPainters, Type78AreaFillAndColumnsAndPause) {
    Ref<Actor> a = actorAt(78, 0, 0);
    a->collisionBounds = intArray({-35, 100, 65, 140});
    a->setAnim(3);
    a->paint();
    EXPECT_EQ(pixel(10, 120), 0xFFFF0000u);
    EXPECT_EQ(pixel(64, 139), 0xFFFF0000u);
    EXPECT_EQ(pixel(65, 120), kBack);
    EXPECT_EQ(a->work3, 1);
    // Columns at -35, 5, 45 painted 20 px right: animation 4 frame
    // (1 >> 1) % 2 = 0, glyph frame 7; the last column is cut at 65.
    EXPECT_EQ(pixel(25, 100), glyph(7));
    EXPECT_EQ(pixel(65, 100), kBack);
    a->paint();
    a->paint();  // work3 3: frame 1, glyph frame 8
    EXPECT_EQ(pixel(25, 100), glyph(8));
    // The pause menu holds the animation.
    Game::state = 14;
    a->paint();
    EXPECT_EQ(a->work3, 3);
    Game::state = 0;
}

}  // namespace
}  // namespace dkv::test
