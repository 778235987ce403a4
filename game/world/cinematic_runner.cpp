/*
 * Runs one frame of one cinematic. Each track first resolves its target: the camera for kind 1, a
 * level actor found by UID for kind 2, or a cinematic actor found or built for kind 3. It then
 * reads the keyframe at its cursor and runs that keyframe's commands, with opcodes below 100 going
 * through runTrackCommand and 100 and up through execCinematicCommand. The cursor moves on once
 * the keyframe's frame is reached, and any pending move eases the camera or the target toward its
 * goal. Slow motion decides which frames run and checks the quick-time key. When every track is
 * done, or a force-end is set, the cinematic ends (settling an armed quick-time event) or starts
 * over. All shared state lives in Game and Actor statics.
 */
#include "game/world/cinematic_runner.h"

#include <string>

#include "actors/core/actor.h"
#include "actors/core/actor_combat.h"
#include "actors/core/actor_sprite_access.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/sound_control.h"
#include "game/world/actor_tables.h"
#include "game/world/camera.h"
#include "game/world/cinematics.h"
#include "game/world/game_math.h"
#include "game/world/modal_events.h"
#include "game/world/resource_pack.h"
#include "runtime/host_services.h"
#include "runtime/java_math.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

// Little-endian 16 bits at pos, sign-extended: bytes 0xFE 0xFF give -2.
int32_t s16(const Arr<int8_t>& b, int32_t pos) { return i2s(getShortLE(b, pos)); }
// The byte as 0..255, since the array holds signed bytes.
int32_t u8(const Arr<int8_t>& b, int32_t pos) { return b[pos] & 0xFF; }

// Clamps to 0..high. A negative high gives 0: with v 10 and high -5, v becomes -5 and then 0.
int32_t clampTo(int32_t v, int32_t high) {
    if (v > high) v = high;
    return v < 0 ? 0 : v;
}

// The flag mask of commands 23, 24, 43, 44: bytes 3 and 4 as a signed 16-bit
// value, with bit 0 from byte 1 (byte 2 unused).
int32_t flagMask(const Arr<int8_t>& track, int32_t p) {
    // Example: byte 3 is 0x00, byte 4 is 0x10 and byte 1 is odd, so the mask is 0x1000 | 1 =
    // 0x1001.
    const int32_t high = i2s(u8(track, p + 3) | (u8(track, p + 4) << 8));
    return high | (track[p + 1] & 1);
}

// The actor of a kind-3 track: found by its cinematic UID among the
// cinematic actors, or built by the player on the track's sprite sheet.
Ref<Actor> cinematicActor(int32_t sheet, int32_t uid) {
    // The lookup comes first so that later frames reuse the actor built on the first one instead
    // of building another.
    for (int32_t i = 0; i < Game::s_cine_actors_num; ++i) {
        Ref<Actor> a = Game::s_cineActors[i];
        if (a && a->uid == uid) return a;
    }
    Ref<Actor> player = Game::player;
    if (!player) return nullptr;
    player->buildActor(-2, sheet, 0, 0, 0, 200, false);
    // buildActor returns nothing here; the new actor is read back from Actor::s_lastCreated.
    Ref<Actor> a = Actor::s_lastCreated;
    if (!a) return nullptr;
    if (sheet == 31) a->flags |= 0x1000;
    a->uid = uid;
    a->facingLeft = false;
    // Bit 0 is cleared to match facingLeft false, since commands 23 and 24 derive facingLeft from
    // that bit.
    a->flags &= ~1;
    // Registering it lets the next frame's lookup find it, and lets endCinematic forget it.
    addCineActor(a);
    return a;
}

