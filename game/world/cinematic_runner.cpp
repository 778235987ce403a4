#include "game/world/cinematic_runner.h"

namespace dkv {

// The keyframe interpreter joins with the level data; until then no
// cinematic table can be loaded, so there is never a running cinematic to step.
void updateCinematic(int32_t /*index*/, bool /*advance*/, int32_t /*mode*/) {}

}  // namespace dkv
