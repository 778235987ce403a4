// The ambient side bars: the screen outside the playfield filled with a dim,
// blurred, desaturated copy of the playfield's colours (8-pixel cell means,
// a 3x3 box blur, bilinear sampling, a fade towards the outer edges).
#include "runtime/midp/ambient_bars.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace dkv {

void paintAmbientSideBars(Image& image, int32_t left, int32_t right, int32_t intensity) {
    const int32_t W = image.width;
    const int32_t H = std::min(image.height, 320);
    left = std::max(left, 0);
    right = std::min(right, W);
    if (int64_t{right} - left <= 0 || (left == 0 && right == W) || H <= 0) return;
    const int32_t span = right - left;
    const int32_t cols = (span + 7) / 8;
    const int32_t rows = (H + 7) / 8;
    const size_t cells = static_cast<size_t>(cols) * static_cast<size_t>(rows);

    // Scratch reused between frames (game thread only): 3 channels, 2 buffers.
    static std::vector<float> grid;
    static std::vector<float> blurred;
    grid.assign(cells * 3, 0.0f);
    blurred.assign(cells * 3, 0.0f);
    auto at = [cols](std::vector<float>& v, int32_t i, int32_t j, int ch) -> float& {
        return v[(static_cast<size_t>(i) * static_cast<size_t>(cols) + static_cast<size_t>(j)) * 3 + static_cast<size_t>(ch)];
    };

    // Cell means of the playfield.
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t y0 = 8 * i;
        const int32_t y1 = std::min(y0 + 8, H);
        for (int32_t j = 0; j < cols; ++j) {
            const int32_t x0 = left + 8 * j;
            const int32_t x1 = std::min(x0 + 8, right);
            int32_t sr = 0, sg = 0, sb = 0;
            for (int32_t y = y0; y < y1; ++y) {
                const uint32_t* p = image.row(y);
                for (int32_t x = x0; x < x1; ++x) {
                    sr += (p[x] >> 16) & 0xFF;
                    sg += (p[x] >> 8) & 0xFF;
                    sb += p[x] & 0xFF;
                }
            }
            const float count = static_cast<float>((y1 - y0) * (x1 - x0));
            at(grid, i, j, 0) = static_cast<float>(sr) / count;
            at(grid, i, j, 1) = static_cast<float>(sg) / count;
            at(grid, i, j, 2) = static_cast<float>(sb) / count;
        }
    }
    // Horizontal pass into `blurred`, vertical pass back into `grid`.
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j) {
            const int32_t jl = std::max(j - 1, 0);
            const int32_t jr = std::min(j + 1, cols - 1);
            for (int ch = 0; ch < 3; ++ch)
                at(blurred, i, j, ch) = (at(grid, i, jl, ch) + at(grid, i, j, ch) + at(grid, i, jr, ch)) / 3.0f;
        }
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t iu = std::max(i - 1, 0);
        const int32_t id = std::min(i + 1, rows - 1);
        for (int32_t j = 0; j < cols; ++j)
            for (int ch = 0; ch < 3; ++ch)
                at(grid, i, j, ch) = (at(blurred, iu, j, ch) + at(blurred, i, j, ch) + at(blurred, id, j, ch)) / 3.0f;
    }

    const float k = static_cast<float>(std::clamp(intensity, 0, 256)) / 256.0f * 0.55f;
    // Row sampling positions.
    static std::vector<int32_t> rowR0, rowR1;
    static std::vector<float> rowFy;
    rowR0.resize(static_cast<size_t>(H));
    rowR1.resize(static_cast<size_t>(H));
    rowFy.resize(static_cast<size_t>(H));
    for (int32_t y = 0; y < H; ++y) {
        float v = (static_cast<float>(y) + 0.5f) * 0.125f - 0.5f;
        v = std::clamp(v, 0.0f, static_cast<float>(rows - 1));
        const int32_t r0 = static_cast<int32_t>(v);
        rowR0[static_cast<size_t>(y)] = r0;
        rowR1[static_cast<size_t>(y)] = std::min(r0 + 1, rows - 1);
        rowFy[static_cast<size_t>(y)] = v - static_cast<float>(r0);
    }

    for (int32_t x = 0; x < W; ++x) {
        if (x >= left && x < right) continue;
        const int32_t d = x < left ? left - x : x - right + 1;
        float fade = 1.0f - 0.35f * std::min(0.35f + static_cast<float>(d) * 0.65f / 160.0f, 1.0f);
        if (d < 10) fade *= 1.0f - 0.55f * (1.0f - static_cast<float>(d) / 10.0f);
        const float s = fade * k;
        float u = ((static_cast<float>(x) + 0.5f) * static_cast<float>(span) / static_cast<float>(W)) * 0.125f - 0.5f;
        u = std::clamp(u, 0.0f, static_cast<float>(cols - 1));
        const int32_t c0 = static_cast<int32_t>(u);
        const int32_t c1 = std::min(c0 + 1, cols - 1);
        const float fx = u - static_cast<float>(c0);
        for (int32_t y = 0; y < H; ++y) {
            const int32_t r0 = rowR0[static_cast<size_t>(y)];
            const int32_t r1 = rowR1[static_cast<size_t>(y)];
            const float fy = rowFy[static_cast<size_t>(y)];
            float ch[3];
            for (int c = 0; c < 3; ++c)
                ch[c] = (1.0f - fy) * ((1.0f - fx) * at(grid, r0, c0, c) + fx * at(grid, r0, c1, c)) +
                        fy * ((1.0f - fx) * at(grid, r1, c0, c) + fx * at(grid, r1, c1, c));
            const float luma = 0.587f * ch[1] + 0.299f * ch[0] + 0.114f * ch[2];
            uint32_t out[3];
            for (int c = 0; c < 3; ++c) {
                float v = ((ch[c] - luma) * 0.8f + luma) * s + 0.5f;
                v = std::clamp(v, 0.0f, 255.0f);
                out[c] = static_cast<uint32_t>(v);
            }
            image.row(y)[x] = 0xFF000000u | (out[0] << 16) | (out[1] << 8) | out[2];
        }
    }
}

}  // namespace dkv
