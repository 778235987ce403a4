/*
 * Wraps the Win32 calls behind the game window: registering its class, creating it at a size
 * fitted to the work area, reading its client size, switching borderless fullscreen and querying
 * the refresh rate of the window's monitor. The size arithmetic comes from initialClientSize and
 * the rate clean-up from normalizeRefreshRate, so this file only gathers the measurements and
 * applies the results. FullscreenSwitch keeps the framed placement from a call with on until the
 * later call with off, and tracks whether it has hidden the cursor.
 */
#include "host/win32/window_win32.h"

#include "host/loop_scheduler.h"

namespace dkv::host {

bool registerGameWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = 0;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kWindowClassName;
    // GetLastError is read only when RegisterClassExW returned 0, so registering a class that is
    // already registered still counts as success.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND createGameWindow(HINSTANCE instance, int32_t widthSetting, int32_t windowScale) {
    // These values stay in use when SystemParametersInfoW fails, because its result is not
    // checked.
    RECT work{0, 0, 1024, 768};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const Size client =
        initialClientSize(widthSetting, windowScale, work.right - work.left, work.bottom - work.top);
    RECT r{0, 0, client.width, client.height};
    // The rectangle grows by the frame and caption of WS_OVERLAPPEDWINDOW (no menu), so the client
    // area, not the outer window, gets the computed size.
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowExW(0, kWindowClassName, kWindowTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                           r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
}

Size clientSize(HWND window) {
    RECT r{};
    // A null window or a failed query gives a zero size.
    if (!window || !GetClientRect(window, &r)) return {};
    return {r.right - r.left, r.bottom - r.top};
}

void FullscreenSwitch::set(HWND window, bool on) {
    LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    if (on) {
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        // The framed placement is saved before the frame is dropped. If either query fails, the
        // style and position stay as they were, but the cursor step below still runs.
        if (GetWindowPlacement(window, &placement_) &&
            GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &mi)) {
            // Clearing the WS_OVERLAPPEDWINDOW bits drops the caption and sizing frame;
            // SWP_FRAMECHANGED makes Windows recompute the non-client area for the new style.
            SetWindowLongPtrW(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW));
            SetWindowPos(window, nullptr, mi.rcMonitor.left, mi.rcMonitor.top, mi.rcMonitor.right - mi.rcMonitor.left,
                         mi.rcMonitor.bottom - mi.rcMonitor.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        }
    } else {
        SetWindowLongPtrW(window, GWL_STYLE, style | WS_OVERLAPPEDWINDOW);
        SetWindowPlacement(window, &placement_);
        // The placement has already been restored, so this call only applies the frame change: it
        // keeps the position, size and z-order.
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    }
    // ShowCursor keeps a count: hide and show once each.
    if (on != cursorHidden_) {
        ShowCursor(on ? FALSE : TRUE);
        cursorHidden_ = on;
    }
}

int32_t queryRefreshRate(HWND window) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    const wchar_t* device = nullptr;
    MONITORINFOEXW mi{};
    mi.cbSize = sizeof mi;
    // When the monitor can't be found, device stays null, which EnumDisplaySettingsW reads as the
    // current display device.
    if (window && GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &mi)) device = mi.szDevice;
    const bool ok = EnumDisplaySettingsW(device, ENUM_CURRENT_SETTINGS, &mode) != FALSE;
    // The reported frequency is passed on only when the query succeeded; otherwise 0 is passed.
    return normalizeRefreshRate(ok, ok ? static_cast<int32_t>(mode.dmDisplayFrequency) : 0);
}

}  // namespace dkv::host
