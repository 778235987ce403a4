#include "game/world/cinematics.h"
#include "game/world/level_data.h"

#include <string>

#include "actors/core/actor.h"
#include "game/flow/damaged_data_watch.h"
#include "game/flow/game_statics.h"
#include "game/flow/progress_record.h"
#include "game/world/actor_tables.h"
#include "game/world/particles.h"
#include "game/world/camera.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "game/world/resource_pack.h"
#include "runtime/host_services.h"
#include "runtime/resource_faults.h"
#include "runtime/string.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

bool hasNoTileset(int32_t level) { return level == 10 || level == 15; }

// The type that stays removed when a level restarts from its checkpoint.
bool staysRemoved(int32_t type) { return type == 23 || type == 35 || type == 48 || type == 82; }

bool isKilled(int32_t uid) {
    const Arr<int16_t>& ids = Game::s_levelKilledIds;
    if (!ids) return false;
    const int16_t key = static_cast<int16_t>(uid);
    for (int32_t k = 0; k < Game::s_killedCount && k < ids->length; ++k) {
        if (ids[k] == key) return true;
    }
    return false;
}

// "<what> of level N in file "<pack>"", naming a part of a level's data in
// the damaged-data message; the level pack unless another is given.
std::string levelPackLabel(const char* what, int32_t level, const Arr<Ref<String>>& packs = Game::s_levelPackNames) {
    return std::string(what) + " of level " + std::to_string(level) + " in " + dataFileLabel(toUtf8(packs[level]));
}

// One map layer of a played level as the loader checks it: its cells (one
// byte each) and transforms (four cells a byte), the pack entries they came
// from, and the size they must cover.
struct LayerEntries {
    const char* name;
    bool inTilesetPack;  // else in the level pack
    const Arr<int8_t>& cells;
    int32_t cellsEntry;
    const Arr<int8_t>* transforms;  // null: the layer has none (the collision map)
    int32_t transformsEntry;
    int32_t width;
    int32_t height;
};

// "1 cell", "2 cells"
std::string countOf(int64_t n, const char* unit) {
    return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
}

// What is wrong with a layer's entries, or empty: an entry absent or
// shorter than width x height cells need. Longer entries are accepted.
std::string layerShortfall(const LayerEntries& e) {
    const int64_t cells = int64_t(e.width) * int64_t(e.height);
    const std::string size = std::to_string(e.width) + " x " + std::to_string(e.height);
    if (cells > 0 && !e.cells) return "has no cells (entry " + std::to_string(e.cellsEntry) + " is absent)";
    if (arrayLength(e.cells) < cells) {
        return "has " + countOf(arrayLength(e.cells), "cell") + " in entry " + std::to_string(e.cellsEntry) +
               ", fewer than " + size;
    }
    if (e.transforms == nullptr) return std::string();
    const int64_t bytes = (cells + 3) / 4;
    if (bytes > 0 && !*e.transforms) {
        return "has no transforms (entry " + std::to_string(e.transformsEntry) + " is absent)";
    }
    if (arrayLength(*e.transforms) < bytes) {
        return "has " + countOf(arrayLength(*e.transforms), "byte") + " of transforms in entry " +
               std::to_string(e.transformsEntry) + ", fewer than the " + std::to_string(bytes) + " that " + size +
               " cells need";
    }
    return std::string();
}

