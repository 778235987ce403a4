// The update's file operations with the Win32 API. Deleting and walking
// never follow symbolic links or junctions: an entry with the reparse-point
// attribute is removed as a link, or skipped by the walk.
#include <windows.h>

#include <filesystem>
#include <system_error>

#include "host/atomic_file.h"
#include "host/utf8.h"
#include "launcher/win32/launcher_app.h"
#include "launcher/win32/launcher_update_win.h"

namespace dkv::launcher {
namespace {

// Each UTF-16 unit is copied unchanged into a wchar_t, which is 16 bits on Windows, so the Win32
// wide calls receive the same text.
std::wstring toWide(const std::string& text) {
    const std::u16string w = utf8ToWide(text);
    return std::wstring(w.begin(), w.end());
}

// The reinterpret_cast depends on wchar_t and char16_t having the same 16-bit layout on Windows;
// the string view stops at the first null.
std::string toUtf8(const wchar_t* text) {
    return wideToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text)));
}

DWORD attributesOf(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

class Win32FileWriter final : public FileWriter {
public:
    explicit Win32FileWriter(HANDLE file) : file_(file) {}
    ~Win32FileWriter() override { close(); }
    // A failed write sets failed_, which stays set, so close() also reports false afterwards; a
    // write after close() fails because the handle is already invalid.
    bool write(const uint8_t* data, size_t count) override {
        while (count > 0) {
            // WriteFile takes a DWORD count, so each call is capped at 0x40000000 bytes; for
            // example, a 2.5 GiB buffer goes out in three calls of 1 GiB, 1 GiB and 0.5 GiB.
            const DWORD chunk = count > 0x40000000 ? 0x40000000 : DWORD(count);
            DWORD written = 0;
            // A short write counts as a failure, so the loop never retries a partial chunk.
            if (file_ == INVALID_HANDLE_VALUE || !WriteFile(file_, data, chunk, &written, nullptr) ||
                written != chunk) {
                failed_ = true;
                return false;
            }
            data += chunk;
            count -= chunk;
        }
        return true;
    }
    // The data reaches the disk before the file is closed: the install
    // moves what it wrote, and a move that lands before the data would leave
    // an empty file after a power loss.
    bool close() override {
        // The handle is set to INVALID_HANDLE_VALUE after closing, so the destructor's second call
        // does nothing more and only returns the stored result.
        if (file_ != INVALID_HANDLE_VALUE) {
            // The flush is skipped once a write has failed, because the result is already false.
            if (!failed_ && !FlushFileBuffers(file_)) failed_ = true;
            if (!CloseHandle(file_)) failed_ = true;
            file_ = INVALID_HANDLE_VALUE;
        }
        return !failed_;
    }

private:
    HANDLE file_;
    bool failed_ = false;
};

// The path is removed whether it is a file, a link or a folder tree; a path that does not exist
// counts as success.
bool removeTreeWide(const std::wstring& path) {
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    // DeleteFileW and RemoveDirectoryW refuse read-only entries, so that mark is cleared first; a
    // link also has the mark cleared before it is removed.
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    const bool folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
    // A link goes as a link: a folder link with RemoveDirectoryW, which
    // removes the link and leaves its target alone.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        return folder ? RemoveDirectoryW(path.c_str()) != 0 : DeleteFileW(path.c_str()) != 0;
    }
    if (!folder) return DeleteFileW(path.c_str()) != 0;
    // An empty folder goes in one call; a folder that holds entries makes this call fail, and the
    // walk below empties it first.
    if (RemoveDirectoryW(path.c_str())) return true;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &found);
    bool all = true;
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            // The recursive call comes first in the expression so that an earlier failure does not
            // skip the remaining entries; every child gets an attempt and one failure makes the
            // result false.
            all = removeTreeWide(path + L"\\" + name) && all;
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    // The final RemoveDirectoryW succeeds only when every child went, so a result of true means
    // the whole tree is gone.
    return RemoveDirectoryW(path.c_str()) != 0 && all;
}

// Regular files are collected under prefix with backslash separators, for example "a\\b.txt"; a
// folder that cannot be opened makes the result false.
bool listFilesWide(const std::wstring& root, const std::string& prefix, std::vector<std::string>& out) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((root + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;  // links are not followed
        const std::string relative = prefix.empty() ? toUtf8(name.c_str()) : prefix + "\\" + toUtf8(name.c_str());
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A failing subfolder stops the whole walk; entries already added to out stay there.
            ok = listFilesWide(root + L"\\" + name, relative, out);
        } else {
            out.push_back(relative);
        }
    } while (ok && FindNextFileW(find, &found));
    // FindNextFileW also returns false on a real error, so only ERROR_NO_MORE_FILES counts as a
    // finished walk.
    if (ok && GetLastError() != ERROR_NO_MORE_FILES) ok = false;
    FindClose(find);
    return ok;
}

