// Wide-screen support: the game logic always works in a 240 x 320 view;
// on a wider logical screen the play states show more of the level around
// it and the other screens are centred with bars at the sides.
//
// The wide camera places the 240-px view inside the wider screen without
// showing anything outside the current camera region or the level;
// s_wideOffsetX is how far right the view sits inside the screen while a
// world pass is open, and every world-layer drawing adds it. On a 240-px
// screen every operation reduces to the plain view (offset 0, playfield 0 to
// 240, no bars).
//
// The logical width (s_logicalWidth) and the interpolation flag are globals
// of the bridge (game/flow/bridge.h). The globals below are not game state:
// they are neither saved nor dumped.
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/object.h"

namespace dkv {

class Graphics;
class Image;

extern int32_t s_wideCameraX;       // left edge of the wide screen, level px
extern bool s_wideCameraValid;
extern int32_t s_wideBoundLeft;     // span the wide screen may show, level px
extern int32_t s_wideBoundRight;
extern int32_t s_wideLastCameraX;   // cameraX at the last wide-camera update
extern int32_t s_wideOffsetX;
extern bool s_ambientBarsOn;
extern int32_t s_ambientBarsFade;   // 0..12
extern Ref<Image> s_wideBackdropImage;      // the scaled back layer; null when it could not be made
extern Arr<int8_t> s_wideBackdropTiles;     // the back-layer array it was made (or tried) from
extern int32_t s_wideBackdropWidth;         // the logical width it was made (or tried) for

// At game start: logical width 240 and no sound started yet.
void resetScreenDefaults();
// Invalidates the wide camera: offset 0, ambient bars off.
void resetWideCamera();
// One step of the wide camera: it moves toward its target by at most 48 px
// (a jump of more than a screen width is taken at once) and always keeps the
// 240-px view on screen.
void updateWideCamera();
// Updates the wide camera and widens viewBounds (entries 0 and 2) to the
// visible level part; on a 240-px screen only invalidates the wide camera.
void exportWideCameraBounds();

// At the start of every frame: outside the full-width play states, centres
// the 240-px screen on a wider one (bars filled white in the boot state,
// black otherwise; none in the investment menu).
void centerNarrowScreen(const Ref<Graphics>& g, int32_t state);
// A plain draw group with the 240-px view centred in the screen.
void beginCentredPass(const Ref<Graphics>& g);
// The softkey strip filled black across the full width, then beginCentredPass.
void beginCentredPassWithBar(const Ref<Graphics>& g);
// The world pass: translation by the wide offset, clip to the visible level
// part, and a world-layer draw group at (s_wideOffsetX - cameraX, -cameraY).
void beginWorldPass(const Ref<Graphics>& g);
// The wide camera updated when needed, black bars where the level ends, then
// beginWorldPass.
void beginWorldPassWithBars(const Ref<Graphics>& g);
// Clip to the visible level part ((0, 0, 240, 320) on a 240-px screen).
void clipToPlayfield(const Ref<Graphics>& g);
// At the end of every frame: horizontal translation 0, offset 0.
void resetWideTranslation(const Ref<Graphics>& g);
// Translation 0, offset 0, clip to the whole logical screen.
void clipFullWidth(const Ref<Graphics>& g);
// A plain draw group, then clipFullWidth.
void beginWidePass(const Ref<Graphics>& g);
// The ambient side bars beside the level (fading in over 12 frames), then the
// clip to the visible level part.
void paintAmbientBarsPass(const Ref<Graphics>& g);
// Fills the whole logical width (from the left screen edge) with the current
// colour, then clips back to the 240 x 320 view. On a 240-px screen: fills
// the view only.
void fillWideScreen(const Ref<Graphics>& g);
// Fills the playfield (playfieldLeft() to playfieldRight(), full height).
void fillPlayfield(const Ref<Graphics>& g);
// Covers the playfield of the frame graphics with a 120 x 160 image.
void paintTiledBackdrop(const Ref<Image>& image);

// The first and last tile columns that show for a view whose left edge is x
// (level px); one more on each side while interpolating.
int32_t firstVisibleTileColumn(int32_t x);
int32_t lastVisibleTileColumn(int32_t x);
// x >> shift, kept aligned with the centre of a wide screen.
int32_t parallaxX(int32_t x, int32_t shift);
// The left screen edge in g's own coordinates: minus its horizontal
// translation on a wide screen, 0 on a 240-px one.
int32_t wideTranslateOffset(const Ref<Graphics>& g);
// Frame interpolation is on.
bool isInterpolating();

// The visible level part relative to the 240-px view: left (0 or negative)
// and right edges, centre (level px) and half width (at least 120).
int32_t playfieldLeft();
int32_t playfieldRight();
int32_t playfieldCenterX();
int32_t playfieldHalfWidth();

// The back layer drawn tile by tile for a view at (x, y), repeating to both
// sides, over a black playfield.
void paintWideTileLayer(const Ref<Graphics>& g, int32_t x, int32_t y);
// The back layer as a backdrop scaled up to the screen when it is smaller
// than the screen (nearest neighbour, built once per layer and width), else
// paintWideTileLayer. A layer whose backdrop would pass 2^24 pixels, or
// whose backdrop could not be made, is drawn by paintWideTileLayer too (logged
// once per layer and width).
void paintWideBackground(const Ref<Graphics>& g, int32_t x, int32_t y);
// On the loading screen, once the level's back layer and tileset are loaded:
// makes the scaled backdrop paintWideBackground would make on the first frame
// of play, the same pixels, so that play does not wait for it (a large one
// takes tens of milliseconds). Draws no random number and logs nothing: a
// backdrop whose making would log (too large, tiles the tileset lacks) or
// fails is left to the first frame, which makes it or logs as it always
// has. Entries that skip the loading screen keep the level's backdrop or,
// lacking one, have the first frame make it.
void prepareWideBackdrop();
// Lets go of the scaled backdrop (the level's layers are freed); the next
// frame that needs one makes it.
void dropWideBackdrop();

}  // namespace dkv
