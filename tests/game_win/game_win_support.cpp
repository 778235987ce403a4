/*
 * Supports the Windows-side game tests run under Wine: it maps Linux paths onto the Z: drive,
 * makes an empty scratch folder per test, reads files back as text and captures a window's client
 * pixels. GameProcess starts dusk_veil.exe or another program and keeps its process and thread
 * handles in pi_. Its wait methods poll the top-level windows of that process by class until a
 * match, the process's exit or a timeout. The destructor ends a process still running, so a failed
 * test does not leave the game open.
 */
#include "tests/game_win/game_win_support.h"

#include "tests/support/java_test_helpers.h"

#include "host/sha256.h"
#include "host/utf8.h"
#include "host/win32/build_consent_win32.h"
#include "host/win32/file_system_win32.h"

namespace gamewin {

// Prefixes Z: and turns every slash into a backslash, so "/tmp/a" becomes "Z:\tmp\a".
std::u16string winPath(const std::string& linuxPath) {
    std::u16string path = u"Z:" + dkv::utf8ToWide(linuxPath);
    for (char16_t& c : path) {
        if (c == u'/') c = u'\\';
    }
    return path;
}

std::string narrow(const std::u16string& text) { return dkv::wideToUtf8(text); }

namespace {

// Deletes depth first, because RemoveDirectoryW only removes an empty folder. Skipping "." and
// ".." keeps the recursion from entering the folder itself or its parent. Errors are ignored, and
// a folder that does not exist is simply left alone.
void removeTree(const std::u16string& folder) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(dkv::host::winText(dkv::host::joinPath(folder, u"*")), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::u16string name = dkv::host::fromWinText(found.cFileName);
            if (name == u"." || name == u"..") continue;
            const std::u16string path = dkv::host::joinPath(folder, name);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(path);
            } else {
                // Resetting the attributes clears read-only, which would otherwise make
                // DeleteFileW fail.
                SetFileAttributesW(dkv::host::winText(path), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(dkv::host::winText(path));
            }
        } while (FindNextFileW(h, &found));
        FindClose(h);
    }
    RemoveDirectoryW(dkv::host::winText(folder));
}

}  // namespace

// Removing and then recreating the folder means each test starts from an empty folder, whatever an
// earlier run left there.
std::u16string scratchFolder(const std::string& name) {
    const std::u16string folder = winPath(std::string(DKV_BINARY_DIR) + "/tests/game_win_scratch/" + name);
    removeTree(folder);
    dkv::host::createFolderTree(dkv::host::toFilePath(folder));
    return folder;
}

