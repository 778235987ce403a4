// A small level staged in memory, without a data set, for tests of actor
// behaviour: a map of collision cells, the level kind, the player, and the
// actors a test needs (built from level-object records, or created at run
// time), ticked as the play state ticks them.
//
//   StagingLevel level(20, 16);              // 20 x 16 cells, all free
//   level.fillRows(14, 15, 24);              // a solid floor
//   level.placePlayer(60, 279);
//   Ref<Actor> a = level.addObject({2, 7, 100, 279, 0, 0, 0, 0, 0, 0, 0, 0});
//   level.tick(10);
//   EXPECT_EQ(a->state, 0);
//
// The constructor runs the class initialisers (a fresh game); the destructor
// releases every actor and clears every level-bound static, so tests do not
// leak into each other.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "actors/core/actor.h"
#include "runtime/object.h"

namespace dkv::test {

class StagingLevel {
public:
    // A map of columns x rows free cells on level `levelIndex` (its kind is
    // the game's unless setKind changes it); camera at (0, 0); the shared
    // generator seeded with `seed`.
    StagingLevel(int32_t columns, int32_t rows, int32_t levelIndex = 0, int64_t seed = 1);
    ~StagingLevel();
    StagingLevel(const StagingLevel&) = delete;
    StagingLevel& operator=(const StagingLevel&) = delete;

    // ---- the map ----
    void setCell(int32_t column, int32_t row, int32_t code);
    // Rows first..last (inclusive) all `code`.
    void fillRows(int32_t first, int32_t last, int32_t code);
    int32_t cell(int32_t column, int32_t row) const;
    // The kind of the staged level (0, 2 or 3).
    void setKind(int32_t kind);
    // The view's top-left corner (cameraX, cameraY and viewBounds).
    void setCamera(int32_t x, int32_t y);

    // ---- actors ----
    // The player from a type-0 record at (x, y).
    Ref<Actor> placePlayer(int32_t x, int32_t y, bool facingLeft = false);
    // Appends a level-object record (type, uid, x, y, animation, flags, ...;
    // at most 20 values) to the object list and builds its actor as the level
    // loader does: record constructor, actor table, list index, tiles; then
    // measures its screen distance as a painted frame would (so that the
    // first tick already updates it when it is near the view).
    Ref<Actor> addObject(std::initializer_list<int32_t> values);
    // Appends a record to the object list only (for spawnAll).
    void addRecord(std::initializer_list<int32_t> values);
    void addRecord(const std::vector<int32_t>& values);
    // Spawns the whole object list as a level start does.
    void spawnAll(bool restoring = false);
    // A run-time actor (uid -1) created by the player (or a blank actor at
    // the origin when there is no player) at (x, y).
    Ref<Actor> create(int32_t type, int32_t sheet, int32_t anim, int32_t x, int32_t y, int32_t layer = 300);

    // ---- time ----
    // n ticks of play for the actors: frame factors for `frameMs`, the actor
    // update pass, then the paint-list pass (the lists, no drawing).
    void tick(int32_t n = 1, int32_t frameMs = 50);

    // Byte offset of record k's first value in the object list.
    int32_t recordOffset(int32_t k) const { return offsets_.at(static_cast<size_t>(k)); }

private:
    void publishObjectList();

    int32_t columns_;
    int32_t rows_;
    std::vector<uint8_t> objectList_;
    std::vector<int32_t> offsets_;
    int32_t objectCount_ = 0;  // records other than the player's
};

// Replaces the staged stat table with one whose value n of row r is
// r * 100 + n (21 rows of 24 values), so that a test reads which row and
// index a lookup took straight from the value.
void publishStatTable();

}  // namespace dkv::test
