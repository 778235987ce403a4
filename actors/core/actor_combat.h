// Slow motion: the per-tick update divides the motion while it is on.
#pragma once

#include <cstdint>

namespace dkv {

// Slow motion on with a velocity mode and a divisor; the phase restarts.
void setSlowMotion(int32_t divisor, int32_t mode);
// Slow motion off.
void stopSlowMotion();

}  // namespace dkv
