// FrameSheet: frame and animation queries, and painting of modules, frames
// and animations (cached module images through drawRegion, otherwise freshly
// decoded pixels through drawRGB).
//
// The pixel path reads one piece of the game's wide-screen state: the left
// screen edge under the current translation, which decides what of a module
// lies off screen and is cut before drawing.
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/system.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

// Frames may place other frames; a sheet whose frames nest in a cycle would
// recurse without end. Nesting deeper than this raises StackOverflowError,
// which the painter's caller catches like any other game exception.
constexpr int kMaxFrameNesting = 64;
// Counts the frame calls (GetFrameRect and PaintFrame) now running. It is a single global, so the
// depth adds up across all sheets, not per sheet.
int g_frameNesting = 0;

// The constructor tests the depth before it increments it, so a throw leaves the count unchanged.
// The destructor takes the count back down when the call returns or unwinds. Copying is deleted so
// that each guard decrements exactly once.
struct NestingGuard {
    NestingGuard() {
        if (g_frameNesting >= kMaxFrameNesting) throwJava("java.lang.StackOverflowError", "");
        ++g_frameNesting;
    }
    ~NestingGuard() { --g_frameNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

// 10-bit index of a part or animation-frame record: low 8 bits from the
// index byte, bits 8 and 9 from bits 6 and 7 of the flags byte.
inline int32_t tenBitIndex(int32_t indexByte, int32_t flagsByte) {
    // Example: index byte 0x05 with flags 0x80 gives 5 | (0x80 << 2) = 5 | 0x200 = 517.
    return (indexByte & 0xFF) | ((flagsByte & 0xC0) << 2);
}

}  // namespace

// ---- queries --------------------------------------------------------------

int32_t FrameSheet::GetAnimFrameCount(int32_t anim) { return animFrameCounts[anim] & 0xFF; }

// Animation-frame records are 5 bytes each: frame, time, dx, dy, flags. Byte 1 is the unsigned
// duration, multiplied by 2^shift. For example, time 3 with shift 2 gives 12.
int32_t FrameSheet::GetAnimFrameTime(int32_t anim, int32_t animFrame, int32_t shift) {
    const int32_t r = iadd(animFirstFrame[anim], animFrame);
    return shl(animFrames[iadd(imul(r, 5), 1)] & 0xFF, shift);
}

// Part records are 4 bytes each: index, x, y, flags. The x and y bytes are read without a mask, so
// they stay signed and a part can sit left of or above the frame origin.
int32_t FrameSheet::GetFramePartX(int32_t frame, int32_t part) {
    const int32_t r = iadd(frameFirstPart[frame], part);
    return frameParts[iadd(imul(r, 4), 1)];
}

int32_t FrameSheet::GetFramePartY(int32_t frame, int32_t part) {
    const int32_t r = iadd(frameFirstPart[frame], part);
    return frameParts[iadd(imul(r, 4), 2)];
}

// This reads the width of the module named by the 10-bit index without testing PART_NESTED_FRAME,
// so it only means something for module parts.
int32_t FrameSheet::GetFramePartWidth(int32_t frame, int32_t part) {
    const int32_t base = imul(iadd(frameFirstPart[frame], part), 4);
    const int32_t index = tenBitIndex(frameParts[base], frameParts[iadd(base, 3)]);
    return moduleWidth[index] & 0xFF;
}

int32_t FrameSheet::GetFramePartHeight(int32_t frame, int32_t part) {
    const int32_t base = imul(iadd(frameFirstPart[frame], part), 4);
    const int32_t index = tenBitIndex(frameParts[base], frameParts[iadd(base, 3)]);
    return moduleHeight[index] & 0xFF;
}

// The output layout is left, top, right, bottom, so a module reports the box (0, 0, w, h).
void FrameSheet::GetModuleRect(const Arr<int32_t>& rect, int32_t module) {
    const int32_t w = moduleWidth[module] & 0xFF;
    const int32_t h = moduleHeight[module] & 0xFF;
    rect[0] = 0;
    rect[1] = 0;
    rect[2] = w;
    rect[3] = h;
}

void FrameSheet::GetFramePartRect(const Arr<int32_t>& rect, int32_t frame, int32_t part) {
    const int32_t base = imul(iadd(frameFirstPart[frame], part), 4);
    const int32_t px = frameParts[iadd(base, 1)];
    const int32_t py = frameParts[iadd(base, 2)];
    const int32_t flags = frameParts[iadd(base, 3)];
    const int32_t index = tenBitIndex(frameParts[base], flags);
    // A nested-frame part reports the whole nested frame's box, unflipped and unshifted; its own
    // px and py are not added.
    if (flags & PART_NESTED_FRAME) {
        GetFrameRect(rect, index, -1, 0, 0, 0);
        return;
    }
    const int32_t w = moduleWidth[index] & 0xFF;
    const int32_t h = moduleHeight[index] & 0xFF;
    rect[0] = px;
    rect[1] = py;
    rect[2] = px + w;
    rect[3] = py + h;
}

// With rectIndex -1, the result is the union of every part's box. It starts from an empty box at
// the origin, so it always contains (0,0). Otherwise it is stored box number rectIndex of the
// frame. frameRectStart[frame + 1] ends this frame's boxes, so an index past them yields all
// zeros.
void FrameSheet::GetFrameRect(const Arr<int32_t>& rect, int32_t frame, int32_t rectIndex, int32_t flags, int32_t x,
                              int32_t y) {
    NestingGuard guard;
    int32_t left = 0, top = 0, width = 0, height = 0;
    if (rectIndex == -1) {
        const int32_t parts = framePartCounts[frame] & 0xFF;
        for (int32_t i = 0; i < parts; ++i) {
            GetFramePartRect(rect, frame, i);
            const int32_t l = rect[0], t = rect[1], r = rect[2], b = rect[3];
            // Example: starting at left 0, width 0, a part spanning -3..5 makes width 3 and left
            // -3. The right-edge test then sees 5 > 0 and sets width to 8.
            if (l < left) {
                width = iadd(width, isub(left, l));
                left = l;
            }
            if (t < top) {
                height = iadd(height, isub(top, t));
                top = t;
            }
            // A frame with no parts keeps the zero box at the origin.
            if (r > iadd(left, width)) width = isub(r, left);
            if (b > iadd(top, height)) height = isub(b, top);
        }
    } else {
        // rect is reused as scratch by GetFramePartRect above, so it is only written with the
        // final values below.
        const int32_t r = iadd(frameRectStart[frame], rectIndex);
        if (r >= frameRectStart[iadd(frame, 1)]) {
            rect[0] = 0;
            rect[1] = 0;
            rect[2] = 0;
            rect[3] = 0;
            return;
        }
        const int32_t base = imul(r, 4);
        left = frameRects[base];
        top = frameRects[iadd(base, 1)];
        width = frameRects[iadd(base, 2)] & 0xFF;
        height = frameRects[iadd(base, 3)] & 0xFF;
    }
    // A horizontal flip mirrors the box about x = 0, so [left, left + width) becomes [-(left +
    // width), -left). For example, left -3 with width 8 becomes -5 before x is subtracted.
    const int32_t rl = (flags & 1) ? isub(ineg(iadd(left, width)), x) : isub(left, x);
    const int32_t rt = (flags & 2) ? isub(ineg(iadd(top, height)), y) : isub(top, y);
    rect[0] = rl;
    rect[1] = rt;
    rect[2] = iadd(rl, width);
    rect[3] = iadd(rt, height);
}

// The record's dx is added when the caller mirrors and subtracted otherwise, because GetFrameRect
// subtracts x. The record's low four flag bits are XORed into the caller's flags, so a record that
// mirrors inside a mirrored animation cancels out.
void FrameSheet::GetAnimFrameRect(const Arr<int32_t>& rect, int32_t anim, int32_t animFrame, int32_t rectIndex,
                                  int32_t flags, int32_t x, int32_t y) {
    const int32_t base = imul(iadd(animFirstFrame[anim], animFrame), 5);
    const int32_t frameByte = animFrames[base];
    const int32_t dx = animFrames[iadd(base, 2)];
    const int32_t dy = animFrames[iadd(base, 3)];
    const int32_t recordFlags = animFrames[iadd(base, 4)];
    x = (flags & 1) ? iadd(x, dx) : isub(x, dx);
    y = (flags & 2) ? iadd(y, dy) : isub(y, dy);
    GetFrameRect(rect, tenBitIndex(frameByte, recordFlags), rectIndex, flags ^ (recordFlags & 0x0F), x, y);
}

// ---- painting -------------------------------------------------------------

void FrameSheet::SetScale(int32_t num, int32_t den) {
    scaleNum = num;
    scaleDen = den;
    scaleOn = true;
}

void FrameSheet::ClearScale() { scaleOn = false; }

// Works like GetAnimFrameRect, and also passes the hotspot hx, hy on so that nested frames receive
// it. The frame is drawn at x - hx, y - hy.
void FrameSheet::PaintAnimFrame(const Ref<Graphics>& g, int32_t anim, int32_t animFrame, int32_t x, int32_t y,
                                int32_t flags, int32_t hx, int32_t hy) {
    const int32_t base = imul(iadd(animFirstFrame[anim], animFrame), 5);
    const int32_t frameByte = animFrames[base];
    const int32_t dx = animFrames[iadd(base, 2)];
    const int32_t dy = animFrames[iadd(base, 3)];
    const int32_t recordFlags = animFrames[iadd(base, 4)];
    hx = (flags & 1) ? iadd(hx, dx) : isub(hx, dx);
    hy = (flags & 2) ? iadd(hy, dy) : isub(hy, dy);
    PaintFrame(g, tenBitIndex(frameByte, recordFlags), isub(x, hx), isub(y, hy), flags ^ (recordFlags & 0x0F), hx,
               hy);
}

void FrameSheet::PaintFrame(const Ref<Graphics>& g, int32_t frame, int32_t x, int32_t y, int32_t flags, int32_t hx,
                            int32_t hy) {
    NestingGuard guard;
    const int32_t parts = framePartCounts[frame] & 0xFF;
    for (int32_t i = 0; i < parts; ++i) {
        // partFilter is indexed by the part's position within this frame. It is the same table for
        // every frame.
        if (partFilterOn && partFilter[i] == 1) continue;
        PaintFramePart(g, frame, i, x, y, flags, hx, hy);
    }
}

void FrameSheet::PaintFramePart(const Ref<Graphics>& g, int32_t frame, int32_t part, int32_t x, int32_t y,
                                int32_t flags, int32_t hx, int32_t hy) {
    const int32_t base = imul(iadd(frameFirstPart[frame], part), 4);
    const int32_t indexByte = frameParts[base];
    const int32_t px = frameParts[iadd(base, 1)];
    const int32_t py = frameParts[iadd(base, 2)];
    const int32_t partFlags = frameParts[iadd(base, 3)];
    const int32_t index = tenBitIndex(indexByte, partFlags);
    int32_t dx = px, dy = py;
    // Only the part offset is scaled here. For example, px 10 with k 15 and den 10 becomes 15.
    if (scaleOn) {
        const int32_t k = s_zoomCache.isNull() ? scaleNum : s_zoomTable[scaleNum];
        dx = idiv(imul(px, k), scaleDen);
        dy = idiv(imul(py, k), scaleDen);
    }
    // Under a mirror the offset runs the other way. A nested frame gets the combined flags and the
    // same hotspot.
    x = (flags & 1) ? isub(x, dx) : iadd(x, dx);
    y = (flags & 2) ? isub(y, dy) : iadd(y, dy);
    if (partFlags & PART_NESTED_FRAME) {
        PaintFrame(g, index, x, y, flags ^ (partFlags & 0x0F), hx, hy);
        return;
    }
    // For a mirrored module, x is now its right edge, so the unscaled module width is taken off.
    // For example, x 100 with width 16 gives 84.
    if (flags & 1) x = isub(x, moduleWidth[index] & 0xFF);
    if (flags & 2) y = isub(y, moduleHeight[index] & 0xFF);
    PaintModule(g, index, x, y, flags ^ (partFlags & 0x0F));
}

// The steps run in order: reject empty modules, pick a cached image, reject modules wholly on the
// hidden side of the crop, then draw through drawRegion, or decode and drawRGB.
void FrameSheet::PaintModule(const Ref<Graphics>& g, int32_t module, int32_t x, int32_t y, int32_t flags) {
    const int32_t w = moduleWidth[module] & 0xFF;
    const int32_t h = moduleHeight[module] & 0xFF;
    if (w == 0 || h == 0) return;

    // Cached image, if any.
    Ref<Image> image;
    const bool singlePng = (formatFlags & FS_SINGLE_PNG) != 0;
    if (!moduleImages.isNull()) {
        if (cacheByImage()) {
            Arr<Ref<Image>> row = moduleImages[moduleImage[module]];
            // This writes currentPalette back to 0, so the reset lasts beyond this call.
            if (currentPalette >= arrayLength(row)) currentPalette = 0;
            image = row[currentPalette];
        } else {
            // Here the rows are per palette. A single-PNG sheet keeps its one image in slot 0.
            Arr<Ref<Image>> row = moduleImages[currentPalette];
            if (!row.isNull()) image = row[singlePng ? 0 : module];
        }
    }

    // Crop rejection.
    if (cropMode != -1) {
        // Crop bits: 1 keeps what lies right of cropX, 2 keeps left, 4 keeps below cropY, 8 keeps
        // above. These tests use the unscaled w and h.
        if (((cropMode & 1) && iadd(x, w) <= cropX) || ((cropMode & 2) && x >= cropX) ||
            ((cropMode & 4) && iadd(y, h) <= cropY) || ((cropMode & 8) && y >= cropY))
            return;
    }

    if (!image.isNull()) {
        int32_t sx = 0, sy = 0;
        int32_t dw = image->getWidth(), dh = image->getHeight();
        int32_t k = 0;
        if (scaleOn) {
            // With a zoom cache the cached zoomed image replaces the module image. Otherwise a new
            // scaled copy is made on every call.
            if (!s_zoomCache.isNull()) {
                k = s_zoomTable[scaleNum];
                image = s_zoomCache[scaleNum];
            } else {
                k = scaleNum;
                image = ScaleImage(image, idiv(imul(image->getWidth(), scaleNum), scaleDen),
                                   idiv(imul(image->getHeight(), scaleNum), scaleDen));
            }
        }
        // For a shared image, the source rectangle is the module's position (0..255 bytes), scaled
        // by the same k as the image.
        if (cacheByImage() || singlePng) {
            // The module is a rectangle of a larger image. A sheet without
            // module positions has its modules at the image origin.
            sx = moduleX.isNull() ? 0 : (moduleX[module] & 0xFF);
            sy = moduleY.isNull() ? 0 : (moduleY[module] & 0xFF);
            dw = w;
            dh = h;
            if (scaleOn) {
                sx = idiv(imul(sx, k), scaleDen);
                sy = idiv(imul(sy, k), scaleDen);
            }
        }
        if (scaleOn) {
            dw = idiv(imul(dw, k), scaleDen);
            dh = idiv(imul(dh, k), scaleDen);
        }
        // Crop: the destination edge moves and the size shrinks; the source
        // rectangle follows so that the kept pixels stay where they were
        // (on the far side of the source when the module is mirrored).
        if (cropMode != -1) {
            // Example with crop bit 1, x 10, dw 20, cropX 16: cut is 6, so dw becomes 14 and x
            // becomes 16. sx moves by 6 only when unmirrored, because a mirrored draw shows the
            // source's right part on the destination's left.
            if (cropX != -1 && x < cropX && cropX < iadd(x, dw)) {
                if (cropMode & 1) {
                    const int32_t cut = isub(cropX, x);
                    if ((flags & 1) == 0) sx = iadd(sx, cut);
                    dw = isub(dw, cut);
                    x = cropX;
                } else if (cropMode & 2) {
                    const int32_t kept = isub(cropX, x);
                    // When mirrored, the kept left part of the destination comes from the far end
                    // of the source, so sx moves by dw - kept.
                    if (flags & 1) sx = iadd(sx, isub(dw, kept));
                    dw = kept;
                }
            }
            if (cropY != -1 && y < cropY && cropY < iadd(y, dh)) {
                if (cropMode & 8) {
                    const int32_t kept = isub(cropY, y);
                    if (flags & 2) sy = iadd(sy, isub(dh, kept));
                    dh = kept;
                } else if (cropMode & 4) {
                    const int32_t cut = isub(cropY, y);
                    if ((flags & 2) == 0) sy = iadd(sy, cut);
                    dh = isub(dh, cut);
                    y = cropY;
                }
            }
        }
        // Indexed by the flag bits: bit 0 is a horizontal mirror, bit 1 a vertical one, and both
        // together are a half turn.
        static const int32_t kTransform[4] = {Graphics::TRANS_NONE, Graphics::TRANS_MIRROR,
                                              Graphics::TRANS_MIRROR_ROT180, Graphics::TRANS_ROT180};
        g->drawRegion(image, sx, sy, dw, dh, kTransform[flags & 3], x, y, 0);
        return;
    }

    // Pixel path: decode (already mirrored) and draw the visible part.
    Arr<int32_t> pixels = DecodeImage(module, flags);
    if (pixels.isNull()) {
        System::out->println(u"DecodeImage() FAILED !"_js);
        return;
    }
    int32_t offset = 0, dw = w, dh = h;
    // offset counts source pixels to skip. Example: with y -3 and w 16, offset is 48 and dh is h -
    // 3.
    const int32_t left = wideTranslateOffset(g);  // pixels left of it are off screen
    // This cuts only a module that is partly visible. A module wholly off screen keeps its size,
    // and the test before drawRGB skips it.
    if (iadd(x, w) > left && iadd(y, h) > 0) {
        if (y < 0) {
            offset = ineg(imul(w, y));
            dh = iadd(h, y);
            y = 0;
        }
        if (x < left) {
            offset = iadd(offset, isub(left, x));
            dw = isub(w, isub(left, x));
            x = left;
        }
    }
    // Because the pixels are already mirrored, a cut at the leading edge always advances offset;
    // unlike the image path, there is no flip case.
    if (cropMode != -1) {
        if (cropX != -1 && x < cropX && cropX < iadd(x, dw)) {
            if (cropMode & 1) {
                // The new width is the old right edge minus cropX.
                offset = iadd(offset, isub(cropX, x));
                dw = isub(iadd(x, dw), cropX);
                x = cropX;
            } else if (cropMode & 2) {
                dw = isub(cropX, x);
            }
        }
        if (cropY != -1 && y < cropY && cropY < iadd(y, dh)) {
            if (cropMode & 8) {
                dh = isub(cropY, y);
            } else if (cropMode & 4) {
                // Skip the cropped rows on top of what was already skipped.
                offset = iadd(offset, imul(isub(cropY, y), w));
                dh = isub(dh, isub(cropY, y));
                y = cropY;
            }
        }
    }
    // The scan length is always w, so rows stay aligned after offset skips columns.
    if (iadd(x, dw) > left && iadd(y, dh) > 0) g->drawRGB(pixels, offset, w, x, y, dw, dh, hasAlpha);
}

}  // namespace dkv
