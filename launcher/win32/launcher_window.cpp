// The launcher program: start-up, its one window and window procedure, the
// six owner-drawn buttons and the window layout.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <objbase.h>

#include <algorithm>
#include <thread>

#include "host/game_data_locator.h"
#include "host/win32/build_consent_win32.h"
#include "launcher/launcher_text.h"
#include "launcher/win32/launcher_app.h"
#include "launcher/win32/launcher_update_win.h"

namespace dkv::launcher {
namespace {

constexpr int kIconResource = 102;

// The pointer is stored at WM_NCCREATE; before that this returns null.
LauncherApp* appOf(HWND wnd) { return reinterpret_cast<LauncherApp*>(GetWindowLongPtrW(wnd, GWLP_USERDATA)); }

LRESULT CALLBACK buttonHoverProc(HWND button, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    // data is the address of the slot's hover flag, passed to SetWindowSubclass in
    // createOwnerDrawButton.
    bool& hover = *reinterpret_cast<bool*>(data);
    if (msg == WM_MOUSEMOVE && !hover) {
        hover = true;
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        // TME_LEAVE sends a single WM_MOUSELEAVE, so tracking is requested again on the first move
        // after each leave, which is the point at which hover turns true again.
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = button;
        TrackMouseEvent(&track);
        InvalidateRect(button, nullptr, FALSE);
    } else if (msg == WM_MOUSELEAVE && hover) {
        hover = false;
        InvalidateRect(button, nullptr, FALSE);
    }
    // Every message, including these two, still reaches the button's default handling.
    return DefSubclassProc(button, msg, wp, lp);
}

int windowDpi(HWND wnd) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // GetDpiForWindow is looked up at run time, so the launcher still starts on systems that lack
    // the function and uses the device-context DPI below instead.
    if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
        auto fn = reinterpret_cast<GetDpiForWindowFn>(
            reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
        if (fn) {
            const UINT dpi = fn(wnd);
            if (dpi >= 72) return int(dpi);
        }
    }
    HDC dc = GetDC(wnd);
    if (!dc) return 96;
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(wnd, dc);
    // Any reading below 72 is treated as 96, the default DPI.
    return dpi < 72 ? 96 : dpi;
}

void handleCommand(LauncherApp& app, int id) {
    switch (id) {
    case kChooseFileId: {
        const std::u16string path = chooseJarFile(app.window);
        if (path.empty()) return;
        // busy stays set while installChosenJar runs on this thread, so the controls stay disabled
        // and the focus check in WM_ACTIVATE is skipped.
        app.busy = true;
        updateControlStates(app);
        installChosenJar(app, wideToUtf8(path), true);
        app.busy = false;
        updateControlStates(app);
        return;
    }
    case kPlayId:
        playGame(app);
        return;
    case kUpdateId:
        // installing is set before the thread starts, so WM_CLOSE, WM_QUERYENDSESSION and further
        // commands are already held back; if no thread can start, startInstallThread posts a
        // failed result that clears the flag again.
        app.installing = true;
        app.updateState = kUpdateInstalling;
        app.updateLine = u"Starting\u2026";
        updateControlStates(app);
        setStatus(app, u"Updating to " + utf8ToWide(app.offeredRelease.tag) + u". Please don't close this window.",
                  kCaptionColour);
        // Logging off or shutting down waits for the install (the reply to
        // WM_QUERYENDSESSION); this is the reason Windows shows meanwhile.
        ShutdownBlockReasonCreate(app.window, L"Duskveil is installing an update.");
        startInstallThread(app.window, app.folder, app.offeredRelease, app.updateKey);
        return;
    case kScale2Id:
    case kScale3Id:
    case kFullscreenId:
        if (id == kFullscreenId) {
            // Fullscreen keeps the stored scale, so choosing 2× or 3× later restores a windowed
            // size.
            app.settings.fullscreen = true;
        } else {
            app.settings.scale = id == kScale2Id ? 2 : 3;
            app.settings.fullscreen = false;
        }
        // The settings file is written on every choice, so a later start sees it.
        writeLauncherSettings(app.settingsPath, app.settings);
        updateControlStates(app);
        return;
    default:
        return;
    }
}

}  // namespace

