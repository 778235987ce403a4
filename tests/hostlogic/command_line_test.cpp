/*
 * Tests the parsing of the desktop program's command line into a CommandLine, and
 * applyCommandLine, which copies only the values given into HostSettings. Value options take the
 * next argument whatever it looks like, a help word stops parsing, and effectiveSaveFolder and
 * chooseSettingsPath pick folders from the parsed options.
 */
#include <gtest/gtest.h>

#include "host/command_line.h"

using namespace dkv::host;

namespace {
CommandLine parse(std::vector<std::u16string> args) { return parseCommandLine(args); }
}  // namespace

TEST(CommandLine, ValueOptionsAndClamps) {
    struct Case {
        std::vector<std::u16string> args;
        std::optional<int32_t> width, fps, scale;
    };
    // Width: "auto" gives 0, a value that does not start with digits or is missing gives 240,
    // leading digits are read ("427px" gives 427), anything above 960, overflow included, gives
    // 960. Fps: words "unlimited", "display" and "native" give 0, -1 and 20, numbers are held to 1
    // to 1000. Scale is held to 1 to 8.
    const Case cases[] = {
        {{u"--width", u"auto"}, 0, {}, {}},
        {{u"--width", u"Auto"}, 240, {}, {}},  // only the exact word
        {{u"--width"}, 240, {}, {}},           // last argument: empty value
        {{u"--width", u"wide"}, 240, {}, {}},
        {{u"--width", u"5000"}, 960, {}, {}},
        {{u"--width", u"427px"}, 427, {}, {}},
        {{u"--width", u"99999999999999999999"}, 960, {}, {}},
        {{u"--fps", u"0"}, {}, 1, {}},
        {{u"--fps", u"unlimited"}, {}, 0, {}},
        {{u"--fps", u"display"}, {}, -1, {}},
        {{u"--fps", u"native"}, {}, 20, {}},
        {{u"--fps", u"Native"}, {}, 1, {}},
        {{u"--fps", u"5000"}, {}, 1000, {}},
        {{u"--fps"}, {}, 1, {}},
        {{u"--scale", u"0"}, {}, {}, 1},
        {{u"--scale", u"12"}, {}, {}, 8},
        {{u"--scale", u"-3"}, {}, {}, 1},
    };
    for (const Case& c : cases) {
        CommandLine cl = parse(c.args);
        EXPECT_EQ(cl.width, c.width);
        EXPECT_EQ(cl.fps, c.fps);
        EXPECT_EQ(cl.windowScale, c.scale);
    }
}

TEST(CommandLine, ValueOptionSkipsItsValueAndUnknownArgumentsAreIgnored) {
    // "--jar" takes "--windowed" as its value, so the window option is never seen; "--bogus" and
    // "-H" are dropped.
    CommandLine cl = parse({u"--jar", u"--windowed", u"--bogus", u"--data", u"D:\\x y", u"-H",
                            u"--config", u"c.ini", u"--log", u"l.txt", u"--original-menus"});
    EXPECT_EQ(cl.jarPath, u"--windowed");
    EXPECT_FALSE(cl.windowed);
    EXPECT_EQ(cl.dataFolder, u"D:\\x y");
    EXPECT_EQ(cl.configPath, u"c.ini");
    EXPECT_EQ(cl.logPath, u"l.txt");
    EXPECT_TRUE(cl.originalMenus);
    EXPECT_FALSE(cl.help);
    // The last value option takes the empty value.
    EXPECT_EQ(parse({u"--jar", u"a.jar", u"--jar"}).jarPath, u"");
}

// --windowed turns fullscreen off in either order.
TEST(CommandLine, WindowedWinsWhateverTheOrder) {
    for (auto args : {std::vector<std::u16string>{u"--fullscreen", u"--windowed"},
                      std::vector<std::u16string>{u"--windowed", u"--fullscreen"}}) {
        HostSettings s;
        s.fullscreen = true;
        applyCommandLine(parse(args), s);
        EXPECT_FALSE(s.fullscreen);
    }
    HostSettings s;
    applyCommandLine(parse({u"--fullscreen", u"--no-focus-pause"}), s);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_FALSE(s.pause_on_focus_loss);
}

