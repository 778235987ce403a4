/*
 * Keeps the watch in file-local statics: noteFailedFrame marks the frame being painted,
 * countFrameOutcome folds that mark into the run of failed frames and decides the stop, and the
 * queries read the result. The stop is set only from None, by countFrameOutcome or
 * stopOnDamagedData, and only resetDamagedDataWatch clears it, together with the noted resource
 * faults.
 */
#include "game/flow/damaged_data_watch.h"

#include "game/flow/progress_record.h"
#include "runtime/resource_faults.h"

namespace dkv {

namespace {

bool s_frameFailed = false;    // the frame being painted ended in an exception
int32_t s_failedFrameRun = 0;  // painted frames in a row that did
GameStop s_stop = GameStop::None;
std::string s_lastException;  // of the last failed frame
std::string s_frozenException;
bool s_levelFromSave = false;

}  // namespace

void noteFailedFrame(std::string_view exceptionText) {
    s_frameFailed = true;
    s_lastException.assign(exceptionText);
}

void countFrameOutcome() {
    // Example: three failed frames and then a good one give runs of 1, 2, 3, then 0.
    s_failedFrameRun = s_frameFailed ? s_failedFrameRun + 1 : 0;
    s_frameFailed = false;
    // The run is still counted after a stop, but the reason never changes.
    if (s_stop != GameStop::None) return;
    // Damaged data is checked first: with a fault noted, 20 failed frames stop the game; without
    // one the run must reach 100, so Frozen is only ever reached with no fault noted by then.
    if (s_failedFrameRun >= kStalledFrameCount && firstResourceFault() != nullptr) {
        s_stop = GameStop::DamagedData;
    } else if (s_failedFrameRun >= kFrozenFrameCount) {
        s_stop = GameStop::Frozen;
        // Keeps the text of the frame that reached the limit, since later frames overwrite
        // s_lastException.
        s_frozenException = s_lastException;
    }
}

void stopOnDamagedData() {
    if (s_stop == GameStop::None && firstResourceFault() != nullptr) s_stop = GameStop::DamagedData;
}

bool isStalledOnDamagedData() { return s_stop == GameStop::DamagedData; }

int32_t failedFrameRun() { return s_failedFrameRun; }

GameStop gameStop() { return s_stop; }

const std::string& frozenException() { return s_frozenException; }

void noteLevelFromSave(bool fromSave) { s_levelFromSave = fromSave; }

bool isLevelFromSave() { return s_levelFromSave; }

std::string gameStopReport() {
    switch (s_stop) {
        case GameStop::None:
            return {};
        case GameStop::DamagedData:
            return "the game cannot go on, its data is damaged: " + firstResourceFault()->text();
        case GameStop::Frozen: {
            std::string line = "the game cannot go on, every frame fails: " + s_frozenException;
            if (s_levelFromSave) {
                line += "; the level was continued from the save ";
                line += kSaveFileName;
                line += ", which is kept as it was";
            }
            return line;
        }
    }
    return {};
}

// The frame being painted already holds saves once it fails, before countFrameOutcome counts it.
bool isSavingHeld() { return s_stop != GameStop::None || s_failedFrameRun > 0 || s_frameFailed; }

void resetDamagedDataWatch() {
    s_frameFailed = false;
    s_failedFrameRun = 0;
    s_stop = GameStop::None;
    s_lastException.clear();
    s_frozenException.clear();
    s_levelFromSave = false;
    clearResourceFaults();
}

}  // namespace dkv
