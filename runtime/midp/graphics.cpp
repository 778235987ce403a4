/*
 * Implements MIDP-style drawing primitives over an Image's 32-bit pixel rows. Each primitive adds
 * the translation to its coordinates, then records itself through recordCommand when
 * recordingNow() holds (this Graphics is the recording target and no replay runs), and only then
 * rasterizes against effectiveClip, which is the stored clip intersected with the image. Edge sums
 * are formed in 64 bits, so int32 inputs cannot overflow them. Filled shapes end in spanFill,
 * which overwrites for alpha 255, skips alpha 0 and blends otherwise; single points always go
 * through blendPixel. drawRGB and drawRegion test their source indexes and raise before anything
 * is recorded or drawn.
 */
#include "runtime/midp/graphics.h"

#include <algorithm>
#include <cmath>

#include "runtime/java_math.h"
#include "runtime/midp/ambient_bars.h"
#include "runtime/midp/fixed_trig.h"
#include "runtime/midp/frame_recorder.h"
#include "runtime/midp/pixel_rows.h"

namespace dkv {

namespace {

// Most points drawLine plots for one call.
constexpr int32_t kMaxLinePoints = 100000;
// Most points drawArc computes for one call: 4 * (w + h) for every arc up to
// w + h = 65536, far beyond any screen.
constexpr int64_t kMaxArcPoints = int64_t{1} << 18;
// Double values converted to pixel coordinates are first kept inside this
// range, so the conversion is always defined (and still far off any image).
constexpr double kCoordLimit = 1e15;

// Floors toward minus infinity, so -0.5 becomes -1. NaN and anything at or below -1e15 map to
// -1e15.
int64_t toPixel(double v) {
    if (!(v > -kCoordLimit)) return static_cast<int64_t>(-kCoordLimit);  // also NaN
    if (v > kCoordLimit) return static_cast<int64_t>(kCoordLimit);
    return static_cast<int64_t>(std::floor(v));
}

}  // namespace

// ---- Image::getGraphics ---------------------------------------------------

Ref<Graphics> Image::getGraphics() {
    // Each call makes a new Graphics on this image.
    if (!isMutable) throwJava("java.lang.IllegalStateException", "immutable image");
    return make<Graphics>(refTo(this));
}

// ---- state ------------------------------------------------------------------

Graphics::Graphics(const Ref<Image>& image) : target(image) {
    if (target.isNull()) throwNullPointer();
    // The clip starts as the whole image's width and height.
    clipWidth = target->width;
    clipHeight = target->height;
}

Graphics::~Graphics() {
    // Keeps the recorder from holding a pointer to a destroyed Graphics.
    if (gRecordingTarget == this) gRecordingTarget = nullptr;
}

void Graphics::translate(int32_t dx, int32_t dy) {
    translateX = iadd(translateX, dx);
    translateY = iadd(translateY, dy);
}

// The clip is stored in absolute coordinates; subtracting the translation returns it in the
// caller's coordinates.
int32_t Graphics::getClipX() const { return isub(clipX, translateX); }
int32_t Graphics::getClipY() const { return isub(clipY, translateY); }

// For example, clipX -5 with width 20 on a 10-wide image gives left 0 and right 10. Negative sizes
// count as 0. right and bottom are exclusive.
Graphics::ClipBox Graphics::effectiveClip() const {
    const Image& img = *target;
    ClipBox c;
    c.left = std::max<int64_t>(clipX, 0);
    c.top = std::max<int64_t>(clipY, 0);
    c.right = std::min<int64_t>(int64_t{clipX} + std::max(clipWidth, 0), img.width);
    c.bottom = std::min<int64_t>(int64_t{clipY} + std::max(clipHeight, 0), img.height);
    return c;
}

bool Graphics::recordingNow() const { return gRecordingTarget == this && !gReplaying; }

// ---- pixel writing ----------------------------------------------------------

void Graphics::spanFill(int64_t x0, int64_t x1, int64_t y, const ClipBox& clip) {
    // x0 and x1 are inclusive, which is why x1 is limited to right - 1.
    if (y < clip.top || y >= clip.bottom) return;
    x0 = std::max(x0, clip.left);
    x1 = std::min(x1, clip.right - 1);
    if (x0 > x1) return;
    uint32_t* d = target->row(static_cast<int32_t>(y)) + x0;
    const int64_t n = x1 - x0 + 1;
    const uint32_t c = color;
    const uint32_t a = c >> 24;
    // Alpha 0 writes nothing.
    if (a == 255) {
        fillRow(d, c, n);
    } else if (a != 0) {
        for (int64_t i = 0; i < n; ++i) d[i] = blendPixel(d[i], c);
    }
}

void Graphics::plot(int32_t x, int32_t y) {
    const ClipBox clip = effectiveClip();
    // Unlike spanFill, plot blends at every alpha.
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
    uint32_t& p = target->row(y)[x];
    p = blendPixel(p, color);
}

void Graphics::fillSpan(int32_t x0, int32_t x1, int32_t y) { spanFill(x0, x1, y, effectiveClip()); }

// The pixel at (col, row) is read from data[origin + stride * (row - y) + (col - x)]. The caller
// must already have checked those indexes for the clipped area.
void Graphics::blitPixels(const int32_t* data, int64_t origin, int64_t stride, int64_t x, int64_t y, int64_t w,
                          int64_t h, bool processAlpha) {
    const ClipBox clip = effectiveClip();
    const int64_t x0 = std::max(x, clip.left);
    const int64_t x1 = std::min(x + w, clip.right);
    const int64_t y0 = std::max(y, clip.top);
    const int64_t y1 = std::min(y + h, clip.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    const int64_t n = x1 - x0;
    for (int64_t row = y0; row < y1; ++row) {
        const int32_t* s = data + (origin + stride * (row - y) + (x0 - x));
        uint32_t* d = target->row(static_cast<int32_t>(row)) + x0;
        // Without processAlpha, rows go to copyOpaqueRow; with it, each source pixel blends by its
        // own alpha.
        if (!processAlpha) {
            // Signed and unsigned views of the same pixels may alias.
            copyOpaqueRow(d, reinterpret_cast<const uint32_t*>(s), n);
        } else {
            for (int64_t i = 0; i < n; ++i) d[i] = blendPixel(d[i], static_cast<uint32_t>(s[i]));
        }
    }
}

// ---- primitives -------------------------------------------------------------

void Graphics::setClip(int32_t x, int32_t y, int32_t w, int32_t h) {
    // Stored in absolute coordinates. Negative sizes become 0, which leaves an empty effective
    // clip.
    clipX = iadd(x, translateX);
    clipY = iadd(y, translateY);
    clipWidth = std::max(w, 0);
    clipHeight = std::max(h, 0);
}

namespace {

// Records a shape command with its numbers (coordinates already translated).
void recordShape(Graphics& g, int32_t kind, int32_t p0, int32_t p1, int32_t p2, int32_t p3, int32_t p4 = 0,
                 int32_t p5 = 0) {
    // recordCommand takes the current clip and colour, so only the shape numbers are filled in
    // here.
    DrawCommand& c = g.recordCommand(kind);
    c.p0 = p0;
    c.p1 = p1;
    c.p2 = p2;
    c.p3 = p3;
    c.p4 = p4;
    c.p5 = p5;
}

}  // namespace

void Graphics::fillRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    // Zero or negative sizes neither draw nor record. The right edge drawn is x + w - 1.
    if (w <= 0 || h <= 0) return;
    x = iadd(x, translateX);
    y = iadd(y, translateY);
    // Recording precedes every clip test, so a call is kept even when nothing shows now.
    if (recordingNow()) recordShape(*this, kDrawFillRect, x, y, w, h);
    const ClipBox clip = effectiveClip();
    const int64_t top = std::max<int64_t>(y, clip.top);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + h, clip.bottom);
    for (int64_t row = top; row < bottom; ++row) spanFill(x, int64_t{x} + w - 1, row, clip);
}

