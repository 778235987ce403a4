#include "game/world/scene_painter.h"

namespace dkv {

// The scene joins with the level data; until then there is no level to draw.
void s_paintActors() {}

}  // namespace dkv
