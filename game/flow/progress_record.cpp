#include "game/flow/progress_record.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "actors/core/actor.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/upgrade_levels.h"
#include "actors/core/player_control.h"
#include "actors/core/player_forms.h"
#include "game/flow/damaged_data_watch.h"
#include "game/world/actor_tables.h"
#include "game/world/camera.h"
#include "game/world/cinematics.h"
#include "game/world/level_restore.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "game/world/wide_screen.h"
#include "game/world/resource_pack.h"
#include "runtime/host_services.h"
#include "runtime/java_math.h"
#include "runtime/log_once.h"
#include "runtime/midp/record_store.h"

namespace dkv {

namespace {

constexpr int32_t kLevelCount = 11;   // levels 0..10 keep kill lists
constexpr int32_t kKillListLength = 30;
constexpr int32_t kFlagsOffset = 781;
constexpr int32_t kFormsOffset = 802;
constexpr int32_t kObjectStatesOffset = 1127;
// The global progress ends with the points (s32 at 76).
constexpr int64_t kGlobalProgressEnd = 80;

// The one-time flags in their record order (bytes 781..791).
bool* const kOneTimeFlags[] = {
    &Actor::s_shownText56, &Actor::s_shownText58, &Actor::s_shownText59, &Actor::s_savedFlag784,
    &Actor::s_shownText64, &Actor::s_shownText66, &Actor::s_shownText65, &Actor::s_secondWeaponOwned,
    &Actor::s_shownText69, &Actor::s_magicRegenOwned, &Actor::s_shownText68,
};

const Arr<int8_t>& record() { return Game::s_saveRecord; }

int32_t s16(int32_t offset) { return getSignedShortLE(record(), offset); }

// The four upgrade arrays in their record order (32, 36, 40, 44; two
// weapons each).
Arr<int32_t> upgradeArray(int32_t n) {
    switch (n) {
        case 0: return Actor::s_weaponLevel;
        case 1: return Actor::s_upgradeTrack1;
        case 2: return Actor::s_upgradeTrack2;
        default: return Actor::s_upgradeTrack3;
    }
}

void logSave(const std::string& what) { hostLog("save record: " + what); }

// The record's bytes as the store was last read or written, and the record
// they were taken from. A record made since (the statics set up again) holds
// zeros, as no store read or write has touched it.
Arr<int8_t> s_storedRecordOf;
std::vector<int8_t> s_storedBytes;

// A save held while the frames fail: whatever the failing frames put into
// the record in memory is dropped, so that no later write stores it.
void putBackStoredRecord() {
    const Arr<int8_t>& r = record();
    JArray<int8_t>* bytes = r.checked();
    const bool known = s_storedRecordOf.get() == bytes && s_storedBytes.size() == static_cast<size_t>(bytes->length);
    for (int32_t i = 0; i < bytes->length; ++i) r[i] = known ? s_storedBytes[static_cast<size_t>(i)] : 0;
}

// The player state the checkpoint saved. State 3 steers the level-9 boss's
// lead part, so without that part (another level, or a lead part the level
// does not hold) the player stands in state 0 instead.
int32_t savedPlayerState() {
    constexpr int32_t kSteeringLeadPart = 3;
    const int32_t saved = s16(26);
    if (saved != kSteeringLeadPart || Actor::s_bossParts[0]) return saved;
    logSave("player state 3 without the lead part it steers: state 0 instead");
    return 0;
}

}  // namespace

// ---- byte access ----

int32_t getByte(const Arr<int8_t>& array, int32_t offset) { return array[offset]; }

int32_t putByte(const Arr<int8_t>& array, int32_t offset, int32_t value) {
    array[offset] = i2b(value);
    return iadd(offset, 1);
}

int32_t putShortLE(const Arr<int8_t>& array, int32_t offset, int32_t value) {
    array[offset] = i2b(value);
    array[iadd(offset, 1)] = i2b(shr(value, 8));
    return iadd(offset, 2);
}

int32_t getSignedShortLE(const Arr<int8_t>& array, int32_t offset) {
    const int32_t lo = array[offset] & 0xFF;
    const int32_t hi = array[iadd(offset, 1)];  // sign-extended high byte
    return shl(hi, 8) | lo;
}

// ---- the record store ----

void syncSaveRecord(bool write) {
    if (write && isSavingHeld()) {
        // Whatever makes the frames fail may be in the record: the stored one
        // stays as it was, and so does the record in memory.
        static bool logged = false;
        logLineOnce(logged, "save record: not written while the game fails frame after frame");
        putBackStoredRecord();
        return;
    }
    try {
        Ref<RecordStore> store = RecordStore::openRecordStore(String::fromLatin1(std::string("/") + kSaveStoreName), true);
        const int64_t length = Game::s_saveRecordLength;
        if (store->hasRecord) {
            const int64_t stored = static_cast<int64_t>(store->record.size());
            if (write) {
                if (stored > length)
                    logSave("replacing the stored record of " + std::to_string(stored) + " bytes (longer than " +
                            std::to_string(length) + ")");
                store->setRecord(1, Game::s_saveRecord, 0, Game::s_saveRecordLength);
            } else if (stored > length || stored < kGlobalProgressEnd) {
                // The game never writes more than its record, nor a record
                // that ends before its global progress does: such a file is
                // damaged. It is not read, and it is set aside (a dated copy,
                // the player told) before a later save replaces it.
                const std::string fault =
                    "the file has " + std::to_string(stored) + " bytes (" + std::to_string(length) + " expected)";
                logSave("refused, " + fault);
                hostSetAsideDamagedSave(kSaveStoreName, fault);
            } else {
                // A shorter one is read as far as it goes.
                store->getRecord(1, Game::s_saveRecord, 0);
                Game::saveLoaded = true;
                markRecordAsStored();
            }
        } else if (write) {
            store->addRecord(Game::s_saveRecord, 0, Game::s_saveRecordLength);
        }
        if (write) markRecordAsStored();
    } catch (const JavaThrow& t) {
        // The game goes on with the record in memory.
        logSave(std::string(write ? "write" : "read") + " failed: " + toUtf8(t.exception->toString()));
    }
}

void markRecordAsStored() {
    const Arr<int8_t>& r = record();
    JArray<int8_t>* bytes = r.checked();
    s_storedRecordOf = r;
    s_storedBytes.assign(bytes->data(), bytes->data() + bytes->length);
}

int32_t savedCheckpoint() { return s16(16); }

// ---- record <-> statics ----

void writeSaveRecord() {
    const Arr<int8_t>& r = record();
    putByte(r, 14, Game::levelIndex);
    if (getByte(r, 15) < Game::maxUnlockedLevel) putByte(r, 15, Game::maxUnlockedLevel);
    putShortLE(r, 30, Actor::s_currentWeapon);
    putShortLE(r, 24, Game::s_levelFinished ? 1 : 0);
    for (int32_t i = 0; i < 2; ++i) {
        putShortLE(r, 32 + 2 * i, Actor::s_weaponLevel[i]);
        putShortLE(r, 36 + 2 * i, Actor::s_upgradeTrack1[i]);
        putShortLE(r, 40 + 2 * i, Actor::s_upgradeTrack2[i]);
        putShortLE(r, 44 + 2 * i, Actor::s_upgradeTrack3[i]);
    }
    putShortLE(r, 64, Game::maxHealth);
    putShortLE(r, 66, Game::health);
    putShortLE(r, 68, Game::s_healthPieces);
    putShortLE(r, 70, Game::maxMagic);
    putShortLE(r, 72, Game::magic);
    putShortLE(r, 74, Game::s_magicPieces);
    putIntLE(r, 76, Game::s_points);
    for (int32_t i = 0; i < 11; ++i) putByte(r, kFlagsOffset + i, *kOneTimeFlags[i] ? 1 : 0);
    for (int32_t j = 0; j < 8; ++j) putShortLE(r, 48 + 2 * j, Game::s_investedPoints[j]);
    // Only levels 0..10 keep kill counts; on another level (the final one)
    // the stored counts stay as they are.
    if (Game::levelIndex >= 0 && Game::levelIndex < kLevelCount)
        Game::s_killedCounts[Game::levelIndex] = i2s(Game::s_killedCount);
    for (int32_t j = 0; j < kLevelCount; ++j) putShortLE(r, 90 + 2 * j, Game::s_killedCounts[j]);
    for (int32_t j = 0; j < kLevelCount; ++j) {
        Arr<int16_t> list = Game::s_killedLists[j];
        for (int32_t k = 0; k < kKillListLength; ++k) putShortLE(r, 112 + 60 * j + 2 * k, list[k]);
    }
}

void restoreProgress() {
    Actor::s_currentWeapon = s16(30);
    for (int32_t n = 0; n < 4; ++n) {
        Arr<int32_t> a = upgradeArray(n);
        a[0] = s16(32 + 4 * n);
        a[1] = s16(34 + 4 * n);
    }
    Game::maxHealth = s16(64);
    Game::health = s16(66);
    Game::s_healthPieces = s16(68);
    Game::maxMagic = s16(70);
    Game::magic = s16(72);
    Game::s_magicPieces = s16(74);
    Game::s_points = getIntLE(record(), 76);
    for (int32_t j = 0; j < 8; ++j) Game::s_investedPoints[j] = s16(48 + 2 * j);
    for (int32_t i = 0; i < 11; ++i) *kOneTimeFlags[i] = getByte(record(), kFlagsOffset + i) == 1;
}

void loadLevelProgress() {
    if (Game::levelIndex == 16) return;
    for (int32_t i = 0; i < kLevelCount; ++i) Game::s_killedCounts[i] = i2s(s16(90 + 2 * i));
    for (int32_t j = 0; j < kLevelCount; ++j) {
        Arr<int16_t> list = Game::s_killedLists[j];
        for (int32_t k = 0; k < kKillListLength; ++k) list[k] = i2s(s16(112 + 60 * j + 2 * k));
    }
    const int32_t level = Game::levelIndex;
    if (level >= 0 && level < kLevelCount) {
        Game::s_killedCount = Game::s_killedCounts[level];
        Game::s_levelKilledIds = Game::s_killedLists[level];
    } else {
        // A level number from a damaged record: that level keeps no kill list,
        // so it starts with an empty one of its own (the stored lists stay).
        logSave("level " + std::to_string(level) + " keeps no kill list; an empty one is used");
        Game::s_killedCount = 0;
        Game::s_levelKilledIds = newShortArray(kKillListLength);
    }
    for (int32_t j = 0; j < Game::s_actorCapacity; ++j)
        Game::s_objectStates[j] = static_cast<int8_t>(getByte(record(), kObjectStatesOffset + j));
}

void restoreLevelState() { restoreLevelState(!Game::s_skipPlayerRestore); }

void restoreLevelState(bool fromCheckpoint) {
    const Arr<int8_t>& r = record();
    if (Game::levelIndex == 4) {
        const bool autoScroll = fromCheckpoint && getByte(r, 772) == 1;
        Actor::s_autoScrollOn = autoScroll;
        if (Game::s_specialActor1 && autoScroll) {
            const int32_t x = s16(773);
            const int32_t y = s16(775);
            const int32_t st = getIntLE(r, 777);
            // A level that holds only the first of the pair moves that one
            // (the save point stores the first one's place alone).
            for (const Ref<Actor>& a : {Game::s_specialActor1, Game::s_specialActor2}) {
                if (!a) continue;
                a->positionX = x;
                a->positionY = y;
                a->state = st;
            }
        }
    }
    if (Game::player && fromCheckpoint) {
        Ref<Actor> p = Game::player;
        p->positionX = s16(18);
        p->positionY = s16(20);
        p->facingLeft = s16(22) == 1;
        Game::s_levelFinished = s16(24) == 1;
        if (Game::levelIndex == 6 || Game::levelIndex == 9) p->positionY = isub(p->positionY, 20);
    }
    // A record that never held the player's values (all zeros: a level
    // entered through the hidden level select before any save) would restart
    // the level with 0 health out of 0; the player keeps the run's values.
    if (s16(64) >= 1) restoreProgress();
    Actor::s_chosenFormType = s16(28);
    if (Game::player && fromCheckpoint) {
        Ref<Actor> p = Game::player;
        p->setPlayerState(savedPlayerState());
    }
    for (int32_t i = 0; i < 3; ++i) Actor::s_formOwned[i] = static_cast<int8_t>(getByte(r, kFormsOffset + i));
}

void resetPlayerStats() {
    Game::health = kStartingStat;
    Game::maxHealth = kStartingStat;
    Game::magic = kStartingStat;
    Game::maxMagic = kStartingStat;
    Game::s_healthPieces = 0;
    Game::s_magicPieces = 0;
    Game::s_points = 0;
}

void startNewGame() {
    Game::s_mapSelectedLevel = 0;
    Game::s_mapArea = 11;
    Game::levelIndex = 0;
    Game::maxUnlockedLevel = 0;
    setGameState(GS_STORY);
    const Arr<int8_t>& r = record();
    for (int32_t i = 0; i < r->length; ++i) r[i] = 0;
    resetPlayerStats();
    putShortLE(r, 36, 1);
    putShortLE(r, 64, 60);
    putShortLE(r, 66, 60);
    putShortLE(r, 68, 0);
    putShortLE(r, 70, 60);
    putShortLE(r, 72, 60);
    putShortLE(r, 74, 0);
    syncSaveRecord(true);
    restoreLevelState();
    Actor::s_shownText56 = false;
    Actor::s_shownText58 = false;
    Actor::s_shownText59 = false;
}

void restartLevel() {
    // From the record's checkpoint when the flag allows it (not entered from
    // the main menu's world map since a save point was last touched) and the
    // checkpoint is one of this level; otherwise from its start, the objects
    // spawned as on entry and no level block read.
    const bool fromCheckpoint = !Game::s_skipPlayerRestore && recordHoldsCheckpointOf(Game::levelIndex);
    if (fromCheckpoint) noteLevelFromSave(true);
    freeLevelActors();
    resetLevelState();
    clearActorMemory();
    for (int32_t i = 0; i < 80; ++i) Game::s_shadeRects[5 * i + 4] = 0;
    clearDrawList();
    loadLevelProgress();
    loadSavedGame(fromCheckpoint);
    restoreLevelState(fromCheckpoint);
    setWeaponAura(Actor::s_currentWeapon);
    Game::health = Game::maxHealth;
    resetCinematics();
    setGameState(GS_PLAYING);
    // Back at the checkpoint, the camera region around the player sets its
    // limits before the camera is placed (the freed level left none), so the
    // view does not jump on the first frames of play. It runs in play: the
    // pause menu holds every actor still. The camera placed here within the
    // limits needs no second placing on the first frame, which would pass
    // them by for that frame.
    if (fromCheckpoint) focusCameraRegionOfPlayer();
    resetCamera();
    if (fromCheckpoint) Game::s_cameraSnap = -1;
    Game::s_letterboxHeight = 0;
    Game::s_letterboxTarget = 0;
}

}  // namespace dkv
