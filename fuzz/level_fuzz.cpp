// A played level's pack as the level loader reads it (level 0, whose level
// and tileset pack are both "/3"): the map layers of step 14, the object list
// and cinematic table of step 15, then the object list walked record by
// record as the spawn step walks it. The input is the unpacked pack.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/game_fuzz_support.h"
#include "game/world/cinematics.h"
#include "game/world/level_data.h"
#include "game/world/resource_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace dkv;
    fuzz::freshInput();
    fuzz::servePack("3", data, size);
    Game::levelIndex = 0;
    fuzz::runJava([] { loadLevelMaps(0, true); });
    dropCinematicTables();
    Game::s_objectList = nullptr;
    fuzz::runJava([] { closePack(); loadLevelPack(0); });
    fuzz::runJava([] {
        const Arr<int8_t>& list = Game::s_objectList;
        int32_t p = 0;
        while (list && p < list->length) {
            const ObjectRecordStep step = readObjectRecord(list, p, Game::s_objectRecord);
            if (!step.ok) break;
            p = step.nextPosition;
        }
    });
    fuzz::runJava([] {
        resetCinematics();
        findCinematicIndex(1);
    });
    return 0;
}
