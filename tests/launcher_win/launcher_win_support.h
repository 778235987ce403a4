// Helpers of the launcher's Windows tests: scratch folders as Windows paths,
// small file helpers, the sample JAR and the stub game program, the message
// pump and screenshots of a window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "launcher/win32/launcher_app.h"

namespace launchertest {

std::wstring w(const std::string& utf8);
// A Linux path of the build tree as Wine sees it (drive Z:).
std::string winPath(const std::string& linuxPath);
// A fresh, empty folder (UTF-8 Windows path) for one test.
std::string scratch(const std::string& name);
bool exists(const std::string& path);
std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);
bool copyFile(const std::string& from, const std::string& to);
std::vector<uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// sample.jar of the data kit and its SHA-256 (empty when it is missing).
std::string sampleJar();
std::string sampleDigest();
std::string stubGame();
std::string launcherExe();

// Dispatches this thread's messages `rounds` times, 30 ms apart.
void pump(int rounds = 5);

struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top-down
    dkv::launcher::Rgb at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; }
};
// The window's client area as the X server shows it (children included).
Shot capture(HWND wnd);

}  // namespace launchertest
