// The level blocks of the progress record (the checkpoint's player fields and
// the saved actors, camera and boss parts of levels 4, 6 and 9) as Continue
// restores them into their generated level, which then plays for
// kWatchedTicks frames with the checks of fuzz/level_play.h.
//
// Input: byte b picks the level (b mod 3: 4, 6, 9) and the screen (b / 3,
// as fuzz/level_play.h's display choice); then kBlockBytes bytes: record
// offsets 16..29 (checkpoint, player place, facing, level finished, player
// state, chosen form) followed by offsets 772..1126 (the level blocks); then
// the level's unpacked pack (the seeds hold the generated one). A shorter
// input leaves the rest of the blocks 0 and the pack empty. The rest of the
// record is what the game writes for a fresh player on that level.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/level_play.h"
#include "game/flow/menu_actions.h"
#include "game/flow/progress_record.h"

namespace {

constexpr int32_t kLevels[] = {4, 6, 9};
constexpr size_t kCheckpointFirst = 16, kCheckpointEnd = 30;
constexpr size_t kBlocksFirst = 772, kBlocksEnd = 1127;
constexpr size_t kBlockBytes = (kCheckpointEnd - kCheckpointFirst) + (kBlocksEnd - kBlocksFirst);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace dkv;
    if (size < 1) return 0;
    const int32_t level = kLevels[data[0] % 3];
    fuzz::startFuzzGame(fuzz::displayChoice(data[0] / 3));
    // The record of a fresh player on the level, as the game writes it.
    Game::levelIndex = level;
    Game::maxUnlockedLevel = level;
    if (!fuzz::runJava([] {
            resetPlayerStats();
            writeSaveRecord();
        }))
        return 0;
    std::vector<uint8_t> record(static_cast<size_t>(Game::s_saveRecordLength));
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(Game::s_saveRecord[static_cast<int32_t>(i)]);
    const uint8_t* block = data + 1;
    const size_t given = std::min(size - 1, kBlockBytes);
    std::vector<uint8_t> fuzzed(kBlockBytes, 0);
    std::copy(block, block + given, fuzzed.begin());
    const size_t checkpointBytes = kCheckpointEnd - kCheckpointFirst;
    std::copy(fuzzed.begin(), fuzzed.begin() + checkpointBytes, record.begin() + kCheckpointFirst);
    std::copy(fuzzed.begin() + checkpointBytes, fuzzed.end(), record.begin() + kBlocksFirst);
    test::fakeHost().saves[kSaveFileName] = record;
    // The boot's read, then Continue as the main menu runs it.
    fuzz::runJava([] { syncSaveRecord(false); });
    fuzz::runJava([] { continueSavedGame(); });
    if (Game::state == GS_LOADING) {
        fuzz::serveLevelPack(Game::levelIndex, block + given, size - 1 - given);
        fuzz::finishLevelLoad();
        fuzz::playFrames(fuzz::kWatchedTicks);
    }
    fuzz::leaveLevel();
    return 0;
}
