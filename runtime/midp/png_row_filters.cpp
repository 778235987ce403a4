// Row filters. The bytes per pixel are fixed at compile time (1..8) so that
// the per-channel work unrolls; Paeth on 4-byte pixels (RGBA, the usual
// filter of photographs with alpha) does a pixel's channels together in SSE2
// registers, where the x86-64 builds have them.
#include "runtime/midp/png_row_filters.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


namespace dkv {
namespace {

// Paeth predictor without branches: the distances are |b - c|, |a - c| and
// |a + b - 2c|; ties favour a, then b.
inline uint32_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    const int bc = pb <= pc ? b : c;
    return static_cast<uint32_t>(pa <= pb && pa <= pc ? a : bc);
}

// The first pixel of a row has no left neighbour: Sub and Paeth without a row
// above add nothing, Average adds half the byte above, Paeth adds the byte above.
template <size_t Bpp>
void unfilterFixed(uint8_t filter, const uint8_t* src, uint8_t* dst, const uint8_t* up, size_t r) {
    const size_t first = Bpp < r ? Bpp : r;
    switch (filter) {
        case 1:
            std::memcpy(dst, src, first);
            for (size_t i = Bpp; i < r; ++i) dst[i] = static_cast<uint8_t>(src[i] + dst[i - Bpp]);
            break;
        case 2:
            if (up) {
                for (size_t i = 0; i < r; ++i) dst[i] = static_cast<uint8_t>(src[i] + up[i]);
            } else {
                std::memcpy(dst, src, r);
            }
            break;
        case 3:
            if (up) {
                for (size_t i = 0; i < first; ++i) dst[i] = static_cast<uint8_t>(src[i] + (up[i] >> 1));
                for (size_t i = Bpp; i < r; ++i)
                    dst[i] = static_cast<uint8_t>(src[i] + ((dst[i - Bpp] + up[i]) >> 1));
            } else {
                std::memcpy(dst, src, first);
                for (size_t i = Bpp; i < r; ++i) dst[i] = static_cast<uint8_t>(src[i] + (dst[i - Bpp] >> 1));
            }
            break;
        case 4:
            if (up) {
                for (size_t i = 0; i < first; ++i) dst[i] = static_cast<uint8_t>(src[i] + up[i]);
                for (size_t i = Bpp; i < r; ++i)
                    dst[i] = static_cast<uint8_t>(src[i] + paeth(dst[i - Bpp], up[i], up[i - Bpp]));
            } else {  // no row above: the predictor is the left byte
                std::memcpy(dst, src, first);
                for (size_t i = Bpp; i < r; ++i) dst[i] = static_cast<uint8_t>(src[i] + dst[i - Bpp]);
            }
            break;
        default:  // 0 and unknown types: no filter
            std::memcpy(dst, src, r);
            break;
    }
}

#if defined(__SSE2__)
// Paeth on a row of 4-byte pixels with a row above, the channels of a pixel
// in four 16-bit lanes. Each pixel depends on the one to its left (a), so
// the work on that chain is kept short: with e = b - c the choice is
//   a  when a - c >= max(e, -2e) or a - c <= min(e, -2e)
//      (then |b - c| <= |a - c| and |b - c| <= |a + b - 2c|),
//   else b when |a - c| <= |a + b - 2c|, that is when 2(a - c) >= -e for
//      e > 0 and 2(a - c) <= -e for e < 0,
//   else c,
// and every bound is computed from b and c before a is known. The same
// choices as paeth() for every a, b and c.
void unfilterPaeth4(const uint8_t* src, uint8_t* dst, const uint8_t* up, size_t r) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi16(0xFF);
    auto load = [&](const uint8_t* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), zero);
    };
    auto select = [](__m128i mask, __m128i yes, __m128i no) {
        return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
    };
    __m128i a = zero;  // the unfiltered pixel to the left
    __m128i c = zero;  // the pixel above it
    for (size_t i = 0; i + 4 <= r; i += 4) {
        const __m128i b = load(up + i);
        const __m128i e = _mm_sub_epi16(b, c);
        const __m128i minus2e = _mm_sub_epi16(zero, _mm_add_epi16(e, e));
        const __m128i above = _mm_add_epi16(_mm_max_epi16(e, minus2e), c);  // a >= above: a
        const __m128i below = _mm_add_epi16(_mm_min_epi16(e, minus2e), c);  // a <= below: a
        const __m128i rising = _mm_cmpgt_epi16(e, zero);
        // The bound between b and c: c - floor(e / 2) for e > 0, c + floor(-e / 2) otherwise.
        const __m128i split = select(rising, _mm_sub_epi16(c, _mm_srai_epi16(e, 1)),
                                     _mm_add_epi16(c, _mm_srai_epi16(_mm_sub_epi16(zero, e), 1)));
        const __m128i overSplit = select(rising, b, c);  // the choice for a > split
        const __m128i underSplit = select(rising, c, b);
        // Dependent on a from here.
        const __m128i gt = _mm_cmpgt_epi16(a, split);
        const __m128i lt = _mm_cmpgt_epi16(split, a);
        const __m128i bOrC = select(gt, overSplit, select(lt, underSplit, b));
        const __m128i notA = _mm_and_si128(_mm_cmpgt_epi16(above, a), _mm_cmpgt_epi16(a, below));
        a = _mm_and_si128(_mm_add_epi16(load(src + i), select(notA, bOrC, a)), low);
        const uint32_t v = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(a, a)));
        std::memcpy(dst + i, &v, 4);
        c = b;
    }
}
#endif

template <size_t Bpp>
void unfilterFast(uint8_t filter, const uint8_t* src, uint8_t* dst, const uint8_t* up, size_t r) {
#if defined(__SSE2__)
    if constexpr (Bpp == 4) {
        if (filter == 4 && up != nullptr && r % 4 == 0) {
            unfilterPaeth4(src, dst, up, r);
            return;
        }
    }
#endif
    unfilterFixed<Bpp>(filter, src, dst, up, r);
}

}  // namespace

void unfilterRow(uint8_t filter, const uint8_t* src, uint8_t* dst, const uint8_t* up, size_t r, size_t bpp) {
    switch (bpp) {
        case 1: unfilterFixed<1>(filter, src, dst, up, r); break;
        case 2: unfilterFixed<2>(filter, src, dst, up, r); break;
        case 3: unfilterFixed<3>(filter, src, dst, up, r); break;
        case 4: unfilterFast<4>(filter, src, dst, up, r); break;
        case 6: unfilterFixed<6>(filter, src, dst, up, r); break;
        default: unfilterFixed<8>(filter, src, dst, up, r); break;
    }
}

}  // namespace dkv
