#include "launcher/update_files.h"

namespace dkv::launcher {

std::string joinPath(const std::string& folder, const std::string& part) {
    if (folder.empty()) return part;
    if (part.empty()) return folder;
    const bool folderEnds = folder.back() == '\\' || folder.back() == '/';
    const bool partStarts = part.front() == '\\' || part.front() == '/';
    if (folderEnds && partStarts) return folder + part.substr(1);
    if (folderEnds || partStarts) return folder + part;
    return folder + '\\' + part;
}

std::string parentPath(const std::string& path) {
    const size_t cut = path.find_last_of('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string foldCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return out;
}

bool UpdateFiles::removeEmptyFolder(const std::string&) { return false; }

bool UpdateFiles::copyFile(const std::string& from, const std::string& to) {
    std::vector<uint8_t> bytes;
    if (!readFile(from, bytes)) return false;
    std::unique_ptr<FileWriter> out = createFile(to);
    if (!out) return false;
    const bool written = bytes.empty() || out->write(bytes.data(), bytes.size());
    return out->close() && written;
}

}  // namespace dkv::launcher