void Graphics::drawRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    // The outline covers w + 1 by h + 1 pixels: the right column is at x + w and the bottom row at
    // y + h. With w = h = 0, a single pixel is drawn.
    if (w < 0 || h < 0) return;
    x = iadd(x, translateX);
    y = iadd(y, translateY);
    if (recordingNow()) recordShape(*this, kDrawRect, x, y, w, h);
    const ClipBox clip = effectiveClip();
    const int64_t right = int64_t{x} + w;
    const int64_t bottom = int64_t{y} + h;
    spanFill(x, right, y, clip);
    // With h 0 the bottom row equals the top one, so it is skipped rather than blended twice.
    if (h > 0) spanFill(x, right, bottom, clip);
    const int64_t top = std::max<int64_t>(int64_t{y} + 1, clip.top);
    const int64_t last = std::min<int64_t>(bottom, clip.bottom);  // rows y+1 .. y+h-1
    const uint32_t c = color;
    const bool leftIn = x >= clip.left && x < clip.right;
    // A zero-width rect would put the right column on top of the left one, so it is skipped to
    // avoid a double blend of translucent colours.
    const bool rightIn = w > 0 && right >= clip.left && right < clip.right;
    for (int64_t row = top; row < last; ++row) {
        uint32_t* d = target->row(static_cast<int32_t>(row));
        if (leftIn) d[x] = blendPixel(d[x], c);
        if (rightIn) d[right] = blendPixel(d[right], c);
    }
}

