// DEFLATE (RFC 1951) decoder for whole in-memory streams: PNG image data
// (zlib form, RFC 1950) and deflated JAR / archive entries (raw form).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dkv {

// Decodes one DEFLATE stream and appends the bytes to `out`.
// skipZlibHeader: the input must hold at least 2 bytes; the first two (the
// zlib header) are skipped unexamined. The Adler-32 trailer is never read.
// outLimit: the total size `out` may reach (bytes already in `out` count);
// a stream that would grow it further fails.
// Returns true once a block marked final has been decoded completely; false on
// any error (including input that ends early), with whatever was appended so
// far left in `out`. Bytes after the final block are ignored.
bool inflateData(const uint8_t* in, size_t len, std::vector<uint8_t>& out, bool skipZlibHeader,
                 size_t outLimit = SIZE_MAX);

// Raw DEFLATE (JAR and release archive entries).
bool inflateRaw(const uint8_t* in, size_t len, std::vector<uint8_t>& out, size_t outLimit = SIZE_MAX);

// zlib form: 2-byte header skipped, trailer ignored (PNG image data).
bool inflateZlib(const uint8_t* in, size_t len, std::vector<uint8_t>& out, size_t outLimit = SIZE_MAX);

// zlib form that decodes and checks the whole stream but keeps only the bytes
// up to `keepLimit` total in `out`; the rest is decoded through a bounded
// window and dropped. Memory stays bounded by keepLimit plus a small window,
// while a stream that holds more data than the caller needs is still accepted.
// Used by the PNG decoder, which ignores image data beyond the last row.
bool inflateZlibKeepPrefix(const uint8_t* in, size_t len, std::vector<uint8_t>& out, size_t keepLimit);

}  // namespace dkv
