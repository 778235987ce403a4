// Tile layers and collision cells. A level's scenery is four layers of 20 x 20
// tiles (far, back, bottom, upper): a byte array of tile indices in row-major
// order (255 = no tile) and a byte array of transform codes, four tiles per
// byte (tile i in the two bits at shift 6 - 2 * (i mod 4) of byte i / 4).
// The far, bottom and upper layers draw module images of a sprite sheet; the
// back layer draws 20 x 20 cells of the tileset image, through the tile cache
// on a 240-px screen. The collision map holds one unsigned byte per tile of
// the map: 24 and above solid, 16 to 23 slopes.
#pragma once

#include <cstdint>

#include "game/world/tile_cache.h"
#include "runtime/array.h"
#include "runtime/object.h"

namespace dkv {

class FrameSheet;
class Graphics;

// The drawRegion transform of tile `index` in a flip array: the two stored
// bits swapped (0 none, 1 mirrored, 2 flipped upside down, 3 rotated 180).
int32_t tileTransform(const Arr<int8_t>& flips, int32_t index);

// Draws tile `index` of a sheet-based layer (far, bottom, upper) with its
// top-left corner at (x, y): module image t (unsigned; 255 draws nothing) of
// the sheet's current palette. An index outside the tile array logs
// "invalid bottom map index : <index>", sets the game state to 11 (the game
// quits at the next tick) and raises ArrayIndexOutOfBoundsException.
void drawBottomTile(const Ref<Graphics>& g, const Arr<int8_t>& tiles, const Arr<int8_t>& flips,
                    const Ref<FrameSheet>& sheet, int32_t x, int32_t y, int32_t index);

// Draws back-layer tile `index` from the tileset image at (x, y); tile t is
// the cell at ((20 t) mod W, 20 * ((20 t) div W)) of an image W px wide. A
// tileset of width 0 draws nothing (logged once per level).
void drawTileFromImage(const Ref<Graphics>& g, int32_t x, int32_t y, int32_t index);
// True when drawing back-layer tile `index` neither logs nor raises: no tile
// (255), or a cell that lies inside a tileset image that is there.
bool backTileDrawsQuietly(int32_t index);
// The same operation under the name the wide-screen painters use.
void drawBackTileOn(const Ref<Graphics>& g, int32_t x, int32_t y, int32_t index);

// The back-layer painter of the scene: the tile cache on a 240-px screen
// without interpolation, else the layer drawn tile by tile on the wide
// screen, followed by a world-layer draw group.
void paintBackLayer(int32_t x, int32_t y);

// True when a layer array of `length` entries holds the whole row `row` of a
// layer `width` tiles wide (row >= 0 and length >= width * (row + 1)).
bool isTileRowInMap(int32_t row, int32_t length, int32_t width);

// True when both the tiles and the transforms of a layer `width` tiles wide
// hold the whole row `row` (four transforms to a byte). Layer entries may be
// longer than the layer's size, and not by the same number of cells: a row
// the tiles hold and the transforms do not is not drawn. A missing entry
// holds no row.
bool layerHoldsRow(const Arr<int8_t>& tiles, const Arr<int8_t>& flips, int32_t row, int32_t width);

// The collision code of cell (col, row). Outside the map: above it 0 in a
// level of kind 3, else 24 (solid); left, right or below it 0 in a level of
// kind 2, else 24.
int32_t getCollisionCell(int32_t col, int32_t row);
// True for the collision codes of slopes (16 to 21).
inline bool isSlopeCode(int32_t code) { return code >= 16 && code <= 21; }
// Stores the low 8 bits of `code` in cell (col, row); outside the map nothing
// happens. Does not push onto the undo stack.
void setCollisionCell(int32_t col, int32_t row, int32_t code);
// Pops (position, old value) pairs from Game::s_collisionUndo while its top
// index is above 0 and writes the old values back into the collision map.
void restoreCollisionCells();

// True when the back layer is at least one tile wide. A layer 0 tiles wide
// (a broken level) has nothing to repeat: the painters skip it, logging that
// once per level instead of failing every frame.
bool backLayerHasColumns();
// True when the far layer is at least one tile wide; a layer 0 tiles wide
// is skipped by the far-layer band, logging that once per level.
bool farLayerHasColumns();
// True when the far layer can be placed as the parallax band: at least one
// tile wide on a map that is not exactly 16 rows high (its placement divides
// by both). A level without a far layer (or that map height) skips the band,
// logging that once per level.
bool farLayerCanScroll();
// The back layer's place for the camera along one axis, placed by its size
// relative to the map: (layer - span) * camera / (map - span) with span the
// tile cache's 13 columns or 17 rows (integer division). On a map exactly
// that large the camera's travel maps onto nothing: the layer holds still
// at 0 along that axis (logged once per level) instead of dividing by 0.
int32_t backLayerPlace(int32_t layerTiles, int32_t mapTiles, int32_t span, int32_t camera);
// Clears the log-once flags of the layer painters (at each level load).
void resetLayerProblemLog();

}  // namespace dkv
