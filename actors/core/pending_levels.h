// Actor helpers the level code calls whose own code comes with other parts
// of the actor core (geometry, player, slow motion, weapons, level reset).
// Declared with the signatures of their owners; pending_levels.cpp holds the
// least body that keeps the game running until each owner's definition joins.
#pragma once

#include <cstdint>

#include "runtime/array.h"

namespace dkv {

// Any tracked actor lies more than 200 px below the top of the view.
bool isTrackedBelowView();

}  // namespace dkv
