/*
 * Tests the host settings in four groups: how a settings record is turned into INI text, how that
 * text is read back, how the default bindings are reset, and how the file is written and read.
 * Texts are applied on top of the live defaults, so a line the text leaves out keeps its default
 * value. The file tests write into a fresh folder for each test. One of them checks that saving
 * goes through a ".tmp" sibling, which is gone after a good save and leaves the old file alone
 * after a failed one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "host/atomic_file.h"
#include "host/key_names.h"
#include "host/settings.h"

using namespace dkv::host;
namespace fs = std::filesystem;

namespace {

// A default-constructed record has empty key lists and zero pad masks. resetDefaultBindings fills
// them in, which gives the record the program starts from and the one kDefaultIni describes.
HostSettings liveDefaults() {
    HostSettings s;
    resetDefaultBindings(s);
    return s;
}

// The default file as the program writes it, line for line.
const char kDefaultIni[] =
    "; Duskveil desktop settings. Delete this file to restore defaults.\n"
    "[display]\n"
    "; width: logical width in original pixels (height is always 320). auto follows the window shape;\n"
    ";        240 = original portrait, 427 = 4:3, 569 = 16:9, 747 = 21:9.\n"
    "width=auto\n"
    "; fps: display (monitor refresh rate), unlimited, native (one frame per original tick, 20 fps) or a number.\n"
    "fps=display\n"
    "; interpolation: draw in-between frames; the simulation always runs at the original 50 ms tick (66 ms in cutscenes).\n"
    "interpolation=1\n"
    "fullscreen=0\n"
    "integer_scale=0\n"
    "smooth=0\n"
    "window_scale=3\n"
    "show_fps=0\n"
    "\n"
    "[audio]\n"
    "volume=80\n"
    "mute=0\n"
    "\n"
    "[game]\n"
    "pause_on_focus_loss=1\n"
    "\n"
    "[keyboard]\n"
    "; Comma separated keys: letters, digits, LEFT RIGHT UP DOWN SPACE ENTER ESC TAB BACKSPACE SHIFT CTRL ALT F1..F12 NUMPAD0..9\n"
    "; Digits 0-9 and numpad always act as the phone keypad too (numpad * and / are the * and # keys).\n"
    "up=UP,W\n"
    "down=DOWN,S\n"
    "left=LEFT,A\n"
    "right=RIGHT,D\n"
    "jump=SPACE\n"
    "attack=J,E,Z\n"
    "magic=K,X\n"
    "switch_weapon=Q,L,C\n"
    "confirm=ENTER\n"
    "pause=ESC\n"
    "back=BACKSPACE,U\n"
    "menu=TAB\n"
    "\n"
    "[gamepad]\n"
    "; XInput buttons: A B X Y LB RB LT RT START BACK LS RS. The d-pad and left stick always steer.\n"
    "jump=A\n"
    "attack=X,RT\n"
    "magic=B\n"
    "switch_weapon=Y,LB,RB\n"
    "confirm=\n"
    "pause=START\n"
    "back=BACK\n"
    "menu=\n"
    "deadzone=40\n";

// Each test gets its own folder under the system temp folder, named after the test, so tests never
// see each other's files.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("dkv_hostlogic_" + std::string(::testing::UnitTest::GetInstance()
                                                  ->current_test_info()
                                                  ->name()));
        // Removed before it is created, so files left by a run that stopped early cannot leak into
        // this test.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Read in binary mode so the bytes, line ends included, can be compared exactly with
    // settingsText output.
    static std::string readText(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void writeText(const fs::path& p, const std::string& text) {
        std::ofstream out(p, std::ios::binary);
        out << text;
    }
    fs::path dir;
};

// The text overrides only the keys it names. Everything else stays at liveDefaults, which is why
// "lines without key" expects an unchanged record.
HostSettings applied(const std::string& text) {
    HostSettings s = liveDefaults();
    applySettingsText(text, s);
    return s;
}

}  // namespace

// The whole default file must match, comments included, so any wording change must be made in
// kDefaultIni too.
TEST(SettingsText, DefaultTextByteForByte) {
    EXPECT_EQ(settingsText(liveDefaults()), kDefaultIni);
}

// The default text has no jar line. A set jar is written as UTF-8 (é becomes C3 A9) right after
// pause_on_focus_loss, before the blank line and [keyboard]. An fps of 0 is written as "unlimited"
// and 20 as "native".
TEST(SettingsText, NonDefaultValuesAndJarLine) {
    HostSettings s = liveDefaults();
    s.width = 427;
    s.fps = 144;
    s.jar = u"C:\\Games\\Dusk\u00e9.jar";
    s.mute = true;
    const std::string t = settingsText(s);
    EXPECT_NE(t.find("width=427\n"), std::string::npos);
    EXPECT_NE(t.find("fps=144\n"), std::string::npos);
    EXPECT_NE(t.find("mute=1\n"), std::string::npos);
    EXPECT_NE(t.find("pause_on_focus_loss=1\njar=C:\\Games\\Dusk\xC3\xA9.jar\n\n[keyboard]"),
              std::string::npos);
    s.fps = 0;
    EXPECT_NE(settingsText(s).find("fps=unlimited\n"), std::string::npos);
    s.fps = 20;
    EXPECT_NE(settingsText(s).find("fps=native\n"), std::string::npos);
}

// vk::Multiply has no name, so it leaves an empty item between the commas. Reading the text back
// drops it, as the round-trip test expects.
TEST(SettingsText, UnnamedKeyIsAnEmptyItem) {
    HostSettings s = liveDefaults();
    s.keyBindings[ActionMenu] = {vk::Tab, vk::Multiply, 'M'};
    EXPECT_NE(settingsText(s).find("\nmenu=TAB,,M\n"), std::string::npos);
}

// Each text is applied onto the defaults and one lambda checks the field it should change. The
// what string names the case when it fails.
TEST(SettingsText, ReadEdgeCases) {
    struct Case {
        const char* text;
        std::function<bool(const HostSettings&)> check;
        const char* what;
    };
    // The rules these cases pin down: general keys are read under any section except [keyboard].
    // Section names ignore case but key names do not. Width is kept in 240..960, fps at least 1,
    // volume at most 100, window_scale at least 1. Deadzone is kept in 5..95 and is read only
    // under [gamepad]. Numbers too large for the field saturate before clamping. A number stops at
    // the first non-digit, but a word such as "display ; remark" does not match and reads as fps
    // 1.
    const Case cases[] = {
        {"[display]\nwidth = Auto\n", [](auto& s) { return s.width == 0; }, "auto any case"},
        {"[other]\nwidth=300\n[x]\nwidth=Auto\n", [](auto& s) { return s.width == 0; },
         "any section"},
        {"width=100\n", [](auto& s) { return s.width == 240; }, "width low clamp"},
        {"width=5000\n", [](auto& s) { return s.width == 960; }, "width high clamp"},
        {"width=99999999999999999999999\n", [](auto& s) { return s.width == 960; },
         "huge number saturates"},
        {"width=-99999999999999999999999\n", [](auto& s) { return s.width == 240; },
         "huge negative saturates"},
        {"fps=0\n", [](auto& s) { return s.fps == 1; }, "fps 0 clamps to 1"},
        {"fps=UnLimited\n", [](auto& s) { return s.fps == 0; }, "unlimited any case"},
        {"fps=native\n", [](auto& s) { return s.fps == 20; }, "native"},
        {"fps=display ; remark\n", [](auto& s) { return s.fps == 1; }, "remark kept in value"},
        {"width=569 ; remark\n", [](auto& s) { return s.width == 569; }, "number stops"},
        {"fullscreen=true\n", [](auto& s) { return !s.fullscreen; }, "true reads off"},
        {"fullscreen=-1\n", [](auto& s) { return s.fullscreen; }, "nonzero on"},
        {"volume=150\nwindow_scale=0\n",
         [](auto& s) { return s.volume == 100 && s.window_scale == 1; }, "clamps"},
        {"[KeyBoard]\nup=X\n",
         [](auto& s) { return s.keyBindings[ActionUp] == std::vector<int32_t>{'X'}; },
         "section case-insensitive"},
        {"[keyboard]\nUp=X\n",
         [](auto& s) { return s.keyBindings[ActionUp] == std::vector<int32_t>{vk::Up, 'W'}; },
         "key case-sensitive"},
        {"[keyboard]\nup=\n", [](auto& s) { return s.keyBindings[ActionUp].empty(); },
         "empty list"},
        {"[keyboard]\nup=w, numpad8 ,bogus,,f2,\n",
         [](auto& s) {
             // Names are read in any case and items are trimmed of spaces. "bogus", the empty item
             // and the trailing comma add nothing. numpad8 gives 0x68, so the list is W, 0x68, F2.
             return s.keyBindings[ActionUp] == std::vector<int32_t>{'W', 0x68, vk::F2};
         },
         "names parsed, unknown dropped"},
        {"[gamepad]\nattack=x, rt,Z9\n",
         [](auto& s) { return s.padBindings[ActionAttack] == (pad::X | pad::RT); },
         "button names"},
        {"[gamepad]\ndeadzone=2\n", [](auto& s) { return s.deadzone == 5; }, "deadzone clamp"},
        {"[gamepad]\ndeadzone=99\n", [](auto& s) { return s.deadzone == 95; },
         "deadzone high clamp"},
        {"[display]\ndeadzone=2\n", [](auto& s) { return s.deadzone == 40; },
         "deadzone elsewhere ignored"},
        {"[keyboard\nup=Q\n",
         [](auto& s) { return s.keyBindings[ActionUp] == std::vector<int32_t>{'Q'}; },
         "header without ]"},
        {"\xEF\xBB\xBF; comment\nwidth=300\n", [](auto& s) { return s.width == 300; },
         "BOM line not a comment but harmless"},
        {"\xEF\xBB\xBFwidth=300\n", [](auto& s) { return s.width == 0; },
         "BOM key matches nothing"},
        {"  # c\n; width=300\nwidth=427\r\n", [](auto& s) { return s.width == 427; },
         "comments and CR"},
        {"[game]\njar=  D:\\x\\Game.JAR  \n", [](auto& s) { return s.jar == u"D:\\x\\Game.JAR"; },
         "jar case kept"},
        {"[keyboard]\nwidth=300\n", [](auto& s) { return s.width == 0; },
         "general keys not in keyboard section"},
        {"noequals\n=5\nwidth\n", [](auto& s) { return s == liveDefaults(); },
         "lines without key"},
    };
    // The what text is added to the failure message, so a failing row can be told from the others.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.check(applied(c.text))) << c.what;
    }
}

// Starting from a fresh record, not the defaults, means a field the writer skips cannot pass by
// matching a default.
TEST(SettingsText, WriteThenReadRoundTrip) {
    HostSettings s;  // fresh: empty lists, zero masks
    s.width = 747;
    s.fps = 75;
    s.fullscreen = true;
    s.interpolation = false;
    s.integer_scale = true;
    s.smooth = true;
    s.volume = 0;
    s.mute = true;
    s.show_fps = true;
    s.pause_on_focus_loss = false;
    s.window_scale = 8;
    s.jar = u"C:\\\u00fcber\\game.jar";
    // Left/right modifiers, F24, a numpad key and an OEM key all keep their exact codes through
    // their names.
    s.keyBindings[ActionUp] = {vk::LShift, vk::RControl, vk::F24, vk::Numpad0, vk::OemPlus};
    s.keyBindings[ActionMenu] = {'0', vk::Multiply, 'Z'};  // Multiply has no name
    s.padBindings[ActionJump] = pad::LT | pad::RightStick | pad::A;
    // The [gamepad] section has no line for the directions, so this mask is lost on writing and
    // reads back as 0.
    s.padBindings[ActionUp] = pad::B;  // not written
    s.deadzone = 95;

    // back is fresh as well, so every binding it ends with came from the written text.
    HostSettings back;
    applySettingsText(settingsText(s), back);

    // Only the unnamed Multiply and the unwritten up mask differ from the record that was written.
    HostSettings expected = s;
    expected.keyBindings[ActionMenu] = {'0', 'Z'};
    expected.padBindings[ActionUp] = 0;
    EXPECT_EQ(back, expected);

    // The defaults survive a round trip as they are.
    HostSettings d;
    // kDefaultIni alone, read into an empty record, must rebuild every default binding. So the
    // default text has to name them all.
    applySettingsText(kDefaultIni, d);
    EXPECT_EQ(d, liveDefaults());
}

// The reset rewrites jump on both devices. Confirm's pad mask A survives, even though the default
// text has an empty confirm= line.
TEST(SettingsText, ResetDefaultBindingsKeepsOtherMasks) {
    HostSettings s;
    s.padBindings[ActionConfirm] = pad::A;
    s.padBindings[ActionJump] = pad::Y;
    s.keyBindings[ActionJump] = {'P'};
    resetDefaultBindings(s);
    EXPECT_EQ(s.padBindings[ActionConfirm], pad::A);
    EXPECT_EQ(s.padBindings[ActionJump], pad::A);
    EXPECT_EQ(s.keyBindings[ActionJump], std::vector<int32_t>{vk::Space});
}

// A save must leave exactly settingsText(s) in the file and no ".tmp" sibling behind, and loading
// it must give back the same record.
TEST_F(TempDir, SaveAndLoadFile) {
    const fs::path p = dir / "settings.ini";
    HostSettings s = liveDefaults();
    s.width = 569;
    ASSERT_TRUE(saveSettings(p, s));
    EXPECT_FALSE(fs::exists(dir / "settings.ini.tmp"));
    EXPECT_EQ(readText(p), settingsText(s));
    HostSettings back = liveDefaults();
    ASSERT_TRUE(loadSettings(p, back));
    EXPECT_EQ(back, s);
}

// A missing path and a folder both make loadSettings return false and leave every field as it was.
TEST_F(TempDir, MissingFileLeavesRecordUntouched) {
    HostSettings s = liveDefaults();
    s.volume = 33;
    HostSettings before = s;
    EXPECT_FALSE(loadSettings(dir / "absent.ini", s));
    EXPECT_EQ(s, before);
    EXPECT_FALSE(loadSettings(dir, s));  // a folder is not a settings file
    EXPECT_EQ(s, before);
}

// A folder named settings.ini.tmp blocks the temporary file. The save fails before the old file is
// touched, so the old file keeps its text.
TEST_F(TempDir, FailedWriteKeepsOldFile) {
    // The temporary file's name is taken by a folder: the write fails, the
    // settings file keeps its old text.
    const fs::path p = dir / "settings.ini";
    writeText(p, "old");
    fs::create_directories(dir / "settings.ini.tmp");
    EXPECT_FALSE(saveSettings(p, liveDefaults()));
    EXPECT_EQ(readText(p), "old");
    // Into a folder that does not exist.
    EXPECT_FALSE(saveSettings(dir / "no" / "such" / "settings.ini", liveDefaults()));
}

// Covers the helpers that saveSettings builds on: a replace-by-temporary write, a whole-file read
// with an optional size cap, and folder-tree creation.
TEST_F(TempDir, AtomicFileHelpers) {
    const fs::path p = dir / "data.bin";
    // Built with an explicit length of 4 so the NUL byte stays in the string. 0xFF checks that
    // bytes above 0x7F pass through unchanged.
    const std::string bytes("a\0b\xff", 4);
    ASSERT_TRUE(writeFileAtomic(p, bytes));
    ASSERT_TRUE(writeFileAtomic(p, "replaced"));  // over an existing file
    // got starts with three bytes so the check shows the read replaces the vector's contents
    // instead of appending.
    std::vector<uint8_t> got{1, 2, 3};
    ASSERT_TRUE(readWholeFile(p, got));
    EXPECT_EQ(std::string(got.begin(), got.end()), "replaced");
    // "replaced" is 8 bytes, over the cap of 4. The read fails and got keeps what the last good
    // read put there.
    EXPECT_FALSE(readWholeFile(p, got, 4));  // larger than the cap
    EXPECT_EQ(std::string(got.begin(), got.end()), "replaced");
    // Writing zero bytes is a success and leaves an empty file, which reads back as an empty
    // vector.
    ASSERT_TRUE(writeFileAtomic(p, "", 0));
    ASSERT_TRUE(readWholeFile(p, got));
    EXPECT_TRUE(got.empty());

    const fs::path deep = dir / "a" / "b" / "c";
    EXPECT_TRUE(createFolderTree(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    // A folder that already exists still counts as created.
    EXPECT_TRUE(createFolderTree(deep));  // already there
    writeText(dir / "file", "x");
    // A regular file in the way of the path makes the call fail instead of creating anything.
    EXPECT_FALSE(createFolderTree(dir / "file" / "sub"));
}
