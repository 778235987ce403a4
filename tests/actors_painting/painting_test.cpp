// Actor painting, read back as pixels: mirroring, palettes, clip lines and
// their reset, hidden actors, damage numbers and the floating badge, the
// animation step at the end of paint (and what holds it), copies of type 62.
// Expected colours come from the test sheets' model (make_test_sheets.py):
// actor sheet module 0 is 4 x 3 pixels placed at (-2, -3) by frame 0
// (animation 3); glyph frame k is a 2 x 2 block of module k.
#include <gtest/gtest.h>

#include "tests/support/java_test_helpers.h"

#include <string>
#include <utility>
#include <vector>

#include "runtime/random.h"
#include "tests/actors_animation/actor_sheets.h"

namespace dkv::test {
namespace {

class Painting : public ActorStage {
protected:
    // Pixel (i, j) of actor-sheet module 0 drawn with its top-left at
    // (x, y), mirrored in x when `mirror`; kBack for the transparent pixel.
    uint32_t module0(int i, int j, int palette, bool mirror) {
        const int col = mirror ? 3 - i : i;
        const uint32_t c = TestSheets::get().colour("actor", 0, palette, j * 4 + col);
        return (c >> 24) == 0 ? kBack : c;
    }
    // Compares the 4 x 3 block at (x, y); rows from `firstRow` to `endRow`
    // must show the module, the others the background.
    void expectModule0(int x, int y, int palette, bool mirror, int firstRow = 0, int endRow = 3) {
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i) {
                const uint32_t want = (j >= firstRow && j < endRow) ? module0(i, j, palette, mirror) : kBack;
                EXPECT_EQ(pixel(x + i, y + j), want) << "pixel " << i << "," << j;
            }
    }
    uint32_t glyph(int frame) { return TestSheets::get().colour("glyphs", frame, 0, 0); }
};

TEST_F(Painting, MirrorAndPaletteTable) {
    struct Case {
        int flags, subMode;
        bool mirror;
    };
    const Case cases[] = {{0, 0, false}, {0, 1, false}, {1, 0, true}, {1, 1, true}};
    for (const Case& c : cases) {
        clearImage();
        Ref<Actor> a = actorAt(1, 60, 80);  // type 1 paints in its subMode palette
        a->setAnim(3);
        a->flags = c.flags;
        a->subMode = c.subMode;
        EXPECT_TRUE(a->paint());
        expectModule0(58, 77, c.subMode, c.mirror);
        // The palette stays on the sheet; it is not reset after the paint.
        EXPECT_EQ(actorSheet->currentPalette, c.subMode);
    }
}

TEST_F(Painting, CameraOffsetsThePicture) {
    Game::cameraX = 40;
    Game::cameraY = -10;
    Ref<Actor> a = actorAt(1, 60, 80);
    a->setAnim(3);
    a->paint();
    expectModule0(18, 87, 0, false);
}

TEST_F(Painting, ClipLinesCutTheSpriteAndAreResetAfterThePaint) {
    // Type 72 cuts below level y work1: a line at 79 keeps rows 77 and 78.
    Ref<Actor> a = actorAt(72, 60, 80);
    a->setAnim(3);
    a->work1 = 79;
    a->paint();
    expectModule0(58, 77, 0, false, 0, 2);
    EXPECT_EQ(actorSheet->cropMode, -1);
    EXPECT_EQ(actorSheet->cropX, -1);
    EXPECT_EQ(actorSheet->cropY, -1);

    // Type 9 of variant 0 facing right hides what lies left of timerB.
    clearImage();
    Ref<Actor> b = actorAt(9, 60, 80);
    b->setAnim(3);
    b->timerB = 60;
    b->paint();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pixel(58 + i, 77 + j), i < 2 ? kBack : module0(i, j, 0, false)) << i << "," << j;

    // The clip line is relative to the camera.
    clearImage();
    Game::cameraY = 10;
    a->paint();
    expectModule0(58, 67, 0, false, 0, 2);
}

