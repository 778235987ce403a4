// The PNG row filters undone, one row at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dkv {

// Unfilters one row: `src` holds the row's r filtered bytes (after its filter
// type byte), `dst` receives the r unfiltered ones; `up` is the previous
// unfiltered row, or null for the first row (zeros above). The left neighbour
// is `bpp` bytes back (1..8), zero before the row start. Filter 1 Sub, 2 Up,
// 3 Average, 4 Paeth; 0 and every other value copy the bytes unchanged.
// Arithmetic is modulo 256. `dst` overlaps neither `src` nor `up`.
void unfilterRow(uint8_t filter, const uint8_t* src, uint8_t* dst, const uint8_t* up, size_t r, size_t bpp);

}  // namespace dkv
