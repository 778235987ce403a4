// dusk_veil.exe as a child process on the generated sample data: window
// size and logical width, Alt+Enter, tick rate, files written at exit, the
// save folder, the JAR path and the MIDI message. Under Xvfb without a
// window manager the work area is the whole screen.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/window_geometry.h"
#include "host/win32/build_consent_win32.h"
#include "host/win32/file_system_win32.h"
#include "tests/game_win/game_win_support.h"

using namespace gamewin;
using dkv::host::joinPath;
using dkv::host::pathExists;
using dkv::host::winText;

namespace {

const std::u16string& sampleData() {
    static const std::u16string path = winPath(DKV_SAMPLE_DATA_DIR);
    return path;
}

std::vector<std::u16string> baseArgs(const std::u16string& dir) {
    return {u"--config", joinPath(dir, u"settings.ini"), u"--log", joinPath(dir, u"game.log")};
}

std::vector<std::u16string> withArgs(std::vector<std::u16string> a, std::initializer_list<std::u16string> more) {
    a.insert(a.end(), more);
    return a;
}

bool waitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (GetTickCount64() < end) {
        if (condition()) return true;
        Sleep(20);
    }
    return condition();
}

// "display: logical width W for client CWxCH" -> W (the last such line).
int lastLogicalWidth(const std::vector<std::string>& ls) {
    int width = -1;
    for (const std::string& l : ls) {
        int w = 0, cw = 0, ch = 0;
        if (std::sscanf(l.c_str(), "display: logical width %d for client %dx%d", &w, &cw, &ch) == 3) width = w;
    }
    return width;
}

