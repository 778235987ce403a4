// FrameSheet: decoding module pixels through palettes, palette recolouring,
// the module image cache, the zoom cache and nearest-neighbour scaling.
#include "runtime/java_math.h"
#include "runtime/midp/image.h"
#include "runtime/system.h"
#include "sprites/frame_sheet.h"

namespace dkv {

// Sheets without FS_MODULE_IMAGE decode every module with image 0's palettes.
int32_t FrameSheet::imageOfModule(int32_t module) {
    if ((formatFlags & FS_MODULE_IMAGE) == 0) return 0;
    return moduleImage[module];
}

// Decodes into the static s_decodeBuffer, so the next decode overwrites this result.
Arr<int32_t> FrameSheet::DecodeImage(int32_t module, int32_t flags) { return DecodePixels(s_decodeBuffer, module, flags); }

namespace {

// DecodePixels picks one effect per decode from the encoding and the sheet's effect switches.
enum class Effect { None, Alpha, AlphaAll, RedAlpha, BlueOrAlpha, BlueFull };

// Writes decoded colours into the buffer. Pixels past the module's w * h are
// dropped (a run may not spill over the module); an index inside the module
// but beyond the buffer raises ArrayIndexOutOfBoundsException.
struct PixelSink {
    int32_t* out;
    int32_t bufferLength;
    int32_t total;  // w * h
    // count is the next write position. It may pass total after a clipped run, which ends the
    // decode loop.
    int32_t count = 0;
    Effect effect = Effect::None;
    int32_t value = 0;  // effectValue
    int32_t key = 0;    // colourKey
    const int32_t* palette;
    int32_t paletteLength;

    bool full() const { return count >= total; }

    // The unsigned compare also sends negative indices to the exception.
    int32_t colourOf(int32_t index) const {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(paletteLength)) [[unlikely]]
            throwArrayIndexOutOfBounds(index, paletteLength);
        const int32_t c = palette[index];
        switch (effect) {
            case Effect::None:
                return c;
            // AlphaAll masks every colour, including the key, which keeps only the 0xAA bits of
            // alpha.
            case Effect::AlphaAll:
                return c & static_cast<int32_t>(0xAAFFFFFFu);
            default:
                break;
        }
        // The remaining effects leave the transparent key untouched.
        if (c == key) return c;
        const int32_t e24 = shl(value, 24);
        switch (effect) {
            case Effect::Alpha:
                return e24 | (c & 0xFFFFFF);
            case Effect::RedAlpha:
                // RedAlpha replaces both the red byte and alpha with value.
                return (c & 0xFFFF) | shl(value, 16) | e24;
            case Effect::BlueOrAlpha:
                return (c & 0xFFFFFF) | value | e24;
            case Effect::BlueFull:
                return e24 | (c & 0xFFFF00) | 0xFF;
            default:
                return c;
        }
    }

    // `run` pixels of palette index `index` (a run of 0 looks nothing up).
    void put(int32_t index, int32_t run) {
        // A zero run neither writes nor looks up its index, so its palette index is never checked.
        if (run <= 0) return;
        const int32_t c = colourOf(index);
        int32_t end = count + run;  // run <= 256, count < total: no overflow
        // Writing stops at the module's last pixel, while count still advances by the full run.
        if (end > total) end = total;
        if (end > bufferLength) [[unlikely]] {
            for (int32_t i = count; i < bufferLength; ++i) out[i] = c;
            throwArrayIndexOutOfBounds(bufferLength > count ? bufferLength : count, bufferLength);
        }
        for (int32_t i = count; i < end; ++i) out[i] = c;
        count = count + run;
    }
};

}  // namespace

