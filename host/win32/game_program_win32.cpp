#include "host/win32/game_program_win32.h"

#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <cstdio>
#include <vector>

#include "game/flow/bridge.h"
#include "game/flow/damaged_data_watch.h"
#include "game/flow/progress_record.h"
#include "host/autoplay_script.h"
#include "host/command_line.h"
#include "host/damaged_data_notice.h"
#include "host/game_data_locator.h"
#include "host/loop_scheduler.h"
#include "host/utf8.h"
#include "host/window_geometry.h"
#include "host/window_messages.h"
#include "host/build_consent.h"
#include "host/win32/build_consent_win32.h"
#include "host/win32/dialogs_win32.h"
#include "host/win32/file_system_win32.h"
#include "host/win32/game_log.h"
#include "host/win32/input_win32.h"
#include "host/win32/presenter_gdi.h"
#include "host/win32/sound_win32.h"
#include "host/win32/window_win32.h"
#include "runtime/resource_faults.h"

namespace dkv::host {

namespace {

std::string utf8(const std::u16string& text) { return dkv::wideToUtf8(text); }

// Key presses and releases go to the game through the bridge.
class BridgeKeySink final : public GameKeySink {
public:
    void keyPressed(int32_t code) override { dkv::gameKeyPressed(code); }
    void keyReleased(int32_t code) override { dkv::gameKeyReleased(code); }
};

// Program-wide pieces that live beside the shared state.
struct ProgramParts {
    BridgeKeySink keySink;
    GdiPresenter presenter;
    FullscreenSwitch fullscreen;
    XInputPad pad;
    AutoplaySchedule autoplay;
    LoopScheduler scheduler;
    int32_t refreshHz = 60;
    HMONITOR monitor = nullptr;
    bool portMenus = true;
    bool shutDownDone = false;
    bool damagedDataShown = false;
    bool timerRaised = false;
    std::u16string logPath;
    double loopStart = 0.0;
    size_t autoplayApplied = 0;  // --autoplay events handed to the game so far
    int64_t failFramesFrom = -1;  // --fail-frames-from
};

ProgramParts& parts() {
    static ProgramParts p;
    return p;
}

void showMessage(const std::string& text, double seconds = kMessageSeconds) {
    gameProgram().message.show(text, nowSeconds(), seconds);
}

// ---- window pieces -----------------------------------------------------------

void refreshDisplayRate() {
    GameProgramState& g = gameProgram();
    parts().refreshHz = queryRefreshRate(g.mainWindow);
    parts().monitor = g.mainWindow ? MonitorFromWindow(g.mainWindow, MONITOR_DEFAULTTOPRIMARY) : nullptr;
}

// The refresh rate is read again when the window moves to another monitor.
void checkMonitorChange() {
    GameProgramState& g = gameProgram();
    if (!g.mainWindow) return;
    if (MonitorFromWindow(g.mainWindow, MONITOR_DEFAULTTOPRIMARY) != parts().monitor) refreshDisplayRate();
}

int32_t onWindowResized() {
    GameProgramState& g = gameProgram();
    const Size client = clientSize(g.mainWindow);
    const int32_t width = logicalWidthAfterResize(g.settings.width, client.width, client.height, g.hostLogicalWidth);
    if (width != g.hostLogicalWidth) {
        g.hostLogicalWidth = width;
        dkv::applyDisplayConfig({width, g.settings.interpolation, false});
        // Dragging the window edge changes the width many times: not a line of the --log file.
        gameLog().trace("display: logical width " + std::to_string(width) + " for client " +
                        std::to_string(client.width) + "x" + std::to_string(client.height));
    }
    return g.hostLogicalWidth;
}

void setFullscreen(bool on) {
    GameProgramState& g = gameProgram();
    if (g.mainWindow) parts().fullscreen.set(g.mainWindow, on);
    g.settings.fullscreen = on;
}

void applyInterpolation(bool on) {
    GameProgramState& g = gameProgram();
    dkv::applyDisplayConfig({g.hostLogicalWidth, on, false});
}

void setMusicVolume(int32_t volume) {
    try {
        gameSoundOutput().musicPlayer().setVolume(volume);
    } catch (...) {
    }
}

// FILETIME as a count of 100 ns units.
uint64_t fileTimeUnits(const FILETIME& t) {
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// Logs, once, how long after its process was created the program presented
// the game's first frame, with the wall-clock time (microseconds since
// 1970) for tools that time the start from outside (bench/startup_time.sh).
void logFirstFrame() {
    static bool logged = false;
    if (logged) return;
    logged = true;
    FILETIME created{}, exited{}, kernel{}, user{}, now{};
    GetSystemTimeAsFileTime(&now);
    const uint64_t nowUnits = fileTimeUnits(now);
    const double ms = GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)
                          ? static_cast<double>(nowUnits - fileTimeUnits(created)) / 1e4
                          : -1.0;
    constexpr uint64_t kUnixEpochUnits = 116444736000000000ull;  // 1601-01-01 to 1970-01-01
    char line[128];
    std::snprintf(line, sizeof line, "first frame: %.1f ms after the process started, after %lld ticks (at %llu us)",
                  ms, static_cast<long long>(parts().scheduler.tickCounter()),
                  static_cast<unsigned long long>((nowUnits - kUnixEpochUnits) / 10));
    gameLog().log(line);
}

void presentFrame(HDC dc) {
    GameProgramState& g = gameProgram();
    const Size client = clientSize(g.mainWindow);
    const dkv::FrameView f = dkv::currentFrame();
    // The first frame the game drew: a present after its first tick.
    if (f.pixels != nullptr && parts().scheduler.tickCounter() > 0) logFirstFrame();
    PresentStyle style;
    style.integerScale = g.settings.integer_scale;
    style.smooth = g.settings.smooth;
    style.overlay = dkv::utf8ToWide(overlayText(g.message, nowSeconds(), g.settings.show_fps, g.measuredFps));
    parts().presenter.present(dc, client.width, client.height, FramePixels{f.pixels, f.width, f.height}, style);
}

// The function keys and the OPTIONS screen change settings through this.
class ProgramSettingsHost final : public SettingsHost {
public:
    double now() override { return nowSeconds(); }
    int32_t logicalWidth() override { return gameProgram().hostLogicalWidth; }
    int32_t displayRefreshRate() override { return parts().refreshHz; }
    int32_t onWindowResized() override { return dkv::host::onWindowResized(); }
    void setFullscreen(bool on) override { dkv::host::setFullscreen(on); }
    void applyInterpolation(bool on) override { dkv::host::applyInterpolation(on); }
    void setMusicVolume(int32_t volume) override { dkv::host::setMusicVolume(volume); }
    bool saveSettings() override { return writeSettingsFile(); }
};

ProgramSettingsHost& settingsHost() {
    static ProgramSettingsHost host;
    return host;
}

// Handles a keyboard message or the focus loss; returns whether the message
// goes on to DefWindowProc.
bool onInputMessage(UINT msg, WPARAM wp, LPARAM lp) {
    GameProgramState& g = gameProgram();
    const int vkey = static_cast<int>(wp);
    const KeyRoute route = passInputMessage(msg, vkey, static_cast<uint32_t>(lp), g.input.get(),
                                            dkv::inputContext(), parts().keySink);
    switch (route.kind) {
        case KeyRoute::FunctionKey:
            handleFunctionKey(vkey, g.settings, g.message, settingsHost());
            break;
        case KeyRoute::ToggleFullscreen:
            setFullscreen(!g.settings.fullscreen);
            break;
        default:
            break;
    }
    return goesToDefaultHandler(route);
}

void shutDown();

static_assert(kSysCommandKeyMenu == SC_KEYMENU);
static_assert(kMessageKillFocus == WM_KILLFOCUS && kMessageKeyDown == WM_KEYDOWN && kMessageKeyUp == WM_KEYUP &&
              kMessageSysKeyDown == WM_SYSKEYDOWN && kMessageSysKeyUp == WM_SYSKEYUP);

LRESULT CALLBACK hostWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    GameProgramState& g = gameProgram();
    switch (msg) {
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_SIZE:
            if (g.mainWindow) {
                onWindowResized();
                checkMonitorChange();
            }
            return 0;
        case WM_MOVE:
            if (g.mainWindow) checkMonitorChange();
            return 0;
        case WM_DISPLAYCHANGE:
            if (g.mainWindow) refreshDisplayRate();
            return 0;
        case WM_ACTIVATE: {
            const ActivationOutcome a = decideActivation(LOWORD(wp), HIWORD(wp), g.settings.pause_on_focus_loss,
                                                         g.windowActive);
            if (a.releaseKeys && g.input) g.input->releaseAllKeys(parts().keySink);
            if (a.changed) {
                g.windowActive = a.newActive;
                if (a.newActive) {
                    dkv::gameShowNotify();
                } else {
                    dkv::gameHideNotify();
                }
            }
            return 0;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            if (g.mainWindow) presentFrame(dc);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_CLOSE:
            g.quitRequested = true;
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            // The session ends: the process may be ended once this returns,
            // so progress, settings and the log are saved now.
            if (wp) {
                g.quitRequested = true;
                shutDown();
            }
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lp);
            info->ptMinTrackSize.x = kMinTrackWidth;
            info->ptMinTrackSize.y = kMinTrackHeight;
            return 0;
        }
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_KILLFOCUS:
            if (onInputMessage(msg, wp, lp)) break;  // Alt+F4, system key releases, the focus loss
            return 0;
        case WM_SYSCOMMAND:
            if (dropSystemCommand(static_cast<uint32_t>(wp))) return 0;
            break;
        default:
            break;
    }
    return DefWindowProcW(window, msg, wp, lp);
}

