/*
 * Reads a ZIP archive wholly into memory, finds its end-of-central-directory record, parses the
 * central directory into ZipEntry values, and unpacks stored and deflated entries under a folder
 * through UpdateFiles. extractZipBytes works in two passes. checkEntries first tests every entry's
 * path, duplicate names, file/folder clashes, flags, sizes, running total, data position and
 * method. Only then does a second loop create folders and write files. isSafeEntryPath relies on
 * the device-name and short-name tests, and entryRelativePath gives the backslash path used both
 * as the duplicate key and as the target. Every function reports failure through its bool result
 * and a message in error.
 */
#include "launcher/zip_extractor.h"

#include <algorithm>
#include <set>

#include "runtime/inflate.h"

namespace dkv::launcher {
namespace {

constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kLocalSignature = 0x04034B50;

// Little-endian fields; a field that would lie beyond the data reads as 0.
uint32_t read16(const std::vector<uint8_t>& b, uint64_t at) {
    // The bound is computed in 64 bits, so a damaged offset cannot wrap. Callers get 0 and fail a
    // later signature or size test instead of reading outside the vector. Example: bytes 34 12
    // read as 0x1234.
    if (at + 2 > b.size()) return 0;
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8;
}

uint32_t read32(const std::vector<uint8_t>& b, uint64_t at) {
    if (at + 4 > b.size()) return 0;
    return read16(b, at) | read16(b, at + 2) << 16;
}

std::string slashed(std::string_view name) {
    std::string s(name);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// CON, PRN, AUX, NUL, COM1-9, LPT1-9, COM and LPT with a superscript 1, 2
// or 3 (U+00B9, U+00B2, U+00B3 in UTF-8), CONIN$, CONOUT$, also with an
// extension ("aux.txt"): Windows opens the device, not a file.
bool isDeviceName(std::string_view part) {
    // Only the text before the first '.' is tested, with trailing spaces removed, so 'AUX.txt' and
    // 'con .log' both reduce to a device base.
    std::string base = foldCase(part.substr(0, part.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    static const char* const kNames[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
    for (const char* n : kNames) {
        if (base == n) return true;
    }
    // COM and LPT need a suffix. 'com1' passes to the number test, 'com10' has a two-character
    // number and is no device, and 'COM' alone is shorter than 4 and is no device.
    if (base.size() < 4 || (base.compare(0, 3, "com") != 0 && base.compare(0, 3, "lpt") != 0)) return false;
    const std::string number = base.substr(3);
    return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

// "PROGRA~1", "UPDATE~1.TXT": the form of Windows' short names, under which
// a file could stand for another one; refused in any '.'-separated piece of
// a part.
bool looksLikeShortName(std::string_view part) {
    size_t start = 0;
    // The test uses <=, so a trailing empty piece is still visited and the loop ends only when
    // start passes the size. Example: 'UPDATE~1.TXT' yields the piece 'UPDATE~1', whose text after
    // the last '~' is all digits, so it matches. 'a~' has nothing after its '~' and does not
    // match.
    while (start <= part.size()) {
        size_t stop = part.find('.', start);
        if (stop == std::string_view::npos) stop = part.size();
        const std::string_view piece = part.substr(start, stop - start);
        const size_t tilde = piece.rfind('~');
        if (tilde != std::string_view::npos && tilde + 1 < piece.size() &&
            piece.find_first_not_of("0123456789", tilde + 1) == std::string_view::npos) {
            return true;
        }
        start = stop + 1;
    }
    return false;
}

std::string entryError(const std::string& name, const std::string& what) { return "entry '" + name + "' " + what; }

}  // namespace

bool readArchiveFile(UpdateFiles& files, const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    uint64_t size = 0;
    if (!files.fileSize(path, size)) {
        error = "could not open " + path;
        return false;
    }
    if (size == 0) {
        error = path + " is empty";
        return false;
    }
    // The limit is tested against the size fileSize reports, before any read, so an oversized
    // archive is never loaded.
    if (size > kMaxArchiveBytes) {
        error = path + " is implausibly large for this reader";
        return false;
    }
    if (!files.readFile(path, bytes) || bytes.size() != size) {
        bytes.clear();
        error = "could not read " + path;
        return false;
    }
    return true;
}

bool readCentralDirectory(const std::vector<uint8_t>& bytes, std::vector<ZipEntry>& entries, std::string& error) {
    entries.clear();
    const uint64_t length = bytes.size();
    const char* const noEnd = "not a zip archive (no end-of-central-directory record)";
    if (length <= 21) {
        error = noEnd;
        return false;
    }
    // The end record can be followed by a comment of up to 65535 bytes, so only the last
    // kEndRecordSearchSpan bytes are scanned. Shorter files are scanned down to offset 0.
    const uint64_t lowest = length > kEndRecordSearchSpan ? length - kEndRecordSearchSpan : 0;
    uint64_t end = 0;
    bool found = false;
    // Scans backward from the last offset where a 22-byte record fits and takes the first match
    // found from the end. The break at lowest stops the unsigned counter before it would wrap
    // below 0. Example: length 100 tests offsets 78 down to 0.
    for (uint64_t at = length - 22;; --at) {
        if (read32(bytes, at) == kEndSignature) {
            end = at;
            found = true;
            break;
        }
        if (at == lowest) break;
    }
    if (!found) {
        error = noEnd;
        return false;
    }
    const uint32_t count = read16(bytes, end + 10);
    const uint64_t dirSize = read32(bytes, end + 12);
    const uint64_t dirOffset = read32(bytes, end + 16);
    if (dirOffset > length || dirOffset + dirSize > length) {
        error = "the zip's central directory is outside the file";
        return false;
    }
    uint64_t at = dirOffset;
    for (uint32_t i = 0; i < count; ++i) {
        // Each header is 46 fixed bytes followed by its name, extra field and comment. The first
        // record that does not fit or lacks the signature ends the parse, and entries is cleared
        // so no partial list is returned.
        if (at + 46 > length || read32(bytes, at) != kCentralSignature) {
            entries.clear();
            error = "the zip's central directory is malformed";
            return false;
        }
        ZipEntry e;
        e.flags = uint16_t(read16(bytes, at + 8));
        e.method = uint16_t(read16(bytes, at + 10));
        e.compressedSize = read32(bytes, at + 20);
        e.size = read32(bytes, at + 24);
        const uint64_t nameLength = read16(bytes, at + 28);
        const uint64_t extraLength = read16(bytes, at + 30);
        const uint64_t commentLength = read16(bytes, at + 32);
        e.localHeaderOffset = read32(bytes, at + 42);
        if (at + 46 + nameLength > length) {
            entries.clear();
            error = "the zip's central directory is truncated";
            return false;
        }
        e.name.assign(reinterpret_cast<const char*>(bytes.data() + at + 46), size_t(nameLength));
        entries.push_back(std::move(e));
        at += 46 + nameLength + extraLength + commentLength;
    }
    return true;
}

bool listZipEntries(UpdateFiles& files, const std::string& path, std::vector<ZipEntry>& entries, std::string& error) {
    entries.clear();
    error.clear();
    std::vector<uint8_t> bytes;
    return readArchiveFile(files, path, bytes, error) && readCentralDirectory(bytes, entries, error);
}

bool entryDataOffset(const std::vector<uint8_t>& bytes, const ZipEntry& entry, uint64_t& offset, std::string& error) {
    const uint64_t header = entry.localHeaderOffset;
    // The local header is 30 fixed bytes. The data start is found from the local header's own name
    // and extra lengths at +26 and +28, not from the central directory's.
    if (header + 30 > bytes.size() || read32(bytes, header) != kLocalSignature) {
        error = entryError(entry.name, "has no local header");
        return false;
    }
    // 64-bit sums: offsets near 4 GiB cannot wrap around into the file.
    offset = header + 30 + read16(bytes, header + 26) + read16(bytes, header + 28);
    // Example: a header at 100 with name length 8 and extra length 0 gives offset 138, and a
    // compressedSize of 50 then needs at least 188 bytes.
    if (offset + entry.compressedSize > bytes.size()) {
        error = entryError(entry.name, "runs past the end of the file");
        return false;
    }
    return true;
}

bool inflateEntry(const std::vector<uint8_t>& bytes, uint64_t offset, const ZipEntry& entry, std::vector<uint8_t>& out,
                  std::string& error) {
    out.clear();
    if (entry.size == 0) return true;
    bool ok = false;
    // A nonzero size with no compressed bytes, a size over kMaxEntryBytes, or data past the buffer
    // each fail without calling inflateRaw.
    if (entry.compressedSize != 0 && entry.size <= kMaxEntryBytes && offset + entry.compressedSize <= bytes.size()) {
        // Never more than the declared size: a stream that would grow past it
        // fails. The output grows as the stream decodes, so a damaged entry
        // that declares a large size costs only what it produces.
        ok = inflateRaw(bytes.data() + offset, entry.compressedSize, out, entry.size) && out.size() == entry.size;
    }
    if (!ok) {
        out.clear();
        error = entryError(entry.name, "did not decompress cleanly");
    }
    return ok;
}

bool isSafeEntryPath(std::string_view name) {
    const std::string s = slashed(name);
    if (s.empty() || s[0] == '/' || (s.size() >= 2 && s[1] == ':')) return false;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        // Names are ASCII only: the file system folds the case of other
        // letters too, which foldCase does not.
        if (c == ':' || u < 0x20 || u >= 0x7F) return false;
    }
    size_t start = 0;
    // Empty and '.' parts, as in 'a//b' or 'a/./b', are passed over; entryRelativePath drops the
    // same parts.
    while (start <= s.size()) {
        size_t stop = s.find('/', start);
        if (stop == std::string::npos) stop = s.size();
        const std::string_view part = std::string_view(s).substr(start, stop - start);
        if (!part.empty() && part != ".") {
            // Windows strips a trailing '.' or ' ' from a name, so 'a.' and 'a' would be one file.
            if (part == ".." || part.back() == '.' || part.back() == ' ' || isDeviceName(part) ||
                looksLikeShortName(part)) {
                return false;
            }
        }
        start = stop + 1;
    }
    return true;
}

std::string entryRelativePath(std::string_view name) {
    const std::string s = slashed(name);
    std::string out;
    size_t start = 0;
    while (start <= s.size()) {
        size_t stop = s.find('/', start);
        if (stop == std::string::npos) stop = s.size();
        const std::string part = s.substr(start, stop - start);
        // Example: 'a//./b/c.txt' gives 'a\b\c.txt', the folder entry 'dir/' gives 'dir', and './'
        // gives an empty string.
        if (!part.empty() && part != ".") out = out.empty() ? part : out + '\\' + part;
        start = stop + 1;
    }
    return out;
}

namespace {

// Everything that can be known before writing: names, flags, limits, data
// positions and methods.
bool checkEntries(const std::vector<uint8_t>& bytes, const std::vector<ZipEntry>& entries, std::string& error) {
    // Each size added to total is at most kMaxEntryBytes, and the loop returns as soon as total
    // exceeds kMaxUnpackedBytes, so the 64-bit sum cannot overflow.
    uint64_t total = 0;
    std::set<std::string> names, fileNames, folderNames;
    for (const ZipEntry& raw : entries) {
        const std::string name = slashed(raw.name);
        if (!isSafeEntryPath(name)) {
            error = "the archive contains an unsafe path: '" + name + "'";
            return false;
        }
        // One entry a name (in any case): otherwise the last would win.
        const std::string relative = foldCase(entryRelativePath(name));
        if (!names.insert(relative).second) {
            error = "the archive holds more than one entry named '" + name + "'";
            return false;
        }
        // A file cannot also be a folder that other entries go into.
        (name.back() == '/' ? folderNames : fileNames).insert(relative);
        // Each name parentPath yields from relative is recorded as a folder, until it yields an
        // empty one, so an entry marks the folders it goes into even when they have no entries of
        // their own.
        for (std::string p = parentPath(relative); !p.empty(); p = parentPath(p)) folderNames.insert(p);

        // Bit 0 of the general-purpose flags marks encryption; folder entries are tested too,
        // before the continue below.
        if (raw.flags & 1) {
            error = entryError(name, "is encrypted");
            return false;
        }
        if (name.back() == '/') continue;
        if (raw.size > kMaxEntryBytes) {
            error = entryError(name, "unpacks to more than 256 MiB");
            return false;
        }
        total += raw.size;
        if (total > kMaxUnpackedBytes) {
            error = "the archive unpacks to more than 1 GiB";
            return false;
        }
        ZipEntry entry = raw;
        entry.name = name;
        uint64_t offset = 0;
        if (!entryDataOffset(bytes, entry, offset, error)) return false;
        if (entry.method == 0) {
            // extractZipBytes copies a stored entry's data by entry.size, while entryDataOffset
            // checked the range by compressedSize, so the two must agree.
            if (entry.compressedSize != entry.size) {
                error = entryError(name, "is stored but its sizes disagree");
                return false;
            }
        } else if (entry.method != 8) {
            error = entryError(name, "uses compression method " + std::to_string(entry.method) +
                                         ", which this reader does not implement");
            return false;
        }
    }
    // Run after the loop, because a file may come before or after the entries that use it as a
    // folder.
    for (const std::string& f : fileNames) {
        if (folderNames.count(f)) {
            error = "the archive holds a file '" + slashed(f) + "' that other entries use as a folder";
            return false;
        }
    }
    return true;
}

}  // namespace

bool extractZipBytes(UpdateFiles& files, const std::vector<uint8_t>& bytes, const std::string& folder,
                     std::string& error) {
    error.clear();
    std::vector<ZipEntry> entries;
    // Parsing and every check finish before the root folder is made, so a refused archive writes
    // nothing. A failure later in the loop leaves the entries already written in place.
    if (!readCentralDirectory(bytes, entries, error)) return false;
    if (!checkEntries(bytes, entries, error)) return false;
    std::string systemText;
    if (!files.createFolders(folder, systemText)) {
        error = "could not create " + folder + ": " + systemText;
        return false;
    }
    std::vector<uint8_t> data;
    for (ZipEntry entry : entries) {
        entry.name = slashed(entry.name);
        const std::string relative = entryRelativePath(entry.name);
        const std::string target = relative.empty() ? folder : joinPath(folder, relative);
        if (entry.name.back() == '/') {
            if (!files.createFolders(target, systemText)) {
                error = "could not create " + target + ": " + systemText;
                return false;
            }
            continue;
        }
        // The parent is the text before target's last backslash, so a file whose folder has no
        // entry of its own still gets that folder.
        const size_t cut = target.find_last_of('\\');
        const std::string parent = cut == std::string::npos ? folder : target.substr(0, cut);
        if (!files.createFolders(parent, systemText)) {
            error = "could not create " + parent + ": " + systemText;
            return false;
        }
        uint64_t offset = 0;
        if (!entryDataOffset(bytes, entry, offset, error)) return false;
        if (entry.method == 0) {
            // Stays inside bytes because checkEntries required compressedSize to equal size for
            // stored entries, and entryDataOffset checked offset plus compressedSize.
            data.assign(bytes.begin() + std::ptrdiff_t(offset), bytes.begin() + std::ptrdiff_t(offset + entry.size));
        } else if (!inflateEntry(bytes, offset, entry, data, error)) {
            return false;
        }
        std::unique_ptr<FileWriter> out = files.createFile(target);
        if (!out) {
            error = "could not write " + target;
            return false;
        }
        // An empty file is created and closed without a write. close runs even when the write
        // failed, and either failure is reported.
        const bool written = data.empty() || out->write(data.data(), data.size());
        if (!out->close() || !written) {
            error = "could not finish writing " + target;
            return false;
        }
    }
    return true;
}

bool extractZipTo(UpdateFiles& files, const std::string& archivePath, const std::string& folder, std::string& error) {
    error.clear();
    std::vector<uint8_t> bytes;
    return readArchiveFile(files, archivePath, bytes, error) && extractZipBytes(files, bytes, folder, error);
}

}  // namespace dkv::launcher
