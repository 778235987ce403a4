// The launcher program's state and its Windows-side operations: the window,
// painting, the game file check and install, the settings file, starting the
// game, and the update check and install.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/utf8.h"
#include "launcher/jar_check.h"
#include "launcher/launcher_layout.h"
#include "launcher/launcher_settings.h"
#include "launcher/release_version.h"

namespace dkv::launcher {

struct ButtonSlot {
    HWND hwnd = nullptr;
    bool hover = false;     // the pointer is over the button (the subclass procedure's data)
    bool primary = false;
    bool selected = false;
};

enum UpdateState : int {
    kUpdateOff = 0,        // development build: no checks
    kUpdateChecking = 1,
    kUpdateUpToDate = 2,
    kUpdateAvailable = 3,  // the Update button shows
    kUpdateInstalling = 4,
    kUpdateFailed = 5,
};

// Slots of LauncherApp::buttons.
enum ButtonSlotIndex : int { kSlotChoose, kSlotPlay, kSlotUpdate, kSlotScale2, kSlotScale3, kSlotFullscreen, kSlotCount };

inline constexpr UINT kMsgCheckResult = WM_APP + 1;     // lParam: CheckResult*, freed by the window
inline constexpr UINT kMsgUpdateProgress = WM_APP + 2;  // lParam: UpdateProgress*
inline constexpr UINT kMsgInstallResult = WM_APP + 3;   // lParam: InstallResult*

inline constexpr wchar_t kLauncherClassName[] = L"DuskveilLauncherWindow";
inline constexpr wchar_t kLauncherTitle[] = L"Duskveil Rekindled";
// The status when the configured game file is gone or no longer passes the check.
inline constexpr char16_t kJarMissingStatus[] = u"The game file is missing or damaged. Choose your .jar again.";

// The whole launcher state; one instance, used on the UI thread only.
struct LauncherApp {
    HWND window = nullptr;
    int dpi = 96;
    ArtImage art;
    std::string folder;        // UTF-8
    std::string settingsPath;  // folder\launcher.cfg
    LauncherSettings settings;
    std::string jarPath;       // absolute, empty when none is set
    bool jarUsable = false;
    bool jarVerified = false;
    std::u16string statusText;
    Rgb statusColour = kNeutralColour;
    bool busy = false;
    ButtonSlot buttons[kSlotCount];
    int updateState = kUpdateChecking;
    ReleaseInfo offeredRelease;
    std::u16string updateLine;
    bool installing = false;
    HFONT bodyFont = nullptr, captionFont = nullptr, pathFont = nullptr, primaryFont = nullptr;
    int clientWidth = 0;
    int artHeight = 0;
    Rgb artTint = kPanelColour;

