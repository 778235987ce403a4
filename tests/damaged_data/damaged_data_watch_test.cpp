// The notes of damaged data and the stall watch: the game counts as unable to
// go on only when a reader noted damaged data and twenty frames in a row
// ended in an exception.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/damaged_data_watch.h"
#include "runtime/resource_faults.h"
#include "tests/support/fake_host.h"

namespace dkv {
namespace {

class DamagedDataWatch : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetFakeHost();
        resetDamagedDataWatch();
    }
    void TearDown() override { resetDamagedDataWatch(); }

    // One painted frame that failed or not.
    static void frame(bool failed) {
        if (failed) noteFailedFrame();
        countFrameOutcome();
    }
};

TEST_F(DamagedDataWatch, FileLabelDropsLeadingSlashes) {
    EXPECT_EQ(dataFileLabel("/1"), "file \"1\"");
    EXPECT_EQ(dataFileLabel("2.2"), "file \"2.2\"");
    EXPECT_EQ(dataFileLabel("//new.png"), "file \"new.png\"");
    EXPECT_EQ(dataFileLabel("/"), "file \"\"");
}

TEST_F(DamagedDataWatch, FaultsKeepTheirOrderAreLoggedAndARetryIsNotRepeated) {
    noteResourceFault("file \"2.2\"", "is missing");
    noteResourceFault("file \"2.2\"", "is missing");  // the same read again
    noteResourceFault("sheet 33 in file \"2\"", "is absent");
    noteResourceFault("file \"2.2\"", "is missing");  // again after another one: kept
    ASSERT_EQ(resourceFaults().size(), 3u);
    ASSERT_NE(firstResourceFault(), nullptr);
    EXPECT_EQ(firstResourceFault()->text(), "file \"2.2\" is missing");
    EXPECT_EQ(resourceFaults()[1].text(), "sheet 33 in file \"2\" is absent");
    ASSERT_EQ(test::fakeHost().logLines.size(), 3u);
    EXPECT_EQ(test::fakeHost().logLines[0], "damaged game data: file \"2.2\" is missing");
    for (int i = 0; i < 100; ++i) noteResourceFault("file \"" + std::to_string(i) + "\"", "is missing");
    EXPECT_EQ(resourceFaults().size(), kMaxResourceFaults);
    EXPECT_EQ(firstResourceFault()->text(), "file \"2.2\" is missing");
}

struct StallCase {
    const char* name;
    bool faultNoted;
    int failedBefore;  // failed frames, then
    bool goodFrame;    // one frame without an exception, then
    int failedAfter;   // failed frames
    bool stalled;
    GameStop stop;
};

TEST_F(DamagedDataWatch, StallNeedsANoteAndTwentyFailedFramesInARowAHundredWithout) {
    using enum GameStop;
    const StallCase cases[] = {
        {"twenty failed frames after a note", true, 20, false, 0, true, DamagedData},
        {"nineteen are not enough", true, 19, false, 0, false, None},
        {"a good frame starts the count again", true, 19, true, 19, false, None},
        {"twenty after the good frame", true, 10, true, 20, true, DamagedData},
        {"a hundred after a note: still the damaged data", true, 100, false, 0, true, DamagedData},
        {"no note: a fault of the game, not of its data", false, 200, false, 0, false, Frozen},
        {"no note: ninety-nine are not enough", false, 99, false, 0, false, None},
        {"no note: a good frame starts the count again", false, 99, true, 99, false, None},
        {"no note: a hundred after the good frame", false, 50, true, 100, false, Frozen},
    };
    for (const StallCase& c : cases) {
        resetDamagedDataWatch();
        if (c.faultNoted) noteResourceFault("file \"1\"", "is missing");
        for (int i = 0; i < c.failedBefore; ++i) frame(true);
        if (c.goodFrame) frame(false);
        for (int i = 0; i < c.failedAfter; ++i) frame(true);
        EXPECT_EQ(isStalledOnDamagedData(), c.stalled) << c.name;
        EXPECT_EQ(gameStop(), c.stop) << c.name;
    }
}

TEST_F(DamagedDataWatch, StallStaysOnceReachedUntilReset) {
    noteResourceFault("file \"20\"", "holds damaged compressed data");
    for (int i = 0; i < kStalledFrameCount; ++i) frame(true);
    ASSERT_TRUE(isStalledOnDamagedData());
    for (int i = 0; i < 5; ++i) frame(false);
    EXPECT_TRUE(isStalledOnDamagedData());
    resetDamagedDataWatch();
    EXPECT_FALSE(isStalledOnDamagedData());
    EXPECT_EQ(firstResourceFault(), nullptr);
}

// The report names the exception of the last failed frame, and the save when
// the level was continued from it; saves are held from the first failed
// frame on, and again free after a good one.
TEST_F(DamagedDataWatch, FrozenReportAndHeldSaves) {
    EXPECT_FALSE(isSavingHeld());
    noteFailedFrame("java.lang.ArrayIndexOutOfBoundsException: 5");
    EXPECT_TRUE(isSavingHeld());
    countFrameOutcome();
    EXPECT_TRUE(isSavingHeld());
    frame(false);
    EXPECT_FALSE(isSavingHeld());
    noteLevelFromSave(true);
    for (int i = 1; i < kFrozenFrameCount; ++i) frame(true);
    noteFailedFrame("java.lang.NullPointerException");
    countFrameOutcome();
    ASSERT_EQ(gameStop(), GameStop::Frozen);
    EXPECT_EQ(frozenException(), "java.lang.NullPointerException");
    EXPECT_EQ(gameStopReport(),
              "the game cannot go on, every frame fails: java.lang.NullPointerException; the level was continued "
              "from the save kestrel.sav, which is kept as it was");
    frame(false);
    EXPECT_TRUE(isSavingHeld()) << "stopped for good";
    resetDamagedDataWatch();
    EXPECT_FALSE(isLevelFromSave());
    EXPECT_FALSE(isSavingHeld());
}

}  // namespace
}  // namespace dkv
