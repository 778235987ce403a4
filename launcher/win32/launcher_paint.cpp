// Painting of the launcher window: the art band, the panel with its
// gradient and texts, the owner-drawn buttons; the UI fonts; decoding the
// embedded background picture with the imaging component.
#include <windows.h>

#include <wincodec.h>

#include <new>

#include "launcher/launcher_text.h"
#include "launcher/win32/launcher_app.h"

namespace dkv::launcher {
namespace {

// The resource ID of the embedded picture, looked up as RCDATA in `loadBackgroundArt`.
constexpr int kBackgroundResource = 101;
// The largest width or height that `decodeImage` accepts.
constexpr int kMaxArtSide = 8192;

// Creates and deletes a brush on every call, so no GDI object outlives it.
void fillRect(HDC dc, int left, int top, int right, int bottom, Rgb colour) {
    HBRUSH brush = CreateSolidBrush(colourRef(colour));
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Nulls the pointer after releasing it, so each interface is released at most once.
template <typename T>
void release(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

}  // namespace

// Painting happens at the next WM_PAINT. FALSE skips erasing because `paintLauncher` redraws the
// whole client area from its off-screen bitmap.
void setStatus(LauncherApp& app, const std::u16string& text, Rgb colour) {
    app.statusText = text;
    app.statusColour = colour;
    if (app.window) InvalidateRect(app.window, nullptr, FALSE);
}

// The caller's font is restored afterwards. DT_NOPREFIX is always added, so "&" is drawn as it
// stands.
void drawTextIn(HDC dc, HFONT font, Rgb colour, int x, int y, int width, int height, const std::u16string& text,
                UINT flags) {
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, colourRef(colour));
    RECT r{x, y, x + width, y + height};
    DrawTextW(dc, wide(text), int(text.size()), &r, flags | DT_NOPREFIX);
    SelectObject(dc, old);
}

// A negative height asks for the character height in pixels: 9 points at 96 dpi gives MulDiv(9,
// 96, 72) = 12, so -12.
HFONT createUiFont(int dpi, int points, int weight) {
    return CreateFontW(-MulDiv(points, dpi, 72), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, FF_SWISS | VARIABLE_PITCH, L"Segoe UI");
}

// Shared by `paintLauncher` and `drawButton`, so buttons sit on exactly the same art band,
// gradient and separator as the window. The band is `app.artHeight` tall, and the panel fills the
// rest down to H.
void paintBackground(LauncherApp& app, HDC dc, int W, int H) {
    const int A = app.artHeight;
    fillRect(dc, 0, 0, W, A, kArtBandColour);
    if (app.art.valid()) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = app.art.width;
        // A negative height makes the rows top-down, the order in which `decodeImage` copies them.
        info.bmiHeader.biHeight = -app.art.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // The clip keeps a tall picture from spilling below the band. It is removed again once the
        // picture is drawn.
        IntersectClipRect(dc, 0, 0, W, A);
        SetStretchBltMode(dc, HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        // The art is scaled to the full width with its aspect ratio kept: a 1600×900 picture at W
        // = 800 is 450 tall, and anything past the band height is clipped away.
        StretchDIBits(dc, 0, 0, W, MulDiv(app.art.height, W, app.art.width), 0, 0, app.art.width, app.art.height,
                      app.art.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
        SelectClipRgn(dc, nullptr);
    }
    fillRect(dc, 0, A, W, H, kPanelColour);
    const int n = scaled(48, app.dpi);
    // Gradient rows run from the band's lower edge for n scaled rows, stopping early if they would
    // pass H.
    for (int i = 0; i < n && A + i < H; ++i) fillRect(dc, 0, A + i, W, A + i + 1, gradientRowColour(app.artTint, i, n));
    // The separator is drawn last, so it lies over the first gradient row.
    fillRect(dc, 0, A, W, A + scaled(1, app.dpi), kSeparatorColour);
}

// Drawn into a memory bitmap and copied to the window in one BitBlt, so the window never shows a
// half-painted frame.
void paintLauncher(LauncherApp& app, HDC target) {
    RECT client{};
    GetClientRect(app.window, &client);
    const int W = client.right - client.left, H = client.bottom - client.top;
    // A minimized or zero-sized client area has nothing to draw and would need an empty bitmap.
    if (W <= 0 || H <= 0) return;
    const int dpi = app.dpi;
    auto s = [dpi](int v) { return scaled(v, dpi); };
    const int A = app.artHeight, m = s(36);

    HDC dc = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, W, H);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    paintBackground(app, dc, W, H);

    SetBkMode(dc, TRANSPARENT);
    const UINT line = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
    // The path width leaves room for the right-hand button column (196 scaled), the margin and a
    // 20 scaled gap. It is taken from `app.clientWidth`, not from W.
    const int pw = app.clientWidth - s(196) - m - s(20);
    // Converts that width into a character count at 7 scaled pixels per character, which limits
    // the middle-ellipsized path.
    const int budget = pathCharacterBudget(pw, s(7));
    drawTextIn(dc, app.captionFont, kCaptionColour, m, A + s(20), s(400), s(18),
               app.jarUsable && !app.jarVerified ? u"GAME FILE   \u00B7   UNVERIFIED BUILD" : u"GAME FILE", line);
    if (app.jarUsable) {
        drawTextIn(dc, app.pathFont, kPathColour, m, A + s(40), pw, s(22),
                   ellipsizeMiddle(utf8ToWide(app.jarPath), budget), line);
    } else {
        drawTextIn(dc, app.pathFont, kErrorColour, m, A + s(40), pw, s(22),
                   u"Not set \u2014 choose your Duskveil .jar to begin.", line);
    }
    drawTextIn(dc, app.captionFont, kCaptionColour, m, A + s(80), s(400), s(18),
               u"DISPLAY   \u00B7   WINDOWED SIZE OR FULLSCREEN", line);
    // The status may wrap within 38 scaled pixels of height. An empty status draws nothing.
    if (!app.statusText.empty()) {
        drawTextIn(dc, app.bodyFont, app.statusColour, m, A + s(142), W - 2 * m, s(38), app.statusText,
                   DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL);
    }
    drawTextIn(dc, app.captionFont, kFooterColour, m, A + s(186), W - 2 * m, s(18),
               u"Duskveil Rekindled " + utf8ToWide(kLauncherVersion), line);
    if (!app.updateLine.empty()) {
        // Failed or disabled update checks are shown in the neutral colour rather than the
        // highlight colour.
        const bool quiet = app.updateState == kUpdateFailed || app.updateState == kUpdateOff;
        drawTextIn(dc, app.bodyFont, quiet ? kNeutralColour : kUpdateLineColour, m, A + s(208),
                   app.clientWidth - s(196) - s(20) - m, s(28), app.updateLine, line);
    }

    // After the single copy, the old bitmap is selected back before the bitmap and DC are deleted.
    BitBlt(target, 0, 0, W, H, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void drawButton(LauncherApp& app, ButtonSlot& slot, const DRAWITEMSTRUCT& item) {
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    const ButtonColours c = buttonColours(slot.primary, slot.selected, slot.hover, pressed, disabled);
    const int dpi = app.dpi;
    const int w = item.rcItem.right - item.rcItem.left, h = item.rcItem.bottom - item.rcItem.top;
    if (w <= 0 || h <= 0) return;
    // Drawn off-screen over the window's own background at the button's
    // place, so that the rounded corners show what lies behind the button
    // (the panel, or the gradient band under the art).
    HDC dc = CreateCompatibleDC(item.hDC);
    HBITMAP bitmap = CreateCompatibleBitmap(item.hDC, w, h);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    POINT origin{0, 0};
    // Converts the button's top-left corner into the launcher window's client coordinates.
    MapWindowPoints(item.hwndItem, app.window, &origin, 1);
    RECT client{};
    GetClientRect(app.window, &client);
    // Shifting the viewport by the button's position makes the full-size background paint land so
    // that just the button's own patch falls inside the w×h bitmap. The origin is reset so the
    // button itself draws at 0,0.
    SetViewportOrgEx(dc, -origin.x, -origin.y, nullptr);
    paintBackground(app, dc, client.right, client.bottom);
    SetViewportOrgEx(dc, 0, 0, nullptr);

    HBRUSH brush = CreateSolidBrush(colourRef(c.fill));
    HPEN pen = CreatePen(PS_SOLID, scaled(1, dpi), colourRef(c.border));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const RECT r{0, 0, w, h};
    // The corner radius is 6 scaled pixels, and the background shows outside the rounded corners.
    RoundRect(dc, r.left, r.top, r.right, r.bottom, scaled(6, dpi), scaled(6, dpi));
    // Holds at most 62 characters plus the terminator, so longer labels are cut.
    wchar_t label[63] = {};
    GetWindowTextW(item.hwndItem, label, 63);
    HGDIOBJ oldFont = SelectObject(dc, slot.primary ? app.primaryFont : app.bodyFont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colourRef(c.text));
    RECT textRect = r;
    DrawTextW(dc, label, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Inset 4 scaled pixels, and drawn only on enabled buttons.
    if (focused && !disabled) {
        RECT f = r;
        InflateRect(&f, -scaled(4, dpi), -scaled(4, dpi));
        DrawFocusRect(dc, &f);
    }
    // After the copy, the objects are selected back in reverse order before the brush, pen, bitmap
    // and DC are deleted.
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, w, h, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    DeleteObject(pen);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// Any failure, including a missing resource, returns an empty ArtImage, which makes
// `paintBackground` show only the band colour.
ArtImage loadBackgroundArt() {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kBackgroundResource), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded) return {};
    const void* bytes = LockResource(loaded);
    const DWORD size = SizeofResource(module, found);
    ArtImage art;
    if (!bytes || size == 0 || !decodeImage(static_cast<const uint8_t*>(bytes), size, art)) return {};
    return art;
}

// `image` is reset first, so a failure leaves it empty. The do/while(false) with `break` sends
// every failure to the one release path at the end.
bool decodeImage(const uint8_t* bytes, size_t size, ArtImage& image) {
    image = ArtImage{};
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    bool ok = false;
    do {
        // Tries the newer WIC factory first and falls back to the original one.
        if (FAILED(CoCreateInstance(CLSID_WICImagingFactory2, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                    reinterpret_cast<void**>(&factory))) &&
            FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                    reinterpret_cast<void**>(&factory)))) {
            break;
        }
        if (FAILED(factory->CreateStream(&stream))) break;
        // The stream reads the caller's bytes in place, and all decoding finishes inside this
        // call.
        if (FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes), DWORD(size)))) break;
        if (FAILED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder))) break;
        if (FAILED(decoder->GetFrame(0, &frame))) break;
        if (FAILED(factory->CreateFormatConverter(&converter))) break;
        // Converted to 32-bit BGRA, matching the 32-bit BI_RGB DIB that `paintBackground` draws.
        if (FAILED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                         WICBitmapPaletteTypeCustom))) {
            break;
        }
        UINT width = 0, height = 0;
        if (FAILED(converter->GetSize(&width, &height))) break;
        // Sides of 1 to 8192 cap the picture at 67,108,864 pixels (256 MiB), so the byte size
        // passed to CopyPixels fits in a UINT.
        if (width < 1 || height < 1 || width > UINT(kMaxArtSide) || height > UINT(kMaxArtSide)) break;
        std::vector<uint32_t> pixels;
        try {
            // An allocation failure becomes an ordinary decode failure instead of an exception.
            pixels.assign(size_t(width) * height, 0);
        } catch (const std::bad_alloc&) {
            break;
        }
        // The stride is 4 bytes per pixel, so a 1600-pixel-wide image gives 6400.
        if (FAILED(converter->CopyPixels(nullptr, width * 4, UINT(pixels.size() * 4),
                                         reinterpret_cast<BYTE*>(pixels.data())))) {
            break;
        }
        image.width = int(width);
        image.height = int(height);
        image.pixels = std::move(pixels);
        ok = true;
    } while (false);
    // Released in the reverse order of creation. Pointers never set are skipped.
    release(converter);
    release(frame);
    release(decoder);
    release(stream);
    release(factory);
    return ok;
}

}  // namespace dkv::launcher
