// The launcher program under Wine and the X server, driven like a user:
// xdotool clicks Play, the stub game program records its command line, and
// the launcher stays hidden until the game has ended; and a new user's first
// use with the real game program, where the question about an unverified
// build comes once. Needs the Windows build (DKV_WINDOWS_BUILD_DIR), an X
// display and a Wine prefix, as scripts/test.sh provides them; skipped
// otherwise.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

namespace {

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

Geometry geometryOf(const std::string& window) {
    std::string shell;
    jartest::run("xdotool getwindowgeometry --shell " + window + " 2>/dev/null", &shell);
    return {shellValue(shell, "X"), shellValue(shell, "Y"), shellValue(shell, "WIDTH"), shellValue(shell, "HEIGHT")};
}

std::vector<std::string> visibleWindows(const std::string& title) {
    std::string out;
    jartest::run("xdotool search --onlyvisible --name " + dkv::test::shellQuote(title) + " 2>/dev/null", &out);
    std::vector<std::string> ids;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (!trim(line).empty()) ids.push_back(trim(line));
    }
    return ids;
}

// Clicks the point (x, y) of the launcher's client area (760 x 815 at 96
// dpi; any frame the X window carries is centred horizontally and lies
// above the client area).
void clickLauncher(const std::string& window, int x, int y) {
    const Geometry g = geometryOf(window);
    const int dx = (g.width - 760) / 2, dy = g.height - 815 - dx;
    jartest::run("xdotool mousemove --sync " + std::to_string(g.x + dx + x) + " " + std::to_string(g.y + dy + y) +
                 " sleep 0.3 click 1");
}

// The buttons' centres (see the launcher's layout at 96 dpi).
constexpr int kChooseX = 564 + 80, kChooseY = 567 + 32 + 15;
constexpr int kPlayX = 564 + 80, kPlayY = 567 + 84 + 22;

// What came up titled "Duskveil" (the game window's title and its message
// boxes'): the window, and whether it is the game's (a message box is far
// smaller). Empty when nothing came within the time.
struct GameSide {
    std::string window;
    bool isGame = false;
};
GameSide waitForGameSide(int seconds) {
    GameSide found;
    waitFor(
        [&] {
            for (const std::string& id : visibleWindows("^Duskveil$")) {
                const Geometry g = geometryOf(id);
                if (g.height <= 0) continue;
                found = {id, g.height >= 480};
                return true;
            }
            return false;
        },
        seconds);
    return found;
}

// Gives the window the keyboard focus (there is no window manager to
// activate it).
void focusOn(const std::string& window) {
    jartest::run("xdotool mousemove --window " + window + " 20 20 windowfocus --sync " + window + " 2>/dev/null");
}

void closeWindow(const std::string& window) {
    focusOn(window);
    jartest::run("xdotool key --clearmodifiers alt+F4");
}

}  // namespace