std::string launcherFolder() {
    std::vector<wchar_t> buffer(260);
    DWORD n = 0;
    for (;;) {
        // GetModuleFileNameW returns the buffer size when the path was cut short, so the buffer
        // doubles until the path fits, for example 260, then 520, then 1040 characters.
        n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n < buffer.size()) break;
        buffer.resize(buffer.size() * 2);
    }
    // A failed call returns 0, and the current folder "." is used instead.
    if (n == 0) return ".";
    std::u16string path(reinterpret_cast<const char16_t*>(buffer.data()), n);
    const size_t cut = path.find_last_of(u"\\/");
    if (cut == std::u16string::npos) return ".";
    return wideToUtf8(path.substr(0, cut));
}

void createOwnerDrawButton(LauncherApp& app, ButtonSlot& slot, const wchar_t* label, int id, int x, int y, int width,
                           int height, bool primary) {
    slot.primary = primary;
    slot.selected = false;
    slot.hwnd = CreateWindowExW(0, L"BUTTON", label, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, x, y, width,
                                height, app.window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
    // The subclass id is the button id; the flag address stays valid because the slot lives in app
    // for as long as the window does.
    if (slot.hwnd) SetWindowSubclass(slot.hwnd, buttonHoverProc, UINT_PTR(id), reinterpret_cast<DWORD_PTR>(&slot.hover));
}

void createControls(LauncherApp& app) {
    // The labels are in slot order, which must match the order of the rectangles that buttonRects
    // returns.
    const wchar_t* labels[kSlotCount] = {L"Choose file\u2026", L"Play", L"Update", L"2\u00D7", L"3\u00D7",
                                         L"Fullscreen"};
    const auto rects = buttonRects(app.clientWidth, app.artHeight, app.dpi);
    for (int i = 0; i < kSlotCount; ++i) {
        const ButtonRect& r = rects[size_t(i)];
        createOwnerDrawButton(app, app.buttons[i], labels[i], r.id, r.x, r.y, r.width, r.height, r.primary);
    }
    // The Update button stays hidden until a check finds a newer release.
    ShowWindow(app.buttons[kSlotUpdate].hwnd, SW_HIDE);
}

void updateControlStates(LauncherApp& app) {
    const bool blocked = app.busy || app.installing;
    auto enable = [](HWND w, bool on) {
        if (w) EnableWindow(w, on ? TRUE : FALSE);
    };
    // Play also requires a usable game file; the other controls are disabled only while the
    // launcher is busy or installing.
    enable(app.buttons[kSlotPlay].hwnd, app.jarUsable && !blocked);
    for (int slot : {kSlotChoose, kSlotScale2, kSlotScale3, kSlotFullscreen}) enable(app.buttons[slot].hwnd, !blocked);
    app.buttons[kSlotScale2].selected = !app.settings.fullscreen && app.settings.scale == 2;
    app.buttons[kSlotScale3].selected = !app.settings.fullscreen && app.settings.scale == 3;
    app.buttons[kSlotFullscreen].selected = app.settings.fullscreen;
    for (int slot : {kSlotScale2, kSlotScale3, kSlotFullscreen}) {
        if (app.buttons[slot].hwnd) InvalidateRect(app.buttons[slot].hwnd, nullptr, FALSE);
    }
    // The Update button is shown and enabled only while a release is on offer and nothing else is
    // running.
    const bool showUpdate = app.updateState == kUpdateAvailable && !blocked;
    if (HWND update = app.buttons[kSlotUpdate].hwnd) {
        ShowWindow(update, showUpdate ? SW_SHOW : SW_HIDE);
        EnableWindow(update, showUpdate ? TRUE : FALSE);
    }
    if (app.window) InvalidateRect(app.window, nullptr, FALSE);
}

void layoutWindow(LauncherApp& app, DWORD style) {
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        work = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    // Adjusting an empty rectangle gives the thickness of the frame and caption for this style,
    // which computeWindowLayout subtracts from the work area.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRect(&frame, style, FALSE);
    const int workW = work.right - work.left, workH = work.bottom - work.top;
    const WindowLayout l = computeWindowLayout(workW, workH, frame.right - frame.left, frame.bottom - frame.top,
                                               app.dpi, app.art);
    app.clientWidth = l.clientWidth;
    app.artHeight = l.artHeight;
    RECT size{0, 0, l.clientWidth, l.clientHeight};
    // The client size is converted back to the full window size and then centred in the work area.
    AdjustWindowRect(&size, style, FALSE);
    const int w = size.right - size.left, h = size.bottom - size.top;
    SetWindowPos(app.window, nullptr, centredPosition(work.left, workW, w), centredPosition(work.top, workH, h), w, h,
                 SWP_NOZORDER);
}

void createLauncherFonts(LauncherApp& app) {
    app.bodyFont = createUiFont(app.dpi, 10, FW_NORMAL);
    app.captionFont = createUiFont(app.dpi, 8, FW_SEMIBOLD);
    app.pathFont = createUiFont(app.dpi, 10, FW_NORMAL);
    app.primaryFont = createUiFont(app.dpi, 13, FW_SEMIBOLD);
}

void applyDpi(LauncherApp& app, int dpi, const RECT& suggested) {
    app.dpi = dpi;
    deleteLauncherFonts(app);
    createLauncherFonts(app);
    SetWindowPos(app.window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(app.window, &client);
    // The sizes come from the client area of the suggested rectangle, not from a fresh layout, so
    // the window keeps the size Windows chose.
    app.clientWidth = client.right;
    // The art shrinks by whatever space the controls need (248 scaled units) but never below 80
    // scaled units.
    app.artHeight = std::max(scaled(80, dpi), int(client.bottom) - scaled(248, dpi));
    const auto rects = buttonRects(app.clientWidth, app.artHeight, dpi);
    for (int i = 0; i < kSlotCount; ++i) {
        const ButtonRect& r = rects[size_t(i)];
        if (app.buttons[i].hwnd) MoveWindow(app.buttons[i].hwnd, r.x, r.y, r.width, r.height, FALSE);
    }
    RedrawWindow(app.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void deleteLauncherFonts(LauncherApp& app) {
    for (HFONT* f : {&app.bodyFont, &app.captionFont, &app.pathFont, &app.primaryFont}) {
        // Each handle is set to null after deletion, so a second call, such as the one on the
        // failed start path, deletes nothing twice.
        if (*f) DeleteObject(*f);
        *f = nullptr;
    }
}

bool createLauncherWindow(LauncherApp& app, HINSTANCE instance, int show, int dpiOverride) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = launcherWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
    wc.hIconSm = wc.hIcon;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
    wc.lpszClassName = kLauncherClassName;
    // An already registered class is accepted, so a second registration does not stop the start.
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // &app becomes the creation parameter that WM_NCCREATE stores; the 760×760 size is replaced by
    // layoutWindow.
    app.window = CreateWindowExW(0, kLauncherClassName, kLauncherTitle, style, CW_USEDEFAULT, CW_USEDEFAULT, 760, 760,
                                 nullptr, nullptr, instance, &app);
    if (!app.window) return false;
    // The DPI must be known before the fonts and layout, and layoutWindow must run before
    // createControls because the button rectangles depend on clientWidth and artHeight.
    app.dpi = dpiOverride > 0 ? dpiOverride : windowDpi(app.window);
    createLauncherFonts(app);
    layoutWindow(app, style);
    app.artTint = artTintColour(app.art);
    createControls(app);
    updateControlStates(app);
    std::u16string passedOver;
    // A search for the game file runs only when no usable one is set already; passedOver collects
    // a file that was found but not accepted.
    const bool installed = !app.jarUsable && autoDetectJar(app, &passedOver);
    if (isReleaseBuild(kLauncherVersion) && !app.updateKey) {
        // Built without the key that update signatures are checked against.
        app.updateState = kUpdateOff;
        app.updateLine = u"Updates are off in this build.";
    } else if (isReleaseBuild(kLauncherVersion)) {
        app.updateState = kUpdateChecking;
        // The check runs on its own thread; when it cannot be started the
        // window stays in the checking state.
        try {
            std::thread([window = app.window] { runUpdateCheck(window); }).detach();
        } catch (...) {
        }
    } else {
        app.updateState = kUpdateOff;
    }
    // A file that was found but not accepted is reported; otherwise a found file leaves the status
    // set by autoDetectJar in place.
    if (!installed && !app.jarUsable && !passedOver.empty()) {
        setStatus(app, unverifiedBesideLauncherStatus(passedOver), kNeutralColour);
    } else if (!installed) {
        setStatus(app,
                  app.jarUsable ? u"Ready to play."
                                : u"Duskveil Rekindled doesn't include the game itself. Point it at your own copy "
                                  u"of the 1.0.1 (240x320) .jar to get started.",
                  kNeutralColour);
    }
    ShowWindow(app.window, show);
    UpdateWindow(app.window);
    return true;
}

int launcherMain(HINSTANCE instance, int show) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // Only a command line with exactly one argument, --finish-update, runs the finishing step; it
    // runs without a window.
    const bool finishing = argv && argc == 2 && std::wstring(argv[1]) == L"--finish-update";
    if (argv) LocalFree(argv);
    if (finishing) return finishUpdateMain();
    const std::string folder = launcherFolder();
    // An install that was cut off is settled before anything else; when only
    // the launcher program is left, the new launcher finishes it and starts.
    std::u16string updateNotice;
    // A return value of true means the new launcher has taken over, so this process ends with 0
    // without creating a window.
    if (isReleaseBuild(kLauncherVersion) && settleEarlierUpdate(folder, updateNotice)) return 0;
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    LauncherApp app;
    app.verifiedDigest = dkv::verifiedJarDigest();
    app.consentFile = dkv::host::buildConsentFile();
    app.folder = folder;
    // The key is held only when the build has one; createLauncherWindow uses its absence to turn
    // updates off.
    if (std::array<uint8_t, 64> key; compiledUpdateKey(key)) app.updateKey = key;
    app.settingsPath = app.folder + "\\launcher.cfg";
    app.art = loadBackgroundArt();
    readLauncherSettings(app.settingsPath, app.settings);
    refreshJarState(app);
    if (!createLauncherWindow(app, instance, show)) {
        deleteLauncherFonts(app);
        if (com) CoUninitialize();
        return 1;
    }
    if (!updateNotice.empty()) setStatus(app, updateNotice, kErrorColour);
    MSG msg;
    // GetMessageW returns 0 on WM_QUIT and -1 on error, and both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // IsDialogMessageW gives the WS_TABSTOP buttons keyboard navigation; it handles the
        // messages it uses itself.
        if (IsDialogMessageW(app.window, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    deleteLauncherFonts(app);
    if (com) CoUninitialize();
    return 0;
}

LRESULT CALLBACK launcherWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return DefWindowProcW(wnd, msg, wp, lp);
    }
    LauncherApp* app = appOf(wnd);
    // Messages that arrive before WM_NCCREATE stores the pointer get default handling.
    if (!app) return DefWindowProcW(wnd, msg, wp, lp);
    switch (msg) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        if (dc) paintLauncher(*app, dc);
        EndPaint(wnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Returning 1 tells Windows the background is already erased; paintLauncher draws the
        // window in WM_PAINT.
        return 1;
    case WM_ACTIVATE:
        // The game file may have gone or come back while another window was
        // in front: Play follows what is on disk now.
        if (LOWORD(wp) != WA_INACTIVE && !app->busy && !app->installing) recheckJar(*app);
        return DefWindowProcW(wnd, msg, wp, lp);
    case WM_QUERYENDSESSION:
        // Files are being replaced: the session waits (Windows shows the
        // reason given when the install started).
        return app->installing ? FALSE : TRUE;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lp);
        // LOWORD(wp) is the new horizontal DPI and lp is the rectangle Windows suggests for the
        // window.
        const int dpi = LOWORD(wp);
        if (suggested && dpi >= 72) applyDpi(*app, dpi, *suggested);
        return 0;
    }
    case WM_CLOSE:
        if (app->installing) {
            setStatus(*app, u"Please wait \u2014 files are being replaced right now.", kErrorColour);
            return 0;
        }
        DestroyWindow(wnd);
        return 0;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        // These rectangles are used only for their ids, so the sizes passed here do not matter.
        const auto rects = buttonRects(0, 0, 96);
        for (int i = 0; i < kSlotCount; ++i) {
            if (int(item->CtlID) == rects[size_t(i)].id) {
                drawButton(*app, app->buttons[i], *item);
                return TRUE;
            }
        }
        return 0;
    }
    case WM_COMMAND:
        // Only notification code 0 (a click or menu command) is handled; other button
        // notifications go to DefWindowProcW.
        if (HIWORD(wp) != 0) return DefWindowProcW(wnd, msg, wp, lp);
        if (!app->installing) handleCommand(*app, LOWORD(wp));
        return 0;
    case kMsgCheckResult: {
        // The window owns the posted record and deletes it here; a null record counts as a failed
        // check.
        auto* result = reinterpret_cast<CheckResult*>(lp);
        if (result && result->ok) {
            // A negative comparison result means the release is newer than this launcher, for
            // example 1.2.0 against 1.3.0.
            if (compareVersions(kLauncherVersion, result->release.version) < 0) {
                app->updateState = kUpdateAvailable;
                app->offeredRelease = result->release;
                app->updateLine = u"Version " + utf8ToWide(result->release.version) + u" is available";
            } else {
                app->updateState = kUpdateUpToDate;
                app->updateLine.clear();
            }
        } else {
            app->updateState = kUpdateFailed;
            app->updateLine.clear();
        }
        updateControlStates(*app);
        delete result;
        return 0;
    }
    case kMsgUpdateProgress: {
        auto* progress = reinterpret_cast<UpdateProgress*>(lp);
        if (progress) {
            // Phase 0 with a known total shows the byte counts; any other progress replaces the
            // line only when it carries text.
            if (progress->phase == 0 && progress->total > 0) {
                app->updateLine = u"Downloading " + formatByteSize(progress->done) + u" of " +
                                  formatByteSize(progress->total);
            } else if (!progress->text.empty()) {
                app->updateLine = progress->text;
            }
        }
        InvalidateRect(wnd, nullptr, FALSE);
        delete progress;
        return 0;
    }
    case kMsgInstallResult: {
        auto* result = reinterpret_cast<InstallResult*>(lp);
        // installing is cleared and the shutdown block is removed before the hand-over, so the
        // window can close whichever way the result goes.
        app->installing = false;
        ShutdownBlockReasonDestroy(wnd);
        // Installed: the new launcher finishes the install and starts.
        if (result && result->ok && handOverToNewLauncher(app->folder, result->error)) {
            // DestroyWindow leads to WM_DESTROY and the quit message, and launcherMain then
            // returns 0 while the new launcher finishes the install.
            DestroyWindow(wnd);
        } else {
            app->updateState = kUpdateFailed;
            app->updateLine.clear();
            updateControlStates(*app);
            // A null result shows the prefix with no reason.
            setStatus(*app, u"The update failed: " + utf8ToWide(result ? result->error : std::string()),
                      kErrorColour);
        }
        delete result;
        return 0;
    }
    default:
        return DefWindowProcW(wnd, msg, wp, lp);
    }
}

}  // namespace dkv::launcher