void Graphics::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    x1 = iadd(x1, translateX);
    y1 = iadd(y1, translateY);
    x2 = iadd(x2, translateX);
    y2 = iadd(y2, translateY);
    if (recordingNow()) recordShape(*this, kDrawLine, x1, y1, x2, y2);
    const ClipBox clip = effectiveClip();
    if (clip.empty()) return;
    // A horizontal line becomes one span, both ends included.
    if (y1 == y2) {
        spanFill(std::min(x1, x2), std::max(x1, x2), y1, clip);
        return;
    }
    // Bresenham, all octants; 64-bit so that no step overflows.
    const int64_t dx = std::abs(int64_t{x2} - x1);
    const int64_t dy = -std::abs(int64_t{y2} - y1);
    const int64_t sx = x1 < x2 ? 1 : -1;
    const int64_t sy = y1 < y2 ? 1 : -1;
    int64_t err = dx + dy;
    int64_t x = x1;
    int64_t y = y1;
    const uint32_t c = color;
    // Stops after 100000 points even if the end has not been reached.
    for (int32_t count = 0; count < kMaxLinePoints; ++count) {
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) {
            uint32_t& p = target->row(static_cast<int32_t>(y))[x];
            p = blendPixel(p, c);
        }
        // The end point is plotted before this test, so both ends are drawn.
        if (x == x2 && y == y2) break;
        // x and y only move one way: once past the clip nothing more can show.
        if ((sx > 0 ? x >= clip.right : x < clip.left) || (sy > 0 ? y >= clip.bottom : y < clip.top)) break;
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Graphics::fillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    x1 = iadd(x1, translateX);
    y1 = iadd(y1, translateY);
    x2 = iadd(x2, translateX);
    y2 = iadd(y2, translateY);
    x3 = iadd(x3, translateX);
    y3 = iadd(y3, translateY);
    if (recordingNow()) recordShape(*this, kDrawFillTriangle, x1, y1, x2, y2, x3, y3);
    const ClipBox clip = effectiveClip();
    if (clip.empty()) return;
    int64_t ax = x1, ay = y1, bx = x2, by = y2, cx = x3, cy = y3;
    // Three compare-swaps sort the vertices so that ay <= by <= cy.
    if (ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    if (by > cy) {
        std::swap(bx, cx);
        std::swap(by, cy);
    }
    if (ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    // All three vertices on one row collapse to a single span from the smallest to the largest x.
    if (ay == cy) {
        spanFill(std::min({ax, bx, cx}), std::max({ax, bx, cx}), ay, clip);
        return;
    }
    const int64_t first = std::max(ay, clip.top);
    const int64_t last = std::min(cy, clip.bottom - 1);
    for (int64_t y = first; y <= last; ++y) {
        // xl is the long edge a-c, which spans every row.
        const double xl = static_cast<double>(ax) +
                          static_cast<double>(y - ay) * static_cast<double>(cx - ax) / static_cast<double>(cy - ay);
        double lo = xl;
        double hi = xl;
        // The upper edge a-b covers rows up to by; a horizontal a-b is skipped to avoid dividing
        // by zero.
        if (y <= by && by != ay) {
            const double t = static_cast<double>(ax) + static_cast<double>(y - ay) * static_cast<double>(bx - ax) /
                                                           static_cast<double>(by - ay);
            lo = std::min(t, xl);
            hi = std::max(t, xl);
        }
        // The lower edge b-c covers rows from by on, with the same guard.
        if (y >= by && cy != by) {
            const double t2 = static_cast<double>(bx) + static_cast<double>(y - by) * static_cast<double>(cx - bx) /
                                                            static_cast<double>(cy - by);
            lo = std::min(lo, t2);
            hi = std::max(hi, t2);
        }
        // Row by always includes bx, so a flat edge is covered fully.
        if (y == by) {
            lo = std::min(lo, static_cast<double>(bx));
            hi = std::max(hi, static_cast<double>(bx));
        }
        // Ends are rounded to the nearest pixel: lo 3.5 gives 4, and hi 7.49 gives 7.
        spanFill(toPixel(lo + 0.5), toPixel(hi + 0.5), y, clip);
    }
}

void Graphics::drawArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t startAngle, int32_t arcAngle) {
    // A zero width or height still draws, as a line; a zero sweep draws and records nothing.
    if (w < 0 || h < 0 || arcAngle == 0) return;
    x = iadd(x, translateX);
    y = iadd(y, translateY);
    if (recordingNow()) recordShape(*this, kDrawArc, x, y, w, h, startAngle, arcAngle);
    const ClipBox clip = effectiveClip();
    // Every point lies in [x, x + w] x [y, y + h].
    if (clip.empty() || int64_t{x} + w < clip.left || x >= clip.right || int64_t{y} + h < clip.top ||
        y >= clip.bottom)
        return;
    // For example, w = h = 10 gives 80 steps and 81 samples. There are at least 16 steps and at
    // most 2^18.
    const int64_t n = std::min(std::max<int64_t>(16, 4 * (int64_t{w} + h)), kMaxArcPoints);
    // Sweeps beyond one turn are clamped. Since y subtracts the sine, positive angles turn
    // counter-clockwise on screen.
    const double sweep = std::clamp(arcAngle, -360, 360);
    const double rx = w / 2.0;
    const double ry = h / 2.0;
    const double cx = x + rx;
    const double cy = y + ry;
    const uint32_t c = color;
    int64_t firstX = 0, firstY = 0, lastX = 0, lastY = 0;
    for (int64_t i = 0; i <= n; ++i) {
        const double angle = startAngle + static_cast<double>(i) * sweep / static_cast<double>(n);
        double s, co;
        fixedSinCosDegrees(angle, s, co);
        const int64_t px = toPixel(cx + rx * co + 0.5);
        const int64_t py = toPixel(cy - ry * s + 0.5);
        if (i > 0) {
            // A sample equal to the last plotted point, or to the first one (as when a full turn
            // closes), is skipped, so those pixels are not blended twice.
            if ((px == lastX && py == lastY) || (px == firstX && py == firstY)) continue;
        } else {
            firstX = px;
            firstY = py;
        }
        lastX = px;
        lastY = py;
        if (px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom) {
            uint32_t& p = target->row(static_cast<int32_t>(py))[px];
            p = blendPixel(p, c);
        }
    }
}

