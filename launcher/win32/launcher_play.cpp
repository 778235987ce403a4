// Play: start the game program on the installed JAR, hide the launcher while
// it runs (its messages still handled), and report how the game ended.
#include <filesystem>
#include <vector>

#include "launcher/launcher_text.h"
#include "launcher/win32/launcher_app.h"

#ifndef QS_TOUCH
#define QS_TOUCH 0x0800
#endif
#ifndef QS_POINTER
#define QS_POINTER 0x1000
#endif

namespace dkv::launcher {
namespace {

void pumpQueuedMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Waits for the process while dispatching the launcher's messages. Systems
// that do not know the touch and pointer wake bits fail the wait at once;
// the wait is then repeated without them instead of spinning.
void waitForProcess(HANDLE process) {
    DWORD wake = QS_ALLINPUT | QS_TOUCH | QS_POINTER;
    for (;;) {
        const DWORD r = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, wake);
        if (r == WAIT_OBJECT_0) return;
        if (r == WAIT_OBJECT_0 + 1) {
            pumpQueuedMessages();
            continue;
        }
        if (wake != QS_ALLINPUT) {
            wake = QS_ALLINPUT;
            continue;
        }
        // The wait itself fails: fall back to waiting on the process alone.
        WaitForSingleObject(process, INFINITE);
        return;
    }
}

}  // namespace

std::string findGameProgram(const std::string& folder) {
    namespace fs = std::filesystem;
    const std::string candidates[] = {folder + "\\bin\\dusk_veil.exe", folder + "\\dusk_veil.exe"};
    for (const std::string& c : candidates) {
        std::error_code ec;
        const fs::file_status status = fs::status(fs::path(utf8ToWide(c)), ec);
        if (!ec && fs::is_regular_file(status)) return c;
    }
    return {};
}

void playGame(LauncherApp& app) {
    refreshJarState(app);
    if (!app.jarUsable) {
        updateControlStates(app);
        setStatus(app, kJarMissingStatus, kErrorColour);
        return;
    }
    const std::string exe = findGameProgram(app.folder);
    if (exe.empty()) {
        setStatus(app,
                  u"dusk_veil.exe is missing from this folder; the install looks incomplete. Re-extract the "
                  u"download.",
                  kErrorColour);
        return;
    }
    const std::u16string line =
        buildGameCommandLine(utf8ToWide(exe), utf8ToWide(app.jarPath), app.settings.scale, app.settings.fullscreen);
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(L'\0');
    const std::u16string exeFolder = utf8ToWide(exe.substr(0, exe.find_last_of('\\')));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, wide(exeFolder), &startup,
                        &process)) {
        setStatus(app, u"Couldn't start the game.", kErrorColour);
        return;
    }
    CloseHandle(process.hThread);
    if (app.window) ShowWindow(app.window, SW_HIDE);
    waitForProcess(process.hProcess);
    DWORD code = 0;
    if (!GetExitCodeProcess(process.hProcess, &code)) code = 0;
    CloseHandle(process.hProcess);
    if (app.window) {
        ShowWindow(app.window, SW_SHOW);
        SetForegroundWindow(app.window);
    }
    refreshJarState(app);
    updateControlStates(app);
    setStatus(app, gameEndedStatus(code), gameEndedWithError(code) ? kErrorColour : kNeutralColour);
}

}  // namespace dkv::launcher
