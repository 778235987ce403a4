// Reads a JAR (ZIP archive) held in memory: walks the central directory,
// checks each entry's local header (its name must be the central record's)
// and extent, and extracts stored and deflated entries, each checked against
// the central directory's CRC-32 (a stored entry's two sizes must agree).
// ZIP64 archives and encrypted entries are refused with their own error
// texts.
//
// Every offset and sum is computed in 64 bits and checked against the
// archive, and inflating an entry stops at the size the central directory
// declares, so a damaged or hostile archive gives an error text, never a
// crash or unbounded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace dkv {

struct JarEntry {
    std::string name;         // bytes exactly as stored, no decoding or normalisation
    uint16_t method = 0;      // 0 stored, 8 deflated
    uint32_t compressedSize = 0;
    uint32_t size = 0;        // uncompressed
    uint64_t dataOffset = 0;  // after the local header, local name and local extra field
    uint32_t crc32 = 0;       // of the uncompressed bytes, from the central directory
};

// One extracted file entry: its name and bytes.
using JarFile = std::pair<std::string, std::vector<uint8_t>>;

// Entry name (bytes) -> entry bytes: the loaded JAR's resources.
using JarEntryMap = std::map<std::string, std::vector<uint8_t>>;

// Upper bound on the bytes one extraction may produce in total (all entries
// together). A real game JAR holds a few megabytes; the bound stops archives
// whose entries overlap or inflate to gigabytes from exhausting memory.
inline constexpr uint64_t kJarContentLimit = uint64_t(1) << 30;

// Lists the file entries in central-directory order (folder entries, whose
// names are empty or end with "/", are skipped; duplicates are kept).
// `entries` is cleared first. On failure `error` holds the reason.
bool listJarEntries(const uint8_t* archive, size_t len, std::vector<JarEntry>& entries, std::string& error);
bool listJarEntries(const std::vector<uint8_t>& archive, std::vector<JarEntry>& entries, std::string& error);

// Extracts every file entry in order and appends (name, bytes) to `out`. On
// failure the entries before the failing one stay in `out`; callers discard
// it. `contentLimit` bounds the total extracted size (see kJarContentLimit).
bool extractJarEntries(const uint8_t* archive, size_t len, std::vector<JarFile>& out, std::string& error,
                       uint64_t contentLimit = kJarContentLimit);
bool extractJarEntries(const std::vector<uint8_t>& archive, std::vector<JarFile>& out, std::string& error,
                       uint64_t contentLimit = kJarContentLimit);

}  // namespace dkv