void Graphics::fillArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t startAngle, int32_t arcAngle) {
    // Unlike drawArc, fillArc needs positive sizes.
    if (w <= 0 || h <= 0 || arcAngle == 0) return;
    x = iadd(x, translateX);
    y = iadd(y, translateY);
    if (recordingNow()) recordShape(*this, kDrawFillArc, x, y, w, h, startAngle, arcAngle);
    fillArcRows(x, y, w, h, startAngle, arcAngle);
}

void Graphics::fillArcRows(int64_t x, int64_t y, int32_t w, int32_t h, int32_t startAngle, int32_t arcAngle) {
    const ClipBox clip = effectiveClip();
    const int64_t boxLeft = std::max(x, clip.left);
    // boxRight is inclusive and boxBottom exclusive: the pixel box of the ellipse within the clip.
    const int64_t boxRight = std::min(x + w, clip.right) - 1;  // inclusive
    const int64_t boxTop = std::max(y, clip.top);
    const int64_t boxBottom = std::min(y + h, clip.bottom);  // exclusive
    if (boxLeft > boxRight || boxTop >= boxBottom) return;

    const int64_t span = std::abs(int64_t{arcAngle});
    const bool full = span >= 360;
    double sx = 1, sy = 0, ex = 1, ey = 0;
    if (!full) {
        // s0 is the lower end of the sweep. For example, start 90 with arc -45 gives s0 45 and end
        // 90. fixedSinCosDegrees takes sine first, so sy and sx receive the sine and cosine of s0.
        const int64_t s0 = int64_t{startAngle} + std::min(arcAngle, 0);
        fixedSinCosDegrees(static_cast<double>(s0), sy, sx);
        fixedSinCosDegrees(static_cast<double>(s0 + span), ey, ex);
    }
    // A sweep up to 180 degrees is convex, so a pixel must lie inside both bounding rays. A wider
    // sweep excludes only pixels strictly outside both.
    const bool narrow = span <= 180;
    auto cross = [](double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; };

    const double rx = w / 2.0;
    const double ry = h / 2.0;
    const double cx = static_cast<double>(x) + rx;
    const double cy = static_cast<double>(y) + ry;
    for (int64_t r = boxTop; r < boxBottom; ++r) {
        // dy is the row centre's distance from the centre in units of ry. py = -dy below flips it
        // so that y points up.
        const double dy = (static_cast<double>(r) + 0.5 - cy) / ry;
        const double rest = 1.0 - dy * dy;
        // Rows whose centre lies outside the ellipse are skipped.
        if (rest < 0) continue;
        const double half = rx * std::sqrt(rest);
        const int64_t c0 = std::max(boxLeft, toPixel(cx - half - 0.5) - 1);
        // -toPixel(-v) is a ceiling. One extra column on each side allows for rounding; each
        // column is then tested.
        const int64_t c1 = std::min(boxRight, -toPixel(-(cx + half - 0.5)) + 1);  // ceil
        auto inside = [&](int64_t c) {
            const double dx = (static_cast<double>(c) + 0.5 - cx) / rx;
            // The negated form also rejects NaN.
            if (!(dx * dx + dy * dy <= 1.0)) return false;
            if (full) return true;
            const double px = dx;
            const double py = -dy;
            // The 1e-12 tolerance keeps pixels whose centre lies on a bounding ray.
            if (narrow) return cross(sx, sy, px, py) >= -1e-12 && cross(px, py, ex, ey) >= -1e-12;
            return !(cross(ex, ey, px, py) > 1e-12 && cross(px, py, sx, sy) > 1e-12);
        };
        // A full ellipse row is one run, so both ends are trimmed and a single span is filled.
        if (full) {
            int64_t a = c0;
            while (a <= c1 && !inside(a)) ++a;
            if (a > c1) continue;
            int64_t b = c1;
            while (b > a && !inside(b)) --b;
            spanFill(a, b, r, clip);
        } else {
            // A partial arc can split a row into several runs; each run of inside pixels is
            // filled.
            int64_t c = c0;
            while (c <= c1) {
                if (!inside(c)) {
                    ++c;
                    continue;
                }
                const int64_t runStart = c;
                while (c + 1 <= c1 && inside(c + 1)) ++c;
                spanFill(runStart, c, r, clip);
                ++c;
            }
        }
    }
}