TEST_F(Painting, HiddenActorIsNotDrawnButAnimates) {
    Ref<Actor> a = actorAt(72, 60, 80);
    a->setAnim(0);  // frame 0 lasts 4 units for this type
    a->flags = Actor::kFlagHidden;
    a->work1 = 70;
    a->paint();
    for (int j = 70; j < 90; ++j)
        for (int i = 50; i < 70; ++i) ASSERT_EQ(pixel(i, j), kBack) << i << "," << j;
    EXPECT_EQ(a->frameTime, 1);
    EXPECT_EQ(actorSheet->cropMode, -1);
}

TEST_F(Painting, PaintAdvancesTheAnimationUnlessHeld) {
    Ref<Actor> a = actorAt(5, 60, 80);
    a->setAnim(0);
    a->paint();
    a->paint();
    EXPECT_EQ(a->frameTime, 2);
    EXPECT_FALSE(a->boundsDirty);
    // While the overlay is up only the player animates.
    Game::s_overlayState = true;
    a->paint();
    EXPECT_EQ(a->frameTime, 2);
    player->sprite = actorSheet;
    player->setAnim(0);
    player->paint();
    EXPECT_EQ(player->frameTime, 1);
    Game::s_overlayState = false;
    // A frame index beyond the animation is drawn as frame 0.
    a->frameIndex = 9;
    a->paint();
    EXPECT_EQ(a->frameIndex, 0);
    // Without a sprite nothing is drawn and the result is false.
    Ref<Actor> bare = actorAt(47, 60, 80);
    bare->sprite.reset();
    EXPECT_FALSE(bare->paint());
}

TEST_F(Painting, SlowMotionHoldsTheSelectedActorsBetweenItsSteps) {
    Actor::s_slowMotion = true;
    Actor::s_slowMotionMode = 0;
    struct Case {
        int divisor, phase, frameTime;
    };
    const Case cases[] = {{3, 1, 0}, {3, 2, 0}, {3, 3, 1}, {3, 0, 1}, {-1, 1, 1}};
    for (const Case& c : cases) {
        Actor::s_slowMotionDivisor = c.divisor;
        Actor::s_slowMotionPhase = c.phase;
        Ref<Actor> a = actorAt(28, 60, 80);
        a->setAnim(0);
        a->paint();
        EXPECT_EQ(a->frameTime, c.frameTime) << c.divisor << " " << c.phase;
        Ref<Actor> other = actorAt(5, 60, 80);  // not held
        other->setAnim(0);
        other->paint();
        EXPECT_EQ(other->frameTime, 1);
    }
    Actor::s_slowMotionDivisor = 0;
    Ref<Actor> a = actorAt(28, 60, 80);
    a->setAnim(0);
    EXPECT_EQ(thrownClass([&] { a->paint(); }), "java.lang.ArithmeticException");
    Actor::s_slowMotion = false;
}

TEST_F(Painting, DamageNumbers) {
    struct Case {
        int value;
        std::vector<std::pair<int, int>> glyphs;  // (x offset, glyph frame)
    };
    const Case cases[] = {
        {7, {{0, 13}, {5, 9}}},
        {42, {{0, 13}, {5, 6}, {10, 4}}},
        {100, {}},
    };
    for (const Case& c : cases) {
        clearImage();
        Ref<Actor> a = actorAt(39, 30, 40);
        a->sprite.reset();
        a->animationId = 58;
        a->work4 = c.value;
        a->paint();
        for (const auto& [dx, frame] : c.glyphs) EXPECT_EQ(pixel(30 + dx, 40), glyph(frame)) << c.value << " " << dx;
        const int after = c.glyphs.empty() ? 0 : c.glyphs.back().first + 5;
        EXPECT_EQ(pixel(30 + after, 40), kBack) << c.value;
    }
}

