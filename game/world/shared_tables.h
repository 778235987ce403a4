// Shared data tables read at boot and kept for the run: the sine table of
// pack "/22" (256 little-endian u32 values, one per 1/256 of a circle) and
// the integer tables of pack "/23" (big-endian: s32 count T, then T times
// s32 n and n s32 values) that the actor statistics read.
#pragma once

#include <cstdint>

#include "runtime/array.h"

namespace dkv {

// Game::s_sineTable := a new int[256] read from "/22" entry 0. Pack and
// stream errors propagate (a short entry raises EOFException with the
// values read so far in place).
void loadTrigTable();

// Game::s_intTables := the tables of "/23" entry 0. An absent entry raises
// NullPointerException; a negative count or length
// NegativeArraySizeException; short data EOFException.
void loadIntTables();

// A new byte[n][] with every row null; n < 0 raises NegativeArraySizeException.
Arr<Arr<int8_t>> newByteArrayTable(int32_t n);

}  // namespace dkv