void Graphics::drawRegion(const Ref<Image>& src, int32_t xSrc, int32_t ySrc, int32_t w, int32_t h, int32_t transform,
                          int32_t xDest, int32_t yDest, int32_t anchor) {
    // A null src raises before the size test. A zero size returns without recording.
    if (src.isNull()) throwNullPointer();
    if (w <= 0 || h <= 0) return;
    const Image& s = *src;
    // The source rectangle must lie within the source image, otherwise IllegalArgumentException is
    // raised.
    if (xSrc < 0 || ySrc < 0 || int64_t{xSrc} + w > s.width || int64_t{ySrc} + h > s.height)
        throwJava("java.lang.IllegalArgumentException", "drawRegion source");
    // Values outside 0 to 7 draw untransformed.
    if (transform < 0 || transform > 7) transform = TRANS_NONE;
    // Transforms 4 to 7 turn by a quarter, swapping the destination width and height.
    const int32_t dw = transform < 4 ? w : h;
    const int32_t dh = transform < 4 ? h : w;
    // HCENTER wins over RIGHT, and the default is left and top. For example, dw 15 with HCENTER
    // moves xDest left by 7.
    if (anchor & HCENTER)
        xDest = isub(xDest, dw / 2);
    else if (anchor & RIGHT)
        xDest = isub(xDest, dw);
    if (anchor & VCENTER)
        yDest = isub(yDest, dh / 2);
    else if (anchor & BOTTOM)
        yDest = isub(yDest, dh);
    xDest = iadd(xDest, translateX);
    yDest = iadd(yDest, translateY);
    // Recorded after anchoring and translation. p2 and p3 hold the source sizes, which is why
    // replay passes anchor 0.
    if (recordingNow()) {
        DrawCommand& c = recordCommand(kDrawRegion);
        c.p0 = xDest;
        c.p1 = yDest;
        c.p2 = w;
        c.p3 = h;
        c.srcX = xSrc;
        c.srcY = ySrc;
        c.transform = transform;
        c.image = src;
    }
    const ClipBox clip = effectiveClip();
    const int64_t x0 = std::max<int64_t>(xDest, clip.left);
    const int64_t x1 = std::min<int64_t>(int64_t{xDest} + dw, clip.right);
    const int64_t y0 = std::max<int64_t>(yDest, clip.top);
    const int64_t y1 = std::min<int64_t>(int64_t{yDest} + dh, clip.bottom);
    if (x0 >= x1 || y0 >= y1) return;

    const int64_t W = s.width;
    const int64_t n = x1 - x0;
    const uint32_t* base = s.pixels.data();
    const bool blend = s.hasAlpha;
    // The row kernels need distinct rows; an image drawn onto itself keeps
    // the per-pixel loops.
    const bool kernels = &s != target.get();
    // For each destination row, sx and sy locate the source pixel for x0, and step is the source
    // distance between neighbouring destination pixels: ±1 along a source row, ±W down a column
    // for the quarter turns.
    for (int64_t row = y0; row < y1; ++row) {
        const int64_t ddy = row - yDest;
        const int64_t ddx = x0 - xDest;
        int64_t sx, sy, step;
        switch (transform) {
            default:
            case TRANS_NONE: sx = ddx; sy = ddy; step = 1; break;
            case TRANS_MIRROR_ROT180: sx = ddx; sy = h - 1 - ddy; step = 1; break;
            case TRANS_MIRROR: sx = w - 1 - ddx; sy = ddy; step = -1; break;
            case TRANS_ROT180: sx = w - 1 - ddx; sy = h - 1 - ddy; step = -1; break;
            case TRANS_MIRROR_ROT270: sx = ddy; sy = ddx; step = W; break;
            // For example, under TRANS_ROT90 destination column ddx reads source row h - 1 - ddx,
            // so moving right in the destination moves up a row in the source.
            case TRANS_ROT90: sx = ddy; sy = h - 1 - ddx; step = -W; break;
            case TRANS_ROT270: sx = w - 1 - ddy; sy = ddx; step = W; break;
            case TRANS_MIRROR_ROT90: sx = w - 1 - ddy; sy = h - 1 - ddx; step = -W; break;
        }
        const uint32_t* sp = base + ((ySrc + sy) * W + xSrc + sx);
        uint32_t* d = target->row(static_cast<int32_t>(row)) + x0;
        if (!blend) {
            if (kernels && step == 1) {
                copyOpaqueRow(d, sp, n);
            } else if (kernels && step == -1) {
                copyOpaqueRowReversed(d, sp, n);
            } else if (step == 1) {
                // Opaque sources are forced to alpha 255.
                for (int64_t i = 0; i < n; ++i) d[i] = sp[i] | 0xFF000000u;
            } else if (step == -1) {
                // back is the lowest address read, so back[n - 1 - i] is sp[-i].
                const uint32_t* back = sp - (n - 1);  // the source row, read backwards
                for (int64_t i = 0; i < n; ++i) d[i] = back[n - 1 - i] | 0xFF000000u;
            } else {
                for (int64_t i = 0; i < n; ++i) d[i] = sp[i * step] | 0xFF000000u;
            }
        } else if (kernels && step == 1) {
            blendRow(d, sp, n);
        } else if (kernels && step == -1) {
            blendRowReversed(d, sp, n);
        } else {
            // The per-pixel blend copies alpha 255 and skips alpha 0.
            for (int64_t i = 0; i < n; ++i) {
                const uint32_t p = sp[i * step];
                const uint32_t a = p >> 24;
                if (a == 255)
                    d[i] = p;
                else if (a != 0)
                    d[i] = blendPixel(d[i], p);
            }
        }
    }
}

