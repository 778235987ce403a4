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

}  // namespace dkv::launcher
