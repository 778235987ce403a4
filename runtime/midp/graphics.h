// MIDP Graphics: the drawing context over a mutable Image. Software
// rendering into 32-bit ARGB pixels with clipping, translation, the eight
// MIDP transforms and anchors, and alpha blending. The exact pixel coverage
// of every primitive is part of the game's look.
//
// When this Graphics is the frame recorder's target (runtime/midp/
// frame_recorder.h) and no replay runs, each primitive records itself as a
// DrawCommand before it draws; calls that return early or raise record
// nothing.
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/midp/image.h"
#include "runtime/object.h"

namespace dkv {

struct DrawCommand;

// Java semantics of the pixel blend: alpha a = colour >> 24; 255 stores the
// colour, 0 keeps the destination, otherwise each of R, G, B becomes
// (src * a + dst * (255 - a) + 127) / 255 and the result is opaque.
inline uint32_t blendPixel(uint32_t dst, uint32_t colour) noexcept {
    const uint32_t a = colour >> 24;
    if (a == 255) return colour;
    if (a == 0) return dst;
    const uint32_t na = 255 - a;
    const uint32_t r = (((colour >> 16) & 0xFF) * a + ((dst >> 16) & 0xFF) * na + 127) / 255;
    const uint32_t g = (((colour >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * na + 127) / 255;
    const uint32_t b = ((colour & 0xFF) * a + (dst & 0xFF) * na + 127) / 255;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

class Graphics : public Object {
public:
    // Anchors (MIDP Graphics constants).
    static constexpr int32_t HCENTER = 1;
    static constexpr int32_t VCENTER = 2;
    static constexpr int32_t LEFT = 4;
    static constexpr int32_t RIGHT = 8;
    static constexpr int32_t TOP = 16;
    static constexpr int32_t BOTTOM = 32;
    static constexpr int32_t BASELINE = 64;
    // Transforms of drawRegion (MIDP Sprite constants).
    static constexpr int32_t TRANS_NONE = 0;
    static constexpr int32_t TRANS_MIRROR_ROT180 = 1;
    static constexpr int32_t TRANS_MIRROR = 2;
    static constexpr int32_t TRANS_ROT180 = 3;
    static constexpr int32_t TRANS_MIRROR_ROT270 = 4;
    static constexpr int32_t TRANS_ROT90 = 5;
    static constexpr int32_t TRANS_ROT270 = 6;
    static constexpr int32_t TRANS_MIRROR_ROT90 = 7;

    // Made by Image::getGraphics: clip = whole image, translation 0, colour
    // opaque black. `image` must be non-null.
    explicit Graphics(const Ref<Image>& image);
    ~Graphics() override;

    // ---- state (the game reads and writes these fields directly) ----------
    Ref<Image> target;
    // Clip in image coordinates (the translation at setClip already added);
    // width and height never negative.
    int32_t clipX = 0;
    int32_t clipY = 0;
    int32_t clipWidth = 0;
    int32_t clipHeight = 0;
    int32_t translateX = 0;
    int32_t translateY = 0;
    uint32_t color = 0xFF000000u;  // ARGB

    // ---- Java-visible conveniences -----------------------------------------
    // Java setColor(rgb): game colours are always opaque.
    void setColor(int32_t rgb) { color = static_cast<uint32_t>(rgb) | 0xFF000000u; }
    void setColor(int32_t r, int32_t g, int32_t b) {
        color = 0xFF000000u | (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
                static_cast<uint32_t>(b & 0xFF);
    }
    int32_t getColor() const { return static_cast<int32_t>(color & 0xFFFFFFu); }
    void translate(int32_t dx, int32_t dy);
    int32_t getTranslateX() const { return translateX; }
    int32_t getTranslateY() const { return translateY; }
    // MIDP clip getters: relative to the current translation.
    int32_t getClipX() const;
    int32_t getClipY() const;
    int32_t getClipWidth() const { return clipWidth; }
    int32_t getClipHeight() const { return clipHeight; }

    // ---- pixel writing --------------------------------------------------------
    // blendPixel with `color` when (x, y) is inside the effective clip.
    void plot(int32_t x, int32_t y);
    // Pixels x0..x1 of row y, cut to the effective clip, get `color`.
    void fillSpan(int32_t x0, int32_t x1, int32_t y);

    // ---- primitives -----------------------------------------------------------
    void setClip(int32_t x, int32_t y, int32_t w, int32_t h);
    void fillRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // Outline covering (w + 1) x (h + 1) pixels.
    void drawRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void fillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
    void drawArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t startAngle, int32_t arcAngle);
    void fillArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t startAngle, int32_t arcAngle);
    // A transform outside 0..7 is drawn as TRANS_NONE.
    void drawRegion(const Ref<Image>& src, int32_t xSrc, int32_t ySrc, int32_t w, int32_t h, int32_t transform,
                    int32_t xDest, int32_t yDest, int32_t anchor);
    void drawImage(const Ref<Image>& img, int32_t x, int32_t y, int32_t anchor);
    void drawRGB(const Arr<int32_t>& rgb, int32_t offset, int32_t scanLength, int32_t x, int32_t y, int32_t w,
                 int32_t h, bool processAlpha);
    // Ambient side bars around the playfield [left, right) (translated by
    // translateX); the clip does not apply.
    void drawAmbientSideBars(int32_t left, int32_t right, int32_t intensity);

    // Frame recorder hook: appends a zeroed command of `kind` to the current
    // frame (opening a plain group first when there is none) with this
    // Graphics's clip and colour; the caller fills the rest. Only valid while
    // this Graphics is the recording target. Defined with the recorder.
    DrawCommand& recordCommand(int32_t kind);

    // ---- internal helpers shared with the replay ------------------------------
    // Effective clip rectangle [left, right) x [top, bottom), never beyond the image.
    struct ClipBox {
        int64_t left, top, right, bottom;
        bool empty() const { return left >= right || top >= bottom; }
    };
    ClipBox effectiveClip() const;
    // Draws a block of w x h pixels at (x, y) of the image, clipped; pixel
    // (i, j) of the block is data[origin + stride * i + j] (read only for the
    // pixels drawn). Opaque (alpha forced) or blended. No translation.
    void blitPixels(const int32_t* data, int64_t origin, int64_t stride, int64_t x, int64_t y, int64_t w, int64_t h,
                    bool processAlpha);

private:
    bool recordingNow() const;
    void spanFill(int64_t x0, int64_t x1, int64_t y, const ClipBox& clip);
    void fillArcRows(int64_t x, int64_t y, int32_t w, int32_t h, int32_t startAngle, int32_t arcAngle);
};

// Anchors the game's screens use most: centred on the point both ways, and
// centred horizontally below it.
inline constexpr int32_t kAnchorCentre = Graphics::HCENTER | Graphics::VCENTER;
inline constexpr int32_t kAnchorTopCentre = Graphics::TOP | Graphics::HCENTER;

}  // namespace dkv