// ---- main loop -------------------------------------------------------------

class ProgramLoopHooks final : public LoopHooks {
public:
    double clockSeconds() override { return nowSeconds(); }
    void runTick(int64_t tick) override {
        const auto range = parts().autoplay.events().equal_range(tick);
        for (auto it = range.first; it != range.second; ++it) {
            gameLog().trace("autoplay: tick " + std::to_string(tick) + (it->second.press ? " press " : " release ") +
                            std::to_string(it->second.code));
            ++parts().autoplayApplied;
        }
        parts().autoplay.apply(tick, parts().keySink);
        if (tick == parts().failFramesFrom) dkv::failEveryFrame(true);
        dkv::tickGame();
    }
    double tickPeriod() override { return dkv::tickPeriod(); }
    bool renderInterpolated(double alpha) override { return dkv::renderInterpolated(alpha); }
    void presentFrame() override {
        GameProgramState& g = gameProgram();
        HDC dc = GetDC(g.mainWindow);
        if (dc) {
            dkv::host::presentFrame(dc);
            ReleaseDC(g.mainWindow, dc);
        }
    }
};

void pollGamepad() {
    GameProgramState& g = gameProgram();
    if (!parts().pad.available() || !g.input) return;
    const double now = nowSeconds();
    if (!g.input->padLookupDue(now)) return;
    PadReading reading;
    const bool found = parts().pad.read(reading);
    if (g.input->onPadPoll(found ? &reading : nullptr, now, dkv::inputContext(), parts().keySink)) {
        showMessage("Gamepad connected");
    }
}