void Graphics::drawImage(const Ref<Image>& img, int32_t x, int32_t y, int32_t anchor) {
    if (img.isNull()) throwNullPointer();
    // Recorded through drawRegion as a region command covering the whole image.
    drawRegion(img, 0, 0, img->width, img->height, TRANS_NONE, x, y, anchor);
}

namespace {

// Tests the indexes offset + scan * i + j for rows [i0, i1) and columns
// [j0, j1) (both non-empty) against an array of `length`, in the order a
// row-by-row walk meets them; raises for the first bad one. The good rows
// form one run (each bound is linear in i), so two end rows and a binary
// search find the first bad row without walking all of them.
void checkRgbIndexes(int32_t length, int64_t offset, int64_t scan, int64_t i0, int64_t i1, int64_t j0, int64_t j1) {
    auto badIndex = [&](int64_t i, int64_t& bad) {
        // For row i, the walk first meets lo and last meets hi. A row past the end is reported at
        // the first index at or beyond length.
        const int64_t b = offset + scan * i;
        const int64_t lo = b + j0;
        const int64_t hi = b + j1 - 1;
        if (lo < 0) {
            bad = lo;
            return true;
        }
        if (hi >= length) {
            bad = std::max<int64_t>(lo, length);
            return true;
        }
        return false;
    };
    int64_t bad = 0;
    // A bad first row holds the first bad index.
    if (badIndex(i0, bad)) throwArrayIndexOutOfBounds(l2i(bad), length);
    // A good last row means every row is good.
    if (!badIndex(i1 - 1, bad)) return;
    int64_t good = i0;
    int64_t worse = i1 - 1;
    // Invariant: row good passes and row worse fails. For example, with rows 0 to 7 and rows 0 to
    // 4 good, the search ends at worse 5.
    while (worse - good > 1) {
        const int64_t mid = good + (worse - good) / 2;
        if (badIndex(mid, bad))
            worse = mid;
        else
            good = mid;
    }
    // Recomputes the bad index for the first failing row.
    badIndex(worse, bad);
    throwArrayIndexOutOfBounds(l2i(bad), length);
}

}  // namespace

