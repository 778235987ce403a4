// Cost of one typical game frame drawn through Graphics into a 240x320
// screen: a full screen of 20x20 tile blits, 60 translucent sprite regions
// with the eight transforms, 120 small text-like glyph blits, a HUD of
// rectangles and lines. Measured plain, while recording, and as an
// interpolated replay. No outside MIDP renderer exists here, so the same
// run measures the floor of the work: plain row copies (memcpy) of the same
// pixel count. Reported time is per frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/midp/frame_recorder.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"

namespace {

using namespace dkv;

Ref<Image> makeImage(int32_t w, int32_t h, bool alpha, uint32_t seed) {
    Ref<Image> img = Image::createImage(w, h);
    // Translucent images look like sprites: an opaque blob in each 32x32 (or
    // 6x8 for small ones) cell, a half-transparent rim, transparent corners.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            uint32_t a = 0xFF;
            if (alpha) {
                const int32_t cw = w >= 128 ? 32 : 6, ch = w >= 128 ? 32 : 8;
                const int32_t dx = 2 * (x % cw) + 1 - cw, dy = 2 * (y % ch) + 1 - ch;
                const int64_t r = int64_t{dx} * dx * ch * ch + int64_t{dy} * dy * cw * cw;
                const int64_t edge = int64_t{cw} * cw * ch * ch;
                a = r > edge ? 0u : r > edge * 3 / 4 ? 0x80u : 0xFFu;
            }
            img->pixels[static_cast<size_t>(y * w + x)] = (a << 24) | (seed >> 8);
        }
    img->hasAlpha = alpha;
    img->isMutable = false;
    return img;
}

struct Assets {
    Ref<Image> tiles = makeImage(200, 200, false, 1);
    Ref<Image> sprites = makeImage(256, 128, true, 2);
    Ref<Image> font = makeImage(96, 48, true, 3);
    Ref<Object> actors[60];
    Assets() {
        for (auto& a : actors) a = make<Object>();
    }
};

Assets& assets() {
    static Assets* a = new Assets();
    return *a;
}

void paintFrame(Graphics& g, int32_t scroll) {
    Assets& a = assets();
    g.translateX = g.translateY = 0;
    g.setClip(0, 0, 240, 320);
    beginOffsetGroup(-scroll, 0);
    // Tile layer: 13 x 16 tiles of 20x20, scrolled.
    const int32_t ox = -(scroll % 20);
    for (int32_t ty = 0; ty < 16; ++ty)
        for (int32_t tx = 0; tx < 13; ++tx) {
            const int32_t t = (tx * 7 + ty * 13 + scroll / 20) % 100;
            g.drawRegion(a.tiles, (t % 10) * 20, (t / 10) * 20, 20, 20, (tx + ty) & 3, ox + tx * 20, ty * 20,
                         Graphics::TOP | Graphics::LEFT);
        }
    // Sprites: 60 regions up to 32x32 with all transforms.
    for (int32_t i = 0; i < 60; ++i) {
        const int32_t x = (i * 37 + scroll) % 260 - 10;
        const int32_t y = (i * 53) % 330 - 5;
        beginActorGroup(a.actors[i], x, y);
        const int32_t w = 16 + (i % 3) * 8;
        const int32_t h = 24 + (i % 2) * 8;
        g.drawRegion(a.sprites, (i % 8) * 32, (i / 8 % 4) * 32, w, h, i & 7, x, y,
                     Graphics::HCENTER | Graphics::BOTTOM);
    }
    // HUD and text: plain group.
    beginDrawGroup();
    g.color = 0xFF000000u;
    g.fillRect(0, 296, 240, 24);
    g.color = 0xFFEF7204u;
    g.drawRect(0, 296, 239, 23);
    for (int32_t i = 0; i < 6; ++i) g.drawLine(4, 300 + i, 100, 300 + i);
    for (int32_t i = 0; i < 120; ++i) {
        const int32_t c = i % 64;
        g.drawRegion(a.font, (c % 16) * 6, (c / 16) * 8 + 8, 6, 8, 0, 6 + (i % 38) * 6, 4 + (i / 38) * 10, 0);
    }
}

void BM_Frame_Plain(benchmark::State& state) {
    resetFrameRecording();
    Ref<Image> screen = Image::createImage(240, 320);
    Ref<Graphics> g = screen->getGraphics();
    int32_t scroll = 0;
    for (auto _ : state) {
        paintFrame(*g, scroll++);
        benchmark::DoNotOptimize(screen->pixels.data());
    }
}
BENCHMARK(BM_Frame_Plain)->Unit(benchmark::kMicrosecond);

void BM_Frame_Recorded(benchmark::State& state) {
    resetFrameRecording();
    Ref<Image> screen = Image::createImage(240, 320);
    Ref<Graphics> g = screen->getGraphics();
    int32_t scroll = 0;
    for (auto _ : state) {
        beginFrameRecording(g);
        paintFrame(*g, scroll++);
        endFrameRecording();
        benchmark::DoNotOptimize(screen->pixels.data());
    }
    resetFrameRecording();
}
BENCHMARK(BM_Frame_Recorded)->Unit(benchmark::kMicrosecond);

void BM_Frame_Replay(benchmark::State& state) {
    resetFrameRecording();
    Ref<Image> screen = Image::createImage(240, 320);
    Ref<Graphics> g = screen->getGraphics();
    for (int32_t s : {0, 3}) {
        beginFrameRecording(g);
        paintFrame(*g, s);
        endFrameRecording();
    }
    Ref<Image> mid = Image::createImage(240, 320);
    Ref<Graphics> mg = mid->getGraphics();
    for (auto _ : state) {
        replayRecordedFrame(0.5, mg);
        benchmark::DoNotOptimize(mid->pixels.data());
    }
    resetFrameRecording();
}
BENCHMARK(BM_Frame_Replay)->Unit(benchmark::kMicrosecond);

// The floor: copying the frame's pixel count (tile layer + sprites + glyphs)
// with plain row memcpy, no transforms, no blending, no clipping.
void BM_Frame_MemcpyFloor(benchmark::State& state) {
    Assets& a = assets();
    std::vector<uint32_t> screen(240 * 320);
    for (auto _ : state) {
        for (int32_t ty = 0; ty < 16; ++ty)
            for (int32_t tx = 0; tx < 12; ++tx)
                for (int32_t r = 0; r < 20; ++r)
                    std::memcpy(&screen[static_cast<size_t>((ty * 20 + r) * 240 + tx * 20)],
                                &a.tiles->pixels[static_cast<size_t>(r * 200 + tx * 20)], 20 * 4);
        for (int32_t i = 0; i < 60; ++i)
            for (int32_t r = 0; r < 28; ++r)
                std::memcpy(&screen[static_cast<size_t>(((i * 7) % 280 + r) * 240 + (i * 11) % 200)],
                            &a.sprites->pixels[static_cast<size_t>(r * 256)], 24 * 4);
        for (int32_t i = 0; i < 120; ++i)
            for (int32_t r = 0; r < 8; ++r)
                std::memcpy(&screen[static_cast<size_t>((4 + (i / 38) * 10 + r) * 240 + 6 + (i % 38) * 6)],
                            &a.font->pixels[static_cast<size_t>(r * 96)], 6 * 4);
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_Frame_MemcpyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
