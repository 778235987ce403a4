// A pack file as the game reads it: s32 length, then the LZMA stream the
// game's own decoder unpacks (openCompressedResource, the first step of
// every pack read).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/game_fuzz_support.h"
#include "game/world/resource_pack.h"
#include "runtime/input_stream.h"

using dkv::operator""_js;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dkv::fuzz::freshInput();
    dkv::test::fakeHost().resources["9"].assign(data, data + size);
    dkv::fuzz::runJava([] {
        dkv::Ref<dkv::InputStream> in = dkv::openCompressedResource(u"/9"_js);
        while (in->read() >= 0) {
        }
    });
    return 0;
}
