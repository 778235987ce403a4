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

// Deletes the player's consent to unverified builds (the per-user consent
// file), as on a new user's machine.
void forgetBuildConsent();
// SHA-256 (hex) of the data kit's sample.jar.
std::string sampleJarDigest();

// True for the game window (class DuskveilWindow).
bool isGameWindow(HWND window);

// The window's client area as the screen shows it, 0x00RRGGBB, rows top-down.
struct ClientShot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};
ClientShot captureClient(HWND window);

class GameProcess {
public:
    // Starts the build's dusk_veil.exe, or the program at `exe` when given
    // (a copy in a folder of its own, with no JAR beside it).
    explicit GameProcess(const std::vector<std::u16string>& args, const std::u16string& exe = std::u16string());
    ~GameProcess();
    bool started() const { return pi_.hProcess != nullptr; }
    // The game window (class DuskveilWindow) of this process; null when it
    // did not appear within the time.
    HWND waitForWindow(DWORD timeoutMs);
    // A top-level dialog (class #32770) of this process; null when none came.
    HWND waitForDialog(DWORD timeoutMs);
    // Whichever comes first, the game window or a dialog.
    HWND waitForWindowOrDialog(DWORD timeoutMs);
    // Exit code, or -1 when the process did not end within the time.
    long waitForExit(DWORD timeoutMs);

private:
    HWND findWindow(const wchar_t* className);
    PROCESS_INFORMATION pi_{};
};

}  // namespace gamewin
