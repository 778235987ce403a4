#include "game/world/camera.h"

namespace dkv {

// The camera joins with the level data; until then there is no level to follow.
void updateCamera(int32_t /*rate*/) {}

}  // namespace dkv
