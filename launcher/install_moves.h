// Moving an unpacked release over the installation, and finishing or
// undoing such moves after a cut. The journal (install_journal.h) lists the
// moves, with the size and SHA-256 of each new file and of each file it
// parks, before the first one is made; the state of each file is then read
// from what is on disk, and a file counts only when it is the one the
// journal names:
//   pending    the new file is still staged (folder\update\staged), the
//              previous one at the target or at its parking name;
//   installed  the new file is at the target, the previous one (if there
//              was one) at its parking name;
//   lost       the new file is in neither place, or the previous one is in
//              neither place (also the launcher program still equal to its
//              parked copy, its staged copy gone);
//   foreign    a file at the target, the staged place or the parking name
//              that is not the one the journal names there, or a path
//              through a folder link: nothing of that journal is done.
// Journals of the first format carry no stamps: a file there is taken to
// be the journal's (pending when its staged copy is there, else installed
// when the target and the parking name are there, else lost).
// Parking names are chosen free (nothing there, no name of the release), so
// a parked file is always the install's own.
//
// The launcher program (Duskveil.exe) is moved last, and not by the
// launcher that runs the install: a running program cannot be replaced in
// one step, and renaming it away first would leave no Duskveil.exe for a
// moment. The new launcher, started from the staged folder, copies the old
// one to its parking name and moves itself over it in one step.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "launcher/install_journal.h"
#include "launcher/update_files.h"

namespace dkv::launcher {

// folder\update\staged: the unpacked release.
std::string stagedFolder(const std::string& folder);

// "Duskveil.exe" at the root, in any case.
bool isLauncherProgram(std::string_view relative);

// Names the install keeps for itself at the root of the folder (the work
// folder "update", the journal and its set-aside name, the older launchers'
// leftover list): a release entry there would be lost or would break a
// later install.
bool isInstallOwnName(std::string_view relative);

// The user's files, which no release holds and no journal moves:
// launcher.cfg, everything under game\ (the installed game file), settings.ini
// beside the launcher or in bin\, and every *.sav. Relative paths, '\' or
// '/' between their parts, any case.
bool isUserFileName(std::string_view relative);

// The journal is open and stamped, and the staged launcher program is the
// one it names: the only launcher a start hands the install over to.
bool stagedLauncherMatches(UpdateFiles& files, const std::string& folder);

// The journal's moves for the staged files (relative paths): the launcher
// program last, the others in the given order. Each file that is installed
// already gets a parking name: its name + ".old", with ".old" added again
// while that name is in the release, taken by another file's parking or
// already there. Also the journal's folders: those the moves will create.
bool planMoves(UpdateFiles& files, const std::string& folder, const std::vector<std::string>& relatives,
               InstallJournal& journal, std::string& error);

// Moves every staged file but the launcher program in place, in journal
// order (each installed file parked first). On a failure every moved file is
// put back and the journal closed; false with the error.
bool moveStagedFiles(UpdateFiles& files, const std::string& folder, const InstallJournal& journal,
                     std::string& error);

enum class UpdateRecovery {
    kNone,          // no journal
    kFinished,      // the new set is whole; parked files deleted (those in use are left for a later start)
    kRolledBack,    // a staged file was missing: the previous set is whole again
    kLauncherLeft,  // every file but the launcher program is in place (the new launcher finishes)
    kLauncherBusy,  // the launcher program is still in use: try again shortly
    kLauncherDenied,  // the launcher program cannot be replaced (access denied): trying again will not help
    kStuck,         // a file could not be moved, or the journal is unreadable: left for the next start
    kUnverified,    // a file the journal names is not the one it recorded: nothing was moved, the
                    // journal is set aside (update-journal.unchecked.txt)
};

// Finishes the journal's install when every pending file's staged copy is
// there, else puts every moved file back. replaceLauncher: this process is
// not the installed launcher program and may replace it. A closed journal
// is deleted, with the work folder. When a file cannot be checked
// (foreign), nothing is moved, parked or deleted: the journal is set aside
// and the work folder kept (kUnverified).
UpdateRecovery recoverInstall(UpdateFiles& files, const std::string& folder, bool replaceLauncher);

// Puts every file that the journal's install moved back and closes the
// journal. False when the journal is unreadable or marked installed, or a
// file could not be put back (the journal then stays).
bool rollBackInstall(UpdateFiles& files, const std::string& folder);

}  // namespace dkv::launcher
