#include "host/jar_reader.h"

#include <cstring>

#include "host/crc32.h"
#include "runtime/inflate.h"

namespace dkv {

namespace {

constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kLocalSignature = 0x04034B50;
// A ZIP64 archive keeps a 20-byte locator of its ZIP64 end record directly
// before the classic end record, whose 16- and 32-bit fields then may hold
// only saturated values (0xFFFF entries, 0xFFFFFFFF offset).
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr uint64_t kZip64LocatorSize = 20;
// General-purpose flag bit 0: the entry's data is encrypted.
constexpr uint16_t kEncryptedFlag = 0x0001;
constexpr uint64_t kEndRecordSize = 22;
constexpr uint64_t kCentralHeaderSize = 46;
constexpr uint64_t kLocalHeaderSize = 30;
// The end record sits at most one maximal comment (65,535 bytes) before the
// end; the search looks a little further.
constexpr uint64_t kEndSearchSpan = 66000;

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

bool listJarEntries(const uint8_t* archive, size_t size, std::vector<JarEntry>& entries, std::string& error) {
    entries.clear();
    const uint64_t len = size;
    if (len < kEndRecordSize) {
        error = "file is too small to be a JAR";
        return false;
    }

    // The end record nearest the end wins (a comment may hold the signature's bytes).
    uint64_t end = 0;
    bool found = false;
    for (uint64_t i = len - kEndRecordSize;; --i) {
        if (len - i - 1 > kEndSearchSpan) break;
        if (le32(archive + i) == kEndSignature) {
            end = i;
            found = true;
            break;
        }
        if (i == 0) break;
    }
    if (!found) {
        error = "not a ZIP/JAR archive";
        return false;
    }

    // The classic record alone would give at most the first 65,535 entries
    // (or a saturated directory offset): refuse the archive instead.
    if (end >= kZip64LocatorSize && le32(archive + end - kZip64LocatorSize) == kZip64LocatorSignature) {
        error = "ZIP64 archives are not supported";
        return false;
    }

    const uint32_t count = le16(archive + end + 10);
    uint64_t e = le32(archive + end + 16);
    for (uint32_t k = 0; k < count; ++k) {
        if (len < e + kCentralHeaderSize || le32(archive + e) != kCentralSignature) {
            error = "corrupt central directory";
            return false;
        }
        const uint8_t* h = archive + e;
        const uint16_t flags = le16(h + 8);
        const uint16_t method = le16(h + 10);
        const uint32_t crc = le32(h + 16);
        const uint32_t compressedSize = le32(h + 20);
        const uint32_t uncompressedSize = le32(h + 24);
        const uint64_t nameLen = le16(h + 28);
        const uint64_t extraLen = le16(h + 30);
        const uint64_t commentLen = le16(h + 32);
        const uint64_t local = le32(h + 42);
        if (len < e + kCentralHeaderSize + nameLen) {
            error = "corrupt entry name";
            return false;
        }
        std::string name(reinterpret_cast<const char*>(h + kCentralHeaderSize), size_t(nameLen));
        if (!name.empty() && name.back() != '/') {
            // Encrypted data would pass as the entry's contents (stored) or
            // fail to inflate for no visible reason (deflated).
            if (flags & kEncryptedFlag) {
                error = "unsupported encryption in " + name;
                return false;
            }
            if (len < local + kLocalHeaderSize || le32(archive + local) != kLocalSignature) {
                error = "corrupt local header";
                return false;
            }
            const uint64_t localNameLen = le16(archive + local + 26);
            const uint64_t data = local + kLocalHeaderSize + localNameLen + le16(archive + local + 28);
            if (data > len || len - data < compressedSize) {
                error = "truncated entry " + name;
                return false;
            }
            // A record pointing at another entry's local header would get
            // that entry's bytes.
            if (localNameLen != nameLen ||
                std::memcmp(archive + local + kLocalHeaderSize, name.data(), name.size()) != 0) {
                error = "local header does not match " + name;
                return false;
            }
            JarEntry entry;
            entry.name = std::move(name);
            entry.method = method;
            entry.compressedSize = compressedSize;
            entry.size = uncompressedSize;
            entry.dataOffset = data;
            entry.crc32 = crc;
            entries.push_back(std::move(entry));
        }
        e += kCentralHeaderSize + nameLen + extraLen + commentLen;
    }
    return true;
}

bool listJarEntries(const std::vector<uint8_t>& archive, std::vector<JarEntry>& entries, std::string& error) {
    return listJarEntries(archive.data(), archive.size(), entries, error);
}

bool extractJarEntries(const uint8_t* archive, size_t len, std::vector<JarFile>& out, std::string& error,
                       uint64_t contentLimit) {
    std::vector<JarEntry> entries;
    if (!listJarEntries(archive, len, entries, error)) return false;
    uint64_t total = 0;
    for (JarEntry& entry : entries) {
        const uint8_t* data = archive + entry.dataOffset;
        std::vector<uint8_t> bytes;
        if (entry.method == 0) {
            // A stored entry holds its bytes as they are: sizes that differ
            // are the same lie a deflated entry is refused for.
            if (entry.compressedSize != entry.size) {
                error = "cannot decompress " + entry.name;
                return false;
            }
            if (contentLimit - total < entry.compressedSize) {
                error = "archive content too large at " + entry.name;
                return false;
            }
            bytes.assign(data, data + entry.compressedSize);
        } else if (entry.method == 8) {
            // Decoding stops at the declared size (a small declared size cannot
            // hide a huge stream) and at what is left of the total bound (a
            // huge declared size is only believed as far as the data bears it).
            const uint64_t remaining = contentLimit - total;
            const uint64_t cap = entry.size < remaining ? entry.size : remaining;
            bool decoded = false;
            if (entry.compressedSize != 0) {
                // The output grows as the stream decodes: a damaged entry
                // that declares a huge size costs only what it produces.
                decoded = inflateRaw(data, entry.compressedSize, bytes, size_t(cap));
            }
            if (!decoded && entry.compressedSize != 0 && entry.size > remaining) {
                error = "archive content too large at " + entry.name;
                return false;
            }
            if (!decoded || bytes.size() != entry.size) {
                error = "cannot decompress " + entry.name;
                return false;
            }
        } else {
            error = "unsupported compression in " + entry.name;
            return false;
        }
        if (crc32(bytes.data(), bytes.size()) != entry.crc32) {
            error = "checksum mismatch in " + entry.name;
            return false;
        }
        total += bytes.size();
        out.emplace_back(std::move(entry.name), std::move(bytes));
    }
    return true;
}

bool extractJarEntries(const std::vector<uint8_t>& archive, std::vector<JarFile>& out, std::string& error,
                       uint64_t contentLimit) {
    return extractJarEntries(archive.data(), archive.size(), out, error, contentLimit);
}

}  // namespace dkv
