/*
 * Draws single tiles of the layers and answers map queries about collision cells and layer sizes.
 * Tiles are one byte each, with 255 meaning empty, and flips pack four 2-bit transforms per byte,
 * read through tileTransform. Back-layer tiles are cells of one tileset image (drawTileFromImage,
 * which the tile cache uses), while bottom tiles are per-tile images of a FrameSheet palette.
 * Damaged data makes a tile be skipped, with a message printed once; resetLayerProblemLog rearms
 * these messages, except the one about a layer sheet without images.
 */
#include "game/world/tile_layers.h"

#include <algorithm>

#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/world/wide_screen.h"
#include "runtime/midp/frame_recorder.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/string.h"
#include "runtime/system.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

bool s_loggedNoBackColumns = false;
bool s_loggedEmptyTileset = false;
bool s_loggedTileOutsideTileset = false;
bool s_loggedFixedFarLayer = false;
bool s_loggedNoFarColumns = false;
bool s_loggedFixedBackLayer = false;

void logOnce(bool& once, const char* text) {
    if (once) return;
    once = true;
    System::out->println(String::fromLatin1(text));
}

bool s_loggedLayerSheetWithoutImages = false;

// The sheet is there but holds no picture table for its palette or none
// for the tile (a missing sheet keeps failing as before).
bool sheetHasTileImage(const Ref<FrameSheet>& sheet, int32_t tile) {
    // A null sheet passes, so the image access below still fails on it.
    if (!sheet) return true;
    const auto& palettes = sheet->moduleImages;
    const int32_t palette = sheet->currentPalette;
    // Palette and tile are both bounds-checked, so a sheet with short tables draws nothing instead
    // of raising. The tile is 0..254 here, so only the upper bound needs a check.
    if (palettes.isNull() || palette < 0 || palette >= palettes->length) return false;
    const auto& images = palettes[palette];
    return !images.isNull() && tile < images->length;
}

}  // namespace

int32_t tileTransform(const Arr<int8_t>& flips, int32_t index) {
    // index >> 2 picks the byte and entry 0 sits in the top two bits; index 5 reads bits 5..4 of
    // byte 1. The two bits are then swapped, so stored 1 gives MIDP transform 2 (mirror), stored 2
    // gives 1 (vertical flip), and 3 stays 3 (rotation by 180).
    const int32_t bits = shr(flips[shr(index, 2)] & 0xFF, 6 - 2 * (index & 3)) & 3;
    return ((bits & 1) << 1) | (bits >> 1);
}

void drawBottomTile(const Ref<Graphics>& g, const Arr<int8_t>& tiles, const Arr<int8_t>& flips,
                    const Ref<FrameSheet>& sheet, int32_t x, int32_t y, int32_t index) {
    if (index < 0 || index >= arrayLength(tiles)) {
        System::out->println(concat(u"invalid bottom map index : "_js, index));
        // The game quits at the next tick; the access below fails this frame.
        Game::state = 11;
    }
    const int32_t tile = tiles[index] & 0xFF;
    if (tile == 255) return;
    const int32_t transform = tileTransform(flips, index);
    if (!sheetHasTileImage(sheet, tile)) {
        // A layer sheet that is absent or damaged in the data loads without
        // pictures: its tiles stay empty so that play goes on (an exception
        // here would end every frame).
        logOnce(s_loggedLayerSheetWithoutImages, "layer sheet has no tile images: its tiles are left empty");
        return;
    }
    const Ref<Image> image = sheet->moduleImages[sheet->currentPalette][tile];
    g->drawRegion(image, 0, 0, 20, 20, transform, x, y, Graphics::TOP | Graphics::LEFT);
}

namespace {

// Where back-layer tile `tile` lies in the tileset image: the top-left
// corner (sx, sy) of its 20 x 20 cell, or why nothing is drawn.
enum class TileCell { Inside, NoTile, EmptyTileset, Outside };

TileCell tilesetCell(int32_t tile, const Ref<Image>& tileset, int32_t& sx, int32_t& sy) {
    if (tile == 255) return TileCell::NoTile;
    const int32_t width = tileset->getWidth();
    if (width == 0) return TileCell::EmptyTileset;
    // Tiles are laid row by row in the tileset. With a 100 px wide tileset, tile 7 has offset 140,
    // so sx = 40 and sy = 20.
    const int32_t offset = imul(20, tile);
    sx = irem(offset, width);
    sy = imul(20, idiv(offset, width));
    // This also catches a tileset whose width is not a multiple of 20, where the last cell of a
    // row would overrun.
    if (sx > width - 20 || sy > tileset->getHeight() - 20) return TileCell::Outside;
    return TileCell::Inside;
}

}  // namespace

void drawTileFromImage(const Ref<Graphics>& g, int32_t x, int32_t y, int32_t index) {
    const int32_t tile = Game::s_backLayerTiles[index] & 0xFF;
    if (tile == 255) return;
    const Ref<Image> tileset = Game::s_tilesetImage;
    int32_t sx = 0;
    int32_t sy = 0;
    switch (tilesetCell(tile, tileset, sx, sy)) {
        case TileCell::NoTile:
            return;
        case TileCell::EmptyTileset:
            logOnce(s_loggedEmptyTileset, "tileset image is 0 px wide: back-layer tiles skipped");
            return;
        case TileCell::Outside:
            // A tile the tileset lacks (a damaged layer or a smaller tileset):
            // left empty, so that the frame goes on in every pass that draws it.
            if (!s_loggedTileOutsideTileset) {
                s_loggedTileOutsideTileset = true;
                System::out->println(concat(u"back-layer tile "_js, tile,
                                            u" is not in the tileset: such tiles are left empty"_js));
            }
            return;
        case TileCell::Inside:
            break;
    }
    const int32_t transform = tileTransform(Game::s_backLayerFlips, index);
    g->drawRegion(tileset, sx, sy, 20, 20, transform, x, y, Graphics::TOP | Graphics::LEFT);
}

