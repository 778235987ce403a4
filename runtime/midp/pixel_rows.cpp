#include "runtime/midp/pixel_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/midp/graphics.h"

namespace dkv {

namespace {

#if defined(__SSE2__)
__m128i load4(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void store4(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
#endif

}  // namespace

void fillRow(uint32_t* d, uint32_t c, int64_t n) {
    int64_t i = 0;
#if defined(__SSE2__)
    const __m128i c4 = _mm_set1_epi32(static_cast<int32_t>(c));
    for (; i + 4 <= n; i += 4) store4(d + i, c4);
#endif
    for (; i < n; ++i) d[i] = c;
}

void copyOpaqueRow(uint32_t* d, const uint32_t* s, int64_t n) {
    int64_t i = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
    for (; i + 4 <= n; i += 4) store4(d + i, _mm_or_si128(load4(s + i), alpha));
#endif
    for (; i < n; ++i) d[i] = s[i] | 0xFF000000u;
}

void copyOpaqueRowReversed(uint32_t* d, const uint32_t* s, int64_t n) {
    int64_t i = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        // s[-i-3] .. s[-i], turned around.
        const __m128i v = _mm_shuffle_epi32(load4(s - i - 3), _MM_SHUFFLE(0, 1, 2, 3));
        store4(d + i, _mm_or_si128(v, alpha));
    }
#endif
    for (; i < n; ++i) d[i] = s[-i] | 0xFF000000u;
}

namespace {

// Sprite and tile pixels are nearly always fully opaque or fully
// transparent: when a whole row is, each pixel is a branch-free select
// (source where opaque, target where transparent); a row with any partial
// alpha blends pixel by pixel. `Reversed` reads the source backwards.
template <bool Reversed>
void blendRowOf(uint32_t* d, const uint32_t* s, int64_t n) {
    auto at = [s](int64_t i) { return Reversed ? s[-i] : s[i]; };
    // ((alpha + 1) & 0xFE) is 0 exactly for the alphas 0 and 255.
    uint32_t partial = 0;
    int64_t i = 0;
#if defined(__SSE2__)
    // Pixels i .. i + 3 in target order.
    auto pixels4 = [s](int64_t i) {
        return Reversed ? _mm_shuffle_epi32(load4(s - i - 3), _MM_SHUFFLE(0, 1, 2, 3)) : load4(s + i);
    };
    const __m128i one = _mm_set1_epi32(1);
    const __m128i fe = _mm_set1_epi32(0xFE);
    __m128i partial4 = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i a = _mm_srli_epi32(pixels4(i), 24);
        partial4 = _mm_or_si128(partial4, _mm_and_si128(_mm_add_epi32(a, one), fe));
    }
    partial = _mm_movemask_epi8(_mm_cmpeq_epi32(partial4, _mm_setzero_si128())) != 0xFFFF ? 1u : 0u;
#endif
    for (; i < n; ++i) partial |= ((at(i) >> 24) + 1) & 0xFEu;
    if (partial == 0) {
        i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= n; i += 4) {
            const __m128i p = pixels4(i);
            const __m128i opaque = _mm_srai_epi32(p, 31);
            store4(d + i, _mm_or_si128(_mm_and_si128(p, opaque), _mm_andnot_si128(opaque, load4(d + i))));
        }
#endif
        for (; i < n; ++i) {
            const uint32_t opaque = static_cast<uint32_t>(static_cast<int32_t>(at(i)) >> 31);
            d[i] = (at(i) & opaque) | (d[i] & ~opaque);
        }
        return;
    }
    for (i = 0; i < n; ++i) {
        const uint32_t p = at(i);
        const uint32_t a = p >> 24;
        if (a == 255)
            d[i] = p;
        else if (a != 0)
            d[i] = blendPixel(d[i], p);
    }
}

}  // namespace

void blendRow(uint32_t* d, const uint32_t* s, int64_t n) { blendRowOf<false>(d, s, n); }

void blendRowReversed(uint32_t* d, const uint32_t* s, int64_t n) { blendRowOf<true>(d, s, n); }

}  // namespace dkv