// Speaker dialogue of commands 111 and 116, anchored at level point (x, y).
void openSpeakerDialog(int32_t bank, int32_t text, int32_t speaker, int32_t style, int32_t x, int32_t y) {
    // While a dialog text is shown, a second speaker command is ignored rather than replacing it.
    if (Game::dialogText) return;
    Game::dialogText = Game::s_texts[bank][text];
    Game::s_speakerName = Game::s_texts[0][iadd(96, speaker)];
    Game::s_dialogFrame = 0;
    Game::s_speakerIndex = speaker;
    Game::s_dialogStyle = style;
    Ref<FrameSheet> font = Game::s_font;
    if (font) {
        font->currentPalette = 5;
        // The wrap widths 175 (speakers 0 to 2) and 180 match the page widths paintSpeakerBox uses
        // with and without a portrait.
        font->WrapText(concatStrings(u"}"_js, Game::dialogText), speaker >= 0 && speaker <= 2 ? 175 : 180);
    }
    Game::s_dialogFirstLine = 0;
    // The anchor is kept in screen coordinates; paintSpeakerDialog grows the box from it.
    Game::s_dialogAnchorX = isub(x, Game::cameraX);
    Game::s_dialogAnchorY = isub(y, Game::cameraY);
    startModal(5);
}

void armQuickTimeEvent(int32_t successId, int32_t failureId) {
    // One random index picks both the icon animation here and the required key mask, s_qteKeys,
    // checked in slowMotionFrameRuns.
    Game::s_qteKeyIndex = randomRange(0, 5);
    Ref<Actor> player = Game::player;
    if (player) {
        const int32_t anim = Game::s_cineRandomTable[Game::s_qteKeyIndex];
        // The icon is spawned at the camera plus (120, 160), the centre of the 240 by 320 view,
        // and linked to the player.
        player->spawnLinkedType21(anim, iadd(Game::cameraX, 120), iadd(Game::cameraY, 160));
    }
    Game::s_qteSuccessCinematic = successId;
    Game::s_qteFailureCinematic = failureId;
    Game::s_qteArmed = true;
    Game::s_qteSucceeded = false;
}

// Dropping the link matters: slowMotionFrameRuns judges a key press only while the player still
// has a linked actor.
void removePlayerLink() {
    Ref<Actor> player = Game::player;
    if (!player) return;
    Ref<Actor> icon = player->linkedActor;
    if (icon) removeActor(icon);
    player->linkedActor = nullptr;
}

// The end of a cinematic with an armed quick-time event: the follow-up
// cinematic starts and the loser pays.
void settleQuickTimeEvent() {
    Game::s_qteArmed = false;
    Game::s_cinematicSkipAllowed = false;
    stopSlowMotion();
    removePlayerLink();
    if (Game::s_qteSucceeded) {
        startCinematicById(Game::s_qteSuccessCinematic);
        Ref<Actor> boss = Actor::s_boss;
        if (boss) {
            // The boss loses a fifth of its hit points, never going below 1. For example, 100
            // becomes 80, 3 stays 3 (3 / 5 is 0), and 1 stays 1.
            int32_t hp = isub(boss->hitPoints, idiv(boss->hitPoints, 5));
            boss->hitPoints = hp < 1 ? 1 : hp;
        }
    } else {
        startCinematicById(Game::s_qteFailureCinematic);
        // The player loses a third of health: 90 becomes 60, and 2 stays 2.
        Game::health = isub(Game::health, idiv(Game::health, 3));
    }
}

