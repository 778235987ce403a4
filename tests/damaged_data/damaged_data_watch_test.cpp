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
};

TEST_F(DamagedDataWatch, StallNeedsANoteAndTwentyFailedFramesInARow) {
    const StallCase cases[] = {
        {"twenty failed frames after a note", true, 20, false, 0, true},
        {"nineteen are not enough", true, 19, false, 0, false},
        {"a good frame starts the count again", true, 19, true, 19, false},
        {"twenty after the good frame", true, 10, true, 20, true},
        {"no note: a fault of the game, not of its data", false, 200, false, 0, false},
    };
    for (const StallCase& c : cases) {
        resetDamagedDataWatch();
        if (c.faultNoted) noteResourceFault("file \"1\"", "is missing");
        for (int i = 0; i < c.failedBefore; ++i) frame(true);
        if (c.goodFrame) frame(false);
        for (int i = 0; i < c.failedAfter; ++i) frame(true);
        EXPECT_EQ(isStalledOnDamagedData(), c.stalled) << c.name;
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

}  // namespace
}  // namespace dkv
