/*
 * Stages a small level directly in the game's global state for actor tests. The constructor clears
 * the fake host, re-initialises the game statics with a seeded random source, and sizes the
 * collision map and camera. Records added through addRecord or addObject are encoded into a byte
 * object list that is republished to Game::s_objectList after each addition. tick runs the update
 * and paint passes. The destructor tears the level down and re-initialises with seed 1. Every
 * piece of state lives in Game's statics, so a second StagingLevel would overwrite the first one's
 * level.
 */
#include "tests/support/staging_level.h"

#include <stdexcept>

#include "actors/core/player_control.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_passes.h"
#include "game/world/actor_tables.h"
#include "game/world/level_data.h"
#include "game/world/level_loader.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"
#include "tests/support/body_sheet.h"
#include "tests/support/fake_host.h"

namespace dkv::test {

namespace {

void initialise(int64_t seed) {
    initGameStatics();
    initActorStatics();
    initFrameSheetStatics();
    Game::random = make<Random>(seed);
    // Every sprite is a sheet of picture-less frames with a 20 x 40 body box
    // standing on the actor's position, for every animation an actor asks for.
    Game::s_frameSheets = newArray<Ref<FrameSheet>>(52);
    const Ref<FrameSheet> bodies = uniformBodySheet(128, 20, 40);
    for (int32_t i = 0; i < 52; ++i) Game::s_frameSheets[i] = bodies;
    // A stat table as the game data has one: 21 rows of 50 values (10 grades
    // of up to 5 stats), value n of row r being 10 (r + 1) + n.
    Game::s_intTables = newArray<Arr<int32_t>>(21);
    for (int32_t r = 0; r < 21; ++r) {
        Arr<int32_t> row = newIntArray(50);
        for (int32_t n = 0; n < 50; ++n) row[n] = 10 * (r + 1) + n;
        Game::s_intTables[r] = row;
    }
    Game::s_killedCount = 0;
    Game::s_levelKilledIds = newShortArray(30);
    Game::player = nullptr;
}

// Pads to 20 values with zeros and truncates each value to 16 bits.
Arr<int16_t> recordOf(std::initializer_list<int32_t> values) {
    if (values.size() > 20) throw std::invalid_argument("a level-object record holds at most 20 values");
    Arr<int16_t> r = newShortArray(20);
    int32_t k = 0;
    for (int32_t v : values) r[k++] = static_cast<int16_t>(v);
    return r;
}

}  // namespace

// The fake host is reset before the statics, so resource-fault notes from an earlier test are
// gone. Cells are 20 pixels square: a 12 x 16 map is 240 x 320 pixels. The first publishObjectList
// call publishes an empty list.
StagingLevel::StagingLevel(int32_t columns, int32_t rows, int32_t levelIndex, int64_t seed)
    : columns_(columns), rows_(rows) {
    resetFakeHost();
    initialise(seed);
    Game::levelIndex = levelIndex;
    Game::s_collisionMap = newByteArray(columns * rows);
    Game::s_mapWidth = columns;
    Game::s_mapHeight = rows;
    Game::levelPixelWidth = columns * 20;
    Game::s_levelPixelHeight = rows * 20;
    Game::s_collisionUndoCount = -1;
    Game::state = 8;
    setCamera(0, 0);
    publishObjectList();
}

// Actors are freed before the level state and resources they may refer to.
StagingLevel::~StagingLevel() {
    try {
        freeLevelActors();
        clearDrawList();
        resetLevelState();
        freeLevelResources();
        Game::s_objectList = nullptr;
        initialise(1);
        Game::s_frameSheets = nullptr;
        Game::levelIndex = 0;
        Game::state = 0;
    } catch (...) {
        // A destructor never throws; the next fixture starts from the class
        // initialisers anyway.
    }
}

// The map is row-major: on a 10-column map, cell (2, 1) is index 12.
void StagingLevel::setCell(int32_t column, int32_t row, int32_t code) {
    Game::s_collisionMap[row * columns_ + column] = static_cast<int8_t>(code);
}

void StagingLevel::fillRows(int32_t first, int32_t last, int32_t code) {
    for (int32_t r = first; r <= last; ++r)
        for (int32_t c = 0; c < columns_; ++c) setCell(c, r, code);
}

// The mask turns the signed byte back into 0..255, so a code stored as 200 reads back as 200, not
// -56.
int32_t StagingLevel::cell(int32_t column, int32_t row) const {
    return Game::s_collisionMap[row * columns_ + column] & 0xFF;
}

void StagingLevel::setKind(int32_t kind) { Game::s_levelKinds[Game::levelIndex] = kind; }

// The view spans 240 pixels across and 320 down from the camera.
void StagingLevel::setCamera(int32_t x, int32_t y) {
    Game::cameraX = x;
    Game::cameraY = y;
    Game::viewBounds[0] = x;
    Game::viewBounds[1] = y;
    Game::viewBounds[2] = x + 240;
    Game::viewBounds[3] = y + 320;
}

// The list is rebuilt from the whole vector each time, so Game::s_objectList holds every record
// added so far.
void StagingLevel::publishObjectList() {
    Arr<int8_t> list = newByteArray(static_cast<int32_t>(objectList_.size()));
    for (size_t i = 0; i < objectList_.size(); ++i) list[static_cast<int32_t>(i)] = static_cast<int8_t>(objectList_[i]);
    Game::s_objectList = list;
}

void StagingLevel::addRecord(std::initializer_list<int32_t> values) { addRecord(std::vector<int32_t>(values)); }

// Each record is a count byte followed by each value as two little-endian bytes. offsets_ keeps
// the index of the first value byte. For example, a first record {5, 300} adds bytes 2, 5, 0, 44,
// 1, with offset 1.
void StagingLevel::addRecord(const std::vector<int32_t>& values) {
    if (values.size() > 20) throw std::invalid_argument("a level-object record holds at most 20 values");
    objectList_.push_back(static_cast<uint8_t>(values.size()));
    offsets_.push_back(static_cast<int32_t>(objectList_.size()));
    for (int32_t v : values) {
        objectList_.push_back(static_cast<uint8_t>(v & 0xFF));
        objectList_.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    publishObjectList();
}

// The player is built from a six-value record: x and y in slots 2 and 3, facing in slot 5.
Ref<Actor> StagingLevel::placePlayer(int32_t x, int32_t y, bool facingLeft) {
    Arr<int16_t> r = recordOf({0, 0, x, y, 0, facingLeft ? 1 : 0});
    Game::player = Actor::fromRecord(r, 0, 6);
    return Game::player;
}

// The zero-padded record is copied into Game::s_objectRecord and read from there, at the record's
// byte offset in the object list. objectCount_ advances for every object, even one left out of the
// actor table.
Ref<Actor> StagingLevel::addObject(std::initializer_list<int32_t> values) {
    addRecord(values);
    const int32_t offset = offsets_.back();
    Arr<int16_t> r = recordOf(values);
    for (int32_t k = 0; k < 20; ++k) Game::s_objectRecord[k] = r[k];
    Ref<Actor> a = Actor::fromRecord(Game::s_objectRecord, offset, static_cast<int32_t>(values.size()));
    const int32_t index = objectCount_++;
    addActor(a);
    if (isInActorTable(a)) {
        a->listIndex = index;
        a->blockTiles();
    }
    // As after a painted frame: the update pass reads the distance that the
    // paint pass measured.
    a->isActive();
    return a;
}

void StagingLevel::spawnAll(bool restoring) { spawnLevelObjects(restoring); }

// createActor takes positions relative to the maker, so subtracting the maker's position makes x
// and y absolute. With no player, a fresh Actor serves as the maker.
Ref<Actor> StagingLevel::create(int32_t type, int32_t sheet, int32_t anim, int32_t x, int32_t y, int32_t layer) {
    Ref<Actor> maker = Game::player ? Game::player : make<Actor>();
    Ref<Actor> a = maker->createActor(type, sheet, anim, x - maker->positionX, y - maker->positionY, layer, false);
    return a;
}

// Frame time is capped at 50 ms. s_frameSteps is 0 below 38 ms and 1 from 38 ms up; 16 ms gives 0
// and 40 ms gives 1. s_frameScale is 256 at 50 ms; 16 ms gives 81.
void StagingLevel::tick(int32_t n, int32_t frameMs) {
    for (int32_t i = 0; i < n; ++i) {
        Game::frameDeltaMs = frameMs;
        Game::s_frameMs = frameMs < 50 ? frameMs : 50;
        Game::s_frameSteps = (Game::s_frameMs + 12) / 50 < 1 ? (Game::s_frameMs + 12) / 50 : 1;
        Game::s_frameScale = Game::s_frameMs * 256 / 50;
        Game::stateFrame += 1;
        updateActors();
        buildPaintList();
    }
}

// Replaces initialise's table with 24 values a row, value n of row r being 100 r + n; row 2, value
// 5 is 205.
void publishStatTable() {
    Game::s_intTables = newArray<Arr<int32_t>>(21);
    for (int32_t r = 0; r < 21; ++r) {
        Arr<int32_t> row = newIntArray(24);
        for (int32_t n = 0; n < 24; ++n) row[n] = r * 100 + n;
        Game::s_intTables[r] = row;
    }
}

}  // namespace dkv::test
