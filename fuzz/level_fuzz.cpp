// A played level's pack as the level loader reads it, and the level played
// from it: the input's first byte b picks the level (b mod 12: 0..10, 16) and
// the screen (b / 12: one of four widths, with or without the in-between
// frame; 0..11 play the plain 240-px screen), the rest is the unpacked pack,
// served as the level's pack and its tileset pack. The
// load reads the map layers, the object list and the cinematic table and
// creates the actors; then the level runs for a few frames (actor update,
// scene paint, camera) and every cinematic of its table is started and
// played for a few frames, as a trigger starts it; then play goes on to
// kWatchedTicks frames in all, with the failing-run check of level_play.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/level_play.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace dkv;
    if (size < 1) return 0;
    const int32_t level = fuzz::playedLevel(data[0]);
    fuzz::startLevelGame(level, fuzz::displayChoice(data[0] / 12));
    fuzz::serveLevelPack(level, data + 1, size - 1);
    fuzz::finishLevelLoad();
    fuzz::playFrames(4);
    fuzz::playCinematics(3, 4);
    fuzz::playFrames(fuzz::kWatchedTicks - 4 - 3 * 4);
    fuzz::leaveLevel();
    return 0;
}
