// The launcher's file operations on a real folder of this machine, for the
// journal tables: folders and symbolic links are what the file system
// makes of them, and a folder can be moved like a file (as on Windows).
// Paths use '\' between their parts, as the install writes them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "launcher/update_files.h"

namespace updatetest {

class DiskFiles : public dkv::launcher::UpdateFiles {
public:
    bool fileSize(const std::string& path, uint64_t& size) override;
    bool readFile(const std::string& path, std::vector<uint8_t>& bytes) override;
    std::unique_ptr<dkv::launcher::FileWriter> createFile(const std::string& path) override;
    bool createFolders(const std::string& path, std::string& systemText) override;
    bool exists(const std::string& path) override;
    bool isRegularFile(const std::string& path) override;
    bool removeFile(const std::string& path) override;
    bool removeTree(const std::string& path) override;
    bool removeEmptyFolder(const std::string& path) override;
    bool isLink(const std::string& path) override;
    bool move(const std::string& from, const std::string& to, bool allowCopy) override;
    bool listFiles(const std::string& folder, std::vector<std::string>& relativePaths) override;

    // Moves onto these paths fail as onto a running program.
    std::vector<std::string> inUse;
};

// The path as this machine writes it ('\' turned into '/').
std::string diskPath(const std::string& path);

// Everything under a folder, links not followed: relative path ('/') ->
// the file's text, "<folder>", or "<link to TARGET>".
std::map<std::string, std::string> diskTree(const std::string& folder);

}  // namespace updatetest
