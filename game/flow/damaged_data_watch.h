// Tells when the game cannot go on because its data is damaged: every frame
// ends in an exception (the game is frozen) after a reader noted damaged
// data (runtime/resource_faults.h), or a reader refused the data outright. The bridge counts the frames; the host
// asks and shows the notice. Not game state.
#pragma once

#include <cstdint>

namespace dkv {

// A game whose every frame ends in an exception for this many ticks in a row
// (one second) has stalled.
inline constexpr int32_t kStalledFrameCount = 20;

// The frame's guard reports a frame that ended in an exception.
void noteFailedFrame();
// The bridge, after each painted frame: counts it as failed or not.
void countFrameOutcome();
// A reader that noted data the game cannot use at all (a level whose map
// has no cells) stops the game at once, without waiting for failed frames.
// Nothing happens when no fault was noted.
void stopOnDamagedData();
// True when the game has stalled and a reader noted damaged data
// (firstResourceFault() names it). Stays true once reached, until reset.
bool isStalledOnDamagedData();
// Back to the start: no failed frames, no stall, no noted faults.
void resetDamagedDataWatch();

}  // namespace dkv