void Graphics::drawRGB(const Arr<int32_t>& rgb, int32_t offset, int32_t scanLength, int32_t x, int32_t y, int32_t w,
                       int32_t h, bool processAlpha) {
    if (rgb.isNull()) throwNullPointer();
    // A null array raises even for an empty block.
    if (w < 1 || h < 1) return;
    x = iadd(x, translateX);
    y = iadd(y, translateY);
    const int32_t length = rgb->length;
    const int32_t* data = rgb->data();
    const ClipBox clip = effectiveClip();
    // The part of the block inside the effective clip, in block coordinates.
    const int64_t j0 = std::max<int64_t>(0, clip.left - x);
    const int64_t j1 = std::min<int64_t>(w, clip.right - x);
    const int64_t i0 = std::max<int64_t>(0, clip.top - y);
    const int64_t i1 = std::min<int64_t>(h, clip.bottom - y);
    const bool visible = j0 < j1 && i0 < i1;
    const bool recording = recordingNow();
    // Every index is tested before anything is recorded or drawn.
    if (recording)
        checkRgbIndexes(length, offset, scanLength, 0, h, 0, w);
    else if (visible)
        checkRgbIndexes(length, offset, scanLength, i0, i1, j0, j1);
    if (recording) {
        DrawCommand& c = recordCommand(kDrawRGB);
        c.p0 = x;
        c.p1 = y;
        c.p2 = w;
        c.p3 = h;
        c.processAlpha = processAlpha;
        // With an empty clip, the command is recorded without pixels and its replay draws nothing.
        if (!clip.empty()) {
            // Keep only what a replay can reach: the clip widened by the
            // largest group shift.
            const int64_t m = kReplayLayerLimit;
            // Widened by 64 on every side, the larger replay limit. For example, clip.left 100
            // with x 0 gives kj0 36.
            const int64_t kj0 = std::max<int64_t>(0, clip.left - m - x);
            const int64_t kj1 = std::min<int64_t>(w, clip.right + m - x);
            const int64_t ki0 = std::max<int64_t>(0, clip.top - m - y);
            const int64_t ki1 = std::min<int64_t>(h, clip.bottom + m - y);
            if (kj0 < kj1 && ki0 < ki1) {
                c.pixelsX = static_cast<int32_t>(kj0);
                c.pixelsY = static_cast<int32_t>(ki0);
                c.pixelsWidth = static_cast<int32_t>(kj1 - kj0);
                c.pixelsHeight = static_cast<int32_t>(ki1 - ki0);
                c.pixels.resize(static_cast<size_t>((kj1 - kj0) * (ki1 - ki0)));
                int32_t* out = c.pixels.data();
                for (int64_t i = ki0; i < ki1; ++i) {
                    // Rows are packed one after another, so the kept stride is pixelsWidth.
                    const int32_t* row = data + (int64_t{offset} + int64_t{scanLength} * i + kj0);
                    out = std::copy(row, row + (kj1 - kj0), out);
                }
            }
        }
    }
    // The whole block is passed; blitPixels clips it to the visible part.
    if (visible) blitPixels(data, offset, scanLength, x, y, w, h, processAlpha);
}

void Graphics::drawAmbientSideBars(int32_t left, int32_t right, int32_t intensity) {
    // Only x is translated; the third value is an intensity, not a position.
    left = iadd(left, translateX);
    right = iadd(right, translateX);
    if (recordingNow()) recordShape(*this, kDrawAmbientBars, left, right, intensity, 0);
    paintAmbientSideBars(*target, left, right, intensity);
}

}  // namespace dkv
