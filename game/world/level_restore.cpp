/*
 * Restores the level side of a saved game. loadSavedGame first copies the level-6 or level-9
 * blocks of the save record into the Actor statics, then respawns the level's objects, and only
 * after that matches the spawned actors against the saved UIDs, since the restore needs the actors
 * to exist. The snapshot, state and lead-part writers share their byte layouts with the matching
 * readers, so each pair must keep the same field order and offsets.
 */
#include "game/world/level_restore.h"

#include "actors/core/actor.h"
#include "actors/core/actor_sprite_access.h"
#include "actors/types/boss_chain.h"
#include "game/flow/game_statics.h"
#include "game/flow/progress_record.h"
#include "game/world/actor_tables.h"
#include "game/world/level_data.h"
#include "game/world/resource_pack.h"
#include "runtime/host_services.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

// Snapshot size is 1+1+2+2+4+4+4 and state-record size is 2+2+4+4+4+4; record n starts at n times
// these, so state record 2 starts at byte 40.
constexpr int32_t kSnapshotSize = 18;
constexpr int32_t kStateRecordSize = 20;
constexpr int32_t kBossPartCount = 11;

const Arr<int8_t>& record() { return Game::s_saveRecord; }
int32_t s16(int32_t offset) { return getSignedShortLE(record(), offset); }
int32_t signed16(const Arr<int8_t>& b, int32_t offset) { return getSignedShortLE(b, offset); }

// The copy length comes from dst, not from the record block, so each target array must be exactly
// as long as its block.
void copyFromRecord(int32_t offset, const Arr<int8_t>& dst) { arraycopy(record(), offset, dst, 0, dst->length); }

}  // namespace

std::string snapshotProblem(const Actor& a, int32_t n) {
    const Ref<FrameSheet> sheet = spriteSheetOf(a);
    if (!sheet) return std::string();
    const Arr<int8_t>& s = Actor::s_actorSnapshots;
    // Both bytes come back as signed bytes, so a stored 200 reads as -56 and is treated like any
    // other negative value.
    const int32_t anim = s[imul(kSnapshotSize, n)];
    const int32_t frame = s[imul(kSnapshotSize, n) + 1];
    bool holds;
    // With frameTime >= 0, animation -1 passes whatever the frame is. Animation 2 with frame 5
    // passes only when the sheet's animation 2 has more than 5 frames.
    if (a.frameTime < 0) {
        holds = anim >= 0 ? anim < sheet->moduleCount : frame < arrayLength(sheet->framePartCounts);
    } else {
        holds = anim == -1 || (frame >= 0 && frame < sheetFrameCount(sheet, anim));
    }
    if (holds) return std::string();
    return "snapshot " + std::to_string(n) + " (animation " + std::to_string(anim) + ", frame " +
           std::to_string(frame) + ") of the actor of type " + std::to_string(a.type) + ", UID " +
           std::to_string(a.uid) + ", is not in its sheet";
}

bool recordHoldsCheckpointOf(int32_t level) {
    // Offset 16 holds the checkpoint field, and s16 24 equal to 1 marks the record finished. A
    // record with checkpoint 3, not finished and byte 14 = 6 holds a checkpoint only for level 6.
    return s16(16) != 0 && s16(24) != 1 && getByte(record(), 14) == level;
}