// Once the game cannot go on (stalled on damaged data, or every frame failed
// for seconds): the log goes to a file at once (the --log file, else
// dusk_veil.log in the save folder; written again at exit) and a standing
// message names the damaged resource or the error, the save the level came
// from, and the log. The game stands still and saves nothing from here on.
void checkGameStop() {
    ProgramParts& p = parts();
    const dkv::GameStop stop = dkv::gameStop();
    if (p.damagedDataShown || stop == dkv::GameStop::None) return;
    p.damagedDataShown = true;
    GameProgramState& g = gameProgram();
    p.logPath = damagedDataLogPath(p.logPath, g.saveFolderPath);
    gameLog().log(dkv::gameStopReport());
    if (!gameLog().writeTo(p.logPath)) gameLog().log("log: cannot write " + utf8(p.logPath));
    if (stop == dkv::GameStop::DamagedData) {
        g.message.standing = damagedDataMessage(dkv::firstResourceFault()->text(), utf8(p.logPath));
    } else {
        const std::string save = dkv::isLevelFromSave() ? utf8(joinPath(g.saveFolderPath, utf8ToWide(dkv::kSaveFileName))) : "";
        g.message.standing = frozenGameMessage(dkv::frozenException(), save, utf8(p.logPath));
    }
    g.message.expiry = 0.0;  // the controls help or any other message gives way
}

