#include "game/world/tile_cache.h"

#include "game/flow/game_statics.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"

namespace dkv {

void createTileCache() {
    if (!Game::s_tileCacheImage) Game::s_tileCacheImage = Image::createImage(260, 340);
    if (!Game::s_tileCacheGraphics) Game::s_tileCacheGraphics = Game::s_tileCacheImage->getGraphics();
    Game::s_tileCacheDirty = true;
}

}  // namespace dkv
