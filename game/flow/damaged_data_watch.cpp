#include "game/flow/damaged_data_watch.h"

#include "runtime/resource_faults.h"

namespace dkv {

namespace {

bool s_frameFailed = false;    // the frame being painted ended in an exception
int32_t s_failedFrameRun = 0;  // painted frames in a row that did
bool s_stalled = false;

}  // namespace

void noteFailedFrame() { s_frameFailed = true; }

void countFrameOutcome() {
    s_failedFrameRun = s_frameFailed ? s_failedFrameRun + 1 : 0;
    s_frameFailed = false;
    if (s_failedFrameRun >= kStalledFrameCount && firstResourceFault() != nullptr) s_stalled = true;
}

void stopOnDamagedData() {
    if (firstResourceFault() != nullptr) s_stalled = true;
}

bool isStalledOnDamagedData() { return s_stalled; }

void resetDamagedDataWatch() {
    s_frameFailed = false;
    s_failedFrameRun = 0;
    s_stalled = false;
    clearResourceFaults();
}

}  // namespace dkv