TEST_F(Painting, BadgeRisesForElevenFramesAndHoldsUnderTheOverlay) {
    player->sprite = actorSheet;
    player->setAnim(3);
    Actor::s_badgeShown = true;
    Actor::s_badgeFrame = 0;
    Actor::s_badgeX = 100;
    Actor::s_badgeY = 100;
    Actor::s_badgeText = String::literal(u"10");
    player->paint();
    EXPECT_EQ(pixel(100 - 61, 100 - 29), glyph(1));
    EXPECT_EQ(pixel(100, 100), glyph(12));
    EXPECT_EQ(pixel(107, 100), glyph(3));  // "1"
    EXPECT_EQ(pixel(113, 100), glyph(2));  // "0"
    EXPECT_EQ(Actor::s_badgeY, 97);
    Game::s_overlayState = true;
    player->paint();
    EXPECT_EQ(Actor::s_badgeFrame, 1);
    EXPECT_EQ(Actor::s_badgeY, 97);
    Game::s_overlayState = false;
    for (int i = 0; i < 10; ++i) player->paint();
    EXPECT_EQ(Actor::s_badgeFrame, 11);
    EXPECT_TRUE(Actor::s_badgeShown);
    clearImage();
    player->paint();
    EXPECT_FALSE(Actor::s_badgeShown);
    EXPECT_EQ(Actor::s_badgeFrame, 0);
    EXPECT_EQ(pixel(100, 67), kBack);
}

// With 120 ms of blinking left and 50 ms frames, the player is tinted on
// the painted frames whose stateFrame has bit 1 set while the timer is
// positive (120, 70 and 20 before the count), then never again.
TEST_F(Painting, PlayerBlinkFollowsTheFrameCounterWhileTheTimerRuns) {
    const Ref<FrameSheet> packed = TestSheets::get().load("actor_packed");
    player->sprite = packed;
    player->setAnim(3);
    Actor::s_playerInvulnerableTimer = 120;
    const struct {
        int stateFrame;
        int timerAfter;
        bool tinted;
    } frames[] = {{2, 70, true}, {1, 20, false}, {3, -30, true}, {2, -30, false}, {6, -30, false}};
    for (const auto& f : frames) {
        clearImage();
        Game::stateFrame = f.stateFrame;
        player->paint();
        EXPECT_EQ(Actor::s_playerInvulnerableTimer, f.timerAfter) << f.stateFrame;
        EXPECT_FALSE(packed->tintEffect);  // cleared after every player paint
        // Module 0's first pixel at (98, 97): the plain colour, or the
        // tinted one (neither the plain colour nor the background).
        const uint32_t plain = module0(0, 0, 0, false);
        const uint32_t shown = pixel(98, 97);
        if (f.tinted) {
            EXPECT_NE(shown, plain) << f.stateFrame;
            EXPECT_NE(shown, kBack) << f.stateFrame;
        } else {
            EXPECT_EQ(shown, plain) << f.stateFrame;
        }
    }
}

TEST_F(Painting, Type62DrawsItsCopiesOnScreen) {
    Ref<Actor> a = actorAt(62, 20, 80);
    a->setAnim(3);
    a->timerA = 3;
    a->work4 = 30;
    a->paint();
    for (int x : {18, 48, 78}) expectModule0(x, 77, 0, false);
    EXPECT_EQ(a->positionX, 20);
}

TEST_F(Painting, Type10DrawsItsBeamOverTheSprite) {
    Ref<Actor> a = actorAt(10, 60, 80);
    a->setAnim(3);
    a->tableIndex = 1;
    a->targetX = 200;
    a->targetY = 80;
    a->paint();
    // A flat beam: lines at y 80 + o, o = -k .. n - 1 - k.
    const Arr<int32_t> colours = Actor::s_beamColoursShort;
    const int n = colours->length;
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(pixel(150, 80 + i - n / 2), static_cast<uint32_t>(colours[i]) | 0xFF000000u) << i;
    // The beam crosses the sprite: drawn after it.
    EXPECT_EQ(pixel(60, 80 - n / 2), static_cast<uint32_t>(colours[0]) | 0xFF000000u);
}

