// The game window's pieces that need no game state: the window class, the
// first window size, borderless fullscreen and the display's refresh rate.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/window_geometry.h"

namespace dkv::host {

inline constexpr wchar_t kWindowClassName[] = L"DuskveilWindow";
inline constexpr wchar_t kWindowTitle[] = L"Duskveil";
inline constexpr int kMinTrackWidth = 260;
inline constexpr int kMinTrackHeight = 360;

// Registers "DuskveilWindow" with the procedure. False when it failed.
bool registerGameWindowClass(HINSTANCE instance, WNDPROC procedure);

// Creates the (hidden) game window: the client size from the width and scale
// settings, shrunk to fit the work area; null on failure.
HWND createGameWindow(HINSTANCE instance, int32_t widthSetting, int32_t windowScale);

// Client size of a window.
Size clientSize(HWND window);

// Borderless fullscreen on the window's monitor and back to the saved framed
// placement. The cursor is hidden while fullscreen (once, however often the
// state is set).
class FullscreenSwitch {
public:
    FullscreenSwitch() { placement_.length = sizeof(placement_); }
    void set(HWND window, bool on);

private:
    WINDOWPLACEMENT placement_{};
    bool cursorHidden_ = false;
};

// Refresh rate of the display mode of the window's monitor (the primary
// display when the window is null): 60 when the query fails or reports 0 or 1.
int32_t queryRefreshRate(HWND window);

}  // namespace dkv::host
