/*
 * Turns save file read failures into a SaveReadStatus and words the messages the player sees.
 * SaveFileGuard records, for the run, each save that must stay untouched, and allows reports that
 * record to the caller.
 */
#include "host/save_file_guard.h"

#include <cstdio>
#include <utility>

namespace dkv::host {

namespace {

// Pairs the Unreadable outcome with the text that says why.
SaveReadStatus unreadable(std::string problem) { return {SaveRead::Unreadable, std::move(problem)}; }

}  // namespace

std::string describeFileError(uint32_t code) {
    switch (code) {
        // Both violations mean the file is held by another program and read the same to the
        // player.
        case kErrorSharingViolation:
        case kErrorLockViolation:
            return "another program is using it";
        case kErrorAccessDenied:
            return "access is denied";
        default:
            // Any other code is shown by its number, e.g. "system error 1234".
            return "system error " + std::to_string(code);
    }
}

SaveReadStatus saveOpenFailed(uint32_t errorCode) {
    // Only a missing file or folder counts as no save; every other code makes the save unreadable
    // rather than absent.
    if (errorCode == kErrorFileNotFound || errorCode == kErrorPathNotFound) return {SaveRead::Missing, {}};
    return unreadable(describeFileError(errorCode));
}

SaveReadStatus saveReadFailed(uint32_t errorCode) {
    // E.g. "a read error (access is denied)".
    return unreadable("a read error (" + describeFileError(errorCode) + ")");
}

SaveReadStatus saveTooLarge() { return unreadable("it is 2 GiB or larger"); }

std::string damagedSaveCopyName(const std::string& name, const LocalTime& when, int32_t attempt) {
    // Four-digit year and two-digit fields give 15 characters; snprintf truncates wider values to
    // fit the buffer rather than overrun it.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", static_cast<int>(when.year),
                  static_cast<int>(when.month), static_cast<int>(when.day), static_cast<int>(when.hour),
                  static_cast<int>(when.minute), static_cast<int>(when.second));
    std::string copy = name + kDamagedSaveMark + stamp;
    // Attempt 1 (or less) adds nothing; attempt 2 adds "-2".
    if (attempt > 1) copy += "-" + std::to_string(attempt);
    return copy;
}

std::string SaveFileGuard::afterRead(const std::string& name, const SaveReadStatus& status, const std::string& path) {
    // Readable and missing saves give no message, and an already blocked name gives none again, so
    // each name is reported once.
    if (status.outcome != SaveRead::Unreadable || !allows(name)) return {};
    blocked_.insert(name);
    return "The save file cannot be read (" + status.problem + "):\n" + path +
           "\nThe game goes on without saving and leaves the file as it is.";
}

// Nothing is blocked: the damaged bytes are kept in the copy, so the game may write a fresh save
// under the name.
std::string SaveFileGuard::afterKeptAside(const std::string& reason, const std::string& copyPath) {
    return "The save file is damaged: " + reason + ".\nIt is kept as " + copyPath +
           "\nThe game goes on as with no save.";
}

std::string SaveFileGuard::afterCopyFailed(const std::string& name, const std::string& reason,
                                           const std::string& problem) {
    // Without a copy aside, blocking is what keeps the damaged file from being overwritten.
    blocked_.insert(name);
    return "The save file is damaged: " + reason + ".\nIt cannot be copied aside (" + problem +
           "), so it is left as it is\nand the game goes on without saving.";
}

}  // namespace dkv::host
