// Helpers for the JAR tests: a scratch folder, running the outside tools
// that serve as oracles (Info-ZIP zip, Python's zipfile, sha256sum), and a
// tiny stored-only ZIP writer for in-memory fixtures.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/crc32_reference.h"

namespace jartest {

// Looks the name up with the shell's `command -v`, whose output is discarded; a zero exit status
// from `std::system` means the shell found the tool.
inline bool haveTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command; returns its exit status and stdout.
inline int run(const std::string& command, std::string* output = nullptr) {
    // Runs the command through `/bin/sh` with a pipe to its stdout; if the pipe cannot be opened,
    // the result is -1 and `*output` is left untouched.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    // This is `pclose`'s wait status rather than a bare exit code, but it is 0 exactly when the
    // command exited with 0, which is all the callers compare against.
    int status = pclose(pipe);
    if (output) *output = std::move(text);
    return status;
}

inline std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    // A file that is missing or unreadable leaves the stream failed, the two iterators compare
    // equal, and the result is an empty vector; the tests treat empty as "the tool made no
    // archive".
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps the bytes exactly as given, with no newline translation; the parent folder
    // must already exist.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Deterministic filler bytes (not compressible to nothing, not random either).
inline std::vector<uint8_t> fillerBytes(size_t n, uint32_t seed) {
    std::vector<uint8_t> bytes(n);
    // The seed is scrambled first, so neighbouring seeds such as 55 and 56 start from unrelated
    // states; each step below is a 32-bit multiply-add that wraps, and each byte is taken from
    // bits 16 to 23.
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = uint8_t(x >> 16);
    }
    return bytes;
}

// A scratch folder removed at the end of the test.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dkv-jar-XXXXXX").string();
        // `mkdtemp` replaces the XXXXXX in the buffer in place and creates the folder; if it
        // fails, `path_` stays empty, the destructor deletes nothing, and `operator/` yields
        // relative paths.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        // The `error_code` overload reports failures instead of throwing, so a folder that cannot
        // be removed does not throw out of the destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Appends in little-endian order, as ZIP stores every field; only the low 16 bits of `v` are
// written.
inline void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Overwrites four bytes in place; `at + 4` must not exceed the buffer size.
inline void patch32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
// Reads little-endian without bounds checks, so callers must keep `at + 4` (or `at + 2` for
// `get16`) within the buffer.
inline uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}
inline uint16_t get16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

// Minimal ZIP writer (stored entries).
inline std::vector<uint8_t> storedZip(const std::vector<std::pair<std::string, std::string>>& files) {
    // Local headers and data go into `zip` while the central records collect in `central`, which
    // is appended only after the last entry so its offset is known; offsets, sizes and counts are
    // cut to 32 and 16 bits.
    std::vector<uint8_t> zip, central;
    for (const auto& [name, data] : files) {
        const uint32_t crc = dkv::test::crc32Of(reinterpret_cast<const uint8_t*>(data.data()), data.size());
        uint32_t local = uint32_t(zip.size());
        put32(zip, 0x04034B50);
        // Local header: version needed 10, then zero flags, method 0 (stored), time and date.
        put16(zip, 10); put16(zip, 0); put16(zip, 0); put16(zip, 0); put16(zip, 0);
        put32(zip, crc); put32(zip, uint32_t(data.size())); put32(zip, uint32_t(data.size()));
        put16(zip, uint32_t(name.size())); put16(zip, 0);
        zip.insert(zip.end(), name.begin(), name.end());
        zip.insert(zip.end(), data.begin(), data.end());
        put32(central, 0x02014B50);
        // Central header: version made by 20, version needed 10, then zero flags, method, time and
        // date.
        put16(central, 20); put16(central, 10); put16(central, 0); put16(central, 0);
        put16(central, 0); put16(central, 0);
        put32(central, crc); put32(central, uint32_t(data.size())); put32(central, uint32_t(data.size()));
        put16(central, uint32_t(name.size())); put16(central, 0); put16(central, 0);
        // Disk number, internal and external attributes are zero; the last field is this entry's
        // local header offset, recorded at 293.
        put16(central, 0); put16(central, 0); put32(central, 0); put32(central, local);
        central.insert(central.end(), name.begin(), name.end());
    }
    uint32_t centralOffset = uint32_t(zip.size());
    zip.insert(zip.end(), central.begin(), central.end());
    put32(zip, 0x06054B50);
    put16(zip, 0); put16(zip, 0);
    // The end record's per-disk and total entry counts, then directory size and offset, then a
    // zero comment length, so the record is the last 22 bytes.
    put16(zip, uint32_t(files.size())); put16(zip, uint32_t(files.size()));
    put32(zip, uint32_t(central.size())); put32(zip, centralOffset);
    put16(zip, 0);
    return zip;
}

}  // namespace jartest
