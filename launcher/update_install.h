// Downloading, authenticating and installing an update, and removing what
// an update left behind, over the launcher's file, HTTP and signature
// interfaces. The Windows layer runs these on the install thread and at
// start-up (launcher/win32/launcher_update.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "launcher/http_transport.h"
#include "launcher/install_moves.h"
#include "launcher/release_version.h"
#include "launcher/update_files.h"
#include "launcher/update_signature.h"

namespace dkv::launcher {

inline constexpr uint64_t kMaxDownloadBytes = 536870912;  // 512 MiB
inline constexpr char kLeftoverListName[] = "update-leftovers.txt";

struct UpdateServices {
    UpdateFiles& files;
    HttpTransport& http;
    // Null when the build has no update key: updates are off.
    SignatureVerifier* verifier = nullptr;
    // Receives each progress step (may be empty).
    std::function<void(const UpdateProgress&)> progress;
};

// folder\update: the work folder of one install.
std::string updateFolder(const std::string& folder);
// folder\update-leftovers.txt: the list of files that launchers before the
// install journal moved aside, one path relative to the folder a line.
std::string leftoverListPath(const std::string& folder);

// True when the names hold "duskveil.exe" and "bin/dusk_veil.exe" at the
// root (lower case, backslashes read as '/').
bool archiveLooksLikeBuild(const std::vector<std::string>& names);

// Downloads url into path (at most 512 MiB; a body shorter than its
// Content-Length fails). On failure the partial file is deleted.
bool downloadToFile(UpdateServices& services, const std::string& url, const std::string& path,
                    UpdateProgress& progress, std::string& error);

// The install: an earlier install that was cut off is settled first; then
// download, signature check, archive check, unpacking into
// folder\update\staged, the journal, and the moves of every file but the
// launcher program (install_moves.h). Every failure before the moves leaves
// the installation untouched; a failure during the moves puts the previous
// files back. On success the new launcher program waits in the staged
// folder: started from there, it finishes the install
// (recoverInstall with replaceLauncher).
bool installUpdate(UpdateServices& services, const std::string& folder, const ReleaseInfo& release,
                   std::string& error);

// The install's last step: startNewLauncher starts the new launcher waiting
// in the staged folder, which replaces the launcher program and closes the
// journal. When it cannot be started, every moved file goes back, so that
// the previous version stays whole and the update is offered again: false
// with the error.
// Only a staged launcher that the open journal names (stagedLauncherMatches)
// is started.
bool handOverInstall(UpdateFiles& files, const std::string& folder, const std::function<bool()>& startNewLauncher,
                     std::string& error);

// The new launcher's finish, run from the staged folder: recoverInstall
// with replaceLauncher, tried again after `pause` while the launcher
// program is in use, at most `tries` times. When it gives up (still in use,
// or access denied), every other file goes back. Returns the last recovery;
// `message` is empty when the install was finished, else the text for the
// player.
UpdateRecovery finishStagedInstall(UpdateFiles& files, const std::string& folder, int tries,
                                   const std::function<void()>& pause, std::string& message);

// What the player is told while a journal is set aside (now or at an
// earlier start), with the files that keep it from settling
// (unsettledFiles).
std::string uncheckedUpdateNotice(const std::string& unsettled);
// What the player is told when a roll back cannot finish.
std::string stuckUpdateNotice(const std::string& unsettled);

// At start-up: finishes or rolls back an install that was cut off
// (recoverInstall, never replacing the launcher program), then deletes the
// files that older launchers listed as moved aside (regular files only,
// links are never followed, never a name of the player's; a file whose
// original is missing is its only copy and goes back instead; one that
// cannot be deleted yet stays listed), and the work folder unless an
// install still needs it. While a journal is set aside
// (update-journal.unchecked.txt, kUnverified) nothing else is done: the
// work folder with the update's copies stays, and `notice` tells the player
// at every start until that journal is gone; a roll back that cannot finish
// (kStuck) is told too. `notice` is empty otherwise.
UpdateRecovery cleanupLeftovers(UpdateFiles& files, const std::string& folder, std::string* notice = nullptr);

}  // namespace dkv::launcher
