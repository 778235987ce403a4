// Loading the binary sprite sheet form: sections, flags, palettes, stored
// PNG forms and damaged entries.
#include <gtest/gtest.h>

#include "runtime/midp/image.h"
#include "sprites/frame_sheet.h"
#include "tests/sprites/png_bytes.h"
#include "tests/sprites/sheet_bytes.h"
#include "tests/support/fake_host.h"

namespace dkv::test {
namespace {

// Each test starts from an empty fake-host log and freshly set sheet statics, so log assertions
// see only that test's output.
class SheetFormat : public ::testing::Test {
protected:
    void SetUp() override {
        resetFakeHost();
        initFrameSheetStatics();
    }
    // Counts exact matches only; a line with extra text does not count.
    static int countLines(const std::string& text) {
        int n = 0;
        for (const std::string& l : fakeHost().logLines) n += (l == text);
        return n;
    }
};

// Two modules, one frame of two parts and a rectangle, one animation.
SheetDef smallSheet() {
    SheetDef d;
    // Widths 2 and 1 with data {1, 2} and {3}: moduleData is 3 bytes and module 1 starts at offset
    // 2.
    d.modules = {{2, 1, {1, 2}}, {1, 1, {3}}};
    // The loader keeps four values per part (index, x, y, flags), so two parts give 8 entries: x =
    // 3 at [1], y = -4 at [2] and the second part's flags 0x01 at [7].
    d.frames = {{{{0, 3, -4, 0}, {1, -1, 2, 0x01}}, {{-2, -3, 10, 12}}}};
    // Two animation records of five bytes each give animFrames length 10.
    d.anims = {{{0, 5, 1, -1, 0}, {0, 7, 0, 0, 0x02}}};
    d.palettes = {{{0x7C1F, 0x8000 | 0x7C00, 0x8000 | 0x03E0, 0x8000 | 0x001F}}};
    d.encoding = ENC_8BPP;
    return d;
}

TEST_F(SheetFormat, OtherVersionLogsOneLineAndLoadsEverything) {
    // Whichever of the two is not FRAMESHEET_VERSION must log exactly one line and still load
    // every section.
    for (int version : {990, 991}) {
        resetFakeHost();
        SheetDef d = smallSheet();
        d.version = version;
        Ref<FrameSheet> s = d.load();
        const int expectedLines = version == FRAMESHEET_VERSION ? 0 : 1;
        ASSERT_EQ(static_cast<int>(fakeHost().logLines.size()), expectedLines) << version;
        if (expectedLines) {
            EXPECT_EQ(fakeHost().logLines[0], "ERROR: Invalid FrameSheet version !");
        }
        EXPECT_EQ(s->formatFlags, FS_MODULES | FS_FRAMES | FS_ANIMS | FS_PIXELS);
        EXPECT_EQ(s->moduleCount, 2);
        EXPECT_EQ(s->moduleWidth[0], 2);
        EXPECT_EQ(s->frameParts->length, 8);
        EXPECT_EQ(s->frameParts[1], 3);
        EXPECT_EQ(s->frameParts[2], -4);
        EXPECT_EQ(s->frameParts[7], 1);
        // Frame 0 has one rectangle, so the entry after it starts at 1.
        EXPECT_EQ(s->frameRectStart[1], 1);
        EXPECT_EQ(s->animFrameCounts[0], 2);
        EXPECT_EQ(s->animFrames->length, 10);
        EXPECT_EQ(s->pixelEncoding, ENC_8BPP);
        ASSERT_FALSE(s->moduleData.isNull());
        EXPECT_EQ(s->moduleData->length, 3);
        EXPECT_EQ(s->moduleDataOffset[1], 2);
        EXPECT_EQ(s->moduleData[2], 3);
        // Untouched state of a new sheet.
        EXPECT_EQ(s->cropMode, -1);
        EXPECT_EQ(s->lineSpacing, 4);
        EXPECT_TRUE(s->moduleX.isNull());
        // Neither FS_MODULE_XY nor FS_MODULE_IMAGE is set and no images were built, so both stay
        // null.
        EXPECT_TRUE(s->moduleImages.isNull());
    }
}

TEST_F(SheetFormat, Colour1555BecomesArgb) {
    struct Case {
        int c;
        uint32_t argb;
        bool alpha;
    };
    // Each case gives the stored colour, its ARGB form and the expected hasAlpha, which is set
    // when bit 15 is clear. With 1-5-5-5 palettes colourKey is 0xF800F8 in every case.
    const Case cases[] = {
        {0xFC1F, 0xFFF800F8u, false},  // opaque magenta: the key colour in its low 24 bits
        {0x7FFF, 0x00F8F8F8u, true},   // clear bit 15: alpha 0
        {0x7C1F, 0x00F800F8u, true},   // the transparent key itself
        {0x8000 | 0x03E0, 0xFF00F800u, false},
        {0x8421, 0xFF080808u, false},
    };
    for (const Case& k : cases) {
        SheetDef d;
        d.flags = FS_MODULES | FS_PIXELS;
        d.palettes = {{{k.c}}};
        Ref<FrameSheet> s = d.load();
        // Cast to unsigned so opaque colours compare against the uint32_t literals.
        EXPECT_EQ(static_cast<uint32_t>(s->palettes[0][0][0]), k.argb) << std::hex << k.c;
        EXPECT_EQ(s->hasAlpha, k.alpha) << std::hex << k.c;
        EXPECT_EQ(s->colourKey, 0xF800F8);
    }
    EXPECT_TRUE(fakeHost().logLines.empty());
}

TEST_F(SheetFormat, OtherPaletteFormatReadsNoColours) {
    SheetDef d;
    d.flags = FS_MODULES | FS_PIXELS;
    // An unknown format stores counts but no colours: two palettes of three entries are allocated
    // and stay 0, and colourKey is 0.
    d.paletteFormat = 0x1234;
    d.palettes = {{{0, 0, 0}, {0, 0, 0}}};
    d.encoding = ENC_4BPP;
    Ref<FrameSheet> s = d.load();
    EXPECT_TRUE(fakeHost().logLines.empty());
    EXPECT_EQ(s->paletteCount, 2);
    EXPECT_EQ(s->palettes[0][1]->length, 3);
    EXPECT_EQ(s->palettes[0][1][2], 0);
    EXPECT_EQ(s->colourKey, 0);
    EXPECT_EQ(s->pixelEncoding, ENC_4BPP);
}

TEST_F(SheetFormat, PackedRunMaskAndShiftFollowColourCount) {
    struct Case {
        int colours;  // as stored: 0 means 256
        int mask, shift;
    };
    // The mask is the colour count rounded up to a power of two, minus one, and the shift is its
    // bit count: 17 gives 31 and 5, 1 gives 0 and 0, and a stored 0 (256) gives 255 and 8.
    const Case cases[] = {{0, 255, 8}, {1, 0, 0}, {2, 1, 1}, {4, 3, 2}, {16, 15, 4}, {17, 31, 5}};
    for (const Case& k : cases) {
        SheetDef d;
        d.flags = FS_MODULES | FS_PIXELS;
        d.encoding = ENC_PACKED_RUNS;
        const int n = k.colours == 0 ? 256 : k.colours;
        // Each palette is n opaque black entries; the count byte is written as n & 0xFF.
        d.palettes = {{std::vector<int>(static_cast<size_t>(n), 0x8000)}};
        Ref<FrameSheet> s = d.load();
        EXPECT_EQ(s->palettes[0][0]->length, n);
        EXPECT_EQ(s->packedIndexMask[0], k.mask) << k.colours;
        EXPECT_EQ(s->packedRunShift[0], k.shift) << k.colours;
    }
    EXPECT_TRUE(fakeHost().logLines.empty());
}

TEST_F(SheetFormat, ImageCountIsLargestSignedIndexPlusOne) {
    struct Case {
        std::vector<int> indices;
        int images;
    };
    // Image bytes are read as signed, so 0x80 and 0xFF count as negative: {0, 0x80, 0xFF} yields
    // one image and {0x81, 1} yields two.
    const Case cases[] = {{{0, 2, 1}, 3}, {{0, 0x80, 0xFF}, 1}, {{0x81, 1}, 2}};
    for (const Case& k : cases) {
        SheetDef d;
        d.flags = FS_MODULES | FS_MODULE_IMAGE | FS_PIXELS;
        for (int i : k.indices) d.modules.push_back({1, 1, {0}, i});
        // One palette per image, matching the image count the loader derives from the module
        // bytes.
        d.palettes.assign(static_cast<size_t>(k.images), {{0x8000 | 0x1F}});
        Ref<FrameSheet> s = d.load();
        EXPECT_TRUE(fakeHost().logLines.empty());
        EXPECT_EQ(s->palettes->length, k.images);
        EXPECT_EQ(s->moduleImage[1], static_cast<int8_t>(k.indices[1]));
        EXPECT_FALSE(s->moduleX.isNull());  // allocated with the image flag, filled only with 0x2
        // Each module holds one data byte, so the last module's offset equals its index.
        EXPECT_EQ(s->moduleDataOffset[static_cast<int32_t>(k.indices.size()) - 1],
                  static_cast<int32_t>(k.indices.size()) - 1);
    }
}

TEST_F(SheetFormat, PartOffsetsEightOrSixteenBit) {
    for (bool wide : {false, true}) {
        SheetDef d = smallSheet();
        // -300 only fits the 16-bit form; the 8-bit form writes -2 as FE and must read it back
        // sign-extended.
        d.flags |= wide ? FS_PART_XY16 : 0;
        d.frames[0].parts[0] = {0, -2, wide ? -300 : 100, 0};
        Ref<FrameSheet> s = d.load();
        EXPECT_TRUE(fakeHost().logLines.empty());
        EXPECT_EQ(s->frameParts[1], -2);
        EXPECT_EQ(s->frameParts[2], wide ? -300 : 100);
        // The second part's x sits at [5], which confirms the reader stayed aligned after the
        // first record's width changed.
        EXPECT_EQ(s->frameParts[5], -1);
    }
}

TEST_F(SheetFormat, TenBitIndicesAndRectangleStarts) {
    SheetDef d = smallSheet();
    // Index 0x2C5 with flags 0x13 stores bytes C5 and 0x13 | 2<<6 = 0x93. Frame 1 has no parts or
    // rectangles, and frame 2 has one of each.
    d.frames = {{{{0x2C5, 0, 0, 0x10 | 0x3}}, {{1, 2, 3, 4}, {5, 6, 7, 8}}},
                {{}, {}},
                {{{1, 0, 0, 0}}, {{9, 9, 9, 9}}}};
    d.anims = {{{0x305, 1, 0, 0, 0x01}}};
    Ref<FrameSheet> s = d.load();
    // Part: index byte sign-extended, bits 8-9 in the flags byte.
    EXPECT_EQ(s->frameParts[0], static_cast<int16_t>(static_cast<int8_t>(0xC5)));
    EXPECT_EQ(s->frameParts[3], static_cast<int16_t>(static_cast<int8_t>(0x93)));
    // Rebuilding the index: (0x93 & 0xC0) << 2 = 0x200, OR 0xC5 gives 0x2C5; the sign extension
    // does not touch these bits.
    EXPECT_EQ(((s->frameParts[3] & 0xC0) << 2) | (s->frameParts[0] & 0xFF), 0x2C5);
    // One entry more than the three frames, holding running sums of rectangle counts: 0, 2, 2, 3.
    EXPECT_EQ(s->frameRectStart->length, 4);
    EXPECT_EQ(s->frameRectStart[0], 0);
    EXPECT_EQ(s->frameRectStart[1], 2);
    EXPECT_EQ(s->frameRectStart[2], 2);
    EXPECT_EQ(s->frameRectStart[3], 3);
    EXPECT_EQ(s->frameFirstPart[2], 1);
    EXPECT_EQ(s->framePartCounts[1], 0);
    // Flags 0x01 plus (0x305 >> 8 & 3) << 6 = 0xC0 gives 0xC1 in the record's fifth byte.
    EXPECT_EQ(s->animFrames[4] & 0xFF, 0xC1);
}

TEST_F(SheetFormat, PixelsWithoutModulesReadNoPalettesOrData) {
    SheetDef d;
    d.flags = FS_PIXELS;
    // Without FS_MODULES only the palette format and encoding are written, so no palettes or
    // module data are read.
    d.encoding = ENC_RLE_RUNS;
    Ref<FrameSheet> s = d.load();
    EXPECT_TRUE(fakeHost().logLines.empty());
    EXPECT_EQ(s->palettes->length, 0);
    EXPECT_EQ(s->pixelEncoding, ENC_RLE_RUNS);
    EXPECT_TRUE(s->moduleData.isNull());
    EXPECT_EQ(s->moduleCount, 0);
}

TEST_F(SheetFormat, EntryCutInsideFramesStaysPartlyLoaded) {
    SheetDef d = smallSheet();
    std::vector<uint8_t> full = d.bytes().b;
    // header 6 + module count 2 + 2 modules x 2 + part count 2 + first part (4) + 1 byte of the second
    const size_t cut = 6 + 2 + 4 + 2 + 4 + 1;
    Bytes b;
    b.b.assign(full.begin(), full.begin() + static_cast<long>(cut));
    Ref<FrameSheet> s = make<FrameSheet>();
    s->Load(b.array(), 0);
    // A truncated read is reported as two lines: the Load error, then the exception text.
    ASSERT_EQ(fakeHost().logLines.size(), 2u);
    EXPECT_EQ(fakeHost().logLines[0], "ERROR: FrameSheet.Load()");
    // The 19-byte entry is read at index 19, the first byte past the cut.
    EXPECT_EQ(fakeHost().logLines[1], "exception: java.lang.ArrayIndexOutOfBoundsException: 19 (length 19)");
    // Sections read before the cut keep their values: frameParts is allocated with the first
    // record filled and the second still zero, while later arrays stay null.
    EXPECT_EQ(s->moduleCount, 2);
    EXPECT_EQ(s->moduleWidth[1], 1);
    ASSERT_FALSE(s->frameParts.isNull());
    EXPECT_EQ(s->frameParts[1], 3);  // first part record in place
    EXPECT_EQ(s->frameParts[5], 0);  // second not
    EXPECT_TRUE(s->framePartCounts.isNull());
    EXPECT_TRUE(s->animFrames.isNull());
    EXPECT_TRUE(s->palettes.isNull());
}

TEST_F(SheetFormat, DamagedEntriesNeverEscapeLoad) {
    // Every prefix of a valid sheet, and a null array, loads with at most one report.
    std::vector<uint8_t> full = smallSheet().bytes().b;
    // Every length from 0 up to one byte short must give exactly one Load error line.
    for (size_t n = 0; n < full.size(); ++n) {
        resetFakeHost();
        Bytes b;
        b.b.assign(full.begin(), full.begin() + static_cast<long>(n));
        Ref<FrameSheet> s = make<FrameSheet>();
        s->Load(b.array(), 0);
        EXPECT_EQ(countLines("ERROR: FrameSheet.Load()"), 1) << n;
    }
    resetFakeHost();
    Ref<FrameSheet> s = make<FrameSheet>();
    // A null array is reported as a null pointer and leaves flags and module count at 0.
    s->Load(nullptr, 0);
    ASSERT_EQ(fakeHost().logLines.size(), 2u);
    EXPECT_EQ(fakeHost().logLines[1], "exception: java.lang.NullPointerException");
    EXPECT_EQ(s->formatFlags, 0u);
    EXPECT_EQ(s->moduleCount, 0);
    // An offset inside the array.
    resetFakeHost();
    Bytes shifted;
    // Two leading bytes before the sheet; loading at offset 2 must read it as if it started there.
    shifted.u8(0xAA).u8(0xBB).raw(full);
    s = make<FrameSheet>();
    s->Load(shifted.array(), 2);
    EXPECT_TRUE(fakeHost().logLines.empty());
    EXPECT_EQ(s->moduleData->length, 3);
}

TEST_F(SheetFormat, ModuleLengthsOverflowingTheEntryAreReported) {
    SheetDef d = smallSheet();
    // 40000 still fits the u16 length field. Dropping 100 bytes shortens the second module's data
    // and removes the third module's length and byte, and moduleData must stay null.
    d.modules[1].data.assign(40000, 7);
    d.modules.push_back({1, 1, {1}});
    std::vector<uint8_t> full = d.bytes().b;
    full.resize(full.size() - 100);  // the third module's length lies beyond the end
    Bytes b;
    b.b = full;
    Ref<FrameSheet> s = make<FrameSheet>();
    s->Load(b.array(), 0);
    EXPECT_EQ(countLines("ERROR: FrameSheet.Load()"), 1);
    EXPECT_TRUE(s->moduleData.isNull());
}

// Palettes for the stored PNG tests: two colours, two palettes.
const std::vector<Rgba> kPalA = {{10, 20, 30, 255}, {200, 100, 50, 128}};
const std::vector<Rgba> kPalB = {{1, 2, 3, 255}, {90, 80, 70, 255}};
// Packs alpha, red, green, blue the way the expected Image pixels hold them.
uint32_t argbOf(const Rgba& c) {
    return (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
}

TEST_F(SheetFormat, PngPerImageGetsEachPalettePatched) {
    const std::vector<uint8_t> indices = {0, 1, 1, 0, 1, 1};
    // The stored file carries palette A; the sheet patches in A, then B.
    std::vector<uint8_t> png = palettePng(3, 2, indices, kPalA);
    SheetDef d;
    // FS_PIXELS is left out so bytes() stops after the modules and the stored-PNG section can be
    // appended by hand.
    d.flags = FS_MODULES | FS_MODULE_IMAGE | FS_MODULE_XY;
    d.modules = {{3, 2, {}, 0, 0, 0}, {1, 1, {}, 1, 0, 0}};
    Bytes b = d.bytes();
    // Image count 2. Image 0 is stored with a palette count of 2, a colour count of 2, and patches
    // B then A; image 1 has a palette count of 0 and no patches.
    b.u8(2);
    b.u16(static_cast<int>(png.size())).raw(png).u8(2).u8(2).raw(palettePatch(kPalB)).raw(palettePatch(kPalA));
    b.u16(static_cast<int>(png.size())).raw(png).u8(0);
    Ref<FrameSheet> s = make<FrameSheet>();
    s->Load(b.array(), 0);
    ASSERT_TRUE(fakeHost().logLines.empty()) << fakeHost().logLines[0];
    ASSERT_EQ(s->moduleImages->length, 2);
    ASSERT_EQ(s->moduleImages[0]->length, 2);
    ASSERT_EQ(s->moduleImages[1]->length, 1);
    // Image 0 gets one Image per patch, in patch order, so slot 0 uses B and slot 1 uses A.
    const std::vector<Rgba>* pals[] = {&kPalB, &kPalA};
    for (int k = 0; k < 2; ++k) {
        Ref<Image> img = s->moduleImages[0][k];
        ASSERT_EQ(img->getWidth(), 3);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(img->pixels[size_t(i)], argbOf((*pals[k])[indices[size_t(i)]])) << k << " " << i;
    }
    // With no patches, image 1 is a single Image in the PNG's own palette A.
    EXPECT_EQ(s->moduleImages[1][0]->pixels[1], argbOf(kPalA[1]));
}

TEST_F(SheetFormat, SinglePngPatchGivesPaletteKColours) {
    const std::vector<uint8_t> indices = {1, 0, 0, 1};
    std::vector<uint8_t> png = palettePng(2, 2, indices, kPalA);
    SheetDef d;
    // With FS_SINGLE_PNG there is no image-count byte. Patches are kept raw until
    // BuildModuleImages: (3n+4)+(n+4) = 16 bytes per palette for n = 2, 32 in all.
    d.flags = FS_MODULES | FS_SINGLE_PNG;
    d.modules = {{2, 2, {}}};
    Bytes b = d.bytes();
    b.u16(static_cast<int>(png.size())).raw(png).u8(2).u8(2).raw(palettePatch(kPalA)).raw(palettePatch(kPalB));
    Ref<FrameSheet> s = make<FrameSheet>();
    s->Load(b.array(), 0);
    ASSERT_TRUE(fakeHost().logLines.empty());
    EXPECT_EQ(s->paletteCount, 2);
    EXPECT_EQ(s->pngColourCount, 2);
    EXPECT_EQ(s->pngPaletteChunks->length, 2 * (4 * 2 + 8));
    // Palette 1 is built before palette 0; each must land in moduleImages at its own palette
    // number.
    s->BuildModuleImages(1, 0, -1, -1);
    s->BuildModuleImages(0, 0, -1, -1);
    ASSERT_EQ(s->moduleImages->length, 2);
    for (int k = 0; k < 2; ++k) {
        const std::vector<Rgba>& pal = k == 0 ? kPalA : kPalB;
        Ref<Image> img = s->moduleImages[k][0];
        for (int i = 0; i < 4; ++i) EXPECT_EQ(img->pixels[size_t(i)], argbOf(pal[indices[size_t(i)]])) << k;
    }
    // Freeing drops moduleData and the raw patches but keeps the images already built.
    s->FreeModuleData();
    EXPECT_TRUE(s->moduleData.isNull());
    EXPECT_TRUE(s->pngPaletteChunks.isNull());
    EXPECT_FALSE(s->moduleImages[1][0].isNull());
}

TEST_F(SheetFormat, DamagedStoredPngIsReported) {
    std::vector<uint8_t> png = palettePng(2, 1, {0, 1}, kPalA);
    // Offset 20 is 8 signature bytes, plus 8 length and type bytes, plus 4 width bytes: the top
    // byte of the height.
    png[20] ^= 0x40;  // IHDR data no longer matches its CRC / size
    SheetDef d;
    d.flags = FS_MODULES | FS_MODULE_IMAGE;
    d.modules = {{2, 1, {}}};
    Bytes b = d.bytes();
    // One image, its PNG, then a palette count of 0.
    b.u8(1).u16(static_cast<int>(png.size())).raw(png).u8(0);
    Ref<FrameSheet> s = make<FrameSheet>();
    s->Load(b.array(), 0);
    EXPECT_EQ(countLines("ERROR: FrameSheet.Load()"), 1);
    ASSERT_FALSE(s->moduleImages.isNull());
    // The list of images is allocated, but the damaged PNG's slot stays null.
    EXPECT_TRUE(s->moduleImages[0].isNull());
}

}  // namespace
}  // namespace dkv::test
