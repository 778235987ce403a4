// The OPTIONS screen's back end over the settings record.
#include "host/options_backend.h"

#include <gtest/gtest.h>

using namespace dkvhost;

namespace {

struct FakeOptionsHost : OptionsHost {
    int32_t width = 568;
    int resized = 0;
    int volumeCalls = 0;
    int32_t lastVolume = -1;
    int saves = 0;
    int32_t logicalWidth() override { return width; }
    int32_t displayRefreshRate() override { return 60; }
    void onWindowResized() override { ++resized; }
    void applyInterpolation(bool) override {}
    void setFullscreen(bool on) override { fullscreen = on; }
    void setMusicVolume(int32_t v) override {
        ++volumeCalls;
        lastVolume = v;
    }
    bool saveSettings() override {
        ++saves;
        return true;
    }
    bool fullscreen = false;
};

class OptionsTest : public ::testing::Test {
protected:
    OptionsTest() : input(settings), options(settings, input, host) { resetDefaultBindings(settings); }
    HostSettings settings;
    InputMapper input;
    FakeOptionsHost host;
    OptionsBackend options;
};

TEST_F(OptionsTest, CountsAndLabels) {
    EXPECT_EQ(options.count(0), 8);
    EXPECT_EQ(options.count(1), 2);
    EXPECT_EQ(options.count(2), 13);
    EXPECT_EQ(options.count(3), 10);
    EXPECT_EQ(options.count(4), 0);
    EXPECT_EQ(options.label(0, 7), "PAUSE IN BACKGROUND");
    EXPECT_EQ(options.label(0, 8), "");
    EXPECT_EQ(options.label(1, 5), "MUTE");
    EXPECT_EQ(options.label(2, 10), "UPGRADE / BACK");
    EXPECT_EQ(options.label(2, 40), "RESET KEYS");
    EXPECT_EQ(options.label(3, 0), "JUMP");
    EXPECT_EQ(options.label(3, 8), "STICK DEADZONE");
    EXPECT_EQ(options.label(3, 12), "RESET BUTTONS");
}

TEST_F(OptionsTest, ValueTexts) {
    EXPECT_EQ(options.value(0, 0), "AUTO 568");
    EXPECT_EQ(options.value(0, 1), "DISPLAY 60");
    settings.fps = 20;
    EXPECT_EQ(options.value(0, 1), "ORIGINAL");
    EXPECT_EQ(options.value(0, 2), "ON");
    EXPECT_EQ(options.value(1, 0), "80");
    EXPECT_EQ(options.value(2, 0), "UP W");
    EXPECT_EQ(options.value(3, 1), "X RT");
    EXPECT_EQ(options.value(3, 8), "40");
}

TEST_F(OptionsTest, CyclesAndClamps) {
    options.change(0, 0, -1);
    EXPECT_EQ(settings.width, 747);
    options.change(0, 0, 1);
    EXPECT_EQ(settings.width, 0);
    EXPECT_EQ(host.resized, 2);
    options.change(0, 1, -1);
    EXPECT_EQ(settings.fps, 0);
    options.change(0, 1, 0);
    EXPECT_EQ(settings.fps, -1);

    settings.deadzone = 95;
    options.change(3, 8, 1);
    EXPECT_EQ(settings.deadzone, 90);
    settings.deadzone = 10;
    options.change(3, 8, -1);
    EXPECT_EQ(settings.deadzone, 10);

    settings.volume = 100;
    options.change(1, 0, 1);
    EXPECT_EQ(settings.volume, 100);
    settings.volume = 0;
    options.change(1, 0, -1);
    EXPECT_EQ(settings.volume, 0);
    options.change(1, 1, -1);
    EXPECT_TRUE(settings.mute);
    EXPECT_EQ(host.lastVolume, 0);
    EXPECT_EQ(host.volumeCalls, 3);
}

TEST_F(OptionsTest, CaptureAndResets) {
    options.change(2, 5, 1);  // left/right do not start a capture
    EXPECT_FALSE(options.capturePending());
    options.change(2, 5, 0);
    EXPECT_TRUE(options.capturePending());
    EXPECT_EQ(options.value(2, 5), "PRESS A KEY");
    EXPECT_EQ(options.value(2, 4), "SPACE");
    EXPECT_EQ(options.value(3, 1), "X RT");  // the gamepad page reads normally
    EXPECT_TRUE(options.close());
    EXPECT_FALSE(options.capturePending());
    EXPECT_EQ(host.saves, 1);

    options.change(3, 0, 0);
    EXPECT_EQ(options.value(3, 0), "PRESS A BUTTON");
    options.close();

    settings.keyBindings[4] = {0x41};
    settings.padBindings[4] = pad::B;
    settings.deadzone = 55;
    options.change(2, 12, 0);  // RESET KEYS keeps buttons
    EXPECT_EQ(settings.keyBindings, defaultKeyBindings());
    EXPECT_EQ(settings.padBindings[4], pad::B);
    settings.keyBindings[4] = {0x41};
    options.change(3, 9, 0);  // RESET BUTTONS keeps keys and the dead-zone
    EXPECT_EQ(settings.padBindings, defaultPadBindings());
    EXPECT_EQ(settings.keyBindings[4], std::vector<int32_t>{0x41});
    EXPECT_EQ(settings.deadzone, 55);
}

}  // namespace
