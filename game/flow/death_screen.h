// The death screen (game state 12): a panel over the frozen scene with the
// question whether to try again; the left softkey (yes) restarts the level
// from the record, the right one (no) stores the record and opens the world
// map on the current level.
#pragma once

namespace dkv {

void paintDeathScreen();

}  // namespace dkv
