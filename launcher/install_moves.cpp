#include "launcher/install_moves.h"

#include <algorithm>
#include <set>

#include "launcher/update_install.h"

namespace dkv::launcher {
namespace {

struct MovePaths {
    std::string target, staged, parked;  // parked empty when nothing is parked
};

MovePaths pathsOf(const std::string& folder, const JournalMove& m) {
    return MovePaths{joinPath(folder, m.relative), joinPath(stagedFolder(folder), m.relative),
                     m.parked.empty() ? std::string() : joinPath(folder, m.parked)};
}

enum class FileState { kPending, kInstalled, kLost, kForeign };

bool sameBytes(UpdateFiles& files, const std::string& a, const std::string& b) {
    uint64_t sizeA = 0, sizeB = 0;
    std::vector<uint8_t> bytesA, bytesB;
    return files.fileSize(a, sizeA) && files.fileSize(b, sizeB) && sizeA == sizeB && files.readFile(a, bytesA) &&
           files.readFile(b, bytesB) && bytesA == bytesB;
}

// A path under the folder, under the staged folder, or a parking name,
// reached through a folder link: not followed.
bool throughLink(UpdateFiles& files, const std::string& folder, const JournalMove& m) {
    const std::string work = updateFolder(folder), staged = stagedFolder(folder);
    return files.isLink(work) || files.isLink(staged) || crossesLink(files, folder, m.relative) ||
           crossesLink(files, staged, m.relative);
}

// A journal of the first format: its files are taken to be its own.
FileState firstFormatStateOf(UpdateFiles& files, const JournalMove& m, const MovePaths& p) {
    if (files.isRegularFile(p.staged)) return FileState::kPending;
    if (!files.exists(p.target) || (!p.parked.empty() && !files.exists(p.parked))) return FileState::kLost;
    // The launcher program is parked as a copy: while the program is the
    // same as its copy, it was not replaced, and its staged copy is missing.
    if (isLauncherProgram(m.relative) && !p.parked.empty() && sameBytes(files, p.target, p.parked)) {
        return FileState::kLost;
    }
    return FileState::kInstalled;
}

FileState stateOf(UpdateFiles& files, const std::string& folder, const JournalMove& m, const MovePaths& p,
                  bool stamped) {
    if (throughLink(files, folder, m)) return FileState::kForeign;
    if (!stamped) return firstFormatStateOf(files, m, p);
    const bool parks = !p.parked.empty();
    const bool targetThere = files.exists(p.target), stagedThere = files.exists(p.staged);
    const bool parkedThere = parks && files.exists(p.parked);
    const bool targetNew = targetThere && fileMatches(files, p.target, m.newFile);
    const bool targetOld = targetThere && parks && fileMatches(files, p.target, m.oldFile);
    const bool stagedNew = stagedThere && fileMatches(files, p.staged, m.newFile);
    const bool parkedOld = parkedThere && fileMatches(files, p.parked, m.oldFile);
    // Each file there must be one the journal names at that place.
    if ((targetThere && !targetNew && !targetOld) || (stagedThere && !stagedNew) || (parkedThere && !parkedOld)) {
        return FileState::kForeign;
    }
    if (!targetNew && !stagedNew) return FileState::kLost;
    if (parks && !targetOld && !parkedOld) return FileState::kLost;
    return stagedNew ? FileState::kPending : FileState::kInstalled;
}

enum class MoveResult { kDone, kBusy, kDenied, kFailed };

// Puts one pending file in place. The launcher program is parked as a copy
// and replaced in one step; any other file is renamed to its parking name
// and the staged one moved in.
MoveResult completeMove(UpdateFiles& files, const std::string& folder, const JournalMove& m, std::string& error) {
    const MovePaths p = pathsOf(folder, m);
    std::string ignored;
    files.createFolders(parentPath(p.target), ignored);
    if (files.exists(p.target)) {
        if (p.parked.empty()) {
            // Nothing was there when the moves were planned.
            error = "could not install " + p.target + ": another file appeared there";
            return MoveResult::kFailed;
        }
        if (isLauncherProgram(m.relative)) {
            // Copied whole first, so that a parked copy is never a part.
            const std::string part = joinPath(updateFolder(folder), "parked.tmp");
            if (!files.exists(p.parked) && !(files.copyFile(p.target, part) && files.move(part, p.parked, false))) {
                error = "could not keep a copy of " + p.target;
                return MoveResult::kFailed;
            }
        } else if (files.exists(p.parked)) {
            error = "could not move " + p.target + " aside: " + p.parked + " is in the way";
            return MoveResult::kFailed;
        } else if (!files.move(p.target, p.parked, false)) {
            error = "could not move " + p.target + " aside (is the game still running?)";
            return MoveResult::kFailed;
        }
    }
    if (files.move(p.staged, p.target, true)) return MoveResult::kDone;
    const FileFault fault = files.lastMoveFault();
    if (isLauncherProgram(m.relative) && files.exists(p.target)) {
        // A running program is waited for; a refusal stays a refusal.
        if (fault == FileFault::kDenied) {
            error = "could not replace " + p.target + " (access denied)";
            return MoveResult::kDenied;
        }
        return MoveResult::kBusy;
    }
    error = "could not install " + p.target + (fault == FileFault::kDenied ? " (access denied)" : "");
    return MoveResult::kFailed;
}

// Undoes one file's move as far as it went. False when a file could not be
// put back.
bool undoMove(UpdateFiles& files, const std::string& folder, const JournalMove& m, bool stamped) {
    const MovePaths p = pathsOf(folder, m);
    switch (stateOf(files, folder, m, p, stamped)) {
    case FileState::kForeign:
        return false;  // not ours to move
    case FileState::kInstalled:
        // The previous file replaces the new one in one step; a file that is
        // new in the release goes back to the staged folder (never the
        // launcher program, which the parser only reads with a parked copy).
        if (!p.parked.empty()) return !files.exists(p.parked) || files.move(p.parked, p.target, false);
        if (isLauncherProgram(m.relative)) return true;
        {
            std::string ignored;
            files.createFolders(parentPath(p.staged), ignored);
        }
        return files.move(p.target, p.staged, false);
    case FileState::kPending:
        if (p.parked.empty() || !files.exists(p.parked)) return true;
        if (!files.exists(p.target)) return files.move(p.parked, p.target, false);
        // Both there: the launcher program's parked copy, not yet replaced.
        return !isLauncherProgram(m.relative) || files.removeFile(p.parked);
    case FileState::kLost:
        if (p.parked.empty() || !files.exists(p.parked)) return true;
        // Parked, then its staged copy went missing: the previous file goes
        // back; the launcher program's copy goes, the program being there.
        if (!files.exists(p.target)) return files.move(p.parked, p.target, false);
        return !isLauncherProgram(m.relative) || files.removeFile(p.parked);
    }
    return false;
}

void closeJournal(UpdateFiles& files, const std::string& folder) {
    files.removeFile(journalPath(folder));
    files.removeTree(updateFolder(folder));
}

// Newest first; then the folders the install made, where nothing else was
// put in them; the journal is closed once every file is back.
bool rollBack(UpdateFiles& files, const std::string& folder, const InstallJournal& journal) {
    bool all = true;
    for (auto it = journal.moves.rbegin(); it != journal.moves.rend(); ++it) {
        all = undoMove(files, folder, *it, journal.stamped) && all;
    }
    if (!all) return false;
    for (auto it = journal.folders.rbegin(); it != journal.folders.rend(); ++it) {
        files.removeEmptyFolder(joinPath(folder, *it));
    }
    closeJournal(files, folder);
    return true;
}

// The new set is whole: the parked files go (never one whose file is
// missing, which is then the only copy); one still in use stays, with the
// journal, for a later start.
UpdateRecovery closeInstalled(UpdateFiles& files, const std::string& folder, const InstallJournal& journal) {
    bool left = false;
    for (const JournalMove& m : journal.moves) {
        const MovePaths p = pathsOf(folder, m);
        if (p.parked.empty() || !files.isRegularFile(p.parked) || !files.exists(p.target)) continue;
        if (journal.stamped && !fileMatches(files, p.parked, m.oldFile)) continue;
        if (!files.removeFile(p.parked)) left = true;
    }
    files.removeTree(updateFolder(folder));
    if (!left) files.removeFile(journalPath(folder));
    return UpdateRecovery::kFinished;
}

}  // namespace

std::string stagedFolder(const std::string& folder) { return joinPath(updateFolder(folder), "staged"); }

bool isLauncherProgram(std::string_view relative) { return foldCase(relative) == "duskveil.exe"; }

bool isInstallOwnName(std::string_view relative) {
    const std::string first = foldCase(relative.substr(0, relative.find_first_of("\\/")));
    return first == "update" || first == foldCase(kJournalName) || first == foldCase(kJournalSetAsideName) ||
           first == foldCase(kLeftoverListName);
}

bool isUserFileName(std::string_view relative) {
    std::string path = foldCase(relative);
    std::replace(path.begin(), path.end(), '/', '\\');
    const std::string first = path.substr(0, path.find('\\'));
    const std::string last = path.substr(path.find_last_of('\\') + 1);
    constexpr std::string_view kSave = ".sav";
    return path == "launcher.cfg" || first == "game" || path == "settings.ini" || path == "bin\\settings.ini" ||
           (last.size() >= kSave.size() && last.compare(last.size() - kSave.size(), kSave.size(), kSave) == 0);
}

bool planMoves(UpdateFiles& files, const std::string& folder, const std::vector<std::string>& relatives,
               InstallJournal& journal, std::string& error) {
    std::vector<JournalMove>& moves = journal.moves;
    moves.clear();
    journal.folders.clear();
    // Every name of the release, folders included, is taken.
    std::set<std::string> taken;
    for (const std::string& rel : relatives) {
        for (std::string p = rel; !p.empty(); p = parentPath(p)) taken.insert(foldCase(p));
    }
    std::vector<std::string> ordered;
    for (const std::string& rel : relatives) {
        if (!rel.empty() && !isLauncherProgram(rel)) ordered.push_back(rel);
    }
    for (const std::string& rel : relatives) {
        if (isLauncherProgram(rel)) ordered.push_back(rel);
    }
    std::set<std::string> made;
    for (const std::string& rel : ordered) {
        const std::string target = joinPath(folder, rel);
        // The folders that are not there yet, parents first.
        std::vector<std::string> missing;
        for (std::string p = parentPath(rel); !p.empty() && !files.exists(joinPath(folder, p)); p = parentPath(p)) {
            missing.push_back(p);
        }
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            if (made.insert(foldCase(*it)).second) journal.folders.push_back(*it);
        }
        JournalMove m{rel, {}, {}, {}};
        if (crossesLink(files, folder, rel)) {
            error = "could not install " + target + ": a folder on its way is a link";
            return false;
        }
        if (!stampFile(files, joinPath(stagedFolder(folder), rel), m.newFile)) {
            error = "could not read the unpacked update";
            return false;
        }
        if (files.exists(target)) {
            if (!files.isRegularFile(target)) {
                error = "could not install " + target + ": a folder or link is in the way";
                return false;
            }
            if (!stampFile(files, target, m.oldFile)) {
                error = "could not read " + target;
                return false;
            }
            std::string candidate = rel + kParkingSuffix;
            for (int tries = 1; taken.count(foldCase(candidate)) || files.exists(joinPath(folder, candidate));
                 ++tries) {
                if (tries == kMaxParkingSuffixes) {
                    error = "could not find a free name to move " + target + " aside";
                    return false;
                }
                candidate += kParkingSuffix;
            }
            taken.insert(foldCase(candidate));
            m.parked = candidate;
        }
        moves.push_back(std::move(m));
    }
    return true;
}

