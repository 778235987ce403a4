// DEFLATE (RFC 1951) decoder for streams held in memory: PNG image data
// (zlib form, RFC 1950) and deflated JAR / archive entries (raw form).
// The output goes to a growable vector, to memory the caller provides, or,
// for a stream decoded as it is used, to a sink through a small window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dkv {

// Decodes one DEFLATE stream and appends the bytes to `out`.
// skipZlibHeader: the input must hold at least 2 bytes; the first two (the
// zlib header) are skipped unexamined. The Adler-32 trailer is never read.
// outLimit: the total size `out` may reach (bytes already in `out` count);
// a stream that would grow it further fails. The limit is never allocated up
// front: `out` starts at about four times the input and doubles as output
// appears, so it never holds much more than twice what was decoded.
// Returns true once a block marked final has been decoded completely; false on
// any error (including input that ends early), with whatever was appended so
// far left in `out`. Bytes after the final block are ignored.
bool inflateData(const uint8_t* in, size_t len, std::vector<uint8_t>& out, bool skipZlibHeader,
                 size_t outLimit = SIZE_MAX);

// Raw DEFLATE (JAR and release archive entries).
bool inflateRaw(const uint8_t* in, size_t len, std::vector<uint8_t>& out, size_t outLimit = SIZE_MAX);

// zlib form: 2-byte header skipped, trailer ignored.
bool inflateZlib(const uint8_t* in, size_t len, std::vector<uint8_t>& out, size_t outLimit = SIZE_MAX);

// Decodes one stream into out[0..capacity), memory the decoder writes without
// zeroing it first; `produced` is set to the number of bytes written. False
// as inflateData, and when the stream holds more than `capacity` bytes.
bool inflateInto(const uint8_t* in, size_t len, bool skipZlibHeader, uint8_t* out, size_t capacity,
                 size_t& produced);

// One part of a stream that is stored in several (a PNG's image data chunks).
struct InflatePiece {
    const uint8_t* data;
    size_t size;
};

// Hands out the pieces of a stream in order.
class InflateSource {
public:
    // Sets `piece` to the next piece; false when there is none. Empty pieces
    // are allowed.
    virtual bool next(InflatePiece& piece) = 0;

protected:
    ~InflateSource() = default;
};

// The pieces of an array.
class InflatePieceList final : public InflateSource {
public:
    InflatePieceList(const InflatePiece* pieces, size_t count) : next_(pieces), end_(pieces + count) {}
    bool next(InflatePiece& piece) override {
        if (next_ == end_) return false;
        piece = *next_++;
        return true;
    }

private:
    const InflatePiece* next_;
    const InflatePiece* end_;
};

// Takes the bytes of a stream as inflateStream decodes them.
class InflateSink {
public:
    // bytes[0..count) are the decoded bytes not taken yet, in stream order.
    // Returns how many of them (a prefix) it takes; the rest are offered again,
    // followed by the bytes decoded next, at the following call.
    virtual size_t take(const uint8_t* bytes, size_t count) = 0;

protected:
    ~InflateSink() = default;
};

// Decodes the stream made of the source's pieces (the zlib header may
// straddle two pieces) and hands its bytes to `sink` through a window that
// keeps the last 32 KiB of output for the stream's back references plus about
// `batch` bytes of new output: the sink is called each time the window is
// full and once more after the final block. Bytes the sink leaves are kept
// (the window grows when the sink leaves more than `batch`). The whole stream
// is decoded whatever the sink takes; the result is that of inflateData,
// except that a stored block cut short by the input's end is handed over as
// far as it goes before the decode fails.
bool inflateStream(InflateSource& source, bool skipZlibHeader, InflateSink& sink, size_t batch);

}  // namespace dkv
