// The save point (type 23): when the player touches it, it writes the
// checkpoint and the progress of the running level into the progress record,
// leaves the level for good and has the record stored.
#include "actors/core/actor.h"
#include "game/flow/damaged_data_watch.h"
#include "game/flow/game_statics.h"
#include "game/flow/progress_record.h"
#include "game/world/actor_tables.h"
#include "game/world/level_restore.h"
#include "game/world/resource_pack.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

// Offsets of the progress record written here.
constexpr int32_t kCheckpointId = 16;
constexpr int32_t kPlayerX = 18;
constexpr int32_t kPlayerY = 20;
constexpr int32_t kFacingLeft = 22;
constexpr int32_t kPlayerState = 26;
constexpr int32_t kChosenForm = 28;
constexpr int32_t kAutoScrollOn = 772;
constexpr int32_t kScrollerX = 773;
constexpr int32_t kScrollerY = 775;
constexpr int32_t kScrollerState = 777;
constexpr int32_t kTrackedIds = 792;
constexpr int32_t kFormsOwned = 802;
constexpr int32_t kSnapshots = 805;
constexpr int32_t kCameraZone = 859;
constexpr int32_t kCameraY = 861;
constexpr int32_t kCrusherOffset = 863;
constexpr int32_t kLeadPartUid = 865;
constexpr int32_t kLeadRemovedUid = 867;
constexpr int32_t kLeadChildUid = 869;
constexpr int32_t kLeadVariant = 871;
constexpr int32_t kCameraTargetX = 873;
constexpr int32_t kCameraTargetY = 875;
constexpr int32_t kCameraAnchorY = 877;
constexpr int32_t kLeadPartRecord = 879;
constexpr int32_t kPartStates = 907;
constexpr int32_t kObjectStates = 1127;

void copyBytes(const Arr<int8_t>& record, int32_t offset, const Arr<int8_t>& from, int32_t count) {
    for (int32_t i = 0; i < count; ++i) putByte(record, iadd(offset, i), from[i]);
}

// Level 6: the three tracked actors of the floating block group, their
// snapshots and the camera of the tall level.
void writeTrackedGroup(const Arr<int8_t>& record) {
    for (int32_t i = 0; i < 3; ++i) {
        const Ref<Actor> tracked = Actor::s_trackedActors[i];
        const int32_t id = tracked ? tracked->uid : -1;
        Actor::s_savedTrackedIds[i] = i2s(id);
        putShortLE(record, kTrackedIds + 2 * i, Actor::s_savedTrackedIds[i]);
        if (tracked && Actor::s_savedTrackedIds[i] != -1) storeActorSnapshot(tracked, i);
    }
    copyBytes(record, kSnapshots, Actor::s_actorSnapshots, 54);
    putShortLE(record, kCameraZone, Game::s_cameraZoneId);
    putShortLE(record, kCameraY, Game::cameraY);
    putShortLE(record, kCrusherOffset, Game::s_crusherOffsetY);
}

// Level 4: the auto-scroll block. Without the scroller only the switch is
// written (the scroller's fields keep their last values).
void writeAutoScroll(const Arr<int8_t>& record) {
    putByte(record, kAutoScrollOn, Actor::s_autoScrollOn ? 1 : 0);
    const Ref<Actor> scroller = Game::s_specialActor1;
    if (!scroller) return;
    putShortLE(record, kScrollerX, scroller->positionX);
    putShortLE(record, kScrollerY, scroller->positionY);
    putIntLE(record, kScrollerState, scroller->state);
}

// Level 9: the boss parts and the lead part's sequence values.
void writeBossParts(const Arr<int8_t>& record) {
    const Arr<Ref<Actor>>& parts = Actor::s_bossParts;
    for (int32_t i = 0; i < 11; ++i) {
        const Ref<Actor> part = parts[i];
        if (part) saveActorState(part, i);
    }
    const Ref<Actor> lead = parts[0];
    if (lead) {
        Actor::s_checkpointId0 = lead->uid;
        putShortLE(record, kLeadPartUid, Actor::s_checkpointId0);
        Actor::s_checkpointVariant = lead->variantCode;
        putShortLE(record, kLeadVariant, Actor::s_checkpointVariant);
        putShortLE(record, kLeadRemovedUid, Actor::s_checkpointId1);
        if (lead->child0) Actor::s_checkpointId2 = lead->child0->uid;
        putShortLE(record, kLeadChildUid, Actor::s_checkpointId2);
        putShortLE(record, kCameraTargetX, Game::s_cameraTargetX);
        putShortLE(record, kCameraTargetY, Game::s_cameraTargetY);
        putShortLE(record, kCameraAnchorY, Game::s_cameraAnchorY);
        saveLeadPartRecord(lead);
        const Arr<int8_t>& leadRecord = Actor::s_playerRecord;
        copyBytes(record, kLeadPartRecord, leadRecord, leadRecord->length);
    }
    copyBytes(record, kPartStates, Actor::s_actorStateRecords, 220);
    putShortLE(record, kCameraZone, Game::s_cameraZoneId);
}

}  // namespace

void Actor::updateType23() {
    const Ref<Actor> player = Game::player;
    if (!player || !rectsOverlap(player->collisionBounds, collisionBounds)) return;
    // While saving is held the touch counts for nothing: the record keeps
    // what the failing frames could put in it, and the save point stays to
    // be touched again once they recover.
    if (isSavingHeld()) return;
    Ref<Actor> self(kShare, this);  // leaves the level below
    Game::s_skipPlayerRestore = false;
    const Arr<int8_t> record = Game::s_saveRecord;
    putShortLE(record, kCheckpointId, iadd(uid, 1));
    putShortLE(record, kPlayerX, player->positionX);
    putShortLE(record, kPlayerY, player->positionY);
    putShortLE(record, kFacingLeft, player->facingLeft ? 1 : 0);
    putShortLE(record, kChosenForm, s_chosenFormType);
    putShortLE(record, kPlayerState, player->state);
    writeSaveRecord();
    // The removal marks this save point's record as gone (-99) before the
    // states are copied: a level loaded from this record has no save point
    // here any more.
    removeActor(self);
    const Arr<int8_t>& states = Game::s_objectStates;
    for (int32_t i = 0; i < Game::s_actorCapacity; ++i) putByte(record, iadd(kObjectStates, i), states[i]);
    const int32_t level = Game::levelIndex;
    if (level == 6) writeTrackedGroup(record);
    if (level == 4) writeAutoScroll(record);
    if (level == 9) writeBossParts(record);
    copyBytes(record, kFormsOwned, s_formOwned, 3);
    syncSaveRecord(true);
}

}  // namespace dkv