// A new user (a fresh Wine prefix) installs an unverified JAR in the
// launcher and says Yes once; Play, a later start of the game on its own and
// a later Play in a new launcher then run the game without asking again.
TEST(LauncherUnderWine, ANewUserIsAskedOnceAboutAnUnverifiedBuild) {
    const fs::path build = dkv::test::windowsBuildDir();
    const fs::path launcher = build / "Duskveil.exe", game = build / "dusk_veil.exe", jar = build / "sample.jar";
    const std::string missing = dkv::test::windowTestMissing(launcher, {"xdotool", "wine", "sha256sum", "import"});
    if (!missing.empty()) GTEST_SKIP() << missing;
    if (!fs::exists(game) || !fs::exists(jar)) GTEST_SKIP() << "Windows build incomplete";
    ASSERT_TRUE(visibleLauncherWindow().empty()) << "another launcher window is open";
    ASSERT_TRUE(visibleWindows("^Duskveil$").empty()) << "another game window is open";

    const fs::path dir = fs::path(DKV_BINARY_DIR) / "first-use";
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "downloads");
    fs::copy_file(launcher, dir / "Duskveil.exe");
    fs::copy_file(game, dir / "bin" / "dusk_veil.exe");
    fs::copy_file(jar, dir / "downloads" / "mine.jar");
    const fs::path prefix = fs::path(DKV_BINARY_DIR) / "first-use-wineprefix";
    fs::remove_all(prefix);  // a new user: nothing kept from an earlier run
    const std::string env = dkv::test::wineEnv(dkv::test::ownWinePrefix("first-use-wineprefix"));
    auto start = [&](const std::string& program) {
        return std::system(("cd " + dkv::test::shellQuote(dir.string()) + " && (" + env + "wine " + program +
                            " >/dev/null 2>&1 </dev/null &)")
                               .c_str());
    };
    const fs::path shots = fs::path(DKV_BINARY_DIR) / "first-use-shots";
    fs::create_directories(shots);

    // The launcher: "Choose file..." and the JAR typed into the file dialog.
    ASSERT_EQ(start("Duskveil.exe"), 0);
    std::string window;
    ASSERT_TRUE(waitFor([&] { return !(window = visibleLauncherWindow()).empty(); }, 90)) << "no launcher window";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    clickLauncher(window, kChooseX, kChooseY);
    std::string fileDialog;
    ASSERT_TRUE(waitFor(
        [&] {
            const auto ids = visibleWindows("^Select your Duskveil .jar$");
            if (!ids.empty()) fileDialog = ids.front();
            return !fileDialog.empty();
        },
        30))
        << "no file dialog";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    focusOn(fileDialog);
    jartest::run("xdotool type --delay 30 " +
                 dkv::test::shellQuote(dkv::test::winPath(dir / "downloads" / "mine.jar")) +
                 "; sleep 0.3; xdotool key Return");

    // The one question: a second, small window of the launcher's title.
    std::string question;
    ASSERT_TRUE(waitFor(
        [&] {
            for (const std::string& id : visibleWindows("^Duskveil Rekindled$")) {
                if (id != window) question = id;
            }
            return !question.empty();
        },
        30))
        << "no question about the unverified build";
    dkv::test::screenshotWindow("root", shots / "question.png");
    focusOn(question);
    jartest::run("xdotool key Return");  // Yes, the default button
    ASSERT_TRUE(waitFor([&] { return fs::exists(dir / "game" / "Duskveil.jar"); }, 20)) << "nothing installed";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // The Yes is kept in the new user's folder, by the file's digest.
    std::string consentFiles, digest;
    jartest::run("find " + dkv::test::shellQuote(prefix.string() + "/drive_c/users") +
                     " -path '*Duskveil101/accepted-builds.txt'",
                 &consentFiles);
    jartest::run("sha256sum " + dkv::test::shellQuote((dir / "downloads" / "mine.jar").string()), &digest);
    ASSERT_FALSE(trim(consentFiles).empty()) << "no consent file";
    std::ifstream consentIn(trim(consentFiles));
    std::string listed;
    std::getline(consentIn, listed);
    EXPECT_EQ(listed, digest.substr(0, 64));

    // Play, and later starts: the game window comes with no question.
    auto playsWithoutAsking = [&](const char* when) {
        const GameSide side = waitForGameSide(90);
        ASSERT_FALSE(side.window.empty()) << when << ": the game did not start";
        dkv::test::screenshotWindow("root", shots / (std::string(when) + ".png"));
        EXPECT_TRUE(side.isGame) << when << ": asked again";
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        closeWindow(side.window);
        EXPECT_TRUE(waitFor([] { return visibleWindows("^Duskveil$").empty(); }, 30)) << when;
    };
    clickLauncher(window, kPlayX, kPlayY);
    playsWithoutAsking("play");
    ASSERT_TRUE(waitFor([&] { return !visibleLauncherWindow().empty(); }, 30)) << "the launcher did not come back";
    closeWindow(window);
    ASSERT_TRUE(waitFor([] { return visibleLauncherWindow().empty(); }, 30));

    ASSERT_EQ(start("bin/dusk_veil.exe"), 0);
    playsWithoutAsking("game-alone");

    ASSERT_EQ(start("Duskveil.exe"), 0);
    ASSERT_TRUE(waitFor([&] { return !(window = visibleLauncherWindow()).empty(); }, 90)) << "no launcher window";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    clickLauncher(window, kPlayX, kPlayY);
    playsWithoutAsking("play-again");
    ASSERT_TRUE(waitFor([&] { return !visibleLauncherWindow().empty(); }, 30));
    closeWindow(visibleLauncherWindow());
    dkv::test::waitForWineServer(env);
}

