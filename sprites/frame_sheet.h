// FrameSheet: one sprite sheet of the game. A sheet holds rectangular pixel
// blocks (modules), frames built from placed modules or nested frames,
// animations built from frames, palettes, and the compressed palette-index
// data of every module (or stored PNG files). It is also the bitmap font.
//
//   Ref<FrameSheet> s = make<FrameSheet>();
//   s->Load(entryBytes, 0);                      // little-endian binary form
//   s->BuildModuleImages(0, 0, -1, -1);          // optional image cache
//   s->PaintAnimFrame(g, anim, frame, x, y, 0, 0, 0);
//
// Load never throws: a damaged entry is loaded as far as it parses and the
// error is logged. Painting and queries raise the runtime's exceptions on bad
// indices, as Java code would.
//
// Code is split by concern: frame_sheet_load.cpp (format, statics),
// frame_sheet_pixels.cpp (decoding, palettes, module images),
// frame_sheet_paint.cpp (queries and painting), frame_sheet_text.cpp (font).
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/object.h"
#include "runtime/string.h"

namespace dkv {

class Graphics;
class Image;
class StaticVisitor;

// ---- binary form ----
inline constexpr int32_t FRAMESHEET_VERSION = 991;

inline constexpr uint32_t FS_MODULES = 0x00000001u;
inline constexpr uint32_t FS_MODULE_XY = 0x00000002u;
inline constexpr uint32_t FS_MODULE_IMAGE = 0x00000004u;
inline constexpr uint32_t FS_FRAMES = 0x00000100u;
inline constexpr uint32_t FS_PART_XY16 = 0x00000400u;
inline constexpr uint32_t FS_ANIMS = 0x00010000u;
inline constexpr uint32_t FS_PIXELS = 0x01000000u;
inline constexpr uint32_t FS_SINGLE_PNG = 0x20000000u;

inline constexpr int32_t PAL_1555 = 0x5515;

inline constexpr int32_t ENC_1BPP = 0x0200;
inline constexpr int32_t ENC_2BPP = 0x0400;
inline constexpr int32_t ENC_4BPP = 0x1600;
inline constexpr int32_t ENC_8BPP = 0x5602;
inline constexpr int32_t ENC_RLE_RUNS = 0x27F1;
inline constexpr int32_t ENC_RLE_LITERALS = 0x56F2;
inline constexpr int32_t ENC_PACKED_RUNS = 0x64F0;

// Part record flag: the part places another frame instead of a module.
inline constexpr int32_t PART_NESTED_FRAME = 0x10;

// Size of the shared decode buffer (pixels).
inline constexpr int32_t kDecodeBufferSize = 12288;

// Most pixels `Load` decodes from one sheet's stored PNGs, over all images
// and palettes (each palette decodes the image again): as many as the
// largest single image, far more than any game sheet holds. Beyond it the
// load fails with OutOfMemoryError instead of taking gigabytes.
inline constexpr int64_t kSheetMaxDecodedPixels = int64_t{1} << 24;

class FrameSheet : public Object {
public:
    FrameSheet();
    ~FrameSheet() override;

    // ---- fields (declaration order) ----
    int32_t moduleCount = 0;
    Arr<int8_t> moduleX, moduleY;                // uint8
    Arr<int8_t> moduleImage;                     // signed image index
    Arr<int8_t> moduleWidth, moduleHeight;       // uint8
    Arr<int8_t> framePartCounts;                 // uint8
    Arr<int16_t> frameFirstPart;
    Arr<int16_t> frameRectStart;                 // frameCount + 1 entries
    Arr<int8_t> frameRects;                      // int8 x, int8 y, uint8 w, uint8 h
    Arr<int16_t> frameParts;                     // module, x, y, flags
    Arr<int8_t> animFrameCounts;                 // uint8
    Arr<int16_t> animFirstFrame;
    Arr<int8_t> animFrames;                      // frame, time, dx, dy, flags
    int32_t cropMode = -1;
    int32_t cropX = -1;
    int32_t cropY = -1;
    bool partFilterOn = false;
    bool alphaEffect = false;
    Arr<int32_t> partFilter;
    Arr<Arr<Arr<int32_t>>> palettes;             // [image][palette][colour] ARGB
    Arr<int8_t> pngPaletteChunks;
    int32_t paletteCount = 0;
    int32_t pngColourCount = 0;
    int32_t currentPalette = 0;
    bool hasAlpha = false;
    uint32_t formatFlags = 0;
    int16_t pixelEncoding = 0;
    Arr<int32_t> packedIndexMask, packedRunShift;
    Arr<int8_t> moduleData;
    Arr<int32_t> moduleDataOffset;
    Arr<Arr<Ref<Image>>> moduleImages;
    int32_t effectValue = 0;
    bool tintEffect = false;
    bool blueTintEffect = false;
    int32_t colourKey = 0;
    bool scaleOn = false;
    int32_t scaleNum = 0;
    int32_t scaleDen = 0;
    int32_t lineSpacing = 4;

