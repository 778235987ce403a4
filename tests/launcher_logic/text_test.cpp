/*
 * Checks the launcher's display-text helpers. These are shortening a path in the middle, showing
 * byte counts, building the quoted game command line, turning an exit code into a status line and
 * error flag, and deriving how many characters of a path fit a given width.
 */
#include <gtest/gtest.h>

#include "launcher/launcher_text.h"

using namespace dkv::launcher;

TEST(LauncherText, EllipsizeMiddleKeepsTheStartAndTwoThirdsOfTheBudgetAtTheEnd) {
    const std::u16string path = u"C:\\Users\\someone\\Game\\Duskveil\\game\\Duskveil.jar";  // 48 characters
    ASSERT_EQ(path.size(), 48u);
    // With n = 24, the end keeps two thirds of 24, which is 16 characters (from index 32). The
    // start keeps 24 - 3 - 16 = 5 characters, with the 3 going to "...".
    const std::u16string e = ellipsizeMiddle(path, 24);
    EXPECT_EQ(e, u"C:\\Us...ame\\Duskveil.jar");
    EXPECT_EQ(e.size(), 24u);
    EXPECT_EQ(e.substr(0, 5), path.substr(0, 5));
    EXPECT_EQ(e.substr(8), path.substr(48 - 16));
    // n = 30: k = 20 at the end, 7 at the start.
    EXPECT_EQ(ellipsizeMiddle(path, 30), path.substr(0, 7) + u"..." + path.substr(28));
    // Fits, equal length, or n of 11 or less: whole.
    EXPECT_EQ(ellipsizeMiddle(path, 48), path);
    EXPECT_EQ(ellipsizeMiddle(path, 60), path);
    EXPECT_EQ(ellipsizeMiddle(path, 11), path);
    // With n = 12, the end keeps 8 characters (from index 40), leaving 12 - 3 - 8 = 1 for the
    // start.
    EXPECT_EQ(ellipsizeMiddle(path, 12), path.substr(0, 1) + u"..." + path.substr(40));
}

TEST(LauncherText, ByteSizes) {
    // Below 1048576 bytes the size is shown in whole KB rounded down (1048575 / 1024 gives 1023).
    // From there on it is shown in MB with one decimal, and there is no larger unit: 3 GiB shows
    // as 3072.0 MB.
    EXPECT_EQ(formatByteSize(0), u"0 KB");
    EXPECT_EQ(formatByteSize(500), u"0 KB");
    EXPECT_EQ(formatByteSize(1048575), u"1023 KB");
    EXPECT_EQ(formatByteSize(1048576), u"1.0 MB");
    EXPECT_EQ(formatByteSize(3 * 1048576 / 2), u"1.5 MB");
    EXPECT_EQ(formatByteSize(uint64_t(3) << 30), u"3072.0 MB");
}

TEST(LauncherText, GameCommandLine) {
    // Both paths are quoted even when they hold no spaces, as "a.exe" shows. The flag false gives
    // --windowed and true gives --fullscreen.
    EXPECT_EQ(buildGameCommandLine(u"C:\\D v\\bin\\dusk_veil.exe", u"C:\\D v\\game\\Duskveil.jar", 3, false),
              u"\"C:\\D v\\bin\\dusk_veil.exe\" --jar \"C:\\D v\\game\\Duskveil.jar\" --scale 3 --windowed");
    EXPECT_EQ(buildGameCommandLine(u"a.exe", u"b.jar", 2, true), u"\"a.exe\" --jar \"b.jar\" --scale 2 --fullscreen");
}

TEST(LauncherText, GameEndedStatusShowsTheCodeUnsigned) {
    EXPECT_EQ(gameEndedStatus(0), u"Welcome back.");
    EXPECT_EQ(gameEndedStatus(1), u"The game closed with an error (exit code 1).");
    // The code is printed as an unsigned decimal, so 0xC0000005 appears as 3221225477 and not as a
    // negative number.
    EXPECT_EQ(gameEndedStatus(0xC0000005u), u"The game closed with an error (exit code 3221225477).");
    EXPECT_EQ(gameEndedStatus(0xFFFFFFFFu), u"The game closed with an error (exit code 4294967295).");
}

// The game ends with code 3 when the player declined the unverified build
// it asked about: a plain line, not an error.
TEST(LauncherText, GameEndedStatusTellsADeclinedBuildFromAnError) {
    struct Case {
        uint32_t code;
        const char16_t* text;
        bool error;
    };
    const Case cases[] = {
        {0, u"Welcome back.", false},
        {3, u"Nothing was played: you did not accept the unverified game file.", false},
        {1, u"The game closed with an error (exit code 1).", true},
        {2, u"The game closed with an error (exit code 2).", true},
        {0xC0000005u, u"The game closed with an error (exit code 3221225477).", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gameEndedStatus(c.code), c.text) << c.code;
        EXPECT_EQ(gameEndedWithError(c.code), c.error) << c.code;
    }
}

TEST(LauncherText, PathBudget) {
    // The results follow the quotient rounded down (174 / 7 gives 24) but never fall below 24,
    // since 10 / 7 also gives 24. A zero second argument returns the first unchanged.
    EXPECT_EQ(pathCharacterBudget(700, 7), 100);
    EXPECT_EQ(pathCharacterBudget(175, 7), 25);
    EXPECT_EQ(pathCharacterBudget(174, 7), 24);
    EXPECT_EQ(pathCharacterBudget(10, 7), 24);
    EXPECT_EQ(pathCharacterBudget(30, 0), 30);
}
