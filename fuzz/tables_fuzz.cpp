// The shared tables read at boot: the sine table of "/22" and the integer
// tables of "/23", each from the input as the unpacked pack.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/game_fuzz_support.h"
#include "game/world/resource_pack.h"
#include "game/world/shared_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dkv::fuzz::freshInput();
    dkv::fuzz::servePack("22", data, size);
    dkv::fuzz::servePack("23", data, size);
    dkv::fuzz::runJava([] { dkv::loadTrigTable(); });
    dkv::fuzz::runJava([] { dkv::closePack(); dkv::loadIntTables(); });
    return 0;
}
