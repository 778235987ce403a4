// Files and folders of the game program over the Win32 file API: existence
// checks, the program's own folder and the per-user save folder. Whole-file
// reads, crash-safe writes and folder trees are the portable ones of
// host/atomic_file.h, reached with toFilePath. Paths are UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/atomic_file.h"
#include "host/game_data_locator.h"
#include "host/save_file_guard.h"

namespace dkv::host {

// char16_t text as the wide-character pointer the Win32 API takes (both are
// 16-bit units on Windows).
inline const wchar_t* winText(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}
inline std::u16string fromWinText(const wchar_t* text) {
    return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

// A UTF-16 path as the file library takes it, unit for unit (also a name
// that is not well-formed UTF-16, which a conversion would refuse).
inline std::filesystem::path toFilePath(const std::u16string& path) {
    return std::filesystem::path(std::wstring(reinterpret_cast<const wchar_t*>(path.data()), path.size()));
}

// Reads the whole file (at most kMaxWholeFileBytes), telling a missing file
// from one that exists but cannot be opened or read (shared without reading,
// access denied, a folder, a read error, too large): `out` is filled only
// when the outcome is Read.
SaveReadStatus readFileWholeStatus(const std::u16string& path, std::vector<uint8_t>& out);

// Copies `from` to `to`, never over an existing file. False with the
// system's error code in `error` when it fails.
bool copyFileAsNew(const std::u16string& from, const std::u16string& to, uint32_t& error);

// The local date and time now.
LocalTime localTimeNow();

bool pathExists(const std::u16string& path);
bool isFolderPath(const std::u16string& path);

// True when a file can be created (and removed again) inside the folder.
bool folderIsWritable(const std::u16string& folder);

// folder + "\" + name.
std::u16string joinPath(const std::u16string& folder, std::u16string_view name);

// The program's own folder: its path cut before the last backslash or slash;
// "." when it has neither.
std::u16string programFolder();

// The shell's local application-data folder; empty when the shell has none.
std::u16string localAppDataFolder();

// The default save folder: localAppData\Duskveil101, or the program's folder
// when there is no local application-data folder. Nothing is created.
std::u16string defaultSaveFolder();
inline constexpr char16_t kSaveFolderName[] = u"Duskveil101";

// The file system the game-data search sees.
class Win32GameDataFileSystem final : public dkv::GameDataFileSystem {
public:
    bool exists(const std::u16string& path) override { return pathExists(path); }
    bool isFolder(const std::u16string& path) override { return isFolderPath(path); }
    bool readWholeFile(const std::u16string& path, std::vector<uint8_t>& out) override {
        return dkv::host::readWholeFile(toFilePath(path), out);
    }
    std::vector<std::u16string> jarFilesIn(const std::u16string& folder) override;
};

}  // namespace dkv::host
