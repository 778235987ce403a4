// The tile cache: a 260 x 340 image that holds the drawn tile layers around
// the view, redrawn when marked dirty.
#pragma once

namespace dkv {

// Makes the cache image and its graphics when missing and marks it dirty.
void createTileCache();

}  // namespace dkv