int countPrefixed(const std::vector<std::string>& ls, const std::string& prefix) {
    return static_cast<int>(std::count_if(ls.begin(), ls.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST(GameProgram, RunsTicksAtTheNativeRateAndWritesItsFilesOnClose) {
    if (!pathExists(sampleData())) GTEST_SKIP() << "the generated sample data set is missing";
    const std::u16string dir = scratchFolder("program_run");
    // One release of the star key per tick for 200 ticks (harmless to the game).
    std::string script;
    for (int t = 0; t < 200; ++t) script += std::to_string(t) + " - 42\n";
    ASSERT_TRUE(dkv::host::writeFileAtomic(dkv::host::toFilePath(joinPath(dir, u"script.txt")), script));
    const std::u16string saves = dir + u"\\saves\\deep\\er";

    GameProcess game(withArgs(baseArgs(dir), {u"--data", sampleData(), u"--fps", u"native", u"--autoplay",
                                              joinPath(dir, u"script.txt"), u"--save-dir", saves}));
    ASSERT_TRUE(game.started());
    HWND window = game.waitForWindow(30000);
    ASSERT_NE(window, nullptr);

    // The first window: 569 x 320 times the scale that fits the work area.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const dkv::host::Size expected = dkv::host::initialClientSize(0, 3, work.right - work.left, work.bottom - work.top);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, expected.width);
    EXPECT_EQ(client.bottom, expected.height);

    // The main loop starts after the data has loaded, which on a busy
    // machine may be long after the window shows: its first drawn frame
    // (the window stays black until then) says the loop runs, and from
    // there it runs 3 s before the window is closed.
    const auto drawn = [&] {
        const ClientShot shot = captureClient(window);
        return std::any_of(shot.pixels.begin(), shot.pixels.end(), [](uint32_t p) { return p != 0; });
    };
    ASSERT_TRUE(waitFor(drawn, 300000)) << "the game drew no frame";
    Sleep(3000);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.waitForExit(30000), 0);

    const std::vector<std::string> log = lines(readText(joinPath(dir, u"game.log")));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(lastLogicalWidth(log), dkv::host::autoLogicalWidth(0, expected.width, expected.height));
    EXPECT_TRUE(contains(log, "game data: folder "));

    long long ticks = -1;
    double seconds = 0;
    for (const std::string& l : log) std::sscanf(l.c_str(), "main loop: %lld ticks in %lf s", &ticks, &seconds);
    ASSERT_GE(ticks, 0) << "no main-loop line in the log";
    EXPECT_GE(seconds, 2.9);
    // 20 ticks a second; a fifth either way leaves room for a busy machine
    // and still tells a wrong tick length (10 or 40 a second) apart.
    EXPECT_NEAR(static_cast<double>(ticks), 20.0 * seconds, 4.0 * seconds) << ticks << " ticks in " << seconds << " s";
    // Every tick that ran applied its autoplay event.
    long long applied = -1, total = -1;
    for (const std::string& l : log) std::sscanf(l.c_str(), "autoplay: %lld of %lld events applied", &applied, &total);
    EXPECT_EQ(total, 200);
    EXPECT_EQ(applied, std::min<long long>(ticks, 200));

    long long read = -1, missing = -1;
    for (const std::string& l : log) std::sscanf(l.c_str(), "resources: %lld read, %lld missing", &read, &missing);
    EXPECT_GT(read, 0);

    const std::string ini = readText(joinPath(dir, u"settings.ini"));
    EXPECT_NE(ini.find("[keyboard]"), std::string::npos);
    EXPECT_NE(ini.find("fps=native"), std::string::npos);
    EXPECT_TRUE(dkv::host::isFolderPath(saves));
    EXPECT_FALSE(contains(log, "save folder: "));
}

// The host's per-event lines (each automatic width change, each autoplay
// event) stay out of the --log file, so a flood of them cannot push out the
// lines that follow: only the start-up width line and the shut-down summary.
TEST(GameProgram, PerEventHostLinesStayOutOfTheLogFile) {
    if (!pathExists(sampleData())) GTEST_SKIP() << "the generated sample data set is missing";
    const std::u16string dir = scratchFolder("program_log_flood");
    // Forty releases of the star key per tick: the events of the first 50
    // ticks alone outnumber the 2000 lines the log keeps.
    constexpr int kEventsPerTick = 40, kScriptTicks = 210;
    std::string script;
    for (int t = 0; t < kScriptTicks; ++t) {
        for (int k = 0; k < kEventsPerTick; ++k) script += std::to_string(t) + " - 42\n";
    }
    ASSERT_TRUE(dkv::host::writeFileAtomic(dkv::host::toFilePath(joinPath(dir, u"script.txt")), script));
    GameProcess game(withArgs(baseArgs(dir), {u"--data", sampleData(), u"--fps", u"native", u"--autoplay",
                                              joinPath(dir, u"script.txt")}));
    ASSERT_TRUE(game.started());
    HWND window = game.waitForWindow(30000);
    ASSERT_NE(window, nullptr);
    Sleep(3000);
    // Dragging the window edge: every shape gives another automatic width.
    for (int i = 0; i < 6; ++i) {
        SetWindowPos(window, nullptr, 0, 0, 500 + 60 * i, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Sleep(100);
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.waitForExit(30000), 0);

    const std::vector<std::string> log = lines(readText(joinPath(dir, u"game.log")));
    EXPECT_EQ(countPrefixed(log, "display: logical width "), 1);
    EXPECT_EQ(countPrefixed(log, "autoplay: tick "), 0);
    long long ticks = -1;
    double seconds = 0;
    for (const std::string& l : log) std::sscanf(l.c_str(), "main loop: %lld ticks in %lf s", &ticks, &seconds);
    ASSERT_GT(ticks, 0) << "no main-loop line in the log";
    EXPECT_TRUE(contains(log, "resources: "));
    long long applied = -1, total = -1;
    for (const std::string& l : log) std::sscanf(l.c_str(), "autoplay: %lld of %lld events applied", &applied, &total);
    EXPECT_EQ(total, kEventsPerTick * kScriptTicks);
    EXPECT_EQ(applied, kEventsPerTick * std::min<long long>(ticks, kScriptTicks));
}

TEST(GameProgram, AltEnterGoesFullscreenAndBackAndF6ReportsNoMidiDevice) {
    if (!pathExists(sampleData())) GTEST_SKIP() << "the generated sample data set is missing";
    const std::u16string dir = scratchFolder("program_fullscreen");
    const std::u16string localSaves = dkv::host::localAppDataFolder() + u"\\Duskveil101";
    GameProcess game(withArgs(baseArgs(dir), {u"--data", sampleData()}));
    ASSERT_TRUE(game.started());
    HWND window = game.waitForWindow(30000);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(dkv::host::isFolderPath(localSaves)) << "the save folder under local app data was not made";

    RECT framed{};
    GetWindowRect(window, &framed);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &mi));
    const LPARAM altEnter = (1 << 29) | (0x1C << 16) | 1;
    PostMessageW(window, WM_SYSKEYDOWN, VK_RETURN, altEnter);
    EXPECT_TRUE(waitFor(
        [&] {
            RECT r{};
            GetWindowRect(window, &r);
            return EqualRect(&r, &mi.rcMonitor) && (GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == 0;
        },
        10000))
        << "not fullscreen";
    // An auto-repeat of Alt+Enter does not toggle again.
    PostMessageW(window, WM_SYSKEYDOWN, VK_RETURN, altEnter | (1 << 30));
    Sleep(300);
    {
        RECT r{};
        GetWindowRect(window, &r);
        EXPECT_TRUE(EqualRect(&r, &mi.rcMonitor));
    }
    PostMessageW(window, WM_SYSKEYUP, VK_RETURN, altEnter | (1u << 30) | (1u << 31));
    PostMessageW(window, WM_SYSKEYDOWN, VK_RETURN, altEnter);
    EXPECT_TRUE(waitFor(
        [&] {
            RECT r{};
            GetWindowRect(window, &r);
            return EqualRect(&r, &framed) && (GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) != 0;
        },
        10000))
        << "not back to the framed window";

    // F6 makes the music player, which finds no MIDI device here.
    PostMessageW(window, WM_KEYDOWN, VK_F6, (0x40 << 16) | 1);
    PostMessageW(window, WM_KEYUP, VK_F6, (0x40 << 16) | 1 | (1u << 30) | (1u << 31));
    Sleep(500);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.waitForExit(30000), 0);

    const std::vector<std::string> log = lines(readText(joinPath(dir, u"game.log")));
    EXPECT_TRUE(contains(log, "music: no MIDI output device (midiOutOpen ")) << readText(joinPath(dir, u"game.log"));
    const std::string ini = readText(joinPath(dir, u"settings.ini"));
    EXPECT_NE(ini.find("mute=1"), std::string::npos);
    EXPECT_NE(ini.find("fullscreen=0"), std::string::npos);
}

TEST(GameProgram, ReadsItsResourcesFromAJarAfterTheUserAgreesOnce) {
    const std::u16string jar = winPath(std::string(DKV_BINARY_DIR) + "/sample.jar");
    if (!pathExists(jar)) GTEST_SKIP() << "the generated sample JAR is missing";
    forgetBuildConsent();
    const std::u16string dir = scratchFolder("program_jar");
    {
        GameProcess game(withArgs(baseArgs(dir), {u"--jar", jar, u"--save-dir", joinPath(dir, u"saves")}));
        ASSERT_TRUE(game.started());
        // The sample JAR is not the verified build: the program asks first.
        HWND question = game.waitForDialog(30000);
        ASSERT_NE(question, nullptr);
        SendMessageW(question, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
        HWND window = game.waitForWindow(30000);
        ASSERT_NE(window, nullptr);
        Sleep(1500);
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(game.waitForExit(30000), 0);
    }

    const std::vector<std::string> log = lines(readText(joinPath(dir, u"game.log")));
    EXPECT_TRUE(contains(log, "game data: JAR with "));
    long long read = -1, missing = -1;
    for (const std::string& l : log) std::sscanf(l.c_str(), "resources: %lld read, %lld missing", &read, &missing);
    EXPECT_GT(read, 0);
    const std::string ini = readText(joinPath(dir, u"settings.ini"));
    EXPECT_NE(ini.find("jar=" + narrow(jar)), std::string::npos);
    // The Yes is kept in the per-user folder, whatever --config and
    // --save-dir say ...
    EXPECT_EQ(readText(dkv::host::buildConsentFile()), sampleJarDigest() + "\n");

    // ... so the next start, with --jar or with the JAR settings.ini
    // remembers, goes straight to the window.
    for (const std::vector<std::u16string>& args :
         {withArgs(baseArgs(dir), {u"--jar", jar}), baseArgs(dir)}) {
        GameProcess again(args);
        ASSERT_TRUE(again.started());
        HWND window = again.waitForWindowOrDialog(30000);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(isGameWindow(window)) << "asked again";
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(again.waitForExit(30000), 0);
    }
    forgetBuildConsent();
}

// No to the question ends the program quietly: no error box, nothing
// written, and the exit code the launcher reads as "declined".
TEST(GameProgram, DecliningTheUnverifiedBuildEndsQuietly) {
    const std::u16string jar = winPath(std::string(DKV_BINARY_DIR) + "/sample.jar");
    if (!pathExists(jar)) GTEST_SKIP() << "the generated sample JAR is missing";
    forgetBuildConsent();
    const std::u16string dir = scratchFolder("program_jar_refused");
    GameProcess game(withArgs(baseArgs(dir), {u"--jar", jar}));
    ASSERT_TRUE(game.started());
    HWND question = game.waitForDialog(30000);
    ASSERT_NE(question, nullptr);
    SendMessageW(question, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
    EXPECT_EQ(game.waitForExit(10000), 3) << "another box, or another ending";
    EXPECT_FALSE(pathExists(joinPath(dir, u"settings.ini")));
    EXPECT_FALSE(pathExists(dkv::host::buildConsentFile()));
}

// One key pressed and released as real input (SendInput): the system keeps
// its key state and makes the system characters that open the window menu.
void sendKey(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
    Sleep(50);
}

bool sameShot(const ClientShot& a, const ClientShot& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Keys pressed with Alt go to the game as real key input: a key bound to
// Alt acts (here "back", which answers the sound question at the start, so
// that the screen moves on), and neither Alt alone nor Alt+Space opens a
// menu that would take the following keys (F3, the frame-rate counter,
// kept in the settings file at exit).
TEST(GameProgram, KeysWithAltOpenNoMenu) {
    if (!pathExists(sampleData())) GTEST_SKIP() << "the generated sample data set is missing";
    const std::u16string dir = scratchFolder("program_alt_keys");
    ASSERT_TRUE(dkv::host::writeFileAtomic(dkv::host::toFilePath(joinPath(dir, u"settings.ini")),
                                           std::string("[keyboard]\nback=ALT\n")));
    GameProcess game(withArgs(baseArgs(dir), {u"--data", sampleData(), u"--no-focus-pause"}));
    ASSERT_TRUE(game.started());
    HWND window = game.waitForWindow(30000);
    ASSERT_NE(window, nullptr);
    SetForegroundWindow(window);
    SetFocus(window);
    // The sound question: the screen holds still until it is answered.
    ClientShot question;
    ASSERT_TRUE(waitFor(
        [&] {
            const ClientShot a = captureClient(window);
            Sleep(700);
            question = captureClient(window);
            return !question.pixels.empty() && sameShot(a, question);
        },
        20000))
        << "the screen never held still";
    sendKey(VK_MENU, true);
    sendKey(VK_MENU, false);
    EXPECT_TRUE(waitFor([&] { return !sameShot(captureClient(window), question); }, 5000))
        << "the key bound to Alt did not act";
    sendKey(VK_MENU, true);
    sendKey(VK_SPACE, true);
    sendKey(VK_SPACE, false);
    sendKey(VK_MENU, false);
    sendKey(VK_F3, true);
    sendKey(VK_F3, false);
    Sleep(500);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.waitForExit(30000), 0);
    EXPECT_NE(readText(joinPath(dir, u"settings.ini")).find("show_fps=1"), std::string::npos);
}

// The game's own file dialog (nothing found, the information box answered
// OK) offers no "Open as read-only" choice.
TEST(GameProgram, TheFileDialogHasNoReadOnlyChoice) {
    // A copy of the program in a folder of its own: the sample JAR beside
    // the build's program would be asked about first.
    const std::u16string dir = scratchFolder("program_file_dialog");
    const std::u16string exe = joinPath(dir, u"dusk_veil.exe");
    ASSERT_TRUE(CopyFileW(dkv::host::winText(winPath(std::string(DKV_BINARY_DIR) + "/dusk_veil.exe")),
                          dkv::host::winText(exe), FALSE));
    GameProcess game(baseArgs(dir), exe);
    ASSERT_TRUE(game.started());
    HWND information = game.waitForDialog(30000);
    ASSERT_NE(information, nullptr);
    SendMessageW(information, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    HWND dialog = nullptr;
    waitFor(
        [&] {
            HWND d = game.waitForDialog(100);
            if (d != nullptr && d != information && IsWindow(d)) dialog = d;
            return dialog != nullptr;
        },
        30000);
    ASSERT_NE(dialog, nullptr) << "no file dialog";
    Sleep(500);
    const HWND readOnly = GetDlgItem(dialog, 0x410);  // the dialog's read-only check box
    ASSERT_NE(readOnly, nullptr);
    EXPECT_FALSE(IsWindowVisible(readOnly));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(game.waitForExit(30000), 1);
}

// The bands of rows holding the on-screen message's ink (each a line of
// text) in the window's top left.
int messageLines(HWND window) {
    constexpr uint32_t kInk = 0xFFDC78;  // RGB(255, 220, 120)
    const ClientShot shot = captureClient(window);
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < shot.height / 2; ++y) {
        bool ink = false;
        for (int x = 0; x < std::min(shot.width, 900) && !ink; ++x) {
            ink = shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)] == kInk;
        }
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    return bands;
}

// A first start whose save folder cannot be made shows the warning and,
// under it, the five lines of the controls help.
TEST(GameProgram, UnwritableSaveFolderIsReported) {
    if (!pathExists(sampleData())) GTEST_SKIP() << "the generated sample data set is missing";
    const std::u16string dir = scratchFolder("program_bad_saves");
    const std::u16string blocker = joinPath(dir, u"blocker");
    ASSERT_TRUE(dkv::host::writeFileAtomic(dkv::host::toFilePath(blocker), std::string_view("a file, not a folder")));
    GameProcess game(withArgs(baseArgs(dir), {u"--data", sampleData(), u"--save-dir", blocker + u"\\saves"}));
    ASSERT_TRUE(game.started());
    HWND window = game.waitForWindow(30000);
    ASSERT_NE(window, nullptr);
    Sleep(1500);
    EXPECT_EQ(messageLines(window), 6);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.waitForExit(30000), 0);
    const std::vector<std::string> log = lines(readText(joinPath(dir, u"game.log")));
    EXPECT_TRUE(contains(log, "save folder: cannot create ")) << readText(joinPath(dir, u"game.log"));
}

// A save another program holds without sharing: the game says it cannot be
// read, plays, and leaves the file as it was.
TEST(GameProgram, UnreadableSaveIsToldAndLeftAsItIs) {
    if (!pathExists(sampleData())) GTEST_SKIP() << "the generated sample data set is missing";
    const std::u16string dir = scratchFolder("program_unreadable_save");
    const std::u16string saves = joinPath(dir, u"saves");
    ASSERT_TRUE(dkv::host::createFolderTree(saves));
    const std::u16string save = joinPath(saves, u"kestrel.sav");
    ASSERT_TRUE(dkv::host::writeFileAtomic(dkv::host::toFilePath(save), std::string_view("the player's progress")));
    HANDLE held = CreateFileW(winText(save), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    GameProcess game(withArgs(baseArgs(dir), {u"--data", sampleData(), u"--save-dir", saves}));
    ASSERT_TRUE(game.started());
    HWND window = game.waitForWindow(30000);
    ASSERT_NE(window, nullptr);
    Sleep(4000);  // the boot reads the save
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.waitForExit(30000), 0);
    CloseHandle(held);
    const std::string log = readText(joinPath(dir, u"game.log"));
    EXPECT_NE(log.find("save file: The save file cannot be read (another program is using it):\n" +
                       narrow(save) + "\nThe game goes on without saving"),
              std::string::npos)
        << log;
    EXPECT_EQ(readText(save), "the player's progress");
}

// Continue on a record with current weapon 5: the file is kept under a
// dated name beside it, the player is told, and the file itself stays.
TEST(GameProgram, DamagedSaveIsKeptAsideUnderADatedName) {
    if (!pathExists(sampleData())) GTEST_SKIP() << "the generated sample data set is missing";
    const std::u16string dir = scratchFolder("program_damaged_save");
    const std::u16string saves = joinPath(dir, u"saves");
    ASSERT_TRUE(dkv::host::createFolderTree(saves));
    std::string record(1741, '\0');
    record[14] = 2;
    record[16] = 5;   // a checkpoint
    record[30] = 5;   // current weapon 5
    record[36] = 1;
    record[64] = record[66] = record[70] = record[72] = 60;
    const std::u16string save = joinPath(saves, u"kestrel.sav");
    ASSERT_TRUE(dkv::host::writeFileAtomic(dkv::host::toFilePath(save), std::string_view(record)));
    // To the main menu, then Continue (the cursor starts on it).
    const std::string script = "48 + -7\n49 - -7\n60 + 49\n61 - 49\n64 + -5\n65 - -5\n";
    ASSERT_TRUE(dkv::host::writeFileAtomic(dkv::host::toFilePath(joinPath(dir, u"script.txt")), script));
    GameProcess game(withArgs(baseArgs(dir), {u"--data", sampleData(), u"--fps", u"native", u"--save-dir", saves,
                                              u"--autoplay", joinPath(dir, u"script.txt")}));
    ASSERT_TRUE(game.started());
    HWND window = game.waitForWindow(30000);
    ASSERT_NE(window, nullptr);
    Sleep(8000);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.waitForExit(30000), 0);
    const std::string log = readText(joinPath(dir, u"game.log"));
    EXPECT_NE(log.find("save file: The save file is damaged: the current weapon is 5 (0 or 1 expected).\n"
                       "It is kept as " + narrow(saves) + "\\kestrel.sav.damaged-"),
              std::string::npos)
        << log;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(winText(joinPath(saves, u"kestrel.sav.damaged-*")), &found);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << log;
    const std::u16string kept = joinPath(saves, reinterpret_cast<const char16_t*>(found.cFileName));
    EXPECT_FALSE(FindNextFileW(h, &found));  // one copy
    FindClose(h);
    EXPECT_EQ(readText(kept), record);
    EXPECT_EQ(readText(save), record);  // nothing saved over it
}

}  // namespace
