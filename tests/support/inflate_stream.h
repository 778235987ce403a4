// Drives dkv::inflateStream the way a row-by-row reader does: the stream cut
// into pieces, a sink that takes whole records only and keeps what it took.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/inflate.h"

namespace dkv::test {

// Takes records of `record` bytes (1: every byte), at most `keep` bytes
// kept; afterwards it takes everything offered without keeping it.
class RecordSink : public InflateSink {
public:
    explicit RecordSink(size_t record, size_t keep = SIZE_MAX) : record_(record), keep_(keep) {}

    size_t take(const uint8_t* bytes, size_t count) override {
        ++calls;
        largestOffer = std::max(largestOffer, count);
        if (total >= keep_) {
            total += count;
            return count;
        }
        const size_t n = count - count % record_;
        const size_t kept = std::min(n, keep_ - total);
        out.insert(out.end(), bytes, bytes + kept);
        total += n;
        return n;
    }

    std::vector<uint8_t> out;  // the bytes kept
    size_t total = 0;          // every byte taken
    size_t calls = 0;
    size_t largestOffer = 0;

private:
    size_t record_;
    size_t keep_;
};

// `stream` cut before each offset of `cuts` (ascending, each within it).
inline std::vector<InflatePiece> piecesOf(const std::vector<uint8_t>& stream, const std::vector<size_t>& cuts) {
    std::vector<InflatePiece> pieces;
    size_t from = 0;
    for (size_t cut : cuts) {
        pieces.push_back({stream.data() + from, cut - from});
        from = cut;
    }
    pieces.push_back({stream.data() + from, stream.size() - from});
    return pieces;
}

// Cuts every `step` bytes.
inline std::vector<size_t> everyNth(size_t size, size_t step) {
    std::vector<size_t> cuts;
    for (size_t at = step; at < size; at += step) cuts.push_back(at);
    return cuts;
}

// inflateStream over `pieces` (zlib form).
inline bool inflatePieces(const std::vector<InflatePiece>& pieces, InflateSink& sink, size_t batch) {
    InflatePieceList source(pieces.data(), pieces.size());
    return inflateStream(source, true, sink, batch);
}

}  // namespace dkv::test
