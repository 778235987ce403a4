/*
 * Path helpers and file checks built on the UpdateFiles interface, plus default bodies for two of
 * its virtual methods. stampFile and fileMatches test a file against a size and SHA-256 record;
 * crossesLink walks the folders of a relative path from deepest to shallowest, asking the
 * interface whether each is a link.
 */
#include "launcher/update_files.h"

#include "host/sha256.h"

namespace dkv::launcher {

std::string joinPath(const std::string& folder, const std::string& part) {
    if (folder.empty()) return part;
    if (part.empty()) return folder;
    const bool folderEnds = folder.back() == '\\' || folder.back() == '/';
    const bool partStarts = part.front() == '\\' || part.front() == '/';
    // Example: "a\" and "\b" give "a\b".
    if (folderEnds && partStarts) return folder + part.substr(1);
    if (folderEnds || partStarts) return folder + part;
    return folder + '\\' + part;
}

std::string parentPath(const std::string& path) {
    // Only '\' is searched, so "a/b" has no parent.
    const size_t cut = path.find_last_of('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string foldCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return out;
}

bool stampFile(UpdateFiles& files, const std::string& path, FileStamp& stamp) {
    std::vector<uint8_t> bytes;
    uint64_t size = 0;
    // The bytes read must match the reported size, so a file that changed length between the two
    // calls is refused.
    if (!files.isRegularFile(path) || !files.fileSize(path, size) || !files.readFile(path, bytes) ||
        bytes.size() != size) {
        return false;
    }
    stamp = FileStamp{size, dkv::sha256Hex(bytes)};
    return true;
}

bool fileMatches(UpdateFiles& files, const std::string& path, const FileStamp& stamp) {
    uint64_t size = 0;
    FileStamp found;
    // The size first: a file of another size is not read.
    return files.isRegularFile(path) && files.fileSize(path, size) && size == stamp.size &&
           stampFile(files, path, found) && found == stamp;
}

bool crossesLink(UpdateFiles& files, const std::string& root, const std::string& relative) {
    // Example: "x\y\z.dll" checks root\x\y, then root\x; neither root nor z.dll is checked.
    for (std::string p = parentPath(relative); !p.empty(); p = parentPath(p)) {
        if (files.isLink(joinPath(root, p))) return true;
    }
    return false;
}

bool UpdateFiles::removeEmptyFolder(const std::string&) { return false; }

bool UpdateFiles::copyFile(const std::string& from, const std::string& to) {
    std::vector<uint8_t> bytes;
    if (!readFile(from, bytes)) return false;
    std::unique_ptr<FileWriter> out = createFile(to);
    if (!out) return false;
    // An empty file is never written to; the close result still decides success.
    const bool written = bytes.empty() || out->write(bytes.data(), bytes.size());
    return out->close() && written;
}

}  // namespace dkv::launcher
