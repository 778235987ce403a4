// Decoding module pixels: the seven encodings, mirroring, effects, bounds;
// palette recolouring, module images, zoom cache and nearest-neighbour scaling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/midp/image.h"
#include "sprites/frame_sheet.h"
#include "tests/sprites/sheet_bytes.h"
#include "tests/support/fake_host.h"

namespace dkv::test {
namespace {

// Each test starts from a reset fake host, so the log is empty, and from fresh frame-sheet
// statics, such as the shared decode buffer, the red-channel flag and the zoom cache.
class SheetPixels : public ::testing::Test {
protected:
    void SetUp() override {
        resetFakeHost();
        initFrameSheetStatics();
    }
};

// Distinct opaque colour for palette index i (up to 1024 entries).
int colour1555(int i) { return 0x8000 | i; }

// Builds a sheet with one palette and one w x h module. Palette entry i is colour1555(i), so every
// decoded pixel shows which index it came from. Loading goes through SheetDef::load, and tests
// check the fake host log for load errors.
Ref<FrameSheet> oneModule(int encoding, int colours, int w, int h, std::vector<uint8_t> data) {
    SheetDef d;
    d.flags = FS_MODULES | FS_PIXELS;
    d.encoding = encoding;
    std::vector<int> pal;
    for (int i = 0; i < colours; ++i) pal.push_back(colour1555(i));
    d.palettes = {{pal}};
    d.modules = {{w, h, std::move(data)}};
    return d.load();
}

// Each case lists palette indices in row-major order. Bits are read most significant first and
// carry on across rows without padding: 0xC8 = 11001000 at width 3 gives rows 110 and 010. In
// packed runs, the low bits hold the index and the rest hold count minus one. With 4 colours, 0x0E
// gives index 2 and count 3 + 1 = 4. With 16 colours, 0x4A gives index 10 and count 5. With 1
// colour, 0x02 gives index 0 and count 3.
TEST_F(SheetPixels, DecodeVectors) {
    struct Case {
        const char* name;
        int encoding, colours, w, h;
        std::vector<uint8_t> data;
        std::vector<int> indices;
    };
    const Case cases[] = {
        {"1bpp", ENC_1BPP, 2, 8, 1, {0xA5}, {1, 0, 1, 0, 0, 1, 0, 1}},
        {"1bpp two rows", ENC_1BPP, 2, 3, 2, {0xC8}, {1, 1, 0, 0, 1, 0}},
        {"2bpp", ENC_2BPP, 4, 4, 1, {0x1B}, {0, 1, 2, 3}},
        {"2bpp partial group", ENC_2BPP, 4, 3, 2, {0xE4, 0x5F}, {3, 2, 1, 0, 1, 1}},
        {"4bpp", ENC_4BPP, 16, 3, 1, {0xA5, 0x3C}, {10, 5, 3}},
        {"8bpp", ENC_8BPP, 256, 2, 2, {0, 255, 7, 128}, {0, 255, 7, 128}},
        {"rle runs", ENC_RLE_RUNS, 4, 4, 1, {0x83, 0x02, 0x01}, {2, 2, 2, 1}},
        {"rle empty run", ENC_RLE_RUNS, 4, 1, 1, {0x80, 0x05, 0x03}, {3}},
        {"rle literals", ENC_RLE_LITERALS, 8, 5, 1, {0x82, 0x04, 0x05, 0x03, 0x07}, {4, 5, 7, 7, 7}},
        {"rle literals empty run", ENC_RLE_LITERALS, 8, 1, 1, {0x00, 0x09, 0x01, 0x02}, {2}},
        {"packed 4", ENC_PACKED_RUNS, 4, 4, 1, {0x0E}, {2, 2, 2, 2}},
        {"packed 4 two bytes", ENC_PACKED_RUNS, 4, 3, 2, {0x0E, 0x07}, {2, 2, 2, 2, 3, 3}},
        {"packed 256", ENC_PACKED_RUNS, 256, 2, 1, {0xFF, 0x00}, {255, 0}},
        {"packed 1", ENC_PACKED_RUNS, 1, 3, 1, {0x02}, {0, 0, 0}},
        {"packed 16", ENC_PACKED_RUNS, 16, 5, 1, {0x4A}, {10, 10, 10, 10, 10}},
    };
    for (const Case& k : cases) {
        Ref<FrameSheet> s = oneModule(k.encoding, k.colours, k.w, k.h, k.data);
        // Valid module data must load without any log line.
        ASSERT_TRUE(fakeHost().logLines.empty()) << k.name;
        Arr<int32_t> px = s->DecodeImage(0, 0);
        // DecodeImage hands back the shared static buffer rather than a new array, so the next
        // decode overwrites its contents.
        ASSERT_EQ(px.get(), FrameSheet::s_decodeBuffer.get()) << k.name;
        for (size_t i = 0; i < k.indices.size(); ++i)
            EXPECT_EQ(px[static_cast<int32_t>(i)], argbOf1555(colour1555(k.indices[i]))) << k.name << " pixel " << i;
    }
}

// Run header 0x90 asks for 16 pixels of index 1 in a 2 x 1 module. The run is cut at the module's
// end, so slots 2..19 keep the sentinel.
TEST_F(SheetPixels, RunsNeverSpillPastTheModule) {
    Ref<FrameSheet> s = oneModule(ENC_RLE_RUNS, 4, 2, 1, {0x90, 0x01});
    Arr<int32_t> buf = newIntArray(20);
    for (int i = 0; i < 20; ++i) buf[i] = 0x12345678;
    // Given a caller's buffer, DecodePixels writes into it and returns that same array.
    ASSERT_EQ(s->DecodePixels(buf, 0, 0).get(), buf.get());
    EXPECT_EQ(buf[1], argbOf1555(colour1555(1)));
    for (int i = 2; i < 20; ++i) EXPECT_EQ(buf[i], 0x12345678) << i;
    // A caller's buffer exactly the module's size is enough.
    Arr<int32_t> exact = newIntArray(2);
    EXPECT_NO_THROW(s->DecodePixels(exact, 0, 0));
    // One smaller raises like an array store.
    Arr<int32_t> small = newIntArray(1);
    // The run stores into slot 1, so a one-slot buffer fails there with the text a Java array
    // store would give.
    try {
        s->DecodePixels(small, 0, 0);
        FAIL();
    } catch (const JavaThrow& t) {
        EXPECT_EQ(exceptionText(t), "java.lang.ArrayIndexOutOfBoundsException: 1 (length 1)");
    }
}

// Each expected message names the array that overran. Index 4 overruns the 4-entry palette. Byte 2
// overruns 2 data bytes. Run 0x81 has no value byte. In the last case, the zero-length runs leave
// 3 pixels unfilled, so reading goes past all 4 bytes.
TEST_F(SheetPixels, BadIndexAndShortDataRaise) {
    struct Case {
        const char* name;
        int encoding, colours, w, h;
        std::vector<uint8_t> data;
        const char* text;
    };
    const Case cases[] = {
        {"index beyond palette", ENC_8BPP, 4, 2, 1, {1, 4}, "java.lang.ArrayIndexOutOfBoundsException: 4 (length 4)"},
        {"data cut short", ENC_8BPP, 4, 3, 1, {1, 2}, "java.lang.ArrayIndexOutOfBoundsException: 2 (length 2)"},
        {"run data cut short", ENC_RLE_RUNS, 4, 3, 1, {0x81}, "java.lang.ArrayIndexOutOfBoundsException: 1 (length 1)"},
        {"empty runs to the end", ENC_RLE_LITERALS, 4, 3, 1, {0, 1, 0, 1},
         "java.lang.ArrayIndexOutOfBoundsException: 4 (length 4)"},
    };
    for (const Case& k : cases) {
        Ref<FrameSheet> s = oneModule(k.encoding, k.colours, k.w, k.h, k.data);
        try {
            s->DecodeImage(0, 0);
            ADD_FAILURE() << k.name;
        } catch (const JavaThrow& t) {
            EXPECT_EQ(exceptionText(t), k.text) << k.name;
        }
    }
}

// The size limit is the shared buffer's 12288 entries even when the caller passes a larger buffer.
// 111 x 111 = 12321 is refused with a null result and one log line. 110 x 111 = 12210 decodes
// fully.
TEST_F(SheetPixels, OversizeModuleLogsAndIsNotDecoded) {
    std::vector<uint8_t> runs;
    // Each 0xFF, 0x01 pair is a run of 127 pixels of index 1. 100 pairs give 12700 pixels, which
    // covers every pixel of the 110 x 111 module, including the last.
    for (int i = 0; i < 100; ++i) runs.insert(runs.end(), {0xFF, 0x01});
    for (int w : {111, 110}) {
        resetFakeHost();
        Ref<FrameSheet> s = oneModule(ENC_RLE_RUNS, 4, w, 111, runs);
        Arr<int32_t> own = newIntArray(20000);
        Arr<int32_t> r = s->DecodePixels(own, 0, 0);  // the limit is the shared buffer's
        if (w == 111) {
            EXPECT_TRUE(r.isNull());
            ASSERT_EQ(fakeHost().logLines.size(), 1u);
            EXPECT_EQ(fakeHost().logLines[0], "ERROR: sizeX x sizeY > temp.length (111 x 111 = 12321 > 12288) !!!");
        } else {
            EXPECT_EQ(r.get(), own.get());
            EXPECT_TRUE(fakeHost().logLines.empty());
            EXPECT_EQ(own[110 * 111 - 1], argbOf1555(colour1555(1)));
        }
    }
}

TEST_F(SheetPixels, UndecodableModulesGiveNull) {
    Ref<FrameSheet> s = oneModule(ENC_8BPP, 4, 1, 1, {1});
    // With module data freed there is nothing to decode, and DecodeImage returns null.
    s->FreeModuleData();
    EXPECT_TRUE(s->DecodeImage(0, 0).isNull());
    // Unknown encoding: the buffer keeps what it held.
    Ref<FrameSheet> u = oneModule(0x1234, 4, 2, 1, {1, 1});
    // Sentinel value: it shows that an unknown encoding writes nothing into the shared buffer, yet
    // still returns it non-null and logs nothing.
    FrameSheet::s_decodeBuffer[0] = 77;
    EXPECT_FALSE(u->DecodeImage(0, 0).isNull());
    EXPECT_EQ(FrameSheet::s_decodeBuffer[0], 77);
    EXPECT_TRUE(fakeHost().logLines.empty());
}

// Flag 1 mirrors left to right and flag 2 top to bottom. Flag 3 does both, which reverses the
// whole module. Flag 4 leaves the layout as flag 0 does.
TEST_F(SheetPixels, MirroringFlags) {
    // 3 x 2 module: a b c / d e f
    struct Case {
        int flags;
        std::vector<int> indices;
    };
    const Case cases[] = {{0, {0, 1, 2, 3, 4, 5}},
                          {1, {2, 1, 0, 5, 4, 3}},
                          {2, {3, 4, 5, 0, 1, 2}},
                          {3, {5, 4, 3, 2, 1, 0}},
                          {4, {0, 1, 2, 3, 4, 5}}};
    Ref<FrameSheet> s = oneModule(ENC_8BPP, 8, 3, 2, {0, 1, 2, 3, 4, 5});
    for (const Case& k : cases) {
        Arr<int32_t> px = s->DecodeImage(0, k.flags);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(px[i], argbOf1555(colour1555(k.indices[size_t(i)]))) << k.flags << " " << i;
    }
    // 2 x 2 with both flags: [a b / c d] -> [d c / b a]; 3 rows keep the middle row.
    Ref<FrameSheet> t = oneModule(ENC_8BPP, 9, 1, 3, {0, 1, 2});
    Arr<int32_t> px = t->DecodeImage(0, 2);
    // At height 3 the middle row maps onto itself under a vertical mirror. Row 0 now holds index
    // 2.
    EXPECT_EQ(px[1], argbOf1555(colour1555(1)));
    EXPECT_EQ(px[0], argbOf1555(colour1555(2)));
}

// Loading turns palette entry 0x7C1F, which has no high bit, into the transparent key 0x00F800F8.
// Entry 0xFC00 becomes opaque red 0xFFF80000. The expected values record which effect each
// encoding honours and which one wins when several flags are set. 8bpp ignores them all. 2bpp
// takes alpha but not tint.
TEST_F(SheetPixels, DecodeEffects) {
    // Palette: 0 the transparent key, 1 opaque red 0xFFF80000. Effect value 0x80.
    struct Case {
        const char* name;
        int encoding;
        std::vector<uint8_t> data;
        int colours;
        bool alpha, tint, blue, redStatic;
        uint32_t key, red;
    };
    const Case cases[] = {
        {"2bpp alpha", ENC_2BPP, {0x10}, 2, true, false, false, false, 0x00F800F8u, 0x80F80000u},
        {"2bpp tint has no effect", ENC_2BPP, {0x10}, 2, false, true, true, true, 0x00F800F8u, 0xFFF80000u},
        {"packed alpha, key too", ENC_PACKED_RUNS, {0x00, 0x01}, 2, true, true, true, false, 0x00F800F8u & 0xAAFFFFFFu,
         0xAAF80000u},
        {"packed tint", ENC_PACKED_RUNS, {0x00, 0x01}, 2, false, true, true, false, 0x00F800F8u, 0x80800000u},
        {"packed blue", ENC_PACKED_RUNS, {0x00, 0x01}, 2, false, false, true, false, 0x00F800F8u, 0x80F800FFu},
        {"literals red channel", ENC_RLE_LITERALS, {0x82, 0x00, 0x01}, 2, true, true, false, true, 0x00F800F8u,
         0x80800000u},
        {"literals tint", ENC_RLE_LITERALS, {0x82, 0x00, 0x01}, 2, true, true, false, false, 0x00F800F8u,
         0x80F80080u},
        {"8bpp untouched", ENC_8BPP, {0x00, 0x01}, 2, true, true, true, true, 0x00F800F8u, 0xFFF80000u},
    };
    for (const Case& k : cases) {
        SheetDef d;
        d.flags = FS_MODULES | FS_PIXELS;
        d.encoding = k.encoding;
        d.palettes = {{{0x7C1F, 0x8000 | 0x7C00}}};
        d.modules = {{2, 1, k.data}};
        Ref<FrameSheet> s = d.load();
        s->effectValue = 0x80;
        s->alphaEffect = k.alpha;
        s->tintEffect = k.tint;
        s->blueTintEffect = k.blue;
        // s_tintRedChannel is static, so it is set for each case and cleared once the loop ends.
        FrameSheet::s_tintRedChannel = k.redStatic;
        Arr<int32_t> px = s->DecodeImage(0, 0);
        EXPECT_EQ(static_cast<uint32_t>(px[0]), k.key) << k.name;
        EXPECT_EQ(static_cast<uint32_t>(px[1]), k.red) << k.name;
    }
    FrameSheet::s_tintRedChannel = false;
}

// With 0x1200FF00, SetPaletteColor discards the argument's top byte and takes the new alpha from
// each entry's old blue byte. 0xFF808080 becomes 0x8000FF00. 0xFF000000 becomes 0x0000FF00. It
// also sets hasAlpha.
TEST_F(SheetPixels, PaletteRecolouring) {
    Ref<FrameSheet> s = oneModule(ENC_8BPP, 3, 1, 1, {0});
    Arr<int32_t> pal = s->palettes[0][0];
    // hasAlpha is cleared first so that the later check proves SetPaletteColor sets it.
    pal[0] = static_cast<int32_t>(0xFF808080u);
    pal[1] = 0x00FF00FF;
    pal[2] = static_cast<int32_t>(0xFF000000u);
    s->hasAlpha = false;
    FrameSheet::SetPaletteColor(s, 0, 0x1200FF00);
    EXPECT_TRUE(s->hasAlpha);
    EXPECT_EQ(static_cast<uint32_t>(pal[0]), 0x8000FF00u);  // old blue 0x80 is the alpha
    EXPECT_EQ(pal[1], 0x00FF00FF);
    EXPECT_EQ(static_cast<uint32_t>(pal[2]), 0x0000FF00u);

    pal[0] = static_cast<int32_t>(0xFF123456u);
    pal[1] = 0;
    pal[2] = 0x00FF00FF;
    // 221 is 0xDD. It replaces the top byte of ordinary entries, while the zero entry and the
    // magenta key stay as they were.
    FrameSheet::SetPaletteAlpha(s, 0, 221);
    EXPECT_EQ(static_cast<uint32_t>(pal[0]), 0xDD123456u);
    EXPECT_EQ(pal[1], 0);
    EXPECT_EQ(pal[2], 0x00FF00FF);

    Ref<FrameSheet> empty = make<FrameSheet>();
    // A sheet with no palettes and a null sheet both raise a Java exception rather than crash.
    EXPECT_THROW(FrameSheet::SetPaletteColor(empty, 0, 0), JavaThrow);
    EXPECT_THROW(FrameSheet::SetPaletteAlpha(nullptr, 0, 0), JavaThrow);
}

// Only the transparent magenta entries are kept: the 1-5-5-5 key as loaded
// (0x7C1F, alpha 0) and anything whose colour is 0xFF00FF. The opaque
// 1-5-5-5 colour 0xFC1F has the key's colour bits but is a real colour.
TEST_F(SheetPixels, RecolouringKeepsOnlyTheTransparentKey) {
    struct Case {
        const char* name;
        uint32_t entry, afterColour, afterAlpha;
    };
    const Case cases[] = {
        {"transparent 1-5-5-5 key", 0x00F800F8u, 0x00F800F8u, 0x00F800F8u},
        {"opaque 0xFFF800F8", 0xFFF800F8u, 0xF8FFDC42u, 0xDDF800F8u},
        {"transparent 0xFF00FF", 0x00FF00FFu, 0x00FF00FFu, 0x00FF00FFu},
        {"opaque 0xFF00FF", 0xFFFF00FFu, 0xFFFF00FFu, 0xFFFF00FFu},
    };
    // Loaded from 1-5-5-5 colours: the sheet's key is the transparent one.
    SheetDef d;
    d.flags = FS_MODULES | FS_PIXELS;
    d.encoding = ENC_8BPP;
    d.palettes = {{{0x7C1F, 0xFC1F}}};
    d.modules = {{1, 1, {0}}};
    Ref<FrameSheet> loaded = d.load();
    // These checks confirm the first two cases hold exactly what loading produces from 0x7C1F and
    // 0xFC1F.
    ASSERT_EQ(static_cast<uint32_t>(loaded->palettes[0][0][0]), cases[0].entry);
    ASSERT_EQ(static_cast<uint32_t>(loaded->palettes[0][0][1]), cases[1].entry);
    for (const Case& c : cases) {
        for (bool colour : {true, false}) {
            // Every case gets a freshly loaded sheet, so one recolouring never feeds into the
            // next.
            Ref<FrameSheet> s = d.load();
            Arr<int32_t> pal = s->palettes[0][0];
            pal[0] = static_cast<int32_t>(c.entry);
            if (colour) {
                // For the opaque 0xFFF800F8 entry, alpha comes from its blue byte 0xF8, which
                // gives 0xF8FFDC42.
                FrameSheet::SetPaletteColor(s, 0, 0xFFDC42);
            } else {
                FrameSheet::SetPaletteAlpha(s, 0, 221);
            }
            EXPECT_EQ(static_cast<uint32_t>(pal[0]), colour ? c.afterColour : c.afterAlpha)
                << c.name << (colour ? " colour" : " alpha");
        }
    }
}

TEST_F(SheetPixels, ScaleImageSamplesNearestColumns) {
    Arr<int32_t> src = newIntArray(100);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) src[x + 10 * y] = static_cast<int32_t>(0xFF000000u) | (x + 16 * y);
    Ref<Image> image = Image::createRGBImage(src, 10, 10, false);
    Ref<Image> small = FrameSheet::ScaleImage(image, 6, 6);
    ASSERT_EQ(small->getWidth(), 6);
    ASSERT_EQ(small->getHeight(), 6);
    // The result reports alpha even though the source was created without it.
    EXPECT_TRUE(small->hasAlpha);
    const int cols[] = {0, 2, 3, 5, 7, 8};  // (3 + 10 i) / 6
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(small->pixels[size_t(i + 6 * j)] & 0xFFFFFF, uint32_t(cols[i] + 16 * cols[j])) << i << "," << j;
    // Upscaling clamps to the last column: 2 -> 5 samples (2 + 2 i) / 5 = 0 0 1 1 2 -> 1.
    Ref<Image> two = Image::createRGBImage(src, 2, 1, false);
    // The same source array read as 2 x 1 gives columns holding 0 and 1.
    Ref<Image> big = FrameSheet::ScaleImage(two, 5, 1);
    const uint32_t want[] = {0, 0, 1, 1, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(big->pixels[size_t(i)] & 0xFFFFFF, want[i]) << i;
    try {
        // A negative target width is rejected with an IllegalArgumentException.
        FrameSheet::ScaleImage(image, -1, 4);
        FAIL();
    } catch (const JavaThrow& t) {
        EXPECT_EQ(exceptionText(t), "java.lang.IllegalArgumentException: image size");
    }
}

// Module 1 has width 0 and gets no image. Palette 0 has entries key, red and blue. The first build
// fills row 0 from palette 0 even though currentPalette is 1, and currentPalette is 1 again
// afterwards.
TEST_F(SheetPixels, ModuleImagesDecodedSharedAndAlphaFromSource) {
    SheetDef d;
    d.flags = FS_MODULES | FS_PIXELS;
    d.encoding = ENC_8BPP;
    d.palettes = {{{0x7C1F, 0x8000 | 0x7C00, 0x8000 | 0x1F}, {0x7C1F, 0x8000 | 0x3E0, 0x8000 | 0x3FF}}};
    d.modules = {{2, 1, {1, 2}}, {0, 3, {}}, {2, 1, {0, 1}}};
    Ref<FrameSheet> s = d.load();
    s->currentPalette = 1;
    s->BuildModuleImages(0, 0, -1, -1);
    EXPECT_EQ(s->currentPalette, 1);
    ASSERT_EQ(s->moduleImages->length, 2);
    Arr<Ref<Image>> row = s->moduleImages[0];
    ASSERT_EQ(row->length, 3);
    EXPECT_TRUE(row[1].isNull());  // width 0: no image
    // Module 0 is {1, 2}, so pixel 1 is palette 0's blue, 0x801F, which decodes to 0xFF0000F8.
    EXPECT_EQ(row[0]->pixels[1], 0xFF0000F8u);
    EXPECT_FALSE(row[0]->hasAlpha);
    EXPECT_TRUE(row[2]->hasAlpha);  // the key pixel is transparent
    // With these arguments, row 1 reuses row 0's Image objects instead of decoding with palette 1,
    // as the pointer checks show.
    s->BuildModuleImages(1, 0, -1, 0);
    for (int m = 0; m < 3; ++m) EXPECT_EQ(s->moduleImages[1][m].get(), row[m].get()) << m;

    // Alpha from a grey source sheet: its decoded blue byte becomes the alpha.
    SheetDef a = d;
    // In the source palette, blue 0x08 and 0x10 decode to blue bytes 0x40 and 0x80, which become
    // the target's alpha values.
    a.palettes = {{{0x7C1F, 0x8000 | 0x08, 0x8000 | 0x10}, {0x7C1F, 0, 0}}};
    Ref<FrameSheet> source = a.load();
    Ref<FrameSheet> t = d.load();
    t->BuildModuleImagesFrom(source, 0, 0, 2, -1);
    EXPECT_EQ(t->moduleImages[0][0]->pixels[0], 0x40F80000u);
    EXPECT_EQ(t->moduleImages[0][0]->pixels[1], 0x800000F8u);
    EXPECT_EQ(t->moduleImages[0][2]->pixels[0], 0x00F800F8u);  // the key keeps its value
    EXPECT_TRUE(t->moduleImages[0][0]->hasAlpha);
    // Building from the source frees the source's module data.
    EXPECT_TRUE(source->moduleData.isNull());
    EXPECT_TRUE(fakeHost().logLines.empty());
}

TEST_F(SheetPixels, ZoomCacheScalesImageZero) {
    SheetDef d;
    d.flags = FS_MODULES | FS_PIXELS;
    d.encoding = ENC_RLE_RUNS;
    d.palettes = {{{0x8000 | 0x1F}}};
    // Two runs of 127 pixels of index 0 give 254 pixels, which covers the 20 x 10 module.
    d.modules = {{20, 10, {0xFF, 0, 0xFF, 0}}};
    Ref<FrameSheet> s = d.load();
    s->BuildModuleImages(0, 0, -1, -1);
    s->scaleDen = 10;
    // With image 0 at height 10 and scaleDen 10, the six cached copies come out at the heights in
    // zoom, each twice as wide.
    s->BuildZoomCache();
    ASSERT_EQ(FrameSheet::s_zoomCache->length, 6);
    const int zoom[] = {6, 7, 8, 9, 12, 14};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(FrameSheet::s_zoomCache[i]->getWidth(), 2 * zoom[i]);
        EXPECT_EQ(FrameSheet::s_zoomCache[i]->getHeight(), zoom[i]);
    }
    s->scaleDen = 0;
    // A zero scaleDen makes BuildZoomCache raise a Java exception.
    EXPECT_THROW(s->BuildZoomCache(), JavaThrow);
}

}  // namespace
}  // namespace dkv::test
