// Actor animation: requesting and advancing the animation of the sprite
// sheet, the end-of-animation test, the two sequencers that drive the player
// through several animations (the animation chain and the scripted move
// list), the boxes rebuilt from the current frame, the alignment of a new
// animation to tile edges, the zone rectangles taken from the frame, and the
// commands cinematics send to actors.
//
// Frame durations and frameTime count in the sheet's time units: the time
// byte of a frame, doubled for every actor but the player and the companion
// (isTimeScaled). An animation requested while another is shown becomes
// pending and is taken by the next updateAnimation; the first animation of a
// new actor is taken at once.
#include "actors/core/actor.h"
#include "actors/core/actor_sprite_access.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/cinematics.h"
#include "runtime/java_math.h"
#include "runtime/system.h"

namespace dkv {

namespace {

int32_t timeShift(Actor& a) { return a.isTimeScaled() ? 1 : 0; }

// The common tail of every animation request: remembers the player's
// previous animation, takes the first animation of a new actor at once and
// makes any other one pending.
void requestAnimation(Actor& a, int32_t anim) {
    if (a.isPlayer()) Actor::s_prevPlayerAnim = a.animationId;
    if (a.animationId == -1) {
        a.animationId = anim;
        a.frameIndex = 0;
        a.frameTime = 0;
    } else {
        a.pendingAnimationId = anim;
    }
    a.flags &= ~Actor::kFlagAnimStopped;
    a.boundsDirty = true;
}

// Rectangle `rectIndex` of what the actor shows, in frame coordinates with
// the actor's mirroring. While frameTime is negative the actor shows a
// single module (animationId) or a single frame (frameIndex) instead of an
// animation frame: the module's size or that frame's rectangle is used.
// Returns false (rect untouched) when nothing is shown.
bool shownRect(Actor& a, const Ref<FrameSheet>& s, const Arr<int32_t>& rect, int32_t rectIndex) {
    if (a.frameTime >= 0) {
        if (a.animationId < 0) return false;
        s->GetAnimFrameRect(rect, a.animationId, a.frameIndex, rectIndex, a.flags, 0, 0);
        return true;
    }
    if (a.animationId >= 0) {
        s->GetModuleRect(rect, a.animationId);
        return true;
    }
    if (a.frameIndex >= 0) {
        s->GetFrameRect(rect, a.frameIndex, rectIndex, a.flags, 0, 0);
        return true;
    }
    return false;
}

void moveRect(const Arr<int32_t>& r, int32_t dx, int32_t dy) {
    r[0] = iadd(r[0], dx);
    r[1] = iadd(r[1], dy);
    r[2] = iadd(r[2], dx);
    r[3] = iadd(r[3], dy);
}

// Types whose body box is their zone rectangle.
bool usesZoneAsBody(const Actor& a) {
    switch (a.type) {
        case 20: case 21: case 22: case 23: case 40: case 41: case 45: case 49:
        case 59: case 68: case 74: case 80: case 87:
            return true;
        case 62:
            return a.timerA > 1;
        default:
            return false;
    }
}

int32_t floorTile(int32_t v) { return imul(idiv(v, 20), 20); }

}  // namespace

// ---- requests ---------------------------------------------------------------

void Actor::setAnim(int32_t anim) {
    Ref<FrameSheet> s = spriteSheetOf(*this);
    if (anim < 0 || (s && anim >= sheetAnimationCount(s))) {
        System::out->println(concat(u"ERROR: Anim out of range ! at UID:", uid, u",AType:", type));
        return;
    }
    if (isPlayer() && anim == 7) s_fallStartY = positionY;
    if (anim == animationId) return;
    requestAnimation(*this, anim);
}

void Actor::setAnimForced(int32_t anim, bool force) {
    if (anim == animationId && force) requestAnimation(*this, anim);
    setAnim(anim);
}

void Actor::setAnimNow(int32_t anim) {
    if (anim == animationId) return;
    if (isPlayer()) s_prevPlayerAnim = animationId;
    animationId = anim;
    flags &= ~kFlagAnimStopped;
    frameIndex = 0;
    frameTime = 0;
    pendingAnimationId = -1;
}

// ---- advancing --------------------------------------------------------------

bool Actor::showsAnimationOutsideSheet() {
    // While frameTime is negative a module or a frame is shown, not an
    // animation; a pending request is taken before the next step.
    Ref<FrameSheet> s = spriteSheetOf(*this);
    if (!s || frameTime < 0) return false;
    const int32_t shown = pendingAnimationId != -1 ? pendingAnimationId : animationId;
    return shown < 0 || shown >= sheetAnimationCount(s);
}

void Actor::updateAnimation(int32_t steps) {
    if (pendingAnimationId != -1) {
        animationId = pendingAnimationId;
        frameIndex = 0;
        frameTime = 0;
        pendingAnimationId = -1;
        return;
    }
    if ((flags & kFlagAnimStopped) != 0) return;
    Ref<FrameSheet> s = spriteSheetOf(*this);
    // A negative frameTime shows a module or frame; animation -1 nothing yet.
    if (!s || frameTime < 0 || animationId < 0) return;
    const int32_t shift = timeShift(*this);
    int32_t d = s->GetAnimFrameTime(animationId, frameIndex, shift);
    if (d == 0) return;
    const int32_t n = s->GetAnimFrameCount(animationId);
    // The last frame advances by single steps near its end, so that it is
    // seen with frameTime = d - 1 (isAnimEnded) before the animation wraps.
    int32_t step = steps;
    if (frameIndex == n - 1 && iadd(frameTime, steps) >= d) step = 1;
    frameTime = iadd(frameTime, step);
    while (frameTime >= d) {
        frameTime = isub(frameTime, d);
        if (frameIndex >= n) break;
        frameIndex += 1;
        frameTime = 0;
        if (frameIndex >= n) break;
        d = s->GetAnimFrameTime(animationId, frameIndex, shift);
    }
    if (frameIndex >= n) frameIndex = 0;
}

bool Actor::isAnimEnded() {
    Ref<FrameSheet> s = spriteSheetOf(*this);
    const int32_t n = s->GetAnimFrameCount(animationId);
    const int32_t d = s->GetAnimFrameTime(animationId, frameIndex, timeShift(*this));
    return frameIndex == n - 1 && (d <= 1 || frameTime == d - 1);
}

// ---- animation chain ----------------------------------------------------------

void Actor::startAnimChain(const Arr<int32_t>& anims) {
    s_animChain = anims;
    s_animChainActive = true;
    s_animChainIndex = 0;
    setAnim(anims[0]);
}

bool Actor::stepAnimChain() {
    if (isAnimEnded()) {
        s_animChainIndex += 1;
        if (s_animChainIndex < arrayLength(s_animChain)) {
            const int32_t anim = s_animChain[s_animChainIndex];
            setAnim(anim);
            s_nextComboAnim = anim;
        } else {
            s_animChainActive = false;
            s_nextComboAnim = -1;
            return false;
        }
    }
    return true;
}

// ---- scripted moves -------------------------------------------------------------

void Actor::startScriptedMoves(const Arr<int32_t>& steps) {
    s_scriptedMoves = steps;
    s_scriptedMovesActive = true;
    s_scriptedMoveIndex = 0;
    nextScriptedMove();
}

void Actor::nextScriptedMove() {
    const int32_t base = imul(s_scriptedMoveIndex, 4);
    const int32_t anim = s_scriptedMoves[base];
    const int32_t vx = s_scriptedMoves[iadd(base, 1)];
    const int32_t vy = s_scriptedMoves[iadd(base, 2)];
    const int32_t duration = s_scriptedMoves[iadd(base, 3)];
    setAnim(anim);
    velocityX = shl(vx, 8);
    velocityY = shl(vy, 8);
    s_scriptedMoveTimer = duration;
    applyAutoScroll();
    s_scriptedMoveFlag = duration < 1;
    if (anim != 32) return;

    // The step of animation 32 throws a weapon-1 effect ahead; the previous
    // one moves to the last slot and finishes its flight animation.
    if (s_weapon1Effects.isNull()) s_weapon1Effects = newActorArray(4);
    Ref<Actor> previous = s_weapon1Effects[0];
    if (previous) {
        s_weapon1Effects[3] = previous;
        const int32_t pa = previous->animationId;
        if (pa == 18 || pa == 19 || pa == 20) previous->setAnim(21);
    }
    const int32_t effectAnim = s_upgradeTrack2[s_currentWeapon] == 2 ? 17 : 16;
    Ref<Actor> effect = createActor(39, 17, effectAnim, facingLeft ? -10 : 10, -48, 302, false);
    s_weapon1Effects[0] = effect;
    effect->flags |= kFlagAlwaysActive;
    effect->velocityX = facingLeft ? -2560 : 2560;
}

void Actor::updateScriptedMove() {
    s_scriptedMoveTimer = isub(s_scriptedMoveTimer, Game::s_frameMs);
    const bool ended = s_scriptedMoveFlag ? isAnimEnded() : s_scriptedMoveTimer <= 0;
    if (!ended) return;
    s_scriptedMoveIndex += 1;
    // A trailing group of fewer than four values is not a step.
    if (s_scriptedMoveIndex < arrayLength(s_scriptedMoves) / 4) {
        nextScriptedMove();
    } else {
        s_scriptedMovesActive = false;
        stopMotion();
    }
}

// ---- boxes ------------------------------------------------------------------------

Arr<int32_t> Actor::updateCollisionBounds() {
    boundsDirty = false;
    if (collisionBounds.isNull()) {
        collisionBounds = newIntArray(4);
        attackBounds = newIntArray(4);
    }
    if (attackBounds.isNull()) attackBounds = newIntArray(4);
    if (zoneBounds) {
        if (usesZoneAsBody(*this)) {
            arraycopy(zoneBounds, 0, collisionBounds, 0, 4);
            return collisionBounds;
        }
        if (type == 42 || type == 78) {
            collisionBounds[0] = zoneBounds[0];
            collisionBounds[1] = isub(zoneBounds[1], work1);
            collisionBounds[2] = zoneBounds[2];
            collisionBounds[3] = zoneBounds[3];
            return collisionBounds;
        }
    }
    Ref<FrameSheet> s = spriteSheetOf(*this);
    if (s) {
        if (auxBounds.isNull()) auxBounds = newIntArray(4);
        if (shownRect(*this, s, collisionBounds, 0)) {
            shownRect(*this, s, attackBounds, 1);
            shownRect(*this, s, auxBounds, -1);
            moveRect(auxBounds, positionX, positionY);
        }
    }
    if (type == 94) {
        collisionBounds[0] = attackBounds[0] = 0;
        collisionBounds[1] = attackBounds[1] = 0;
        collisionBounds[2] = attackBounds[2] = 60;
        collisionBounds[3] = attackBounds[3] = 80;
    }
    moveRect(collisionBounds, positionX, positionY);
    // A frame without a body rectangle gives a point: the whole frame
    // stands in for the body.
    if (collisionBounds[0] == collisionBounds[2] && collisionBounds[1] == collisionBounds[3] && auxBounds)
        arraycopy(auxBounds, 0, collisionBounds, 0, 4);
    moveRect(attackBounds, positionX, positionY);
    if (type == -101 && animationId == 1) attackBounds[0] = isub(attackBounds[0], 30);
    return collisionBounds;
}

void Actor::setAnimAligned(int32_t anim, int32_t alignBits) {
    // Without bit 0x1 the new animation's box is used (when it was taken at
    // once; a pending animation leaves the old box); with it the old box.
    if ((alignBits & 0x1) == 0) {
        setAnim(anim);
        updateCollisionBounds();
    } else if (collisionBounds.isNull()) {
        updateCollisionBounds();
    }
    const Arr<int32_t> box = collisionBounds;

    if (alignBits & 0x800) {
        positionX = box[0];
    } else if (alignBits & 0x1000) {
        positionX = box[2];
    } else if (alignBits & 0x4) {
        positionX = iadd(positionX, isub(boxCenterX, shr(iadd(box[0], box[2]), 1)));
    } else if (alignBits & 0x8) {
        positionX = iadd(floorTile(positionX), 10);
    }

    if (alignBits & 0x40) {
        positionY = box[1];
    } else if (alignBits & 0x80) {
        positionY = box[3];
    } else if (alignBits & 0x2000) {
        positionY = isub(floorTile(box[3]), 1);
    } else if (alignBits & 0x4000) {
        positionY = isub(floorTile(iadd(box[3], 10)), 1);
    } else if (alignBits & 0x100) {
        positionY = isub(floorTile(box[1]), 1);
    } else if (alignBits & 0x200) {
        positionY = iadd(floorTile(box[1]), 19);
    } else if (alignBits & 0x20) {
        positionY = iadd(positionY, isub(boxCenterY, shr(iadd(box[1], box[3]), 1)));
    } else if (alignBits & 0x400) {
        positionY = isub(imul(2, positionY), box[1]);
    }

    if (alignBits & 0x10) positionY = iadd(floorTile(positionY), 10);

    if (alignBits & 0x1) setAnim(anim);
}

void Actor::updateZoneFromFrame() {
    Ref<FrameSheet> s = spriteSheetOf(*this);
    if (zoneBounds.isNull()) zoneBounds = newIntArray(4);
    s->GetAnimFrameRect(zoneBounds, animationId, frameIndex, -1, flags, 0, 0);
    moveRect(zoneBounds, positionX, positionY);
}

void Actor::setZoneAroundBody() {
    const Arr<int32_t> box = updateCollisionBounds();
    if (zoneBounds.isNull()) zoneBounds = newIntArray(4);
    zoneBounds[0] = isub(box[0], 120);
    zoneBounds[1] = work5;
    zoneBounds[2] = iadd(box[2], 120);
    zoneBounds[3] = box[3];
}

// ---- cinematics ---------------------------------------------------------------------

void Actor::applyCinematicCommand(int32_t op, int32_t n) {
    switch (op) {
        case 0:
            layer = iadd(layer, n);
            break;
        case 1:
            if (n == 0) flags |= kFlagDisabled;
            else if (n == 1) flags &= ~kFlagDisabled;
            else if (n == 2) flags |= kFlagAlwaysActive;
            break;
        case 2: {
            Ref<Actor> self(kShare, this);  // held while the tables let go of it
            removeActor(self);
            break;
        }
        default:
            break;
    }
}

void Actor::startCinematicAndRemove(int32_t cinematicId, int32_t skipMode) {
    Ref<Actor> self(kShare, this);  // held while the tables let go of it
    Ref<Actor> player = Game::player;
    player->facingLeft = facingLeft;
    if (facingLeft) player->flags |= kFlagMirrorX;
    else player->flags &= ~kFlagMirrorX;
    Game::s_cinematicSkipAllowed = skipMode == 0 || skipMode == -1;
    // A level whose table lacks the cinematic goes on without it: the
    // caller's next state follows as if it had played.
    startCinematicById(cinematicId);
    player->velocityX = 0;
    player->velocityY = 0;
    if (s_boss) {
        s_boss->velocityX = 0;
        s_boss->velocityY = 0;
    }
    if (type != 90 && type != 100) removeActor(self);
    if (Game::s_companion) Game::s_companion->flags |= kFlagHidden | kFlagDormant;
}

}  // namespace dkv
