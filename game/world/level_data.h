// Level data: the level pack (object list, cinematic table, collision,
// bottom and upper maps) and the tileset pack (far and back maps) of a level,
// loaded into the Game statics, and the object list turned into actors.
//
// A map layer is three pack entries: tiles (one byte per cell), size (u16 LE
// width and height in 20-px cells) and transforms (2-bit codes, four cells
// per byte). The object list is a run of records: s8 count n, then n s16 LE
// values (type, uid, x, y, animation, flags, ...).
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/object.h"

namespace dkv {

class Actor;

// The object state of a list object that was removed from the level (a
// touched save point, say): s_objectStates holds it at the object's index,
// and a progress record keeps it with the others.
inline constexpr int8_t kObjectRemoved = -99;

// Opens the level pack, reads the object list (entry 0) and the cinematic
// table (entry 1), closes the pack.
void loadLevelPack(int32_t level);

// Loads the map layers of a level. full: the played layout (collision map,
// bottom 5..7, upper 8..10, far 11..13, back 14..16); otherwise the backdrop
// layout of the world-map areas (bottom 0..2, upper 3..5, far 6..8, back
// 9..11). Levels 10 and 15 read no tileset pack.
void loadLevelMaps(int32_t level, bool full);

// Entry n of the current pack (null when absent), and the size at the start
// of entry n + 1 into s_mapWidth and s_mapHeight.
Arr<int8_t> readRawImageEntry(int32_t n);

// Creates the actors of the object list. restoring: the object states of the
// record stay in force (a level restarted from its checkpoint).
void spawnLevelObjects(bool restoring);

// Sets the snapshot fields of `actor` from the 18-byte snapshot n of
// s_actorSnapshots.
void loadActorSnapshot(const Ref<Actor>& actor, int32_t n);

// One step of the walk over an object list: copies the record at byte
// `position` into `record` (a count of 0 leaves the previous values). ok is
// false, with one log line, when the record runs past the end of the list or
// its count is negative; nothing is copied then. More values than `record`
// holds raise ArrayIndexOutOfBoundsException.
struct ObjectRecordStep {
    bool ok = false;
    int32_t count = 0;
    int32_t nextPosition = 0;
};
ObjectRecordStep readObjectRecord(const Arr<int8_t>& list, int32_t position, const Arr<int16_t>& record);

}  // namespace dkv
