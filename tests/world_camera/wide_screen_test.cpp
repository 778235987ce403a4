// The wide camera and the playfield on screens wider than 240 px.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "game/world/wide_screen.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "tests/support/fake_host.h"

namespace dkv {
namespace {

// Fixture that starts every test from a fresh fake host, fresh game statics and a reset wide
// camera, with no interpolation and the camera at the origin, so camera state from one test cannot
// carry into the next.
class WideScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetFakeHost();
        initGameStatics();
        s_interpolationEnabled = false;
        resetWideCamera();
        // A region of 0..0 is narrower than the 240 px view, and RegionLimitsTheSpan shows such a
        // region counts as the whole level, so these tests see no region unless they set one.
        Game::regionLeft = 0;
        Game::regionRight = 0;
        Game::cameraX = 0;
        Game::cameraY = 0;
    }
    void TearDown() override {
        // s_logicalWidth and s_interpolationEnabled are statics, so they go back to the plain 240
        // px screen for whatever test runs next.
        s_logicalWidth = 240;
        s_interpolationEnabled = false;
    }
};

TEST_F(WideScreenTest, ShortLevelIsCentredWithBarsOfBothSides) {
    // A 300 px level on a 427 px screen leaves 127 px over; the integer halving gives a 63 px left
    // bar, and the right bar takes the other 64.
    s_logicalWidth = 427;
    Game::levelPixelWidth = 300;
    Ref<Image> screen = Image::createImage(427, 320);  // white
    Ref<Graphics> g = screen->getGraphics();
    beginWorldPassWithBars(g);
    EXPECT_TRUE(s_wideCameraValid);
    EXPECT_EQ(s_wideCameraX, -63);  // the span 0..300 centred: 0 - (427 - 300) / 2
    EXPECT_EQ(playfieldLeft(), 0);
    EXPECT_EQ(playfieldRight(), 300);
    // The offset is the negated camera x: level x 0 is drawn at screen x 63.
    EXPECT_EQ(s_wideOffsetX, 63);
    // Bars of 63 and 64 px in black, the level between them untouched.
    const uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu;
    // Columns 62 and 63 are the edge between the left bar and the level; 362 (63 + 299) and 363
    // are the edge between the level and the right bar.
    EXPECT_EQ(screen->row(100)[0], black);
    EXPECT_EQ(screen->row(100)[62], black);
    EXPECT_EQ(screen->row(100)[63], white);
    EXPECT_EQ(screen->row(100)[362], white);
    EXPECT_EQ(screen->row(100)[363], black);
    EXPECT_EQ(screen->row(100)[426], black);
    // The world pass: drawing at view x 0 lands at screen x 63, clipped to
    // the level.
    EXPECT_EQ(g->getTranslateX(), 63);
    // The clip is in translated coordinates, so view x 0..300 is screen x 63..363, the same span
    // the bars leave white.
    EXPECT_EQ(g->getClipX(), 0);
    EXPECT_EQ(g->getClipWidth(), 300);
}

TEST_F(WideScreenTest, WideCameraFollowsBy48PxAFrame) {
    s_logicalWidth = 427;
    Game::levelPixelWidth = 5000;
    Game::viewBounds = newIntArray(4);
    Game::cameraX = 1000;
    // The export computes the camera from cameraX alone, 1000 - 187 / 2 = 907, and stores the left
    // and right edges in viewBounds[0] and [2]; 907 + 427 = 1334.
    exportWideCameraBounds();
    EXPECT_EQ(s_wideCameraX, 907);  // 1000 - (427 - 240) / 2
    EXPECT_EQ(Game::viewBounds[0], 907);
    EXPECT_EQ(Game::viewBounds[2], 1334);
    Game::cameraX = 1100;
    std::vector<int32_t> seen;
    for (int frame = 0; frame < 4; ++frame) {
        updateWideCamera();
        seen.push_back(s_wideCameraX);
    }
    // The target is 1100 - 93 = 1007: 907 + 48 = 955, 955 + 48 = 1003, then the last 4 px, and it
    // stays there once reached.
    EXPECT_EQ(seen, (std::vector<int32_t>{955, 1003, 1007, 1007}));

    resetWideCamera();
    Game::cameraX = 1000;
    updateWideCamera();
    Game::cameraX = 1200;  // 200 px: the view must stay on screen
    updateWideCamera();
    // A 48 px step toward the target 1107 would land too far left: the plain view spans
    // 1200..1440, so the wide view's left edge can be no less than 1440 - 427 = 1013.
    EXPECT_EQ(s_wideCameraX, 1013);
}

