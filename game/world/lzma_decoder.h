// LZMA decoder of the resource packs: turns data in the 13-byte-header form
// (properties byte, u32 dictionary size, u64 unpacked size, then the range
// coded stream) into the whole unpacked byte array in one call.
//
//   lzmaDecompress(data);                  // result in Game::s_lzmaOutput
//   Arr<int8_t> out = Game::s_lzmaOutput;  // the caller takes it ...
//   Game::s_lzmaOutput = nullptr;          // ... and clears the field
//
// Java semantics kept:
//   - only the low 32 bits of the size field count, as a signed size; input
//     under 13 bytes or a negative size raises NegativeArraySizeException;
//   - a missing input byte reads as 255 (a truncated stream decodes without
//     an error until the output is full); the end marker is not recognised;
//   - a match whose source index falls outside the output raises
//     ArrayIndexOutOfBoundsException for that index;
//   - an output larger than the runtime's array limit raises OutOfMemoryError.
//
// The decoder state is in the Game statics s_lzmaInput, s_lzmaInLength,
// s_lzmaInPos, s_lzmaRange, s_lzmaCode, s_lzmaOutput and s_lzmaProbs (one
// decode at a time, game thread only); the probability table and the input
// exist only during lzmaDecompress.
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/object.h"

namespace dkv {

// Offsets of the probability groups in s_lzmaProbs.
inline constexpr int32_t kLzmaIsMatch = 0;
inline constexpr int32_t kLzmaIsRep = 192;
inline constexpr int32_t kLzmaIsRepG0 = 204;
inline constexpr int32_t kLzmaIsRepG1 = 216;
inline constexpr int32_t kLzmaIsRepG2 = 228;
inline constexpr int32_t kLzmaIsRep0Long = 240;
inline constexpr int32_t kLzmaPosSlot = 432;
inline constexpr int32_t kLzmaSpecPos = 688;
inline constexpr int32_t kLzmaAlign = 802;
inline constexpr int32_t kLzmaLenCoder = 818;
inline constexpr int32_t kLzmaRepLenCoder = 1332;
inline constexpr int32_t kLzmaLiteral = 1846;

// Decodes `data` (13-byte header + stream) into a new s_lzmaOutput.
// Null data raises NullPointerException.
void lzmaDecompress(const Arr<int8_t>& data);

// The main loop: decodes outSize bytes of `input` into s_lzmaOutput with a
// fresh probability table in s_lzmaProbs. Does nothing unless probBytes is at
// least 3692 + (1536 << (lc + lp)). Writing past the end of s_lzmaOutput
// raises ArrayIndexOutOfBoundsException.
void lzmaDecode(int32_t probBytes, int32_t lc, int32_t lp, int32_t pb, const Arr<int8_t>& input,
                int32_t outSize);

}  // namespace dkv
