/*
 * Keeps a wrapping 260 x 340 image of the back layer in step with the 240 x 320 view.
 * createTileCache makes the image once and marks it dirty. Each updateTileCache call turns the
 * view's corner into inclusive tile ranges, then redraws either the whole range (when dirty or
 * when there is no overlap with the last ranges) or only the newly visible columns and rows
 * through redrawBlock. It stores the ranges in Game::s_tileCache* for the next call and ends with
 * blitTileCache. A 240 px span covers at most 13 columns and a 320 px span at most 17 rows, so the
 * cache is exactly large enough.
 */
#include "game/world/tile_cache.h"

#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/world/tile_layers.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"

namespace dkv {

namespace {

constexpr int32_t kCacheColumns = 13;
constexpr int32_t kCacheRows = 17;
constexpr int32_t kCacheWidth = kCacheColumns * 20;   // 260
constexpr int32_t kCacheHeight = kCacheRows * 20;     // 340

Ref<Graphics> cacheGraphics() {
    Ref<Graphics> g = Game::s_tileCacheGraphics;
    g.checked();
    return g;
}

// Draws back-layer columns c0..c1 of rows r0..r1 (inclusive) into the cache.
// Columns beyond the layer's width repeat it from column 0. Rows the layer
// does not hold are left as they are.
void redrawBlock(int32_t c0, int32_t c1, int32_t r0, int32_t r1) {
    // Callers may pass empty ranges; these return without drawing anything.
    if (c0 > c1 || r0 > r1) return;
    if (!backLayerHasColumns()) return;
    const Ref<Graphics> g = cacheGraphics();
    const int32_t width = Game::s_backLayerWidth;
    for (int32_t row = r0; row <= r1; ++row) {
        if (!layerHoldsRow(Game::s_backLayerTiles, Game::s_backLayerFlips, row, width)) continue;
        const int32_t rowStart = imul(row, width);
        // Rows wrap modulo 17: level row 20 lands in cache row 3, at y 60. layerHoldsRow has
        // already rejected negative rows.
        const int32_t cy = irem(row, kCacheRows) * 20;
        for (int32_t c = c0; c <= c1; ++c) {
            // irem(c, width) repeats the layer: with width 30, column 32 draws layer column 2 into
            // cache column 32 mod 13 = 6.
            drawTileFromImage(g, irem(c, kCacheColumns) * 20, cy, iadd(rowStart, irem(c, width)));
        }
    }
}

}  // namespace

void createTileCache() {
    // The image and its graphics survive later calls, so only the dirty mark and the log reset
    // take effect each time.
    if (!Game::s_tileCacheImage) Game::s_tileCacheImage = Image::createImage(kCacheWidth, kCacheHeight);
    if (!Game::s_tileCacheGraphics) Game::s_tileCacheGraphics = Game::s_tileCacheImage->getGraphics();
    Game::s_tileCacheDirty = true;
    resetLayerProblemLog();
}

void updateTileCache(int32_t x, int32_t y, bool wrapColumns) {
    // Tile ranges of the 240 x 320 view. A y just above 0 falls in row -1.
    int32_t firstCol = idiv(x, 20);
    const int32_t lastCol = idiv(iadd(x, 239), 20);
    // Integer division truncates toward zero, so y = -5 would give row 0. Shifting by one tile
    // gives -25 / 20 = -1, which is then clamped to 0 below.
    const int32_t rowY = y < 0 ? isub(y, 20) : y;
    int32_t firstRow = idiv(rowY, 20);
    const int32_t lastRow = idiv(iadd(rowY, 319), 20);
    // Only the first column and row are clamped; the last ones may run past the layer, where
    // redrawBlock wraps columns and skips rows.
    if (firstCol < 0) {
        firstCol = 0;
    } else if (!wrapColumns && firstCol > Game::s_backLayerWidth - 1) {
        firstCol = Game::s_backLayerWidth - 1;
    }
    if (firstRow < 0) {
        firstRow = 0;
    } else if (firstRow > Game::s_backLayerHeight - 1) {
        firstRow = Game::s_backLayerHeight - 1;
    }

    if (Game::s_tileCacheDirty) {
        Game::s_tileCacheDirty = false;
        redrawBlock(firstCol, lastCol, firstRow, lastRow);
    } else {
        const int32_t oldFirstCol = Game::s_tileCacheFirstCol;
        const int32_t oldLastCol = Game::s_tileCacheLastCol;
        const int32_t oldFirstRow = Game::s_tileCacheFirstRow;
        const int32_t oldLastRow = Game::s_tileCacheLastRow;
        // Columns the row update spans: the whole new range unless a column
        // update already drew some of them.
        int32_t spanFirst = firstCol;
        int32_t spanLast = lastCol;
        bool redrawnWhole = false;
        // Only one side is handled: if the new range starts further left, the strip on the right
        // is not checked.
        if (firstCol != oldFirstCol || lastCol != oldLastCol) {
            if (lastCol < oldFirstCol || firstCol > oldLastCol) {
                // Disjoint ranges share no cached tiles, so everything is redrawn and the row step
                // below is skipped.
                redrawBlock(firstCol, lastCol, firstRow, lastRow);
                redrawnWhole = true;
            } else if (firstCol < oldFirstCol) {
                redrawBlock(firstCol, oldFirstCol - 1, firstRow, lastRow);
                // Narrowing the span keeps the row update below from redrawing columns that were
                // just drawn whole. Example: the view moves 20 px right, 0..12 becomes 1..13, and
                // only column 13 is drawn, over cache column 0.
                spanFirst = oldFirstCol;
            } else if (lastCol > oldLastCol) {
                redrawBlock(oldLastCol + 1, lastCol, firstRow, lastRow);
                spanLast = oldLastCol;
            }
        }
        if (!redrawnWhole && (firstRow != oldFirstRow || lastRow != oldLastRow)) {
            if (lastRow < oldFirstRow || firstRow > oldLastRow) {
                redrawBlock(firstCol, lastCol, firstRow, lastRow);
            } else if (firstRow < oldFirstRow) {
                redrawBlock(spanFirst, spanLast, firstRow, oldFirstRow - 1);
            } else if (lastRow > oldLastRow) {
                redrawBlock(spanFirst, spanLast, oldLastRow + 1, lastRow);
            }
        }
    }
    // The ranges are stored after a dirty redraw too, so the next call compares against them.
    Game::s_tileCacheFirstCol = firstCol;
    Game::s_tileCacheLastCol = lastCol;
    Game::s_tileCacheFirstRow = firstRow;
    Game::s_tileCacheLastRow = lastRow;
    blitTileCache(x, y);
}

void blitTileCache(int32_t x, int32_t y) {
    const Ref<Graphics> g = screens::screen();
    const Ref<Image> cache = Game::s_tileCacheImage;
    // irem keeps the sign of a negative y, so y is first brought into 0..339. Example: y = -30
    // becomes 310.
    if (y < 0) y = iadd(irem(y, kCacheHeight), kCacheHeight);
    const int32_t sx = irem(x, kCacheWidth);
    // sx < ex means the 240 px do not cross the cache's right edge. x = 100 gives sx 100 and ex
    // 80, so w1 = 160 px come from 100..259 and 80 px from 0..79.
    const int32_t ex = irem(iadd(x, 240), kCacheWidth);
    const int32_t sy = irem(y, kCacheHeight);
    const int32_t ey = irem(iadd(y, 320), kCacheHeight);
    const int32_t h1 = 320 - ey;
    // One rectangle of the cache (source sx, sy) to the screen at (dx, dy).
    auto copy = [&](int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t dx, int32_t dy) {
        g->setClip(dx, dy, w, h);
        // The image is placed so that cache pixel (srcX, srcY) falls at (dx, dy), and the clip
        // cuts away everything outside the target rectangle.
        g->drawImage(cache, dx - srcX, dy - srcY, 0);
    };
    if (sx < ex) {
        if (sy < ey) {
            copy(sx, sy, 240, 320, 0, 0);
        } else {
            copy(sx, sy, 240, h1, 0, 0);
            copy(sx, 0, 240, ey, 0, h1);
        }
        return;
    }
    const int32_t w1 = 240 - ex;
    if (sy < ey) {
        copy(sx, sy, w1, 320, 0, 0);
        copy(0, sy, ex, 320, w1, 0);
    } else {
        copy(sx, sy, w1, h1, 0, 0);
        copy(sx, 0, w1, ey, 0, h1);
        copy(0, sy, ex, h1, w1, 0);
        copy(0, 0, ex, ey, w1, h1);
    }
}

}  // namespace dkv
