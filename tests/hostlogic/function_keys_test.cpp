/*
 * Checks the function-key layer: the width and frame-rate cycles, the text each key puts on the
 * message line, and how long that text stays. The fixture gives the key handler a fake host that
 * records resizes, volumes, interpolation changes and saves. The fixture's press helper reads the
 * message at the fake host's clock, the way the overlay would.
 */
#include <gtest/gtest.h>

#include "host/function_keys.h"
#include "host/key_names.h"
#include "tests/support/fake_settings_host.h"

using namespace dkv::host;

namespace {

class FunctionKeys : public ::testing::Test {
protected:
    // The fake host is pointed at the fixture's settings, so it sees every change the handler
    // makes.
    FunctionKeys() { host.settings = &settings; }
    std::string press(int key) {
        handleFunctionKey(key, settings, message, host);
        // An expired message counts as nothing, so press returns an empty string for it.
        return message.visible(host.clock) ? message.text : std::string();
    }
    HostSettings settings;
    OnScreenMessage message;
    dkv::test::FakeSettingsHost host;
};

}  // namespace

// Widths cycle 0 (auto), 240, 427, and on to 747, then back to 0. A width not in the list, such as
// 300, goes to 240 forward and to 747 backward. Frame rates run 20, 30, and on to 240, then 0,
// then -1, then 20 again. The unlisted 75 goes to 20 forward and to 0 backward.
TEST(Cycles, WidthAndFrameRate) {
    EXPECT_EQ(nextWidth(0), 240);
    EXPECT_EQ(nextWidth(240), 427);
    EXPECT_EQ(nextWidth(747), 0);
    EXPECT_EQ(nextWidth(300), 240);
    EXPECT_EQ(previousWidth(0), 747);
    EXPECT_EQ(previousWidth(300), 747);
    EXPECT_EQ(nextFrameRate(-1), 20);
    EXPECT_EQ(nextFrameRate(0), -1);
    EXPECT_EQ(nextFrameRate(75), 20);
    EXPECT_EQ(nextFrameRate(240), 0);
    EXPECT_EQ(previousFrameRate(-1), 0);
    EXPECT_EQ(previousFrameRate(75), 0);
    EXPECT_EQ(previousFrameRate(30), 20);
}

// -1 names the display refresh it is given, 0 is unlimited, 20 is the native tick rate, and any
// other value is shown as plain fps.
TEST(FrameRateText, AllForms) {
    EXPECT_EQ(frameRateText(-1, 144), "display refresh (144 Hz)");
    EXPECT_EQ(frameRateText(0, 144), "unlimited");
    EXPECT_EQ(frameRateText(20, 144), "native (one frame per tick, original cadence)");
    EXPECT_EQ(frameRateText(75, 144), "75 fps");
}

TEST(Overlay, MessageAndCounter) {
    OnScreenMessage m;
    m.show("Music on", 1.0);
    EXPECT_EQ(overlayText(m, 3.4, false, 0), "Music on");
    EXPECT_EQ(overlayText(m, 3.5, false, 0), "");  // expired at 1.0 + 2.5
    EXPECT_EQ(overlayText(m, 2.0, true, 59.6), "Music on   60 fps");
    EXPECT_EQ(overlayText(m, 9.0, true, 0.4), "0 fps");
}

// A message shown along with another (the save-folder warning at a first
// start) comes above it; both stay until the later of the two would go.
TEST(Overlay, MessageShownAlongKeepsTheOneShowing) {
    struct Case {
        double warnedAt;
        double readAt;
        const char* shows;
    };
    // The help runs from 0.0 to 8.0. A warning at 0.5 would last to 8.5, so both lines stay until
    // then. A warning at 9.0 finds the help already gone and shows alone.
    const Case cases[] = {
        {0.5, 1.0, "Cannot save\nHelp"},
        {0.5, 8.4, "Cannot save\nHelp"},  // the help alone would have gone at 8.0
        {0.5, 8.5, ""},
        {9.0, 9.5, "Cannot save"},        // the help had gone: the warning alone
    };
    for (const Case& c : cases) {
        OnScreenMessage m;
        m.show("Help", 0.0, kHelpSeconds);
        m.showAlong("Cannot save", c.warnedAt, kHelpSeconds);
        EXPECT_EQ(overlayText(m, c.readAt, false, 0), c.shows) << c.warnedAt << " " << c.readAt;
    }
}

// Each F8 press resizes through the host, so the three presses give three resizes. The unlisted
// 300 moves to 240, which is labelled original.
TEST_F(FunctionKeys, WidthCycleMessages) {
    settings.width = 240;
    EXPECT_EQ(press(vk::F8), "Width: 427");
    settings.width = 747;
    EXPECT_EQ(press(vk::F8), "Width: auto (568, follows the window)");
    EXPECT_EQ(settings.width, 0);
    settings.width = 300;
    EXPECT_EQ(press(vk::F8), "Width: 240 (original)");
    EXPECT_EQ(host.resizes, 3);
}

// F9 reads the display refresh from the host (75 here) for the message about -1. An unlisted 75
// steps to 20.
TEST_F(FunctionKeys, FrameRateMessages) {
    settings.fps = -1;
    EXPECT_EQ(press(vk::F9), "Frame rate: native (one frame per tick, original cadence)");
    settings.fps = 0;
    host.refresh = 75;
    EXPECT_EQ(press(vk::F9), "Frame rate: display refresh (75 Hz)");
    settings.fps = 75;
    press(vk::F9);
    EXPECT_EQ(settings.fps, 20);
}

// F6 mutes and then restores the volume, sending 0 and then 80 to the host. F5's message follows
// whether the host's save succeeded.
TEST_F(FunctionKeys, TogglesAndSave) {
    EXPECT_EQ(press(vk::F6), "Music muted");
    EXPECT_EQ(press(vk::F6), "Music on");
    EXPECT_EQ(host.volumes, (std::vector<int32_t>{0, 80}));

    EXPECT_EQ(press(vk::F10), "Interpolation off (original 20 fps motion)");
    EXPECT_EQ(press(vk::F10), "Interpolation on");
    EXPECT_EQ(host.interpolation, (std::vector<bool>{false, true}));

    EXPECT_EQ(press(vk::F5), "Settings saved");
    host.saveOk = false;
    EXPECT_EQ(press(vk::F5), "Could not save settings");
    EXPECT_EQ(host.saves, 2);

    // The text from before is kept to show that F3, F11, F2 and F12 leave the message line
    // untouched.
    const std::string before = message.text;
    press(vk::F3);
    EXPECT_TRUE(settings.show_fps);
    press(vk::F11);
    EXPECT_TRUE(settings.fullscreen);
    press(vk::F2);
    press(vk::F12);
    EXPECT_EQ(message.text, before);  // no message from these
    EXPECT_EQ(host.saves, 2);         // only F5 writes the file
}

// F1 replaces F6's text and gives it 8 s. The help is 463 characters on five lines. A later F6
// brings the usual 2.5 s back.
TEST_F(FunctionKeys, HelpReplacesAMessageAndLastsEightSeconds) {
    press(vk::F6);
    press(vk::F1);
    EXPECT_EQ(message.text, controlsHelpText());
    EXPECT_DOUBLE_EQ(message.expiry, host.clock + 8.0);
    EXPECT_EQ(controlsHelpText().size(), 463u);
    EXPECT_EQ(std::count(controlsHelpText().begin(), controlsHelpText().end(), '\n'), 4);
    press(vk::F6);
    EXPECT_DOUBLE_EQ(message.expiry, host.clock + 2.5);
}
