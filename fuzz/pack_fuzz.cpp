// The pack reader over the unpacked content of a pack (header, sub-file
// table, offset table, entries): the input is packed with a literal-only
// LZMA stream and served as "/9"; every entry is then read in order, as
// the loaders do, and one step back reopens the pack.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/game_fuzz_support.h"
#include "game/world/resource_pack.h"

using dkv::operator""_js;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dkv::fuzz::freshInput();
    dkv::fuzz::servePack("9", data, size);
    dkv::fuzz::runJava([] {
        dkv::openPack(u"/9"_js);
        const int32_t count = dkv::Game::s_packEntryCount;
        for (int32_t j = 0; j < count && j < 64; ++j) dkv::loadPackEntry(j);
        if (count > 0) dkv::loadPackEntry(0);
        dkv::closePack();
    });
    return 0;
}
