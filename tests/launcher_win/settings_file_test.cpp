/*
 * Tests the launcher.cfg reader and writer on real files in scratch folders. A missing file, or
 * one over dkv::host::kMaxSettingsFileBytes, leaves the defaults; reading keeps known keys and
 * drops the rest; writing gives CR LF lines under a fixed header. Writes go through a .tmp file
 * that then replaces launcher.cfg, so a crash or failed write leaves the old file whole. The
 * relative jar tests show what is stored for a jar inside the install folder and how it resolves
 * back.
 */
#include <gtest/gtest.h>

#include "host/atomic_file.h"
#include "launcher_win_support.h"

using namespace dkv::launcher;

TEST(LauncherSettingsFile, MissingFileGivesDefaults) {
    const std::string dir = launchertest::scratch("cfg-missing");
    LauncherSettings s;
    s.scale = 5;
    // scale is set to 5 first so the test shows a missing file resets fields to their defaults
    // instead of leaving them, while the call returns false.
    EXPECT_FALSE(readLauncherSettings(dir + "\\launcher.cfg", s));
    EXPECT_EQ(s.scale, 3);
    EXPECT_EQ(s.jar, "");
    EXPECT_FALSE(s.fullscreen);
}

namespace {

// Sets the file's size (zeros after what it holds).
void resizeFile(const std::string& path, uint64_t size) {
    // OPEN_EXISTING needs the file that writeText made; an ASSERT_NE failure here returns from
    // this helper only, not from the test.
    HANDLE f = CreateFileW(launchertest::w(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(size);
    SetFilePointerEx(f, at, nullptr, FILE_BEGIN);
    // Growing the end of file pads with zeros, so each file is "scale=5\r\n" followed by zeros up
    // to the size.
    SetEndOfFile(f);
    CloseHandle(f);
}

}  // namespace

// launcher.cfg is read as settings files are: up to their size bound, and
// a larger file is not read at all (the defaults stay).
TEST(LauncherSettingsFile, AFileLargerThanASettingsFileIsNotRead) {
    const std::string dir = launchertest::scratch("cfg-large");
    const std::string path = dir + "\\launcher.cfg";
    const struct {
        uint64_t size;
        int scale;
    } cases[] = {{dkv::host::kMaxSettingsFileBytes, 5}, {dkv::host::kMaxSettingsFileBytes + 1, 3}};
    for (const auto& c : cases) {
        launchertest::writeText(path, "scale=5\r\n");
        resizeFile(path, c.size);
        LauncherSettings s;
        EXPECT_EQ(readLauncherSettings(path, s), c.scale == 5) << c.size;
        EXPECT_EQ(s.scale, c.scale) << c.size;
    }
}

TEST(LauncherSettingsFile, RoundTripOnDiskWithCrLfAndUnknownKeysDropped) {
    const std::string dir = launchertest::scratch("cfg-roundtrip");
    const std::string path = dir + "\\launcher.cfg";
    // Each "\\\\" in this source is two backslashes in the file. "scale=2abc" reads as 2 and
    // "fullscreen=TRUE" does not read as true; the comment and the unknown key are dropped, and on
    // writing each backslash in jar comes out as a forward slash.
    launchertest::writeText(path, "# hand\nextra=1\njar=D:\\\\x y\\\\d.jar\nscale=2abc\nfullscreen=TRUE\n");
    LauncherSettings s;
    ASSERT_TRUE(readLauncherSettings(path, s));
    EXPECT_EQ(s.scale, 2);
    EXPECT_FALSE(s.fullscreen);
    s.fullscreen = true;
    ASSERT_TRUE(writeLauncherSettings(path, s));
    EXPECT_EQ(launchertest::readText(path),
              "# Duskveil Rekindled launcher settings.\r\n"
              "# Rewritten by the launcher; hand-edits to known keys are kept.\r\n"
              "jar=D://x y//d.jar\r\nscale=2\r\nfullscreen=1\r\n");
    LauncherSettings back;
    ASSERT_TRUE(readLauncherSettings(path, back));
    EXPECT_EQ(back.jar, "D://x y//d.jar");
    EXPECT_EQ(back.scale, 2);
    EXPECT_TRUE(back.fullscreen);
    // No .tmp file is left after a successful write.
    EXPECT_FALSE(launchertest::exists(path + ".tmp"));
}

TEST(LauncherSettingsFile, CrashBetweenWriteAndReplaceLeavesTheOldFileWhole) {
    const std::string dir = launchertest::scratch("cfg-crash");
    const std::string path = dir + "\\launcher.cfg";
    LauncherSettings old;
    old.jar = "game/Duskveil.jar";
    old.scale = 2;
    ASSERT_TRUE(writeLauncherSettings(path, old));
    const std::string before = launchertest::readText(path);
    LauncherSettings next = old;
    next.scale = 4;
    next.fullscreen = true;
    // The temporary file is written, then the program "dies" before the move.
    ASSERT_TRUE(writeLauncherSettingsTemp(path, next));
    EXPECT_EQ(launchertest::readText(path), before);
    LauncherSettings read;
    ASSERT_TRUE(readLauncherSettings(path, read));
    EXPECT_EQ(read.scale, 2);
    EXPECT_FALSE(read.fullscreen);
    // The next full write replaces both.
    ASSERT_TRUE(writeLauncherSettings(path, next));
    ASSERT_TRUE(readLauncherSettings(path, read));
    EXPECT_EQ(read.scale, 4);
    EXPECT_FALSE(launchertest::exists(path + ".tmp"));
}

TEST(LauncherSettingsFile, AFailedWriteKeepsTheOldFile) {
    const std::string dir = launchertest::scratch("cfg-blocked");
    const std::string path = dir + "\\launcher.cfg";
    launchertest::writeText(path, "scale=2\r\n");
    // A folder named path + ".tmp" makes creating the temporary file fail, so the write returns
    // false and launcher.cfg keeps its bytes.
    CreateDirectoryW(launchertest::w(path + ".tmp").c_str(), nullptr);  // the temporary file cannot be made
    LauncherSettings s;
    s.scale = 5;
    EXPECT_FALSE(writeLauncherSettings(path, s));
    EXPECT_EQ(launchertest::readText(path), "scale=2\r\n");
}

TEST(LauncherSettingsFile, RelativeJarPathInsideAndOutsideTheFolder) {
    const std::string dir = launchertest::scratch("cfg-relative");
    const std::string inside = dir + "\\game\\Duskveil.jar";
    CreateDirectoryW(launchertest::w(dir + "\\game").c_str(), nullptr);
    launchertest::writeText(inside, "x");
    EXPECT_EQ(relativeJarPath(dir, inside), "game\\Duskveil.jar");
    const std::string outsideDir = launchertest::scratch("cfg-relative-out");
    const std::string outside = outsideDir + "\\other.jar";
    launchertest::writeText(outside, "x");
    // A jar outside the folder, or one that does not exist, keeps its absolute path; an empty path
    // stays empty.
    EXPECT_EQ(relativeJarPath(dir, outside), outside);
    EXPECT_EQ(relativeJarPath(dir, dir + "\\missing.jar"), dir + "\\missing.jar");
    EXPECT_EQ(relativeJarPath(dir, ""), "");
    // Stored with forward slashes, it resolves back to the installed copy.
    LauncherSettings s;
    s.jar = relativeJarPath(dir, inside);
    // Formatting stores the relative backslash path with forward slashes, and resolveJarPath joins
    // it back onto dir with backslashes.
    EXPECT_EQ(parseLauncherSettings(formatLauncherSettings(s)).jar, "game/Duskveil.jar");
    EXPECT_EQ(resolveJarPath(dir, "game/Duskveil.jar"), inside);
}
