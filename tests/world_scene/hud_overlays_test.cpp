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

// The boss bar as painted: 170 px at full health, 170 * hp / start in
// 16.16 fixed point otherwise (0xAA0000 / 300 = 37137: 200 of 300 fill 113
// px, 199 fill 112, 100 fill 56, 98 fill 55); green from 113 px, amber from
// 56, red below. The first fill line runs from x 36 to x 34 + fill on row
// 257; the background ramp shows after it.
TEST_F(HudOverlays, BossBarFillAndColourAsPainted) {
    constexpr int32_t kGreen = 0x00A200, kAmber = 0xE98C00, kRed = 0xEC0007, kBack = 0x282828;
    struct Case {
        int32_t hp, start;
        int32_t lastFillX;  // -1: no fill line
        int32_t colour;
    };
    const Case cases[] = {{300, 300, 204, kGreen}, {99, 99, 204, kGreen}, {200, 300, 147, kGreen},
                          {199, 300, 146, kAmber}, {100, 300, 90, kAmber},  {98, 300, 89, kRed},
                          {1, 300, -1, 0}};
    const auto opaque = [](int32_t rgb) { return static_cast<int32_t>(0xFF000000u | static_cast<uint32_t>(rgb)); };
    for (const Case& c : cases) {
        Game::graphics->setColor(static_cast<int32_t>(0xFFFFFFFFu));
        Game::graphics->fillRect(0, 0, 240, 320);
        Game::s_letterboxHeight = 0;
        paintBossHealthBar(c.hp, c.start);
        if (c.lastFillX < 0) {
            EXPECT_EQ(pixel(36, 257), opaque(kBack)) << c.hp;
            continue;
        }
        EXPECT_EQ(pixel(36, 257), opaque(c.colour)) << c.hp << "/" << c.start;
        EXPECT_EQ(pixel(c.lastFillX, 257), opaque(c.colour)) << c.hp << "/" << c.start;
        if (c.lastFillX < 204) EXPECT_EQ(pixel(c.lastFillX + 1, 257), opaque(kBack)) << c.hp << "/" << c.start;
    }
    // Under the letterbox bars no bar is drawn.
    Game::graphics->setColor(static_cast<int32_t>(0xFFFFFFFFu));
    Game::graphics->fillRect(0, 0, 240, 320);
    Game::s_letterboxHeight = 1;
    paintBossHealthBar(300, 300);
    EXPECT_EQ(pixel(36, 257), static_cast<int32_t>(0xFFFFFFFFu));
    Game::s_letterboxHeight = 0;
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
