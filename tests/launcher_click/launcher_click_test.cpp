// The launcher program under Wine and the X server, driven like a user:
// xdotool clicks Play, the stub game program records its command line, and
// the launcher stays hidden until the game has ended. Needs the Windows
// build (DKV_WINDOWS_BUILD_DIR), an X display and a Wine prefix, as
// scripts/test.sh provides them; skipped otherwise.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/jar/test_util.h"
#include "tests/support/wine_session.h"

namespace fs = std::filesystem;

namespace {

std::string trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// The id of the visible launcher window, empty when there is none.
std::string visibleLauncherWindow() {
    std::string out;
    jartest::run("xdotool search --onlyvisible --name '^Duskveil Rekindled$' 2>/dev/null", &out);
    std::istringstream lines(out);
    std::string first;
    std::getline(lines, first);
    return trim(first);
}

template <typename F>
bool waitFor(F done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

int shellValue(const std::string& shell, const std::string& key) {
    const size_t at = shell.find(key + "=");
    return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + key.size() + 1);
}

}  // namespace

TEST(LauncherUnderWine, ClickingPlayStartsTheGameAndTheLauncherWaits) {
    const fs::path build = dkv::test::windowsBuildDir();
    const fs::path launcher = build / "Duskveil.exe", stub = build / "launcher_stub_game.exe",
                   jar = build / "sample.jar";
    const std::string missing = dkv::test::windowTestMissing(launcher, {"xdotool", "wine"});
    if (!missing.empty()) GTEST_SKIP() << missing;
    if (!fs::exists(stub) || !fs::exists(jar)) GTEST_SKIP() << "Windows build incomplete";
    ASSERT_TRUE(visibleLauncherWindow().empty()) << "another launcher window is open";

    const fs::path dir = fs::path(DKV_BINARY_DIR) / "launcher-click";
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "game");
    fs::copy_file(launcher, dir / "Duskveil.exe");
    fs::copy_file(stub, dir / "bin" / "dusk_veil.exe");
    fs::copy_file(jar, dir / "game" / "Duskveil.jar");
    jartest::writeFile(dir / "launcher.cfg", std::string("jar=game/Duskveil.jar\r\n"));

    const std::string pidFile = (dir / "launcher.pid").string();
    const std::string env = dkv::test::wineEnv(dkv::test::ownWinePrefix("launcher-click-wineprefix"));
    ASSERT_EQ(std::system(("cd " + dkv::test::shellQuote(dir.string()) + " && (" + env +
                           "DKV_STUB_SLEEP_MS=4000 wine Duskveil.exe >/dev/null 2>&1 </dev/null & echo $! >" +
                           dkv::test::shellQuote(pidFile) + ")")
                              .c_str()),
              0);
    std::string window;
    ASSERT_TRUE(waitFor([&] { return !(window = visibleLauncherWindow()).empty(); }, 60)) << "no launcher window";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    dkv::test::screenshotWindow("root", fs::path(DKV_BINARY_DIR) / "launcher-xvfb.png");

    // The window's client area at 96 dpi is 760 x (248 + 567); Play sits at
    // (564, 567 + 84), 160 x 44. Any frame the X window carries is centred
    // horizontally and lies above the client area.
    std::string shell;
    ASSERT_EQ(jartest::run("xdotool getwindowgeometry --shell " + window, &shell), 0);
    const int x = shellValue(shell, "X"), y = shellValue(shell, "Y"), w = shellValue(shell, "WIDTH"),
              h = shellValue(shell, "HEIGHT");
    ASSERT_GE(w, 760) << shell;
    const int dx = (w - 760) / 2, dy = h - 815 - dx;
    const int clickX = x + dx + 564 + 80, clickY = y + dy + 567 + 84 + 22;
    ASSERT_EQ(jartest::run("xdotool mousemove --sync " + std::to_string(clickX) + " " + std::to_string(clickY) +
                           " sleep 0.3 click 1"),
              0);

    const fs::path record = dir / "bin" / "stub-record.txt";
    ASSERT_TRUE(waitFor([&] { return fs::exists(record) && fs::file_size(record) > 0; }, 20)) << "the game did not start";
    // While the game runs (4 s) the launcher is hidden.
    EXPECT_TRUE(waitFor([] { return visibleLauncherWindow().empty(); }, 2));
    std::ifstream in(record);
    std::string commandLine, workingFolder;
    std::getline(in, commandLine);
    std::getline(in, workingFolder);
    EXPECT_EQ(commandLine, "\"" + dkv::test::winPath(dir / "bin" / "dusk_veil.exe") + "\" --jar \"" +
                               dkv::test::winPath(dir / "game" / "Duskveil.jar") + "\" --scale 3 --windowed");
    EXPECT_EQ(workingFolder, dkv::test::winPath(dir / "bin"));
    // After the game ends the launcher shows again.
    EXPECT_TRUE(waitFor([&] { return !visibleLauncherWindow().empty(); }, 20));

    std::string pid;
    jartest::run("cat '" + pidFile + "'", &pid);
    jartest::run("kill " + trim(pid) + " 2>/dev/null");
}