    // The digest of the verified game JAR (the build setting); tests put in
    // the digest of their own sample.
    std::string verifiedDigest;
    // Asks about an unverified build (text, returns IDYES or another answer);
    // empty: a message box owned by the window.
    std::function<int(const std::u16string& text)> confirmUnverified;
    // The file that keeps the player's consent to unverified builds, shared
    // with the game program (launcherMain: the per-user folder's); empty:
    // nothing is kept and every unverified build is asked about.
    std::u16string consentFile;
    // The key update signatures are checked against: the build's own
    // (launcherMain); test programs put in a key of their own. None:
    // updates are off.
    std::optional<std::array<uint8_t, 64>> updateKey;
};

// Texts to and from the system.
inline const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
using dkv::utf8ToWide;
using dkv::wideToUtf8;
// The system's text for an error code, without trailing line ends.
std::string systemErrorText(DWORD code);
inline COLORREF colourRef(Rgb c) { return RGB(redOf(c), greenOf(c), blueOf(c)); }

// ---- program and window (launcher_window.cpp) ----
int launcherMain(HINSTANCE instance, int show);
LRESULT CALLBACK launcherWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
std::string launcherFolder();
// Start-up from the window class to the first status (steps of launcherMain
// after the settings are read); false when the window could not be created.
// A positive dpiOverride replaces the monitor's DPI (tests draw at 144 dpi).
bool createLauncherWindow(LauncherApp& app, HINSTANCE instance, int show, int dpiOverride = 0);
void createLauncherFonts(LauncherApp& app);
void deleteLauncherFonts(LauncherApp& app);
void createControls(LauncherApp& app);
void createOwnerDrawButton(LauncherApp& app, ButtonSlot& slot, const wchar_t* label, int id, int x, int y,
                           int width, int height, bool primary);
void updateControlStates(LauncherApp& app);
void layoutWindow(LauncherApp& app, DWORD style);
// WM_DPICHANGED: the fonts for the new DPI, the window on the rectangle the
// system suggests, the art band and the buttons fitted to its client area.
void applyDpi(LauncherApp& app, int dpi, const RECT& suggested);

// ---- painting (launcher_paint.cpp) ----
void paintLauncher(LauncherApp& app, HDC dc);
// The art band, the panel and its gradient of a W x H client area (what
// lies behind the texts and the buttons).
void paintBackground(LauncherApp& app, HDC dc, int W, int H);
void drawButton(LauncherApp& app, ButtonSlot& slot, const DRAWITEMSTRUCT& item);
void setStatus(LauncherApp& app, const std::u16string& text, Rgb colour);
void drawTextIn(HDC dc, HFONT font, Rgb colour, int x, int y, int width, int height, const std::u16string& text,
                UINT flags);
HFONT createUiFont(int dpi, int points, int weight);
ArtImage loadBackgroundArt();
bool decodeImage(const uint8_t* bytes, size_t size, ArtImage& image);

// ---- game file check and install (launcher_jar.cpp) ----
JarCheck checkJar(const std::string& path, const std::string& verifiedDigest);
bool installJarFile(const std::string& source, const std::string& target, std::string& error);
bool installChosenJar(LauncherApp& app, const std::string& path, bool interactive);
// Installs the first JAR beside the launcher that needs no question; when
// none is installed, `passedOver` (when given) receives the file name of the
// first usable one of another build that was passed over.
bool autoDetectJar(LauncherApp& app, std::u16string* passedOver = nullptr);
void refreshJarState(LauncherApp& app);
// refreshJarState and the controls; when the file became usable or unusable
// since the last check, the status says so.
void recheckJar(LauncherApp& app);
std::u16string chooseJarFile(HWND owner);

// ---- launcher.cfg (launcher_settings_file.cpp) ----
bool readLauncherSettings(const std::string& path, LauncherSettings& settings);
// Writes path + ".tmp" and replaces the file with it (write-through), so a
// crash leaves either the old file or the new one.
bool writeLauncherSettings(const std::string& path, const LauncherSettings& settings);
// The first half of the write (the temporary file only), for tests.
bool writeLauncherSettingsTemp(const std::string& path, const LauncherSettings& settings);
std::string relativeJarPath(const std::string& folder, const std::string& path);

// ---- starting the game (launcher_play.cpp) ----
std::string findGameProgram(const std::string& folder);
void playGame(LauncherApp& app);

// ---- update check, install, restart and clean-up (launcher_update.cpp) ----
// The start-up's settling of an earlier install (see update_install.h):
// true when the new launcher waiting in the staged folder was started to
// finish it, and this launcher should end without a window; when it cannot
// be started, the install is undone. `notice` is what the window tells the
// player (empty when nothing needs saying).
bool settleEarlierUpdate(const std::string& folder, std::u16string& notice);
bool runUpdateCheck(HWND window);
bool startInstallThread(HWND window, const std::string& folder, const ReleaseInfo& release,
                        const std::optional<std::array<uint8_t, 64>>& key);
// After an install: handOverInstall with relaunchLauncher (false with the
// error when the new launcher did not start and the install was undone).
bool handOverToNewLauncher(const std::string& folder, std::string& error);
// The new launcher in folder\update\staged with --finish-update, when the
// open journal names it (stagedLauncherMatches); working folder `folder`.
// False when nothing was started.
bool relaunchLauncher(const std::string& folder);
// The program run with --finish-update from folder\update\staged: replaces
// the launcher program with itself once the old one has ended, then starts
// it. Returns the exit code.
int finishUpdateMain();

}  // namespace dkv::launcher
