// The scene painter: the world layers, actors, effects and HUD of one frame.
#pragma once

#include <cstdint>

namespace dkv {

// One complete in-game frame on Game::graphics: background and tile layers,
// actors, effects, HUD and overlays.
void s_paintActors();

// Shade rectangle `index` of Game::s_shadeRects for a view whose top-left
// corner is (viewX, viewY) in level px.
void paintShadeRect(int32_t index, int32_t viewX, int32_t viewY);
// The far layer as a parallax band over the back layer.
void paintParallaxLayer();

// Shortcuts on the frame's Graphics (Game::graphics), screen coordinates,
// current colour; a missing Graphics raises NullPointerException.
void setColorRGB(int32_t rgb);
void fillRectOnScreen(int32_t x, int32_t y, int32_t w, int32_t h);
void drawRectOnScreen(int32_t x, int32_t y, int32_t w, int32_t h);
void drawLineOnScreen(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void fillArcOnScreen(int32_t x, int32_t y, int32_t w, int32_t h, int32_t startAngle, int32_t arcAngle);
void drawArcOnScreen(int32_t x, int32_t y, int32_t w, int32_t h, int32_t startAngle, int32_t arcAngle);

// The light beam of `kind` rising from (s_beamX, s_beamY) over a dark
// playfield: 8 frames rising, pulsing until frame hold + 32, narrowing until
// 2 hold + 56, vanishing until 2 hold + 64; then the level music plays again
// and the beam ends (advance: the modal beam, which moves its own frame
// counter and ends its event or opens the top dialog with its text).
void paintLightBeam(int32_t kind, bool advance, int32_t hold);
// A random zig-zag bolt from screen y downward over `length` px at screen x.
void paintLightning(int32_t yTop, int32_t length, int32_t x);
// One of the three rotating arcs around the player (front: drawn after it).
void paintPlayerAura(bool front, int32_t part);

}  // namespace dkv