// A played level's layers must cover their sizes: the upper layer, the
// collision map and the bottom layer the map's (the upper layer's) size,
// the far and back layers their own. Every frame reads them by cell; a
// shortfall stops the game at once with the damaged-data message naming
// the file and the entry.
void refuseShortLayers(int32_t level) {
    const int32_t w = Game::s_mapWidth;
    const int32_t h = Game::s_mapHeight;
    const LayerEntries layers[] = {
        {"upper layer", false, Game::s_upperLayerTiles, 8, &Game::s_upperLayerFlips, 10, w, h},
        {"collision map", false, Game::s_collisionMap, 2, nullptr, 0, w, h},
        {"bottom layer", false, Game::s_bottomLayerTiles, 5, &Game::s_bottomLayerFlips, 7, w, h},
        {"far layer", true, Game::s_farLayerTiles, 11, &Game::s_farLayerFlips, 13, Game::s_farLayerWidth,
         Game::s_farLayerHeight},
        {"back layer", true, Game::s_backLayerTiles, 14, &Game::s_backLayerFlips, 16, Game::s_backLayerWidth,
         Game::s_backLayerHeight},
    };
    bool refused = false;
    for (const LayerEntries& e : layers) {
        if (hasNoTileset(level) && e.inTilesetPack) continue;
        const std::string problem = layerShortfall(e);
        if (problem.empty()) continue;
        const Arr<Ref<String>>& packs = e.inTilesetPack ? Game::s_tilesetPackNames : Game::s_levelPackNames;
        noteResourceFault(levelPackLabel(e.name, level, packs), problem);
        refused = true;
    }
    if (refused) stopOnDamagedData();
}

std::string recordLabel(const Arr<int16_t>& record, int32_t position) {
    return "object list: the record at byte " + std::to_string(position) + " (type " + std::to_string(record[0]) +
           ", UID " + std::to_string(record[1]) + ")";
}

// What is wrong with an actor made from a record, or empty: an animation its
// sheet lacks would fail its animation step every frame.
std::string animationProblem(const Ref<Actor>& a) {
    if (!a->showsAnimationOutsideSheet()) return std::string();
    const Ref<FrameSheet>& sheet = a->sprite;
    return "has animation " + std::to_string(a->animationId) + ", which its sheet does not hold (" +
           std::to_string(arrayLength(sheet->animFrameCounts)) + " animations)";
}

// What an actor refused at spawn may have left behind in its
// initialisation: its place in the draw list or among the tracked actors,
// and the part it made and linked to itself.
void forgetRefusedActor(const Ref<Actor>& a) {
    if ((a->flags & Actor::kFlagInDrawList) != 0) removeFromDrawList(a);
    if (a->linkedActor) {
        const Ref<Actor> part = a->linkedActor;
        a->setLinkedActor(nullptr);
        removeActor(part);
    }
    const Arr<Ref<Actor>>& tracked = Actor::s_trackedActors;
    for (int32_t k = 0; k < arrayLength(tracked); ++k) {
        if (tracked[k] == a) tracked[k] = nullptr;
    }
}

// Makes the actor of the record read into `record` (its values at byte
// `valuesAt` of the list) as Actor::fromRecord does, into `made`. Returns
// what is wrong with the record, or empty: its initialisation fails, or the
// actor it makes shows an animation its sheet lacks (judged after the
// initialisation, which some types use to choose their own animation). An
// actor with a problem is taken out of the lists its initialisation joined.
std::string makeFromRecord(const Arr<int16_t>& record, int32_t valuesAt, int32_t n, Ref<Actor>& made) {
    made = make<Actor>();
    std::string problem;
    try {
        made->init(record, true, valuesAt, n);
        problem = animationProblem(made);
    } catch (const JavaThrow& t) {
        problem = "cannot be made (" + exceptionText(t) + ")";
    }
    if (!problem.empty()) forgetRefusedActor(made);
    return problem;
}

// The actor of a record that starts at byte `position`. A damaged record
// (logged) gives null, and the spawn step goes on with the next one; a
// damaged player record starts the player with animation 0 instead, since a
// level has no play without its player.
Ref<Actor> actorFromRecord(const Arr<int16_t>& record, int32_t position, int32_t valuesAt, int32_t n) {
    Ref<Actor> a;
    const std::string problem = makeFromRecord(record, valuesAt, n, a);
    if (problem.empty()) return a;
    const bool player = record[0] == 0;
    hostLog(recordLabel(record, position) + " " + problem +
            (player ? ": the player starts with animation 0" : ": not spawned"));
    if (!player) return nullptr;
    record[4] = 0;
    return Actor::fromRecord(record, valuesAt, n);
}

