// The ambient side bars: the screen outside the playfield filled with a dim,
// blurred, desaturated copy of the playfield's colours (8-pixel cell means,
// a 3x3 box blur, bilinear sampling, a fade towards the outer edges).
//
// They cover most of a wide screen when the level is narrow, on every frame
// and again on every in-between frame, so the pixel loop does little: what
// depends only on the column (fade, source cells and weights) is worked out
// once per frame, the horizontal mix of a row of cells once per cell row,
// and the image is written row by row through plain pointers (no per-pixel
// calls, which unoptimised builds pay for). Every pixel takes the same
// float operations, in the same order, as the plain bilinear formula.
#include "runtime/midp/ambient_bars.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace dkv {

namespace {

// Per bar column: brightness factor, source cell columns and their weights.
struct BarColumn {
    float s;
    float fx;
    float gx;  // 1 - fx
    int32_t c0;
    int32_t c1;
};

// Scratch reused between frames (game thread only).
struct BarScratch {
    std::vector<float> grid;     // cell means, then the blurred cells: 3 channels
    std::vector<float> blurred;  // the horizontal blur pass
    std::vector<BarColumn> columns;
    std::vector<float> mixA;     // one cell row mixed across each bar column: 3 channels
    std::vector<float> mixB;
};

BarScratch& scratch() {
    static BarScratch s;
    return s;
}

// The horizontal half of the bilinear sample: one row of cells mixed across
// every bar column.
void mixCellRow(float* out, const float* cellRow, const BarColumn* columns, int32_t count) {
    for (int32_t n = 0; n < count; ++n, out += 3) {
        const BarColumn& c = columns[n];
        const float* a = cellRow + static_cast<size_t>(c.c0) * 3;
        const float* b = cellRow + static_cast<size_t>(c.c1) * 3;
        out[0] = c.gx * a[0] + c.fx * b[0];
        out[1] = c.gx * a[1] + c.fx * b[1];
        out[2] = c.gx * a[2] + c.fx * b[2];
    }
}

}  // namespace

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
    const size_t rowStride = static_cast<size_t>(cols) * 3;

    BarScratch& sc = scratch();
    sc.grid.assign(cells * 3, 0.0f);
    sc.blurred.assign(cells * 3, 0.0f);
    float* const grid = sc.grid.data();
    float* const blurred = sc.blurred.data();

    // Cell means of the playfield.
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t y0 = 8 * i;
        const int32_t y1 = std::min(y0 + 8, H);
        float* cell = grid + static_cast<size_t>(i) * rowStride;
        for (int32_t j = 0; j < cols; ++j, cell += 3) {
            const int32_t x0 = left + 8 * j;
            const int32_t x1 = std::min(x0 + 8, right);
            int32_t sr = 0, sg = 0, sb = 0;
            for (int32_t y = y0; y < y1; ++y) {
                const uint32_t* p = image.row(y);
                for (int32_t x = x0; x < x1; ++x) {
                    const uint32_t c = p[x];
                    sr += (c >> 16) & 0xFF;
                    sg += (c >> 8) & 0xFF;
                    sb += c & 0xFF;
                }
            }
            const float count = static_cast<float>((y1 - y0) * (x1 - x0));
            cell[0] = static_cast<float>(sr) / count;
            cell[1] = static_cast<float>(sg) / count;
            cell[2] = static_cast<float>(sb) / count;
        }
    }
    // Horizontal pass into `blurred`, vertical pass back into `grid`.
    for (int32_t i = 0; i < rows; ++i) {
        const float* src = grid + static_cast<size_t>(i) * rowStride;
        float* dst = blurred + static_cast<size_t>(i) * rowStride;
        for (int32_t j = 0; j < cols; ++j) {
            const float* l = src + static_cast<size_t>(j > 0 ? j - 1 : 0) * 3;
            const float* m = src + static_cast<size_t>(j) * 3;
            const float* r = src + static_cast<size_t>(j + 1 < cols ? j + 1 : cols - 1) * 3;
            for (int ch = 0; ch < 3; ++ch) dst[3 * j + ch] = (l[ch] + m[ch] + r[ch]) / 3.0f;
        }
    }
    for (int32_t i = 0; i < rows; ++i) {
        const float* u = blurred + static_cast<size_t>(i > 0 ? i - 1 : 0) * rowStride;
        const float* m = blurred + static_cast<size_t>(i) * rowStride;
        const float* d = blurred + static_cast<size_t>(i + 1 < rows ? i + 1 : rows - 1) * rowStride;
        float* dst = grid + static_cast<size_t>(i) * rowStride;
        for (size_t n = 0; n < rowStride; ++n) dst[n] = (u[n] + m[n] + d[n]) / 3.0f;
    }

    const float k = static_cast<float>(std::clamp(intensity, 0, 256)) / 256.0f * 0.55f;

    // The bar columns, left bar then right bar: x = n for n < left, else
    // x = right + (n - left).
    const int32_t barCount = W - span;
    sc.columns.resize(static_cast<size_t>(barCount));
    BarColumn* const columns = sc.columns.data();
    for (int32_t n = 0; n < barCount; ++n) {
        const int32_t x = n < left ? n : right + (n - left);
        const int32_t d = x < left ? left - x : x - right + 1;
        float fade = 1.0f - 0.35f * std::min(0.35f + static_cast<float>(d) * 0.65f / 160.0f, 1.0f);
        if (d < 10) fade *= 1.0f - 0.55f * (1.0f - static_cast<float>(d) / 10.0f);
        float u = ((static_cast<float>(x) + 0.5f) * static_cast<float>(span) / static_cast<float>(W)) * 0.125f - 0.5f;
        u = std::clamp(u, 0.0f, static_cast<float>(cols - 1));
        BarColumn& c = columns[n];
        c.s = fade * k;
        c.c0 = static_cast<int32_t>(u);
        c.c1 = std::min(c.c0 + 1, cols - 1);
        c.fx = u - static_cast<float>(c.c0);
        c.gx = 1.0f - c.fx;
    }

    // Each mixed cell row serves the eight or so image rows that read it.
    sc.mixA.resize(static_cast<size_t>(barCount) * 3);
    sc.mixB.resize(static_cast<size_t>(barCount) * 3);
    float* mix0 = sc.mixA.data();
    float* mix1 = sc.mixB.data();
    int32_t held0 = -1, held1 = -1;  // the cell row each mix holds

    for (int32_t y = 0; y < H; ++y) {
        float v = (static_cast<float>(y) + 0.5f) * 0.125f - 0.5f;
        v = std::clamp(v, 0.0f, static_cast<float>(rows - 1));
        const int32_t r0 = static_cast<int32_t>(v);
        const int32_t r1 = std::min(r0 + 1, rows - 1);
        const float fy = v - static_cast<float>(r0);
        const float gy = 1.0f - fy;
        if (held0 != r0) {
            if (held1 == r0) {
                std::swap(mix0, mix1);
                std::swap(held0, held1);
            } else {
                mixCellRow(mix0, grid + static_cast<size_t>(r0) * rowStride, columns, barCount);
                held0 = r0;
            }
        }
        if (held1 != r1) {
            mixCellRow(mix1, grid + static_cast<size_t>(r1) * rowStride, columns, barCount);
            held1 = r1;
        }
        // The left bar (columns 0..left-1 are pixels 0..left-1), then the
        // right bar (columns left.. are pixels right..).
        uint32_t* const line = image.row(y);
        for (int32_t run = 0; run < 2; ++run) {
            const int32_t first = run == 0 ? 0 : left;
            const int32_t end = run == 0 ? left : barCount;
            const float* a = mix0 + static_cast<size_t>(first) * 3;
            const float* b = mix1 + static_cast<size_t>(first) * 3;
            const BarColumn* c = columns + first;
            uint32_t* out = line + (run == 0 ? 0 : right);
            for (int32_t n = first; n < end; ++n, a += 3, b += 3, ++c, ++out) {
                const float red = gy * a[0] + fy * b[0];
                const float green = gy * a[1] + fy * b[1];
                const float blue = gy * a[2] + fy * b[2];
                const float luma = 0.587f * green + 0.299f * red + 0.114f * blue;
                const float s = c->s;
                float vr = ((red - luma) * 0.8f + luma) * s + 0.5f;
                float vg = ((green - luma) * 0.8f + luma) * s + 0.5f;
                float vb = ((blue - luma) * 0.8f + luma) * s + 0.5f;
                vr = vr < 0.0f ? 0.0f : vr > 255.0f ? 255.0f : vr;
                vg = vg < 0.0f ? 0.0f : vg > 255.0f ? 255.0f : vg;
                vb = vb < 0.0f ? 0.0f : vb > 255.0f ? 255.0f : vb;
                *out = 0xFF000000u | static_cast<uint32_t>(static_cast<int32_t>(vr)) << 16 |
                       static_cast<uint32_t>(static_cast<int32_t>(vg)) << 8 |
                       static_cast<uint32_t>(static_cast<int32_t>(vb));
            }
        }
    }
}

}  // namespace dkv