namespace {

// Always active and shown: flag 0x10 set, 0x20 cleared.
void wake(const Ref<Actor>& a) {
    a->flags |= 0x10;
    a->flags &= ~0x20;
}

void restoreLevel6() {
    // The zone is read before the loop so that each actor's uid and linkUid can be compared with
    // it.
    Game::s_cameraZoneId = s16(859);
    const Arr<int16_t>& ids = Actor::s_savedTrackedIds;
    const Arr<Ref<Actor>>& tracked = Actor::s_trackedActors;
    const int32_t zone = Game::s_cameraZoneId;
    for (int32_t k = 0; k < Game::actorCount; ++k) {
        Ref<Actor> a = Game::actors[k];
        if (!a) continue;
        for (int32_t i = 0; i < 3; ++i) {
            // An actor whose UID sits in several slots gets each matching snapshot in slot order,
            // so the last valid one wins.
            if (ids[i] != -1 && ids[i] == a->uid) {
                tracked[i] = a;
                const std::string problem = snapshotProblem(*a, i);
                if (problem.empty()) {
                    loadActorSnapshot(a, i);
                } else {
                    hostLog("save record: level 6 " + problem + ": the actor stays as spawned");
                }
            }
        }
        if (zone == -1) continue;
        if (a->uid == zone) wake(a);
        // A worked case: positionY 500, crusher 40, savedCameraY 300 gives work1 = 160 and
        // positionY = 340. The camera goes to 298 and the view spans 298..618.
        if (a->linkUid == zone) {
            const int32_t savedCameraY = s16(861);
            const int32_t crusher = s16(863);
            Game::cameraY = isub(savedCameraY, 2);
            Game::s_cameraTargetY = Game::cameraY;
            Game::viewBounds[1] = Game::cameraY;
            a->work1 = isub(a->positionY, iadd(crusher, savedCameraY));
            a->positionY = iadd(crusher, savedCameraY);
            Game::viewBounds[3] = iadd(Game::cameraY, 320);
            wake(a);
            Game::s_cameraMode = 4;
        }
    }
    // Slots saved as -1 drop any tracked actor left in them, so no stale actor stays tracked.
    for (int32_t i = 0; i < 3; ++i)
        if (ids[i] == -1) tracked[i] = nullptr;
}

// The level-9 boss is rebuilt from its lead part. A record with no lead part
// saved (UID 0), or a lead part the level does not hold, restores only the
// camera zone: there is no part to rebuild.
void restoreLevel9() {
    Game::s_cameraZoneId = s16(859);
    const int32_t lead = Actor::s_checkpointId0;
    const int32_t zone = Game::s_cameraZoneId;
    bool leadFound = false;
    for (int32_t k = 0; k < Game::actorCount; ++k) {
        Ref<Actor> a = Game::actors[k];
        if (!a) continue;
        if (lead != 0 && a->uid == lead) {
            // The parts are cleared before the lead part is stored, so slot 0 is filled only by
            // the actor with the saved lead UID.
            clearBossParts();
            Actor::s_bossParts[0] = a;
            loadActorState(a, 0);
            leadFound = true;
        }
        if (zone != -1 && a->uid == zone) wake(a);
    }
    if (!leadFound) {
        if (lead != 0) hostLog("level 9: the saved lead part " + std::to_string(lead) + " is not in the level");
        return;
    }
    const Arr<Ref<Actor>>& parts = Actor::s_bossParts;
    Ref<Actor> part0 = parts[0];
    loadLeadPartRecord(part0);
    part0->variantCode = Actor::s_checkpointVariant;
    part0->registerBossPart();
    // Only slots that hold an actor after registerBossPart get their state record i.
    for (int32_t i = 1; i < kBossPartCount; ++i) {
        Ref<Actor> part = parts[i];
        if (part) loadActorState(part, i);
    }
    // Each present part is checked against the next part's position and direction. An empty slot
    // skips both pairs it belongs to.
    for (int32_t i = 0; i + 1 < kBossPartCount; ++i) {
        Ref<Actor> part = parts[i];
        Ref<Actor> next = parts[i + 1];
        if (part && next) part->checkPairTable(next->positionX, next->positionY, next->direction);
    }
    // Variant 1 points the lead part at the saved child. Any other variant removes the saved
    // removed-UID actor and keeps whatever child0 the lead part already has.
    if (Actor::s_checkpointVariant == 1) {
        part0->child0 = findActorById(Actor::s_checkpointId2);
    } else {
        Ref<Actor> removed = findActorById(Actor::s_checkpointId1);
        if (removed) removeActor(removed);
    }
    Ref<Actor> child = part0->child0;
    if (child) wake(child);
}

}  // namespace

void storeActorSnapshot(const Ref<Actor>& actor, int32_t n) {
    const Arr<int8_t>& s = Actor::s_actorSnapshots;
    int32_t p = imul(kSnapshotSize, n);
    // put* returns the next offset. Snapshot 2 fills bytes 36..53.
    p = putByte(s, p, actor->animationId);
    p = putByte(s, p, actor->frameIndex);
    p = putShortLE(s, p, actor->positionX);
    p = putShortLE(s, p, actor->positionY);
    p = putIntLE(s, p, actor->state);
    p = putIntLE(s, p, actor->flags);
    putIntLE(s, p, actor->timerA);
}

void saveActorState(const Ref<Actor>& actor, int32_t n) {
    const Arr<int8_t>& s = Actor::s_actorStateRecords;
    int32_t p = imul(kStateRecordSize, n);
    p = putShortLE(s, p, actor->positionX);
    p = putShortLE(s, p, actor->positionY);
    // Velocities are cut to 16 bits before being stored as 32-bit ints, so 70000 comes back
    // through loadActorState as 4464.
    p = putIntLE(s, p, i2s(actor->velocityX));
    p = putIntLE(s, p, i2s(actor->velocityY));
    p = putIntLE(s, p, actor->state);
    putIntLE(s, p, actor->flags);
}

