// Starting the game: the stub game program records the command line it got.
#include <gtest/gtest.h>

#include "launcher_win_support.h"

using namespace dkv::launcher;

namespace {

// Each test gets a scratch folder named after the test, holding sample.jar copied to
// game\Duskveil.jar; the app's folder, settings path and relative forward-slash jar setting all
// point into it.
class LauncherPlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (launchertest::sampleDigest().empty()) GTEST_SKIP() << "no sample.jar";
        dir_ = launchertest::scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
        app_.folder = dir_;
        app_.settingsPath = dir_ + "\\launcher.cfg";
        CreateDirectoryW(launchertest::w(dir_ + "\\game").c_str(), nullptr);
        ASSERT_TRUE(launchertest::copyFile(launchertest::sampleJar(), dir_ + "\\game\\Duskveil.jar"));
        app_.settings.jar = "game/Duskveil.jar";
    }
    void TearDown() override {
        // Clears the stub's exit code so it does not carry over into later tests in the same
        // process.
        SetEnvironmentVariableW(L"DKV_STUB_EXIT", nullptr);
    }
    // The stub writes stub-record.txt into its working folder: its command line on the first line,
    // then that folder on the second.
    std::string record(const std::string& folder) { return launchertest::readText(folder + "\\stub-record.txt"); }
    std::string dir_;
    LauncherApp app_;
};

}  // namespace

TEST_F(LauncherPlay, CommandLineAndTheCopyInBinWins) {
    CreateDirectoryW(launchertest::w(dir_ + "\\bin").c_str(), nullptr);
    ASSERT_TRUE(launchertest::copyFile(launchertest::stubGame(), dir_ + "\\bin\\dusk_veil.exe"));
    ASSERT_TRUE(launchertest::copyFile(launchertest::stubGame(), dir_ + "\\dusk_veil.exe"));
    // With copies both in bin and at the top of the folder, findGameProgram picks the one in bin.
    EXPECT_EQ(findGameProgram(dir_), dir_ + "\\bin\\dusk_veil.exe");
    playGame(app_);
    const std::string exe = dir_ + "\\bin\\dusk_veil.exe";
    const std::string jar = dir_ + "\\game\\Duskveil.jar";
    // Default settings give scale 3 and windowed; the second record line shows the game ran with
    // bin as its working folder.
    EXPECT_EQ(record(dir_ + "\\bin"),
              "\"" + exe + "\" --jar \"" + jar + "\" --scale 3 --windowed\n" + dir_ + "\\bin\n");
    // The top-level copy was not started.
    EXPECT_FALSE(launchertest::exists(dir_ + "\\stub-record.txt"));
    EXPECT_EQ(app_.statusText, u"Welcome back.");
    EXPECT_EQ(app_.statusColour, kNeutralColour);
    // Fullscreen still passes the stored scale.
    app_.settings.scale = 2;
    app_.settings.fullscreen = true;
    playGame(app_);
    // Only the first line, the command line, is compared.
    EXPECT_EQ(record(dir_ + "\\bin").substr(0, record(dir_ + "\\bin").find('\n')),
              "\"" + exe + "\" --jar \"" + jar + "\" --scale 2 --fullscreen");
}

TEST_F(LauncherPlay, ExitCodeShownUnsigned) {
    ASSERT_TRUE(launchertest::copyFile(launchertest::stubGame(), dir_ + "\\dusk_veil.exe"));
    // The code is above INT_MAX, so the status text must print it as an unsigned decimal, not a
    // negative number.
    SetEnvironmentVariableW(L"DKV_STUB_EXIT", L"3221225477");
    playGame(app_);
    EXPECT_EQ(app_.statusText, u"The game closed with an error (exit code 3221225477).");
    EXPECT_EQ(app_.statusColour, kErrorColour);
    // The game still ran with its default arguments.
    EXPECT_NE(record(dir_).find("--windowed"), std::string::npos);
}

// The game ends with code 3 after the player declined the unverified
// build it asked about: a plain line, not an error.
TEST_F(LauncherPlay, ADeclinedBuildIsNoError) {
    ASSERT_TRUE(launchertest::copyFile(launchertest::stubGame(), dir_ + "\\dusk_veil.exe"));
    SetEnvironmentVariableW(L"DKV_STUB_EXIT", L"3");
    playGame(app_);
    EXPECT_EQ(app_.statusText, u"Nothing was played: you did not accept the unverified game file.");
    EXPECT_EQ(app_.statusColour, kNeutralColour);
}

TEST_F(LauncherPlay, MissingGameProgramOrJar) {
    // No dusk_veil.exe exists yet, so this first call stops before the jar is looked at.
    playGame(app_);
    EXPECT_EQ(app_.statusText,
              u"dusk_veil.exe is missing from this folder; the install looks incomplete. Re-extract the download.");
    ASSERT_TRUE(launchertest::copyFile(launchertest::stubGame(), dir_ + "\\dusk_veil.exe"));
    DeleteFileW(launchertest::w(dir_ + "\\game\\Duskveil.jar").c_str());
    // jarUsable is set first so the test shows playGame clearing it when the jar file is gone.
    app_.jarUsable = true;
    playGame(app_);
    EXPECT_FALSE(app_.jarUsable);
    EXPECT_EQ(app_.statusText, u"The game file is missing or damaged. Choose your .jar again.");
    // The stub was never started in either case.
    EXPECT_FALSE(launchertest::exists(dir_ + "\\stub-record.txt"));
}
