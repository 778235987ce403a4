// The level side of the progress record: the fixed-size actor records of a
// checkpoint and the restore of the saved level blocks.
//
// Level blocks of the record (little-endian):
//   level 6: s16 792/794/796 tracked actor UIDs (-1 none), 805..858 three
//     18-byte actor snapshots, s16 859 camera zone, s16 861 cameraY,
//     s16 863 crusher offset;
//   level 9: s16 865 lead part UID (0: none saved), 867 removed UID,
//     869 child UID, 871 variant, 873/875/877 camera target x, y, anchor y,
//     879..906 the lead-part record, 907..1126 eleven 20-byte part states,
//     s16 859 camera zone;
//   all levels: 802..804 the owned forms.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/object.h"

namespace dkv {

class Actor;

// Snapshot n (18 bytes at 18n of s_actorSnapshots): animation, frame,
// s16 x, y, s32 state, flags, timerA.
void storeActorSnapshot(const Ref<Actor>& actor, int32_t n);
// State record n (20 bytes at 20n of s_actorStateRecords): s16 x, y, s32 vx,
// vy (each cut to its low 16 bits, sign-extended), state, flags.
void saveActorState(const Ref<Actor>& actor, int32_t n);
void loadActorState(const Ref<Actor>& actor, int32_t n);
// The level-9 lead-part record (s_playerRecord, fourteen s16 values): work4,
// work2, work3, work1, work5, targetX, targetY, the orbit centre x and y,
// radius, speed, angle, the orbit direction (1/0), the steering angle.
void saveLeadPartRecord(const Ref<Actor>& actor);
void loadLeadPartRecord(const Ref<Actor>& actor);

// Why snapshot n's animation and frame bytes are not something the actor's
// sheet can show, or empty. While the actor's frameTime is below 0 the
// animation byte names a module and, when that is -1, the frame byte a frame
// (both -1: nothing shown); otherwise the animation byte names an animation
// (-1: nothing shown yet) and the frame byte a frame of it. An actor with no
// sheet shows nothing: any bytes do.
std::string snapshotProblem(const Actor& actor, int32_t n);

// The record's checkpoint belongs to `level`: a save point was reached
// (checkpoint field not 0), the record's level (byte 14) is `level` and it is
// not finished. A finished record keeps the checkpoint of whichever level's
// save point was touched last, which may be an older level's. Only such a
// record's player place and level blocks describe the level.
bool recordHoldsCheckpointOf(int32_t level);

// The level blocks of levels 6 and 9 (only fromCheckpoint, and only when the
// record's checkpoint is one of this level: a save point reached, the level
// not finished, byte 14 this level), the owned forms and the respawn of the
// level's objects. A level-6 snapshot the actor's sheet cannot show is
// refused (logged): that actor stays as spawned.
void loadSavedGame(bool fromCheckpoint);

// A player placed at a checkpoint: the camera regions (type 22) take their
// turn so that the one holding the player becomes the focus and sets its
// camera limits before the camera is placed.
void focusCameraRegionOfPlayer();

}  // namespace dkv
