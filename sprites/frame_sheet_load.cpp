// FrameSheet: object lifetime, class statics and the binary form reader.
#include <vector>

#include "runtime/static_visitor.h"
#include "runtime/java_math.h"
#include "runtime/midp/image.h"
#include "runtime/system.h"
#include "sprites/frame_sheet.h"
#include "sprites/sheet_load_failures.h"

namespace dkv {

namespace {
// Incremented by every Load that ends in a caught Java exception, across all sheets.
int64_t s_loadFailures = 0;  // see frameSheetLoadFailures
}  // namespace

// ---- class statics ----
Arr<int32_t> FrameSheet::s_decodeBuffer;
Arr<Ref<Image>> FrameSheet::s_zoomCache;
Arr<int32_t> FrameSheet::s_zoomTable;
bool FrameSheet::s_tintRedChannel = false;
int32_t FrameSheet::s_textWidth = 0;
int32_t FrameSheet::s_textHeight = 0;
int32_t FrameSheet::s_substringStart = -1;
int32_t FrameSheet::s_substringEnd = -1;
Arr<int32_t> FrameSheet::s_iconSizes;
Arr<int32_t> FrameSheet::s_iconFrameCounts;
Arr<int32_t> FrameSheet::s_iconOffsetsX;
int32_t FrameSheet::s_savedPalette = 0;
Arr<int32_t> FrameSheet::s_lineBreaks;
int32_t FrameSheet::s_lineCount = 0;
Ref<String> FrameSheet::s_wrappedText;

const Ref<String>& fontGlyphMap() {
    return u" !\"#$%&'*+,_./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ()-"
           u"\u00C4\u00D6\u00DC\u00DF\u00A1\u00BF\u00C1\u00C0\u00C3\u00C8\u00C9\u00CA"
           u"\u00CE\u00CF\u00CD\u00D3\u00D4\u00D5\u00DA\u00D9\u00D1\u00C7\u00D2"
           u"\u00A9\u011E\u00C2\u00CC\u015E\u0130"_js;
}

// Sets every static back to its start value, so calling it again gives a fresh state; the decode
// buffer is always a new 12288-int array.
void initFrameSheetStatics() {
    static const int32_t zoom[] = {6, 7, 8, 9, 12, 14};
    static const int32_t iconSizes[] = {3, 3, 6, 9, 3, 3, 6, 9, 3, 2};
    static const int32_t iconFrames[] = {5, 1, 16, 1, 6};
    static const int32_t iconOffsets[] = {0, 5, 0, 8, 0};
    FrameSheet::s_decodeBuffer = newIntArray(kDecodeBufferSize);
    FrameSheet::s_zoomCache.reset();
    FrameSheet::s_zoomTable = newTable(zoom);
    FrameSheet::s_tintRedChannel = false;
    FrameSheet::s_textWidth = 0;
    FrameSheet::s_textHeight = 0;
    FrameSheet::s_substringStart = -1;
    FrameSheet::s_substringEnd = -1;
    FrameSheet::s_iconSizes = newTable(iconSizes);
    FrameSheet::s_iconFrameCounts = newTable(iconFrames);
    FrameSheet::s_iconOffsetsX = newTable(iconOffsets);
    FrameSheet::s_savedPalette = 0;
    // Room for 200 line-break entries.
    FrameSheet::s_lineBreaks = newIntArray(200);
    FrameSheet::s_lineCount = 0;
    FrameSheet::s_wrappedText.reset();
    (void)fontGlyphMap();
}

// The call order matches the declarations, and each static is passed with its dump key and its
// field name.
void visitFrameSheetStatics(StaticVisitor& v) {
    v.visitIntArray({"a", "s_decodeBuffer"}, FrameSheet::s_decodeBuffer.get());
    v.visitObjectArray({"I", "s_zoomCache"}, ObjectArrayView(FrameSheet::s_zoomCache));
    v.visitIntArray({"J", "s_zoomTable"}, FrameSheet::s_zoomTable.get());
    v.visitBool({"N", "s_tintRedChannel"}, FrameSheet::s_tintRedChannel);
    v.visitInt({"S", "s_textWidth"}, FrameSheet::s_textWidth);
    v.visitInt({"T", "s_textHeight"}, FrameSheet::s_textHeight);
    v.visitInt({"U", "s_substringStart"}, FrameSheet::s_substringStart);
    v.visitInt({"V", "s_substringEnd"}, FrameSheet::s_substringEnd);
    v.visitIntArray({"W", "s_iconSizes"}, FrameSheet::s_iconSizes.get());
    v.visitIntArray({"X", "s_iconFrameCounts"}, FrameSheet::s_iconFrameCounts.get());
    v.visitIntArray({"Y", "s_iconOffsetsX"}, FrameSheet::s_iconOffsetsX.get());
    v.visitInt({"Z", "s_savedPalette"}, FrameSheet::s_savedPalette);
    v.visitIntArray({"aa", "s_lineBreaks"}, FrameSheet::s_lineBreaks.get());
    v.visitInt({"ab", "s_lineCount"}, FrameSheet::s_lineCount);
    v.visitString({"ac", "s_wrappedText"}, FrameSheet::s_wrappedText.get());
}

FrameSheet::FrameSheet() = default;
FrameSheet::~FrameSheet() = default;

namespace {

// Little-endian reads on the entry bytes; every byte index is checked like a
// Java array access (null data: NullPointerException, outside:
// ArrayIndexOutOfBoundsException).
struct Reader {
    // Refers to the caller's array, so a Reader must not outlive it; p is the next byte index, and
    // every read moves it forward.
    const Arr<int8_t>& data;
    int32_t p;

