// Sprite engine speed: one game-like frame of 60 animated sprites (three
// 24 x 24 modules per frame, packed-run and RLE encodings, some mirrored)
// plus a screen of bitmap-font text, on a 240 x 320 screen. Painted from
// freshly decoded pixels (no module cache, as actor sheets are) and from
// cached module images. The baseline is libpng-free plain work of the same
// size: copying the drawn pixel count with memcpy, for scale.
// Report: microseconds per frame (the benchmark's time unit).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "game/flow/game_statics.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "sprites/frame_sheet.h"
#include "tests/sprites/sheet_bytes.h"

namespace {

using namespace dkv;
using namespace dkv::test;

// A sprite sheet: 12 modules of 24 x 24 with runs of 16 colours, 8 frames
// of 3 parts, 8 animations of 4 frames.
Ref<FrameSheet> spriteSheet(int encoding) {
    std::mt19937 rng(7);
    SheetDef d;
    d.encoding = encoding;
    std::vector<int> pal = {0x7C1F};
    for (int i = 1; i < 16; ++i) pal.push_back(0x8000 | static_cast<int>(rng() & 0x7FFF));
    d.palettes = {{pal, pal}};
    for (int m = 0; m < 12; ++m) {
        std::vector<uint8_t> idx;
        for (int y = 0; y < 24; ++y) {
            int c = static_cast<int>(rng() % 16);
            for (int x = 0; x < 24; ++x) {
                if (rng() % 6 == 0) c = static_cast<int>(rng() % 16);
                idx.push_back(static_cast<uint8_t>(c));
            }
        }
        std::vector<uint8_t> data;
        for (size_t i = 0; i < idx.size();) {
            size_t run = 1;
            const size_t limit = encoding == ENC_PACKED_RUNS ? 16 : 127;
            while (i + run < idx.size() && idx[i + run] == idx[i] && run < limit) ++run;
            if (encoding == ENC_PACKED_RUNS) {
                data.push_back(static_cast<uint8_t>(((run - 1) << 4) | idx[i]));
            } else {  // ENC_RLE_RUNS
                data.push_back(static_cast<uint8_t>(128 + run));
                data.push_back(idx[i]);
            }
            i += run;
        }
        d.modules.push_back({24, 24, data});
    }
    for (int f = 0; f < 8; ++f)
        d.frames.push_back({{{f % 12, -12, -24, 0}, {(f + 3) % 12, -4, -16, f & 1}, {(f + 7) % 12, 0, -8, 0}}, {}});
    for (int a = 0; a < 8; ++a) {
        std::vector<AnimFrameDef> frames;
        for (int k = 0; k < 4; ++k) frames.push_back({(a + k) % 8, 2, k, 0, 0});
        d.anims.push_back(frames);
    }
    return d.load();
}

// A font like the game's: 89 glyphs of 6 x 11 (space 4 wide), ENC_2BPP.
Ref<FrameSheet> fontSheet() {
    std::mt19937 rng(3);
    SheetDef d;
    d.flags = FS_MODULES | FS_FRAMES | FS_PIXELS;
    d.encoding = ENC_2BPP;
    d.palettes = {{{0x7C1F, 0xFFFF, 0x8000 | 0x1F, 0x8000}, {0x7C1F, 0xFFFF, 0x8000 | 0x1F, 0x8000},
                   {0x7C1F, 0xFFFF, 0x8000 | 0x3E0, 0x8000}}};
    FrameDef f;
    for (int g = 0; g < 89; ++g) {
        const int w = g == 0 ? 4 : 6;
        std::vector<uint8_t> data;
        for (int i = 0; i < (w * 11 + 3) / 4; ++i) data.push_back(g == 0 ? 0 : static_cast<uint8_t>(rng() & 0x55));
        d.modules.push_back({w, 11, data});
        f.parts.push_back({g, 0, 0, 0});
    }
    d.frames = {f};
    return d.load();
}

struct Scene {
    Ref<Image> screen = Image::createImage(240, 320);
    Ref<Graphics> g = screen->getGraphics();
    Ref<FrameSheet> packed = spriteSheet(ENC_PACKED_RUNS);
    Ref<FrameSheet> rle = spriteSheet(ENC_RLE_RUNS);
    Ref<FrameSheet> font = fontSheet();
    Ref<String> text = u"THE NIGHT FELL OVER THE VALLEY, AND THE {LANTERNS} OF THE OLD TOWN WENT OUT ONE BY "
                       u"ONE. SOMEWHERE BEYOND THE RIVER A BELL RANG TWICE, THEN STOPPED. ^NOBODY IN THE "
                       u"TAVERN LOOKED UP, BUT EVERYONE HEARD IT. THE CARDS STAYED ON THE TABLE, THE CUPS "
                       u"STAYED FULL, AND THE DOOR STAYED SHUT UNTIL THE FIRST GREY LIGHT OF MORNING CAME "
                       u"THROUGH THE SHUTTERS. ^(PRESS 5 TO GO ON)"_js;
    int tick = 0;

    Scene() {
        initFrameSheetStatics();
        Game::state = 8;
    }

    void sprites() {
        for (int i = 0; i < 60; ++i) {
            FrameSheet* s = (i & 1) ? rle.get() : packed.get();
            const int anim = i % 8;
            const int frame = (tick / 2 + i) % s->GetAnimFrameCount(anim);
            s->PaintAnimFrame(g, anim, frame, 10 + (i * 37) % 230, 30 + (i * 53) % 290, i & 1, 0, 0);
        }
    }
    void page() {
        FrameSheet::s_wrappedText.reset();  // wrap again each frame, as a new page would
        font->DrawPage(g, text, 6, 8, 0, 228, 0, -1);
    }
    void frame() {
        g->setColor(0x203040);
        g->fillRect(0, 0, 240, 320);
        sprites();
        page();
        ++tick;
    }
};

void BM_SpritesDecoded(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        s.sprites();
        ++s.tick;
    }
}
BENCHMARK(BM_SpritesDecoded)->Unit(benchmark::kMicrosecond);

void BM_SpritesCached(benchmark::State& state) {
    Scene s;
    s.packed->BuildModuleImages(0, 0, -1, -1);
    s.rle->BuildModuleImages(0, 0, -1, -1);
    for (auto _ : state) {
        s.sprites();
        ++s.tick;
    }
}
BENCHMARK(BM_SpritesCached)->Unit(benchmark::kMicrosecond);

void BM_TextScreen(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.page();
}
BENCHMARK(BM_TextScreen)->Unit(benchmark::kMicrosecond);

void BM_FrameSpritesAndText(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.frame();
}
BENCHMARK(BM_FrameSpritesAndText)->Unit(benchmark::kMicrosecond);

// Baseline: copying the pixels one frame's sprites cover (60 x 3 x 24 x 24)
// plus a full screen clear, with memcpy.
void BM_BaselineMemcpy(benchmark::State& state) {
    std::vector<uint32_t> src(60 * 3 * 24 * 24 + 240 * 320, 0xFF102030u), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BaselineMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
