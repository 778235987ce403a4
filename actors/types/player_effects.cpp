// The player's weapon effects (type 39): the ground wave that runs along
// the floor, the shot chain of the second weapon that spawns its own
// followers, the wall-building wave that stands up as a wall piece when it
// meets an obstacle, and the orbs that circle the player in the special
// move and leave bursts behind.
#include "actors/types/player_effects.h"

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/flow/sound_control.h"
#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

constexpr int32_t kWaveSpeed = 2048;
constexpr int32_t kWallStandMs = 10000;
constexpr int32_t kWallShakeMs = 1000;
constexpr int32_t kOrbRadius = 30;
constexpr int32_t kOrbBurstMs = 220;
constexpr int32_t kOrbHeight = 22;
constexpr int32_t kModeThrownOrb = 88;

bool isSelf(const Ref<Actor>& a, const Actor& self) { return a && a.get() == &self; }

// Blocked ahead by a tile, or by the wall flag on its facing side.
bool blockedAhead(Actor& e) { return e.isBlockedAhead() || (e.facingLeft ? e.blockedLeft : e.blockedRight); }

// The box lies inside the region of the focus actor with a pixel to spare
// on the left and right.
bool insideRegion(const Arr<int32_t>& box) {
    const Ref<Actor> focus = Game::s_focusActor;
    if (!focus || focus->collisionBounds.isNull() || box.isNull()) return false;
    const Arr<int32_t>& r = focus->collisionBounds;
    return isub(box[0], 1) >= r[0] && iadd(box[2], 1) <= r[2] && box[1] >= r[1] && box[3] <= r[3];
}

// Whatever stands on the wall piece lets go of it.
void releaseChild(Actor& e) {
    Ref<Actor> c = e.child0;
    if (!c) return;
    c->standingOn = nullptr;
    c->attachActor(nullptr);
    e.child0 = nullptr;
}

void groundWave(Actor& e, const Ref<Actor>& self) {
    e.velocityX = e.facingLeft ? -kWaveSpeed : kWaveSpeed;
    e.strikeActors(0);
    if (e.isWallAhead()) removeActor(self);
}

// A shot of the chain: the shot whose turn it is spawns the next one three
// frames before the end of its animation.
void chainShot(Actor& e, const Ref<Actor>& self) {
    if (!Actor::s_autoScrollOn) e.moveAndCollide(true, true);
    const int32_t frames = e.sprite->GetAnimFrameCount(e.animationId);
    if (e.frameIndex == isub(frames, 3)) {
        const Arr<Ref<Actor>> shots = Actor::s_playerShots;
        const int32_t left = Actor::s_playerShotsLeft;
        if (left > 0 && shots && isSelf(shots[isub(2, left)], e)) {
            Ref<Actor> next = e.createActor(39, 17, 13, e.facingLeft ? -20 : 20, 0, 303, false);
            next->applyAutoScroll();
            shots[isub(3, left)] = next;
            if (!Actor::s_autoScrollOn) next->moveAndCollide(true, true);
            Actor::s_playerShotsLeft = isub(left, 1);
        }
    } else if (e.isAnimEnded()) {
        removeActor(self);
    }
    e.strikeActors(1);
}

void wallWave(Actor& e, const Ref<Actor>& self) {
    e.strikeActors(1);
    const Arr<int32_t> box = e.collisionBounds;
    if (!Actor::rectsOverlap(box, Game::viewBounds)) {
        removeActor(self);
        return;
    }
    if (!insideRegion(box)) return;
    if (blockedAhead(e)) {
        const Arr<Ref<Actor>> effects = Actor::s_weapon1Effects;
        if (effects && isSelf(effects[0], e)) {
            e.setAnim(18);
            e.velocityX = 0;
        } else {
            removeActor(self);
            return;
        }
    }
    e.moveAndCollide(true, false);
}

// The standing wall and its shaking end: it lasts while the obstacle stays
// ahead and its timer runs, and the player can stand on its top.
void standingWall(Actor& e) {
    if (e.animationId == 19) {
        releaseChild(e);
        if (e.timerA < 0 || !blockedAhead(e)) {
            e.setAnim(20);
            e.timerA = kWallShakeMs;
        }
    } else {
        if (e.timerA < 0 || !blockedAhead(e)) e.setAnim(21);
        releaseChild(e);
    }
    e.collidePlatform(0, e.updateCollisionBounds());
    e.moveAndCollide(true, false);
}

