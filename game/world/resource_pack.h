// Resource packs: the numbered resources "/1" .. "/24" (and their sub-files
// "/n.k") hold LZMA-compressed tables of entries. One pack is current at a
// time; its state is in the Game statics s_packName, s_packStream (a
// ByteArrayInputStream while a sub-file is open),
// s_packPosition, s_packEntryCount, s_packSubFileCount, s_packSubFileFirst,
// s_packSubFile, s_packOffsets and s_skipBuffer.
//
//   openPack(u"/5"_js);
//   int32_t size = openPackEntry(12);           // -1: absent entry
//   Arr<int8_t> data = readEntryBytes(size);    // or loadPackEntry(12)
//   closePack();                                 // frees the unpacked bytes
//
// Reading entries in ascending order is cheap; a step back reopens and
// unpacks the sub-file again. Reads past the end of the unpacked data raise
// the end-of-stream exception (java.io.EOFException).
//
// Also here: the little-endian helpers on byte arrays used by the record and
// sound code.
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/input_stream.h"
#include "runtime/object.h"
#include "runtime/string.h"
#include "sprites/frame_sheet.h"

namespace dkv {

// Unpacks one pack file or sub-file: s32 big-endian length L, then L bytes of
// LZMA data (13-byte header form). Missing resource: NullPointerException;
// L < 0: NegativeArraySizeException; fewer than L bytes: EOFException.
// The result is a ByteArrayInputStream over the whole unpacked data.
Ref<InputStream> openCompressedResource(const Ref<String>& name);

// Makes `name` the current pack (nothing when it already is, even if closed)
// and reads its header and the offset table of sub-file 0.
void openPack(const Ref<String>& name);
// Positions the stream at the content of entry `index` (reopening or
// switching sub-files as needed); returns its size, -1 for an absent entry.
int32_t openPackEntry(int32_t index);
// Moves to an absolute byte position of the current sub-file.
void seekPack(int32_t position);
// Skips n bytes forward through s_skipBuffer.
void skipPackBytes(int32_t n);
// Reads exactly n bytes into buffer at offset; returns n.
int32_t readPackBytes(const Arr<int8_t>& buffer, int32_t offset, int32_t n);
// Little-endian values from the stream; a missing byte reads as -1 and is
// combined into the result without an error.
int32_t readU16LE();
int32_t readU32LE();
// Reads the offset table of s_packSubFile into s_packOffsets.
void readOffsetTable();
// Closes and drops the stream, position 0; the pack, its tables and the
// current sub-file stay.
void closePack();
// New byte[size] filled from the stream (negative size:
// NegativeArraySizeException).
Arr<int8_t> readEntryBytes(int32_t size);
// The entry's bytes, or null for an absent entry.
Arr<int8_t> loadPackEntry(int32_t index);

// A new FrameSheet loaded (FrameSheet::Load) from entry `index` of the
// current pack; an absent entry hands null to Load. Returned in any case.
Ref<FrameSheet> loadFrameSheet(int32_t index);
// Element n of the sprite table s_frameSheets (null and index tests).
Ref<FrameSheet> getFrameSheet(int32_t n);
// s_frameSheets[17] = loadFrameSheet(17) from the current pack, then
// closePack().
void loadBootSprite();

// ---- little-endian helpers on byte arrays ----
// Each byte index is tested in order; the first one outside the array raises
// ArrayIndexOutOfBoundsException for that index.
// b[pos] | b[pos+1] << 8, unsigned (0..65535).
int32_t getShortLE(const Arr<int8_t>& b, int32_t pos);
// b[pos] | b[pos+1] << 8 | b[pos+2] << 16 | b[pos+3] << 24.
int32_t getIntLE(const Arr<int8_t>& b, int32_t pos);
// Stores v's bytes low first at pos..pos+3 (those before a bad index stay
// stored); returns pos + 4.
int32_t putIntLE(const Arr<int8_t>& b, int32_t pos, int32_t v);

}  // namespace dkv
