#include "host/atomic_file.h"

#include <fstream>
#include <system_error>

namespace dkv::host {

bool readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& out,
                   uint64_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end < 0) return false;
    const uint64_t size = static_cast<uint64_t>(end);
    if (size > maxBytes) return false;
    in.seekg(0, std::ios::beg);
    if (!in) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0) {
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        if (static_cast<uint64_t>(in.gcount()) != size) return false;
    }
    out = std::move(bytes);
    return true;
}

bool writeFileAtomic(const std::filesystem::path& path, const void* bytes, size_t length) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream outFile(tmp, std::ios::binary | std::ios::trunc);
        if (!outFile) return false;
        if (length > 0) {
            outFile.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(length));
        }
        outFile.flush();
        bool good = static_cast<bool>(outFile);
        outFile.close();
        if (!good || outFile.fail()) {
            std::error_code ignored;
            std::filesystem::remove(tmp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

bool writeFileAtomic(const std::filesystem::path& path, std::string_view text) {
    return writeFileAtomic(path, text.data(), text.size());
}

bool createFolderTree(const std::filesystem::path& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::error_code ec2;
    return std::filesystem::is_directory(folder, ec2);
}

}  // namespace dkv::host
