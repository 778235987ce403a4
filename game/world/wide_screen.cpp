/*
 * Places the game's fixed 240 x 320 view inside a wider logical screen, and sets the graphics
 * translation, clips and side bars for each kind of draw pass. updateWideCamera derives
 * s_wideCameraX and the shown bounds from Game::cameraX and the camera region. beginWorldPass
 * turns them into s_wideOffsetX, which the playfield and tile-column helpers read while the pass
 * is open. On a wide screen the pass openers first zero the horizontal translation and then apply
 * their own, and resetWideTranslation undoes it at the end of the frame. With s_logicalWidth at
 * 240 or less, or no valid camera, the helpers give the plain 240-px values.
 */
#include "game/world/wide_screen.h"

#include <algorithm>

#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/flow/sound_control.h"
#include "game/world/tile_layers.h"
#include "runtime/java_math.h"
#include "runtime/midp/frame_recorder.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"

namespace dkv {

int32_t s_wideCameraX = 0;
// False makes the next updateWideCamera jump straight to its target instead of sliding; cleared by
// resetWideCamera, by centerNarrowScreen and, on a narrow screen, by exportWideCameraBounds.
bool s_wideCameraValid = false;
int32_t s_wideBoundLeft = 0;
int32_t s_wideBoundRight = 0;
// Lets beginWorldPassWithBars skip a second camera step in a frame whose cameraX has not moved
// since the last update.
int32_t s_wideLastCameraX = 0;
int32_t s_wideOffsetX = 0;
bool s_ambientBarsOn = false;
// Counts calls while the bars stay on, capped at 12; it becomes the bars' 0..256 intensity.
int32_t s_ambientBarsFade = 0;
Ref<Image> s_wideBackdropImage;
Arr<int8_t> s_wideBackdropTiles;
int32_t s_wideBackdropWidth = 0;

namespace {

bool isWide() { return s_logicalWidth > 240; }
bool wideCameraInUse() { return isWide() && s_wideCameraValid; }

// floor(a / b) for b > 0.
int32_t floorDiv(int32_t a, int32_t b) {
    const int32_t q = idiv(a, b);
    // idiv truncates toward zero, so a negative inexact quotient is one too high: a = -5, b = 20
    // gives 0 - 1 = -1.
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The visible level part in level px (only meaningful with the wide camera
// in use).
int32_t visibleLeft() { return std::max(s_wideBoundLeft, s_wideCameraX); }
int32_t visibleRight() { return std::min(iadd(s_wideCameraX, s_logicalWidth), s_wideBoundRight); }

// Translating by minus the current x translation returns it to 0 and leaves the vertical
// translation as it is.
void zeroTranslation(const Ref<Graphics>& g) { g->translate(ineg(g->getTranslateX()), 0); }

// The clip of the world pass: the visible level part in screen coordinates
// (the graphics being translated by s_wideOffsetX), or the 240-px view.
void clipToVisiblePart(const Ref<Graphics>& g) {
    if (wideCameraInUse()) {
        const int32_t left = visibleLeft();
        // The graphics is translated by s_wideOffsetX = cameraX - s_wideCameraX, so this x is left
        // - cameraX: with cameraX 500, s_wideCameraX 380 and left 400 the clip starts at -100,
        // which is screen x 20.
        g->setClip(isub(isub(left, s_wideCameraX), s_wideOffsetX), 0, isub(visibleRight(), left), 320);
    } else {
        g->setClip(0, 0, 240, 320);
    }
}

}  // namespace

void resetScreenDefaults() {
    s_logicalWidth = 240;
    s_lastSoundId = -1;
}

void resetWideCamera() {
    s_wideCameraValid = false;
    s_wideOffsetX = 0;
    s_ambientBarsOn = false;
}

void updateWideCamera() {
    const int32_t width = s_logicalWidth;
    const int32_t cameraX = Game::cameraX;
    // A region edge of 0 or less means no limit on that side: the level's own edge.
    const int32_t left0 = Game::regionLeft > 0 ? Game::regionLeft : 0;
    const int32_t right0 = Game::regionRight > 0 ? Game::regionRight : Game::levelPixelWidth;
    int32_t left = left0;
    int32_t right = right0;
    if (right0 < iadd(left0, 240)) {  // a region narrower than the view: the whole level
        left = 0;
        right = Game::levelPixelWidth;
    }
    // Widening by the view guarantees the bounds hold the whole 240-px view.
    left = std::min(left, cameraX);
    right = std::max(right, iadd(cameraX, 240));
    const int32_t span = isub(right, left);
    int32_t target;
    if (span <= width) {
        // Bounds narrower than the screen are centred in it: width 400 over a 300-px span gives
        // target left - 50, with 50 px of blank on each side.
        target = isub(left, idiv(isub(width, span), 2));
    } else {
        // Otherwise the view is centred on screen and the result is clamped inside the bounds:
        // width 400 and cameraX 1000 give 920 when the bounds allow it.
        target = std::max(isub(cameraX, idiv(width - 240, 2)), left);
        target = std::min(target, isub(right, width));
    }
    const int32_t distance = isub(target, s_wideCameraX);
    // INT32_MIN is excluded because its absolute value stays negative and would pass the width
    // test.
    if (s_wideCameraValid && javaAbs(distance) <= width && distance != INT32_MIN) {
        s_wideCameraX = iadd(s_wideCameraX, std::clamp(distance, -48, 48));
        if (s_wideCameraX == target) {
            s_wideBoundLeft = left;
            s_wideBoundRight = right;
        } else {
            // While sliding, the bounds are the union of old and new, so what was shown is not cut
            // off mid-move; they snap to the new bounds on arrival.
            s_wideBoundLeft = std::min(s_wideBoundLeft, left);
            s_wideBoundRight = std::max(s_wideBoundRight, right);
        }
    } else {
        s_wideCameraX = target;
        s_wideCameraValid = true;
        s_wideBoundLeft = left;
        s_wideBoundRight = right;
    }
    // These two clamps keep s_wideCameraX <= cameraX and s_wideCameraX + width >= cameraX + 240.
    s_wideCameraX = std::min(s_wideCameraX, cameraX);
    s_wideCameraX = std::max(s_wideCameraX, isub(iadd(cameraX, 240), width));
    s_wideLastCameraX = cameraX;
}

void exportWideCameraBounds() {
    if (!isWide()) {
        s_wideCameraValid = false;
        return;
    }
    updateWideCamera();
    // Only entries 0 and 2 are overwritten; the others keep what the game set.
    Game::viewBounds[0] = visibleLeft();
    Game::viewBounds[2] = visibleRight();
}

void centerNarrowScreen(const Ref<Graphics>& g, int32_t state) {
    s_wideOffsetX = 0;
    const int32_t width = s_logicalWidth;
    if (width <= 240) return;
    // These states keep the full width: no bars, no translation, and the camera's validity is
    // untouched.
    if (state == 8 || state == 12 || state == 14 || state == 15 || state == 32) return;
    s_wideCameraValid = false;
    // Width 400 gives c = 80: bars over 0..80 and 320..400, with the view at 80..320.
    const int32_t c = idiv(width - 240, 2);
    // State 31 gets the centring translation and clip but no bar fill.
    if (state != 31) {
        g->setClip(0, 0, width, 320);
        g->setColor(state == 1 ? 0xFFFFFF : 0x000000);
        g->fillRect(0, 0, c, 320);
        g->fillRect(c + 240, 0, width - c - 240, 320);
    }
    g->translate(c, 0);
    g->setClip(0, 0, 240, 320);
}

void beginCentredPass(const Ref<Graphics>& g) {
    beginDrawGroup();
    if (!isWide()) return;
    zeroTranslation(g);
    s_wideOffsetX = 0;
    g->translate(idiv(s_logicalWidth - 240, 2), 0);
    g->setClip(0, 0, 240, 320);
}

void beginCentredPassWithBar(const Ref<Graphics>& g) {
    if (isWide()) {
        zeroTranslation(g);
        s_wideOffsetX = 0;
        g->setClip(0, 0, s_logicalWidth, 320);
        g->setColor(0x000000);
        g->fillRect(0, 293, s_logicalWidth, 28);
    }
    beginCentredPass(g);
}

void beginWorldPass(const Ref<Graphics>& g) {
    if (isWide()) {
        zeroTranslation(g);
        // How far right the view's left edge sits on screen, for example 500 - 380 = 120.
        s_wideOffsetX = isub(Game::cameraX, s_wideCameraX);
        g->translate(s_wideOffsetX, 0);
        clipToVisiblePart(g);
    } else {
        s_wideOffsetX = 0;
    }
    // A level point at x is drawn at x - cameraX + s_wideOffsetX in screen space.
    beginOffsetGroup(isub(s_wideOffsetX, Game::cameraX), ineg(Game::cameraY));
}

void beginWorldPassWithBars(const Ref<Graphics>& g) {
    if (isWide()) {
        const int32_t width = s_logicalWidth;
        zeroTranslation(g);
        s_wideOffsetX = 0;
        if (!s_wideCameraValid || Game::cameraX != s_wideLastCameraX) updateWideCamera();
        g->setClip(0, 0, width, 320);
        g->setColor(0x000000);
        const int32_t left = isub(visibleLeft(), s_wideCameraX);
        const int32_t right = isub(visibleRight(), s_wideCameraX);
        // Black fills only where the visible level part stops short of a screen edge.
        if (left > 0) g->fillRect(0, 0, left, 320);
        if (right < width) g->fillRect(right, 0, isub(width, right), 320);
    }
    beginWorldPass(g);
}

void clipToPlayfield(const Ref<Graphics>& g) { clipToVisiblePart(g); }

void resetWideTranslation(const Ref<Graphics>& g) {
    if (!isWide()) return;
    zeroTranslation(g);
    s_wideOffsetX = 0;
}

void clipFullWidth(const Ref<Graphics>& g) {
    if (!isWide()) return;
    zeroTranslation(g);
    s_wideOffsetX = 0;
    g->setClip(0, 0, s_logicalWidth, 320);
}

void beginWidePass(const Ref<Graphics>& g) {
    beginDrawGroup();
    clipFullWidth(g);
}

void paintAmbientBarsPass(const Ref<Graphics>& g) {
    beginDrawGroup();
    if (!isWide()) return;
    const int32_t width = s_logicalWidth;
    zeroTranslation(g);
    s_wideOffsetX = 0;
    if (!s_wideCameraValid) {
        // No level placement known: no bars, and the whole screen stays open.
        s_ambientBarsOn = false;
        g->setClip(0, 0, width, 320);
        return;
    }
    const int32_t left = isub(visibleLeft(), s_wideCameraX);
    const int32_t right = isub(visibleRight(), s_wideCameraX);
    // The level reaches both screen edges, so the bars switch off and their fade restarts from 0
    // when they next appear.
    if (left <= 0 && right >= width) {
        s_ambientBarsOn = false;
    } else {
        if (s_ambientBarsOn) {
            s_ambientBarsFade = std::min(s_ambientBarsFade + 1, 12);
        } else {
            s_ambientBarsOn = true;
            s_ambientBarsFade = 0;
        }
        g->setClip(0, 0, width, 320);
        // The fade maps 0..12 onto 0..256; for example 6 gives 128.
        g->drawAmbientSideBars(left, right, s_ambientBarsFade * 256 / 12);
    }
    // The translation is 0 here, so these wide-camera coordinates are screen coordinates.
    g->setClip(left, 0, isub(right, left), 320);
}

int32_t wideTranslateOffset(const Ref<Graphics>& g) {
    const int32_t translateX = g->getTranslateX();
    return s_logicalWidth <= 240 ? 0 : ineg(translateX);
}

void fillWideScreen(const Ref<Graphics>& g) {
    const int32_t width = s_logicalWidth;
    if (width <= 240) {
        g->fillRect(0, 0, 240, 320);
        return;
    }
    const int32_t left = wideTranslateOffset(g);
    g->setClip(left, 0, width, 320);
    g->fillRect(left, 0, width, 320);
    // The clip returns to the 240-px view in the current translation.
    g->setClip(0, 0, 240, 320);
}

void fillPlayfield(const Ref<Graphics>& g) {
    const int32_t left = playfieldLeft();
    g->fillRect(left, 0, isub(playfieldRight(), left), 320);
}

void paintTiledBackdrop(const Ref<Image>& image) {
    const Ref<Graphics> g = screens::screen();
    if (!isWide()) {
        g->drawImage(image, 0, 0, 0);
        g->drawImage(image, 120, 160, 0);
        g->drawImage(image, 120, 0, 0);
        g->drawImage(image, 0, 160, 0);
        return;
    }
    const int32_t right = playfieldRight();
    // The first column starts at a multiple of 120 at or left of the playfield: playfieldLeft -100
    // starts at -120.
    for (int32_t x = floorDiv(playfieldLeft(), 120) * 120; x < right; x += 120) {
        g->drawImage(image, x, 0, 0);
        g->drawImage(image, x, 160, 0);
    }
}

int32_t firstVisibleTileColumn(int32_t x) {
    if (!isWide() && !s_interpolationEnabled) return idiv(x, 20);
    // With cameraX 1000 and playfieldLeft -100 the first column is floorDiv(900, 20) = 45.
    const int32_t column = floorDiv(iadd(x, playfieldLeft()), 20);
    return s_interpolationEnabled ? column - 1 : column;
}

int32_t lastVisibleTileColumn(int32_t x) {
    if (!isWide() && !s_interpolationEnabled) return idiv(iadd(x, 239), 20);
    const int32_t column = floorDiv(isub(iadd(x, playfieldRight()), 1), 20);
    return s_interpolationEnabled ? column + 1 : column;
}

int32_t parallaxX(int32_t x, int32_t shift) {
    if (!wideCameraInUse()) return shr(x, shift);
    const int32_t c = iadd(s_wideCameraX, idiv(s_logicalWidth - 240, 2));
    const int32_t cameraX = Game::cameraX;
    // The shift is taken about c rather than 0; when the view is centred on screen c equals
    // cameraX and this reduces to x >> shift. For example shift 1, x 100, c 380 and cameraX 460
    // give 10 + 80 = 90.
    return isub(iadd(shr(isub(iadd(c, x), cameraX), shift), cameraX), c);
}

bool isInterpolating() { return s_interpolationEnabled; }

int32_t playfieldLeft() { return wideCameraInUse() ? isub(visibleLeft(), Game::cameraX) : 0; }

int32_t playfieldRight() { return wideCameraInUse() ? isub(visibleRight(), Game::cameraX) : 240; }

int32_t playfieldCenterX() {
    if (!wideCameraInUse()) return iadd(Game::cameraX, 120);
    return idiv(iadd(visibleLeft(), visibleRight()), 2);
}

int32_t playfieldHalfWidth() {
    if (!wideCameraInUse()) return 120;
    // The max keeps the half width at 120 or more: a visible part 400 px wide gives 200.
    return std::max(120, idiv(isub(visibleRight(), visibleLeft()), 2));
}

}  // namespace dkv