namespace {

// Counts the lines of Wine's message box trace that hold the text.
int traced(const std::string& trace, const std::string& text) {
    int n = 0;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("msgbox") != std::string::npos && line.find(text) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace

// A new user whose consent file cannot be written (a folder stands at its
// name) starts the game with a JAR of another build beside it: each start
// asks the question (adding that the file cannot be read), takes the Yes,
// names the file that could not be written once, and plays; it never says
// that the game's data is missing.
TEST(GameUnderWine, AConsentFileThatCannotBeWrittenIsNamedOncePerStart) {
    const fs::path build = dkv::test::windowsBuildDir();
    const fs::path game = build / "dusk_veil.exe", jar = build / "sample.jar";
    const std::string missing = dkv::test::windowTestMissing(game, {"xdotool", "wine"});
    if (!missing.empty()) GTEST_SKIP() << missing;
    if (!fs::exists(jar)) GTEST_SKIP() << "Windows build incomplete";
    ASSERT_TRUE(visibleWindows("^Duskveil$").empty()) << "another game window is open";

    const fs::path dir = fs::path(DKV_BINARY_DIR) / "consent-unwritable";
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    fs::copy_file(game, dir / "bin" / "dusk_veil.exe");
    fs::copy_file(jar, dir / "bin" / "mine.jar");
    const fs::path prefix = fs::path(DKV_BINARY_DIR) / "consent-unwritable-wineprefix";
    fs::remove_all(prefix);  // a new user
    const std::string env = dkv::test::wineEnv(dkv::test::ownWinePrefix("consent-unwritable-wineprefix"));
    ASSERT_EQ(std::system((env + "wine cmd /c exit </dev/null >/dev/null 2>&1").c_str()), 0);
    dkv::test::waitForWineServer(env);
    std::string local;
    jartest::run("find " + dkv::test::shellQuote(prefix.string() + "/drive_c/users") +
                     " -maxdepth 3 -type d -path '*/AppData/Local' ! -path '*/Public/*'",
                 &local);
    local = trim(local);
    ASSERT_FALSE(local.empty()) << "no per-user folder in the prefix";
    const fs::path consent = fs::path(local) / "Duskveil101" / "accepted-builds.txt";
    fs::create_directories(consent);

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const fs::path out = dir / ("wine-" + std::to_string(start) + ".txt");
        const std::string command = "cd " + dkv::test::shellQuote((dir / "bin").string()) + " && " + env +
                                    "WINEDEBUG=-all,+msgbox timeout 180 wine dusk_veil.exe --config settings.ini "
                                    "--windowed --scale 2 --no-focus-pause >" +
                                    dkv::test::shellQuote(out.string()) + " 2>&1 </dev/null";
        int status = -1;
        std::thread program([&] { status = std::system(command.c_str()); });
        // Every small window titled "Duskveil" (a message box) gets Return
        // (Yes, OK); the game's window ends the run.
        bool played = false;
        int boxes = 0;
        for (int step = 0; step < 6 && !played; ++step) {
            const GameSide side = waitForGameSide(90);
            if (side.window.empty()) break;
            if (side.isGame) {
                played = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                closeWindow(side.window);
                break;
            }
            ++boxes;
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            focusOn(side.window);
            jartest::run("xdotool key Return");
            waitFor([&] { return geometryOf(side.window).height <= 0; }, 20);
        }
        if (!played) jartest::run("xdotool search --name '^Duskveil$' windowkill 2>/dev/null");
        program.join();
        const std::string trace = dkv::test::readTextFile(out);
        EXPECT_TRUE(played) << "the game did not start\n" << trace;
        EXPECT_EQ(boxes, 2) << trace;
        // (Wine's trace cuts a long text short: the question's last lines,
        // which say that the file cannot be read, are checked natively.)
        EXPECT_EQ(traced(trace, "This JAR is not the verified build"), 1) << trace;
        EXPECT_EQ(traced(trace, "Your answer could not be kept"), 1) << trace;
        EXPECT_EQ(traced(trace, "Duskveil101\\\\accepted-builds.txt\\nYou will be asked again"), 1) << trace;
        EXPECT_EQ(traced(trace, "not included"), 0) << trace;
        EXPECT_TRUE(fs::is_directory(consent));
        dkv::test::waitForWineServer(env);
    }
}
