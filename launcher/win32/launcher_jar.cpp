// The game file on the Windows side: checking a file by its UTF-8 path,
// copying it into the installation, the choice dialog, and finding a JAR
// beside the launcher at start-up.
#include <windows.h>

#include <shobjidl.h>

#include <filesystem>

#include "host/atomic_file.h"
#include "host/build_consent.h"
#include "host/game_data_locator.h"
#include "launcher/launcher_text.h"
#include "launcher/win32/launcher_app.h"

namespace dkv::launcher {
namespace {

// Returns the text before the last backslash or slash: "C:\a\b.jar" gives "C:\a", and "b.jar"
// gives "".
std::string parentOf(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// Every chosen JAR is installed under this one fixed name, inside the "game" subfolder.
std::string installedJarPath(const std::string& folder) {
    return folder + "\\game\\Duskveil.jar";
}

}  // namespace

// FormatMessageW allocates the text, which is freed with LocalFree. Trailing CR, LF and spaces are
// trimmed, and when no text exists the result is "error " plus the code, such as "error 5".
std::string systemErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text;
    // `n` counts the characters without the terminator.
    if (n > 0 && buffer) text.assign(reinterpret_cast<const char16_t*>(buffer), n);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ')) text.pop_back();
    if (text.empty()) return "error " + std::to_string(code);
    return wideToUtf8(text);
}

JarCheck checkJar(const std::string& path, const std::string& verifiedDigest) {
    return checkJarFile(std::filesystem::path(utf8ToWide(path)), verifiedDigest);
}

bool installJarFile(const std::string& source, const std::string& target, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // When the target is missing, `equivalent` sets `ec`, so only an existing file that is the
    // same as the source skips the copy (for example, when the installed JAR itself is chosen).
    if (fs::equivalent(fs::path(utf8ToWide(source)), fs::path(utf8ToWide(target)), ec) && !ec) return true;
    const std::string folder = parentOf(target);
    std::error_code made;
    if (!folder.empty() && !dkv::host::createFolderTree(fs::path(utf8ToWide(folder)), &made)) {
        error = "Could not create " + folder + ": " + made.message();
        return false;
    }
    // The copy goes to a sibling name first, such as "...\game\Duskveil.jar.partial", so the
    // target never holds a half-copied file.
    const std::u16string partial = utf8ToWide(target + ".partial");
    // FALSE lets the copy overwrite a ".partial" file left from an earlier attempt.
    if (!CopyFileW(wide(utf8ToWide(source)), wide(partial), FALSE)) {
        error = "Could not copy the JAR: " + systemErrorText(GetLastError());
        DeleteFileW(wide(partial));
        return false;
    }
    // REPLACE_EXISTING overwrites the old JAR. COPY_ALLOWED lets the move fall back to a copy when
    // the rename cannot be done in place.
    if (!MoveFileExW(wide(partial), wide(utf8ToWide(target)), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
        error = "Could not install the JAR: " + systemErrorText(GetLastError());
        DeleteFileW(wide(partial));
        return false;
    }
    return true;
}

// With `interactive` false, nothing is shown and nothing is asked, so an unverified build is
// installed only when consent for its digest is already stored.
bool installChosenJar(LauncherApp& app, const std::string& path, bool interactive) {
    const JarCheck check = checkJar(path, app.verifiedDigest);
    if (!check.usable) {
        if (interactive) setStatus(app, utf8ToWide(check.error), kErrorColour);
        return false;
    }
    // An unverified build needs the player's consent: given before (to a
    // file of this digest, here or in the game) or given now.
    dkv::BuildConsentStore consent(app.consentFile);
    // Verified builds never consult the store. `kNotListed` only fills the value, since the branch
    // below is skipped for them.
    const dkv::ConsentLookup known = check.verified ? dkv::ConsentLookup::kNotListed : consent.lookup(check.digest);
    bool consentKept = true;
    // An unreadable consent store is treated like a missing entry: the player is asked, and the
    // question gains a note naming the file.
    if (!check.verified && known != dkv::ConsentLookup::kListed) {
        if (!interactive) return false;
        std::u16string question = u"This JAR is not the verified build:\n" +
                                  utf8ToWide(dkv::kVerifiedBuildDescription) +
                                  u"\n\nIt has the expected resources, so it may still work, but it has not "
                                  u"been tested.\nUse it anyway?";
        if (known == dkv::ConsentLookup::kUnreadable) question += u"\n\n" + dkv::consentUnreadableText(app.consentFile);
        // An earlier line (an error, most often) does not belong under the question.
        setStatus(app, u"Waiting for your answer about this file\u2026", kNeutralColour);
        // The `confirmUnverified` hook takes the place of the message box when it is set. Either
        // way, only IDYES goes on.
        const int answer = app.confirmUnverified
                               ? app.confirmUnverified(question)
                               : MessageBoxW(app.window, wide(question), kLauncherTitle,
                                             MB_ICONWARNING | MB_YESNO);
        if (answer != IDYES) {
            setStatus(app, u"Nothing changed.", kNeutralColour);
            return false;
        }
        // When it cannot be kept the game asks once more, and the status
        // line names the file.
        consentKept = app.consentFile.empty() || consent.accept(check.digest);
    }
    const std::string target = installedJarPath(app.folder);
    std::string error;
    if (!installJarFile(path, target, error)) {
        setStatus(app, utf8ToWide(error), kErrorColour);
        return false;
    }
    // The stored path is relative to the folder when possible. It is assigned before
    // `refreshJarState`, which resolves `app.settings.jar` into `app.jarPath`.
    app.settings.jar = relativeJarPath(app.folder, target);
    writeLauncherSettings(app.settingsPath, app.settings);
    refreshJarState(app);
    updateControlStates(app);
    if (!consentKept) {
        setStatus(app, consentNotKeptStatus(app.consentFile), kErrorColour);
    } else {
        setStatus(app,
                  check.verified ? u"Game file installed. Ready to play."
                                 : u"Game file installed (an unverified build). Ready to play.",
                  kSuccessColour);
    }
    return true;
}

// Looks only at the top level of `app.folder`, never in subfolders. The first `.jar` that installs
// non-interactively ends the search with true.
bool autoDetectJar(LauncherApp& app, std::u16string* passedOver) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(fs::path(utf8ToWide(app.folder)), ec);
    // A folder that cannot be listed yields false with `passedOver` untouched.
    if (ec) return false;
    // A listing that fails part-way ends the search as if the list had ended.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return false;
        std::error_code statusError;
        // Entries whose type cannot be read are skipped, not treated as errors.
        if (!fs::is_regular_file(it->path(), statusError) || statusError) continue;
        const std::string name = wideToUtf8(it->path().filename().u16string());
        if (!hasJarExtension(name)) continue;
        const std::string path = wideToUtf8(it->path().u16string());
        if (installChosenJar(app, path, false)) return true;
        // Not installed: a usable file of another build is named to the
        // player (the first one found).
        if (passedOver != nullptr && passedOver->empty()) {
            const JarCheck check = checkJar(path, app.verifiedDigest);
            if (check.usable && !check.verified) *passedOver = it->path().filename().u16string();
        }
    }
    return false;
}

