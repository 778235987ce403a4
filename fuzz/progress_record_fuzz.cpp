// The progress record "/kestrel.sav" as the boot loader reads it, then what
// Continue restores from it and what continuing its level restores (kill
// lists, object states, the level state).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/game_fuzz_support.h"
#include "game/flow/menu_actions.h"
#include "game/flow/progress_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace dkv;
    fuzz::freshInput();
    test::fakeHost().saves["kestrel.sav"].assign(data, data + size);
    Game::saveLoaded = false;
    Game::s_saveRecord = newByteArray(Game::s_saveRecordLength);
    fuzz::runJava([] { syncSaveRecord(false); });
    fuzz::runJava([] { restorePlayerValues(); });
    const int32_t level = Game::s_saveRecord[14];
    if (level >= 0 && level <= 16) {
        Game::levelIndex = level;
        fuzz::runJava([] { loadLevelProgress(); });
        fuzz::runJava([] { restoreLevelState(); });
    }
    return 0;
}
