// The release archives' reader: lists a ZIP archive's entries and unpacks
// stored and deflated entries into a folder, refusing names that could land
// outside it or that Windows treats specially. Whole archive in memory; no
// CRC check, no ZIP64, no encryption.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/update_files.h"

namespace dkv::launcher {

struct ZipEntry {
    std::string name;  // as stored
    uint16_t method = 0;
    uint16_t flags = 0;
    uint32_t compressedSize = 0;
    uint32_t size = 0;
    uint32_t localHeaderOffset = 0;
};

inline constexpr uint64_t kMaxArchiveBytes = 536870912;        // 512 MiB
inline constexpr uint64_t kMaxEntryBytes = 268435456;          // 256 MiB unpacked, one entry
inline constexpr uint64_t kMaxUnpackedBytes = 1073741824;      // 1 GiB unpacked, all entries
inline constexpr uint64_t kEndRecordSearchSpan = 65557;        // 22-byte record + largest comment

bool readArchiveFile(UpdateFiles& files, const std::string& path, std::vector<uint8_t>& bytes, std::string& error);
bool readCentralDirectory(const std::vector<uint8_t>& bytes, std::vector<ZipEntry>& entries, std::string& error);
bool listZipEntries(UpdateFiles& files, const std::string& path, std::vector<ZipEntry>& entries, std::string& error);
bool entryDataOffset(const std::vector<uint8_t>& bytes, const ZipEntry& entry, uint64_t& offset, std::string& error);
bool inflateEntry(const std::vector<uint8_t>& bytes, uint64_t offset, const ZipEntry& entry, std::vector<uint8_t>& out,
                  std::string& error);

// Unsafe: empty, absolute ("/..." or "//..."), a drive ("c:"), a ':'
// anywhere (alternate data streams), a ".." part, a device name as a part
// (CON, NUL, COM1, COM with a superscript 1, aux.txt, ...), a part ending in
// '.' or ' ' (other than a part that is exactly "."), or a control
// character, a byte outside ASCII, or a part in the form of a Windows short
// name ('~' and digits ending the part or a piece of it between dots:
// "UPDATE~1.TXT"). Backslashes count as '/'. Empty and "." parts are
// allowed.
bool isSafeEntryPath(std::string_view name);

// The entry name as a relative path with '\' separators, empty and "."
// parts dropped (for a safe name).
std::string entryRelativePath(std::string_view name);

// Unpacks archive bytes already read (and checked) into a folder. Every
// entry's name, flags, method, sizes and data position are checked before
// anything is written; two entries of one name (in any case) are refused.
bool extractZipBytes(UpdateFiles& files, const std::vector<uint8_t>& bytes, const std::string& folder,
                     std::string& error);
bool extractZipTo(UpdateFiles& files, const std::string& archivePath, const std::string& folder, std::string& error);

}  // namespace dkv::launcher