    int32_t s8() {
        int32_t v = JArray<int8_t>::at(data.get(), p);
        p = iadd(p, 1);
        return v;
    }
    int32_t u8() { return s8() & 0xFF; }
    int32_t u16() {
        int32_t lo = u8();
        int32_t hi = u8();
        // For example, bytes 0xDF 0x03 give 0x03DF = 991, the expected version.
        return lo | (hi << 8);
    }
    // Sign-extends the 16-bit value, so 0xFFFF reads as -1.
    int32_t s16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() {
        uint32_t a = static_cast<uint32_t>(u16());
        uint32_t b = static_cast<uint32_t>(u16());
        // The low half comes first, matching the byte order of u16.
        return a | (b << 16);
    }
    // New byte[n] holding the next n bytes.
    Arr<int8_t> copy(int32_t n) {
        Arr<int8_t> out = newByteArray(n);
        copyInto(out, 0, n);
        return out;
    }
    // Next n bytes into dst at dstPos (both ranges checked first).
    void copyInto(const Arr<int8_t>& dst, int32_t dstPos, int32_t n) {
        arraycopy(data, p, dst, dstPos, n);
        p = iadd(p, n);
    }
};

// Counts how many bits are needed to hold v: 15 gives 4, 16 gives 5, 255 gives 8, and 0 or a
// negative value gives 0.
int32_t bitLength(int32_t v) {
    int32_t bits = 0;
    while (v > 0) {
        ++bits;
        v >>= 1;
    }
    return bits;
}

}  // namespace

void FrameSheet::Load(const Arr<int8_t>& data, int32_t offset) {
    try {
        Reader r{data, offset};
        // A wrong version is only logged, and parsing goes on with the same layout.
        const int32_t version = r.u16();
        if (version != FRAMESHEET_VERSION) System::out->println(u"ERROR: Invalid FrameSheet version !"_js);
        formatFlags = r.u32();
        // The version (2 bytes) and flags (4 bytes) end 6 bytes after offset; the sections start
        // there.
        r.p = iadd(offset, 6);

        // Modules.
        int32_t imageCount = 0;
        // Sections are read in a fixed order: modules, frames, animations, pixels, then PNG. A
        // section whose flag is clear takes no bytes.
        if (formatFlags & FS_MODULES) {
            moduleCount = r.u16();
            const bool withImage = (formatFlags & FS_MODULE_IMAGE) != 0;
            const bool withXY = (formatFlags & FS_MODULE_XY) != 0;
            int32_t largest = 0;
            // With zero modules, no module arrays are allocated.
            if (moduleCount != 0) {
                if (withImage) moduleImage = newByteArray(moduleCount);
                // The image flag alone still allocates moduleX and moduleY; without FS_MODULE_XY
                // they are never filled.
                if (withXY || withImage) {
                    moduleX = newByteArray(moduleCount);
                    moduleY = newByteArray(moduleCount);
                }
                moduleWidth = newByteArray(moduleCount);
                moduleHeight = newByteArray(moduleCount);
                for (int32_t m = 0; m < moduleCount; ++m) {
                    if (withImage) {
                        // Image indices are signed bytes, so a negative one never raises
                        // `largest`.
                        const int32_t idx = r.s8();
                        moduleImage[m] = static_cast<int8_t>(idx);
                        if (idx > largest) largest = idx;
                    }
                    if (withXY) {
                        moduleX[m] = static_cast<int8_t>(r.s8());
                        moduleY[m] = static_cast<int8_t>(r.s8());
                    }
                    moduleWidth[m] = static_cast<int8_t>(r.s8());
                    moduleHeight[m] = static_cast<int8_t>(r.s8());
                }
            }
            // For example, image indices 0, 2 and 1 give 3 images. Without the image flag this is
            // 1, and without modules imageCount stays 0.
            imageCount = largest + 1;
        }

        // Frames.
        if (formatFlags & FS_FRAMES) {
            const bool xy16 = (formatFlags & FS_PART_XY16) != 0;
            const int32_t partCount = r.u16();
            // Each part takes four shorts: module, x, y, flags.
            frameParts = newShortArray(partCount * 4);
            for (int32_t i = 0; i < partCount; ++i) {
                const int32_t module = r.s8();
                // FS_PART_XY16 selects signed 16-bit offsets; otherwise each offset is a signed
                // byte.
                const int32_t px = xy16 ? r.s16() : r.s8();
                const int32_t py = xy16 ? r.s16() : r.s8();
                const int32_t flags = r.s8();
                frameParts[i * 4] = static_cast<int16_t>(module);
                frameParts[i * 4 + 1] = static_cast<int16_t>(px);
                frameParts[i * 4 + 2] = static_cast<int16_t>(py);
                frameParts[i * 4 + 3] = static_cast<int16_t>(flags);
            }
            const int32_t rectCount = r.u16();
            // Rectangles are copied raw, at 4 bytes each.
            if (rectCount != 0) frameRects = r.copy(rectCount * 4);
            const int32_t frameCount = r.u16();
            if (frameCount != 0) {
                framePartCounts = newByteArray(frameCount);
                frameFirstPart = newShortArray(frameCount);
                // One entry more than there are frames, as a running sum. For example, rect counts
                // 2, 0, 3 give 0, 2, 2, 5, and frame f owns entries frameRectStart[f] up to, but
                // not including, frameRectStart[f+1].
                frameRectStart = newShortArray(frameCount + 1);
                for (int32_t f = 0; f < frameCount; ++f) {
                    framePartCounts[f] = static_cast<int8_t>(r.s8());
                    r.s8();  // not used
                    frameFirstPart[f] = static_cast<int16_t>(r.s16());
                    const int32_t rects = r.s8();
                    frameRectStart[f + 1] = static_cast<int16_t>(frameRectStart[f] + rects);
                }
            }
        }

        // Animations.
        if (formatFlags & FS_ANIMS) {
            const int32_t frameRecords = r.u16();
            // Each animation frame record is 5 raw bytes.
            if (frameRecords != 0) animFrames = r.copy(frameRecords * 5);
            const int32_t animCount = r.u16();
            if (animCount != 0) {
                animFrameCounts = newByteArray(animCount);
                animFirstFrame = newShortArray(animCount);
                for (int32_t a = 0; a < animCount; ++a) {
                    animFrameCounts[a] = static_cast<int8_t>(r.s8());
                    r.s8();  // not used
                    animFirstFrame[a] = static_cast<int16_t>(r.s16());
                }
            }
        }

        // Palettes and module pixel data.
        if (formatFlags & FS_PIXELS) {
            const int32_t paletteFormat = r.u16();
            // One palette set per image, so imageCount from the modules section sizes it.
            palettes = newArray<Arr<Arr<int32_t>>>(imageCount);
            std::vector<int32_t> colours(static_cast<size_t>(imageCount), 0);
            for (int32_t j = 0; j < imageCount; ++j) {
                // For each image, a palette count is followed by a colour count, where 0 stands
                // for 256 colours.
                const int32_t count = r.u8();
                int32_t n = r.u8();
                if (n == 0) n = 256;
                colours[static_cast<size_t>(j)] = n;
                // paletteCount becomes the largest palette count over all images.
                if (count > paletteCount) paletteCount = count;
                Arr<Arr<int32_t>> set = newArray<Arr<int32_t>>(count);
                palettes[j] = set;
                for (int32_t k = 0; k < count; ++k) {
                    Arr<int32_t> pal = newIntArray(n);
                    set[k] = pal;
                    // Palettes in any other format stay all zero and take no bytes from the data.
                    if (paletteFormat != PAL_1555) continue;
                    for (int32_t c = 0; c < n; ++c) {
                        const int32_t v = r.u16();
                        // Each 5-bit field moves to the top of an 8-bit channel. For example, v =
                        // 0xFC00 gives red 0xF80000, and bit 15 then adds opaque alpha, giving
                        // 0xFFF80000.
                        int32_t argb = ((v & 0x7C00) << 9) | ((v & 0x03E0) << 6) | ((v & 0x001F) << 3);
                        // With bit 15 clear the entry keeps alpha 0, which marks the sheet as
                        // having alpha.
                        if (v & 0x8000) {
                            argb |= static_cast<int32_t>(0xFF000000u);
                        } else {
                            hasAlpha = true;
                        }
                        pal[c] = argb;
                    }
                    // 0xF800F8 is the expansion of v = 0x7C1F without alpha; it is set again for
                    // each palette read in this format.
                    colourKey = 0xF800F8;
                }
            }
            pixelEncoding = static_cast<int16_t>(r.u16());
            // For each image, the shift is the number of bits needed for colours - 1, and the mask
            // covers those bits. For example, 16 colours give shift 4 and mask 0xF, 256 give 8 and
            // 0xFF, and 1 colour gives 0 and 0.
            if (pixelEncoding == ENC_PACKED_RUNS) {
                packedIndexMask = newIntArray(imageCount);
                packedRunShift = newIntArray(imageCount);
                for (int32_t j = 0; j < imageCount; ++j) {
                    const int32_t bits = bitLength(colours[static_cast<size_t>(j)] - 1);
                    packedRunShift[j] = bits;
                    packedIndexMask[j] = (1 << bits) - 1;
                }
            }
            // The first pass reads only the length fields, skipping the bytes, to record offsets.
            // For example, lengths 10 and 4 give offsets 0 and 10 and a total of 14. The second
            // pass rewinds to `start` and copies the bytes.
            if (moduleCount > 0) {
                // First pass: offsets and total (int arithmetic, as the data
                // declares it); second pass: the bytes.
                moduleDataOffset = newIntArray(moduleCount);
                const int32_t start = r.p;
                int32_t total = 0;
                for (int32_t m = 0; m < moduleCount; ++m) {
                    const int32_t len = r.u16();
                    moduleDataOffset[m] = total;
                    total = iadd(total, len);
                    r.p = iadd(r.p, len);
                }
                moduleData = newByteArray(total);
                r.p = start;
                for (int32_t m = 0; m < moduleCount; ++m) {
                    const int32_t len = r.u16();
                    r.copyInto(moduleData, moduleDataOffset[m], len);
                }
            }
        }

        // One stored PNG with palette chunks.
        if ((formatFlags & (FS_SINGLE_PNG | FS_MODULE_IMAGE)) == FS_SINGLE_PNG) {
            const int32_t len = r.u16();
            moduleData = r.copy(len);
            paletteCount = r.u8();
            pngColourCount = r.u8();
            if (pngColourCount == 0) pngColourCount = 256;
            // Each palette chunk is 4 * colours + 8 bytes, so 16 colours take 72 bytes each.
            pngPaletteChunks = r.copy(paletteCount * (4 * pngColourCount + 8));
        }

        // One stored PNG per image, each with its own palettes.
        if ((formatFlags & (FS_PIXELS | FS_MODULE_IMAGE)) == FS_MODULE_IMAGE) {
            const int32_t images = r.u8();
            // If moduleImages already exists, from an earlier Load on the same sheet, it is kept
            // and refilled.
            if (moduleImages.isNull()) moduleImages = newArray<Arr<Ref<Image>>>(images);
            // A few bytes per palette record decode a whole image again:
            // bound what the sheet decodes in total.
            int64_t decodedPixels = 0;
            // Counts pixels over every decode in this Load; passing 16,777,216 throws, and the
            // catch below keeps the images already stored.
            auto decode = [&decodedPixels](const Arr<int8_t>& png, int32_t len) {
                Ref<Image> image = Image::createImage(png, 0, len);
                decodedPixels += int64_t{image->getWidth()} * image->getHeight();
                if (decodedPixels > kSheetMaxDecodedPixels) throwOutOfMemory();
                return image;
            };
            for (int32_t j = 0; j < images; ++j) {
                const int32_t len = r.u16();
                Arr<int8_t> png = r.copy(len);
                const int32_t count = r.u8();
                // A count of 0 means the PNG is decoded as stored, into a one-entry row.
                if (count == 0) {
                    Arr<Ref<Image>> row = newArray<Ref<Image>>(1);
                    row[0] = decode(png, len);
                    moduleImages[j] = row;
                    continue;
                }
                int32_t n = r.u8();
                if (n == 0) n = 256;
                if (moduleImages[j].isNull()) moduleImages[j] = newArray<Ref<Image>>(count);
                Arr<Ref<Image>> row = moduleImages[j];
                for (int32_t k = 0; k < count; ++k) {
                    // Each palette record overwrites bytes of the same PNG copy in place before it
                    // is decoded. For example, n = 16 writes 52 bytes at 41 and then 20 bytes at
                    // 101.
                    r.copyInto(png, 41, 3 * n + 4);
                    r.copyInto(png, 3 * n + 53, n + 4);
                    row[k] = decode(png, len);
                }
            }
        }
    } catch (const JavaThrow& t) {
        s_loadFailures += 1;
        reportCaughtException(t.exception, u"FrameSheet.Load()"_js);
    }
}

int64_t frameSheetLoadFailures() { return s_loadFailures; }

// Palettes and module images are kept; only the raw data goes.
void FrameSheet::FreeModuleData() {
    moduleData.reset();
    moduleDataOffset.reset();
    if (formatFlags & FS_SINGLE_PNG) pngPaletteChunks.reset();
}

}  // namespace dkv
