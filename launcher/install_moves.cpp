#include "launcher/install_moves.h"

#include <algorithm>
#include <set>

#include "host/save_file_guard.h"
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

// What one line's files show, read from the disk. The new file decides
// whether the line can be finished, the previous one whether it can go back.
struct LineState {
    bool foreign = false;    // a file there is not one the line names there (or not a regular file)
    bool pending = false;    // the new file waits in the staged folder
    bool installed = false;  // the new file is at the target (and not also staged)
    bool oldInPlace = false; // the previous file is at the target (or there was none)
    bool oldKept = false;    // the previous file is at the target or at its parking name
    bool newReady() const { return pending || installed; }
};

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

// Something there that is not a regular file (a folder, a link): never the
// install's own.
bool notAFile(UpdateFiles& files, const std::string& path) {
    return !path.empty() && files.exists(path) && !files.isRegularFile(path);
}

// A journal of the first format records no stamps: a regular file exactly
// where a line says is taken to be the install's (the parser refuses the
// player's names), anything else there makes the line foreign.
LineState firstFormatStateOf(UpdateFiles& files, const JournalMove& m, const MovePaths& p) {
    LineState s;
    if (notAFile(files, p.target) || notAFile(files, p.staged) || notAFile(files, p.parked)) {
        s.foreign = true;
        return s;
    }
    const bool parks = !p.parked.empty();
    const bool targetThere = files.exists(p.target), parkedThere = parks && files.exists(p.parked);
    s.pending = files.exists(p.staged);
    // The launcher program is parked as a copy: while the program is the
    // same as its copy, it was not replaced.
    const bool launcherUnreplaced =
        isLauncherProgram(m.relative) && targetThere && parkedThere && sameBytes(files, p.target, p.parked);
    s.installed = !s.pending && targetThere && (!parks || parkedThere) && !launcherUnreplaced;
    s.oldInPlace = !parks || (!s.installed && targetThere);
    s.oldKept = s.oldInPlace || parkedThere;
    return s;
}

LineState stateOf(UpdateFiles& files, const std::string& folder, const JournalMove& m, const MovePaths& p,
                  bool stamped) {
    if (throughLink(files, folder, m)) return LineState{true};
    if (!stamped) return firstFormatStateOf(files, m, p);
    const bool parks = !p.parked.empty();
    const bool targetThere = files.exists(p.target), stagedThere = files.exists(p.staged);
    const bool parkedThere = parks && files.exists(p.parked);
    const bool targetNew = targetThere && fileMatches(files, p.target, m.newFile);
    const bool targetOld = targetThere && parks && fileMatches(files, p.target, m.oldFile);
    const bool stagedNew = stagedThere && fileMatches(files, p.staged, m.newFile);
    const bool parkedOld = parkedThere && fileMatches(files, p.parked, m.oldFile);
    LineState s;
    // Each file there must be one the journal names at that place.
    s.foreign = (targetThere && !targetNew && !targetOld) || (stagedThere && !stagedNew) || (parkedThere && !parkedOld);
    s.pending = stagedNew;
    s.installed = targetNew && !stagedNew;
    s.oldInPlace = !parks || targetOld;
    s.oldKept = s.oldInPlace || parkedOld;
    return s;
}

std::vector<LineState> statesOf(UpdateFiles& files, const std::string& folder, const InstallJournal& journal) {
    std::vector<LineState> states;
    for (const JournalMove& m : journal.moves) {
        states.push_back(stateOf(files, folder, m, pathsOf(folder, m), journal.stamped));
    }
    return states;
}

template <typename Test>
bool every(const std::vector<LineState>& states, Test test) {
    return std::all_of(states.begin(), states.end(), test);
}

// The one kind of move the settling makes: a regular file, never a folder
// or a link, to a place where nothing but a regular file is.
bool moveFile(UpdateFiles& files, const std::string& from, const std::string& to) {
    return files.isRegularFile(from) && !notAFile(files, to) && files.move(from, to, false);
}

enum class MoveResult { kDone, kBusy, kDenied, kFailed };

