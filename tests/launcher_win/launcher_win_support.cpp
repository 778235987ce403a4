/*
 * Wraps the test program's file and window access: UTF-8 paths are turned into UTF-16 for the wide
 * Win32 and filesystem calls, build-tree paths get a Z: drive and backslashes, and each scratch
 * folder is emptied and recreated. Reads and writes use binary streams, so bytes, including CR LF,
 * pass unchanged. pump drains this thread's message queue between short sleeps so windows can
 * paint before capture copies their client area into a 32-bit top-down bitmap.
 */
#include "launcher_win_support.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/sha256.h"

namespace launchertest {

std::wstring w(const std::string& utf8) {
    const std::u16string t = dkv::utf8ToWide(utf8);
    // The conversion gives char16_t units; copying them one by one into a wstring works because
    // wchar_t is 16 bits on Windows.
    return std::wstring(t.begin(), t.end());
}

std::string winPath(const std::string& linuxPath) {
    // Example: "/build/x" becomes "Z:\build\x".
    std::string p = "Z:" + linuxPath;
    for (char& c : p) {
        if (c == '/') c = '\\';
    }
    return p;
}

std::string scratch(const std::string& name) {
    const std::string dir = winPath(std::string(DKV_BINARY_DIR) + "/launcher-win-scratch/" + name);
    std::error_code ec;
    // remove_all runs first so nothing from an earlier run of the same test remains; errors land
    // in ec and are not checked.
    std::filesystem::remove_all(w(dir), ec);
    std::filesystem::create_directories(w(dir), ec);
    return dir;
}

bool exists(const std::string& path) { return GetFileAttributesW(w(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(std::filesystem::path(w(path)), std::ios::binary);
    // A missing or unreadable file gives an empty vector, since the stream starts failed and the
    // iterator range is empty.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string readText(const std::string& path) {
    const std::vector<uint8_t> b = readBytes(path);
    return std::string(b.begin(), b.end());
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(std::filesystem::path(w(path)), std::ios::binary | std::ios::trunc);
    // trunc drops any earlier contents; a failed open writes nothing and reports nothing.
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool copyFile(const std::string& from, const std::string& to) {
    return CopyFileW(w(from).c_str(), w(to).c_str(), FALSE) != 0;
}

std::string sampleJar() { return winPath(std::string(DKV_BINARY_DIR) + "/sample.jar"); }

std::string sampleDigest() {
    const std::vector<uint8_t> bytes = readBytes(sampleJar());
    // An empty digest means sample.jar is missing; LauncherPlay::SetUp skips its tests on it.
    return bytes.empty() ? std::string() : dkv::sha256Hex(bytes);
}

std::string stubGame() { return winPath(std::string(DKV_BINARY_DIR) + "/" + DKV_STUB_GAME); }
std::string launcherExe() { return winPath(std::string(DKV_BINARY_DIR) + "/" + DKV_LAUNCHER_EXE); }

void pump(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        MSG msg;
        // Every queued message is dispatched before each 30 ms sleep, so the default 5 rounds give
        // windows about 150 ms to handle posted and paint messages.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(30);
    }
}

Shot capture(HWND wnd) {
    RECT r;
    GetClientRect(wnd, &r);
    Shot s;
    // The client rectangle's origin is 0,0, so right and bottom are the width and height.
    s.width = r.right;
    s.height = r.bottom;
    s.pixels.resize(size_t(s.width) * size_t(s.height));
    HDC dc = GetDC(wnd);
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = s.width;
    // A negative height asks for a top-down DIB, so row 0 of pixels is the top row, as Shot::at
    // indexes it.
    bi.bmiHeader.biHeight = -s.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, s.width, s.height, dc, 0, 0, SRCCOPY);
    // GdiFlush makes sure the BitBlt has finished writing the DIB's memory before it is read.
    GdiFlush();
    // At 32 bits per pixel rows need no padding, so the DIB buffer is exactly width*height 4-byte
    // values.
    memcpy(s.pixels.data(), bits, s.pixels.size() * 4);
    // The old bitmap is selected back before the DIB is deleted, since GDI does not delete a
    // bitmap that is still selected into a DC.
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(wnd, dc);
    return s;
}

}  // namespace launchertest
