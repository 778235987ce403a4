// Helpers of the game program's Windows tests: paths of the build tree as
// Windows paths, scratch folders, and driving dusk_veil.exe as a child process.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gamewin {

// A Linux path of the build tree as Wine sees it (drive Z:).
std::u16string winPath(const std::string& linuxPath);
std::string narrow(const std::u16string& text);

// A fresh, empty scratch folder for one test.
std::u16string scratchFolder(const std::string& name);

std::string readText(const std::u16string& path);
std::vector<std::string> lines(const std::string& text);
bool contains(const std::vector<std::string>& lines, const std::string& prefix);

class GameProcess {
public:
    explicit GameProcess(const std::vector<std::u16string>& args);
    ~GameProcess();
    bool started() const { return pi_.hProcess != nullptr; }
    // The game window (class DuskveilWindow) of this process; null when it
    // did not appear within the time.
    HWND waitForWindow(DWORD timeoutMs);
    // A top-level dialog (class #32770) of this process; null when none came.
    HWND waitForDialog(DWORD timeoutMs);
    // Exit code, or -1 when the process did not end within the time.
    long waitForExit(DWORD timeoutMs);

private:
    HWND findWindow(const wchar_t* className);
    PROCESS_INFORMATION pi_{};
};

}  // namespace gamewin