// A running program refuses to be replaced with "access denied" as a file
// without the right to be written does; only the first can be opened for
// reading while it is refused for writing by a share conflict.
FileFault classifyMoveFailure(DWORD error, const std::wstring& target) {
    // Sharing and lock violations mean another handle holds the file, so they are reported as in
    // use without further checks.
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return FileFault::kInUse;
    if (error != ERROR_ACCESS_DENIED) return FileFault::kOther;
    // The probe opens the target for writing while allowing every kind of sharing, so only a share
    // conflict or missing rights can make it fail.
    HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return FileFault::kDenied;
    }
    const DWORD openError = GetLastError();
    // A probe that fails for any reason other than a share conflict is reported as denied.
    return openError == ERROR_SHARING_VIOLATION || openError == ERROR_LOCK_VIOLATION ? FileFault::kInUse
                                                                                       : FileFault::kDenied;
}

}  // namespace

bool Win32UpdateFiles::fileSize(const std::string& path, uint64_t& size) {
    // Because only read sharing is requested, the open fails while another handle has the file
    // open for writing, and the size is then not reported.
    HANDLE file = CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER length;
    // The size is checked to be non-negative before it is converted to uint64_t; on failure the
    // size argument is left unchanged.
    const bool ok = GetFileSizeEx(file, &length) && length.QuadPart >= 0;
    CloseHandle(file);
    if (ok) size = uint64_t(length.QuadPart);
    return ok;
}

bool Win32UpdateFiles::readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    return dkv::host::readWholeFile(std::filesystem::path(toWide(path)), bytes);
}

std::unique_ptr<FileWriter> Win32UpdateFiles::createFile(const std::string& path) {
    // CREATE_ALWAYS empties an existing file, and share mode 0 keeps other handles out until the
    // writer closes it.
    HANDLE file =
        CreateFileW(toWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<Win32FileWriter>(file);
}

bool Win32UpdateFiles::createFolders(const std::string& path, std::string& systemText) {
    std::error_code error;
    if (dkv::host::createFolderTree(std::filesystem::path(toWide(path)), &error)) return true;
    systemText = error.message();
    return false;
}

// Any entry counts, including a folder or a link.
bool Win32UpdateFiles::exists(const std::string& path) { return attributesOf(toWide(path)) != INVALID_FILE_ATTRIBUTES; }

bool Win32UpdateFiles::isRegularFile(const std::string& path) {
    const DWORD attributes = attributesOf(toWide(path));
    // Folders, links and devices are excluded, so only a plain file passes.
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

bool Win32UpdateFiles::removeFile(const std::string& path) {
    const std::wstring wide = toWide(path);
    const DWORD attributes = attributesOf(wide);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    // A real folder is refused, but a folder link passes and is removed as a link by
    // removeTreeWide.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    return removeTreeWide(wide);
}

bool Win32UpdateFiles::removeTree(const std::string& path) { return removeTreeWide(toWide(path)); }

bool Win32UpdateFiles::removeEmptyFolder(const std::string& path) {
    const std::wstring wide = toWide(path);
    const DWORD attributes = attributesOf(wide);
    // RemoveDirectoryW would also remove a folder link, and fails on a
    // folder that holds anything.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && RemoveDirectoryW(wide.c_str()) != 0;
}

bool Win32UpdateFiles::isLink(const std::string& path) {
    const DWORD attributes = attributesOf(toWide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool Win32UpdateFiles::move(const std::string& from, const std::string& to, bool allowCopy) {
    // MOVEFILE_WRITE_THROUGH makes the call return only after the move is on disk;
    // MOVEFILE_COPY_ALLOWED lets a move to another volume go ahead as a copy followed by a delete.
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH | (allowCopy ? MOVEFILE_COPY_ALLOWED : 0);
    const std::wstring target = toWide(to);
    // Replacing a read-only file is refused: its mark is cleared first (and
    // set again when the move fails).
    const DWORD targetAttributes = attributesOf(target);
    const bool readOnly = targetAttributes != INVALID_FILE_ATTRIBUTES && !(targetAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                          (targetAttributes & FILE_ATTRIBUTE_READONLY);
    if (readOnly) SetFileAttributesW(target.c_str(), targetAttributes & ~FILE_ATTRIBUTE_READONLY);
    if (MoveFileExW(toWide(from).c_str(), target.c_str(), flags)) return true;
    // The error is saved before SetFileAttributesW runs, because that call could overwrite the
    // value that GetLastError returns.
    const DWORD error = GetLastError();
    if (readOnly) SetFileAttributesW(target.c_str(), targetAttributes);
    // lastFault_ is only set when a move fails, so after a successful move lastMoveFault() still
    // returns the earlier value.
    lastFault_ = classifyMoveFailure(error, target);
    return false;
}

bool Win32UpdateFiles::listFiles(const std::string& folder, std::vector<std::string>& relativePaths) {
    // The list is cleared first, so a failed walk can leave a partial list but never entries from
    // an earlier call.
    relativePaths.clear();
    return listFilesWide(toWide(folder), "", relativePaths);
}

}  // namespace dkv::launcher