// Returns null when module data is missing, when the module exceeds s_decodeBuffer's length
// (whatever buffer is passed), or when the palette is null.
Arr<int32_t> FrameSheet::DecodePixels(const Arr<int32_t>& buffer, int32_t module, int32_t flags) {
    if (moduleData.isNull() || moduleDataOffset.isNull()) return nullptr;
    const int32_t w = moduleWidth[module] & 0xFF;
    const int32_t h = moduleHeight[module] & 0xFF;
    const int32_t limit = arrayLength(s_decodeBuffer);
    if (w * h > limit) {
        System::out->println(concat(u"ERROR: sizeX x sizeY > temp.length ("_js, w, u" x "_js, h, u" = "_js, w * h,
                                    u" > "_js, limit, u") !!!"_js));
        return nullptr;
    }
    const int32_t image = imageOfModule(module);
    // The palette comes from the module's image row, at currentPalette.
    Arr<int32_t> palette = palettes[image][currentPalette];
    if (palette.isNull()) return nullptr;

    JArray<int32_t>* buf = buffer.checked();
    PixelSink sink{buf->data(), buf->length, w * h, 0, Effect::None, 0, 0, nullptr, 0};
    sink.value = effectValue;
    sink.key = colourKey;
    sink.palette = palette->data();
    sink.paletteLength = palette->length;

    JArray<int8_t>* src = moduleData.get();
    int32_t p = moduleDataOffset[module];
    // Reads bytes as unsigned 0..255 with a bounds check and advances p.
    auto next = [&]() -> int32_t {
        int32_t b = JArray<int8_t>::at(src, p) & 0xFF;
        p = iadd(p, 1);
        return b;
    };

    // Every encoding unpacks high bits first and loops until w*h pixels are written. Surplus
    // pixels in the last byte are dropped.
    switch (pixelEncoding) {
        case ENC_1BPP:
            while (!sink.full()) {
                const int32_t b = next();
                for (int32_t s = 7; s >= 0; --s) sink.put((b >> s) & 1, 1);
            }
            break;
        case ENC_2BPP:
            if (alphaEffect) sink.effect = Effect::Alpha;
            while (!sink.full()) {
                const int32_t b = next();
                for (int32_t s = 6; s >= 0; s -= 2) sink.put((b >> s) & 3, 1);
            }
            break;
        case ENC_4BPP:
            while (!sink.full()) {
                const int32_t b = next();
                sink.put(b >> 4, 1);
                sink.put(b & 0x0F, 1);
            }
            break;
        case ENC_8BPP:
            while (!sink.full()) sink.put(next(), 1);
            break;
        // A byte of 128 or more starts a run of b - 128 pixels of the next byte's index; for
        // example, 0x83 0x05 gives three pixels of index 5. A smaller byte is one literal index.
        case ENC_RLE_RUNS:
            while (!sink.full()) {
                const int32_t b = next();
                if (b >= 128) {
                    const int32_t index = next();
                    sink.put(index, b - 128);
                } else {
                    sink.put(b, 1);
                }
            }
            break;
        // The roles are reversed here. A byte of 128 or more is followed by b - 128 literal
        // indices, and a smaller byte is a run of b pixels of the next index; for example, 0x04
        // 0x07 gives four pixels of 7.
        case ENC_RLE_LITERALS:
            if (s_tintRedChannel) {
                sink.effect = Effect::RedAlpha;
            } else if (tintEffect) {
                sink.effect = Effect::BlueOrAlpha;
            }
            while (!sink.full()) {
                const int32_t b = next();
                if (b >= 128) {
                    for (int32_t i = b - 128; i > 0; --i) sink.put(next(), 1);
                } else {
                    const int32_t index = next();
                    sink.put(index, b);
                }
            }
            break;
        // Each byte holds an index in the mask bits and the run length minus 1 above shift. For
        // example, with mask 0x0F and shift 4, the byte 0x35 gives four pixels of index 5.
        case ENC_PACKED_RUNS: {
            const int32_t mask = packedIndexMask[image];
            const int32_t shift = packedRunShift[image];
            if (alphaEffect) {
                sink.effect = Effect::AlphaAll;
            } else if (tintEffect) {
                sink.effect = Effect::RedAlpha;
            } else if (blueTintEffect) {
                sink.effect = Effect::BlueFull;
            }
            while (!sink.full()) {
                const int32_t b = next();
                sink.put(b & mask, shr(b, shift) + 1);
            }
            break;
        }
        default:
            break;  // unknown encoding: the buffer keeps its contents
    }

    // The flips below use raw pointers, so the whole module must fit in the buffer.
    if ((flags & 3) != 0 && w * h > buf->length) throwArrayIndexOutOfBounds(w * h - 1, buf->length);
    int32_t* px = buf->data();
    if (flags & 1) {
        for (int32_t row = 0; row < h; ++row) {
            int32_t* a = px + row * w;
            for (int32_t i = 0, j = w - 1; i < j; ++i, --j) {
                const int32_t t = a[i];
                a[i] = a[j];
                a[j] = t;
            }
        }
    }
    // Swaps row pairs from the outside in; the middle row of an odd height stays put.
    if (flags & 2) {
        for (int32_t row = 0; row < h / 2; ++row) {
            int32_t* a = px + row * w;
            int32_t* b = px + (h - 1 - row) * w;
            for (int32_t i = 0; i < w; ++i) {
                const int32_t t = a[i];
                a[i] = b[i];
                b[i] = t;
            }
        }
    }
    // Returns the caller's buffer itself.
    return buffer;
}

