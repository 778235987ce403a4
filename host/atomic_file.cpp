/*
 * Reads whole files under a size cap, writes files crash-safely and creates folder trees.
 * readWholeFile fills a local buffer and hands it over only after a complete read. writeFileAtomic
 * writes everything to path + ".tmp", pushes it to the disk, and only then renames it over the
 * target. So a reader of `path` sees either the old file or the complete new one.
 */
#include "host/atomic_file.h"

#include <cstdio>
#include <fstream>
#include <new>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace dkv::host {

namespace {

std::FILE* openForWriting(const std::filesystem::path& path) {
#ifdef _WIN32
    // On Windows path::c_str() gives wide characters, so _wfopen opens names that the narrow code
    // page cannot spell.
    return _wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

// Writes the file's buffered bytes through to the disk, so that a crash
// after the move cannot leave a file without its bytes.
bool flushToDisk(std::FILE* f) {
    if (std::fflush(f) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0;
#endif
}

}  // namespace

bool readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& out,
                   uint64_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    // tellg gives -1 when the position cannot be found, and the next line rejects that.
    const std::streamoff end = in.tellg();
    if (end < 0) return false;
    const uint64_t size = static_cast<uint64_t>(end);
    if (size > maxBytes) return false;
    in.seekg(0, std::ios::beg);
    if (!in) return false;
    // Reading into a local vector keeps `out` untouched on every failure path.
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return false;  // too large for the memory there is: a failed read, not a crash
    }
    if (size > 0) {
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        // A file that shrank after its size was taken yields fewer bytes, and the read fails.
        if (static_cast<uint64_t>(in.gcount()) != size) return false;
    }
    out = std::move(bytes);
    return true;
}

bool writeFileAtomic(const std::filesystem::path& path, const void* bytes, size_t length) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    std::FILE* f = openForWriting(tmp);
    if (f == nullptr) return false;
    // An empty write skips fwrite, so `bytes` may be null when length is 0; the empty temporary
    // file is still created.
    bool good = length == 0 || std::fwrite(bytes, 1, length, f) == length;
    // The call comes before `&& good` so that the flush and the close run even after a failed
    // write, and the handle is always released.
    good = flushToDisk(f) && good;
    good = std::fclose(f) == 0 && good;
    if (!good) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return false;
    }
    // Replaces an existing file (MoveFileExW with MOVEFILE_REPLACE_EXISTING
    // on Windows).
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

bool writeFileAtomic(const std::filesystem::path& path, std::string_view text) {
    return writeFileAtomic(path, text.data(), text.size());
}

bool createFolderTree(const std::filesystem::path& folder, std::error_code* error) {
    if (folder.empty()) {
        if (error) *error = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::error_code ec2;
    if (std::filesystem::is_directory(folder, ec2)) return true;
    // The error reported is create_directories' own first, then is_directory's. With neither, it
    // is not_a_directory: the path exists but is not a folder.
    if (error) *error = ec ? ec : (ec2 ? ec2 : std::make_error_code(std::errc::not_a_directory));
    return false;
}

}  // namespace dkv::host
