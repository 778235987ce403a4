// The row filters undone against the definitions of the PNG standard, byte by
// byte, on rows of random bytes: every filter, every pixel size, with and
// without a row above, samples over the whole range and over narrow ones (so
// that the Paeth predictor meets every kind of tie).
#include "runtime/midp/png_row_filters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The standard's reconstruction of one row.
Bytes reconstruct(uint8_t filter, const Bytes& src, const Bytes* up, size_t bpp) {
    Bytes out(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        const int a = i >= bpp ? out[i - bpp] : 0;
        const int b = up ? (*up)[i] : 0;
        const int c = up && i >= bpp ? (*up)[i - bpp] : 0;
        int pred = 0;
        switch (filter) {
            case 1: pred = a; break;
            case 2: pred = b; break;
            case 3: pred = (a + b) / 2; break;
            case 4: {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                break;
            }
            default: break;
        }
        out[i] = static_cast<uint8_t>(src[i] + pred);
    }
    return out;
}

TEST(PngRowFilters, MatchTheStandardsDefinitions) {
    std::mt19937 rng(2024);
    for (size_t bpp : {1u, 2u, 3u, 4u, 6u, 8u}) {
        for (int range : {256, 16, 3}) {
            for (int trial = 0; trial < 20; ++trial) {
                const size_t r = bpp * (1 + rng() % 700);
                Bytes src(r), up(r);
                for (auto& v : src) v = static_cast<uint8_t>(rng() % range * (256 / range));
                for (auto& v : up) v = static_cast<uint8_t>(rng() % range * (256 / range));
                for (uint8_t filter : {0, 1, 2, 3, 4, 7}) {
                    for (bool above : {false, true}) {
                        SCOPED_TRACE("bpp " + std::to_string(bpp) + " range " + std::to_string(range) + " filter " +
                                     std::to_string(filter) + (above ? " with a row above" : " first row"));
                        Bytes got(r);
                        dkv::unfilterRow(filter, src.data(), got.data(), above ? up.data() : nullptr, r, bpp);
                        ASSERT_EQ(got, reconstruct(filter, src, above ? &up : nullptr, bpp));
                    }
                }
            }
        }
    }
}

}  // namespace