TEST_F(Painting, Type81SegmentCountersGrowAndWithdrawOneFramePerPaint) {
    // Mode 1: horizontal pieces from (x + 30, y - 4), one every 20 px.
    // Segment 1 withdraws (leftBound 1), 2 grows, 3 is grown.
    Ref<Actor> a = actorAt(81, 50, 100);
    a->mode = 1;
    a->work2 = 20;
    a->work5 = 0;
    a->work3 = 3;
    a->leftBound = 1;
    a->rightBound = 3;
    a->points = intArray({1, 1, 5});
    // Glyph-sheet animation a, frame j shows module (a + j) % 14; frame 29
    // shows module 1.
    auto module = [&](int m) { return TestSheets::get().colour("glyphs", m, 0, 0); };
    for (int paint = 0; paint < 9; ++paint) {
        const int withdraw = a->points[0];
        const int grow = a->points[1];
        clearImage();
        a->paintQuarter();
        EXPECT_EQ(pixel(80, 96), withdraw <= 7 ? module((23 + withdraw - 1) % 14) : kBack) << paint;
        EXPECT_EQ(pixel(100, 96), grow <= 4 ? module((22 + grow - 1) % 14) : module(29 % 14)) << paint;
        EXPECT_EQ(pixel(120, 96), module(29 % 14)) << paint;
        EXPECT_EQ(a->points[0], withdraw <= 7 ? withdraw + 1 : withdraw) << paint;
        EXPECT_EQ(a->points[1], grow <= 4 ? grow + 1 : grow) << paint;
        EXPECT_EQ(a->points[2], 5);
    }
    EXPECT_EQ(a->points[0], 8);
    EXPECT_EQ(a->points[1], 5);
}

TEST_F(Painting, DestroyedPartsAreFilteredAndTheFilterIsReset) {
    Ref<Actor> a = actorAt(61, 60, 80);
    a->setAnim(3);  // frame 0: one part
    a->points = intArray({1});
    a->paint();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(pixel(58 + i, 77 + j), kBack);
    EXPECT_FALSE(actorSheet->partFilterOn);
    a->points = intArray({0});
    a->paint();
    expectModule0(58, 77, 0, false);
    // Animations 0 and 2 are never filtered.
    clearImage();
    Ref<Actor> b = actorAt(61, 60, 80);
    b->setAnim(2);  // frame 2: module 0 at (0, 0)
    b->points = intArray({1, 1});
    b->paint();
    expectModule0(60, 80, 0, false);
}

TEST_F(Painting, StruggleBarOverThePlayer) {
    player->sprite = actorSheet;
    player->setAnim(3);
    player->collisionBounds = intArray({90, 80, 110, 100});
    Actor::s_grabStruggle = 20;
    player->paint();
    EXPECT_EQ(pixel(90, 60), 0xffffffffu);   // frame (90, 60) 42 x 5
    EXPECT_EQ(pixel(132, 65), 0xffffffffu);
    EXPECT_EQ(pixel(91, 61), 0xffff0000u);   // fill 20 x 4 from (91, 61)
    EXPECT_EQ(pixel(110, 64), 0xffff0000u);
    EXPECT_EQ(pixel(111, 62), kBack);
    Actor::s_grabStruggle = 0;
}

TEST_F(Painting, Type45RowRestsInState0AndWavesOtherwise) {
    auto module = [&](int m) { return TestSheets::get().colour("glyphs", m, 0, 0); };
    Ref<Actor> a = actorAt(45, 50, 100);
    a->animationId = 7;  // of sheet 34; the wave uses animation 8
    a->collisionBounds = intArray({50, 100, 170, 120});  // three 40-px pieces
    a->paint();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pixel(50 + 40 * i, 100), module(7)) << i;
    // A wave from x 50 with k = (500 / 50) >> 1 = 5: piece 0 has v 5 (lifted
    // 120, frame 3), piece 1 v 4 (lifted 100, frame 2), piece 2 v 3 (frame 3).
    clearImage();
    a->state = 1;
    a->timerA = 500;
    a->work4 = 50;
    a->paint();
    EXPECT_EQ(pixel(50, 220), module((8 + 3) % 14));
    EXPECT_EQ(pixel(90, 200), module((8 + 2) % 14));
    EXPECT_EQ(pixel(130, 100), module((8 + 3) % 14));
    EXPECT_EQ(pixel(50, 100), kBack);
    a->state = 101;
    clearImage();
    a->paint();
    EXPECT_EQ(pixel(50, 100), kBack);
}