// A level whose object list spawned no player cannot be played: its load
// ends by arming the player's weapon and every frame needs the player. The
// game stops at once with the damaged-data message instead of failing on
// every frame.
void refuseLevelWithoutPlayer() {
    noteResourceFault(levelPackLabel("object list", Game::levelIndex), "has no player record");
    stopOnDamagedData();
}

}  // namespace

ObjectRecordStep readObjectRecord(const Arr<int8_t>& list, int32_t position, const Arr<int16_t>& record) {
    ObjectRecordStep step;
    const int32_t n = list[position];
    const int64_t end = int64_t(position) + 1 + 2 * int64_t(n);
    if (n < 0 || end > list->length) {
        hostLog("object list: the record at byte " + std::to_string(position) + " (" + std::to_string(n) +
                " values) does not fit the list of " + std::to_string(list->length) + " bytes; the walk ends");
        return step;
    }
    if (n > record->length) {
        hostLog("object list: the record at byte " + std::to_string(position) + " has " + std::to_string(n) +
                " values, more than a record holds (" + std::to_string(record->length) + "); the walk ends");
        return step;
    }
    for (int32_t j = 0; j < n; ++j) {
        const int32_t at = position + 1 + 2 * j;
        record[j] = static_cast<int16_t>((list[at] & 0xFF) | ((list[at + 1] & 0xFF) << 8));
    }
    step.ok = true;
    step.count = n;
    step.nextPosition = static_cast<int32_t>(end);
    return step;
}

Arr<int8_t> readRawImageEntry(int32_t n) {
    Arr<int8_t> data = loadPackEntry(n);
    openPackEntry(n + 1);
    Game::s_mapWidth = readU16LE();
    Game::s_mapHeight = readU16LE();
    return data;
}

void loadLevelPack(int32_t level) {
    openPack(Game::s_levelPackNames[level]);
    Arr<int8_t> objects = loadPackEntry(0);
    Arr<int8_t> cinematics = loadPackEntry(1);
    closePack();
    Game::s_objectList = objects;
    loadCinematics(cinematics);
}

namespace {

// The layers of a level's packs; `reading` follows the pack being read.
void readLevelMaps(int32_t level, bool full, const Arr<Ref<String>>*& reading) {
    if (!hasNoTileset(level)) {
        openPack(Game::s_tilesetPackNames[level]);
        Game::s_farLayerTiles = readRawImageEntry(full ? 11 : 6);
        Game::s_farLayerFlips = loadPackEntry(full ? 13 : 8);
        Game::s_farLayerWidth = Game::s_mapWidth;
        Game::s_farLayerHeight = Game::s_mapHeight;
        Game::s_backLayerTiles = readRawImageEntry(full ? 14 : 9);
        Game::s_backLayerFlips = loadPackEntry(full ? 16 : 11);
        Game::s_backLayerWidth = Game::s_mapWidth;
        Game::s_backLayerHeight = Game::s_mapHeight;
        closePack();
    }
    reading = &Game::s_levelPackNames;
    openPack(Game::s_levelPackNames[level]);
    if (full) Game::s_collisionMap = readRawImageEntry(2);
    Game::s_bottomLayerTiles = readRawImageEntry(full ? 5 : 0);
    Game::s_bottomLayerFlips = loadPackEntry(full ? 7 : 2);
    Game::s_upperLayerTiles = readRawImageEntry(full ? 8 : 3);
    Game::s_upperLayerFlips = loadPackEntry(full ? 10 : 5);
    Game::levelPixelWidth = Game::s_mapWidth * 20;
    Game::s_levelPixelHeight = Game::s_mapHeight * 20;
    closePack();
    if (full && (Game::s_mapWidth == 0 || Game::s_mapHeight == 0)) {
        // Nothing to stand on or to draw: the level cannot be played.
        noteResourceFault(levelPackLabel("map", level),
                          "is " + std::to_string(Game::s_mapWidth) + " x " + std::to_string(Game::s_mapHeight) +
                              " tiles");
        stopOnDamagedData();
    }
    if (full) refuseShortLayers(level);
    if (full && Game::s_collisionMap) {
        const Arr<int8_t>& cells = Game::s_collisionMap;
        for (int32_t i = 0; i < cells->length; ++i) {
            if (cells[i] == -1) cells[i] = 0;
        }
    }
    Game::s_collisionUndoCount = -1;
}

}  // namespace

