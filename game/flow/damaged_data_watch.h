// Tells when the game cannot go on: every frame ends in an exception (the
// game is frozen) after a reader noted damaged data (runtime/resource_faults.h),
// or a reader refused the data outright; or, with no data fault noted, every
// frame has ended in an exception for several seconds (a fault no reader
// caught). The bridge counts the frames and stops ticking the game once it
// cannot go on; the host asks and shows the notice. While frames fail and
// after the stop nothing is saved. Not game state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dkv {

// A game whose every frame ends in an exception for this many ticks in a row
// (one second) after a reader noted damaged data has stalled.
inline constexpr int32_t kStalledFrameCount = 20;
// With no damaged data noted, this many (five seconds) stop it too: no key
// can act meanwhile (the pause key is read after the step that throws).
inline constexpr int32_t kFrozenFrameCount = 100;

// Why the game stopped, if it did.
enum class GameStop {
    None,
    DamagedData,  // a reader noted the fault: firstResourceFault() names it
    Frozen,       // every frame failed with no fault noted: frozenException() says how
};

// The frame's guard reports a frame that ended in an exception, with the
// exception's text.
void noteFailedFrame(std::string_view exceptionText = {});
// The bridge, after each painted frame: counts it as failed or not.
void countFrameOutcome();
// A reader that noted data the game cannot use at all (a level whose map
// has no cells) stops the game at once, without waiting for failed frames.
// Nothing happens when no fault was noted.
void stopOnDamagedData();
// True when the game has stalled and a reader noted damaged data
// (firstResourceFault() names it). Stays true once reached, until reset.
bool isStalledOnDamagedData();
// Painted frames in a row, up to the last, that ended in an exception.
int32_t failedFrameRun();
// Why the game stopped; stays once reached, until reset.
GameStop gameStop();
// The exception of the last failed frame before a Frozen stop.
const std::string& frozenException();
// Whether the level being played was restored from the save record
// (Continue, or a restart from the last save point). Set by the loaders.
void noteLevelFromSave(bool fromSave);
bool isLevelFromSave();
// The line the log and the harness give for a stop ("the game cannot go on,
// ..."); empty while the game goes on.
std::string gameStopReport();
// Saves are held while the frames fail (a record written then may carry what
// makes them fail) and once the game has stopped.
bool isSavingHeld();
// Back to the start: no failed frames, no stall, no noted faults.
void resetDamagedDataWatch();

}  // namespace dkv
