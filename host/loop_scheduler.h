// The main loop's timing: a fixed simulation tick fed by an accumulator,
// frames presented once per tick or as in-between frames paced to a frame
// rate, and the wait that ends each pass. One call of runPass is one pass of
// the loop after the messages and the gamepad were handled; the caller then
// carries out the returned wait.
#pragma once

#include <cstdint>

namespace dkv::host {

inline constexpr double kMaxElapsedPerPass = 0.25;  // seconds counted per pass at most
inline constexpr int kMaxTicksPerPass = 3;
inline constexpr int kInactiveSleepMs = 49;
inline constexpr double kFpsWindowSeconds = 0.5;

// The game and the clock as the scheduler sees them.
class LoopHooks {
public:
    virtual ~LoopHooks() = default;
    // Monotonic clock in seconds.
    virtual double clockSeconds() = 0;
    // Runs simulation tick number `tick` (counted from 0): the autoplay
    // events of that tick, then the game's tick.
    virtual void runTick(int64_t tick) = 0;
    // The tick period now in force (0.05 s, 0.066 s during a cinematic).
    virtual double tickPeriod() = 0;
    // Draws an in-between frame at fraction alpha; true when one was drawn.
    virtual bool renderInterpolated(double alpha) = 0;
    // Shows the current frame in the window.
    virtual void presentFrame() = 0;
};

struct LoopInputs {
    bool windowActive = true;
    bool interpolation = true;  // the interpolation setting
    int32_t fpsSetting = -1;    // -1 display, 0 unlimited, 20 native, else a rate
    // Refresh rate of the current display mode, read when the display or
    // monitor changes (see normalizeRefreshRate), not on every pass.
    int32_t displayRefreshHz = 60;
};

// How the pass ends.
struct LoopWait {
    int sleepMs = -1;          // Sleep for this many ms first; -1 no Sleep
    bool spin = false;         // then busy-wait while the clock is below spinUntil
    double spinUntil = 0.0;    // (while the window stays active)
};

struct PassResult {
    int ticks = 0;
    bool interpolating = false;
    double alpha = 0.0;
    bool presented = false;
    LoopWait wait;
};

// 60 when the display query failed or reported 0 or 1 Hz.
int32_t normalizeRefreshRate(bool queryOk, int32_t reportedHz);

// Pacing rate for a frame-rate setting: display -> the refresh rate, native
// -> 0 (one frame per tick), otherwise the setting (0 unlimited).
int32_t pacingRate(int32_t fpsSetting, int32_t displayRefreshHz);

class LoopScheduler {
public:
    // Start of the loop: the first pass presents a frame even before a tick.
    void start(double now, double period);

    PassResult runPass(const LoopInputs& in, LoopHooks& hooks);

    int64_t tickCounter() const { return tickCounter_; }
    double measuredFps() const { return measuredFps_; }
    double accumulator() const { return accumulator_; }
    double period() const { return period_; }

private:
    double period_ = 0.05;
    double accumulator_ = 0.0;
    double previous_ = 0.0;
    double deadline_ = 0.0;
    double fpsWindowStart_ = 0.0;
    int64_t framesInWindow_ = 0;
    bool frameDue_ = true;
    int64_t tickCounter_ = 0;
    double measuredFps_ = 0.0;
};

}  // namespace dkv::host
