// A real window under the X server: draw a scaled image with StretchDIBits
// and read the pixels back from the window's device context.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <vector>

namespace {

// Hands every message to the default handler, which is all the window needs to be created, shown
// and drawn into.
LRESULT CALLBACK plainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(w, m, wp, lp);
}

void pumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

TEST(WinGui, StretchedImageReadsBackExactPixels) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = plainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DkvPixelTest";
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND wnd = CreateWindowExW(0, wc.lpszClassName, L"pixel test", WS_POPUP | WS_VISIBLE, 0, 0,
                               64, 64, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(wnd, nullptr);
    // Handles the messages from creation and showing before anything is drawn.
    pumpMessages();

    // A 2x2 top-down image, scaled 16 times.
    const uint32_t src[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 2;
    // A negative height makes the rows top-down, so src[0] and src[1] form the top row.
    bi.bmiHeader.biHeight = -2;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(wnd);
    ASSERT_NE(dc, nullptr);
    // COLORONCOLOR drops pixels instead of blending them, so each 16x16 block keeps exactly one
    // source colour.
    SetStretchBltMode(dc, COLORONCOLOR);
    int lines = StretchDIBits(dc, 0, 0, 32, 32, 0, 0, 2, 2, src, &bi, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(lines, 2);
    // Finishes any batched drawing before GetPixel reads the window back.
    GdiFlush();

    // A BI_RGB value 0x00FF0000 is red, blue being the low byte. So (3,3) is in the red top-left
    // block, (20,3) in the green block, (3,20) in the blue block, and (31,31) is the last pixel of
    // the white block.
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0xFF, 0, 0));
    EXPECT_EQ(GetPixel(dc, 20, 3), RGB(0, 0xFF, 0));
    EXPECT_EQ(GetPixel(dc, 3, 20), RGB(0, 0, 0xFF));
    EXPECT_EQ(GetPixel(dc, 31, 31), RGB(0xFF, 0xFF, 0xFF));
    ReleaseDC(wnd, dc);
    DestroyWindow(wnd);
    UnregisterClassW(wc.lpszClassName, wc.hInstance);
}

}  // namespace
