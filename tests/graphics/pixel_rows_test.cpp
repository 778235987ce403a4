// The row kernels of the Graphics primitives against the per-pixel rule they
// stand for:
// every length around the four-pixel groups, both reading directions, rows
// of only opaque and transparent pixels (the select path) and rows with
// partial alpha anywhere (the blend path), and the region drawn through
// drawRegion in both mirror directions.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/midp/pixel_rows.h"

namespace dkv {
namespace {

enum class AlphaMix { OpaqueOnly, TransparentOnly, Binary, PartialAtEnd, PartialEverywhere };

std::vector<uint32_t> sourceRow(std::mt19937& rng, size_t n, AlphaMix mix) {
    std::vector<uint32_t> row(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t a = 0;
        switch (mix) {
            case AlphaMix::OpaqueOnly: a = 255; break;
            case AlphaMix::TransparentOnly: a = 0; break;
            case AlphaMix::Binary: a = (rng() & 1) != 0 ? 255 : 0; break;
            case AlphaMix::PartialAtEnd: a = i + 1 == n ? 128 : ((rng() & 1) != 0 ? 255 : 0); break;
            case AlphaMix::PartialEverywhere: a = rng() & 0xFF; break;
        }
        row[i] = (a << 24) | (rng() & 0xFFFFFF);
    }
    return row;
}

// The rule: pixel i of the target takes source pixel i (forwards) or n-1-i
// (backwards); an opaque source sets alpha 255; a translucent one copies
// alpha 255, skips alpha 0 and blends the rest.
std::vector<uint32_t> expectedRow(std::vector<uint32_t> d, const std::vector<uint32_t>& s, bool reversed,
                                  bool translucent) {
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = reversed ? s[n - 1 - i] : s[i];
        if (!translucent) {
            d[i] = p | 0xFF000000u;
        } else if ((p >> 24) == 255) {
            d[i] = p;
        } else if ((p >> 24) != 0) {
            d[i] = blendPixel(d[i], p);
        }
    }
    return d;
}

TEST(PixelRows, KernelsFollowThePerPixelRule) {
    std::mt19937 rng(41);
    const AlphaMix mixes[] = {AlphaMix::OpaqueOnly, AlphaMix::TransparentOnly, AlphaMix::Binary,
                              AlphaMix::PartialAtEnd, AlphaMix::PartialEverywhere};
    for (size_t n : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u, 20u, 37u, 240u}) {
        for (AlphaMix mix : mixes) {
            const std::vector<uint32_t> s = sourceRow(rng, n, mix);
            std::vector<uint32_t> target(n);
            for (uint32_t& t : target) t = 0xFF000000u | (rng() & 0xFFFFFF);
            for (bool reversed : {false, true}) {
                for (bool translucent : {false, true}) {
                    std::vector<uint32_t> d = target;
                    const uint32_t* from = reversed && n > 0 ? s.data() + (n - 1) : s.data();
                    if (translucent) {
                        (reversed ? blendRowReversed : blendRow)(d.data(), from, static_cast<int64_t>(n));
                    } else {
                        (reversed ? copyOpaqueRowReversed : copyOpaqueRow)(d.data(), from, static_cast<int64_t>(n));
                    }
                    EXPECT_EQ(d, expectedRow(target, s, reversed, translucent))
                        << "n=" << n << " mix=" << static_cast<int>(mix) << " reversed=" << reversed
                        << " translucent=" << translucent;
                }
            }
        }
    }
}

TEST(PixelRows, FillRowSetsExactlyNPixels) {
    for (int64_t n : {0, 1, 3, 4, 5, 9, 240}) {
        std::vector<uint32_t> d(static_cast<size_t>(n) + 2, 0x12345678u);
        fillRow(d.data() + 1, 0xFFA0B0C0u, n);
        std::vector<uint32_t> want(static_cast<size_t>(n) + 2, 0xFFA0B0C0u);
        want.front() = want.back() = 0x12345678u;
        EXPECT_EQ(d, want) << "n=" << n;
    }
}

// drawRegion with TRANS_NONE and TRANS_MIRROR of a 13 x 3 translucent image
// (binary rows and one row with partial alpha) onto a filled target, cut by
// the clip on the left: each target pixel follows the rule above.
TEST(PixelRows, DrawRegionBothDirections) {
    std::mt19937 rng(7);
    Ref<Image> src = Image::createImage(13, 3);
    const std::vector<uint32_t> rows[] = {sourceRow(rng, 13, AlphaMix::Binary),
                                          sourceRow(rng, 13, AlphaMix::PartialEverywhere),
                                          sourceRow(rng, 13, AlphaMix::OpaqueOnly)};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 13; ++x) src->pixels[static_cast<size_t>(y * 13 + x)] = rows[y][static_cast<size_t>(x)];
    src->hasAlpha = true;
    for (int32_t transform : {Graphics::TRANS_NONE, Graphics::TRANS_MIRROR}) {
        Ref<Image> dst = Image::createImage(20, 3);
        for (uint32_t& p : dst->pixels) p = 0xFF000000u | (rng() & 0xFFFFFF);
        const std::vector<uint32_t> before(dst->pixels.begin(), dst->pixels.end());
        Ref<Graphics> g = dst->getGraphics();
        g->setClip(4, 0, 16, 3);
        g->drawRegion(src, 0, 0, 13, 3, transform, 2, 0, Graphics::TOP | Graphics::LEFT);
        for (int y = 0; y < 3; ++y) {
            const std::vector<uint32_t> target(before.begin() + y * 20 + 2, before.begin() + y * 20 + 15);
            std::vector<uint32_t> want = expectedRow(target, rows[y], transform == Graphics::TRANS_MIRROR, true);
            for (int x = 0; x < 20; ++x) {
                const uint32_t expected = x >= 4 && x < 15 ? want[static_cast<size_t>(x - 2)]
                                                           : before[static_cast<size_t>(y * 20 + x)];
                EXPECT_EQ(dst->pixels[static_cast<size_t>(y * 20 + x)], expected)
                    << "transform " << transform << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace dkv
