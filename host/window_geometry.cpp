/*
 * Pure window-shape arithmetic with no Windows calls: the logical width derived from the client's
 * aspect, the first client size fitted to the work area, and the centred, aspect-kept rectangle
 * the frame is drawn into. The Win32 layer feeds it measured sizes and applies the results.
 */
#include "host/window_geometry.h"

#include <algorithm>
#include <cmath>

namespace dkv::host {

int32_t autoLogicalWidth(int32_t widthSetting, int32_t clientWidth, int32_t clientHeight) {
    if (widthSetting != 0) return widthSetting;
    if (clientWidth < 1 || clientHeight < 1) return 240;
    // Example: a 1280x720 client gives 1280 * 320 / 720 = 568.9, which rounds to 569, stays within
    // the clamp and becomes 568 below.
    double v = std::round(static_cast<double>(clientWidth) * kLogicalHeight /
                          static_cast<double>(clientHeight));
    if (v < 240) v = 240;
    if (v > 747) v = 747;
    // Clearing the low bit rounds an odd value down, so the result is even and ranges from 240 to
    // 746.
    return static_cast<int32_t>(v) & ~1;
}

int32_t logicalWidthAfterResize(int32_t widthSetting, int32_t clientWidth, int32_t clientHeight,
                                int32_t currentWidth) {
    const bool noArea = clientWidth < 1 || clientHeight < 1;
    // Before the first width (currentWidth 0), a zero-area client falls through to
    // autoLogicalWidth, which gives 240.
    if (widthSetting == 0 && noArea && currentWidth > 0) return currentWidth;
    return autoLogicalWidth(widthSetting, clientWidth, clientHeight);
}

Size initialClientSize(int32_t widthSetting, int32_t windowScale, int32_t workAreaWidth,
                       int32_t workAreaHeight) {
    const int64_t w0 = widthSetting == 0 ? kDefaultWindowWidth : widthSetting;
    const int64_t s = windowScale;
    // The products use 64 bits so that width times scale can't overflow int32.
    int64_t w = w0 * s;
    int64_t h = int64_t{kLogicalHeight} * s;
    // Example with scale 3 and a 1366x728 work area: 1707x960 is taller than 648, so one step
    // gives 1138x640, which fits. The loop never goes below one scale step, and a scale of 1 or
    // less skips it.
    while ((w > int64_t{workAreaWidth} - 40 || h > int64_t{workAreaHeight} - 80) &&
           h > kLogicalHeight) {
        w -= w0;
        h -= kLogicalHeight;
    }
    return Size{static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

Rect presenterRect(int32_t clientWidth, int32_t clientHeight, int32_t frameWidth,
                   int32_t frameHeight, bool integerScale) {
    if (clientWidth <= 0 || clientHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return {};
    double scale = std::min(static_cast<double>(clientHeight) / frameHeight,
                            static_cast<double>(clientWidth) / frameWidth);
    // Frames shown smaller than their own size keep a fractional scale.
    if (integerScale && scale >= 1.0) scale = std::floor(scale);
    // Truncation of a positive value; the bounds keep the cast defined.
    auto extent = [&](int32_t frameExtent, int32_t clientExtent) {
        // Adding 0.5 rounds to the nearest pixel, and the cap keeps the extent inside the client.
        double d = static_cast<double>(frameExtent) * scale + 0.5;
        if (d > clientExtent) d = clientExtent;
        int32_t v = static_cast<int32_t>(d);
        return v < 1 ? 1 : v;
    };
    Rect r;
    r.height = extent(frameHeight, clientHeight);
    r.width = extent(frameWidth, clientWidth);
    // An odd remainder puts the extra pixel on the right or bottom.
    r.x = (clientWidth - r.width) / 2;
    r.y = (clientHeight - r.height) / 2;
    return r;
}

}  // namespace dkv::host
