// Painting modules, frames and animations, and the frame/animation queries.
// Expected pictures are built from the sheet's module geometry: each module
// placed at a position with a mirror setting, nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/bridge.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "sprites/frame_sheet.h"
#include "tests/sprites/sheet_bytes.h"
#include "tests/support/fake_host.h"

namespace dkv::test {
namespace {

constexpr int kW = 64, kH = 48;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Module pixels as palette indices (row-major); index 0 is the transparent key.
struct ModulePic {
    int w, h;
    std::vector<uint8_t> idx;
};
const ModulePic kPics[] = {
    {3, 2, {1, 2, 3, 4, 5, 6}},
    {2, 2, {7, 7, 8, 0}},
    {5, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2, 0, 4, 5}},
};

int paletteColour(int i) { return i == 0 ? 0x7C1F : (0x8000 | (i * 0x421)); }
uint32_t argbOfIndex(int i) { return static_cast<uint32_t>(argbOf1555(paletteColour(i))); }

// Frames: 0 = two modules; 1 = frame 0 nested at (5, 1) vertically flipped,
// plus module 1 at (0, 0); 2 = one part at (10, 5), module 2; 3 = empty.
SheetDef paintSheet() {
    SheetDef d;
    d.encoding = ENC_8BPP;
    std::vector<int> pal;
    for (int i = 0; i < 16; ++i) pal.push_back(paletteColour(i));
    d.palettes = {{pal, pal}};
    for (const ModulePic& p : kPics) d.modules.push_back({p.w, p.h, p.idx});
    d.modules.push_back({0, 5, {}});  // module 3: width 0
    d.frames = {
        {{{0, 2, 3, 0}, {1, -4, 1, 0x1}}, {{-2, -3, 10, 12}}},
        {{{0, 5, 1, 0x10 | 0x2}, {1, 0, 0, 0}}, {}},
        {{{2, 10, 5, 0}}, {}},
        {{}, {}},
    };
    d.anims = {{{0, 3, 3, -2, 0x1}, {2, 9, 0, 0, 0}}, {{1, 1, 0, 0, 0}}};
    return d;
}

struct Canvas {
    Ref<Image> image = Image::createImage(kW, kH);
    Ref<Graphics> g = image->getGraphics();
    std::vector<uint32_t> expected = std::vector<uint32_t>(kW * kH, kWhite);

    // Expected picture: module m with its top-left at (x, y) (translation
    // included), mirrored by flags, cut to [clipL, clipR) x [clipT, clipB).
    void place(int m, int x, int y, int flags, int clipL = -10000, int clipR = 10000, int clipT = -10000,
               int clipB = 10000) {
        const ModulePic& p = kPics[m];
        for (int j = 0; j < p.h; ++j)
            for (int i = 0; i < p.w; ++i) {
                const int sx = (flags & 1) ? p.w - 1 - i : i;
                const int sy = (flags & 2) ? p.h - 1 - j : j;
                const int index = p.idx[size_t(sy * p.w + sx)];
                const int cx = x + i, cy = y + j;
                if (index == 0 || cx < 0 || cy < 0 || cx >= kW || cy >= kH) continue;
                if (cx < clipL || cx >= clipR || cy < clipT || cy >= clipB) continue;
                expected[size_t(cy * kW + cx)] = argbOfIndex(index);
            }
    }
    // First difference as text, or "".
    std::string diff() const {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint32_t got = image->pixels[size_t(y * kW + x)], want = expected[size_t(y * kW + x)];
                if (got != want) {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "pixel (%d, %d): got %08X want %08X", x, y, got, want);
                    return buf;
                }
            }
        return "";
    }
};

// Both drawing paths: decoded pixels (no cache) and cached module images.
class SheetPaint : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        resetFakeHost();
        initFrameSheetStatics();
        sheet = paintSheet().load();
        ASSERT_TRUE(fakeHost().logLines.empty());
        if (GetParam()) {
            sheet->BuildModuleImages(0, 0, -1, -1);
            sheet->BuildModuleImages(1, 0, -1, 0);
        }
    }
    Ref<FrameSheet> sheet;
};

TEST_P(SheetPaint, ModulesWithEveryFlagCombination) {
    for (int flags = 0; flags < 16; ++flags) {
        Canvas c;
        sheet->PaintModule(c.g, 2, 7, 9, flags);
        c.place(2, 7, 9, flags & 3);  // 0x4 and 0x8 change nothing
        EXPECT_EQ(c.diff(), "") << "flags " << flags;
    }
}

