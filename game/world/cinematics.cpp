/*
 * Builds the level's cinematic table and controls each cinematic's life. The table is split into
 * per-cinematic id, track copy, cursor and frame-counter arrays kept in Game statics. Each track
 * copy carries its first-keyframe offset in two trailing bytes, so cursors can be reset without
 * parsing the table again. startCinematic sets a counter to 0; runCinematics then advances each
 * foreground cinematic through updateCinematic. endCinematic and disableCinematic set -2, and
 * resetCinematics puts every counter back to -1. With no table loaded, isCinematicPlaying gives
 * false, findCinematicIndex gives -1 and runCinematics does nothing.
 */
#include "game/world/cinematics.h"
#include "game/world/modal_events.h"

#include "actors/core/actor.h"
#include "actors/core/player_control.h"
#include "actors/core/player_forms.h"
#include "game/flow/game_input.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/world/cinematic_runner.h"
#include "game/world/camera.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "game/world/wide_screen.h"
#include "game/world/resource_pack.h"
#include "runtime/host_services.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

int32_t s16(const Arr<int8_t>& b, int32_t pos) { return i2s(getShortLE(b, pos)); }

// This is a linear scan over the first s_bgCinematicCount entries of the background list.
bool isBackgroundCinematic(int32_t index) {
    const Arr<int32_t>& bg = Game::s_bgCinematics;
    for (int32_t i = 0; i < Game::s_bgCinematicCount; ++i)
        if (bg[i] == index) return true;
    return false;
}

// Offset of a track's first keyframe: after the kind byte, the unused byte,
// the UID or sheet of kinds 2 and 3, and the keyframe count.
int32_t keyframeCountOffset(int32_t kind) { return (kind == 2 || kind == 3) ? 4 : 2; }

// Length in bytes of the track starting at `start` of the table.
int32_t trackLength(const Arr<int8_t>& table, int32_t start) {
    // The walk sums the track's size. A kind-1 track with one keyframe holding one command 22
    // takes 2 + 2 (count) + 3 (header) + 2 (command) = 9 bytes.
    int32_t p = iadd(start, keyframeCountOffset(table[start]));
    const int32_t keyframes = s16(table, p);
    p = iadd(p, 2);
    for (int32_t k = 0; k < keyframes; ++k) {
        const int32_t commands = table[iadd(p, 2)];
        p = iadd(p, 3);
        for (int32_t c = 0; c < commands; ++c) p = iadd(p, cinematicCommandSize(table[p]));
    }
    return isub(p, start);
}

// The stored first-keyframe offset: the two bytes after the track's own.
int32_t firstKeyframe(const Arr<int8_t>& track) { return getShortLE(track, isub(track->length, 2)); }

void resetCursors(int32_t index) {
    Arr<Arr<int8_t>> tracks = Game::s_cinematicTracks[index];
    Arr<int32_t> cursors = Game::s_cinematicCursors[index];
    for (int32_t t = 0; t < tracks->length; ++t) cursors[t] = firstKeyframe(tracks[t]);
}

}  // namespace

int32_t cinematicCommandSize(int32_t op) {
    switch (op) {
        // Sizes include the opcode byte. Opcodes from 100 on take 1 plus their argument size, and
        // any other opcode below 100, including negative ones, takes 1.
        case 11: case 12: case 21: case 23: case 24: case 31: case 41: case 43: case 44: return 5;
        case 22: case 32: case 42: return 2;
        case 34: return 5;
        case 35: return 7;
        case 36: return 9;
        case 37: return 3;
        case 38: return 5;
        case 39: return 7;
        default: break;
    }
    if (op >= 100) return iadd(1, Game::s_cineArgSizes[op - 100]);
    return 1;
}

void loadCinematics(const Arr<int8_t>& table) {
    // Nothing counts as loaded until the frame counters are set at the end.
    Game::s_cinematicFrames = nullptr;
    // The count is a signed byte.
    const int32_t n = table[0];
    Arr<Arr<Arr<int8_t>>> tracks = newArray<Arr<Arr<int8_t>>>(n);
    Arr<int16_t> ids = newShortArray(n);
    Arr<Arr<int32_t>> cursors = newArray<Arr<int32_t>>(n);
    Game::s_cinematicTracks = tracks;
    Game::s_cinematicIds = ids;
    Game::s_cinematicCursors = cursors;
    int32_t p = 1;
    for (int32_t i = 0; i < n; ++i) {
        ids[i] = i2s(s16(table, p));
        const int32_t t = table[iadd(p, 2)];
        tracks[i] = newArray<Arr<int8_t>>(t);
        cursors[i] = newIntArray(t);
        // A record header is 5 bytes: the s16 id, the track count and two skipped bytes.
        p = iadd(p, 5);
        for (int32_t k = 0; k < t; ++k) {
            const int32_t length = trackLength(table, p);
            Arr<int8_t> track = newByteArray(iadd(length, 2));
            arraycopy(table, p, track, 0, length);
            // The first keyframe sits after the header and the keyframe count: 4 for kind 1, 6 for
            // kinds 2 and 3. It is appended after the copied track.
            const int32_t first = keyframeCountOffset(table[p]) + 2;
            track[length] = i2b(first);
            track[length + 1] = i2b(first >> 8);
            tracks[i][k] = track;
            cursors[i][k] = first;
            p = iadd(p, length);
        }
    }
    // The counters are created only after every track is copied, then resetCinematics sets them
    // all to -1.
    Game::s_cinematicFrames = newShortArray(n);
    resetCinematics();
}

