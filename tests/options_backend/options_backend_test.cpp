// The OPTIONS screen's back end over the settings record: labels and value
// texts, what each row changes in the record and in the program, key and
// button captures, and the settings file written on close and read back.
#include "host/options_backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host/key_names.h"
#include "tests/support/fake_settings_host.h"

using namespace dkv::host;
using dkv::test::FakeSettingsHost;

namespace {

// Keeps the code of each press handed on to the game, in order, and ignores releases, so a test
// can tell whether a key reached play and as what.
struct RecordingSink : GameKeySink {
    std::vector<int32_t> pressed;
    void keyPressed(int32_t code) override { pressed.push_back(code); }
    void keyReleased(int32_t) override {}
};

class OptionsTest : public ::testing::Test {
protected:
    // Members are built in declaration order (settings, input, host, options), so both InputMapper
    // and OptionsBackend get a record and host that already exist; the body then sets default
    // bindings and points the fake host at that same record.
    OptionsTest() : input(settings), options(settings, input, host) {
        resetDefaultBindings(settings);
        host.settings = &settings;
        // Each test gets a directory named after it under the system temp path, emptied first so a
        // settings.ini left by an earlier run cannot be read back.
        dir = std::filesystem::temp_directory_path() /
              ("dkv_options_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        host.settingsFile = dir / "settings.ini";
    }
    ~OptionsTest() override { std::filesystem::remove_all(dir); }

    // The settings file as a fresh program start would read it.
    HostSettings readBack() const {
        HostSettings s;
        resetDefaultBindings(s);
        // A file that cannot be read fails the test here, rather than letting the defaults pass
        // for its content.
        EXPECT_TRUE(loadSettings(host.settingsFile, s));
        return s;
    }
    // Read in binary so the bytes and newlines are as written; tests search it for whole lines
    // framed by newlines.
    std::string fileText() const {
        std::ifstream in(host.settingsFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    HostSettings settings;
    InputMapper input;
    FakeSettingsHost host;
    OptionsBackend options;
    std::filesystem::path dir;
};

TEST_F(OptionsTest, CountsAndLabels) {
    // Pages 0 to 3 have 8, 2, 13 and 10 rows, any other page none. Past the last row page 0 gives
    // an empty label, while on pages 1 to 3 a larger item reads as that page's last row (MUTE,
    // RESET KEYS, RESET BUTTONS).
    EXPECT_EQ(options.count(0), 8);
    EXPECT_EQ(options.count(1), 2);
    EXPECT_EQ(options.count(2), 13);
    EXPECT_EQ(options.count(3), 10);
    EXPECT_EQ(options.count(4), 0);
    EXPECT_EQ(options.count(-1), 0);
    EXPECT_EQ(options.label(0, 0), "WIDTH");
    EXPECT_EQ(options.label(0, 7), "PAUSE IN BACKGROUND");
    EXPECT_EQ(options.label(0, 8), "");
    EXPECT_EQ(options.label(1, 0), "MUSIC VOLUME");
    EXPECT_EQ(options.label(1, 5), "MUTE");
    EXPECT_EQ(options.label(2, 10), "UPGRADE / BACK");
    EXPECT_EQ(options.label(2, 11), "MENU KEY");
    EXPECT_EQ(options.label(2, 40), "RESET KEYS");
    EXPECT_EQ(options.label(3, 0), "JUMP");
    EXPECT_EQ(options.label(3, 7), "MENU KEY");
    EXPECT_EQ(options.label(3, 8), "STICK DEADZONE");
    EXPECT_EQ(options.label(3, 12), "RESET BUTTONS");
    EXPECT_EQ(options.label(4, 0), "");
}

TEST_F(OptionsTest, ValueTexts) {
    // The default width reads as AUTO with a number; a frame rate of 20, 0 or another number reads
    // as ORIGINAL, UNLIMITED or the number. Binding rows list their names joined by spaces, an
    // emptied one reads empty, and the reset rows (2, 12 and 3, 9) have no value.
    EXPECT_EQ(options.value(0, 0), "AUTO 568");
    settings.width = 427;
    EXPECT_EQ(options.value(0, 0), "427");
    EXPECT_EQ(options.value(0, 1), "DISPLAY 60");
    settings.fps = 20;
    EXPECT_EQ(options.value(0, 1), "ORIGINAL");
    settings.fps = 0;
    EXPECT_EQ(options.value(0, 1), "UNLIMITED");
    settings.fps = 144;
    EXPECT_EQ(options.value(0, 1), "144");
    EXPECT_EQ(options.value(0, 2), "ON");
    EXPECT_EQ(options.value(0, 3), "OFF");
    EXPECT_EQ(options.value(0, 8), "");
    EXPECT_EQ(options.value(1, 0), "80");
    EXPECT_EQ(options.value(1, 1), "OFF");
    EXPECT_EQ(options.value(2, 0), "UP W");
    EXPECT_EQ(options.value(2, 5), "J E Z");
    settings.keyBindings[6].clear();
    EXPECT_EQ(options.value(2, 6), "");
    EXPECT_EQ(options.value(2, 12), "");
    EXPECT_EQ(options.value(3, 1), "X RT");
    EXPECT_EQ(options.value(3, 3), "Y LB RB");
    EXPECT_EQ(options.value(3, 8), "40");
    EXPECT_EQ(options.value(3, 9), "");
    EXPECT_EQ(options.value(7, 0), "");
}

// One row's change: what it does to the record and to the program, and that
// the file written on close holds it.
struct RowCase {
    // name also becomes the test name; setUp, when given, edits the record before the change, and
    // check sees the record and the fake host after it.
    const char* name;
    int32_t page, item, direction;
    std::function<void(HostSettings&)> setUp;
    std::function<void(const HostSettings&, const FakeSettingsHost&)> check;
};

class OptionRows : public OptionsTest, public ::testing::WithParamInterface<RowCase> {};

// Each row runs the same round: the change must alter the record without writing the file, and
// close must write once so that reading back gives the same record.
TEST_P(OptionRows, ChangeReachesRecordProgramAndFile) {
    const RowCase& c = GetParam();
    if (c.setUp) c.setUp(settings);
    const HostSettings before = settings;
    options.change(c.page, c.item, c.direction);
    EXPECT_NE(settings, before) << "the row changed nothing";
    c.check(settings, host);
    EXPECT_EQ(host.saves, 0) << "a change alone does not write the file";

    EXPECT_TRUE(options.close());
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(readBack(), settings);
}

// Width cycles from 240 to 747 with AUTO (0) between 747 and 240: next from AUTO gives 240,
// previous 747, next from 747 AUTO; activating acts as next (427 to 569) and 300, outside the
// cycle, counts as AUTO. Each width change asks for one resize. Frame rate cycles likewise with -1
// as the display rate: previous from it gives 0, next from 0 gives -1, activating 60 gives 120.
const std::vector<RowCase> kRows = {
    {"WidthNext", 0, 0, 1, nullptr,
     [](const HostSettings& s, const FakeSettingsHost& h) {
         EXPECT_EQ(s.width, 240);
         EXPECT_EQ(h.resizes, 1);
     }},
    {"WidthPreviousFromAuto", 0, 0, -1, nullptr,
     [](const HostSettings& s, const FakeSettingsHost& h) {
         EXPECT_EQ(s.width, 747);
         EXPECT_EQ(h.resizes, 1);
     }},
    {"WidthNextFromLastIsAuto", 0, 0, 1, [](HostSettings& s) { s.width = 747; },
     [](const HostSettings& s, const FakeSettingsHost& h) {
         EXPECT_EQ(s.width, 0);
         EXPECT_EQ(h.resizes, 1);
     }},
    {"WidthActivateIsNext", 0, 0, 0, [](HostSettings& s) { s.width = 427; },
     [](const HostSettings& s, const FakeSettingsHost&) { EXPECT_EQ(s.width, 569); }},
    {"WidthOutsideCycleCountsAsAuto", 0, 0, 1, [](HostSettings& s) { s.width = 300; },
     [](const HostSettings& s, const FakeSettingsHost&) { EXPECT_EQ(s.width, 240); }},
    {"FrameRatePreviousFromDisplay", 0, 1, -1, nullptr,
     [](const HostSettings& s, const FakeSettingsHost&) { EXPECT_EQ(s.fps, 0); }},
    {"FrameRateNextFromUnlimited", 0, 1, 1, [](HostSettings& s) { s.fps = 0; },
     [](const HostSettings& s, const FakeSettingsHost&) { EXPECT_EQ(s.fps, -1); }},
    {"FrameRateActivateIsNext", 0, 1, 0, [](HostSettings& s) { s.fps = 60; },
     [](const HostSettings& s, const FakeSettingsHost&) { EXPECT_EQ(s.fps, 120); }},
    {"Interpolation", 0, 2, 1, nullptr,
     [](const HostSettings& s, const FakeSettingsHost& h) {
         // Boolean rows flip on any direction, -1, 0 or 1; interpolation and fullscreen also pass
         // the new value to the host once.
         EXPECT_FALSE(s.interpolation);
         EXPECT_EQ(h.interpolation, std::vector<bool>{false});
     }},
    {"Fullscreen", 0, 3, -1, nullptr,
     [](const HostSettings& s, const FakeSettingsHost& h) {
         EXPECT_TRUE(s.fullscreen);
         EXPECT_EQ(h.fullscreen, std::vector<bool>{true});
     }},
    {"WholePixels", 0, 4, 0, nullptr,
     [](const HostSettings& s, const FakeSettingsHost&) { EXPECT_TRUE(s.integer_scale); }},
    {"SoftScaling", 0, 5, 1, nullptr, [](const HostSettings& s, const FakeSettingsHost&) { EXPECT_TRUE(s.smooth); }},
    {"FpsCounter", 0, 6, -1, nullptr,
     [](const HostSettings& s, const FakeSettingsHost&) { EXPECT_TRUE(s.show_fps); }},
    {"PauseInBackground", 0, 7, 0, nullptr,
     [](const HostSettings& s, const FakeSettingsHost&) { EXPECT_FALSE(s.pause_on_focus_loss); }},
    {"VolumeUp", 1, 0, 1, nullptr,
     [](const HostSettings& s, const FakeSettingsHost& h) {
         // Volume moves in steps of 10 from the default 80, and each change sends the host the
         // level to play at.
         EXPECT_EQ(s.volume, 90);
         EXPECT_EQ(h.volumes, std::vector<int32_t>{90});
     }},
    {"VolumeDown", 1, 0, -1, nullptr,
     [](const HostSettings& s, const FakeSettingsHost& h) {
         EXPECT_EQ(s.volume, 70);
         EXPECT_EQ(h.volumes, std::vector<int32_t>{70});
     }},
    {"VolumeWhileMutedKeepsThePlayerSilent", 1, 0, 0, [](HostSettings& s) { s.mute = true; },
     [](const HostSettings& s, const FakeSettingsHost& h) {
         // While muted the stored volume still rises, but the host is sent 0.
         EXPECT_EQ(s.volume, 90);
         EXPECT_EQ(h.volumes, std::vector<int32_t>{0});
     }},
    {"Mute", 1, 1, 1, nullptr,
     [](const HostSettings& s, const FakeSettingsHost& h) {
         EXPECT_TRUE(s.mute);
         EXPECT_EQ(h.volumes, std::vector<int32_t>{0});
     }},
    {"Unmute", 1, 3, 0, [](HostSettings& s) { s.mute = true; },
     [](const HostSettings& s, const FakeSettingsHost& h) {
         EXPECT_FALSE(s.mute);
         // Item 3 lies past page 1's last row and acts as MUTE; unmuting sends the stored 80 back
         // to the host.
         EXPECT_EQ(h.volumes, std::vector<int32_t>{80});
     }},
    {"ResetKeysKeepsButtons", 2, 12, 0,
     [](HostSettings& s) {
         // The reset-keys row restores keyboard bindings only, so this pad binding must survive
         // it.
         s.keyBindings[ActionJump] = {'A'};
         s.padBindings[ActionJump] = pad::B;
     },
     [](const HostSettings& s, const FakeSettingsHost&) {
         EXPECT_EQ(s.keyBindings, defaultKeyBindings());
         EXPECT_EQ(s.padBindings[ActionJump], pad::B);
     }},
    {"StickDeadzoneUp", 3, 8, 1, nullptr,
     [](const HostSettings& s, const FakeSettingsHost&) { EXPECT_EQ(s.deadzone, 45); }},
    {"ResetButtonsKeepsKeysAndDeadzone", 3, 9, 0,
     [](HostSettings& s) {
         // The reset-buttons row restores pad bindings only; keys and the dead-zone on the same
         // page stay as set.
         s.keyBindings[ActionJump] = {'A'};
         s.padBindings[ActionJump] = pad::B;
         s.padBindings[ActionConfirm] = pad::Start;
         s.deadzone = 55;
     },
     [](const HostSettings& s, const FakeSettingsHost&) {
         EXPECT_EQ(s.padBindings, defaultPadBindings());
         EXPECT_EQ(s.keyBindings[ActionJump], std::vector<int32_t>{'A'});
         EXPECT_EQ(s.deadzone, 55);
     }},
};

// Each row's name becomes its test name, so names must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Rows, OptionRows, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<RowCase>& i) { return std::string(i.param.name); });

TEST_F(OptionsTest, VolumeStopsAtBothEnds) {
    // Volume clamps: 100 does not rise and 0 does not fall.
    settings.volume = 100;
    options.change(1, 0, 1);
    EXPECT_EQ(settings.volume, 100);
    settings.volume = 0;
    options.change(1, 0, -1);
    EXPECT_EQ(settings.volume, 0);
}

TEST_F(OptionsTest, BindingRowsOnlyActOnActivate) {
    // Directions -1 and 1 on a key row, the reset-keys row, a button row and the reset-buttons row
    // change nothing and start no capture; only activating does.
    const HostSettings before = settings;
    for (int dir : {-1, 1}) {
        options.change(2, 3, dir);
        options.change(2, 12, dir);
        options.change(3, 2, dir);
        options.change(3, 9, dir);
    }
    EXPECT_FALSE(options.capturePending());
    // A hand-set binding survives the reset row under direction 1; restoring it then makes the
    // record equal the snapshot again.
    settings.keyBindings[0] = {'Y'};
    options.change(2, 12, 1);
    EXPECT_EQ(settings.keyBindings[0], std::vector<int32_t>{'Y'});
    settings.keyBindings = before.keyBindings;
    EXPECT_EQ(settings, before);
    // Pages and items out of range change nothing.
    for (int page : {-1, 4, 9}) options.change(page, 0, 0);
    options.change(0, -1, 1);
    options.change(0, 8, 1);
    EXPECT_EQ(settings, before);
    EXPECT_TRUE(host.volumes.empty());
    EXPECT_EQ(host.resizes, 0);
}

// The dead-zone is held to 5..95 when the file is read, and to 10..90 by the
// OPTIONS row, so a value read from the file stays as it is until the row
// changes it.
TEST_F(OptionsTest, DeadzoneLimitsOfTheFileAndOfTheRow) {
    // File clamps: 2 and -40 read as 5, 99 as 95. Row: 95 goes to 90 in any direction, 5 to 10
    // either way, 7 up to 12, 40 down to 35, so the row moves in steps of 5.
    struct FileCase {
        const char* text;
        int32_t read;
    };
    for (const FileCase& c : {FileCase{"2", 5}, FileCase{"5", 5}, FileCase{"7", 7}, FileCase{"95", 95},
                              FileCase{"99", 95}, FileCase{"-40", 5}}) {
        HostSettings s;
        applySettingsText(std::string("[gamepad]\ndeadzone=") + c.text + "\n", s);
        EXPECT_EQ(s.deadzone, c.read) << c.text;
    }

    struct RowCase {
        int32_t start, direction, after;
    };
    for (const RowCase& c : {RowCase{95, 1, 90}, RowCase{95, -1, 90}, RowCase{95, 0, 90}, RowCase{10, -1, 10},
                             RowCase{90, 1, 90}, RowCase{5, -1, 10}, RowCase{5, 1, 10}, RowCase{7, 1, 12},
                             RowCase{40, -1, 35}}) {
        settings.deadzone = c.start;
        options.change(3, 8, c.direction);
        EXPECT_EQ(settings.deadzone, c.after) << c.start << " " << c.direction;
    }

    // A stored 95 survives a close without a change of the row.
    settings.deadzone = 95;
    ASSERT_TRUE(options.close());
    EXPECT_EQ(readBack().deadzone, 95);
    EXPECT_NE(fileText().find("\ndeadzone=95\n"), std::string::npos);
}

TEST_F(OptionsTest, KeyCaptureBindsTheNextKeyAndTheFileKeepsIt) {
    // Activating the attack row (row 5) starts a key capture; only that row reads PRESS A KEY, and
    // the gamepad page is untouched.
    options.change(2, ActionAttack, 0);
    ASSERT_TRUE(options.capturePending());
    EXPECT_EQ(options.value(2, 5), "PRESS A KEY");
    EXPECT_EQ(options.value(2, 4), "SPACE");
    EXPECT_EQ(options.value(3, 1), "X RT");  // the gamepad page reads normally

    RecordingSink sink;
    // The captured key ends the capture without reaching the game and is appended after J E Z
    // rather than replacing them; it is released before being pressed again in play.
    input.onKeyDown(KeyStroke{'B', 0x30, false}, ContextPlay, sink);
    EXPECT_FALSE(options.capturePending());
    EXPECT_TRUE(sink.pressed.empty()) << "the captured key does not reach the game";
    EXPECT_EQ(options.value(2, 5), "J E Z B");
    input.onKeyUp(KeyStroke{'B', 0x30, false}, sink);

    // The key now attacks.
    input.onKeyDown(KeyStroke{'B', 0x30, false}, ContextPlay, sink);
    EXPECT_EQ(sink.pressed, std::vector<int32_t>{phone::Fire});

    ASSERT_TRUE(options.close());
    EXPECT_EQ(readBack().keyBindings[ActionAttack], (std::vector<int32_t>{'J', 'E', 'Z', 'B'}));
    EXPECT_NE(fileText().find("\nattack=J,E,Z,B\n"), std::string::npos) << fileText();
}

TEST_F(OptionsTest, PadCaptureBindsTheNextButtonAndTheFileKeepsIt) {
    RecordingSink sink;
    PadReading idle;
    // An idle poll at 0.0 first, so the Start press read at 0.1 is a change from no buttons held.
    input.onPadPoll(&idle, 0.0, ContextPlay, sink);
    options.change(3, 2, 0);  // MAGIC is action 6
    ASSERT_TRUE(options.capturePending());
    EXPECT_EQ(options.value(3, 2), "PRESS A BUTTON");
    EXPECT_EQ(options.value(2, 6), "K X");

    PadReading start;
    start.buttons = static_cast<uint16_t>(pad::Start);
    // A captured button replaces the action's one pad binding, where a captured key is appended.
    input.onPadPoll(&start, 0.1, ContextPlay, sink);
    EXPECT_FALSE(options.capturePending());
    EXPECT_EQ(options.value(3, 2), "START");
    EXPECT_EQ(settings.padBindings[ActionMagic], pad::Start);

    ASSERT_TRUE(options.close());
    EXPECT_EQ(readBack().padBindings[ActionMagic], pad::Start);
    EXPECT_EQ(readBack(), settings);
}

TEST_F(OptionsTest, CloseEndsTheCaptureAndReportsAFailedWrite) {
    // Starting a button capture ends the pending key capture, so the key row reads normally again.
    options.change(2, 0, 0);
    options.change(3, 0, 0);  // a second capture replaces the first
    EXPECT_EQ(options.value(2, 0), "UP W");
    EXPECT_EQ(options.value(3, 0), "PRESS A BUTTON");
    // A failed save makes close return false yet still ends the capture; a path in a directory
    // that does not exist fails too, and the fake host counts both attempts.
    host.saveOk = false;
    EXPECT_FALSE(options.close());
    EXPECT_FALSE(options.capturePending());
    host.saveOk = true;
    host.settingsFile = dir / "missing" / "settings.ini";
    EXPECT_FALSE(options.close());
    EXPECT_EQ(host.saves, 2);
}

}  // namespace
