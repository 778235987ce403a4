// The cinematic runner: one frame of one cinematic (its keyframe tracks and
// commands). Returns at once for cinematics that are not running.
#pragma once

#include <cstdint>

namespace dkv {

// mode: for background cinematics, 0 loops at the end, anything else ends.
void updateCinematic(int32_t index, bool advance, int32_t mode);

}  // namespace dkv
