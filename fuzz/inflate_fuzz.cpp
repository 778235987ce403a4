// Raw and zlib DEFLATE streams, with the output caps the readers use.
// Links: dkv_runtime
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/inflate.h"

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
    case 2: if (len >= 2) dkv::inflateZlibKeepPrefix(in, len, out, cap); break;
    default: out.assign(7, 0x55); dkv::inflateRaw(in, len, out, cap); break;
    }
    if (out.size() > cap && mode % 4 != 2) __builtin_trap();
    return 0;
}