// Step 2 of a frame in slow motion: the quick-time key check; false when
// this frame does not run. One frame in `divisor` runs (every frame for a
// divisor of 1, none for -1); while a skip is under way and no quick-time
// event waits for its key, every frame runs, so that a skipped cinematic
// reaches its end whatever the divisor.
bool slowMotionFrameRuns() {
    Actor::s_slowMotionPhase = iadd(Actor::s_slowMotionPhase, 1);
    // While the event is armed, any key press stops slow motion. Only the first press, while the
    // icon is still linked, is judged: it succeeds if it shares a bit with the required mask.
    if (Game::s_qteArmed && Game::s_keysPressed != 0) {
        Ref<Actor> player = Game::player;
        if (!Game::s_qteSucceeded && player && player->linkedActor) {
            const int32_t required = Game::s_qteKeys[Game::s_qteKeyIndex];
            Game::s_qteSucceeded = (Game::s_keysPressed & required) != 0;
            removePlayerLink();
        }
        stopSlowMotion();
    }
    if (Game::s_cinematicSkipRequested && !Game::s_qteArmed) return true;
    const int32_t divisor = Actor::s_slowMotionDivisor;
    if (divisor == -1) return false;
    if (divisor == 1) return true;
    // The phase was already incremented above. With divisor 3, phases 3, 6 and 9 give (phase + 1)
    // % 3 == 1, so one frame in three runs. Divisor 1 is handled separately because x % 1 is never
    // 1.
    return irem(iadd(Actor::s_slowMotionPhase, 1), divisor) == 1;
}

// A command that names an animation the target's sheet does not hold would
// fail the target's animation step on every frame: it is refused, with one
// log line (the command runs once).
bool refusesAnimation(int32_t op, const Actor& target, int32_t anim) {
    const Ref<FrameSheet> sheet = spriteSheetOf(target);
    // A target with no sheet is never refused.
    if (!sheet || anim < sheetAnimationCount(sheet)) return false;
    hostLog("cinematic command " + std::to_string(op) + " gives animation " + std::to_string(anim) +
            " to an actor of type " + std::to_string(target.type) + " whose sheet holds " +
            std::to_string(sheetAnimationCount(sheet)) + " animations: not applied");
    return true;
}

// The sheet of a kind-3 track names one of the sprite table's sheets; an
// actor on any other would fail on every frame. A track on a sheet that
// does not exist runs without an actor, logged on the cinematic's first
// frame.
bool trackSheetExists(int32_t sheet, int32_t index, int32_t t, int32_t F) {
    // The sheet is only in range if it is 0 or more and below the sprite table's length.
    if (sheet >= 0 && sheet < arrayLength(Game::s_frameSheets)) return true;
    if (F == 0) {
        hostLog("cinematic " + std::to_string(index) + ", track " + std::to_string(t) + ": its actor's sheet " +
                std::to_string(sheet) + " is not one of the " + std::to_string(arrayLength(Game::s_frameSheets)) +
                " sprite sheets: the track runs without it");
    }
    return false;
}

// A pending move goal for the track. toFrame -1 means no move; otherwise it is the keyframe frame
// by which the goal is reached.
struct Move {
    int32_t x = 0;
    int32_t y = 0;
    int32_t toFrame = -1;
};

