// The progress record "/kestrel.sav" as the boot loader reads it, then the
// main menu's Continue on it and the level it continues: the load restores
// the kill lists, object states and level state from the record, and the
// level runs for kWatchedTicks frames (actor update, scene paint, camera),
// with the failing-run check of level_play.h.
//
// Input: u16 LE v, the n bytes of the stored record, then the unpacked pack
// of the level the record names (served as that level's pack and tileset
// pack; it may be empty). n is the low 13 bits of v (a record is under
// 2 KB); the top 3 bits choose the screen (one of four widths, with or
// without the in-between frame; 0 is the plain 240-px screen).
#include <cstddef>
#include <cstdint>

#include "fuzz/level_play.h"
#include "game/flow/menu_actions.h"
#include "game/flow/progress_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace dkv;
    if (size < 2) return 0;
    const size_t claimed = static_cast<size_t>(data[0] | ((data[1] & 0x1F) << 8));
    const size_t n = claimed < size - 2 ? claimed : size - 2;
    const uint8_t* record = data + 2;
    fuzz::startFuzzGame(fuzz::displayChoice(data[1] >> 5));
    test::fakeHost().saves["kestrel.sav"].assign(record, record + n);
    // The boot's read, then Continue as the main menu runs it.
    fuzz::runJava([] { syncSaveRecord(false); });
    fuzz::runJava([] { continueSavedGame(); });
    if (Game::state == GS_LOADING) {
        fuzz::serveLevelPack(Game::levelIndex, record + n, size - 2 - n);
        fuzz::finishLevelLoad();
        fuzz::playFrames(fuzz::kWatchedTicks);
    }
    fuzz::leaveLevel();
    return 0;
}