// Puts one pending file in place. The launcher program is parked as a copy
// and replaced in one step; any other file is renamed to its parking name
// and the staged one moved in.
MoveResult completeMove(UpdateFiles& files, const std::string& folder, const JournalMove& m, std::string& error) {
    const MovePaths p = pathsOf(folder, m);
    std::string ignored;
    files.createFolders(parentPath(p.target), ignored);
    if (notAFile(files, p.target)) {
        error = "could not install " + p.target + ": a folder or link is in the way";
        return MoveResult::kFailed;
    }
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
        } else if (!moveFile(files, p.target, p.parked)) {
            error = "could not move " + p.target + " aside (is the game still running?)";
            return MoveResult::kFailed;
        }
    }
    if (files.isRegularFile(p.staged) && files.move(p.staged, p.target, true)) return MoveResult::kDone;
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

// Puts the previous file of one line back at its place. False when it
// could not be.
bool undoMove(UpdateFiles& files, const std::string& folder, const JournalMove& m, const LineState& s) {
    const MovePaths p = pathsOf(folder, m);
    if (s.foreign) return false;  // not ours to move
    if (p.parked.empty()) {
        // A file new in the release goes back to the staged folder (never
        // the launcher program, which the parser only reads with a parked
        // copy).
        if (!s.installed || isLauncherProgram(m.relative)) return true;
        std::string ignored;
        files.createFolders(parentPath(p.staged), ignored);
        return moveFile(files, p.target, p.staged);
    }
    if (s.oldInPlace) {
        // The launcher program's parked copy, the program not yet replaced.
        return !(isLauncherProgram(m.relative) && files.isRegularFile(p.parked)) || files.removeFile(p.parked);
    }
    // The previous file replaces the new one (or takes the empty place) in
    // one step.
    return moveFile(files, p.parked, p.target);
}

void closeJournal(UpdateFiles& files, const std::string& folder) {
    files.removeFile(journalPath(folder));
    files.removeTree(updateFolder(folder));
}

// Only when every file can go back: newest first; then the folders the
// install made, where nothing else was put in them; the journal is closed
// once every file is back.
bool rollBack(UpdateFiles& files, const std::string& folder, const InstallJournal& journal) {
    const std::vector<LineState> states = statesOf(files, folder, journal);
    if (!every(states, [](const LineState& s) { return !s.foreign && s.oldKept; })) return false;
    bool all = true;
    for (size_t i = journal.moves.size(); i-- > 0;) {
        all = undoMove(files, folder, journal.moves[i], states[i]) && all;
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
        if (p.parked.empty() || !files.isRegularFile(p.parked) || !files.isRegularFile(p.target)) continue;
        if (journal.stamped && !fileMatches(files, p.parked, m.oldFile)) continue;
        if (!files.removeFile(p.parked)) left = true;
    }
    files.removeTree(updateFolder(folder));
    if (!left) files.removeFile(journalPath(folder));
    return UpdateRecovery::kFinished;
}

// What keeps the journal's install from settling, for the player: the
// files whose new version is missing, and those whose previous version is
// not back at its place.
std::string unsettledFiles(UpdateFiles& files, const std::string& folder, const InstallJournal& journal) {
    const std::vector<LineState> states = statesOf(files, folder, journal);
    std::string missing, notBack;
    for (size_t i = 0; i < journal.moves.size(); ++i) {
        const JournalMove& m = journal.moves[i];
        const MovePaths p = pathsOf(folder, m);
        const LineState& s = states[i];
        if (!files.exists(p.target)) {
            missing += (missing.empty() ? "" : ", ") + m.relative;
            if (files.isRegularFile(p.staged)) missing += " (the update's copy is in update\\staged)";
            else if (!p.parked.empty() && files.isRegularFile(p.parked)) {
                missing += " (its previous version is " + m.parked + ")";
            }
        } else if (!s.foreign && !s.oldInPlace && s.oldKept) {
            notBack += (notBack.empty() ? "" : ", ") + m.relative + " (its previous version is " + m.parked + ")";
        }
    }
    std::string text;
    if (!missing.empty()) text = "missing: " + missing;
    if (!notBack.empty()) text += (text.empty() ? "" : "; ") + std::string("could not be put back: ") + notBack;
    return text;
}