void FrameSheet::BuildModuleImages(int32_t palette, int32_t firstModule, int32_t lastModule,
                                   int32_t copyFromPalette) {
    BuildModuleImagesFrom(nullptr, palette, firstModule, lastModule, copyFromPalette);
}

void FrameSheet::BuildModuleImagesFrom(const Ref<FrameSheet>& source, int32_t palette, int32_t firstModule,
                                       int32_t lastModule, int32_t copyFromPalette) {
    // lastModule -1 means through the last module. The module range is inclusive.
    if (lastModule == -1) lastModule = moduleCount - 1;
    // The cache is allocated once, with one row per palette.
    if (moduleImages.isNull()) moduleImages = newArray<Arr<Ref<Image>>>(paletteCount);

    if (formatFlags & FS_PIXELS) {
        if (moduleImages[palette].isNull()) moduleImages[palette] = newArray<Ref<Image>>(moduleCount);
        Arr<Ref<Image>> row = moduleImages[palette];
        // Shares another palette's Image references without decoding anything.
        if (copyFromPalette >= 0) {
            for (int32_t m = firstModule; m <= lastModule; ++m) {
                Arr<Ref<Image>> from = moduleImages[copyFromPalette];
                row[m] = from[m];
            }
        } else {
            // DecodeImage reads currentPalette, so it is switched to the target palette and
            // restored after the loop.
            const int32_t savedPalette = currentPalette;
            currentPalette = palette;
            Arr<int32_t> alphaBuffer;
            // The source's values are decoded into their own buffer so that they do not overwrite
            // the pixels held in s_decodeBuffer.
            if (!source.isNull()) alphaBuffer = newIntArray(kDecodeBufferSize);
            for (int32_t m = firstModule; m <= lastModule; ++m) {
                const int32_t w = moduleWidth[m] & 0xFF;
                const int32_t h = moduleHeight[m] & 0xFF;
                if (w == 0 || h == 0) continue;
                Arr<int32_t> pixels = DecodeImage(m, 0);
                if (pixels.isNull() && source.isNull()) continue;
                if (!source.isNull()) {
                    Arr<int32_t> alpha = source->DecodePixels(alphaBuffer, m, 0);
                    JArray<int32_t>* px = pixels.checked();
                    JArray<int32_t>* al = alpha.checked();
                    const int32_t n = px->length;
                    for (int32_t i = 0; i < n; ++i) {
                        const int32_t c = px->data()[i];
                        if (c == colourKey) continue;
                        // The source's decoded value for the same pixel becomes alpha, with only
                        // its low byte kept, while this sheet's colour key stays as it is.
                        px->data()[i] = (c & 0xFFFFFF) | shl(JArray<int32_t>::at(al, i), 24);
                    }
                }
                JArray<int32_t>* px = pixels.checked();
                const int32_t count = w * h;
                bool transparent = false;
                // One pixel whose alpha is not 0xFF is enough to create the image with alpha
                // processing.
                for (int32_t i = 0; i < count; ++i) {
                    if (((JArray<int32_t>::at(px, i) >> 24) & 0xFF) != 0xFF) {
                        transparent = true;
                        break;
                    }
                }
                row[m] = Image::createRGBImage(pixels, w, h, transparent);
            }
            // The source's module data is released, so it can serve as an alpha source only once.
            if (!source.isNull()) source->FreeModuleData();
            currentPalette = savedPalette;
        }
    }

    if (formatFlags & FS_SINGLE_PNG) {
        if (moduleImages[palette].isNull()) moduleImages[palette] = newArray<Ref<Image>>(1);
        const int32_t n = pngColourCount;
        // Each palette owns a block of 4n + 8 bytes. Its first 3n + 4 bytes go to moduleData at 41
        // and the remaining n + 4 at 3n + 53. For example, with n = 16, palette 2 starts at 144
        // and its second piece lands at 101.
        const int32_t chunk = imul(palette, 4 * n + 8);
        arraycopy(pngPaletteChunks, chunk, moduleData, 41, 3 * n + 4);
        arraycopy(pngPaletteChunks, iadd(chunk, 3 * n + 4), moduleData, 3 * n + 53, n + 4);
        ModuleImageFromPng(palette);
    }
}

Ref<Image> FrameSheet::ModuleImageFromPng(int32_t palette) {
    // moduleData is patched in place and decoded whole, so the one image is rebuilt for each
    // palette.
    Ref<Image> image = Image::createImage(moduleData, 0, arrayLength(moduleData));
    Arr<Ref<Image>> row = moduleImages[palette];
    row[0] = image;
    return image;
}

