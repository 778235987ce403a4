// The boss bar's fill and ramps, and the letterbox bars opening during a
// modal event and painted across the screen.
#include <gtest/gtest.h>

#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "game/world/hud_overlays.h"
#include "runtime/array.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "tests/world_scene/screen_image.h"

namespace dkv::test {
namespace {

using HudOverlays = ScreenImageTest;

TEST_F(HudOverlays, BossBarFillAndRamps) {
    struct Case {
        int32_t hp, start, fill;
    };
    // fill = (hp * (0xAA0000 / start)) >> 16, written out: 0xAA0000 / 300 = 37137.
    for (const Case c : {Case{300, 300, 170}, Case{200, 300, (200 * 37137) >> 16}, Case{1, 300, 0},
                         Case{0, 300, 0}, Case{99, 99, 170}}) {
        EXPECT_EQ(bossBarFill(c.hp, c.start), c.fill) << c.hp << "/" << c.start;
    }
    EXPECT_EQ(bossBarRamp(170), Game::s_bossBarColorsA);
    EXPECT_EQ(bossBarRamp(113), Game::s_bossBarColorsA);
    EXPECT_EQ(bossBarRamp(112), Game::s_bossBarColorsB);
    EXPECT_EQ(bossBarRamp(56), Game::s_bossBarColorsB);
    EXPECT_EQ(bossBarRamp(55), Game::s_bossBarColorsC);
}

TEST_F(HudOverlays, LetterboxOpensDuringAModalEvent) {
    Game::s_letterboxTarget = 35;
    Game::s_letterboxHeight = 0;
    paintLetterbox();  // closed and no modal event: stays closed
    EXPECT_EQ(Game::s_letterboxHeight, 0);
    EXPECT_EQ(Game::s_letterboxRepaint, 2);
    Game::modalActive = true;
    paintLetterbox();
    EXPECT_EQ(Game::s_letterboxHeight, 20);
    paintLetterbox();
    EXPECT_EQ(Game::s_letterboxHeight, 35);
    EXPECT_EQ(Game::s_letterboxRepaint, 0);
    EXPECT_EQ(pixel(10, 34), static_cast<int32_t>(0xFF000000));
    EXPECT_EQ(pixel(239, 320 - 35), static_cast<int32_t>(0xFF000000));
    EXPECT_EQ(pixel(10, 35), static_cast<int32_t>(0xFFFFFFFF));
    EXPECT_EQ(pixel(10, 320 - 36), static_cast<int32_t>(0xFFFFFFFF));
}

TEST_F(HudOverlays, OpenBarsCloseOnTheirOwnAfterThreeFrames) {
    Game::s_letterboxTarget = 0;
    Game::s_letterboxHeight = 35;
    Game::s_letterboxRepaint = 2;
    for (int i = 0; i < 3; ++i) paintLetterbox();  // repaint 2 -> -1
    EXPECT_EQ(Game::s_letterboxHeight, 35);
    paintLetterbox();
    EXPECT_EQ(Game::s_letterboxHeight, 15);
    paintLetterbox();
    EXPECT_EQ(Game::s_letterboxHeight, 0);
}

}  // namespace
}  // namespace dkv::test
