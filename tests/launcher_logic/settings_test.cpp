/*
 * Checks how launcher settings text becomes a LauncherSettings value and back. It starts from the
 * defaults (scale 3, not fullscreen) and covers rejected values, line endings, comments and
 * trimming. It also covers the fixed five-line output, round trips, and how a stored jar path is
 * resolved against the install folder.
 */
#include <gtest/gtest.h>

#include "launcher/launcher_settings.h"

using namespace dkv::launcher;

TEST(LauncherSettings, ScaleAndFullscreenValues) {
    struct Case {
        const char* text;
        int scale;
        bool fullscreen;
    };
    // The cases show that an accepted scale keeps its leading digits ("2abc" gives 2) and allows a
    // "+" sign. A value out of range, signed negative, empty or overflowing leaves the default or
    // the previous good value. Fullscreen is true only for the exact text "1" or "true", and a
    // later line overrides an earlier one.
    const Case cases[] = {
        {"", 3, false},
        {"scale=0", 3, false},
        {"scale=9", 3, false},
        {"scale=x", 3, false},
        {"scale=", 3, false},
        {"scale=2abc", 2, false},
        {"scale=  5  ", 5, false},
        {"scale=-2", 3, false},
        {"scale=+4", 4, false},
        {"scale=99999999999999999999", 3, false},
        {"scale=1\nscale=8", 8, false},
        {"scale=2\nscale=0", 2, false},  // a bad later value keeps the earlier one
        {"fullscreen=1", 3, true},
        {"fullscreen=true", 3, true},
        {"fullscreen=TRUE", 3, false},
        {"fullscreen=yes", 3, false},
        {"fullscreen=1\nfullscreen=0", 3, false},
        {"Scale=2\nFULLSCREEN=1", 3, false},  // keys are case-sensitive
    };
    for (const Case& c : cases) {
        const LauncherSettings s = parseLauncherSettings(c.text);
        EXPECT_EQ(s.scale, c.scale) << c.text;
        EXPECT_EQ(s.fullscreen, c.fullscreen) << c.text;
    }
}

TEST(LauncherSettings, LineEndsCommentsAndSpacesAroundTheEqualsSign) {
    const char* lf = "# comment\njar=game/Duskveil.jar\nscale=2\nfullscreen=1\n";
    // This CRLF variant adds a blank line of spaces, a commented-out key, spaces around the key
    // and the "=" sign, a line with no "=" that is skipped, and a last line with no line end.
    const char* crlf = "  \r\n#x=1\r\n jar = game/Duskveil.jar \r\nscale = 2\r\nnoequals\r\nfullscreen =1";
    for (const char* text : {lf, crlf}) {
        const LauncherSettings s = parseLauncherSettings(text);
        EXPECT_EQ(s.jar, "game/Duskveil.jar") << text;
        EXPECT_EQ(s.scale, 2) << text;
        EXPECT_TRUE(s.fullscreen) << text;
    }
    // Only spaces, TAB, CR and LF are trimmed; a value keeps its inner "=".
    EXPECT_EQ(parseLauncherSettings("jar=\t\vC:/a=b.jar\t").jar, "\vC:/a=b.jar");
}

TEST(LauncherSettings, WritesTheFiveLinesAndDropsUnknownKeys) {
    // The unknown key "colour" and the user's comment are not written back. The jar path's
    // backslashes come out as forward slashes, and every line ends in CRLF.
    LauncherSettings s = parseLauncherSettings("# mine\ncolour=red\njar=C:\\Games\\d.jar\nscale=2\nfullscreen=1\n");
    EXPECT_EQ(formatLauncherSettings(s),
              "# Duskveil Rekindled launcher settings.\r\n"
              "# Rewritten by the launcher; hand-edits to known keys are kept.\r\n"
              "jar=C:/Games/d.jar\r\n"
              "scale=2\r\n"
              "fullscreen=1\r\n");
}

TEST(LauncherSettings, RoundTripKeepsEveryValue) {
    for (int scale = 1; scale <= 8; ++scale) {
        for (bool fullscreen : {false, true}) {
            LauncherSettings s;
            // A path with spaces and a non-ASCII letter must survive formatting and parsing,
            // across all 16 combinations of scale 1 to 8 and both fullscreen values.
            s.jar = "D:/My Games/Dusk veil é.jar";
            s.scale = scale;
            s.fullscreen = fullscreen;
            const LauncherSettings back = parseLauncherSettings(formatLauncherSettings(s));
            EXPECT_EQ(back.jar, s.jar);
            EXPECT_EQ(back.scale, scale);
            EXPECT_EQ(back.fullscreen, fullscreen);
        }
    }
}

TEST(LauncherSettings, TrimKeepsOtherControlCharacters) {
    std::string t = " \t\r\n\x01x y\x1f\n\r ";
    trimInPlace(t);
    EXPECT_EQ(t, "\x01x y\x1f");
    std::string blank = " \t\r\n";
    trimInPlace(blank);
    EXPECT_EQ(blank, "");
}

TEST(LauncherSettings, ResolvesStoredJarPaths) {
    struct Case {
        const char* folder;
        const char* jar;
        const char* resolved;
    };
    // In these cases an empty jar gives an empty result, and a relative jar is joined to the
    // folder without doubling a trailing backslash. Drive and UNC paths are kept with '/' turned
    // into '\'. A rooted path without a drive takes the folder's root, which is either its drive
    // or its \\server\share.
    const Case cases[] = {
        {"C:\\Duskveil", "", ""},
        {"C:\\Duskveil", "game/Duskveil.jar", "C:\\Duskveil\\game\\Duskveil.jar"},
        {"C:\\Duskveil\\", "game/Duskveil.jar", "C:\\Duskveil\\game\\Duskveil.jar"},
        {"C:\\Duskveil", "D:/Games/d.jar", "D:\\Games\\d.jar"},
        {"C:\\Duskveil", "d:\\Games\\d.jar", "d:\\Games\\d.jar"},
        {"C:\\Duskveil", "//server/share/d.jar", "\\\\server\\share\\d.jar"},
        {"C:\\Duskveil", "/Games/d.jar", "C:\\Games\\d.jar"},  // the folder's drive
        {"\\\\srv\\share\\Duskveil", "\\Games\\d.jar", "\\\\srv\\share\\Games\\d.jar"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveJarPath(c.folder, c.jar), c.resolved) << c.folder << " + " << c.jar;
    }
}