TEST_P(SheetPaint, FramePartsMirroredAroundTheOrigin) {
    for (int flags = 0; flags < 4; ++flags) {
        Canvas c;
        sheet->PaintFrame(c.g, 0, 30, 20, flags, 0, 0);
        // part (module, px, py, part flags)
        const int parts[2][4] = {{0, 2, 3, 0}, {1, -4, 1, 1}};
        for (const auto& p : parts) {
            const ModulePic& m = kPics[p[0]];
            const int x = (flags & 1) ? 30 - p[1] - m.w : 30 + p[1];
            const int y = (flags & 2) ? 20 - p[2] - m.h : 20 + p[2];
            c.place(p[0], x, y, flags ^ p[3]);
        }
        EXPECT_EQ(c.diff(), "") << "flags " << flags;
    }
    // A part at px = 4 with a 10 wide module drawn mirrored spans x - 14 .. x - 4:
    // here module 2 (5 wide) at px 10 spans x - 15 .. x - 10.
    Canvas c;
    sheet->PaintFrame(c.g, 2, 40, 10, 1, 0, 0);
    c.place(2, 40 - 15, 15, 1);
    EXPECT_EQ(c.diff(), "");
}

TEST_P(SheetPaint, NestedFramesCombineOffsetsAndFlags) {
    for (int flags = 0; flags < 4; ++flags) {
        Canvas c;
        sheet->PaintFrame(c.g, 1, 30, 20, flags, 0, 0);
        // Frame 0 placed at (5, 1) with its flags XOR 0x2, then module 1 at (0, 0).
        const int fx = (flags & 1) ? 30 - 5 : 30 + 5;
        const int fy = (flags & 2) ? 20 - 1 : 20 + 1;
        const int ff = flags ^ 2;
        const int parts[2][4] = {{0, 2, 3, 0}, {1, -4, 1, 1}};
        for (const auto& p : parts) {
            const ModulePic& m = kPics[p[0]];
            const int x = (ff & 1) ? fx - p[1] - m.w : fx + p[1];
            const int y = (ff & 2) ? fy - p[2] - m.h : fy + p[2];
            c.place(p[0], x, y, ff ^ p[3]);
        }
        c.place(1, (flags & 1) ? 30 - 2 : 30, (flags & 2) ? 20 - 2 : 20, flags);
        EXPECT_EQ(c.diff(), "") << "flags " << flags;
    }
}

TEST_P(SheetPaint, AnimationOffsetsFollowMirroring) {
    for (int flags = 0; flags < 4; ++flags) {
        // Animation 0 frame 0: frame 0 with dx 3, dy -2, record flag 0x1.
        Canvas a, b;
        sheet->PaintAnimFrame(a.g, 0, 0, 30, 20, flags, 0, 0);
        const int x = (flags & 1) ? 30 - 3 : 30 + 3;
        const int y = (flags & 2) ? 20 + 2 : 20 - 2;
        sheet->PaintFrame(b.g, 0, x, y, flags ^ 1, 0, 0);
        b.expected.assign(b.image->pixels.begin(), b.image->pixels.end());
        a.expected = b.expected;
        EXPECT_EQ(a.diff(), "") << "flags " << flags;
    }
    // The hot spot only shifts the frame: hx = 5 draws 5 pixels further left.
    Canvas a, b;
    sheet->PaintAnimFrame(a.g, 0, 1, 30, 20, 0, 5, -4);
    sheet->PaintFrame(b.g, 2, 25, 24, 0, 0, 0);
    a.expected.assign(b.image->pixels.begin(), b.image->pixels.end());
    EXPECT_EQ(a.diff(), "");
}

TEST_P(SheetPaint, CropModesKeepOneSide) {
    struct Case {
        int mode, cropX, cropY;
    };
    const Case cases[] = {{1, 9, -1}, {2, 9, -1}, {4, -1, 11}, {8, -1, 11}, {1, 100, -1}, {8, -1, 0}};
    for (const Case& k : cases) {
        for (int flags = 0; flags < 4; ++flags) {
            Canvas c;
            sheet->cropMode = k.mode;
            sheet->cropX = k.cropX;
            sheet->cropY = k.cropY;
            sheet->PaintModule(c.g, 2, 7, 9, flags);
            sheet->cropMode = sheet->cropX = sheet->cropY = -1;
            int l = -10000, r = 10000, t = -10000, b = 10000;
            if (k.mode == 1) l = k.cropX;
            if (k.mode == 2) r = k.cropX;
            if (k.mode == 4) t = k.cropY;
            if (k.mode == 8) b = k.cropY;
            c.place(2, 7, 9, flags, l, r, t, b);
            EXPECT_EQ(c.diff(), "") << "mode " << k.mode << " flags " << flags;
        }
    }
}

