// What the game program does with a save file it cannot use, apart from the
// Win32 calls: a save that exists but cannot be read is not a missing one
// (the game plays on without saving and never replaces it), and a damaged
// save the game refused is copied aside under a dated name first. The
// guard decides and words what the player is told; the Win32 layer reads,
// copies and shows.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace dkv::host {

// System error codes the decisions need (the Win32 values).
inline constexpr uint32_t kErrorFileNotFound = 2;
inline constexpr uint32_t kErrorPathNotFound = 3;
inline constexpr uint32_t kErrorAccessDenied = 5;
inline constexpr uint32_t kErrorSharingViolation = 32;
inline constexpr uint32_t kErrorLockViolation = 33;
inline constexpr uint32_t kErrorFileExists = 80;
inline constexpr uint32_t kErrorAlreadyExists = 183;

// How reading the save file whole ended.
enum class SaveRead { Read, Missing, Unreadable };

struct SaveReadStatus {
    SaveRead outcome = SaveRead::Read;
    std::string problem;  // Unreadable: why, e.g. "another program is using it"
};

// A system error in words: "another program is using it" (sharing or lock
// violation), "access is denied", else "system error N".
std::string describeFileError(uint32_t errorCode);

// The save could not be opened: no such file (or folder above it) is a
// missing save; any other error (shared without reading by another
// program, access denied, a folder of that name...) an unreadable one.
SaveReadStatus saveOpenFailed(uint32_t errorCode);
// The save opened but its size or its bytes could not be read: unreadable.
SaveReadStatus saveReadFailed(uint32_t errorCode);
// The save is 2 GiB or larger (more than a read whole takes): unreadable.
SaveReadStatus saveTooLarge();

// A local date and time, for the name of a kept copy.
struct LocalTime {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// What the name of a kept copy of a damaged save adds after the save's name.
inline constexpr char kDamagedSaveMark[] = ".damaged-";

// The name a damaged save `name` is kept under: name + ".damaged-YYYYMMDD-HHMMSS",
// and "-N" after it for the attempt N > 1 (when that name is taken).
std::string damagedSaveCopyName(const std::string& name, const LocalTime& when, int32_t attempt);

// Remembers, for one run, which saves must not be read or replaced, and
// words the messages.
class SaveFileGuard {
public:
    // After reading save `name` (the file `path`): for an unreadable save
    // the text to show, once per name, and the save is blocked; otherwise
    // empty.
    std::string afterRead(const std::string& name, const SaveReadStatus& status, const std::string& path);
    // A damaged save `name` (`reason`) was copied aside to `copyPath`: the
    // text to show.
    std::string afterKeptAside(const std::string& reason, const std::string& copyPath);
    // A damaged save `name` could not be copied aside (`problem`): the save
    // is blocked, so that nothing replaces the only copy; the text to show.
    std::string afterCopyFailed(const std::string& name, const std::string& reason, const std::string& problem);
    // False once the save is blocked: it is neither read nor written again.
    bool allows(const std::string& name) const { return blocked_.count(name) == 0; }

private:
    std::set<std::string> blocked_;
};

// How long the game program shows these messages, in seconds.
inline constexpr double kSaveMessageSeconds = 12.0;

}  // namespace dkv::host