void runMainLoop() {
    GameProgramState& g = gameProgram();
    ProgramLoopHooks hooks;
    LoopScheduler& scheduler = parts().scheduler;
    for (;;) {
        if (dkv::isGameFinished()) break;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) g.quitRequested = true;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (g.quitRequested) break;
        pollGamepad();

        LoopInputs in;
        in.windowActive = g.windowActive;
        in.interpolation = g.settings.interpolation;
        in.fpsSetting = g.settings.fps;
        in.displayRefreshHz = parts().refreshHz;
        const PassResult r = scheduler.runPass(in, hooks);
        g.measuredFps = scheduler.measuredFps();
        checkGameStop();

        if (r.wait.sleepMs >= 0) Sleep(static_cast<DWORD>(r.wait.sleepMs));
        if (r.wait.spin) {
            while (g.windowActive && nowSeconds() < r.wait.spinUntil) YieldProcessor();
        }
        if (g.quitRequested) break;
    }
}

// ---- start-up and shut-down -----------------------------------------------------

void shutDown() {
    GameProgramState& g = gameProgram();
    ProgramParts& p = parts();
    if (p.shutDownDone) return;
    p.shutDownDone = true;
    if (p.timerRaised) timeEndPeriod(1);
    const double loopSeconds = nowSeconds() - p.loopStart;
    dkv::stopGame();
    if (g.sound) g.sound->shutDown();  // stops music and WAV, drains the music log, ends the thread
    writeSettingsFile();
    char line[96];
    std::snprintf(line, sizeof line, "main loop: %lld ticks in %.3f s", static_cast<long long>(p.scheduler.tickCounter()),
                  loopSeconds);
    gameLog().log(line);
    gameLog().log("resources: " + std::to_string(g.resourcesRead) + " read, " + std::to_string(g.resourcesMissing) +
                  " missing");
    if (!p.autoplay.empty()) {
        gameLog().log("autoplay: " + std::to_string(p.autoplayApplied) + " of " + std::to_string(p.autoplay.size()) +
                      " events applied");
    }
    if (!p.logPath.empty()) gameLog().writeTo(p.logPath);
}

std::vector<std::u16string> processArguments() {
    std::vector<std::u16string> args;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return args;
    for (int i = 1; i < argc; ++i) args.push_back(fromWinText(argv[i]));
    LocalFree(argv);
    return args;
}

// Creates the save folder (every missing level) and checks that it takes files.
void prepareSaveFolder(const std::u16string& folder) {
    if (!createFolderTree(toFilePath(folder))) {
        reportSaveFolderProblem("cannot create " + utf8(folder));
    } else if (!folderIsWritable(folder)) {
        reportSaveFolderProblem("cannot write to " + utf8(folder));
    }
}

uint64_t performanceCounter() {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<uint64_t>(c.QuadPart);
}

}  // namespace

GameProgramState& gameProgram() {
    static GameProgramState state;
    return state;
}

double nowSeconds() { return performanceSeconds(); }

SoundOutput& gameSoundOutput() {
    GameProgramState& g = gameProgram();
    if (!g.sound) {
        g.sound = makeWin32SoundOutput(
            [] {
                const HostSettings& s = gameProgram().settings;
                return SoundLevel{s.mute, s.volume};
            },
            [](const std::string& line) { gameLog().appendUnlimited(line); }, nowSeconds);
    }
    return *g.sound;
}

void reportSaveFolderProblem(const std::string& reason) {
    GameProgramState& g = gameProgram();
    gameLog().log("save folder: " + reason + "; progress cannot be saved");
    if (g.saveProblemReported) return;
    g.saveProblemReported = true;
    // Along with whatever shows, so that a first start keeps its key list.
    g.message.showAlong("Progress cannot be saved: the save folder " + utf8(g.saveFolderPath) + " cannot be written",
                        nowSeconds(), kHelpSeconds);
}

void showSaveFileMessage(const std::string& text) {
    gameLog().log("save file: " + text);
    showMessage(text, kSaveMessageSeconds);
}

bool writeSettingsFile() {
    GameProgramState& g = gameProgram();
    if (g.settingsPath.empty()) return false;
    return saveSettings(toFilePath(g.settingsPath), g.settings);
}