TEST_P(SheetPaint, PartFilterHidesParts) {
    Canvas c;
    sheet->partFilterOn = true;
    EXPECT_THROW(sheet->PaintFrame(c.g, 0, 30, 20, 0, 0, 0), JavaThrow);  // no filter array
    sheet->partFilter = newIntArray(4);
    sheet->partFilter[1] = 1;
    Canvas d;
    sheet->PaintFrame(d.g, 0, 30, 20, 0, 0, 0);
    d.place(0, 32, 23, 0);
    EXPECT_EQ(d.diff(), "");
}

TEST_P(SheetPaint, OffScreenEdgesAndWideTranslation) {
    // Partly above the top and left of the image.
    Canvas c;
    sheet->PaintModule(c.g, 2, -2, -3, 0);
    c.place(2, -2, -3, 0);
    EXPECT_EQ(c.diff(), "");
    // Translated right by 10 (a wide screen): x = -12 starts 2 columns
    // left of the screen edge.
    s_logicalWidth = 260;
    Canvas w;
    w.g->translate(10, 0);
    sheet->PaintModule(w.g, 2, -12, 4, 1);
    s_logicalWidth = 240;
    w.place(2, -2, 4, 1);
    EXPECT_EQ(w.diff(), "");
    // Entirely off screen: nothing.
    Canvas o;
    sheet->PaintModule(o.g, 2, -5, 4, 0);
    sheet->PaintModule(o.g, 2, 4, -4, 0);
    EXPECT_EQ(o.diff(), "");
}

TEST_P(SheetPaint, PaletteSelectsColours) {
    sheet->palettes[0][1][5] = static_cast<int32_t>(0xFF102030u);
    if (GetParam()) sheet->BuildModuleImages(1, 0, -1, -1);
    sheet->currentPalette = 1;
    Canvas c;
    sheet->PaintModule(c.g, 0, 0, 0, 0);
    EXPECT_EQ(c.image->pixels[kW + 1], 0xFF102030u);
    EXPECT_EQ(c.image->pixels[0], argbOfIndex(1));
}

