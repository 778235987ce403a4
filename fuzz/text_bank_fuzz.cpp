// Text banks as the boot loader (bank 0, with the key-name substitution)
// and the level loader (a level's bank) load them from pack "/20"; the input
// is the unpacked pack.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/game_fuzz_support.h"
#include "game/world/resource_pack.h"
#include "game/world/text_banks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dkv::fuzz::freshInput();
    dkv::fuzz::servePack("20", data, size);
    for (int32_t bank : {0, 1, 12}) {
        dkv::fuzz::runJava([bank] { dkv::loadTextBank(bank); });
    }
    return 0;
}
