// The tracked group of floating blocks, as the level passes see it.
#pragma once

namespace dkv {

// True when a tracked actor is more than 200 px below the top of the view.
bool isTrackedBelowView();

}  // namespace dkv
