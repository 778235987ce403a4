// Shows the game's frame in a window with GDI: the frame is stretched into a
// back buffer of the client size with black borders, the overlay text is
// drawn over it, and the buffer is copied to the window in one BitBlt.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace dkv::host {

// The game's pixels: 32-bit words (blue in the lowest byte, then green, then
// red; the top byte is ignored), rows from the top, no padding.
struct FramePixels {
    const uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

struct PresentStyle {
    bool integerScale = false;  // whole scale steps when the frame fits at least once
    bool smooth = false;        // halftone stretching instead of exact pixels
    std::u16string overlay;     // text over the game, empty for none
};

class GdiPresenter {
public:
    GdiPresenter() = default;
    ~GdiPresenter();
    GdiPresenter(const GdiPresenter&) = delete;
    GdiPresenter& operator=(const GdiPresenter&) = delete;

    // Draws one frame into `dc`, whose drawable area is clientWidth x
    // clientHeight. Nothing is drawn for an empty client.
    void present(HDC dc, int clientWidth, int clientHeight, const FramePixels& frame,
                 const PresentStyle& style);

private:
    void ensureBackBuffer(HDC dc, int width, int height);
    void release();

    HDC memDc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace dkv::host
