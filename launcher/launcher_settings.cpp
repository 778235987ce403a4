/*
 * Reads and writes the launcher's key=value settings text and turns a stored JAR value into an
 * absolute Windows path. parseLauncherSettings starts from the defaults of LauncherSettings and
 * overwrites a field only for a recognised key with an acceptable value. formatLauncherSettings
 * stores the JAR with forward slashes, and resolveJarPath turns them back into backslashes when it
 * joins the value to the launcher folder. trimInPlace is applied to each whole line and then to
 * the key and value on either side of its first "=".
 */
#include "launcher/launcher_settings.h"

#include <cerrno>
#include <cstdlib>

namespace dkv::launcher {
namespace {

// CR is trimmed like a space, so lines ending in CR LF parse the same as lines ending in LF.
bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The number a standard string-to-int conversion reads (leading white space
// and a sign allowed, stops at the first non-digit); false when no digit
// comes first or the value does not fit an int.
bool parseLeadingInt(const std::string& text, int& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno only on overflow, so a leftover ERANGE from an earlier call would reject a
    // good number unless errno is cleared first.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // The int bounds are checked as well as ERANGE because long may be 64 bits: "3000000000" then
    // fits a long but fails here. " 4x" reads 4; "x4" leaves end at begin and fails.
    if (end == begin || errno == ERANGE || value < -2147483647L - 1 || value > 2147483647L) return false;
    out = static_cast<int>(value);
    return true;
}

std::string slashesToBackslashes(std::string text) {
    for (char& c : text) {
        if (c == '/') c = '\\';
    }
    return text;
}

}  // namespace

void trimInPlace(std::string& text) {
    size_t first = 0;
    while (first < text.size() && isTrimmed(text[first])) ++first;
    size_t last = text.size();
    while (last > first && isTrimmed(text[last - 1])) --last;
    // When every character is trimmed, first reaches size and last stops at first, so the result
    // is empty.
    text = text.substr(first, last - first);
}

LauncherSettings parseLauncherSettings(std::string_view text) {
    LauncherSettings settings;
    size_t pos = 0;
    // The loop also runs at pos == size, so a last line without LF is read; after a final LF that
    // pass sees an empty line and skips it.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(pos, end - pos));
        pos = end + 1;
        trimInPlace(line);
        // '#' is tested after trimming, so an indented comment is skipped too, while a '#' later
        // in a line such as "jar=a#b" stays in the value.
        if (line.empty() || line[0] == '#') continue;
        // The split is at the first "=", so a value may itself contain "=".
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        trimInPlace(key);
        trimInPlace(value);
        if (key == "jar") {
            settings.jar = value;
        } else if (key == "fullscreen") {
            // Any other value, "TRUE" or "yes" included, sets false rather than keeping an earlier
            // setting.
            settings.fullscreen = value == "1" || value == "true";
        } else if (key == "scale") {
            int scale = 0;
            // "3x" is taken as 3; a value outside 1..8 or without a leading number leaves the
            // earlier scale in place.
            if (parseLeadingInt(value, scale) && scale >= 1 && scale <= 8) settings.scale = scale;
        }
    }
    return settings;
}

std::string formatLauncherSettings(const LauncherSettings& settings) {
    std::string jar = settings.jar;
    for (char& c : jar) {
        if (c == '\\') c = '/';
    }
    std::string out;
    out += "# Duskveil Rekindled launcher settings.\r\n";
    out += "# Rewritten by the launcher; hand-edits to known keys are kept.\r\n";
    out += "jar=" + jar + "\r\n";
    out += "scale=" + std::to_string(settings.scale) + "\r\n";
    out += std::string("fullscreen=") + (settings.fullscreen ? "1" : "0") + "\r\n";
    return out;
}

// "C:\x" and "\\srv\x" count as absolute; "C:x" and "\\\x" do not.
bool isAbsoluteWindowsPath(std::string_view path) {
    if (path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
        path[1] == ':' && isSeparator(path[2])) {
        return true;
    }
    return path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2]);
}

std::string resolveJarPath(std::string_view folder, std::string_view jar) {
    if (jar.empty()) return {};
    if (isAbsoluteWindowsPath(jar)) return slashesToBackslashes(std::string(jar));
    const std::string base = slashesToBackslashes(std::string(folder));
    // Example: folder "D:\Games" with jar "\g.jar" gives "D:\g.jar". Folder "\\srv\share\dir"
    // gives serverEnd 5 and shareEnd 11, so the root is "\\srv\share"; a folder of neither form
    // adds no root.
    if (isSeparator(jar[0])) {
        // Rooted without a drive: keep the folder's drive (or network root).
        std::string root;
        if (base.size() >= 2 && base[1] == ':') {
            root = base.substr(0, 2);
        } else if (base.size() >= 3 && base[0] == '\\' && base[1] == '\\') {
            const size_t serverEnd = base.find('\\', 2);
            const size_t shareEnd = serverEnd == std::string::npos ? std::string::npos : base.find('\\', serverEnd + 1);
            root = base.substr(0, shareEnd);
        }
        return slashesToBackslashes(root + std::string(jar));
    }
    // With no folder, a relative value stays relative.
    if (base.empty()) return slashesToBackslashes(std::string(jar));
    std::string joined = base;
    // No separator is added after a trailing backslash or a bare drive, so folder "C:" and jar
    // "g.jar" give "C:g.jar".
    if (joined.back() != '\\' && !(joined.size() == 2 && joined[1] == ':')) joined += '\\';
    joined += jar;
    return slashesToBackslashes(joined);
}

}  // namespace dkv::launcher
