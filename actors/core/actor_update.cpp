// The per-tick update of an actor (motion integration, slow motion, time
// scaling, auto-scroll, the hurt timer, the per-type step), the tests around
// it (isPaused, isActive, checkRange, isTimeScaled, isTypeGroupA), the timer
// helpers (and the timed and end-of-animation state steps) and the reappear sequence (die, updateDeath) and expiry.
#include "actors/core/actor.h"
#include "actors/core/player_control.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/world/camera.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

// Tests a box against the camera view with rectsOverlap; isActive uses it as its usual test for
// keeping an actor running.
bool viewOverlaps(const Arr<int32_t>& box) { return Actor::rectsOverlap(box, Game::viewBounds); }

}  // namespace

// True for every actor except the player and the companion.
bool Actor::isTimeScaled() { return !(isPlayer() || this == Game::s_companion.get()); }

// The types whose motion checkRange may clamp to the focus box; checkRange leaves out type 5 even
// though it is listed here.
bool Actor::isTypeGroupA() {
    switch (type) {
        case 1: case 2: case 3: case 4: case 5: case 11: case 14: case 15: case 70: case 92: case 99:
            return true;
        default:
            return false;
    }
}

// Subtracts the frame's milliseconds with no floor, so the timer can go below zero; callers test
// for <= 0.
void Actor::tickTimerA() { timerA = isub(timerA, Game::s_frameMs); }

void Actor::tickTimerB() { timerB = isub(timerB, Game::s_frameMs); }

// The step most timed states take: the timer runs down, then the next state.
bool Actor::tickTimerAToState(int32_t next) {
    tickTimerA();
    // The timer is decremented before the test, so a timer of 50 with a 50 ms frame changes state
    // on this tick.
    if (timerA > 0) return false;
    setStateNow(next);
    return true;
}

bool Actor::tickTimerBToState(int32_t next) {
    tickTimerB();
    if (timerB > 0) return false;
    setStateNow(next);
    return true;
}

bool Actor::animEndToState(int32_t next) {
    if (!isAnimEnded()) return false;
    setStateNow(next);
    return true;
}

// Velocities are in 1/256 px, so a scroll speed of 2 adds 512, which is 2 px per tick. This only
// happens in level kind 3 while scrolling is on.
void Actor::applyAutoScroll() {
    if (levelKind() == 3 && s_autoScrollOn) velocityX = iadd(velocityX, imul(s_autoScrollSpeed, 256));
}

// Starts the reappear sequence that updateDeath runs through states 5, 6 and 7; the actor stays
// hidden until it returns to state 0.
void Actor::die() {
    flags &= ~kFlagDormant;
    flags |= kFlagHidden;
    state = 5;
    timerA = 1500;
}

void Actor::startExpiry() {
    flags |= kFlagHidden;
    state = 106;
    hurtTimer = 700;
}

// Returns true while it handles states 5 to 7, false otherwise. With 50 ms frames, 1500 ms falls
// to 800 after 14 ticks and the state becomes 6. State 6 spawns the burst in one tick. State 7
// spends the remaining time, then enters state 0 and unhides the actor.
bool Actor::updateDeath() {
    switch (state) {
        case 5:
            tickTimerA();
            if (timerA <= 800) state = 6;
            return true;
        case 6: {
            if (type == 14) followHolder();
            // Holds a share of this actor while createActor runs.
            Ref<Actor> self(kShare, this);
            createActor(39, 17, 57, 0, 0, 302, false);
            Ref<Actor> burst = s_lastCreated;
            const Arr<int32_t>& box = collisionBounds;
            // Raises the burst by half the body box height, so a 40 px tall box moves it up 20 px.
            // This is skipped if no actor was created or there is no box.
            if (burst && box) burst->positionY -= (box[3] - box[1]) >> 1;
            state = 7;
            return true;
        }
        case 7:
            if (type == 14) followHolder();
            tickTimerA();
            if (timerA <= 0) {
                // The zone box is reset to the player's current body box.
                if (zoneBounds) {
                    const Arr<int32_t>& body = Game::player->collisionBounds;
                    for (int32_t k = 0; k < 4; ++k) zoneBounds[k] = body[k];
                }
                setStateNow(0);
                flags &= ~kFlagHidden;
            }
            return true;
        default:
            return false;
    }
}

// The pause menu and the upgrade screen freeze every actor. Otherwise actors pause only while a
// modal is active, and the modal type picks which types keep running. Modal 13 freezes only the
// player, the companion and the boss.
bool Actor::isPaused() {
    if (Game::state == GS_PAUSE_MENU || Game::state == GS_UPGRADE) return true;
    if (!Game::modalActive) return false;
    switch (Game::s_modalType) {
        case 5:
        case 16:
            return false;
        case 9:
        case 12:
            return !(type == 83 || type == 84 || type == 85);
        case 13:
            return isPlayer() || this == Game::s_companion.get() || this == s_boss.get();
        case 14:
        case 17:
            return true;
        case 15:
            return !(type == 0 || type == 35 || type == 39 || type == 48 || type == 71);
        default:
            return !(type == 0 || type == 22 || type == 39 || type == 48 || type == 62);
    }
}

