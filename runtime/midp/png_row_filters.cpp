// Row filters. The bytes per pixel are fixed at compile time (1..8) so that
// the per-channel work unrolls.
#include "runtime/midp/png_row_filters.h"

#include <cstdlib>
#include <cstring>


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

}  // namespace

void unfilterRow(uint8_t filter, const uint8_t* src, uint8_t* dst, const uint8_t* up, size_t r, size_t bpp) {
    switch (bpp) {
        case 1: unfilterFixed<1>(filter, src, dst, up, r); break;
        case 2: unfilterFixed<2>(filter, src, dst, up, r); break;
        case 3: unfilterFixed<3>(filter, src, dst, up, r); break;
        case 4: unfilterFixed<4>(filter, src, dst, up, r); break;
        case 6: unfilterFixed<6>(filter, src, dst, up, r); break;
        default: unfilterFixed<8>(filter, src, dst, up, r); break;
    }
}

}  // namespace dkv
