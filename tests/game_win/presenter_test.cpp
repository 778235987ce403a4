// The GDI presenter in a real window under the X server: the frame is scaled
// with exact pixels and centred with black borders, read back with GetPixel.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "host/win32/presenter_gdi.h"

using namespace dkv::host;

namespace {

LRESULT CALLBACK plainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Frame word (blue lowest, then green, red; top byte ignored) as a COLORREF.
COLORREF asColorRef(uint32_t word) {
    return RGB((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF);
}

uint32_t patternAt(int x, int y) {
    // Neighbouring pixels always differ, so any smoothing would show.
    return 0xFF000000u | (static_cast<uint32_t>(x * 7 % 256) << 16) | (static_cast<uint32_t>(y * 5 % 256) << 8) |
           ((x + y) % 2 ? 0xFFu : 0x00u);
}

class PresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = plainProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"DkvPresenterTest";
        RegisterClassW(&wc);
        window_ = CreateWindowExW(0, wc.lpszClassName, L"presenter", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700,
                                  nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
        pump();
        frame_.resize(240 * 320);
        for (int y = 0; y < 320; ++y) {
            for (int x = 0; x < 240; ++x) frame_[static_cast<size_t>(y * 240 + x)] = patternAt(x, y);
        }
    }
    void TearDown() override {
        if (window_) DestroyWindow(window_);
    }

    HWND window_ = nullptr;
    std::vector<uint32_t> frame_;
};

TEST_F(PresenterTest, WholePixelScaleIsExactAndCentred) {
    GdiPresenter presenter;
    PresentStyle style;
    style.integerScale = true;
    HDC dc = GetDC(window_);
    presenter.present(dc, 1000, 700, FramePixels{frame_.data(), 240, 320}, style);
    GdiFlush();
    // Scale 2: 480 x 640 at (260, 30).
    EXPECT_EQ(GetPixel(dc, 259, 30), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 260 + 480, 30), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 300, 29), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 300, 30 + 640), RGB(0, 0, 0));
    int mismatches = 0;
    for (int y = 0; y < 320; y += 7) {
        for (int x = 0; x < 240; x += 3) {
            for (int d = 0; d < 4; ++d) {
                const COLORREF got = GetPixel(dc, 260 + 2 * x + (d & 1), 30 + 2 * y + (d >> 1));
                if (got != asColorRef(patternAt(x, y))) ++mismatches;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    ReleaseDC(window_, dc);
}

TEST_F(PresenterTest, FractionalScaleFillsTheHeightWithoutSmoothing) {
    GdiPresenter presenter;
    PresentStyle style;  // whole pixels off, smooth off
    HDC dc = GetDC(window_);
    presenter.present(dc, 1000, 700, FramePixels{frame_.data(), 240, 320}, style);
    GdiFlush();
    // 525 x 700 at x 237.
    EXPECT_EQ(GetPixel(dc, 236, 350), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 237 + 525, 350), RGB(0, 0, 0));
    // Every shown pixel is one of the frame's own colours (no blending):
    // the pixel at the destination of frame (x, y) comes from a source pixel
    // next to it.
    int blended = 0;
    for (int y = 2; y < 318; y += 11) {
        for (int x = 2; x < 238; x += 13) {
            const int dx = 237 + static_cast<int>((x + 0.5) * 525.0 / 240.0);
            const int dy = static_cast<int>((y + 0.5) * 700.0 / 320.0);
            const COLORREF got = GetPixel(dc, dx, dy);
            bool match = false;
            for (int oy = -1; oy <= 1 && !match; ++oy) {
                for (int ox = -1; ox <= 1 && !match; ++ox) match = got == asColorRef(patternAt(x + ox, y + oy));
            }
            if (!match) ++blended;
        }
    }
    EXPECT_EQ(blended, 0);
    ReleaseDC(window_, dc);
}

TEST_F(PresenterTest, NoFrameGivesBlackAndEmptyClientDrawsNothing) {
    GdiPresenter presenter;
    HDC dc = GetDC(window_);
    presenter.present(dc, 1000, 700, FramePixels{frame_.data(), 240, 320}, PresentStyle{true, false, u""});
    presenter.present(dc, 0, 700, FramePixels{}, PresentStyle{});  // nothing drawn
    GdiFlush();
    EXPECT_EQ(GetPixel(dc, 260, 30), asColorRef(patternAt(0, 0)));
    presenter.present(dc, 1000, 700, FramePixels{}, PresentStyle{});
    GdiFlush();
    EXPECT_EQ(GetPixel(dc, 260, 30), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 500, 350), RGB(0, 0, 0));
    ReleaseDC(window_, dc);
}

}  // namespace
