// launcher.cfg on disk: read whole (no larger than a settings file may be),
// written beside and then moved over the old file, so that a crash never
// leaves a half-written settings file.
#include <filesystem>

#include "host/atomic_file.h"
#include "launcher/win32/launcher_app.h"

namespace dkv::launcher {

// `settings` is reset to defaults first. A missing, unreadable or oversized file returns false
// with defaults kept; otherwise the result is whatever `parseLauncherSettings` makes of the text.
bool readLauncherSettings(const std::string& path, LauncherSettings& settings) {
    settings = LauncherSettings{};
    std::vector<uint8_t> bytes;
    if (!dkv::host::readWholeFile(std::filesystem::path(utf8ToWide(path)), bytes, dkv::host::kMaxSettingsFileBytes)) {
        return false;
    }
    settings = parseLauncherSettings(std::string(bytes.begin(), bytes.end()));
    return true;
}

// Writes to `path` + ".tmp". Share mode 0 locks the file while writing, and CREATE_ALWAYS
// truncates a leftover. A short write counts as a failure, and a failed temporary file is deleted.
bool writeLauncherSettingsTemp(const std::string& path, const LauncherSettings& settings) {
    const std::u16string tmp = utf8ToWide(path + ".tmp");
    const std::string text = formatLauncherSettings(settings);
    HANDLE file = CreateFileW(wide(tmp), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
    // The flush runs even after a failed write, so that the file is still closed and deleted
    // below.
    ok = FlushFileBuffers(file) && ok;
    CloseHandle(file);
    if (!ok) DeleteFileW(wide(tmp));
    return ok;
}

// The old file is replaced only after the temporary one is fully written and flushed.
// WRITE_THROUGH makes the move return once it is on disk.
bool writeLauncherSettings(const std::string& path, const LauncherSettings& settings) {
    if (!writeLauncherSettingsTemp(path, settings)) return false;
    const std::u16string tmp = utf8ToWide(path + ".tmp");
    if (!MoveFileExW(wide(tmp), wide(utf8ToWide(path)), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(wide(tmp));
        return false;
    }
    return true;
}

// Returns the path relative to `folder` when it lies inside it, otherwise `path` unchanged. For
// example, folder "C:\Game" and path "C:\Game\game\Duskveil.jar" give "game\Duskveil.jar".
std::string relativeJarPath(const std::string& folder, const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return {};
    std::error_code ec;
    // `canonical` fails for paths that do not exist, and the original path is then kept.
    const fs::path folderC = fs::canonical(fs::path(utf8ToWide(folder)), ec);
    if (ec) return path;
    const fs::path pathC = fs::canonical(fs::path(utf8ToWide(path)), ec);
    if (ec) return path;
    fs::path rel = fs::relative(pathC, folderC, ec);
    // A result starting with ".." lies outside the folder, so the absolute path is kept instead.
    if (ec || rel.empty() || *rel.begin() == "..") return path;
    return wideToUtf8(rel.make_preferred().u16string());
}

}  // namespace dkv::launcher
