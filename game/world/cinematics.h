// The level's cinematic table (level pack entry 1) and the control of each
// cinematic: idle (-1), running (frames already run, 0 or more), finished or
// disabled (-2). A cinematic is foreground when its index is not in the
// background list s_bgCinematics[0 .. s_bgCinematicCount).
//
// Table layout (little-endian): byte n, then n records: s16 id, byte track
// count, 2 unused bytes, the tracks. A track: byte kind (1 camera, 2 an
// existing actor, 3 a spawned cinematic actor), 1 unused byte, for kinds 2
// and 3 an s16 actor UID or sprite sheet, s16 keyframe count, the keyframes.
// A keyframe: s16 frame, byte command count, the commands (cinematicCommandSize).
#pragma once

#include <cstdint>

#include "runtime/array.h"

namespace dkv {

// Builds the in-memory table from level pack entry 1. A table shorter than
// its counts or an opcode of 122..127 raises ArrayIndexOutOfBoundsException;
// a negative cinematic count NegativeArraySizeException. The frame counters
// are published last, so a failed load leaves no table loaded.
void loadCinematics(const Arr<int8_t>& table);
// The level's cinematic tables are dropped (no table loaded).
void dropCinematicTables();
// Every cinematic idle with its tracks at their first keyframe.
void resetCinematics();

// Total size in bytes (opcode included) of a command with opcode `op` (a
// signed byte). Opcodes 122..127 raise ArrayIndexOutOfBoundsException.
int32_t cinematicCommandSize(int32_t op);

// True while some foreground cinematic has a frame counter of 0 or more;
// false when no table is loaded.
bool isCinematicPlaying();

// One frame of all foreground cinematics: the right softkey requests a skip
// (when allowed); nothing while a speaker dialog of the cinematic is open.
void runCinematics();

// Index of the cinematic with that id in the level's table, -1 when none.
int32_t findCinematicIndex(int32_t id);
// Starts cinematic `index` from its first frame: HUD hidden, camera frozen,
// letterbox closing, keys cleared, the weapon aura hidden.
void startCinematic(int32_t index);
// Starts the cinematic with that id; an id the level's table does not hold
// starts nothing (it would index outside the table) and is logged.
void startCinematicById(int32_t id);
// Runs cinematic `index` again from frame 0, cursors where they are.
void rewindCinematic(int32_t index);
// Runs cinematic `index` again from frame 0 and its first keyframes.
void resetCinematic(int32_t index);
// Finishes cinematic `index` without the end effects, cursors reset.
void disableCinematic(int32_t index);
// Finishes cinematic `index`: HUD, camera and letterbox back, cinematic
// actors forgotten, the weapon aura back at the player.
void endCinematic(int32_t index);

}  // namespace dkv
