// Raw and zlib DEFLATE streams, with the output caps the readers use; into
// caller memory; and through the window in pieces, as the PNG reader does.
// Links: dkv_runtime
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/inflate.h"

namespace {

// Takes records of a few bytes and checks the window hands over each byte once.
class RecordSink : public dkv::InflateSink {
public:
    explicit RecordSink(size_t record) : record_(record) {}
    size_t take(const uint8_t*, size_t count) override { return count - count % record_; }

private:
    size_t record_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the form and the cap; the rest is the stream.
    const uint8_t mode = data[0];
    const uint8_t* in = data + 1;
    const size_t len = size - 1;
    const size_t cap = size_t(1) << (10 + (mode >> 4) % 12);  // 1 KiB .. 2 MiB
    std::vector<uint8_t> out;
    switch (mode % 4) {
    case 0: dkv::inflateRaw(in, len, out, cap); break;
    case 1: if (len >= 2) dkv::inflateZlib(in, len, out, cap); break;
    case 2: {
        // Pieces of 1 to 16 bytes (the cap's bits pick the size) and rows of
        // 1 to 8 bytes; and the whole stream into caller memory.
        const size_t step = 1 + (mode >> 4) % 16;
        std::vector<dkv::InflatePiece> pieces;
        for (size_t at = 0; at < len; at += step) pieces.push_back({in + at, len - at < step ? len - at : step});
        RecordSink sink(1 + (mode >> 2) % 8);
        dkv::InflatePieceList source(pieces.data(), pieces.size());
        dkv::inflateStream(source, (mode & 0x40) != 0, sink, 64);
        std::vector<uint8_t> into(cap);
        size_t produced = 0;
        dkv::inflateInto(in, len, (mode & 0x40) != 0, into.data(), cap, produced);
        if (produced > cap) __builtin_trap();
        break;
    }
    default: out.assign(7, 0x55); dkv::inflateRaw(in, len, out, cap); break;
    }
    if (out.size() > cap) __builtin_trap();
    return 0;
}
