// Wide-screen support: the game logic always works in a 240 x 320 view;
// on a wider logical screen the play states use the full width and the other
// screens are centred with bars at the sides.
//
// The logical width (s_logicalWidth) and the interpolation flag are globals
// of the bridge (game/flow/bridge.h).
#pragma once

#include <cstdint>

#include "runtime/object.h"

namespace dkv {

class Graphics;
class Image;

extern bool s_wideCameraValid;
extern int32_t s_wideOffsetX;
extern bool s_ambientBarsOn;

// At game start: logical width 240 and no sound started yet.
void resetScreenDefaults();
// Invalidates the wide camera: offset 0, ambient bars off.
void resetWideCamera();
// At the start of every frame: outside the full-width play states, centres
// the 240-px screen on a wider one (bars filled white in the boot state,
// black otherwise; none in the investment menu).
void centerNarrowScreen(const Ref<Graphics>& g, int32_t state);
// At the end of every frame: horizontal translation 0, offset 0.
void resetWideTranslation(const Ref<Graphics>& g);
// The left screen edge in g's own coordinates: minus its horizontal
// translation on a wide screen, 0 on a 240-px one.
int32_t wideTranslateOffset(const Ref<Graphics>& g);
// Fills the whole logical width (from the left screen edge) with the current
// colour, then clips back to the 240 x 320 view. On a 240-px screen: fills
// the view only.
void fillWideScreen(const Ref<Graphics>& g);
// The screen x range covered by the level, relative to the 240-px view
// (0 and 240 on a 240-px screen).
int32_t playfieldLeft();
int32_t playfieldRight();
// Clips g to the visible level part.
void clipToPlayfield(const Ref<Graphics>& g);
// Covers the playfield with a 120 x 160 image tiled every 120 px at y 0 and 160.
void paintTiledBackdrop(const Ref<Image>& image);

}  // namespace dkv
