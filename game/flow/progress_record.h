// The progress record (Game::s_saveRecord, 1741 bytes) and its record store
// "/kestrel.sav": the global progress (level reached, weapons, upgrades,
// invested points, health, magic, points), the kill lists, the one-time
// flags and the checkpoint of the last save point, all little-endian.
//
// Field offsets used here:
//   14 s8 levelIndex, 15 s8 maxUnlockedLevel (raised only), 16 s16 checkpoint
//   (save point id + 1, 0 = none), 18/20/22 player x, y, facing left,
//   24 level finished, 26 player state, 28 chosen form, 30 current weapon,
//   32..46 weapon levels and upgrade tracks 1..3 (two weapons each),
//   48..62 invested points, 64..74 max health, health, health pieces,
//   max magic, magic, magic pieces, 76 s32 points, 90..110 kill counts,
//   112 + 60 * level + 2 * k kill lists, 781..791 one-time flags,
//   802..804 owned forms, 1127.. object states.
#pragma once

#include <cstdint>

#include "runtime/array.h"

namespace dkv {

// The record store's file in the save folder, as the host names it.
inline constexpr char kSaveFileName[] = "kestrel.sav";

// ---- byte access (Java array checks: null -> NullPointerException, an
// offset outside -> ArrayIndexOutOfBoundsException) ----
// The byte as a signed 8-bit value.
int32_t getByte(const Arr<int8_t>& array, int32_t offset);
// Stores the low 8 bits; returns offset + 1.
int32_t putByte(const Arr<int8_t>& array, int32_t offset, int32_t value);
// Stores the low 16 bits, low byte first; returns offset + 2.
int32_t putShortLE(const Arr<int8_t>& array, int32_t offset, int32_t value);
// The 16-bit little-endian value at offset, sign-extended (-32768..32767).
// (getShortLE of the pack reader gives the same bits unsigned.)
int32_t getSignedShortLE(const Arr<int8_t>& array, int32_t offset);

// ---- the record store ----
// The record store's name as the host keeps it (the save file).
inline constexpr char kSaveStoreName[] = "kestrel.sav";
// write: stores the record (adding it when the store has none); otherwise
// reads it when the store holds one and sets saveLoaded. Errors of the store
// are logged and otherwise swallowed: the game goes on with the record in
// memory. A stored record longer than the record, or one that ends before
// the global progress (80 bytes), is left unread and set aside as damaged;
// it is only replaced by a later write. A shorter one is read as far as it
// goes. No write happens while the frames fail or once the game has stopped
// (isSavingHeld): the record in memory is put back to the bytes last read or
// written instead, so that nothing the failing frames put there is stored
// later.
void syncSaveRecord(bool write);
// The record in memory now stands for what the store holds (a held write
// puts it back to these bytes).
void markRecordAsStored();

// The checkpoint field (signed 16-bit at offset 16): not 0 when a save point
// was reached.
int32_t savedCheckpoint();

// ---- record <-> statics ----
// Copies the global progress from the statics into the record (no store
// access). The maximum unlocked level in the record is never lowered.
void writeSaveRecord();
// Copies the global progress from the record into the statics (weapon,
// upgrades, health and magic, points, invested points, one-time flags).
void restoreProgress();
// Kill counts and lists of the current level and the object states (nothing
// on the final level 16).
void loadLevelProgress();
// Level 4 block, the player's place, the global progress and the forms. The
// level-4 block, the player's place and state come from the record only
// fromCheckpoint; without an argument, unless s_skipPlayerRestore is set.
void restoreLevelState();
void restoreLevelState(bool fromCheckpoint);

// A fresh player: full health and magic (60), no pieces, no points.
void resetPlayerStats();
// New game: statics and record to their new-game values, the record stored,
// the story entered.
void startNewGame();
// Restarts the current level from the record and returns to play.
void restartLevel();

}  // namespace dkv