// Not the files this journal wrote, or neither the new set nor the
// previous one can be made whole from them: nothing is touched, and the
// journal goes aside (the work folder with the staged copies stays with it)
// so that the next start does not stop on it.
UpdateRecovery setAside(UpdateFiles& files, const std::string& folder) {
    files.move(journalPath(folder), journalSetAsidePath(folder), false);
    return UpdateRecovery::kUnverified;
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
    // The copies a damaged save is kept under: name.sav.damaged-<time>.
    const std::string damagedSave = std::string(kSave) + dkv::host::kDamagedSaveMark;
    return path == "launcher.cfg" || first == "game" || path == "settings.ini" || path == "bin\\settings.ini" ||
           (last.size() >= kSave.size() && last.compare(last.size() - kSave.size(), kSave.size(), kSave) == 0) ||
           last.find(damagedSave) != std::string::npos;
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
    // A journal of the first format has only its word to say it is whole.
    return readJournal(files, folder, journal) == JournalRead::kRead && (journal.stamped || !journal.installed) &&
           rollBack(files, folder, journal);
}

// The files decide, not the journal's word: when every new file is in
// place or staged the install is finished; when every previous file is
// kept it is rolled back; otherwise, as with any file that is not the
// install's own, nothing is moved and the journal is set aside. Only the
// first format, which records no stamps, is taken at its word "installed".
UpdateRecovery recoverInstall(UpdateFiles& files, const std::string& folder, bool replaceLauncher,
                              std::string* unsettled) {
    InstallJournal journal;
    switch (readJournal(files, folder, journal)) {
    case JournalRead::kNone: return UpdateRecovery::kNone;
    case JournalRead::kUnreadable: return UpdateRecovery::kStuck;
    case JournalRead::kRead: break;
    }
    const auto say = [&](UpdateRecovery recovery) {
        if (unsettled) *unsettled = unsettledFiles(files, folder, journal);
        return recovery;
    };
    const std::vector<LineState> states = statesOf(files, folder, journal);
    if (!every(states, [](const LineState& s) { return !s.foreign; })) return say(setAside(files, folder));
    if (!journal.stamped && journal.installed) return closeInstalled(files, folder, journal);
    if (!every(states, [](const LineState& s) { return s.newReady(); })) {
        if (!every(states, [](const LineState& s) { return s.oldKept; })) return say(setAside(files, folder));
        return rollBack(files, folder, journal) ? UpdateRecovery::kRolledBack : say(UpdateRecovery::kStuck);
    }
    std::string error;
    for (size_t i = 0; i < journal.moves.size(); ++i) {
        const JournalMove& m = journal.moves[i];
        if (!states[i].pending) continue;
        // The launcher program comes last: everything before it is in place.
        if (isLauncherProgram(m.relative) && !replaceLauncher) return UpdateRecovery::kLauncherLeft;
        switch (completeMove(files, folder, m, error)) {
        case MoveResult::kDone: break;
        case MoveResult::kBusy: return UpdateRecovery::kLauncherBusy;
        case MoveResult::kDenied: return UpdateRecovery::kLauncherDenied;
        case MoveResult::kFailed: return say(UpdateRecovery::kStuck);
        }
    }
    // Marked whole before any parked file goes (the first format has only
    // this word to go by).
    journal.installed = true;
    if (!writeJournal(files, folder, journal)) return UpdateRecovery::kStuck;
    return closeInstalled(files, folder, journal);
}

std::string unsettledSetAsideFiles(UpdateFiles& files, const std::string& folder) {
    InstallJournal journal;
    return readJournalAt(files, journalSetAsidePath(folder), journal) == JournalRead::kRead
               ? unsettledFiles(files, folder, journal)
               : std::string();
}

bool stagedLauncherMatches(UpdateFiles& files, const std::string& folder) {
    InstallJournal journal;
    if (readJournal(files, folder, journal) != JournalRead::kRead || !journal.stamped) return false;
    for (const JournalMove& m : journal.moves) {
        if (!isLauncherProgram(m.relative)) continue;
        return !throughLink(files, folder, m) && fileMatches(files, pathsOf(folder, m).staged, m.newFile);
    }
    return false;
}

}  // namespace dkv::launcher
