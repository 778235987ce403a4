// Drawing routines every screen shares: the softkey bar with its press
// animation (the way a softkey press becomes an action), the dark framed
// panels, the menu backdrop, bars, rings, sprite-digit numbers, the chain,
// the labelled value box and the loading bar. All draw on the frame's
// Game::graphics with ARGB colours; sprites come from s_frameSheets (sheet 33
// holds the interface frames), text from the game font s_font.
//
// Softkey press protocol: a screen starts a press animation (s_leftSoftkeyAnim
// or s_rightSoftkeyAnim := true, stateFrame := -1) while s_uiAnimIdle is true;
// the bar plays pictures stateFrame % 4 of animation 8 and, on picture 3,
// ends it and raises s_leftSoftkeyDone / s_rightSoftkeyDone; the screen acts
// on a later frame and clears the flag.
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/object.h"
#include "runtime/string.h"

namespace dkv {

class Image;

// The bar at the bottom (0, 300, 240, 20). `second` is the LEFT label and
// `first` the right one. A null label or the pooled "" literal draws neither
// the softkey back nor its press animation; an empty string built at run
// time still does.
void paintSoftkeyBar(const Ref<String>& first, const Ref<String>& second, bool fillBackground);
void drawSoftkeys(const Ref<String>& first, const Ref<String>& second);

// Black box with the orange frame lines.
void drawPanel(int32_t x, int32_t y, int32_t w, int32_t h);
// drawPanel with the corner ornaments of sheet 33.
void drawFramedPanel(int32_t x, int32_t y, int32_t w, int32_t h);
// Scene (unless the investment menu opened at a level's end), black box,
// emblem, title frame 20 (21 when alternateTitle) and the side lines.
void paintMenuBackdrop(bool alternateTitle);

// One horizontal line per ramp entry, top to bottom, each opaque.
void paintGradientLines(int32_t x, int32_t y, int32_t length, const Arr<int32_t>& ramp);
// Framed bar; the fill ramp is drawn only when fill > 2.
void drawFramedBar(int32_t x, int32_t y, int32_t width, int32_t fill, const Arr<int32_t>& backRamp,
                   const Arr<int32_t>& fillRamp);
// Filled bar with tick lines every s_barTickSpacing pixels.
void paintSegmentedBar(int32_t rgbOuter, int32_t rgbInner, int32_t x, int32_t y, int32_t height, int32_t length);
// `count` one-pixel rings widening outward, two per colour of s_ringColors.
void paintRings(int32_t count, int32_t x, int32_t y, int32_t w, int32_t h);
void paintBoxOutline(int32_t x, int32_t y, int32_t w, int32_t h, bool filled, int32_t lineRgb, int32_t fillRgb);

// Decimal digits of value as sheet 33 frames ('0' is frame 2), 6 px apart;
// left-aligned at x or right-aligned at x. Returns the width drawn.
int32_t paintNumber(int32_t value, int32_t x, int32_t y, bool leftAligned);

// A chain of links from (x, y) down to yEnd at `angle` degrees (all in
// pixels; the walk itself runs in 1/256 px), with the hook of sheet 24 in
// place of the first link at or below firstHookY unless allLinks. An angle
// whose step does not move down ends the chain after the first step.
void paintChain(int32_t x, int32_t y, int32_t yEnd, int32_t angle, bool allLinks, int32_t firstHookY);

// Label "name LV n", max and value in sprite digits, then a framed bar
// filled value * width / max (max 0 raises ArithmeticException).
void paintUpgradeBox(const Ref<String>& name, int32_t level, int32_t value, int32_t max, int32_t x, int32_t y,
                     int32_t width, const Arr<int32_t>& backRamp, const Arr<int32_t>& fillRamp);

// The loading bar at (60, 280), 120 px, filled done * 120 / total, and the
// percentage done * 100 / total + "%" centred at (120, 295) when the font
// exists. total 0 raises ArithmeticException.
void paintLoadingBar(int32_t done, int32_t total);

// Graphics::setClip / drawImage on Game::graphics.
void setScreenClip(int32_t x, int32_t y, int32_t w, int32_t h);
void drawImageOnScreen(const Ref<Image>& image, int32_t x, int32_t y, int32_t anchor);

}  // namespace dkv