INSTANTIATE_TEST_SUITE_P(Paths, SheetPaint, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Cached" : "Decoded"; });

class SheetQueries : public ::testing::Test {
protected:
    void SetUp() override {
        resetFakeHost();
        initFrameSheetStatics();
        sheet = paintSheet().load();
    }
    std::vector<int32_t> rectOf(auto fn) {
        Arr<int32_t> r = newIntArray(4);
        fn(r);
        return {r[0], r[1], r[2], r[3]};
    }
    Ref<FrameSheet> sheet;
};

TEST_F(SheetQueries, FrameRectangles) {
    using V = std::vector<int32_t>;
    struct Case {
        int frame, rectIndex, flags, x, y;
        V want;
    };
    const Case cases[] = {
        {2, -1, 0, 0, 0, {0, 0, 15, 9}},       // part at (10, 5), 5 x 4: box from the origin
        {2, -1, 1, 0, 0, {-15, 0, 0, 9}},      // mirrored
        {2, -1, 3, 2, 1, {-17, -10, -2, -1}},  // both, minus the offsets
        {0, -1, 0, 0, 0, {-4, 0, 5, 5}},       // parts (2, 3) 3x2 and (-4, 1) 2x2
        {1, -1, 0, 0, 0, {-4, 0, 5, 5}},       // nested part: frame 0's own box; plus (0, 0) 2x2
        {0, 0, 0, 0, 0, {-2, -3, 8, 9}},       // stored rectangle
        {0, 0, 1, 5, 0, {-13, -3, -3, 9}},
        {0, 0, 2, 0, -1, {-2, -8, 8, 4}},
        {0, 1, 3, 7, 7, {0, 0, 0, 0}},         // beyond the frame's rectangles
        {2, 0, 1, 3, 3, {0, 0, 0, 0}},
        {3, -1, 1, 4, 4, {-4, -4, -4, -4}},    // empty frame: the origin only
    };
    for (const Case& k : cases) {
        V got = rectOf([&](const Arr<int32_t>& r) { sheet->GetFrameRect(r, k.frame, k.rectIndex, k.flags, k.x, k.y); });
        EXPECT_EQ(got, k.want) << "frame " << k.frame << " rect " << k.rectIndex << " flags " << k.flags;
    }
    // Animation frame rectangles: dx 3, dy -2 and record flag 0x1.
    V a = rectOf([&](const Arr<int32_t>& r) { sheet->GetAnimFrameRect(r, 0, 0, 0, 0, 0, 0); });
    V f = rectOf([&](const Arr<int32_t>& r) { sheet->GetFrameRect(r, 0, 0, 1, -3, 2); });
    EXPECT_EQ(a, f);
    V am = rectOf([&](const Arr<int32_t>& r) { sheet->GetAnimFrameRect(r, 0, 0, 0, 3, 0, 0); });
    V fm = rectOf([&](const Arr<int32_t>& r) { sheet->GetFrameRect(r, 0, 0, 2, 3, -2); });
    EXPECT_EQ(am, fm);
    EXPECT_EQ(rectOf([&](const Arr<int32_t>& r) { sheet->GetFramePartRect(r, 1, 0); }), (V{-4, 0, 5, 5}));
    EXPECT_EQ(rectOf([&](const Arr<int32_t>& r) { sheet->GetFramePartRect(r, 0, 1); }), (V{-4, 1, -2, 3}));
    EXPECT_EQ(rectOf([&](const Arr<int32_t>& r) { sheet->GetModuleRect(r, 2); }), (V{0, 0, 5, 4}));
}

TEST_F(SheetQueries, PartsAndAnimationRecords) {
    EXPECT_EQ(sheet->GetAnimFrameCount(0), 2);
    EXPECT_EQ(sheet->GetAnimFrameCount(1), 1);
    EXPECT_EQ(sheet->GetAnimFrameTime(0, 1, 0), 9);
    EXPECT_EQ(sheet->GetAnimFrameTime(0, 0, 2), 12);
    EXPECT_EQ(sheet->GetAnimFrameTime(0, 0, 33), 6);  // shift taken modulo 32
    EXPECT_EQ(sheet->GetFramePartX(0, 1), -4);
    EXPECT_EQ(sheet->GetFramePartY(0, 0), 3);
    EXPECT_EQ(sheet->GetFramePartWidth(2, 0), 5);
    EXPECT_EQ(sheet->GetFramePartHeight(2, 0), 4);
    EXPECT_EQ(sheet->GetFramePartWidth(1, 0), 3);  // nested part: module 0's size
    EXPECT_THROW(sheet->GetAnimFrameCount(2), JavaThrow);
    Ref<FrameSheet> empty = make<FrameSheet>();
    EXPECT_THROW(empty->GetFramePartX(0, 0), JavaThrow);
}

TEST_F(SheetQueries, UndrawableModules) {
    Canvas c;
    sheet->PaintModule(c.g, 3, 0, 0, 0);  // width 0
    EXPECT_TRUE(fakeHost().logLines.empty());
    sheet->FreeModuleData();
    sheet->PaintModule(c.g, 0, 0, 0, 0);
    ASSERT_EQ(fakeHost().logLines.size(), 1u);
    EXPECT_EQ(fakeHost().logLines[0], "DecodeImage() FAILED !");
    EXPECT_EQ(c.diff(), "");
}

TEST_F(SheetQueries, ScaledPainting) {
    sheet->BuildModuleImages(0, 0, -1, -1);
    sheet->SetScale(20, 10);
    Canvas c;
    sheet->PaintFrame(c.g, 2, 0, 0, 0, 0, 0);
    // Part offset (10, 5) doubled; the 5 x 4 module resized to 10 x 8 by
    // nearest samples (width / 2 + W i) / width.
    const ModulePic& p = kPics[2];
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 10; ++i) {
            const int sx = std::min((5 + 5 * i) / 10, 4), sy = std::min((4 + 4 * j) / 8, 3);
            const int index = p.idx[size_t(sy * 5 + sx)];
            if (index) c.expected[size_t((10 + j) * kW + 20 + i)] = argbOfIndex(index);
        }
    EXPECT_EQ(c.diff(), "");
    sheet->SetScale(20, 0);
    EXPECT_THROW(sheet->PaintFrame(c.g, 2, 0, 0, 0, 0, 0), JavaThrow);
    sheet->ClearScale();
    EXPECT_NO_THROW(sheet->PaintFrame(c.g, 2, 0, 0, 0, 0, 0));
}

TEST_F(SheetQueries, CyclicNestingRaisesInsteadOfRecursingForever) {
    SheetDef d = paintSheet();
    d.frames[3].parts = {{3, 0, 0, 0x10}};  // frame 3 places itself
    Ref<FrameSheet> s = d.load();
    Canvas c;
    EXPECT_THROW(s->PaintFrame(c.g, 3, 0, 0, 0, 0, 0), JavaThrow);
    Arr<int32_t> r = newIntArray(4);
    EXPECT_THROW(s->GetFrameRect(r, 3, -1, 0, 0, 0), JavaThrow);
    // The guard unwinds: normal frames still paint.
    EXPECT_NO_THROW(s->PaintFrame(c.g, 0, 0, 0, 0, 0, 0));
}

}  // namespace
}  // namespace dkv::test