    // ---- virtual operations (slot order) ----
    // Parses the binary form at `offset`; failures are logged and swallowed,
    // keeping what was parsed before them.
    virtual void Load(const Arr<int8_t>& data, int32_t offset);
    // Drops moduleData and moduleDataOffset (and the PNG palette chunks in
    // the single-PNG form).
    virtual void FreeModuleData();
    virtual void BuildModuleImages(int32_t palette, int32_t firstModule, int32_t lastModule,
                                   int32_t copyFromPalette);
    // `source` (may be null) supplies the alpha of each pixel through the
    // lowest byte of its own decoded colour.
    virtual void BuildModuleImagesFrom(const Ref<FrameSheet>& source, int32_t palette, int32_t firstModule,
                                       int32_t lastModule, int32_t copyFromPalette);
    virtual int32_t GetAnimFrameTime(int32_t anim, int32_t animFrame, int32_t shift);
    virtual int32_t GetAnimFrameCount(int32_t anim);
    virtual int32_t GetFramePartX(int32_t frame, int32_t part);
    virtual int32_t GetFramePartY(int32_t frame, int32_t part);
    virtual int32_t GetFramePartWidth(int32_t frame, int32_t part);
    virtual int32_t GetFramePartHeight(int32_t frame, int32_t part);
    // Rectangles are {left, top, right, bottom}; rectIndex -1 is the bounding
    // box of the frame origin and every part.
    virtual void GetAnimFrameRect(const Arr<int32_t>& rect, int32_t anim, int32_t animFrame, int32_t rectIndex,
                                  int32_t flags, int32_t x, int32_t y);
    virtual void GetFrameRect(const Arr<int32_t>& rect, int32_t frame, int32_t rectIndex, int32_t flags, int32_t x,
                              int32_t y);
    virtual void GetFramePartRect(const Arr<int32_t>& rect, int32_t frame, int32_t part);
    virtual void GetModuleRect(const Arr<int32_t>& rect, int32_t module);
    virtual void PaintAnimFrame(const Ref<Graphics>& g, int32_t anim, int32_t animFrame, int32_t x, int32_t y,
                                int32_t flags, int32_t hx, int32_t hy);
    virtual void PaintFrame(const Ref<Graphics>& g, int32_t frame, int32_t x, int32_t y, int32_t flags, int32_t hx,
                            int32_t hy);
    virtual void PaintFramePart(const Ref<Graphics>& g, int32_t frame, int32_t part, int32_t x, int32_t y,
                                int32_t flags, int32_t hx, int32_t hy);
    virtual void BuildZoomCache();
    virtual void PaintModule(const Ref<Graphics>& g, int32_t module, int32_t x, int32_t y, int32_t flags);
    // Decodes into s_decodeBuffer (valid until the next decode); null when
    // the module cannot be decoded.
    virtual Arr<int32_t> DecodeImage(int32_t module, int32_t flags);
    virtual Arr<int32_t> DecodePixels(const Arr<int32_t>& buffer, int32_t module, int32_t flags);
    virtual void SetScale(int32_t num, int32_t den);
    virtual void ClearScale();
    virtual int32_t MeasureString(const Ref<String>& text);
    virtual void DrawString(const Ref<Graphics>& g, const Ref<String>& text, int32_t x, int32_t y, int32_t anchor);
    virtual void WrapText(const Ref<String>& text, int32_t width);
    virtual int32_t DrawPage(const Ref<Graphics>& g, const Ref<String>& text, int32_t x, int32_t y, int32_t anchor,
                             int32_t width, int32_t startLine, int32_t maxLines);

    // ---- non-virtual class operations ----
    // Recolours palette `palette` of image 0: each entry except the magenta
    // key becomes rgb with the entry's old blue value as alpha.
    static void SetPaletteColor(const Ref<FrameSheet>& sheet, int32_t palette, int32_t rgb);
    // Limits the alpha of palette `palette` of image 0 (key excepted) to `alpha`.
    static void SetPaletteAlpha(const Ref<FrameSheet>& sheet, int32_t palette, int32_t alpha);
    // Nearest-neighbour resize (alpha kept).
    static Ref<Image> ScaleImage(const Ref<Image>& image, int32_t width, int32_t height);
    // moduleImages[palette][0] := the image of the whole stored PNG.
    Ref<Image> ModuleImageFromPng(int32_t palette);
    // Glyph number of a UTF-16 character in the font, or -1.
    static int32_t FontGlyphIndex(char16_t ch);

    // ---- class statics (dump keys after "d.") ----
    static Arr<int32_t> s_decodeBuffer;      // a
    static Arr<Ref<Image>> s_zoomCache;      // I
    static Arr<int32_t> s_zoomTable;         // J
    static bool s_tintRedChannel;            // N
    static int32_t s_textWidth;              // S
    static int32_t s_textHeight;             // T
    static int32_t s_substringStart;         // U
    static int32_t s_substringEnd;           // V
    static Arr<int32_t> s_iconSizes;         // W
    static Arr<int32_t> s_iconFrameCounts;   // X
    static Arr<int32_t> s_iconOffsetsX;      // Y
    static int32_t s_savedPalette;           // Z
    static Arr<int32_t> s_lineBreaks;        // aa
    static int32_t s_lineCount;              // ab
    static Ref<String> s_wrappedText;        // ac

private:
    // Image index of a module for palette lookup (0 without FS_MODULE_IMAGE).
    int32_t imageOfModule(int32_t module);
    // True in the per-image stored-PNG form (cache laid out [image][palette]).
    bool cacheByImage() const {
        return (formatFlags & FS_MODULE_IMAGE) != 0 && (formatFlags & FS_PIXELS) == 0;
    }
    // Advance of a character in the font (measure and wrap).
    int32_t glyphAdvance(int32_t glyph);
};

// Class initialiser: start values of the statics above and the glyph map.
void initFrameSheetStatics();
// Walks the statics above in declaration order under their dump keys.
void visitFrameSheetStatics(StaticVisitor& v);
// The font's character map (one pooled literal; index = glyph number).
const Ref<String>& fontGlyphMap();

}  // namespace dkv
