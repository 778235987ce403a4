/*
 * Gives the Win32 file helpers: whole-file reads that tell a missing file from an unreadable or
 * oversized one, a copy that never overwrites, attribute checks, a write probe, path joining, and
 * the program and per-user folders. A local RAII FileHandle closes each CreateFileW handle on
 * every return path. Win32GameDataFileSystem lists JAR files with FindFirstFileW. UTF-16 paths
 * reach the API through winText and come back through fromWinText.
 */
#include "host/win32/file_system_win32.h"

#include <windows.h>
#include <shlobj.h>
#include <knownfolders.h>

namespace dkv::host {

namespace {

// Owns one handle and closes it on destruction; copying is deleted so no handle is closed twice.
class FileHandle {
public:
    explicit FileHandle(HANDLE h) : h_(h) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    // After the first call h_ is INVALID_HANDLE_VALUE, so later calls and the destructor do
    // nothing and report success.
    bool close() {
        if (h_ == INVALID_HANDLE_VALUE) return true;
        const bool ok = CloseHandle(h_) != FALSE;
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE h_;
};

}  // namespace

SaveReadStatus readFileWholeStatus(const std::u16string& path, std::vector<uint8_t>& out) {
    // Sharing read and write lets a file that another process holds open for writing still be
    // read.
    FileHandle f(CreateFileW(winText(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.valid()) return saveOpenFailed(GetLastError());
    LARGE_INTEGER size{};
    // A negative size cannot be a length and counts as a read failure.
    if (!GetFileSizeEx(f.get(), &size) || size.QuadPart < 0) return saveReadFailed(GetLastError());
    // A file too large to read whole fails instead of being read in part.
    if (static_cast<uint64_t>(size.QuadPart) > kMaxWholeFileBytes) return saveTooLarge();
    std::vector<uint8_t> bytes;
    try {
        // Allocating a size under the limit can still throw; that becomes an out-of-memory read
        // failure.
        bytes.resize(static_cast<size_t>(size.QuadPart));
    } catch (...) {
        return saveReadFailed(ERROR_NOT_ENOUGH_MEMORY);
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // Pieces of at most 16 MiB keep each count inside a DWORD; a 40 MiB file reads as 16, 16
        // and 8 MiB.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
        DWORD got = 0;
        if (!ReadFile(f.get(), bytes.data() + done, chunk, &got, nullptr)) return saveReadFailed(GetLastError());
        if (got == 0) return saveReadFailed(ERROR_HANDLE_EOF);  // the file shrank while being read
        done += got;
    }
    // out changes only after every byte has arrived.
    out = std::move(bytes);
    return {};
}

bool copyFileAsNew(const std::u16string& from, const std::u16string& to, uint32_t& error) {
    // TRUE is CopyFileW's fail-if-exists flag, which keeps an existing target untouched.
    if (CopyFileW(winText(from), winText(to), TRUE)) return true;
    error = GetLastError();
    return false;
}

LocalTime localTimeNow() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

bool pathExists(const std::u16string& path) {
    return GetFileAttributesW(winText(path)) != INVALID_FILE_ATTRIBUTES;
}

bool isFolderPath(const std::u16string& path) {
    const DWORD a = GetFileAttributesW(winText(path));
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool folderIsWritable(const std::u16string& folder) {
    const std::u16string probe = joinPath(folder, u"write-test.tmp");
    // No sharing and delete-on-close: the probe is exclusive and goes away once the handle closes.
    FileHandle f(CreateFileW(winText(probe), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!f.valid()) return false;
    DWORD wrote = 0;
    const bool ok = WriteFile(f.get(), "x", 1, &wrote, nullptr) && wrote == 1;
    f.close();
    // A second removal after the close; its result is ignored.
    DeleteFileW(winText(probe));
    return ok;
}

std::u16string joinPath(const std::u16string& folder, std::u16string_view name) {
    std::u16string path = folder;
    path.push_back(u'\\');
    path.append(name);
    return path;
}

std::u16string programFolder() {
    wchar_t buffer[1040];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, 1040);
    // When the path is cut, GetModuleFileNameW returns the buffer size, and the 1039 units before
    // the NUL are kept.
    std::u16string path(reinterpret_cast<const char16_t*>(buffer), n < 1040 ? n : 1039);
    const size_t cut = path.find_last_of(u"\\/");
    if (cut == std::u16string::npos) return u".";
    return path.substr(0, cut);
}

std::u16string localAppDataFolder() {
    PWSTR text = nullptr;
    std::u16string result;
    // The text is freed whenever the shell set it, whether the call succeeded or not.
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &text)) && text) {
        result = fromWinText(text);
    }
    if (text) CoTaskMemFree(text);
    return result;
}

std::u16string defaultSaveFolder() {
    const std::u16string local = localAppDataFolder();
    // Without local application data the save folder falls back to the program's own folder.
    if (local.empty()) return programFolder();
    return joinPath(local, kSaveFolderName);
}

std::vector<std::u16string> Win32GameDataFileSystem::jarFilesIn(const std::u16string& folder) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW found;
    // No match makes FindFirstFileW fail, which gives an empty list.
    HANDLE h = FindFirstFileW(winText(joinPath(folder, u"*.jar")), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        // Folders whose names end in .jar are skipped; bare names are kept, not full paths.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(fromWinText(found.cFileName));
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
}

}  // namespace dkv::host
