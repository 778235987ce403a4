// Makers of multi-dimensional arrays.
#include "runtime/array.h"

namespace dkv {

Arr<Arr<Arr<int32_t>>> newIntArray3D(int32_t n, int32_t m) {
    Arr<Arr<Arr<int32_t>>> outer = JArray<Arr<Arr<int32_t>>>::make(n);
    // Each of the n slots gets its own array of m null rows; with n = 0 nothing is made, so m is
    // never tested.
    for (int32_t i = 0; i < n; ++i) outer->at(i) = JArray<Arr<int32_t>>::make(m);
    return outer;
}

Arr<Arr<int16_t>> newShortMatrix(int32_t count, int32_t length) {
    Arr<Arr<int16_t>> outer = JArray<Arr<int16_t>>::make(count);
    for (int32_t i = 0; i < count; ++i) outer->at(i) = newShortArray(length);
    return outer;
}

}  // namespace dkv
