// The file operations that the ZIP extractor and the update install need,
// behind an interface: the Windows layer implements them with the Win32 API
// (launcher/win32/launcher_update_files.cpp); tests use an in-memory tree.
// Paths are UTF-8 and use '\' between their parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dkv::launcher {

// Why the last move failed: the file is open in another process (a running
// program), the system refused access (permissions), or anything else.
enum class FileFault { kOther, kInUse, kDenied };

// An open file being written.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    virtual bool write(const uint8_t* data, size_t count) = 0;
    // Flushes and closes; false when the data did not all reach the file.
    virtual bool close() = 0;
};

class UpdateFiles {
public:
    virtual ~UpdateFiles() = default;

    // The size of a file that can be opened for reading; false when it cannot.
    virtual bool fileSize(const std::string& path, uint64_t& size) = 0;
    virtual bool readFile(const std::string& path, std::vector<uint8_t>& bytes) = 0;
    // Creates or truncates a file for writing; null when that fails.
    virtual std::unique_ptr<FileWriter> createFile(const std::string& path) = 0;
    // Creates a folder with all its missing parents; on failure, the
    // system's text for the error.
    virtual bool createFolders(const std::string& path, std::string& systemText) = 0;
    // Anything is there (a file, a folder, a link).
    virtual bool exists(const std::string& path) = 0;
    // A regular file: not a folder, not a symbolic link or junction.
    virtual bool isRegularFile(const std::string& path) = 0;
    // Deletes one file (or one link, never what it points to).
    virtual bool removeFile(const std::string& path) = 0;
    // Deletes a folder and everything in it; links inside are removed as
    // links, never followed. Nothing there counts as done.
    virtual bool removeTree(const std::string& path) = 0;
    // Deletes a folder that holds nothing (not a link); false otherwise.
    // By default nothing is deleted.
    virtual bool removeEmptyFolder(const std::string& path);
    // A symbolic link or junction (to a file or a folder).
    virtual bool isLink(const std::string& path) = 0;
    // Renames, replacing an existing target (whose read-only mark is cleared
    // first); allowCopy lets the move cross volumes (copy and delete).
    // Returns once the move is on the disk.
    virtual bool move(const std::string& from, const std::string& to, bool allowCopy) = 0;
    // Why the last move that failed did (kOther when not known).
    virtual FileFault lastMoveFault() { return FileFault::kOther; }
    // Copies a file, replacing an existing target, and flushes the copy.
    // By default: read whole, written and closed through createFile.
    virtual bool copyFile(const std::string& from, const std::string& to);
    // The regular files under a folder, as paths relative to it, in walk
    // order; links are not followed. False when the walk fails.
    virtual bool listFiles(const std::string& folder, std::vector<std::string>& relativePaths) = 0;
};

// folder + '\' + part (no separator doubled).
std::string joinPath(const std::string& folder, const std::string& part);
// The folder part of a path (before its last '\'); empty when it has none.
std::string parentPath(const std::string& path);
// Paths compare without case on Windows: ASCII letters folded to lower case
// (release and journal names are ASCII only, see isSafeEntryPath).
std::string foldCase(std::string_view text);

// A file's size and SHA-256 (lower-case hex), as the update journal keeps
// them.
struct FileStamp {
    uint64_t size = 0;
    std::string sha256;
    bool operator==(const FileStamp&) const = default;
};
// False when the file cannot be read whole.
bool stampFile(UpdateFiles& files, const std::string& path, FileStamp& stamp);
// A regular file (not a link) whose size and digest are the stamp's.
bool fileMatches(UpdateFiles& files, const std::string& path, const FileStamp& stamp);
// True when a folder between root and root\relative (root itself excluded,
// the last part excluded) is a link or junction: such a path is not followed.
bool crossesLink(UpdateFiles& files, const std::string& root, const std::string& relative);

}  // namespace dkv::launcher
