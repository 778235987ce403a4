// Helpers of the state-entry actions and of the per-type code: homing
// velocity, axis strokes and their end test, the damage-scaled values of the
// bosses, and the helper actors several entries create (bursts, effects in
// the body box, the type-21 markers, the type-8 companion part, the effect of
// animation 35 and the trail of the scripted moves).
#include "actors/core/actor.h"
#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"

namespace dkv {

void Actor::aimAtTarget() {
    const int32_t dx = isub(targetX, positionX);
    const int32_t dy = isub(targetY, positionY);
    const int32_t d = approxDistance(dx, dy);
    travelDistance = d == 0 ? 1 : d;
    if (d == 0 || d == 1) {
        velocityX = 0;
        velocityY = 0;
    } else {
        velocityX = idiv(imul(dx, 896), d);
        velocityY = idiv(imul(dy, 896), d);
    }
    // A braking term against the direction of travel, added by the caller's
    // homing code each tick.
    work4 = idiv(imul(-24, dx), travelDistance);
    work1 = idiv(imul(-24, dy), travelDistance);
}

void Actor::setAxisVelocity(int32_t direction, int32_t phase) {
    // Phase 103 is the outward stroke, any other the way back.
    const int32_t out = phase == 103 ? 768 : -768;
    switch (direction) {
        case 1: velocityX = out; break;
        case 2: velocityX = ineg(out); break;
        case 4: velocityY = out; break;
        case 8: velocityY = ineg(out); break;
        default: break;
    }
}

bool Actor::reachedTarget(int32_t direction, int32_t phase) {
    const int32_t gx = phase == 103 ? targetX : work4;
    const int32_t gy = phase == 103 ? targetY : work1;
    switch (direction) {
        case 1:
            if (positionX < gx) return false;
            positionX = gx;
            return true;
        case 2:
            if (positionX > gx) return false;
            positionX = gx;
            return true;
        case 4:
            if (positionY < gy) return false;
            positionY = gy;
            return true;
        case 8:
            if (positionY > gy) return false;
            positionY = gy;
            return true;
        default:
            return false;
    }
}

int32_t Actor::scaleByDamageTaken(int32_t value) {
    // Up to 30 % more as the hit points fall below the reference; without a
    // reference (no fight started) the value stays as it is.
    const int32_t r = s_bossHpReference;
    if (r == 0) return value;
    const int32_t share = idiv(imul(value, 30), 100);
    return iadd(value, idiv(imul(share, isub(r, hitPoints)), r));
}

void Actor::spawnBurst(int32_t speed, int32_t drag) {
    for (int32_t i = 0; i < 4; ++i) {
        Ref<Actor> p = createActor(-100, 11, 0, 0, 0, 302, facingLeft);
        const Arr<int32_t> b = collisionBounds;
        const int32_t cx = shr(iadd(b[0], b[2]), 1);
        const int32_t cy = shr(iadd(b[1], b[3]), 1);
        const int32_t hw = ineg(shr(isub(b[0], b[2]), 1));
        const int32_t hh = ineg(shr(isub(b[1], b[3]), 1));
        // Right, left, bottom and top edge, moving outward.
        p->positionX = i == 0 ? iadd(cx, hw) : i == 1 ? isub(cx, hw) : cx;
        p->positionY = i == 2 ? iadd(cy, hh) : i == 3 ? isub(cy, hh) : cy;
        p->velocityX = i == 0 ? speed : i == 1 ? ineg(speed) : 0;
        p->velocityY = i == 2 ? speed : i == 3 ? ineg(speed) : 0;
        p->work4 = i == 0 ? drag : i == 1 ? ineg(drag) : 0;
        p->work1 = i == 2 ? drag : i == 3 ? ineg(drag) : 0;
        p->timerB = getStat(2);
    }
}

void Actor::spawnEffectInBox(int32_t anim) {
    Ref<Actor> e = createActor(39, 17, anim, 0, 0, 302, false);
    const Arr<int32_t> b = collisionBounds;
    const int32_t x = randomRange(b[0], b[2]);
    const int32_t y = randomRange(b[1], b[3]);
    e->positionX = x;
    e->positionY = y;
    e->flags |= kFlagFrontLayer;
}

void Actor::spawnLinkedType21(int32_t anim, int32_t x, int32_t y) {
    if (linkedActor) return;
    createActor(21, 16, anim, 0, 0, 302, false);
    setLinkedActor(s_lastCreated);
    Ref<Actor> marker = linkedActor;
    marker->positionX = x;
    marker->positionY = y;
    marker->facingLeft = false;
    marker->flags &= ~kFlagMirrorX;
    marker->timerB = 1;
    s_lastCreated.reset();
}

Ref<Actor> Actor::spawnType21At(int32_t anim, int32_t x, int32_t y) {
    Ref<Actor> marker = createActor(21, 16, anim, 0, 0, 302, false);
    marker->positionX = x;
    marker->positionY = y;
    marker->facingLeft = false;
    marker->timerB = 1;
    return marker;
}

void Actor::spawnType8(int32_t dx, int32_t dy) {
    // The type-8 actor is made even when a linked actor is already held;
    // it is then not linked.
    createActor(8, 6, 0, 0, 0, 1, false);
    if (linkedActor) return;
    setLinkedActor(s_lastCreated);
    Ref<Actor> part = linkedActor;
    part->setAnim(0);
    part->targetX = iadd(positionX, dx);
    part->targetY = iadd(positionY, dy);
    part->layer = 100;
}

void Actor::attachEffectAnim35(const Ref<Actor>& other) {
    state = 101;
    Ref<Actor> e = createActor(39, 17, 35, 0, 0, 302, false);
    e->flags |= kFlagAlwaysActive;
    timerA = 5000;
    e->linkedActor = Ref<Actor>(kShare, this);
    e->attachedActor = other ? other->attachedActor : Ref<Actor>(kShare, this);
    switch (irem(isub(mode, 27), 4)) {
        case 0:
            e->velocityX = 0;
            e->velocityY = -1280;
            e->positionY = isub(e->positionY, 20);
            break;
        case 1:
            e->velocityX = 1280;
            e->velocityY = 0;
            e->positionX = iadd(e->positionX, 20);
            break;
        case 2:
            e->velocityX = 0;
            e->velocityY = 1280;
            e->positionY = iadd(e->positionY, 20);
            break;
        case 3:
            e->velocityX = -1280;
            e->velocityY = 0;
            e->positionX = isub(e->positionX, 20);
            break;
        default:  // a negative remainder: no motion
            break;
    }
    e->mode = 88;
    e->flagFx = true;
}

void Actor::spawnTrailActor() {
    if (!s_scriptedMovesActive) return;
    Ref<Actor> trail = createActor(61, 38, iadd(work3, 13), 0, 0, 101, false);
    updateCollisionBounds();
    trail->positionX = positionX;
    trail->positionY = isub(positionY, 4);
    trail->points = newIntArray(10);
    trail->layer = 319;
    work3 = iadd(work3, 1);
    if (child3) removeActor(child3);
    child3 = trail;
}

}  // namespace dkv
