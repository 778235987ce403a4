// Whole-file reads, crash-safe writes and folder trees for the host's own
// files (settings, save records, the log, resources of a data folder),
// portable over std::filesystem: the game program and the tests use these
// same functions. The program's UTF-16 paths reach them through toFilePath
// (host/win32/file_system_win32.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace dkv::host {

// Largest file readWholeFile accepts (the size is a signed 32-bit number):
// also the largest game JAR either program reads.
inline constexpr uint64_t kMaxWholeFileBytes = 0x7FFFFFFF;

// Largest settings file read (settings.ini, launcher.cfg): a few lines are
// expected; anything far larger is not one of ours.
inline constexpr uint64_t kMaxSettingsFileBytes = uint64_t(16) << 20;

// Reads the whole file. False, with `out` untouched, when it cannot be
// opened, is larger than maxBytes, or cannot be read to its end. An empty
// file gives true and no bytes.
bool readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& out,
                   uint64_t maxBytes = kMaxWholeFileBytes);

// Writes path + ".tmp" (created or truncated), flushes it to the disk, then
// moves it over `path` (replacing an existing file). On a failed write the temporary file
// is removed and `path` is untouched; a failed move leaves the temporary
// file behind and `path` untouched. True only when the move succeeded.
bool writeFileAtomic(const std::filesystem::path& path, const void* bytes, size_t length);
bool writeFileAtomic(const std::filesystem::path& path, std::string_view text);

// Creates the folder and every missing folder above it. True when the folder
// exists afterwards; otherwise `error`, when given, receives why.
bool createFolderTree(const std::filesystem::path& folder, std::error_code* error = nullptr);

}  // namespace dkv::host