void crumblingWall(Actor& e, const Ref<Actor>& self) {
    if (isSelf(Actor::s_playerPlatform, e)) Actor::s_playerPlatform = nullptr;
    Ref<Actor> c = e.child0;
    if (c && c->type == 73) {
        c->standingOn = nullptr;
        e.child0 = nullptr;
    }
    if (e.isAnimEnded()) {
        releaseChild(e);
        removeActor(self);
    }
}

// An orb of the special move: it circles the player on a widening orbit and
// drops a burst every 220 ms until its count runs out; a thrown orb flies
// until it meets a wall.
void orb(Actor& e) {
    if (e.mode == kModeThrownOrb && e.flagFx) {
        e.targetX = e.positionX;
        e.targetY = e.positionY;
        e.moveAndCollide(false, false);
        e.positionX = e.targetX;
        e.positionY = e.targetY;
        if (e.onGround || e.hitCeiling || e.blockedLeft || e.blockedRight) {
            e.setAnim(36);
            playSoundEffect(-1);
            e.stopMotion();
            return;
        }
    } else {
        if (e.work3 < kOrbRadius) {
            e.timerA = 0;
            e.work4 = iadd(e.work4, 10);
            e.work3 = kOrbRadius;
        } else {
            e.work4 = iadd(e.work4, 3);
            e.work3 = iadd(e.work3, 3);
        }
        Ref<Actor> p = Game::player;
        if (p) {
            // The orbs share the circle evenly; without a count (no special
            // move running) they all start at angle 0.
            const int32_t count = Actor::s_specialMoveEffectCount;
            const int32_t base = count > 0 ? idiv(imul(e.timerB, 360), count) : 0;
            const int32_t angle = iadd(e.work4, base);
            e.positionX = iadd(p->positionX, shr(imul(sinDeg(angle), e.work3), 8));
            e.positionY = iadd(isub(p->positionY, kOrbHeight), shr(imul(e.work3, cosDeg(angle)), 8));
        }
    }
    if (e.timerA < 1) {
        if (e.work2 == 0) {
            e.setAnim(36);
            e.flags &= ~Actor::kFlagHidden;
        } else {
            e.work2 = isub(e.work2, 1);
            e.timerA = kOrbBurstMs;
            e.flags |= Actor::kFlagHidden;
            Ref<Actor> burst = e.createActor(39, 17, 36, 0, 0, 302, false);
            const Arr<Ref<Actor>> effects = Actor::s_weapon0Effects;
            if (effects) effects[e.timerB] = burst;
            burst->flags |= Actor::kFlagFrontLayer;
            burst->work2 = 0;
        }
        playSoundEffect(-1);
    }
    e.strikeActors(0);
}

void orbBurst(Actor& e, const Ref<Actor>& self) {
    if (e.mode == kModeThrownOrb && e.flagFx) {
        if (!e.isAnimEnded()) return;
        Ref<Actor> a = e.attachedActor;
        if (a && a->state != 0) {
            a->state = 0;
            if (a->animationId > 35) a->setAnim(iadd(a->mode, 17));
        }
        removeActor(self);
        return;
    }
    if (!e.isAnimEnded()) {
        e.strikeActors(0);
        return;
    }
    const Arr<Ref<Actor>> effects = Actor::s_weapon0Effects;
    if (effects) {
        const int32_t n = Actor::s_specialMoveEffectCount < effects->length ? Actor::s_specialMoveEffectCount
                                                                           : effects->length;
        for (int32_t i = 0; i < n; ++i) {
            if (isSelf(effects[i], e)) {
                effects[i] = nullptr;
                break;
            }
        }
    }
    removeActor(self);
}

}  // namespace

bool updatePlayerWeaponEffect(Actor& e) {
    Ref<Actor> self(kShare, &e);  // an effect that ends removes itself
    switch (e.animationId) {
        case 9: groundWave(e, self); return true;
        case 13: chainShot(e, self); return true;
        case 16: case 17: wallWave(e, self); return true;
        case 18:
            if (e.isAnimEnded()) {
                e.setAnim(19);
                e.timerA = kWallStandMs;
            }
            return true;
        case 19: case 20: standingWall(e); return true;
        case 21: crumblingWall(e, self); return true;
        case 35: orb(e); return true;
        case 36: orbBurst(e, self); return true;
        default: return false;
    }
}

}  // namespace dkv