void FrameSheet::BuildZoomCache() {
    Arr<Ref<Image>> row0 = moduleImages[0];
    // Row 0 is indexed by currentPalette, and an out-of-range value resets currentPalette to 0.
    if (currentPalette >= row0->length) currentPalette = 0;
    Ref<Image> image = row0[currentPalette];
    // With no image, any earlier zoom cache is kept.
    if (image.isNull()) return;
    const int32_t n = arrayLength(s_zoomTable);
    s_zoomCache = newArray<Ref<Image>>(n);
    // Entry i of the cache pairs with s_zoomTable[i], which PaintModule relies on.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t z = s_zoomTable[i];
        const int32_t width = idiv(imul(image->getWidth(), z), scaleDen);
        const int32_t height = idiv(imul(image->getHeight(), z), 10);
        s_zoomCache[i] = ScaleImage(image, width, height);
    }
}

// Nearest neighbour: target column i takes source column (W*i + width/2)/width, clamped to W - 1.
// For example, W 10 with width 5 maps i = 1 to 2 and i = 4 to 8. The products are 64-bit to avoid
// overflow.
Ref<Image> FrameSheet::ScaleImage(const Ref<Image>& image, int32_t width, int32_t height) {
    // A negative size gives an empty image. A zero width or height leaves the loops empty.
    if (width < 0 || height < 0) return Image::createImage(0, 0);
    Image* src = image.checked();
    const int32_t W = src->getWidth();
    const int32_t H = src->getHeight();
    Arr<int32_t> source = newIntArray(W * H);
    src->getRGB(source, 0, W, 0, 0, W, H);
    // The target size is checked in 64 bits before allocation.
    if (int64_t{width} * height > kImageMaxPixels) throwOutOfMemory();
    Arr<int32_t> target = newIntArray(width * height);
    const int32_t* s = source->data();
    int32_t* t = target->data();
    for (int32_t j = 0; j < height; ++j) {
        int32_t sy = static_cast<int32_t>((int64_t{height / 2} + int64_t{H} * j) / height);
        if (sy > H - 1) sy = H - 1;
        for (int32_t i = 0; i < width; ++i) {
            int32_t sx = static_cast<int32_t>((int64_t{width / 2} + int64_t{W} * i) / width);
            if (sx > W - 1) sx = W - 1;
            t[i + width * j] = s[sx + W * sy];
        }
    }
    // The result is always created with alpha processing.
    return Image::createRGBImage(target, width, height, true);
}

namespace {

// The transparent magenta entries are never recoloured: any entry of colour
// 0xFF00FF, and the sheet's transparent key as loaded (all 32 bits, as the
// decode effects compare it). An opaque 0xFFF800F8 is a real colour and is
// recoloured like any other.
bool isMagentaKey(int32_t entry, int32_t colourKey) {
    return (entry & 0xFFFFFF) == 0xFF00FF || (colourKey != 0 && entry == colourKey);
}

}  // namespace

// Always edits image 0's palettes, and already cached images are not rebuilt here. Each entry's
// low byte becomes alpha and rgb replaces the colour, so 0xFF1234AB becomes 0xAB000000 | rgb.
void FrameSheet::SetPaletteColor(const Ref<FrameSheet>& sheet, int32_t palette, int32_t rgb) {
    FrameSheet* s = sheet.checked();
    // hasAlpha makes the pixel path draw with alpha processing.
    s->hasAlpha = true;
    Arr<int32_t> pal = s->palettes[0][palette];
    JArray<int32_t>* p = pal.checked();
    for (int32_t i = 0; i < p->length; ++i) {
        const int32_t e = p->data()[i];
        if (!isMagentaKey(e, s->colourKey)) p->data()[i] = shl(e, 24) | (rgb & 0xFFFFFF);
    }
}

void FrameSheet::SetPaletteAlpha(const Ref<FrameSheet>& sheet, int32_t palette, int32_t alpha) {
    FrameSheet* s = sheet.checked();
    s->hasAlpha = true;
    Arr<int32_t> pal = s->palettes[0][palette];
    JArray<int32_t>* p = pal.checked();
    // The AND can only lower alpha. For example, alpha 0x80 turns 0xFF123456 into 0x80123456.
    const int32_t mask = shl(alpha, 24) | 0xFFFFFF;
    for (int32_t i = 0; i < p->length; ++i) {
        const int32_t e = p->data()[i];
        if (!isMagentaKey(e, s->colourKey)) p->data()[i] = e & mask;
    }
}

}  // namespace dkv