TEST(CommandLine, AppliesOnlyGivenValues) {
    HostSettings s;
    s.width = 569;
    s.fps = 144;
    s.window_scale = 2;
    // Only fps changes; width and scale keep their values and pause_on_focus_loss keeps its
    // default.
    applyCommandLine(parse({u"--fps", u"native"}), s);
    EXPECT_EQ(s.width, 569);
    EXPECT_EQ(s.fps, 20);
    EXPECT_EQ(s.window_scale, 2);
    EXPECT_TRUE(s.pause_on_focus_loss);
    applyCommandLine(parse({u"--width", u"auto", u"--scale", u"4"}), s);
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.window_scale, 4);
}

// Values before the help word are kept and all after it ignored.
TEST(CommandLine, HelpStopsParsing) {
    for (const char16_t* h : {u"--help", u"-h", u"/?"}) {
        CommandLine cl = parse({u"--width", u"427", h, u"--fps", u"60", u"--save-dir", u"X"});
        EXPECT_TRUE(cl.help);
        EXPECT_EQ(cl.width, 427);
        EXPECT_FALSE(cl.fps.has_value());
        EXPECT_TRUE(cl.saveDirs.empty());
    }
    // A help word given as a value is a value.
    EXPECT_FALSE(parse({u"--jar", u"--help"}).help);
}

TEST(CommandLine, FailFramesFromTakesATickAndIsOffWithoutIt) {
    EXPECT_EQ(parse({}).failFramesFrom, -1);
    EXPECT_EQ(parse({u"--fail-frames-from", u"170"}).failFramesFrom, 170);
    // No flag gives -1 (off); a negative tick is raised to 0.
    EXPECT_EQ(parse({u"--fail-frames-from", u"-5"}).failFramesFrom, 0);
}

TEST(CommandLine, SaveDirAndSettingsPath) {
    // Repeated --save-dir and --autoplay values are kept in order, and the last save folder wins.
    CommandLine cl = parse({u"--save-dir", u"D:\\a", u"--autoplay", u"s1", u"--save-dir",
                            u"D:\\b", u"--autoplay", u"s2"});
    EXPECT_EQ(cl.saveDirs, (std::vector<std::u16string>{u"D:\\a", u"D:\\b"}));
    EXPECT_EQ(cl.autoplayScripts, (std::vector<std::u16string>{u"s1", u"s2"}));
    const std::u16string save = effectiveSaveFolder(cl, u"C:\\local\\Duskveil101");
    EXPECT_EQ(save, u"D:\\b");
    // Without a --config and with the third argument false the settings sit in the save folder;
    // true puts them in the program folder; a --config path wins over both.
    EXPECT_EQ(chooseSettingsPath(cl, u"C:\\prog", false, save), u"D:\\b\\settings.ini");
    EXPECT_EQ(chooseSettingsPath(cl, u"C:\\prog", true, save), u"C:\\prog\\settings.ini");
    cl.configPath = u"E:\\mine.ini";
    EXPECT_EQ(chooseSettingsPath(cl, u"C:\\prog", true, save), u"E:\\mine.ini");
    // An empty --save-dir value (given last) keeps the default save folder.
    CommandLine empty = parse({u"--save-dir"});
    EXPECT_EQ(effectiveSaveFolder(empty, u"C:\\local\\Duskveil101"), u"C:\\local\\Duskveil101");
    // An empty --config value falls back to the save folder.
    EXPECT_EQ(chooseSettingsPath(parse({u"--config"}), u"C:\\prog", false, u"C:\\s"),
              u"C:\\s\\settings.ini");
}

// The usage text starts with its title line, lists --config, ends with the F1 hint, has 12 line
// ends and does not mention --log.
TEST(CommandLine, UsageText) {
    const std::u16string& t = usageText();
    EXPECT_EQ(t.substr(0, 25), u"Duskveil (desktop port)\n\n");
    EXPECT_NE(t.find(u"\n--config FILE     settings file (default: settings.ini beside the "
                     u"program, else in %LOCALAPPDATA%\\Duskveil101)\n"),
              std::u16string::npos);
    EXPECT_EQ(t.substr(t.size() - 36), u"\n\nPress F1 in the game for controls.");
    EXPECT_EQ(std::count(t.begin(), t.end(), u'\n'), 12);
    EXPECT_EQ(t.find(u"--log"), std::u16string::npos);
}