std::string readText(const std::u16string& path) {
    std::vector<uint8_t> bytes;
    // A failed read gives an empty string, so callers cannot tell a missing file from an empty
    // one.
    if (!dkv::host::readWholeFile(dkv::host::toFilePath(path), bytes)) return {};
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> lines(const std::string& text) { return dkv::test::splitLines(text); }

bool contains(const std::vector<std::string>& ls, const std::string& prefix) {
    for (const std::string& l : ls) {
        if (l.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

void forgetBuildConsent() {
    const std::u16string file = dkv::host::buildConsentFile();
    // An empty name means there is no file to delete. The result of DeleteFileW is ignored, so a
    // file that is already gone is not an error.
    if (!file.empty()) DeleteFileW(dkv::host::winText(file));
}

std::string sampleJarDigest() {
    std::vector<uint8_t> bytes;
    // Returns the lowercase or uppercase hex SHA-256 of sample.jar as sha256Hex gives it, or an
    // empty string when the file cannot be read.
    if (!dkv::host::readWholeFile(dkv::host::toFilePath(winPath(std::string(DKV_BINARY_DIR) + "/sample.jar")), bytes)) return {};
    return dkv::sha256Hex(bytes);
}

bool isGameWindow(HWND window) {
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    return lstrcmpW(cls, L"DuskveilWindow") == 0;
}

// A zero-sized client area returns a shot with no pixels. Otherwise the pixels are copied into a
// 32-bit DIB whose negative height makes row 0 the top, so pixel (x, y) sits at index y * width +
// x.
ClientShot captureClient(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    ClientShot shot;
    shot.width = r.right;
    shot.height = r.bottom;
    if (shot.width <= 0 || shot.height <= 0) return shot;
    shot.pixels.resize(size_t(shot.width) * size_t(shot.height));
    HDC dc = GetDC(window);
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = shot.width;
    bi.bmiHeader.biHeight = -shot.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, shot.width, shot.height, dc, 0, 0, SRCCOPY);
    // GdiFlush makes sure the BitBlt has finished before the DIB's memory is read directly.
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    // Masking with 0xFFFFFF drops the top byte and leaves 0xRRGGBB, the form the tests compare
    // colours in.
    for (size_t i = 0; i < shot.pixels.size(); ++i) shot.pixels[i] = p[i] & 0xFFFFFFu;
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(window, dc);
    return shot;
}

// The program name and every argument are wrapped in double quotes, so arguments with spaces stay
// whole. If CreateProcessW fails, pi_ is zeroed, and the null hProcess then makes the destructor
// do nothing.
GameProcess::GameProcess(const std::vector<std::u16string>& args, const std::u16string& program) {
    const std::u16string exe = program.empty() ? winPath(std::string(DKV_BINARY_DIR) + "/dusk_veil.exe") : program;
    std::u16string commandLine = u"\"" + exe + u"\"";
    for (const std::u16string& a : args) commandLine += u" \"" + a + u"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    if (!CreateProcessW(dkv::host::winText(exe), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi_)) {
        pi_ = {};
    }
}

GameProcess::~GameProcess() {
    if (!pi_.hProcess) return;
    // A wait of 0 only tests the process. A process still running is ended with exit code 99, and
    // the destructor waits up to 10 s for it to go before the handles are closed.
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(pi_.hProcess, 99);
        WaitForSingleObject(pi_.hProcess, 10000);
    }
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
}

namespace {

struct FindRequest {
    DWORD pid;
    const wchar_t* className;
    HWND found;
};

// Windows of other processes are passed over. Returning FALSE stops EnumWindows at the first
// visible window of the wanted class.
BOOL CALLBACK findProc(HWND w, LPARAM lp) {
    auto* req = reinterpret_cast<FindRequest*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != req->pid) return TRUE;
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    if (lstrcmpW(cls, req->className) == 0 && IsWindowVisible(w)) {
        req->found = w;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND GameProcess::findWindow(const wchar_t* className) {
    FindRequest req{pi_.dwProcessId, className, nullptr};
    EnumWindows(findProc, reinterpret_cast<LPARAM>(&req));
    return req.found;
}

// The 50 ms wait on the process handle is both the poll interval and an exit check, so a game that
// quits returns nullptr at once instead of waiting out the timeout.
HWND GameProcess::waitForWindow(DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (GetTickCount64() < end) {
        if (HWND w = findWindow(L"DuskveilWindow")) return w;
        if (WaitForSingleObject(pi_.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

HWND GameProcess::waitForDialog(DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (GetTickCount64() < end) {
        // #32770 is the standard Windows dialog box class, so this finds message boxes the process
        // shows.
        if (HWND w = findWindow(L"#32770")) return w;
        if (WaitForSingleObject(pi_.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

HWND GameProcess::waitForWindowOrDialog(DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (GetTickCount64() < end) {
        // The game window is checked before a dialog in each round, so when both are open the game
        // window is returned.
        if (HWND w = findWindow(L"DuskveilWindow")) return w;
        if (HWND w = findWindow(L"#32770")) return w;
        if (WaitForSingleObject(pi_.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

long GameProcess::waitForExit(DWORD timeoutMs) {
    // -1 means there is no process or it is still running when the timeout ends. Otherwise the
    // process's own exit code is returned.
    if (!pi_.hProcess || WaitForSingleObject(pi_.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return static_cast<long>(code);
}

}  // namespace gamewin
