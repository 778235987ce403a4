/*
 * Checks the frame-loop scheduler against a fake game whose clock moves only when a test moves it.
 * Each runPass may run ticks through the hooks, draw or present a frame, and report how long to
 * wait before the next pass. The tests cover the tick cap after stalls, inactive windows,
 * interpolation alpha, frame pacing, changes of tick period, the measured frame rate, and autoplay
 * events fired from inside runTick.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/autoplay_script.h"
#include "host/loop_scheduler.h"
#include "recording_sink.h"

using namespace dkv::host;

namespace {

// A fake clock and game: the clock only moves when the test moves it.
struct FakeLoop : LoopHooks {
    double clock = 0.0;
    // tickPeriod returns this value, so a test can change the tick length while ticks are running.
    double periodNow = 0.05;
    // renderInterpolated returns this value, which tells the scheduler whether a new in-between
    // frame was drawn.
    bool drawInBetween = true;
    std::vector<int64_t> ticks;
    std::vector<double> alphas;
    int presents = 0;
    const AutoplaySchedule* autoplay = nullptr;
    RecordingSink* sink = nullptr;

    double clockSeconds() override { return clock; }
    // Autoplay events for a tick are applied before the tick is recorded, so they land ahead of
    // "tickN" in the sink.
    void runTick(int64_t tick) override {
        if (autoplay != nullptr) autoplay->apply(tick, *sink);
        ticks.push_back(tick);
        if (sink != nullptr) sink->events.push_back("tick" + std::to_string(tick));
    }
    double tickPeriod() override { return periodNow; }
    bool renderInterpolated(double alpha) override {
        alphas.push_back(alpha);
        return drawInBetween;
    }
    void presentFrame() override { ++presents; }
};

// The display refresh is fixed at 60 Hz unless a test overrides it.
LoopInputs inputs(bool interpolation, int32_t fps, bool active = true) {
    LoopInputs in;
    in.windowActive = active;
    in.interpolation = interpolation;
    in.fpsSetting = fps;
    in.displayRefreshHz = 60;
    return in;
}

}  // namespace

TEST(LoopScheduler, FirstPassPresentsBeforeAnyTick) {
    FakeLoop loop;
    LoopScheduler s;
    s.start(loop.clock, 0.05);
    PassResult r = s.runPass(inputs(false, -1), loop);
    EXPECT_EQ(r.ticks, 0);
    EXPECT_TRUE(r.presented);
    EXPECT_EQ(loop.presents, 1);
}

// 2.0 s at 0.05 s per tick would be 40 ticks. Only 3 run, and the remaining time is dropped rather
// than carried forward.
TEST(LoopScheduler, LongStallRunsExactlyThreeTicksAndDropsTheRest) {
    FakeLoop loop;
    LoopScheduler s;
    s.start(loop.clock, 0.05);
    loop.clock += 2.0;
    PassResult r = s.runPass(inputs(true, -1), loop);
    EXPECT_EQ(r.ticks, 3);
    EXPECT_EQ(loop.ticks, (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(s.accumulator(), 0.0);
    EXPECT_EQ(s.tickCounter(), 3);
    // Nothing more is due on the next pass at the same time.
    r = s.runPass(inputs(true, -1), loop);
    EXPECT_EQ(r.ticks, 0);
}

// While the window is inactive the pass sleeps 49 ms and neither ticks nor interpolates. The 2.0 s
// spent inactive is not counted, so 0.01 s after returning is below a period and runs no tick.
TEST(LoopScheduler, InactiveWindowRunsNoTickAndSleeps49) {
    FakeLoop loop;
    LoopScheduler s;
    s.start(loop.clock, 0.05);
    s.runPass(inputs(true, -1), loop);
    loop.alphas.clear();
    for (int i = 0; i < 10; ++i) {
        loop.clock += 0.2;
        PassResult r = s.runPass(inputs(true, -1, false), loop);
        EXPECT_EQ(r.ticks, 0);
        EXPECT_FALSE(r.interpolating);
        EXPECT_EQ(r.wait.sleepMs, 49);
        EXPECT_FALSE(r.wait.spin);
    }
    EXPECT_TRUE(loop.alphas.empty());
    // Time spent inactive does not count once the window is active again.
    loop.clock += 0.01;
    EXPECT_EQ(s.runPass(inputs(true, -1), loop).ticks, 0);
}

// Passes come every 0.013 s against 0.05 s ticks. With interpolation off, or at the native 20, a
// frame is presented exactly when the pass ran a tick.
TEST(LoopScheduler, WithoutInterpolationFramesOnlyAfterATick) {
    for (int32_t fps : {-1, 20, 0, 144}) {
        for (bool interpolation : {false, true}) {
            if (interpolation && fps != 20) continue;  // interpolation off, or native rate
            FakeLoop loop;
            LoopScheduler s;
            s.start(loop.clock, 0.05);
            s.runPass(inputs(interpolation, fps), loop);  // the first frame
            loop.presents = 0;
            int ticks = 0;
            for (int i = 0; i < 40; ++i) {
                loop.clock += 0.013;
                PassResult r = s.runPass(inputs(interpolation, fps), loop);
                EXPECT_FALSE(r.interpolating);
                EXPECT_EQ(r.presented, r.ticks > 0) << fps << " pass " << i;
                ticks += r.ticks;
            }
            EXPECT_EQ(loop.presents, ticks);
            EXPECT_TRUE(loop.alphas.empty());
        }
    }
}

// At an unlimited rate with interpolation, 0.02 s into a 0.05 s tick gives alpha 0.02 / 0.05 =
// 0.4.
TEST(LoopScheduler, InterpolationPresentsDrawnFramesWithAlpha) {
    FakeLoop loop;
    LoopScheduler s;
    s.start(loop.clock, 0.05);
    s.runPass(inputs(true, 0), loop);
    loop.clock += 0.02;
    PassResult r = s.runPass(inputs(true, 0), loop);
    EXPECT_TRUE(r.interpolating);
    EXPECT_EQ(r.ticks, 0);
    EXPECT_NEAR(r.alpha, 0.4, 1e-9);
    EXPECT_TRUE(r.presented);
    // Unlimited rate: the pass yields with Sleep(0) and never spins.
    EXPECT_EQ(r.wait.sleepMs, 0);
    EXPECT_FALSE(r.wait.spin);

    // The game draws nothing new and no tick ran: nothing is presented.
    loop.drawInBetween = false;
    loop.clock += 0.001;
    r = s.runPass(inputs(true, 0), loop);
    EXPECT_FALSE(r.presented);
}

// With 1 ms left before the tick, the unlimited interpolating pass still only yields. At native
// pacing without interpolation the wait carries -1 instead of 0.
TEST(LoopScheduler, UnlimitedInterpolationYieldsWhenTheTickIsNear) {
    FakeLoop loop;
    LoopScheduler s;
    s.start(loop.clock, 0.05);
    s.runPass(inputs(true, 0), loop);
    loop.clock += 0.049;  // 1 ms to the next tick
    PassResult r = s.runPass(inputs(true, 0), loop);
    EXPECT_EQ(r.wait.sleepMs, 0);  // Sleep(0)
    EXPECT_FALSE(r.wait.spin);
    // Without interpolation at the native rate the pass just ends.
    FakeLoop loop2;
    LoopScheduler s2;
    s2.start(loop2.clock, 0.05);
    s2.runPass(inputs(false, 20), loop2);
    loop2.clock += 0.049;
    r = s2.runPass(inputs(false, 20), loop2);
    EXPECT_EQ(r.wait.sleepMs, 0 - 1);
    EXPECT_FALSE(r.wait.spin);
}

// At 100 fps each pass moves the deadline by 0.01 s, so the second pass targets 0.02. It sleeps
// about 19 ms, keeping 1 ms in hand, then spins to 0.02. After a 1.0 s jump the spin target is the
// current clock.
TEST(LoopScheduler, PacedRateSleepsThenSpinsToTheDeadline) {
    FakeLoop loop;
    LoopScheduler s;
    s.start(loop.clock, 0.05);
    LoopInputs in = inputs(true, 100);
    s.runPass(in, loop);  // deadline start + 0.01
    PassResult r = s.runPass(in, loop);  // deadline start + 0.02, no time passed
    EXPECT_NEAR(r.wait.sleepMs, 19, 1);  // whole ms of 0.02 - 0.001
    EXPECT_TRUE(r.wait.spin);
    EXPECT_NEAR(r.wait.spinUntil, 0.02, 1e-9);

    // The schedule never runs more than 0.1 s behind.
    loop.clock += 1.0;
    r = s.runPass(in, loop);
    EXPECT_TRUE(r.wait.spin);
    EXPECT_NEAR(r.wait.spinUntil, loop.clock, 1e-9);
}

// A failed or implausible refresh reading (0 or 1) becomes 60. Only -1 follows the display. 20 and
// 0 are not paced, and other rates pace themselves. With a 50 Hz refresh the first deadline is
// 1/50 = 0.02 s.
TEST(LoopScheduler, DisplayRateIsAnInput) {
    EXPECT_EQ(normalizeRefreshRate(false, 144), 60);
    EXPECT_EQ(normalizeRefreshRate(true, 0), 60);
    EXPECT_EQ(normalizeRefreshRate(true, 1), 60);
    EXPECT_EQ(normalizeRefreshRate(true, 75), 75);
    EXPECT_EQ(pacingRate(-1, 144), 144);
    EXPECT_EQ(pacingRate(-1, 0), 60);
    EXPECT_EQ(pacingRate(20, 144), 0);
    EXPECT_EQ(pacingRate(0, 144), 0);
    EXPECT_EQ(pacingRate(90, 144), 90);

    FakeLoop loop;
    LoopScheduler s;
    s.start(loop.clock, 0.05);
    LoopInputs in = inputs(true, -1);
    in.displayRefreshHz = 50;
    PassResult r = s.runPass(in, loop);
    EXPECT_NEAR(r.wait.spinUntil, 0.02, 1e-9);
}

// At 0.1 s the first tick runs and sets the period to 0.066. The 0.05 s left is below that, so a
// second tick does not run.
TEST(LoopScheduler, TickPeriodChangeTakesEffectAfterTheTick) {
    FakeLoop loop;
    LoopScheduler s;
    s.start(loop.clock, 0.05);
    loop.periodNow = 0.066;  // a cinematic starts during the first tick
    loop.clock += 0.1;
    PassResult r = s.runPass(inputs(false, -1), loop);
    EXPECT_EQ(r.ticks, 1);  // 0.05 left, below the new period
    EXPECT_DOUBLE_EQ(s.period(), 0.066);
}

// After 0.4375 s nothing is measured yet. The pass at 0.5 s counts nine presented frames (the
// first plus eight ticks), and 9 / 0.5 gives 18.
TEST(LoopScheduler, MeasuresFramesPerSecond) {
    FakeLoop loop;
    loop.periodNow = 0.0625;
    LoopScheduler s;
    s.start(loop.clock, 0.0625);
    for (int i = 0; i < 8; ++i) {
        s.runPass(inputs(false, -1), loop);
        loop.clock += 0.0625;
    }
    EXPECT_EQ(s.measuredFps(), 0.0);
    // At 0.5 s: the first frame and one frame per tick (8 ticks) in 0.5 s.
    s.runPass(inputs(false, -1), loop);
    EXPECT_DOUBLE_EQ(s.measuredFps(), 18.0);
}

TEST(LoopScheduler, AutoplayEventsFireBeforeTheirTick) {
    AutoplaySchedule script;
    ASSERT_EQ(script.addScript("0 + -5\n3 x -5\n"), 2u);
    RecordingSink sink;
    FakeLoop loop;
    loop.autoplay = &script;
    loop.sink = &sink;
    LoopScheduler s;
    s.start(loop.clock, 0.05);
    for (int i = 0; i < 5; ++i) {
        loop.clock += 0.0625;
        s.runPass(inputs(false, 20), loop);
    }
    EXPECT_EQ(sink.events, (Events{"+-5", "tick0", "tick1", "tick2", "--5", "tick3", "tick4",
                                   "tick5"}));
}
