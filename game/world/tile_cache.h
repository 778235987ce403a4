// The back-layer tile cache: a 260 x 340 image (13 x 17 tiles of 20 px) that
// holds the back layer around the 240 x 320 view. Level tile (c, r) sits at
// ((c mod 13) * 20, (r mod 17) * 20), so the cache wraps both ways; moving
// the view redraws only the tile columns and rows that come into view, and
// the screen receives the cache in one to four image copies.
#pragma once

#include <cstdint>

namespace dkv {

// Makes the cache image and its graphics when missing and marks it dirty (the
// next update redraws it whole). Called at every level load and game-state
// change that needs the cache.
void createTileCache();

// Brings the cache in step with a view whose top-left corner is (x, y) in
// back-layer pixels, then copies it to the screen (blitTileCache). With
// wrapColumns, columns beyond the layer's width repeat it from column 0.
void updateTileCache(int32_t x, int32_t y, bool wrapColumns);

// Copies the 240 x 320 window of the wrapped cache that starts at
// (x mod 260, y mod 340) to the frame graphics at (0, 0); the clip stays set
// to the last rectangle copied.
void blitTileCache(int32_t x, int32_t y);

}  // namespace dkv
