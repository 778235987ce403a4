// Row kernels of the Graphics primitives: a span of one colour, or one row of
// source pixels onto one row of the target, four pixels at a time where the
// processor allows. Each gives the
// same pixels as the plain per-pixel loop it replaces. Source and target rows
// must not overlap (drawRegion keeps the per-pixel loops for an image drawn
// onto itself).
#pragma once

#include <cstdint>

namespace dkv {

// d[i] = c for i < n.
void fillRow(uint32_t* d, uint32_t c, int64_t n);

// d[i] = s[i] | 0xFF000000 for i < n (an opaque source, read forwards).
void copyOpaqueRow(uint32_t* d, const uint32_t* s, int64_t n);

// d[i] = s[-i] | 0xFF000000 for i < n (an opaque source, read backwards from s).
void copyOpaqueRowReversed(uint32_t* d, const uint32_t* s, int64_t n);

// A translucent source, read forwards: d[i] = s[i] where its alpha is 255,
// unchanged where it is 0, blendPixel(d[i], s[i]) otherwise.
void blendRow(uint32_t* d, const uint32_t* s, int64_t n);

// The same with the source read backwards from s (s[-i] for d[i]).
void blendRowReversed(uint32_t* d, const uint32_t* s, int64_t n);

}  // namespace dkv
