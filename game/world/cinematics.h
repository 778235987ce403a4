// Cinematic control: queries and the per-frame step of the foreground
// cinematics. A cinematic is foreground when its index is not in the
// background list s_bgCinematics[0 .. s_bgCinematicCount).
#pragma once

#include <cstdint>

namespace dkv {

// True while some foreground cinematic has a frame counter of 0 or more;
// false when no table is loaded.
bool isCinematicPlaying();

// One frame of all foreground cinematics: the right softkey requests a skip
// (when allowed); nothing while a speaker dialog of the cinematic is open.
void runCinematics();

// Index of the cinematic with that id in the level's table, -1 when none.
int32_t findCinematicIndex(int32_t id);
// Starts cinematic `index` from its first frame.
void startCinematic(int32_t index);

}  // namespace dkv