void dropCinematicTables() {
    Game::s_cinematicFrames = nullptr;
    Game::s_cinematicTracks = nullptr;
    Game::s_cinematicIds = nullptr;
    Game::s_cinematicCursors = nullptr;
}

void resetCinematics() {
    Game::s_cinematicWaitsForDialog = false;
    const Arr<int16_t>& frames = Game::s_cinematicFrames;
    if (!frames) return;
    for (int32_t i = 0; i < frames->length; ++i) {
        frames[i] = -1;
        Arr<Arr<int8_t>> tracks = Game::s_cinematicTracks[i];
        Arr<int32_t> cursors = Game::s_cinematicCursors[i];
        for (int32_t t = 0; t < tracks->length; ++t) {
            const Arr<int8_t>& track = tracks[t];
            // Only the low byte of the stored offset is read; the offsets 4 and 6 fit in it.
            cursors[t] = track[track->length - 2];
        }
    }
}

bool isCinematicPlaying() {
    const Arr<int16_t>& frames = Game::s_cinematicFrames;
    if (!frames) return false;
    for (int32_t i = 0; i < frames->length; ++i)
        if (frames[i] >= 0 && !isBackgroundCinematic(i)) return true;
    return false;
}

void runCinematics() {
    // When skipping is allowed, the right softkey raises the skip request and lifts the dialog
    // wait, so frames keep running toward the end. Otherwise, a pending dialog wait stops all
    // foreground cinematics.
    if ((Game::s_keysPressed & GameKey::kRightSoftkey) != 0 && Game::s_cinematicSkipAllowed) {
        Game::s_cinematicSkipRequested = true;
        Game::s_cinematicWaitsForDialog = false;
        clearKeys();
    } else if (Game::s_cinematicWaitsForDialog) {
        return;
    }
    const Arr<int16_t>& frames = Game::s_cinematicFrames;
    if (!frames) return;
    for (int32_t i = 0; i < frames->length; ++i)
        if (!isBackgroundCinematic(i)) updateCinematic(i, true);
}

int32_t findCinematicIndex(int32_t id) {
    const Arr<int16_t>& ids = Game::s_cinematicIds;
    // Without frame counters the table counts as not loaded, even if ids exist.
    if (!ids || !Game::s_cinematicFrames) return -1;
    for (int32_t i = 0; i < ids->length; ++i)
        if (ids[i] == id) return i;
    return -1;
}

void startCinematic(int32_t index) {
    Game::s_hudVisible = false;
    Game::s_cameraFrozen = true;
    // Only the counter restarts; the cursors stay where they were.
    Game::s_cinematicFrames[index] = 0;
    Game::s_letterboxTarget = 35;
    clearKeys();
    Actor::s_weaponDisplayTimer = 0;
    killActor(Game::s_auraActor);  // the weapon aura hides while the cinematic plays
}

void startCinematicById(int32_t id) {
    const int32_t index = findCinematicIndex(id);
    if (index < 0) {
        hostLog("cinematic id " + std::to_string(id) + " is not in the level's table");
        return;
    }
    startCinematic(index);
}

void rewindCinematic(int32_t index) { Game::s_cinematicFrames[index] = 0; }

void resetCinematic(int32_t index) {
    Game::s_cinematicFrames[index] = 0;
    resetCursors(index);
}

void disableCinematic(int32_t index) {
    Game::s_cinematicFrames[index] = -2;
    resetCursors(index);
}

void endCinematic(int32_t index) {
    Game::s_hudVisible = true;
    Game::s_cameraFrozen = false;
    // The value -2 marks the cinematic finished, so updateCinematic skips it until it is started
    // or reset.
    Game::s_cinematicFrames[index] = -2;
    if (Game::state != GS_TRANSITION) Game::s_letterboxTarget = 0;
    // Only a foreground cinematic sets the camera snap.
    if (!isBackgroundCinematic(index)) Game::s_cameraSnap = 1;
    const int32_t level = Game::levelIndex;
    if (level != 1 && level != 4 && level != 9) Game::s_cameraEase = 1;
    Game::s_cinematicSkipAllowed = true;
    Game::s_beamActive = false;
    Game::s_beamMode = -1;
    // Cinematic actors are forgotten here but not removed; spawned actors are removed by
    // updateCinematic when their tracks end.
    for (int32_t i = 0; i < Game::s_cine_actors_num; ++i) Game::s_cineActors[i] = nullptr;
    Game::s_cine_actors_num = 0;
    // Modals 17 and 18, the fades opened by commands 119 and 121, stay open.
    if (Game::s_modalType != 17 && Game::s_modalType != 18) endModal();
    // The weapon aura comes back at the player, its animation from the start;
    // with no player (a level that holds none) it stays hidden.
    const Ref<Actor> aura = Game::s_auraActor;
    if (aura && Game::player) placeAtPlayer(aura);
}

}  // namespace dkv
