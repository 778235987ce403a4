// The camera: follows the focus actor inside the camera zone.
#pragma once

#include <cstdint>

namespace dkv {

// One camera step; rate 2 is the normal follow, other values come from
// s_cameraSnap.
void updateCamera(int32_t rate);

}  // namespace dkv
