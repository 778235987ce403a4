// The loading state (game state 9): the loading screen, one level-load step
// per frame, then play on the first new key press.
#pragma once

namespace dkv {

// The state-9 handler of the frame.
void updateLoadingState();

}  // namespace dkv
