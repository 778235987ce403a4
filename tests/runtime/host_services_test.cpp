// The test fake of the host services behaves as the runtime expects of a host.
#include <gtest/gtest.h>

#include "runtime/host_services.h"
#include "runtime/string.h"
#include "tests/support/fake_host.h"
#include "tests/support/java_test_helpers.h"

namespace dkv {
namespace {

using test::fakeHost;

using test::FakeHostTest;

// A found resource replaces the whole output vector, so the 9 put there first is gone; an empty
// resource still returns true, with an empty vector.
TEST_F(FakeHostTest, ResourcesAndSaves) {
    fakeHost().resources["logo.png"] = {1, 2, 3};
    fakeHost().resources["empty"] = {};
    std::vector<uint8_t> out{9};
    EXPECT_TRUE(hostReadResource("logo.png", out));
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(hostReadResource("empty", out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(hostReadResource("1", out));
    // Once `resourceDir` is set, names are also read from that directory: a name that climbs out
    // with `..` returns false, while a file under it is read.
    fakeHost().resourceDir = DKV_SOURCE_DIR;
    EXPECT_FALSE(hostReadResource("../etc/passwd", out));
    EXPECT_TRUE(hostReadResource("runtime/object.h", out));
    // All five reads are counted, failed ones included.
    EXPECT_EQ(fakeHost().resourceRequests.size(), 5u);

    EXPECT_FALSE(hostReadSave("kestrel.sav", out));
    EXPECT_TRUE(hostWriteSave("kestrel.sav", {4, 5}));
    // With `failWrites` set, a save returns false and leaves the record written before unchanged.
    fakeHost().failWrites = true;
    EXPECT_FALSE(hostWriteSave("kestrel.sav", {6}));
    EXPECT_TRUE(hostReadSave("kestrel.sav", out));
    EXPECT_EQ(out, (std::vector<uint8_t>{4, 5}));  // failed write kept the old record
}

TEST_F(FakeHostTest, LogSoundAndOptions) {
    // `hostLog` gets UTF-8: é, one UTF-16 unit, arrives as the two bytes C3 A9.
    hostLog(toUtf8(String::fromWide(u"caf\u00E9")));
    EXPECT_EQ(fakeHost().logLines, std::vector<std::string>{"caf\xC3\xA9"});

    EXPECT_FALSE(hostIsSoundPlaying());
    // The arguments are the sound's bytes, whether it is MIDI, and the loop count, and each is
    // recorded in `sounds`.
    hostPlaySound({1, 2}, true, 3);
    EXPECT_TRUE(hostIsSoundPlaying());
    ASSERT_EQ(fakeHost().sounds.size(), 1u);
    EXPECT_TRUE(fakeHost().sounds[0].isMidi);
    EXPECT_EQ(fakeHost().sounds[0].loopCount, 3);
    hostStopSound();
    EXPECT_FALSE(hostIsSoundPlaying());

    // Options are grouped by page; page 1 has one option with three values, starting at index 0,
    // and pages 3 and 7 have none.
    fakeHost().options[1] = {{"Music", {"Off", "Low", "High"}, 0}};
    EXPECT_EQ(hostOptionCount(1), 1);
    EXPECT_EQ(hostOptionCount(3), 0);
    EXPECT_EQ(hostOptionCount(7), 0);
    EXPECT_EQ(hostOptionLabel(1, 0), "Music");
    // Changes wrap around: -1 from "Off" gives "High", +1 from "High" wraps back to "Off", and 0
    // leaves the value as it is; all three calls are recorded.
    hostChangeOption(1, 0, -1);
    EXPECT_EQ(hostOptionValue(1, 0), "High");
    hostChangeOption(1, 0, 1);
    hostChangeOption(1, 0, 0);
    EXPECT_EQ(hostOptionValue(1, 0), "Off");
    // An option index past the page's list gives an empty string.
    EXPECT_EQ(hostOptionValue(1, 5), "");
    EXPECT_EQ(fakeHost().optionChanges.size(), 3u);
    fakeHost().keyCapturePending = true;
    // Closing the options clears a pending key capture and is counted once.
    hostCloseOptions();
    EXPECT_FALSE(hostIsKeyCapturePending());
    EXPECT_EQ(fakeHost().closeOptionsCount, 1);
}

}  // namespace
}  // namespace dkv
