// The update check and install are not built yet: the check reports a
// failure at once (the window then stays in its failed state and shows no
// update line), the clean-up of leftovers does nothing, and an install
// reports that updates are unavailable. The release query, the download and
// install, and the ZIP extractor plug in here.
#include <new>

#include "launcher/win32/launcher_app.h"

namespace dkv::launcher {

void cleanupLeftovers(const std::string&) {}

bool runUpdateCheck(HWND window) {
    auto* result = new (std::nothrow) CheckResult;
    if (!result) return false;
    result->ok = false;
    result->error = "Update checks are not available in this build.";
    if (!PostMessageW(window, kMsgCheckResult, 0, reinterpret_cast<LPARAM>(result))) {
        delete result;
        return false;
    }
    return true;
}

bool startInstallThread(HWND window, const std::string&, const ReleaseInfo& release) {
    auto* result = new (std::nothrow) InstallResult;
    if (!result) return false;
    result->ok = false;
    result->tag = release.tag;
    result->error = "updates are not available in this build.";
    if (!PostMessageW(window, kMsgInstallResult, 0, reinterpret_cast<LPARAM>(result))) {
        delete result;
        return false;
    }
    return true;
}

bool relaunchLauncher(const std::string&) { return false; }

}  // namespace dkv::launcher