void loadLevelMaps(int32_t level, bool full) {
    // A pack that cannot be read to the end of its layer entries leaves the
    // layers unset, and a played level would fail every frame without them:
    // its map is named as damaged data before the step fails.
    const Arr<Ref<String>>* reading = &Game::s_tilesetPackNames;
    try {
        readLevelMaps(level, full, reading);
    } catch (const JavaThrow& t) {
        if (full) {
            noteResourceFault(levelPackLabel("map", level, *reading),
                              "cannot be read to the end of its layers (" + exceptionText(t) + ")");
            stopOnDamagedData();
        }
        throw;
    }
}


void spawnLevelObjects(bool restoring) {
    if (!restoring) {
        for (int32_t i = 0; i < Game::s_actorCapacity; ++i) Game::s_objectStates[i] = 0;
    }
    const Arr<int8_t>& list = Game::s_objectList;
    const Arr<int16_t>& record = Game::s_objectRecord;
    int32_t index = 0;
    int32_t p = 0;
    while (list && p < list->length) {
        const ObjectRecordStep step = readObjectRecord(list, p, record);
        if (!step.ok) break;
        const int32_t recordAt = p;
        const int32_t valuesAt = p + 1;
        const int32_t n = step.count;
        p = step.nextPosition;

        if (Game::levelIndex != 16 && isKilled(record[1])) {
            if (record[0] != 0) {
                index += 1;
                continue;
            }
            // The game never records its player as killed: a save that
            // lists the player's UID is damaged there, and the player spawns.
            hostLog("save record: the killed UIDs of level " + std::to_string(Game::levelIndex) +
                    " list the player's record (UID " + std::to_string(record[1]) + "): the player spawns");
        }
        const int32_t type = record[0];
        if (type == 0) {
            if (!Game::player) Game::player = actorFromRecord(record, recordAt, valuesAt, n);
            continue;
        }
        const int32_t i = index;
        index += 1;
        if (restoring) {
            if (Game::s_objectStates[i] == kObjectRemoved && staysRemoved(type)) continue;
            Game::s_objectStates[i] = 0;
        }
        Ref<Actor> actor = actorFromRecord(record, recordAt, valuesAt, n);
        if (!actor) continue;
        actor->listIndex = i;
        if (type == 69) {
            if (!Game::s_specialActor1) {
                Game::s_specialActor1 = Actor::fromRecord(record, valuesAt, n);
            } else if (!Game::s_specialActor2) {
                Game::s_specialActor2 = Actor::fromRecord(record, valuesAt, n);
            }
            continue;
        }
        addActor(actor);
        if (type == 28 && !Game::s_companion) Game::s_companion = actor;
        // Only an actor that found a slot gets its list index back and
        // blocks its tiles: a full table leaves every other slot alone.
        if (isInActorTable(actor)) {
            actor->listIndex = i;
            actor->blockTiles();
        }
    }
    for (int32_t k = 0; k < 3; ++k) {
        Game::s_levelParticles[4 * k + 2] = -1;
        respawnLevelParticles(true);
    }
    if (!Game::player) refuseLevelWithoutPlayer();
}

void loadActorSnapshot(const Ref<Actor>& actor, int32_t n) {
    const Arr<int8_t>& s = Actor::s_actorSnapshots;
    const int32_t b = 18 * n;
    actor->animationId = s[b];
    actor->frameIndex = s[b + 1];
    actor->positionX = getSignedShortLE(s, b + 2);  // stored signed, as the snapshot writes them
    actor->positionY = getSignedShortLE(s, b + 4);
    actor->state = getIntLE(s, b + 6);
    actor->flags = getIntLE(s, b + 10);
    actor->timerA = getIntLE(s, b + 14);
}

}  // namespace dkv
