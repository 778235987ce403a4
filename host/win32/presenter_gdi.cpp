/*
 * Draws each frame into a memory DC the size of the client area and copies it to the window in one
 * step, so the window receives one finished image per call. The back buffer is kept between calls
 * and rebuilt only when the client size changes. release puts the DC's first bitmap back before
 * deleting the DC and the created bitmap.
 */
#include "host/win32/presenter_gdi.h"

#include "host/window_geometry.h"

namespace dkv::host {

GdiPresenter::~GdiPresenter() { release(); }

void GdiPresenter::release() {
    if (memDc_) {
        // The original bitmap is selected back in first, because GDI will not delete a bitmap that
        // is still selected into a DC.
        if (oldBitmap_) SelectObject(memDc_, oldBitmap_);
        DeleteDC(memDc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
    memDc_ = nullptr;
    bitmap_ = nullptr;
    oldBitmap_ = nullptr;
    width_ = height_ = 0;
}

void GdiPresenter::ensureBackBuffer(HDC dc, int width, int height) {
    if (memDc_ && width_ == width && height_ == height) return;
    release();
    memDc_ = CreateCompatibleDC(dc);
    bitmap_ = CreateCompatibleBitmap(dc, width, height);
    oldBitmap_ = SelectObject(memDc_, bitmap_);
    width_ = width;
    height_ = height;
}

void GdiPresenter::present(HDC dc, int clientWidth, int clientHeight, const FramePixels& frame,
                           const PresentStyle& style) {
    if (clientWidth <= 0 || clientHeight <= 0) return;
    ensureBackBuffer(dc, clientWidth, clientHeight);
    // Clearing to black gives the borders around the scaled frame.
    PatBlt(memDc_, 0, 0, clientWidth, clientHeight, BLACKNESS);

    if (frame.pixels && frame.width > 0 && frame.height > 0) {
        const Rect dst = presenterRect(clientWidth, clientHeight, frame.width, frame.height, style.integerScale);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = frame.width;
        bi.bmiHeader.biHeight = -frame.height;  // rows from the top
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        if (style.smooth) {
            SetStretchBltMode(memDc_, HALFTONE);
            // GDI needs the brush origin reset after switching to HALFTONE.
            SetBrushOrgEx(memDc_, 0, 0, nullptr);
        } else {
            SetStretchBltMode(memDc_, COLORONCOLOR);
        }
        StretchDIBits(memDc_, dst.x, dst.y, dst.width, dst.height, 0, 0, frame.width, frame.height, frame.pixels,
                      &bi, DIB_RGB_COLORS, SRCCOPY);
    }

    if (!style.overlay.empty()) {
        SetBkMode(memDc_, OPAQUE);
        SetBkColor(memDc_, RGB(0, 0, 0));
        SetTextColor(memDc_, RGB(255, 220, 120));
        // The text gets an 8-pixel margin on each side and wraps at word breaks within it.
        RECT r{8, 8, clientWidth - 8, clientHeight - 8};
        DrawTextW(memDc_, reinterpret_cast<const wchar_t*>(style.overlay.c_str()),
                  static_cast<int>(style.overlay.size()), &r, DT_NOPREFIX | DT_WORDBREAK);
    }
    BitBlt(dc, 0, 0, clientWidth, clientHeight, memDc_, 0, 0, SRCCOPY);
}

}  // namespace dkv::host