bool moveStagedFiles(UpdateFiles& files, const std::string& folder, const InstallJournal& journal,
                     std::string& error) {
    for (const JournalMove& m : journal.moves) {
        if (isLauncherProgram(m.relative)) continue;
        if (completeMove(files, folder, m, error) == MoveResult::kDone) continue;
        // Mixed versions would not run: the previous files go back.
        if (!rollBack(files, folder, journal)) error += " (some previous files could not be put back)";
        return false;
    }
    return true;
}

bool rollBackInstall(UpdateFiles& files, const std::string& folder) {
    InstallJournal journal;
    return readJournal(files, folder, journal) == JournalRead::kRead && !journal.installed &&
           rollBack(files, folder, journal);
}

UpdateRecovery recoverInstall(UpdateFiles& files, const std::string& folder, bool replaceLauncher) {
    InstallJournal journal;
    switch (readJournal(files, folder, journal)) {
    case JournalRead::kNone: return UpdateRecovery::kNone;
    case JournalRead::kUnreadable: return UpdateRecovery::kStuck;
    case JournalRead::kRead: break;
    }
    std::vector<FileState> states;
    for (const JournalMove& m : journal.moves) states.push_back(stateOf(files, folder, m, pathsOf(folder, m), journal.stamped));
    if (std::find(states.begin(), states.end(), FileState::kForeign) != states.end()) {
        // Not the files this journal wrote: nothing is touched, and the
        // journal goes aside so that the next start does not stop on it.
        files.move(journalPath(folder), journalSetAsidePath(folder), false);
        return UpdateRecovery::kUnverified;
    }
    if (journal.installed) return closeInstalled(files, folder, journal);
    if (std::find(states.begin(), states.end(), FileState::kLost) != states.end()) {
        return rollBack(files, folder, journal) ? UpdateRecovery::kRolledBack : UpdateRecovery::kStuck;
    }
    std::string error;
    for (size_t i = 0; i < journal.moves.size(); ++i) {
        const JournalMove& m = journal.moves[i];
        if (states[i] != FileState::kPending) continue;
        // The launcher program comes last: everything before it is in place.
        if (isLauncherProgram(m.relative) && !replaceLauncher) return UpdateRecovery::kLauncherLeft;
        switch (completeMove(files, folder, m, error)) {
        case MoveResult::kDone: break;
        case MoveResult::kBusy: return UpdateRecovery::kLauncherBusy;
        case MoveResult::kDenied: return UpdateRecovery::kLauncherDenied;
        case MoveResult::kFailed: return UpdateRecovery::kStuck;
        }
    }
    // Marked whole before any parked file goes: a cut while they are
    // deleted must not read as a staged file gone missing.
    journal.installed = true;
    if (!writeJournal(files, folder, journal)) return UpdateRecovery::kStuck;
    return closeInstalled(files, folder, journal);
}

bool stagedLauncherMatches(UpdateFiles& files, const std::string& folder) {
    InstallJournal journal;
    if (readJournal(files, folder, journal) != JournalRead::kRead || journal.installed || !journal.stamped) {
        return false;
    }
    for (const JournalMove& m : journal.moves) {
        if (!isLauncherProgram(m.relative)) continue;
        return !throughLink(files, folder, m) && fileMatches(files, pathsOf(folder, m).staged, m.newFile);
    }
    return false;
}

}  // namespace dkv::launcher
