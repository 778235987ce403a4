// How many FrameSheet::Load calls have failed (an exception the loader
// swallowed) in this run: a reader compares the count around its Load to
// tell that the player's data is damaged. Not game state.
#pragma once

#include <cstdint>

namespace dkv {

int64_t frameSheetLoadFailures();

}  // namespace dkv
