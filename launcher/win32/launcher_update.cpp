// The update check and install threads, the restart into the new launcher
// (which finishes the install from the staged folder) and the settling of an
// earlier install at start-up. The threads share nothing with the window:
// each works on copies and hands heap records to it in posted messages; when
// posting fails (the window is gone) the thread frees the record itself.
#include <new>
#include <thread>

#include "launcher/release_query.h"
#include "launcher/update_install.h"
#include "launcher/win32/launcher_app.h"
#include "launcher/win32/launcher_update_win.h"

namespace dkv::launcher {
namespace {

template <typename Record>
void post(HWND window, UINT message, Record* record) {
    if (record && !PostMessageW(window, message, 0, reinterpret_cast<LPARAM>(record))) delete record;
}

struct UpdateJob {
    HWND window;
    std::string folder;
    ReleaseInfo release;
    std::optional<std::array<uint8_t, 64>> key;
};

// How long the new launcher waits for the old one to end.
constexpr int kFinishTries = 150;
constexpr DWORD kFinishPauseMs = 100;

void runInstallJob(const UpdateJob& job) {
    auto* result = new (std::nothrow) InstallResult;
    if (!result) return;
    result->tag = job.release.tag;
    CngSignatureVerifier verifier(job.key.value_or(std::array<uint8_t, 64>{}));
    Win32UpdateFiles files;
    WinHttpTransport http;
    UpdateServices services{files, http, job.key ? &verifier : nullptr,
                            [window = job.window](const UpdateProgress& progress) {
                                post(window, kMsgUpdateProgress, new (std::nothrow) UpdateProgress(progress));
                            }};
    try {
        result->ok = installUpdate(services, job.folder, job.release, result->error);
    } catch (const std::exception&) {
        result->ok = false;
        result->error = "the update ran out of memory";
    }
    post(job.window, kMsgInstallResult, result);
}

bool startProgram(const std::string& program, const std::u16string& arguments, const std::string& folder) {
    Win32UpdateFiles files;
    if (!files.isRegularFile(program)) return false;
    std::u16string commandLine = u"\"" + utf8ToWide(program) + u"\"" + arguments;
    const std::u16string workingFolder = utf8ToWide(folder);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(wide(utf8ToWide(program)), reinterpret_cast<wchar_t*>(commandLine.data()), nullptr, nullptr,
                        FALSE, 0, nullptr, wide(workingFolder), &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace

bool handOverToNewLauncher(const std::string& folder, std::string& error) {
    Win32UpdateFiles files;
    return handOverInstall(files, folder, [&folder] { return relaunchLauncher(folder); }, error);
}

bool settleEarlierUpdate(const std::string& folder, std::u16string& notice) {
    notice.clear();
    Win32UpdateFiles files;
    std::string error;
    std::string told;
    if (cleanupLeftovers(files, folder, &told) == UpdateRecovery::kLauncherLeft) {
        if (handOverToNewLauncher(folder, error)) return true;
        notice = u"The earlier update could not be finished: " + utf8ToWide(error) + u".";
        return false;
    }
    // A journal set aside or a roll back that cannot finish: told at every
    // start until it is settled.
    notice = utf8ToWide(told);
    return false;
}

bool runUpdateCheck(HWND window) {
    auto* result = new (std::nothrow) CheckResult;
    if (!result) return false;
    if (!updatesEnabled()) {
        result->error = "updates are off in this build";
    } else {
        WinHttpTransport http;
        try {
            result->ok = fetchLatestRelease(http, kReleaseOwner, kReleaseRepository, kReleaseTagPrefix,
                                            result->release, result->error);
        } catch (const std::exception&) {
            result->ok = false;
            result->error = "the release check ran out of memory";
        }
    }
    if (!PostMessageW(window, kMsgCheckResult, 0, reinterpret_cast<LPARAM>(result))) {
        delete result;
        return false;
    }
    return true;
}

bool startInstallThread(HWND window, const std::string& folder, const ReleaseInfo& release,
                        const std::optional<std::array<uint8_t, 64>>& key) {
    try {
        std::thread([job = UpdateJob{window, folder, release, key}] { runInstallJob(job); }).detach();
        return true;
    } catch (...) {
        // No thread: the install ends at once with a failure, so the window
        // does not stay in its installing state.
        auto* result = new (std::nothrow) InstallResult;
        if (result) {
            result->tag = release.tag;
            result->error = "could not start the update";
        }
        post(window, kMsgInstallResult, result);
        return false;
    }
}

bool relaunchLauncher(const std::string& folder) {
    Win32UpdateFiles files;
    // Only the launcher that the open journal names finishes an install.
    if (!stagedLauncherMatches(files, folder)) return false;
    return startProgram(joinPath(stagedFolder(folder), "Duskveil.exe"), u" --finish-update", folder);
}

int finishUpdateMain() {
    // This program is folder\update\staged\Duskveil.exe.
    const std::string staged = launcherFolder();
    const std::string suffix = "\\update\\staged";
    if (staged.size() <= suffix.size() || foldCase(staged.substr(staged.size() - suffix.size())) != suffix) return 2;
    const std::string folder = staged.substr(0, staged.size() - suffix.size());
    Win32UpdateFiles files;
    std::string message;
    const UpdateRecovery recovery =
        finishStagedInstall(files, folder, kFinishTries, [] { Sleep(kFinishPauseMs); }, message);
    if (message.empty() && startProgram(joinPath(folder, "Duskveil.exe"), u"", folder)) return 0;
    if (message.empty()) message = "The update was finished, but Duskveil could not be started again.";
    MessageBoxW(nullptr, wide(utf8ToWide(message)), kLauncherTitle,
                MB_OK | (recovery == UpdateRecovery::kFinished ? MB_ICONINFORMATION : MB_ICONWARNING));
    return 1;
}

}  // namespace dkv::launcher
