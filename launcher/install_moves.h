// Moving an unpacked release over the installation, and finishing or
// undoing such moves after a cut. The journal (install_journal.h) lists the
// moves, with the size and SHA-256 of each new file and of each file it
// parks, before the first one is made.
//
// One rule settles a cut install: the files decide, not the journal's
// words. A file is moved, parked or deleted only when it is a regular file
// proven the install's own: by its recorded size and digest, or, in a
// journal of the first format (which records none), by being exactly where
// its line says (the parser refuses the player's names). A line with
// anything else at its target, staged path or parking name (another file, a
// folder, a link, a path through a folder link) is foreign. Then:
//   any line foreign                     nothing is moved; the journal is
//                                        set aside with the work folder and
//                                        the player told;
//   every new file in place or staged    the install is finished;
//   else every previous file kept (at    the install is rolled back;
//   its place or its parking name)
//   else                                 set aside, as for a foreign line.
// Only the first format's word "installed" is taken as it stands.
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
// beside the launcher or in bin\, every *.sav and every kept copy of a
// damaged save (*.sav.damaged-*). Relative paths, '\' or
// '/' between their parts, any case.
bool isUserFileName(std::string_view relative);

// The journal is stamped, and the staged launcher program is the one it
// names: the only launcher a start hands the install over to.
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
// `unsettled`, when given, receives for a journal set aside or stuck the
// files that keep it from settling (unsettledFiles), for the player.
UpdateRecovery recoverInstall(UpdateFiles& files, const std::string& folder, bool replaceLauncher,
                              std::string* unsettled = nullptr);

// For the journal set aside earlier (update-journal.unchecked.txt): the
// files it names that are missing, and where their copies are, for the
// player; empty when it cannot be read or nothing it names is missing.
std::string unsettledSetAsideFiles(UpdateFiles& files, const std::string& folder);

// Puts every file that the journal's install moved back and closes the
// journal. False when the journal is unreadable, a previous file is no
// longer there to go back (nothing is moved then), or a file could not be
// put back (the journal then stays).
bool rollBackInstall(UpdateFiles& files, const std::string& folder);

}  // namespace dkv::launcher