// Always-active cases are checked first, then a screen-distance cutoff, then a view-overlap test
// whose box depends on the type.
bool Actor::isActive() {
    if (type == -2 || type == 28) return true;
    if (type == 39 && animationId == 58) return true;
    if (type == 21 && uid == -1) return true;
    if (type == 81) {
        if (state == 101) return true;
        // A bridge without segments has no last segment to show.
        if (points && work3 >= 1 && work3 <= points->length) {
            const int32_t v = points[work3 - 1];
            if (v >= 1 && v <= 7) return true;
        }
    }
    if (type == 93) {
        const Arr<int32_t>& r = s_scratchRect;
        r[0] = positionX;
        r[1] = positionY;
        // With mode 18, work1 = 4 and work5 = 20, the box is 3 * 20 + 20 = 80 px wide and 20 px
        // high. Otherwise it is work4 + 40 wide and, for work3 0, 1 or 2, 120, 160 or 200 px high.
        if (mode == 18) {
            r[3] = r[1] + 20;
            r[2] = r[0] + imul(work1 - 1, work5) + 20;
        } else {
            r[2] = r[0] + work4 + 40;
            if (work3 == 0) r[3] = r[1] + 80;
            else if (work3 == 1) r[3] = r[1] + 120;
            else if (work3 == 2) r[3] = r[1] + 160;
            r[3] += 40;
        }
        return viewOverlaps(r);
    }
    const int32_t cx = playfieldCenterX();
    const int32_t hw = playfieldHalfWidth();
    // The distance is counted in screen units: vertical units of 160 px from camera y + 160, plus
    // horizontal units of half the playfield width. With dy 400, dx 300 and a half-width of 120,
    // that gives 2 + 2 = 4. The actor is inactive when this exceeds activeRadius + 1.
    const int32_t dy = javaAbs(positionY - (Game::cameraY + 160));
    const int32_t dx = javaAbs(positionX - cx);
    screenDistance = iadd(idiv(dy, 160), idiv(dx, hw));
    if (screenDistance > activeRadius + 1) {
        // A distant type 10 still runs while the box of child2 is in view.
        if (type == 10 && child2) return viewOverlaps(child2->updateCollisionBounds());
        return false;
    }
    updateCollisionBounds();
    switch (type) {
        case 21:
        case 22:
        case 23:
            // Types 21 to 23 without a box always run. Otherwise they run only while touching the
            // player's box, except type 21 in animations 17 and 18, which uses the view.
            if (!collisionBounds) return true;
            if (type == 21 && (animationId == 17 || animationId == 18)) return viewOverlaps(collisionBounds);
            return Game::player && rectsOverlap(collisionBounds, Game::player->collisionBounds);
        case 41: case 42: case 45: case 49: case 78:
            return viewOverlaps(collisionBounds);
        default:
            break;
    }
    // Actors without auxBounds are judged by their body box; the rest use auxBounds or the other
    // box chosen below.
    if (!auxBounds) return viewOverlaps(collisionBounds);
    switch (type) {
        case 50:
        case 53:
            return viewOverlaps(zoneBounds);
        case 62:
            return viewOverlaps(timerA > 1 ? zoneBounds : auxBounds);
        case 10:
            return true;
        case 70:
            if (variantCode == 3 && state == 114) return viewOverlaps(strikeBounds);
            return viewOverlaps(auxBounds);
        default:
            return viewOverlaps(auxBounds);
    }
}

// Nothing happens without a focus actor. For a focus box spanning x 100..300 the clamp is
// 112..288. A body whose left edge is at 110 with vx -256 gets vx set to 0, but vx +256 is kept,
// so the actor can move back inside.
void Actor::checkRange() {
    const bool applies = (isTypeGroupA() && collisionBounds && type != 5) ||
                         (isPlayer() && (animationId == 11 || animationId == 12));
    if (!applies || !Game::s_focusActor) return;
    if (type == 11 && getVariant() == 1) return;
    const Arr<int32_t>& focusBox = Game::s_focusActor->collisionBounds;
    // Type 2 variants 3, 5 and 6 are not clamped. Once they leave the focus box, variant 3 is
    // removed with its attached actors and the other two are reset to their spawn.
    if (type == 2 && (getVariant() == 3 || getVariant() == 5 || getVariant() == 6)) {
        if (!rectsOverlap(collisionBounds, focusBox)) {
            Ref<Actor> self(kShare, this);
            if (getVariant() == 3) {
                s_rangeRemoval = true;
                removeWithAttached();
                s_rangeRemoval = false;
            } else {
                resetToSpawn(false);
            }
        }
        return;
    }
    const Arr<int32_t>& clamp = s_focusClamp;
    clamp[0] = focusBox[0] + 12;
    clamp[1] = focusBox[1] + 12;
    clamp[2] = focusBox[2] - 12;
    clamp[3] = focusBox[3] - 12;
    const Arr<int32_t>& b = collisionBounds;
    if (b[0] < clamp[0] && velocityX <= 0) velocityX = 0;
    if (clamp[2] < b[2] && velocityX >= 0) velocityX = 0;
    if (b[1] < clamp[1] && velocityY <= 0) velocityY = 0;
    if (clamp[3] < b[3] && velocityY >= 0) velocityY = 0;
}

