/*
 * Decides how each pass of the main loop spends its time. Elapsed clock time feeds an accumulator
 * that runs fixed-period ticks, at most three per pass. A frame is presented after each tick, or
 * an in-between frame is drawn when interpolating. A frame deadline is advanced at the pacing
 * rate. Sleep and spin targets are derived from whichever comes first, the next tick or the
 * deadline.
 */
#include "host/loop_scheduler.h"

#include <algorithm>
#include <cmath>

namespace dkv::host {

int32_t normalizeRefreshRate(bool queryOk, int32_t reportedHz) {
    // Reports of 0 or 1 Hz fall back to 60, like a failed query.
    if (!queryOk || reportedHz <= 1) return 60;
    return reportedHz;
}

int32_t pacingRate(int32_t fpsSetting, int32_t displayRefreshHz) {
    if (fpsSetting < 0) return normalizeRefreshRate(true, displayRefreshHz);
    // Native (20) and unlimited (0) both return 0. runPass tells them apart because native never
    // interpolates.
    if (fpsSetting == 20) return 0;
    return fpsSetting;
}

void LoopScheduler::start(double now, double period) {
    period_ = period;
    previous_ = now;
    deadline_ = now;
    fpsWindowStart_ = now;
    accumulator_ = 0.0;
    framesInWindow_ = 0;
    frameDue_ = true;
}

PassResult LoopScheduler::runPass(const LoopInputs& in, LoopHooks& hooks) {
    PassResult r;

    const double now = hooks.clockSeconds();
    const double dt = now - previous_;
    previous_ = now;
    // An inactive window adds no time, so the simulation pauses. One pass counts at most 0.25 s,
    // however long the stall.
    if (in.windowActive) accumulator_ += std::clamp(dt, 0.0, kMaxElapsedPerPass);

    while (accumulator_ >= period_ && r.ticks < kMaxTicksPerPass) {
        hooks.runTick(tickCounter_);
        ++tickCounter_;
        accumulator_ -= period_;
        // The period is re-read after every tick, so a change applies from the next tick on.
        period_ = hooks.tickPeriod();
        ++r.ticks;
        frameDue_ = true;
    }
    // The backlog beyond three ticks is dropped.
    if (r.ticks == kMaxTicksPerPass) accumulator_ = 0.0;

    r.interpolating = in.interpolation && in.fpsSetting != 20 && in.windowActive;
    bool present = frameDue_;
    if (r.interpolating) {
        r.alpha = period_ > 0.0 ? std::clamp(accumulator_ / period_, 0.0, 1.0) : 1.0;
        const bool drew = hooks.renderInterpolated(r.alpha);
        present = drew || frameDue_;
    }
    if (present) {
        hooks.presentFrame();
        ++framesInWindow_;
        frameDue_ = false;
        r.presented = true;
    }

    if (now - fpsWindowStart_ >= kFpsWindowSeconds) {
        measuredFps_ = static_cast<double>(framesInWindow_) / (now - fpsWindowStart_);
        framesInWindow_ = 0;
        fpsWindowStart_ = now;
    }

    const int32_t rate = pacingRate(in.fpsSetting, in.displayRefreshHz);
    double interval = rate > 0 ? 1.0 / rate : 0.0;
    // Without interpolation, frames are spaced at least 4 ms apart.
    if (!r.interpolating) interval = std::max(interval, 0.004);
    deadline_ += interval;

    const double t = hooks.clockSeconds();
    // A deadline more than 100 ms behind is pulled up to now, so no burst of late frames follows.
    if (deadline_ < t - 0.1) deadline_ = t;

    if (!in.windowActive) {
        r.wait.sleepMs = kInactiveSleepMs;
        return r;
    }
    const double untilTick = period_ - accumulator_;
    const double wait = std::min(untilTick, deadline_ - t);
    if (wait > 0.002) {
        // One millisecond is left for the spin. For example, a 10.5 ms wait sleeps floor(9.5) = 9
        // ms.
        r.wait.sleepMs = static_cast<int>(std::floor((wait - 0.001) * 1000.0));
    } else if (rate == 0) {
        // When there is no pacing rate and little wait, no spin is set; an interpolating pass
        // still gets Sleep(0).
        if (r.interpolating) r.wait.sleepMs = 0;
        return r;
    }
    if (rate > 0) {
        r.wait.spin = true;
        // The spin ends at the frame deadline or at the next tick, whichever is sooner.
        r.wait.spinUntil = std::min(deadline_, now + untilTick);
    }
    return r;
}

}  // namespace dkv::host
