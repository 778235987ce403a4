/*
 * Implements the launcher's UpdateFiles operations on a real folder for the update tests. Each
 * path passes through diskPath, so '\' becomes '/' before any std::filesystem call, and types are
 * read without following links, so a link is seen as a link and not as its target. createFile
 * hands out a DiskWriter, which is an ofstream that truncates the file. move refuses destinations
 * listed in inUse, and diskTree snapshots a folder so tests can compare contents.
 */
#include "disk_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace updatetest {
namespace {

fs::file_type typeOf(const std::string& path) {
    // symlink_status with an error code does not throw: a missing path reports not_found and an
    // unreadable one reports none.
    std::error_code ec;
    return fs::symlink_status(diskPath(path), ec).type();
}

// Streams bytes into a file opened in binary mode with truncation, so any earlier contents are
// replaced.
class DiskWriter : public dkv::launcher::FileWriter {
public:
    explicit DiskWriter(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {}
    // createFile checks this before handing the writer out, so a file that failed to open never
    // reaches the caller.
    bool ok() const { return bool(out_); }
    bool write(const uint8_t* data, size_t count) override {
        out_.write(reinterpret_cast<const char*>(data), std::streamsize(count));
        return bool(out_);
    }
    bool close() override {
        out_.close();
        // Buffered bytes are flushed on close, so checking fail() afterwards also reports a flush
        // that did not complete.
        return !out_.fail();
    }

private:
    std::ofstream out_;
};

}  // namespace

std::string diskPath(const std::string& path) {
    std::string p = path;
    // Only backslashes are converted ("C:\a\b" becomes "C:/a/b"); forward slashes pass through
    // unchanged.
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

bool DiskFiles::fileSize(const std::string& path, uint64_t& size) {
    std::error_code ec;
    // On error, file_size stores its error value uintmax_t(-1) in size, so callers must check the
    // returned flag.
    size = fs::file_size(diskPath(path), ec);
    return !ec;
}

bool DiskFiles::readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(diskPath(path), std::ios::binary);
    // Opening a folder for reading can succeed, so folders are refused explicitly.
    if (!in || fs::is_directory(diskPath(path))) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reading to the end sets eof and fail, which is expected, so only bad() counts as a read
    // failure.
    return !in.bad();
}

std::unique_ptr<dkv::launcher::FileWriter> DiskFiles::createFile(const std::string& path) {
    // A folder can never be replaced by a file; any other existing entry or a missing path goes on
    // to the truncating open.
    if (typeOf(path) == fs::file_type::directory) return nullptr;
    auto writer = std::make_unique<DiskWriter>(diskPath(path));
    if (!writer->ok()) return nullptr;
    return writer;
}

bool DiskFiles::createFolders(const std::string& path, std::string& systemText) {
    std::error_code ec;
    fs::create_directories(diskPath(path), ec);
    // systemText is written only when there is an error. The is_directory check also makes the
    // call fail whenever the path does not end up as a folder.
    if (ec) systemText = ec.message();
    return !ec && fs::is_directory(diskPath(path));
}

bool DiskFiles::exists(const std::string& path) {
    const fs::file_type t = typeOf(path);
    // A dangling link still counts as existing, because its own type is symlink.
    return t != fs::file_type::not_found && t != fs::file_type::none;
}

bool DiskFiles::isRegularFile(const std::string& path) { return typeOf(path) == fs::file_type::regular; }

bool DiskFiles::removeFile(const std::string& path) {
    // fs::remove would delete an empty folder, so folders are refused here and only
    // removeEmptyFolder takes them. A missing path makes remove return false.
    if (typeOf(path) == fs::file_type::directory) return false;
    std::error_code ec;
    return fs::remove(diskPath(path), ec);
}

bool DiskFiles::removeTree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(diskPath(path), ec);  // links are removed, not followed
    // remove_all on a missing path reports no error, so removing something absent succeeds.
    return !ec;
}

bool DiskFiles::removeEmptyFolder(const std::string& path) {
    // Because links are not followed, a link to a folder is refused.
    if (typeOf(path) != fs::file_type::directory) return false;
    std::error_code ec;
    // A folder with any entry stops the evaluation at is_empty, so nothing is deleted.
    return fs::is_empty(diskPath(path), ec) && fs::remove(diskPath(path), ec);
}

bool DiskFiles::isLink(const std::string& path) { return typeOf(path) == fs::file_type::symlink; }

// The copy flag is ignored, because every move is a rename.
bool DiskFiles::move(const std::string& from, const std::string& to, bool) {
    for (const std::string& busy : inUse) {
        // A destination in inUse fails before the disk is touched. Both sides pass through
        // foldCase, so the match follows that folding rather than the exact text.
        if (dkv::launcher::foldCase(busy) == dkv::launcher::foldCase(to)) return false;
    }
    // As on Windows: a move never replaces a folder.
    if (typeOf(to) == fs::file_type::directory) return false;
    std::error_code ec;
    fs::rename(diskPath(from), diskPath(to), ec);
    // rename replaces an existing file at the destination.
    return !ec;
}

bool DiskFiles::listFiles(const std::string& folder, std::vector<std::string>& relativePaths) {
    relativePaths.clear();
    std::error_code ec;
    const fs::path root = diskPath(folder);
    fs::recursive_directory_iterator it(root, ec), end;
    if (ec) return false;
    for (; it != end; it.increment(ec)) {
        // An error part-way through fails the whole listing and leaves the paths gathered so far
        // in relativePaths.
        if (ec) return false;
        // Links are skipped and not descended into, so files behind a folder link are never
        // listed. Folders themselves are not listed either.
        if (it->is_symlink() || !it->is_regular_file()) continue;
        std::string rel = it->path().lexically_relative(root).string();
        // The paths are returned in the install's form, so "bin/x.dll" becomes "bin\x.dll".
        std::replace(rel.begin(), rel.end(), '/', '\\');
        relativePaths.push_back(rel);
    }
    return true;
}

std::map<std::string, std::string> diskTree(const std::string& folder) {
    std::map<std::string, std::string> tree;
    std::error_code ec;
    const fs::path root = diskPath(folder);
    // Any iteration error ends the walk quietly, and the snapshot keeps only the entries read so
    // far.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string rel = it->path().lexically_relative(root).string();
        if (it->is_symlink()) {
            tree[rel] = "<link to " + fs::read_symlink(it->path()).string() + ">";
        } else if (it->is_directory()) {
            tree[rel] = "<folder>";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            // A file's bytes are stored whole as its text, so two trees match only if every file
            // is byte-identical.
            tree[rel] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return tree;
}

}  // namespace updatetest