TEST_F(Painting, RisingNumberOfEffect26) {
    Ref<Actor> a = actorAt(39, 60, 80);
    a->sprite = TestSheets::get().load("glyphs");  // not the glyph table sheet
    a->setAnim(26);
    a->timerB = 10;
    a->work3 = 100;
    a->work5 = 150;
    a->paint();  // stateFrame 0 is even: work1 4, anchor (100, 146)
    EXPECT_EQ(a->work1, 4);
    EXPECT_EQ(pixel(100, 146), glyph(12));
    EXPECT_EQ(pixel(107, 146), glyph(3));
    EXPECT_EQ(pixel(113, 146), glyph(2));
    // The effect itself in palette 2 (animation 26 - 24), reset afterwards.
    EXPECT_EQ(pixel(60, 80), TestSheets::get().colour("glyphs", 26 % 14, 2, 0));
    EXPECT_EQ(a->sprite->currentPalette, 0);
    Game::stateFrame = 1;
    a->timerB = 3;
    clearImage();
    a->paint();
    EXPECT_EQ(a->work1, 4);
    EXPECT_EQ(pixel(107, 146), glyph(7));  // "5", same anchor
}

TEST_F(Painting, HealthBar) {
    Game::health = 18;
    Game::maxHealth = 36;
    Actor::s_healthBarOffsetY = 30;
    Ref<Actor> a = actorAt(90, 100, 130);  // bar top-left at (80, 100)
    a->paintHealthBar();
    EXPECT_EQ(pixel(80, 100), 0xfff0b040u);
    EXPECT_EQ(pixel(119, 108), 0xfff0b040u);
    EXPECT_EQ(pixel(81, 101), 0xff000000u);
    EXPECT_EQ(pixel(82, 102), 0xff189818u);  // w = 18 * 36 / 36 = 18
    EXPECT_EQ(pixel(99, 106), 0xff189818u);
    EXPECT_EQ(pixel(100, 104), 0xff000000u);
    EXPECT_EQ(pixel(83, 103), 0xff00f800u);
    EXPECT_EQ(pixel(98, 105), 0xff00f800u);
    EXPECT_EQ(pixel(99, 104), 0xff189818u);
    Game::maxHealth = 0;
    EXPECT_EQ(thrownClass([&] { a->paintHealthBar(); }), "java.lang.ArithmeticException");
}

TEST_F(Painting, Type94BlinksInTwoColumnsWithOneDrawPerPiece) {
    for (bool left : {false, true}) {
        clearImage();
        Game::random = make<Random>(int64_t{99});
        Random r(int64_t{99});
        Ref<Actor> a = actorAt(94, 50, 100);
        a->setAnim(0);
        a->facingLeft = left;
        a->paint();
        EXPECT_EQ(a->work1, 1);
        int x = left ? 90 : 70;
        for (int c = 0; c < 2; ++c) {
            int y = 110 * 256 - 512 * c;
            for (int k = 0; k < c + 4; ++k) {
                const int jitter = expectedRandomRange(r, -5, 5);
                const int frame = (1 + k + c) % 2;  // animation 1: glyph frames 1, 2
                // Mirrored pieces lie left of their point.
                const int px = left ? x + jitter - 1 : x + jitter;
                EXPECT_EQ(pixel(px, y >> 8), glyph(frame + 1)) << left << " " << c << " " << k;
                y += 20480 / (c + 4);
            }
            x += left ? -20 : 20;
        }
        EXPECT_EQ(a->frameTime, 0);  // returns before the animation step
    }
}

}  // namespace
}  // namespace dkv::test
