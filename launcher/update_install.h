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
// folder\update-leftovers.txt: the files an install moved aside, one path
// relative to the folder a line; outside the work folder, so that it
// survives the install's clean-up.
std::string leftoverListPath(const std::string& folder);

// True when the names hold "duskveil.exe" and "bin/dusk_veil.exe" at the
// root (lower case, backslashes read as '/').
bool archiveLooksLikeBuild(const std::vector<std::string>& names);

// Downloads url into path (at most 512 MiB; a body shorter than its
// Content-Length fails). On failure the partial file is deleted.
bool downloadToFile(UpdateServices& services, const std::string& url, const std::string& path,
                    UpdateProgress& progress, std::string& error);

// The whole install: download, signature check, archive check, unpacking
// into folder\update\staged and moving the files over the installation
// (each existing file moved aside as ".old" first, and listed). Every
// failure before the moves leaves the installation untouched; a failure
// during the moves puts the moved-aside files back.
bool installUpdate(UpdateServices& services, const std::string& folder, const ReleaseInfo& release,
                   std::string& error);

// At start-up: deletes the files listed as moved aside (only regular files,
// links are never followed; an entry that cannot be deleted yet stays listed
// for the next start) and the work folder.
void cleanupLeftovers(UpdateFiles& files, const std::string& folder);

}  // namespace dkv::launcher