// Both flags are cleared first, so an unset path or a failed check leaves the JAR unusable and
// unverified.
void refreshJarState(LauncherApp& app) {
    app.jarPath = resolveJarPath(app.folder, app.settings.jar);
    app.jarUsable = false;
    app.jarVerified = false;
    if (app.jarPath.empty()) return;
    const JarCheck check = checkJar(app.jarPath, app.verifiedDigest);
    app.jarUsable = check.usable;
    app.jarVerified = check.verified;
}

void recheckJar(LauncherApp& app) {
    const bool wasUsable = app.jarUsable;
    refreshJarState(app);
    updateControlStates(app);
    // The status line changes only when usability flips, so an unrelated message stays on screen.
    if (app.jarUsable == wasUsable) return;
    if (app.jarUsable) {
        setStatus(app, u"Ready to play.", kNeutralColour);
    } else {
        setStatus(app, kJarMissingStatus, kErrorColour);
    }
}

// Returns an empty string when the dialog cannot be created, the player cancels, or the item has
// no file-system path.
std::u16string chooseJarFile(HWND owner) {
    IFileOpenDialog* dialog = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(&dialog))) ||
        !dialog) {
        return {};
    }
    std::u16string result;
    FILEOPENDIALOGOPTIONS options = 0;
    if (SUCCEEDED(dialog->GetOptions(&options))) {
        // NOCHANGEDIR keeps the process's current directory, FORCEFILESYSTEM allows only real
        // files, and FILEMUSTEXIST rejects typed names that do not exist.
        dialog->SetOptions(options | FOS_NOCHANGEDIR | FOS_FORCEFILESYSTEM | FOS_FILEMUSTEXIST);
    }
    dialog->SetTitle(L"Select your Duskveil .jar");
    const COMDLG_FILTERSPEC types[] = {{L"J2ME game (*.jar)", L"*.jar"}, {L"All files", L"*.*"}};
    // 2 is the number of entries in `types`. The first one is the filter shown at the start.
    dialog->SetFileTypes(2, types);
    if (SUCCEEDED(dialog->Show(owner))) {
        IShellItem* item = nullptr;
        if (SUCCEEDED(dialog->GetResult(&item)) && item) {
            wchar_t* path = nullptr;
            if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path) {
                // The text is copied before CoTaskMemFree releases the shell's buffer.
                result = reinterpret_cast<const char16_t*>(path);
                CoTaskMemFree(path);
            }
            item->Release();
        }
    }
    dialog->Release();
    return result;
}

}  // namespace dkv::launcher