bool backTileDrawsQuietly(int32_t index) {
    const int32_t tile = Game::s_backLayerTiles[index] & 0xFF;
    if (tile == 255) return true;
    const Ref<Image> tileset = Game::s_tilesetImage;
    // A null tileset answers false here, where drawTileFromImage would fail on it.
    if (!tileset) return false;
    int32_t sx = 0;
    int32_t sy = 0;
    const TileCell cell = tilesetCell(tile, tileset, sx, sy);
    // The result is false exactly when drawTileFromImage would skip the tile with a message, or
    // would fail on a null tileset.
    return cell == TileCell::Inside || cell == TileCell::NoTile;
}

void drawBackTileOn(const Ref<Graphics>& g, int32_t x, int32_t y, int32_t index) { drawTileFromImage(g, x, y, index); }

void paintBackLayer(int32_t x, int32_t y) {
    // The cache path copies a fixed 240 px view, so it serves only that width without
    // interpolation; every other case uses the wide layer path.
    if (s_logicalWidth <= 240 && !s_interpolationEnabled) {
        updateTileCache(x, y, true);
        return;
    }
    paintWideTileLayer(screens::screen(), x, y);
    beginOffsetGroup(isub(s_wideOffsetX, Game::cameraX), ineg(Game::cameraY));
}

bool isTileRowInMap(int32_t row, int32_t length, int32_t width) {
    // The product is widened to 64 bits, so a large width or row cannot overflow. Example: width
    // 30 and row 9 need a length of at least 300.
    return row >= 0 && static_cast<int64_t>(length) >= static_cast<int64_t>(width) * (static_cast<int64_t>(row) + 1);
}

bool layerHoldsRow(const Arr<int8_t>& tiles, const Arr<int8_t>& flips, int32_t row, int32_t width) {
    if (tiles.isNull() || flips.isNull()) return false;
    const int64_t transforms = static_cast<int64_t>(flips->length) * 4;
    // Only cells that have both a tile byte and a transform count, so a short flips array limits
    // the rows too.
    const int32_t cells = static_cast<int32_t>(std::min<int64_t>(tiles->length, transforms));
    return isTileRowInMap(row, cells, width);
}

int32_t getCollisionCell(int32_t col, int32_t row) {
    const int32_t width = Game::s_mapWidth;
    const bool insideWidth = col >= 0 && col < width;
    if (insideWidth && row >= 0 && row < Game::s_mapHeight) {
        return Game::s_collisionMap[iadd(col, imul(row, width))] & 0xFF;
    }
    // Above the map but within its width, a cell reads 0 only for level kind 3. Every other cell
    // outside the map reads 0 only for level kind 2; in all other cases it reads 24.
    if (insideWidth && row < 0) return levelKind() == 3 ? 0 : 24;
    return levelKind() == 2 ? 0 : 24;
}

void setCollisionCell(int32_t col, int32_t row, int32_t code) {
    const int32_t width = Game::s_mapWidth;
    // Writes outside the map are dropped silently.
    if (col < 0 || col >= width || row < 0 || row >= Game::s_mapHeight) return;
    Game::s_collisionMap[iadd(col, imul(row, width))] = i2b(code);
}

void restoreCollisionCells() {
    while (Game::s_collisionUndoCount > 0) {
        // The undo stack holds pairs with the position on top and count pointing at the last
        // entry, so slot 0 is never read. The pairs are undone newest first, so a cell changed
        // twice ends at its oldest value.
        const int32_t position = Game::s_collisionUndo[Game::s_collisionUndoCount];
        Game::s_collisionUndoCount -= 1;
        const int32_t value = Game::s_collisionUndo[Game::s_collisionUndoCount];
        Game::s_collisionUndoCount -= 1;
        Game::s_collisionMap[position] = i2b(value);
    }
}

bool backLayerHasColumns() {
    if (Game::s_backLayerWidth != 0) return true;
    logOnce(s_loggedNoBackColumns, "back layer is 0 tiles wide: not drawn");
    return false;
}

bool farLayerHasColumns() {
    if (Game::s_farLayerWidth != 0) return true;
    logOnce(s_loggedNoFarColumns, "far layer is 0 tiles wide: not drawn");
    return false;
}

bool farLayerCanScroll() {
    // A 16-row map is treated like a far layer with no columns.
    if (Game::s_farLayerWidth != 0 && Game::s_mapHeight != 16) return true;
    logOnce(s_loggedFixedFarLayer, "far layer is 0 tiles wide or the map 16 rows high: not drawn");
    return false;
}

// Scales the camera by (layerTiles - span) / (mapTiles - span). With a layer of 20, a span of 13,
// a map of 40 and a camera of 270, the result is 7 * 270 / 27 = 70. A zero travel would divide by
// zero, so it returns 0 instead.
int32_t backLayerPlace(int32_t layerTiles, int32_t mapTiles, int32_t span, int32_t camera) {
    const int32_t travel = isub(mapTiles, span);
    if (travel == 0) {
        logOnce(s_loggedFixedBackLayer, "map 13 columns wide or 17 rows high: the back layer holds still along it");
        return 0;
    }
    return idiv(imul(isub(layerTiles, span), camera), travel);
}

void resetLayerProblemLog() {
    s_loggedFixedBackLayer = false;
    s_loggedNoBackColumns = false;
    s_loggedEmptyTileset = false;
    s_loggedTileOutsideTileset = false;
    s_loggedFixedFarLayer = false;
    s_loggedNoFarColumns = false;
}

}  // namespace dkv