// One track command below 100 (kind: the track's kind, F the frame, K the
// keyframe's frame); the move commands fill `move`.
void runTrackCommand(int32_t op, const Arr<int8_t>& track, int32_t p, int32_t kind, int32_t F, int32_t K,
                     const Ref<Actor>& target, Move& move) {
    const bool isMove = op == 11 || op == 12 || op == 21 || op == 31 || op == 41;
    if (isMove) {
        // A move is only read up to its keyframe's frame, and sets the easing goal on each of
        // those frames. Once the keyframe's frame has passed (F > K), it is ignored.
        if (F > K) return;
        int32_t x = s16(track, p + 1);
        int32_t y = s16(track, p + 3);
        if (op == 12) {
            // Subtracting (120, 160) turns a centre point into the top-left of a 240 by 320 view
            // centred on it.
            x = isub(x, 120);
            y = isub(y, 160);
        }
        if (op == 11 || op == 12) {
            // The goal is clamped so that the 240 by 320 view stays inside the level. On a level
            // smaller than the view, clampTo yields 0.
            x = clampTo(x, isub(Game::levelPixelWidth, 240));
            y = clampTo(y, isub(Game::s_levelPixelHeight, 320));
        }
        move = {x, y, K};
        // On frame 0, a spawned actor with a move at keyframe 0 is placed there at once rather
        // than eased in from where it was built.
        if (kind == 3 && F == 0 && K == 0 && target) {
            target->positionX = x;
            target->positionY = y;
        }
        return;
    }
    switch (op) {
        // Set once the keyframe's frame is reached; an animation index outside the target's sheet
        // is refused and logged.
        case 22: case 32: case 42:
            if (K <= F && target) {
                const int32_t anim = u8(track, p + 1);
                if (refusesAnimation(op, *target, anim)) return;
                target->setAnimNow(anim);
            }
            return;
        case 23: case 43:
            if (K <= F && target) {
                target->flags |= flagMask(track, p);
                target->facingLeft = (target->flags & 1) != 0;
            }
            return;
        case 24: case 44:
            if (!target) return;
            // The flags change only from the keyframe's frame on, but facingLeft is re-read from
            // bit 0 on every frame the keyframe is read.
            if (K <= F) target->flags &= ~flagMask(track, p);
            target->facingLeft = (target->flags & 1) != 0;
            return;
        case 34: case 35: case 36: {
            if (K != F) return;
            // While an actor with the s16 UID at p+1 still exists, nothing happens. Once it is
            // gone, only op 35 acts: it runs command 38, whose value then sits at p+3. Ops 34 and
            // 36 do nothing either way.
            if (findActorById(s16(track, p + 1))) return;
            if (op == 35) runTrackCommand(38, track, p + 2, kind, F, K, target, move);
            return;
        }
        case 38: {
            if (K != F) return;
            const int32_t v = s16(track, p + 1);
            // Value 0 restarts the letterbox from height 160 toward 35; 1 only sets target 35; 2
            // sets target 0; 3 switches to GS_TRANSITION. Any other value does nothing.
            if (v == 0) {
                Game::s_letterboxHeight = 160;
                Game::s_letterboxTarget = 35;
            } else if (v == 1) {
                Game::s_letterboxTarget = 35;
            } else if (v == 2) {
                Game::s_letterboxTarget = 0;
            } else if (v == 3) {
                setGameState(GS_TRANSITION);
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace

int32_t execCinematicCommand(int32_t opcode, const Arr<int8_t>& track, int32_t a, int32_t frame, int32_t keyFrame,
                             const Ref<Actor>& target) {
    // The size is returned whether or not the command acts, so the caller can always step over its
    // arguments.
    const int32_t size = Game::s_cineArgSizes[opcode - 100];
    // Unlike track commands, which act from K <= F, these commands act only on the exact keyframe
    // frame. A keyframe read after its frame has passed skips them.
    if (keyFrame != frame) return size;
    // Commands that act on an actor skip when the track has none (an actor
    // of the level that is already gone).
    const bool needsTarget = (opcode >= 106 && opcode <= 110) || opcode == 112 || opcode == 113 ||
                             opcode == 116 || opcode == 117 || opcode == 120;
    if (needsTarget && !target) return size;
    switch (opcode) {
        case 100: {
            // The op and count are forwarded to a level actor found by UID; if there is no such
            // actor, nothing happens.
            Ref<Actor> actor = findActorById(s16(track, a));
            const int32_t op = s16(track, a + 2);
            const int32_t n = s16(track, a + 4);
            if (actor) actor->applyCinematicCommand(op, n);
            break;
        }
        case 101:
            // The force-end flag makes updateCinematic end the cinematic that ran this command
            // once this frame's tracks are done, while the started one begins at frame 0.
            Game::s_cinematicForceEnd = true;
            startCinematicById(s16(track, a));
            break;
        case 102: {
            const int32_t sound = s16(track, a);
            // This byte is signed, so values above 127 arrive negative. A 0 is passed to playSound
            // as -1.
            const int32_t loops = track[a + 2];
            playSound(sound, loops == 0 ? -1 : loops);
            break;
        }
        case 103: stopSound(); break;
        case 104: {
            const int32_t amplitude = s16(track, a);
            // A shake only starts when none is running, using the amplitude's magnitude: -6 and 6
            // both give 6.
            if (Game::s_shakeY <= 0) Game::s_shakeY = javaAbs(amplitude);
            break;
        }
        case 105: {
            const int32_t divisor = u8(track, a);
            if (divisor != 0) {
                // Any divisor from 1 to 255 starts slow motion; 0 stops it.
                setSlowMotion(divisor, 0);
            } else {
                stopSlowMotion();
            }
            break;
        }
        case 106:
            // Group A actors change state through setStateNow; all others have the field written
            // directly.
            if (target->isTypeGroupA()) {
                target->setStateNow(track[a]);
            } else {
                target->state = track[a];
            }
            break;
        case 107: {
            const int32_t mask = getIntLE(track, a);
            target->flags |= mask;
            // Only a mask exactly equal to 0x1000 also sets s_frontLayerActive; a mask combining
            // it with other bits does not.
            if (mask == 0x1000) Game::s_frontLayerActive = true;
            break;
        }
        case 108: target->flags &= ~getIntLE(track, a); break;
        case 109:
            if (target->sprite) {
                target->sprite->tintEffect = true;
                target->sprite->effectValue = 136;
            }
            break;
        case 110:
            if (target->sprite) target->sprite->tintEffect = false;
            break;
        case 111:
            openSpeakerDialog(track[a], track[a + 1], track[a + 2], track[a + 3], s16(track, a + 4),
                              s16(track, a + 6));
            break;
        case 112:
            if (target->sprite) {
                const int32_t scale = u8(track, a);
                // A scale byte of 255 removes the scale; any other value is applied through
                // SetScale(scale, 10).
                if (scale == 255) {
                    target->sprite->ClearScale();
                } else {
                    target->sprite->SetScale(scale, 10);
                }
            }
            break;
        case 113: removeActor(target); break;
        case 114: armQuickTimeEvent(s16(track, a), s16(track, a + 2)); break;
        // Skipping stays forbidden until endCinematic sets s_cinematicSkipAllowed again.
        case 115: Game::s_cinematicSkipAllowed = false; break;
        case 116: {
            const int32_t x = target->positionX;
            Arr<int32_t> box = target->updateCollisionBounds();
            // The dialog is anchored at the actor's x and at entry 1 of its updated collision
            // bounds.
            openSpeakerDialog(track[a], track[a + 1], track[a + 2], track[a + 3], x, box[1]);
            break;
        }
        case 117:
            Game::s_beamActive = true;
            Game::s_beamMode = track[a];
            // The beam takes the actor's position as it is on this frame.
            Game::s_beamX = target->positionX;
            Game::s_beamY = target->positionY;
            Game::s_beamFrame = 0;
            Game::s_beamParam = track[a + 1];
            break;
        case 119:
            // Commands 119 and 121 open modals 17 and 18 with their fade from frame 0;
            // endCinematic leaves these two modals open.
            startModal(17);
            Game::s_fadeFrame = 0;
            FrameSheet::s_tintRedChannel = false;
            break;
        case 120: target->subMode = track[a]; break;
        case 121:
            startModal(18);
            Game::s_fadeFrame = 0;
            break;
        default: break;
    }
    return size;
}

void updateCinematic(int32_t index, bool endAtEnd) {
    const Arr<int16_t> frames = Game::s_cinematicFrames;
    // A negative counter means idle (-1) or finished (-2), and the cinematic does not run.
    if (!frames || frames[index] < 0) return;
    // The gate comes before the counter advances, so frames that slow motion skips do not count.
    if (Actor::s_slowMotion && !slowMotionFrameRuns()) return;
    const int32_t F = frames[index];
    // F is this call's frame; the stored counter is F + 1, truncated to 16 bits by i2s.
    frames[index] = i2s(iadd(F, 1));

    const Arr<Arr<int8_t>> tracks = Game::s_cinematicTracks[index];
    const Arr<int32_t> cursors = Game::s_cinematicCursors[index];
    bool allDone = true;
    for (int32_t t = 0; t < tracks->length; ++t) {
        const Arr<int8_t> track = tracks[t];
        // The last two bytes hold the first-keyframe offset, so a cursor at length - 2 means the
        // track is finished.
        const int32_t end = track->length - 2;
        if (cursors[t] >= end) continue;
        const int32_t kind = track[0];
        Ref<Actor> target;
        if (kind == 2) {
            target = findActorById(s16(track, 2));
        } else if (kind == 3) {
            const int32_t sheet = s16(track, 2);
            if (trackSheetExists(sheet, index, t, F))
                target = cinematicActor(sheet, iadd(iadd(shl(sheet, 16), shl(index, 8)), t));
        }

        int32_t p = cursors[t];
        // Keyframe header: an s16 frame K, then a command count byte.
        const int32_t K = s16(track, p);
        const int32_t commands = track[p + 2];
        p = iadd(p, 3);
        Move move;
        // Every command is parsed on each frame the keyframe is read, so that p reaches the next
        // keyframe even when nothing acts.
        for (int32_t c = 0; c < commands; ++c) {
            const int32_t op = track[p];
            if (op >= 100) {
                p = iadd(p, 1 + execCinematicCommand(op, track, p + 1, F, K, target));
            } else {
                runTrackCommand(op, track, p, kind, F, K, target, move);
                p = iadd(p, cinematicCommandSize(op));
            }
        }
        // The cursor moves on only once the keyframe's frame is reached; before that, the same
        // keyframe is read again every frame.
        if (K <= F) cursors[t] = p;
        if (cursors[t] < end) {
            allDone = false;
        } else if (kind == 3 && target) {
            // A spawned cinematic actor is removed as soon as its track ends.
            removeActor(target);
        }

        if (move.toFrame >= 0) {
            // Each frame covers 1/n of the remaining distance, with n the frames left including
            // this one. For example, from 0 toward 100 with toFrame 10: at F 6, n is 5 and the
            // position reaches 20; at F 7 it reaches 40; at F 10 it lands on 100. Once toFrame has
            // passed, n is 1 and the position jumps to the goal.
            int32_t n = iadd(isub(move.toFrame, F), 1);
            if (n < 1) n = 1;
            if (kind == 1) {
                Game::cameraX = iadd(Game::cameraX, idiv(isub(move.x, Game::cameraX), n));
                Game::cameraY = iadd(Game::cameraY, idiv(isub(move.y, Game::cameraY), n));
                updateViewBounds();
            } else if (target) {
                target->positionX = iadd(target->positionX, idiv(isub(move.x, target->positionX), n));
                target->positionY = iadd(target->positionY, idiv(isub(move.y, target->positionY), n));
                target->isActive();
                Ref<Actor> linked = target->linkedActor;
                // An actor of type 8 carries its linked actor, both position and target, to its
                // own position.
                if (target->type == 8 && linked) {
                    linked->targetX = target->positionX;
                    linked->targetY = target->positionY;
                    linked->positionX = target->positionX;
                    linked->positionY = target->positionY;
                }
            }
        }
    }

    // With no tracks at all, allDone stays true and the cinematic ends on its first frame.
    if (allDone || Game::s_cinematicForceEnd) {
        Game::s_cinematicForceEnd = false;
        if (endAtEnd) {
            // Ending comes first because endCinematic clears the cinematic actors and re-allows
            // skipping. settleQuickTimeEvent then forbids skipping again and starts the follow-up
            // cinematic, which must not be undone by the end.
            endCinematic(index);
            if (Game::s_qteArmed) settleQuickTimeEvent();
        } else {
            // Looping restarts from frame 0 with every cursor back at its first keyframe.
            resetCinematic(index);
        }
    }
}

}  // namespace dkv