void loadActorState(const Ref<Actor>& actor, int32_t n) {
    const Arr<int8_t>& s = Actor::s_actorStateRecords;
    const int32_t p = imul(kStateRecordSize, n);
    // A null actor raises here, before any field changes.
    actor.checked();
    actor->positionX = signed16(s, p);
    actor->positionY = signed16(s, p + 2);
    actor->velocityX = getIntLE(s, p + 4);
    actor->velocityY = getIntLE(s, p + 8);
    actor->state = getIntLE(s, p + 12);
    actor->flags = getIntLE(s, p + 16);
}

void saveLeadPartRecord(const Ref<Actor>& actor) {
    const Arr<int8_t>& r = Actor::s_playerRecord;
    const int32_t values[14] = {actor->work4,          actor->work2,           actor->work3,
                                actor->work1,          actor->work5,           actor->targetX,
                                actor->targetY,        Actor::s_orbitCentreX,  Actor::s_orbitCentreY,
                                Actor::s_orbitRadius,  Actor::s_orbitSpeed,    Actor::s_orbitAngle,
                                Actor::s_orbitClockwise ? 1 : 0, Actor::s_steerAngle};
    int32_t p = 0;
    // The fourteen two-byte values take 28 bytes, in the order loadLeadPartRecord reads them.
    for (int32_t v : values) p = putShortLE(r, p, v);
}

void loadLeadPartRecord(const Ref<Actor>& actor) {
    const Arr<int8_t>& r = Actor::s_playerRecord;
    actor.checked();
    actor->work4 = signed16(r, 0);
    actor->work2 = signed16(r, 2);
    actor->work3 = signed16(r, 4);
    actor->work1 = signed16(r, 6);
    actor->work5 = signed16(r, 8);
    actor->targetX = signed16(r, 10);
    actor->targetY = signed16(r, 12);
    Actor::s_orbitCentreX = signed16(r, 14);
    Actor::s_orbitCentreY = signed16(r, 16);
    Actor::s_orbitRadius = signed16(r, 18);
    Actor::s_orbitSpeed = signed16(r, 20);
    Actor::s_orbitAngle = signed16(r, 22);
    // Any stored value other than 1 reads back as counter-clockwise.
    Actor::s_orbitClockwise = signed16(r, 24) == 1;
    Actor::s_steerAngle = signed16(r, 26);
}

void loadSavedGame(bool fromCheckpoint) {
    const int32_t level = Game::levelIndex;
    // The level blocks are read only from a checkpoint of this very level.
    const bool blocks = fromCheckpoint && recordHoldsCheckpointOf(level);
    if (blocks && level == 6) {
        for (int32_t i = 0; i < 3; ++i) Actor::s_savedTrackedIds[i] = i2s(s16(792 + 2 * i));
        copyFromRecord(805, Actor::s_actorSnapshots);
    }
    if (blocks && level == 9) {
        Actor::s_checkpointId0 = s16(865);
        Actor::s_checkpointId1 = s16(867);
        Actor::s_checkpointId2 = s16(869);
        Actor::s_checkpointVariant = s16(871);
        // The camera is placed only when a lead part was saved, with a 240 by 320 view from the
        // saved target. The state and lead-part blocks are copied either way.
        if (Actor::s_checkpointId0 != 0) {
            Game::s_cameraTargetX = s16(873);
            Game::cameraY = s16(875);
            Game::cameraX = Game::s_cameraTargetX;
            Game::s_cameraTargetY = Game::cameraY;
            Game::viewBounds[0] = Game::cameraX;
            Game::viewBounds[1] = Game::cameraY;
            Game::viewBounds[2] = iadd(Game::cameraX, 240);
            Game::viewBounds[3] = iadd(Game::cameraY, 320);
            Game::s_cameraAnchorY = s16(877);
        }
        copyFromRecord(907, Actor::s_actorStateRecords);
        copyFromRecord(879, Actor::s_playerRecord);
    }
    // The owned forms are restored for every level, checkpoint or not.
    for (int32_t i = 0; i < 3; ++i) Actor::s_formOwned[i] = i2b(getByte(record(), 802 + i));
    // Objects keep their recorded states only for a checkpoint restart. Continue
    // (s_continueFromSave set) always spawns them fresh.
    spawnLevelObjects(fromCheckpoint && !Game::s_continueFromSave);
    // The level restores run after the spawn because they look actors up by UID.
    if (blocks && level == 6) restoreLevel6();
    if (blocks && level == 9) restoreLevel9();
}

void focusCameraRegionOfPlayer() {
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        Ref<Actor> a = Game::actors[i];
        // The current focus is skipped. The first camera region whose update sets s_focusChanged
        // ends the search, and if none does, the focus stays as it was.
        if (!a || a->type != 22 || a == Game::s_focusActor) continue;
        a->update();
        if (Game::s_focusChanged) break;
    }
}

}  // namespace dkv