// 2000 px is more than a screen, so the camera goes straight to 3000 - 93 = 2907 instead of
// stepping 48 px.
TEST_F(WideScreenTest, JumpOfMoreThanAScreenIsTakenAtOnce) {
    s_logicalWidth = 427;
    Game::levelPixelWidth = 5000;
    Game::cameraX = 1000;
    updateWideCamera();
    Game::cameraX = 3000;
    updateWideCamera();
    EXPECT_EQ(s_wideCameraX, 2907);
}

TEST_F(WideScreenTest, RegionLimitsTheSpan) {
    s_logicalWidth = 569;
    Game::levelPixelWidth = 5000;
    Game::regionLeft = 1000;
    Game::regionRight = 1400;
    Game::cameraX = 1000;
    // Width 569 and region 1000..1400: 169 px over, so the camera sits at 1000 - 84 = 916.
    updateWideCamera();
    // The region (400 px) is narrower than the screen: centred, bars beside it.
    EXPECT_EQ(s_wideCameraX, 1000 - (569 - 400) / 2);
    EXPECT_EQ(playfieldLeft(), 0);
    EXPECT_EQ(playfieldRight(), 400);
    // The centre is the region's midpoint, (1000 + 1400) / 2; the half width is half its 400 px.
    EXPECT_EQ(playfieldCenterX(), 1200);
    EXPECT_EQ(playfieldHalfWidth(), 200);
    // A region narrower than the view counts as the whole level.
    resetWideCamera();
    // The region 1000..1100 is only 100 px wide, so the camera uses the plain 240 px centring:
    // 1000 - 329 / 2 = 836.
    Game::regionRight = 1100;
    updateWideCamera();
    EXPECT_EQ(s_wideCameraX, 1000 - (569 - 240) / 2);
}

// On a 240 px screen, exporting clears s_wideCameraValid and leaves viewBounds untouched, even
// though the test set the flag and a bound beforehand.
TEST_F(WideScreenTest, NarrowScreenIsThePlainView) {
    s_logicalWidth = 240;
    Game::levelPixelWidth = 5000;
    Game::viewBounds = newIntArray(4);
    Game::viewBounds[0] = 77;
    Game::cameraX = 500;
    s_wideCameraValid = true;
    exportWideCameraBounds();
    EXPECT_FALSE(s_wideCameraValid);
    EXPECT_EQ(Game::viewBounds[0], 77);
    EXPECT_EQ(playfieldLeft(), 0);
    EXPECT_EQ(playfieldRight(), 240);
    // The centre is cameraX plus half the plain view: 500 + 120.
    EXPECT_EQ(playfieldCenterX(), 620);
    EXPECT_EQ(playfieldHalfWidth(), 120);
    EXPECT_EQ(firstVisibleTileColumn(-30), -1);  // x / 20, truncated
    // Columns 0 through 11 hold twelve 20 px tiles, which cover the 240 px view.
    EXPECT_EQ(lastVisibleTileColumn(0), 11);
    // 125 equals 1000 >> 3.
    EXPECT_EQ(parallaxX(1000, 3), 125);
    Ref<Image> screen = Image::createImage(240, 320);
    Ref<Graphics> g = screen->getGraphics();
    beginWorldPassWithBars(g);
    EXPECT_EQ(s_wideOffsetX, 0);
    EXPECT_EQ(g->getTranslateX(), 0);
}

