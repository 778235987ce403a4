// Ambient side bars over random geometry: image sizes, playfield edges and
// intensities as a level's width and camera regions can make them (the edges
// come from level data), each held against a plain model of which pixels the
// bars may touch. The fuzz tree builds the bar painter without sanitizers
// (for speed); this test is its sanitizer cover: every image is allocated to
// its exact size, so in the sanitizer tree a read or write past the image's
// end is reported even where the model cannot see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>

#include "runtime/midp/ambient_bars.h"
#include "tests/graphics/canvas.h"

namespace dkv {
namespace {

using test::canvas;

// What no bar pixel can be (the bars are opaque): marks the pixels the bars
// must cover.
constexpr uint32_t kUnpainted = 0x00FFFFFFu;

struct Geometry {
    int32_t width, height, left, right, intensity;
};

std::string describe(const Geometry& g) {
    std::ostringstream s;
    s << g.width << "x" << g.height << " playfield " << g.left << ".." << g.right << " intensity " << g.intensity;
    return s.str();
}

// The model: the bars cover the rows above 320 (and above the image's end)
// outside the playfield, the playfield's edges taken inside the image; no
// playfield (empty, or the whole width) paints nothing.
bool inBar(const Geometry& g, int32_t x, int32_t y) {
    const int32_t left = std::max(g.left, 0);
    const int32_t right = std::min(g.right, g.width);
    if (right <= left || (left == 0 && right == g.width)) return false;
    return y < 320 && (x < left || x >= right);
}

// Checks one painting; returns false after the first wrong pixel.
bool paintsWhatTheModelSays(const Geometry& g, std::mt19937& rng) {
    SCOPED_TRACE(describe(g));
    Ref<Image> img = canvas(g.width, g.height, 0);
    uint32_t brightest = 0;  // the playfield's brightest channel
    for (int32_t y = 0; y < g.height; ++y) {
        for (int32_t x = 0; x < g.width; ++x) {
            uint32_t& p = img->pixels[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)];
            if (inBar(g, x, y)) {
                p = kUnpainted;
                continue;
            }
            p = 0xFF000000u | (static_cast<uint32_t>(rng()) & 0xFFFFFFu);
            if (y < 320 && x >= g.left && x < g.right) {
                brightest = std::max({brightest, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF});
            }
        }
    }
    const PixelArray before = img->pixels;
    paintAmbientSideBars(*img, g.left, g.right, g.intensity);

    // A bar pixel is a mix of playfield colours, desaturated toward their
    // luma, dimmed: no channel above the brightest playfield channel times
    // the intensity's 0.55 at most, rounded to nearest.
    const double k = std::clamp(g.intensity, 0, 256) / 256.0 * 0.55;
    const uint32_t ceiling = static_cast<uint32_t>(brightest * k + 0.5 + 1e-3);
    for (int32_t y = 0; y < g.height; ++y) {
        for (int32_t x = 0; x < g.width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x);
            const uint32_t p = img->pixels[i];
            if (!inBar(g, x, y)) {
                if (p != before[i]) {
                    ADD_FAILURE() << "(" << x << ", " << y << ") outside the bars changed";
                    return false;
                }
                continue;
            }
            const uint32_t top = std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF});
            if ((p >> 24) != 0xFF || top > ceiling) {
                ADD_FAILURE() << "(" << x << ", " << y << ") in a bar is " << std::hex << p << ", unpainted or above "
                              << std::dec << ceiling;
                return false;
            }
        }
    }
    return true;
}

// An edge: mostly inside the image or a little beyond, sometimes far out.
int32_t randomEdge(std::mt19937& rng, int32_t width) {
    switch (rng() % 16) {
        case 0: return INT32_MIN + static_cast<int32_t>(rng() % 4);
        case 1: return INT32_MAX - static_cast<int32_t>(rng() % 4);
        default: return static_cast<int32_t>(rng() % static_cast<uint32_t>(width + 41)) - 20;
    }
}

TEST(AmbientBarsGeometry, RandomSizesEdgesAndIntensities) {
    std::mt19937 rng(20240611u);
    // The game's screen widths and heights around the 320 rows the bars
    // cover, then sizes of every kind, small ones (partial cells) most.
    const int32_t widths[] = {240, 427, 569, 747};
    int paintings = 0;
    int64_t painted = 0;
    for (int n = 0; n < 160; ++n) {
        Geometry g{};
        switch (n % 8) {
            case 0:
                g.width = widths[rng() % 4];
                g.height = 312 + static_cast<int32_t>(rng() % 17);
                break;
            case 1:
            case 2:
                g.width = 1 + static_cast<int32_t>(rng() % 800);
                g.height = 1 + static_cast<int32_t>(rng() % 400);
                break;
            default:
                g.width = 1 + static_cast<int32_t>(rng() % 40);
                g.height = 1 + static_cast<int32_t>(rng() % 40);
                break;
        }
        g.left = randomEdge(rng, g.width);
        const uint32_t shape = rng() % 8;
        if (shape < 2) {
            // A playfield of a few columns (a narrow level).
            g.right = static_cast<int32_t>(std::min<int64_t>(int64_t{g.left} + rng() % 24, INT32_MAX));
        } else {
            g.right = randomEdge(rng, g.width);
            // Mostly edges in order; now and then the wrong way round.
            if (shape < 7 && g.right < g.left) std::swap(g.left, g.right);
        }
        const uint32_t pick = rng() % 8;
        g.intensity = pick == 0 ? INT32_MIN : pick == 1 ? INT32_MAX : static_cast<int32_t>(rng() % 300) - 20;
        if (!paintsWhatTheModelSays(g, rng)) return;
        int64_t barPixels = 0;
        for (int32_t y = 0; y < std::min(g.height, 320); ++y) {
            for (int32_t x = 0; x < g.width; ++x) barPixels += inBar(g, x, y) ? 1 : 0;
        }
        paintings += barPixels > 0 ? 1 : 0;
        painted += barPixels;
    }
    // More than half the cases paint bars: the model is not met by painting
    // nothing.
    EXPECT_GT(paintings, 80) << paintings;
    EXPECT_GT(painted, 1000000) << painted;
}

}  // namespace
}  // namespace dkv
