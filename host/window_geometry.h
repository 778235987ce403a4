// Window shape arithmetic: the automatic logical width, the first client
// size, and where the presenter puts the frame.
#pragma once

#include <cstdint>

namespace dkv::host {

inline constexpr int32_t kLogicalHeight = 320;
// Logical width used for the first window when the width setting is auto.
inline constexpr int32_t kDefaultWindowWidth = 569;

// Logical width for a client area: the width setting when it is not 0;
// otherwise w * 320 / h rounded half away from zero, clamped to 240..747 and
// made even; 240 for an empty client.
int32_t autoLogicalWidth(int32_t widthSetting, int32_t clientWidth, int32_t clientHeight);

// Logical width after the client was resized, given the one in use
// (`currentWidth`, 0 before the first): as autoLogicalWidth, except that a
// client with no area (the window minimised) keeps the width in use, so that
// minimising and restoring leave the width and the wide camera alone.
int32_t logicalWidthAfterResize(int32_t widthSetting, int32_t clientWidth, int32_t clientHeight,
                                int32_t currentWidth);

struct Size {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const Size&) const = default;
};

// First client size: (width or 569) * scale by 320 * scale, shrunk by whole
// scale steps while it exceeds the work area less 40 by 80 and is taller
// than 320.
Size initialClientSize(int32_t widthSetting, int32_t windowScale, int32_t workAreaWidth,
                       int32_t workAreaHeight);

struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const Rect&) const = default;
};

// Destination of the frame inside the client, centred, aspect kept; whole
// scale steps when integerScale is on and the frame fits at least once.
// An empty rectangle when the client or the frame is empty.
Rect presenterRect(int32_t clientWidth, int32_t clientHeight, int32_t frameWidth,
                   int32_t frameHeight, bool integerScale);

}  // namespace dkv::host
