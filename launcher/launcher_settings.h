// The launcher's settings file (launcher.cfg): the installed game JAR, the
// window scale and the fullscreen switch. Parsing, formatting and the path
// rules are portable; the Windows layer reads and replaces the file.
#pragma once

#include <string>
#include <string_view>

namespace dkv::launcher {

struct LauncherSettings {
    std::string jar;  // UTF-8; relative to the launcher folder when inside it
    int scale = 3;    // 1 to 8
    bool fullscreen = false;
};

inline constexpr char kInstalledJarRelative[] = "game/Duskveil.jar";

// Removes spaces, TAB, CR and LF from both ends; other control characters stay.
void trimInPlace(std::string& text);

// Applies the lines of a settings file (LF or CR LF line ends) to the
// defaults. Comments, blank lines, lines without "=" and unknown keys are
// skipped; a later line with the same key wins.
LauncherSettings parseLauncherSettings(std::string_view text);

// The whole file as written: two comment lines, then jar, scale and
// fullscreen, each line ending in CR LF. Backslashes of `jar` become "/".
std::string formatLauncherSettings(const LauncherSettings& settings);

// True when a stored jar value is an absolute Windows path: a drive letter,
// ":" and a separator, or a network root ("\\server...", either separator).
bool isAbsoluteWindowsPath(std::string_view path);

// The absolute Windows path of a stored jar value: absolute values as they
// stand, others joined to `folder` (a value starting with one separator lands
// on the folder's drive); every "/" becomes "\". Empty gives empty.
std::string resolveJarPath(std::string_view folder, std::string_view jar);

}  // namespace dkv::launcher
