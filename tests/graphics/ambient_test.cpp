// Ambient side bars against a single-precision reference written here
// (cell means, two box blurs, fade, bilinear sampling, desaturation).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/midp/frame_recorder.h"
#include "runtime/midp/graphics.h"
#include "tests/graphics/canvas.h"

namespace dkv {
namespace {

using test::canvas;
using test::px;

void referenceBars(std::vector<uint32_t>& img, int W, int imgH, int left, int right, int intensity) {
    const int H = std::min(imgH, 320);
    left = std::max(left, 0);
    right = std::min(right, W);
    if (right - left <= 0 || (left == 0 && right == W) || H <= 0) return;
    const int cols = (right - left + 7) / 8, rows = (H + 7) / 8;
    // cell[ch][i][j]
    std::vector<std::vector<std::vector<float>>> cell(3, std::vector<std::vector<float>>(rows, std::vector<float>(cols)));
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            float sum[3] = {0, 0, 0};
            int n = 0;
            for (int y = 8 * i; y < std::min(8 * i + 8, H); ++y)
                for (int x = left + 8 * j; x < std::min(left + 8 * j + 8, right); ++x) {
                    const uint32_t p = img[static_cast<size_t>(y * W + x)];
                    sum[0] += static_cast<float>((p >> 16) & 0xFF);
                    sum[1] += static_cast<float>((p >> 8) & 0xFF);
                    sum[2] += static_cast<float>(p & 0xFF);
                    ++n;
                }
            for (int c = 0; c < 3; ++c) cell[c][i][j] = sum[c] / static_cast<float>(n);
        }
    for (int c = 0; c < 3; ++c) {
        auto before = cell[c];
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j)
                cell[c][i][j] = (before[i][j > 0 ? j - 1 : 0] + before[i][j] + before[i][j + 1 < cols ? j + 1 : cols - 1]) / 3.0f;
        before = cell[c];
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j)
                cell[c][i][j] = (before[i > 0 ? i - 1 : 0][j] + before[i][j] + before[i + 1 < rows ? i + 1 : rows - 1][j]) / 3.0f;
    }
    const float k = static_cast<float>(std::clamp(intensity, 0, 256)) / 256.0f * 0.55f;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (x >= left && x < right) continue;
            const int d = x < left ? left - x : x - right + 1;
            float fade = 1.0f - 0.35f * std::min(0.35f + static_cast<float>(d) * 0.65f / 160.0f, 1.0f);
            if (d < 10) fade = fade * (1.0f - 0.55f * (1.0f - static_cast<float>(d) / 10.0f));
            const float s = fade * k;
            float u = ((static_cast<float>(x) + 0.5f) * static_cast<float>(right - left) / static_cast<float>(W)) * 0.125f - 0.5f;
            u = std::min(std::max(u, 0.0f), static_cast<float>(cols - 1));
            float v = (static_cast<float>(y) + 0.5f) * 0.125f - 0.5f;
            v = std::min(std::max(v, 0.0f), static_cast<float>(rows - 1));
            const int c0 = static_cast<int>(u), c1 = std::min(c0 + 1, cols - 1);
            const int r0 = static_cast<int>(v), r1 = std::min(r0 + 1, rows - 1);
            const float fx = u - static_cast<float>(c0), fy = v - static_cast<float>(r0);
            float ch[3];
            for (int c = 0; c < 3; ++c)
                ch[c] = (1 - fy) * ((1 - fx) * cell[c][r0][c0] + fx * cell[c][r0][c1]) +
                        fy * ((1 - fx) * cell[c][r1][c0] + fx * cell[c][r1][c1]);
            const float Y = 0.587f * ch[1] + 0.299f * ch[0] + 0.114f * ch[2];
            uint32_t out = 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                float val = ((ch[c] - Y) * 0.8f + Y) * s + 0.5f;
                val = std::min(std::max(val, 0.0f), 255.0f);
                out |= static_cast<uint32_t>(val) << (16 - 8 * c);
            }
            img[static_cast<size_t>(y * W + x)] = out;
        }
}

Ref<Image> noisy(int w, int h) {
    Ref<Image> img = canvas(w, h);
    uint32_t s = 12345;
    for (uint32_t& p : img->pixels) {
        s = s * 1103515245u + 12345u;
        p = 0xFF000000u | (s >> 8);
    }
    return img;
}

TEST(AmbientBars, MatchesSinglePrecisionReference) {
    struct Case {
        int w, h, left, right, intensity;
    };
    const Case cases[] = {
        {300, 330, 30, 270, 200},  // rows 320.. untouched
        {427, 320, 93, 333, 256},
        {427, 320, 93, 333, 1000},  // clamped to 256
        {250, 100, -20, 243, 128},  // left clamped to 0, a 7-wide right bar
        {320, 50, 41, 280, 77},
        {300, 200, 30, 270, 0},     // black bars
    };
    for (const Case& k : cases) {
        Ref<Image> img = noisy(k.w, k.h);
        std::vector<uint32_t> want = img->pixels;
        referenceBars(want, k.w, k.h, k.left, k.right, k.intensity);
        paintAmbientSideBars(*img, k.left, k.right, k.intensity);
        EXPECT_EQ(img->pixels, want) << k.w << "x" << k.h << " " << k.left << ".." << k.right;
    }
}

TEST(AmbientBars, IntensityZeroGivesBlackAndFullWidthNothing) {
    Ref<Image> img = noisy(300, 330);
    const std::vector<uint32_t> before = img->pixels;
    paintAmbientSideBars(*img, 30, 270, 0);
    EXPECT_EQ(px(*img, 0, 0), 0xFF000000u);
    EXPECT_EQ(px(*img, 299, 319), 0xFF000000u);
    EXPECT_EQ(px(*img, 30, 5), before[5 * 300 + 30]);   // playfield untouched
    EXPECT_EQ(px(*img, 0, 320), before[320 * 300]);     // rows from 320 untouched
    for (auto lr : {std::pair{0, 300}, std::pair{-5, 400}, std::pair{200, 100}, std::pair{150, 150}}) {
        Ref<Image> same = noisy(300, 330);
        paintAmbientSideBars(*same, lr.first, lr.second, 256);
        EXPECT_EQ(same->pixels, before) << lr.first << ".." << lr.second;
    }
}

TEST(AmbientBars, GraphicsTranslatesIgnoresClipAndRecords) {
    resetFrameRecording();
    Ref<Image> img = noisy(300, 200);
    std::vector<uint32_t> want = img->pixels;
    referenceBars(want, 300, 200, 40, 280, 256);
    Ref<Graphics> g = img->getGraphics();
    g->translate(10, 7);
    g->setClip(0, 0, 1, 1);
    beginFrameRecording(g);
    g->drawAmbientSideBars(30, 270, 256);
    endFrameRecording();
    EXPECT_EQ(img->pixels, want);
    const DrawCommand& c = recordedFrame(1).commands.at(0);
    EXPECT_EQ(c.kind, kDrawAmbientBars);
    EXPECT_EQ(c.p0, 40);
    EXPECT_EQ(c.p1, 280);
    EXPECT_EQ(c.p2, 256);
    resetFrameRecording();
}

}  // namespace
}  // namespace dkv