int runGameProgram(HINSTANCE instance, int showCommand) {
    GameProgramState& g = gameProgram();
    ProgramParts& p = parts();

    // Arguments, default bindings, the save folder, the options; --help shows
    // the usage box and ends.
    const std::vector<std::u16string> args = processArguments();
    resetDefaultBindings(g.settings);
    const std::u16string defaultFolder = defaultSaveFolder();
    createFolderTree(toFilePath(defaultFolder));
    const CommandLine cl = parseCommandLine(args);
    if (cl.help) {
        MessageBoxW(nullptr, winText(usageText()), reinterpret_cast<const wchar_t*>(kUsageTitle), MB_OK);
        return 0;
    }
    for (const std::u16string& dir : cl.saveDirs) {
        if (!dir.empty()) createFolderTree(toFilePath(dir));
    }
    g.saveFolderPath = effectiveSaveFolder(cl, defaultFolder);
    for (const std::u16string& script : cl.autoplayScripts) {
        std::vector<uint8_t> bytes;
        if (readWholeFile(toFilePath(script), bytes)) {
            p.autoplay.addScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        }
    }
    p.logPath = cl.logPath;
    p.portMenus = !cl.originalMenus;
    p.failFramesFrom = cl.failFramesFrom;

    // The settings file, then the command line over it.
    const std::u16string programDir = programFolder();
    g.settingsPath =
        chooseSettingsPath(cl, programDir, pathExists(joinPath(programDir, u"settings.ini")), g.saveFolderPath);
    const bool loaded = loadSettings(toFilePath(g.settingsPath), g.settings);
    applyCommandLine(cl, g.settings);

    // The game data (a JAR or a data folder); none: exit code 1. The player
    // declining an unverified build ends the program quietly.
    {
        Win32GameDataFileSystem fs;
        Win32GameDataDialogs dialogs;
        dkv::BuildConsentStore consent(buildConsentFile());
        dkv::GameDataLocator locator(fs, dialogs, g.jarEntryMap, g.dataFolderPath, dkv::verifiedJarDigest(), &consent);
        const dkv::GameDataPlaces places{programDir, g.saveFolderPath};
        if (!locator.locateGameData(cl.dataFolder, cl.jarPath, places, g.settings.jar, [] { writeSettingsFile(); })) {
            return locator.declinedUnverifiedBuild() ? static_cast<int>(dkv::kExitBuildDeclined) : 1;
        }
    }
    if (!g.jarEntryMap.empty()) {
        gameLog().log("game data: JAR with " + std::to_string(g.jarEntryMap.size()) + " resources");
    } else {
        gameLog().log("game data: folder " + utf8(g.dataFolderPath));
    }

    // A first start writes the settings file.
    if (!loaded) writeSettingsFile();

    g.input = std::make_unique<InputMapper>(g.settings);
    g.options = std::make_unique<OptionsBackend>(g.settings, *g.input, settingsHost());
    gameSoundOutput();

    // The window and the display configuration.
    if (!registerGameWindowClass(instance, hostWndProc)) return 1;
    HWND window = createGameWindow(instance, g.settings.width, g.settings.window_scale);
    if (!window) return 1;
    g.mainWindow = window;
    refreshDisplayRate();
    const Size client = clientSize(window);
    g.hostLogicalWidth = autoLogicalWidth(g.settings.width, client.width, client.height);
    dkv::applyDisplayConfig({g.hostLogicalWidth, g.settings.interpolation, p.portMenus});
    gameLog().log("display: logical width " + std::to_string(g.hostLogicalWidth) + " for client " +
                  std::to_string(client.width) + "x" + std::to_string(client.height));

    // Start the game (its generator seeded from the clock), show the window,
    // load the gamepad library, raise the timer resolution to 1 ms, show the
    // controls help on a first start and check the save folder.
    dkv::startGame(performanceCounter() ^ GetTickCount64(), false);
    ShowWindow(window, showCommand);
    if (g.settings.fullscreen) setFullscreen(true);
    p.pad.load();
    timeBeginPeriod(1);
    p.timerRaised = true;
    if (!loaded) showControlsHelp(g.message, nowSeconds());
    prepareSaveFolder(g.saveFolderPath);

    // The main loop, then shut-down.
    p.loopStart = nowSeconds();
    p.scheduler.start(p.loopStart, dkv::tickPeriod());
    if (!g.quitRequested) runMainLoop();

    shutDown();
    DestroyWindow(window);
    g.mainWindow = nullptr;
    return 0;
}

}  // namespace dkv::host