void Actor::update() {
    if (isPaused()) return;
    // The per-type step may remove this actor from every table.
    Ref<Actor> self(kShare, this);
    const Ref<Actor>& player = Game::player;
    // The platform carries the player by its own whole-pixel velocity before it moves itself; the
    // shift drops the sub-pixel part.
    if (this == s_playerPlatform.get() && player) {
        player->positionX += velocityX >> 8;
        player->positionY += velocityY >> 8;
    }
    if (player && player->state == 1 && s_formSubState == 2 && s_chosenFormType == 70 &&
        this == player->linkedActor.get()) {
        player->work4 += velocityX >> 8;
        player->work1 += velocityY >> 8;
        player->positionX += velocityX >> 8;
        player->positionY += velocityY >> 8;
    }
    // Actors with a no-update flag stop here, after any carrying above; wasUpdated is left
    // unchanged.
    if ((flags & kFlagsNoUpdate) != 0) return;
    wasUpdated = true;

    // The whole part is taken from positionX and the low 8 fraction bits are kept, so direct
    // writes to positionX take effect. For example, positionX 10 with a fraction of 0x80 gives
    // 2560 + 128 = 2688.
    fixedX = (positionX << 8) + (fixedX & 0xff);
    fixedY = (positionY << 8) + (fixedY & 0xff);
    int32_t dx = velocityX;
    if (autoScrolls) dx = iadd(dx, imul(s_autoScrollSpeed, 256));

    if (s_slowMotion) {
        s_lastMoveX = dx;
        const int32_t d = s_slowMotionDivisor;
        if (s_slowMotionMode != 0) {
            fixedX = iadd(fixedX, idiv(dx, d));
            fixedY = iadd(fixedY, idiv(velocityY, d));
        } else {
            fixedX = iadd(fixedX, dx);
            fixedY = iadd(fixedY, velocityY);
        }
        // Acceleration is applied only once every d ticks; with d = 4 that is on phases 3, 7, 11
        // and so on.
        if (s_slowMotionPhase >= 0 && irem(s_slowMotionPhase, d) == d - 1) {
            velocityX = iadd(velocityX, accelX);
            velocityY = iadd(velocityY, accelY);
        }
    } else {
        bool fullSpeed;
        if (isPlayer()) {
            fullSpeed = animationId == 5 || animationId == 6 || animationId == 7 || isPlayerAttacking() ||
                        state == 2 || linkedActor || s_playerPlatform;
        } else {
            fullSpeed = this == s_playerPlatform.get() || (player && this == player->linkedActor.get()) ||
                        type == 82 || type == 83 || type == 94;
        }
        if (fullSpeed) {
            s_lastMoveX = dx;
            fixedX = iadd(fixedX, dx);
            fixedY = iadd(fixedY, velocityY);
        } else {
            // Actors not at full speed move by their velocity scaled by the frame scale, and their
            // acceleration is scaled by it twice.
            const int32_t s = Game::s_frameScale;
            const int32_t vx = fixedMul8(velocityX, s);
            const int32_t vy = fixedMul8(velocityY, s);
            dx = vx;
            if (autoScrolls) dx = iadd(dx, imul(s_autoScrollSpeed, 256));
            s_lastMoveX = dx;
            fixedX = iadd(fixedX, dx);
            fixedY = iadd(fixedY, vy);
            accelY = fixedMul8(fixedMul8(accelY, s), s);
            accelX = fixedMul8(fixedMul8(accelX, s), s);
        }
        velocityX = iadd(velocityX, accelX);
        velocityY = iadd(velocityY, accelY);
    }
    // Acceleration is cleared every tick, so any force has to be applied again on each tick.
    accelX = 0;
    accelY = 0;
    positionX = fixedX >> 8;
    positionY = fixedY >> 8;

    // The hurt timer runs only while it is zero or more. Under slow motion it runs at the frame
    // time divided by the divisor.
    if (hurtTimer >= 0) {
        const int32_t step = s_slowMotion ? idiv(Game::s_frameMs, s_slowMotionDivisor) : Game::s_frameMs;
        hurtTimer = isub(hurtTimer, step);
    }

    updateByType();

    if (boundsDirty) updateCollisionBounds();
    if (facingLeft) {
        flags |= kFlagMirrorX;
    } else {
        flags &= ~kFlagMirrorX;
    }
    // Range clamping is skipped in level kind 3 and for the player.
    if (levelKind() != 3 && !isPlayer()) checkRange();
}

}  // namespace dkv
