// The journal of an update install: which staged files go where and where
// each previous file was parked, written before the first move, so that the
// next start can finish an install that was cut off or put the previous
// files back. It lives beside the launcher as update-journal.txt and is
// always replaced whole (a temporary file in the work folder, closed, then
// moved over it), so a cut leaves either the old journal or the new one.
//
// Format (UTF-8, CRLF line ends, fields separated by TAB):
//   duskveil-update-journal-2
//   tag     <release tag>
//   state   open | installed
//   folder  <path relative to the folder>
//   ...     (one line per folder the install creates, parents first)
//   move    <relative path> <size> <sha256> <parked path> <size> <sha256>
//   ...     (one move line per file, in the order of the moves: the new
//           file's size and digest, then where the installed file is parked
//           and its size and digest, those three empty for a new file)
//   end
// Journals of the first format (header duskveil-update-journal-1, move
// lines with the relative and the parked path only), which the launchers
// before this one write, are still read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "launcher/update_files.h"

namespace dkv::launcher {

inline constexpr char kJournalName[] = "update-journal.txt";
// Where a journal that cannot be checked against the files is set aside.
inline constexpr char kJournalSetAsideName[] = "update-journal.unchecked.txt";

// A file is parked under its own name with ".old" added, once or (while
// that name is taken) a few times more.
inline constexpr char kParkingSuffix[] = ".old";
inline constexpr int kMaxParkingSuffixes = 8;
// parked is relative + ".old" added 1 to kMaxParkingSuffixes times (case as
// written).
bool isParkingNameOf(std::string_view parked, std::string_view relative);

struct JournalMove {
    // The file's path relative to the installation folder; the staged copy
    // has the same path under folder\update\staged.
    std::string relative;
    // Where the installed file is parked until the new set is whole
    // (relative to the folder); empty when nothing was installed there.
    std::string parked;
    // The new file, and the installed one it parks (journals of the first
    // format have neither).
    FileStamp newFile, oldFile;
};

struct InstallJournal {
    // The moves carry the files' stamps (false: a journal of the first format).
    bool stamped = true;
    std::string tag;
    // Every file of the release is in place: the parked files may go.
    bool installed = false;
    // The folders the moves create (relative, parents first): a roll back
    // removes those left empty.
    std::vector<std::string> folders;
    std::vector<JournalMove> moves;
};

// folder\update-journal.txt
std::string journalPath(const std::string& folder);
std::string journalSetAsidePath(const std::string& folder);

std::string formatJournal(const InstallJournal& journal);
// False for anything that formatJournal (or the first format) does not
// write: another header, a missing end, a path that is not a plain relative
// path, a name of the user's (isUserFileName) or of the install's own, a
// name listed twice, a parking name that is not the file's own name with
// ".old" added, the launcher program without one, a malformed stamp.
bool parseJournal(std::string_view text, InstallJournal& journal);

// Writes the journal whole: folder\update\journal.tmp, closed (which
// flushes it), then moved over the journal.
bool writeJournal(UpdateFiles& files, const std::string& folder, const InstallJournal& journal);

enum class JournalRead { kNone, kRead, kUnreadable };
JournalRead readJournal(UpdateFiles& files, const std::string& folder, InstallJournal& journal);
// The same for a journal at `path` (the one set aside).
JournalRead readJournalAt(UpdateFiles& files, const std::string& path, InstallJournal& journal);

// Writes `bytes` to path through `temporary` (created, written, closed, then
// moved over path): a cut leaves the old file or the new one, never a mix.
bool replaceFileWhole(UpdateFiles& files, const std::string& path, const std::string& temporary,
                      const std::string& bytes);

}  // namespace dkv::launcher