// Interpolation moves the view by part of a tile, so one extra column is kept on each side: 11 + 1
// = 12 on the right.
TEST_F(WideScreenTest, InterpolationAddsAColumnOnEachSide) {
    s_logicalWidth = 240;
    s_interpolationEnabled = true;
    EXPECT_EQ(firstVisibleTileColumn(-30), -3);  // floor(-1.5) - 1
    EXPECT_EQ(lastVisibleTileColumn(0), 12);
}

TEST_F(WideScreenTest, TiledBackdropCoversThePlayfield) {
    s_logicalWidth = 427;
    Game::levelPixelWidth = 300;
    Ref<Image> screen = Image::createImage(427, 320);
    Ref<Graphics> g = screen->getGraphics();
    Game::graphics = g;
    Ref<Image> tile = Image::createImage(120, 160);
    Ref<Graphics> tg = tile->getGraphics();
    tg->setColor(0x00FF00);
    tg->fillRect(0, 0, 120, 160);
    beginWorldPassWithBars(g);  // playfield 0..300 at screen x 63
    paintTiledBackdrop(tile);
    EXPECT_EQ(screen->row(10)[62], 0xFF000000u);   // bar
    EXPECT_EQ(screen->row(10)[63], 0xFF00FF00u);
    // Row 300 is below the first 160 px tile row, so this checks that the backdrop repeats down
    // the screen as well as across.
    EXPECT_EQ(screen->row(300)[362], 0xFF00FF00u);  // x 299 of the level, lower half
    EXPECT_EQ(screen->row(300)[363], 0xFF000000u);  // clipped at the level's end
    Game::graphics = nullptr;
}

// Each pass raises the fade by one, stopping at 12, and leaves the graphics in screen coordinates:
// no translation, clipped to the level's span 63..363.
TEST_F(WideScreenTest, AmbientBarsFadeInBesideAShortLevel) {
    s_logicalWidth = 427;
    Game::levelPixelWidth = 300;
    Ref<Image> screen = Image::createImage(427, 320);
    Ref<Graphics> g = screen->getGraphics();
    beginWorldPassWithBars(g);
    std::vector<int32_t> fades;
    for (int frame = 0; frame < 14; ++frame) {
        paintAmbientBarsPass(g);
        EXPECT_TRUE(s_ambientBarsOn);
        fades.push_back(s_ambientBarsFade);
    }
    EXPECT_EQ(fades, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12}));
    // Left open: the level's part of the screen, untranslated.
    EXPECT_EQ(s_wideOffsetX, 0);
    EXPECT_EQ(g->getTranslateX(), 0);
    EXPECT_EQ(g->getClipX(), 63);
    EXPECT_EQ(g->getClipWidth(), 300);
    // A level that fills the screen needs no bars.
    Game::levelPixelWidth = 3000;
    Game::cameraX = 1000;
    updateWideCamera();
    paintAmbientBarsPass(g);
    EXPECT_FALSE(s_ambientBarsOn);
}

TEST_F(WideScreenTest, CentredPassesPutTheViewInTheMiddle) {
    s_logicalWidth = 427;
    Ref<Image> screen = Image::createImage(427, 320);
    Ref<Graphics> g = screen->getGraphics();
    // The earlier translate of 5 does not add to the result: the centred pass sets the translation
    // to 93, not 98.
    g->translate(5, 0);
    beginCentredPassWithBar(g);
    EXPECT_EQ(g->getTranslateX(), 93);  // (427 - 240) / 2
    EXPECT_EQ(g->getClipX(), 0);
    EXPECT_EQ(g->getClipWidth(), 240);
    EXPECT_EQ(screen->row(300)[0], 0xFF000000u);  // the softkey strip across the full width
    // Row 292 stays white and row 300 is black, so the softkey strip starts somewhere in rows
    // 293..300.
    EXPECT_EQ(screen->row(292)[0], 0xFFFFFFFFu);
    // clipFullWidth undoes the centred pass: no translation and a clip across all 427 px.
    clipFullWidth(g);
    EXPECT_EQ(g->getTranslateX(), 0);
    EXPECT_EQ(g->getClipWidth(), 427);
}

}  // namespace
}  // namespace dkv
