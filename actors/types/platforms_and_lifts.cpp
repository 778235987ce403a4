// Standing on actors: how the player lands on, rides and leaves an actor's
// top (collidePlatform), how carriers keep their riders on top
// (carryRiders), hanging and bobbing on a holder, the player on a slanted
// top; and the level objects that are only something to stand on: the
// shuttle and rider-driven lift (type 33), the bounce pad (type 64) and the
// hanging platform (type 65). The swinging platform (type 50) has its own
// file.
#include <algorithm>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

// The four-step bob wave of a held actor: 0, 1, 2, 1 px, one step every
// 500 ms as timerA runs down.
int32_t bobOffset(int32_t timerA) {
    // timerA runs down, so the step grows. For example, timerA 1200 gives idiv -2, mod 4 gives 2,
    // and the offset is 2 px.
    const int32_t b = positiveMod(idiv(timerA, -500), 4);
    return b < 2 ? b : 4 - b;
}

// Player animations that drive the lift down in state 104.
bool isRidingAnim(int32_t anim) { return anim == 13 || anim == 23 || anim == 31; }

}  // namespace

// Has two phases. With no platform yet, it tests whether the player lands on `rect`. With this
// actor as the platform, it keeps the player on top or lets them go.
void Actor::collidePlatform(int32_t dy, const Arr<int32_t>& rect) {
    const Arr<int32_t> own = updateCollisionBounds();
    const Ref<Actor> player = Game::player;
    if (own.isNull() || rect.isNull() || player.isNull()) return;
    Actor& p = *player;
    Ref<Actor> self(kShare, this);

    if (s_playerPlatform.isNull()) {
        const int32_t reach = type == 65 ? 0 : 5;
        // Lands only while falling or still, with feet no lower than top + reach + dy, and within
        // the top's width.
        if (p.velocityY < 0) return;
        if (iadd(iadd(rect[1], reach), dy) < p.positionY) return;
        if (p.positionX < rect[0] || p.positionX > rect[2]) return;
        // The feet position on the next step, since velocity is in 1/256 px. Example: top 200,
        // feet 195, velocityY 1024 give 199, which is above both tests, so there is no landing
        // yet.
        const int32_t next = iadd(p.positionY, p.velocityY >> 8);
        if (next < iadd(velocityY >> 8, rect[1]) && next < rect[1]) return;
        if (type == 64) {
            // The bounce pad throws the player up and never carries it.
            setAnim(1);
            s_jumpMomentum = false;
            s_shortJump = false;
            if (p.state != 1) p.setAnim(6);
            p.velocityX = 0;
            // Throws the player 20 px per step upward.
            p.velocityY = -5120;
            return;
        }
        s_playerPlatform = self;
        // Type 82 also lets the player stand on up to three tracked blocks while its timerA is 3
        // or less.
        if (type == 82 && timerA <= 3) {
            for (int32_t i = 0; i < 3; ++i) {
                const Ref<Actor> block = s_trackedActors[i];
                if (block && block->collisionBounds) p.checkStandOn(block);
            }
        }
        if (p.state != 1) p.setAnim(9);
        // Feet go 1 px into the top so that the overlap tests keep holding.
        p.positionY = iadd(rect[1], 1);
        if (type == 50 && points && points->length > 11) points[11] = 0;
        return;
    }

    if (s_playerPlatform != self) return;
    const Arr<int32_t> pb = p.updateCollisionBounds();
    // The player leaves by rising faster than the platform, without animation 7 and out of its
    // box, or by stepping past either end.
    const bool offTop = p.animationId != 7 && !rectsOverlap(pb, rect) && isub(p.velocityY, velocityY) < 0;
    if (offTop || p.positionX < rect[0] || p.positionX > rect[2]) {
        s_playerPlatform = nullptr;
        p.velocityX = 0;
        p.velocityY = 0;
        return;
    }
    switch (type) {
        case 33:
            if (animationId == 11 || animationId == 12) {
                // A tilted lift (11, 12) puts the feet lower by a third of the distance from its
                // centre; 30 px off centre gives 10 px below the top.
                p.positionY = iadd(idiv(javaAbs(isub(p.positionX, positionX)), 3), rect[1]);
            } else {
                p.positionY = iadd(rect[1], 1);
            }
            break;
        case 39:
            p.positionY = iadd(rect[1], 1);
            // The player also drifts with child0's sideways speed.
            if (child0) p.velocityX = iadd(p.velocityX, child0->velocityX);
            break;
        case 50:
        case 65:
            p.positionY = rect[1];
            break;
        case 82: {
            moveTracked();
            p.positionY = iadd(dy, rect[1]);
            const Ref<Actor> platform = s_playerPlatform;
            if (platform) p.velocityY = platform->velocityY;
            break;
        }
        default:
            p.positionY = iadd(dy, rect[1]);
            p.velocityY = velocityY;
            break;
    }
}

void Actor::carryRiders() {
    const Arr<int32_t> box = updateCollisionBounds();
    // Keeps riders 1 px above the top. A rider stays while its box, grown 1 px down (2 for type 14
    // in state 106), still overlaps; otherwise it is let go.
    const int32_t lower = type == 14 && state == 106 ? 2 : 1;
    const Arr<Ref<Actor>>& list = Game::s_updateList;
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        const Ref<Actor> r = list[i];
        if (r.isNull() || r.get() == this || r->standingOn.get() != this) continue;
        r->positionY = isub(box[1], 1);
        r->onGround = true;
        const Arr<int32_t> rb = r->updateCollisionBounds();
        // s_focusClamp serves as shared scratch: its first four entries are overwritten for each
        // rider.
        const Arr<int32_t>& clamp = s_focusClamp;
        for (int32_t k = 0; k < 4; ++k) clamp[k] = rb[k];
        clamp[3] = iadd(clamp[3], lower);
        if (!rectsOverlap(clamp, box)) {
            r->standingOn = nullptr;
            auxActor = nullptr;
        }
    }
}

void Actor::followHolder() {
    if (!isHeld || holder.isNull()) return;
    // Not while held in states 2, 105 or 107. In state 106 it bobs 45 px below the holder's top,
    // and otherwise it sits at the top.
    if (state == 2 || state == 105 || state == 107) return;
    const Ref<Actor> h = holder;
    const Arr<int32_t> hb = h->collisionBounds ? h->collisionBounds : h->updateCollisionBounds();
    if (state == 106) {
        positionY = iadd(iadd(hb[1], bobOffset(timerA)), 45);
    } else {
        positionY = hb[1];
    }
    moveAndCollide(true, true);
}

void Actor::bobOnHolder() {
    if (holder.isNull()) return;
    Ref<Actor> self(kShare, this);
    const Ref<Actor> h = holder;
    const Arr<int32_t> hb = h->collisionBounds ? h->collisionBounds : h->updateCollisionBounds();
    // Sits 1 px above the holder's top plus the bob, then acts as a platform for the player.
    positionY = isub(iadd(hb[1], bobOffset(timerA)), 1);
    moveAndCollide(true, true);
    collidePlatform(0, updateCollisionBounds());
}

// The player's height in this actor's box, measured up from its bottom, is
// carried over to the box of child0 (the passage's exit).
void Actor::snapPlayerToSlope() {
    const Ref<Actor> player = Game::player;
    const Ref<Actor> slope = child0;
    if (player.isNull() || slope.isNull()) return;
    const Arr<int32_t> b = collisionBounds ? collisionBounds : updateCollisionBounds();
    const Arr<int32_t> c = slope->collisionBounds ? slope->collisionBounds : slope->updateCollisionBounds();
    int32_t e = imul(player->positionY, 256);
    // A box whose top lies just below its bottom gives e as the player's offset from the box
    // bottom, times 256.
    if (b[1] == iadd(b[3], 1)) {
        e = isub(e, imul(b[3], 256));
    } else {
        const int32_t height = isub(b[3], b[1]);
        // A flat top has no slope to follow: the player keeps its height.
        if (height == 0) return;
        // The fraction of the height above the bottom, in 1/256. Example: box 100..200 with the
        // player at 150 gives 128. An exit box 300..340 then puts the player at 340 - 128 * 40 /
        // 256 = 320.
        e = idiv(isub(imul(b[3], 256), e), height);
    }
    player->positionY = isub(c[3], imul(e, isub(c[3], c[1])) >> 8);
}

namespace {

// The end test of a shuttle run by direction code.
bool shuttleRunEnded(int32_t code, const Arr<int32_t>& box, const Arr<int32_t>& zone) {
    // Codes 0 to 3 end at one zone edge, 4 to 7 at either of two. An unknown code ends the run at
    // once.
    switch (code) {
        case 0: return box[2] >= zone[2];
        case 1: return zone[0] >= box[0];
        case 2: return zone[1] >= box[1];
        case 3: return box[3] >= zone[3];
        case 4: return box[2] >= zone[2] || box[3] >= zone[3];
        case 5: return zone[0] >= box[0] || zone[1] >= box[1];
        case 6: return box[2] >= zone[2] || box[1] <= zone[1];
        case 7: return zone[0] >= box[0] || box[3] >= zone[3];
        default: return true;
    }
}

}  // namespace

void Actor::updateType33() {
    Ref<Actor> self(kShare, this);
    const Ref<Actor> player = Game::player;
    // Tested before and after moving, so a player landing on this frame is also carried on it.
    collidePlatform(0, updateCollisionBounds());
    const Arr<int32_t> zone = zoneBounds;

    // timerB 8 and above makes a lift driven by its rider; below 8, timerB is the shuttle's
    // direction code.
    if (timerB >= 8) {
        // Rider-driven lift.
        moveAndCollide(true, true);
        tickTimerA();
        const Arr<int32_t> box = updateCollisionBounds();
        if (s_playerPlatform.isNull()) {
            setAnim(9);
            if (player && zone) {
                const int32_t h = isub(box[3], box[1]);
                const int32_t py = player->positionY;
                // Empty, the lift follows the player's height inside its zone. Example: player at
                // 300, lift height 40 and lift at 330 give 16 * 10 + 160 = 320 down.
                if (py < iadd(zone[1], h)) {
                    velocityX = 0;
                    velocityY = positionY > iadd(zone[1], h) ? -512 : 0;
                } else if (py > isub(zone[3], h)) {
                    velocityX = 0;
                    velocityY = positionY < zone[3] ? 512 : 0;
                } else {
                    velocityY = iadd(imul(16, isub(iadd(py, h), positionY)), 160);
                }
            }
        } else if (s_playerPlatform == self && player) {
            // Carrying the player, the lift rises toward -work4, accelerating by at most 256, and
            // sinks toward +work4 while the player is in a riding animation.
            if (state == 0) setStateNow(102);
            if (state == 102) {
                if (velocityY > ineg(work4)) {
                    accelY = ineg(std::min(256, iadd(velocityY, work4)));
                } else {
                    velocityY = ineg(work4);
                }
                if (isRidingAnim(player->animationId)) setStateNow(104);
            } else if (state == 104) {
                if (velocityY < work4) {
                    accelY = std::min(256, isub(work4, velocityY));
                } else {
                    velocityY = work4;
                }
                if (!isRidingAnim(player->animationId)) setStateNow(102);
            }
        }
        if (zone) {
            // The zone stops vertical motion at its top and bottom edges.
            if (velocityY < 0 && box[1] <= zone[1]) velocityY = 0;
            if (velocityY > 0 && box[3] >= zone[3]) velocityY = 0;
        }
        if (s_playerPlatform == self && player) {
            // The lift tilts toward the side the player stands on.
            const int32_t px = player->positionX;
            if (px <= isub(positionX, 10)) {
                velocityX = -512;
                setAnim(11);
            } else if (px < iadd(positionX, 10)) {
                velocityX = 0;
                setAnim(10);
            } else {
                velocityX = 512;
                setAnim(12);
            }
        }
        if (velocityX > 0 && ((zone && zone[2] < box[2]) || blockedRight)) velocityX = 0;
        if (velocityX < 0 && ((zone && box[0] < zone[0]) || blockedLeft)) velocityX = 0;
        // Tilted, the lift moves up and down at half speed.
        if (animationId == 11 || animationId == 12) velocityY >>= 1;
    } else if (zone) {
        // Shuttle between the ends of its zone.
        if (state == 0) {
            // Waits out timerA in state 0, then starts the run in state 105 with the velocity of
            // its code.
            if (tickTimerAToState(105)) {
                const int32_t e = work4;
                const int32_t w = isub(zone[2], zone[0]);
                const int32_t h = isub(zone[3], zone[1]);
                // Codes 4 and 5 follow the zone's diagonal: e across and H / W of
                // it up or down, in the same 1/256 px, so that both ends of the
                // zone are reached together. A zone without width or height
                // gives the diagonal runs no vertical speed.
                const int32_t m1 = w == 0 ? 0 : idiv(imul(h, e), w);
                const int32_t m2 = h == 0 ? 0 : idiv(imul(w, e), h);
                switch (timerB) {
                    case 0: velocityX = e; break;
                    case 1: velocityX = ineg(e); break;
                    case 2: velocityY = ineg(e); break;
                    case 3: velocityY = e; break;
                    case 4: velocityX = e; velocityY = m1; break;
                    case 5: velocityX = ineg(e); velocityY = ineg(m1); break;
                    case 6: velocityX = ineg(e); velocityY = ineg(m2); break;
                    default: velocityX = e; velocityY = m2; break;
                }
            }
        } else if (state == 105) {
            if (shuttleRunEnded(timerB, updateCollisionBounds(), zone)) {
                velocityX = 0;
                velocityY = 0;
                setStateNow(0);
                timerA = work2;
                // Waits work2 ms and flips the low bit, so 0 and 1, 2 and 3, 4 and 5, and 6 and 7
                // each run back and forth.
                timerB ^= 1;
            }
        }
    }

    // In animation 0 the lift hits a player whose box it overlaps. An attached rider is held at
    // the box edge it faces, work1 below the lift.
    if (animationId == 0) {
        const Arr<int32_t> box = updateCollisionBounds();
        if (player && rectsOverlap(box, player->updateCollisionBounds())) player->onHit(4, 15, 0, self);
        const Ref<Actor> rider = attachedActor;
        if (rider) {
            rider->positionX = rider->facingLeft ? box[2] : box[0];
            rider->positionY = iadd(positionY, work1);
        }
    }
    collidePlatform(0, updateCollisionBounds());
}

void Actor::updateType64() {
    collidePlatform(0, updateCollisionBounds());
    // After a bounce, animation 1 plays once before the pad returns to rest.
    if (animationId == 1 && isAnimEnded()) setAnim(0);
}

void Actor::updateType65() {
    Ref<Actor> self(kShare, this);
    const Ref<Actor> player = Game::player;
    // A player in state 1 never lands on it.
    if (player && player->state != 1) collidePlatform(0, updateCollisionBounds());
    updateCollisionBounds();
    if (s_playerPlatform != self || player.isNull()) {
        // With no player aboard, mode 1 takes 3 from work1 each frame, down to 0.
        if (mode == 1) work1 = std::max(0, isub(work1, 3));
        velocityX = 0;
        setAnim(2);
        return;
    }
    Actor& p = *player;
    const auto handOver = [&p] {
        s_playerPlatform = nullptr;
        s_ropeFree = true;
        p.isHeld = true;
    };
    work1 = iadd(work1, 1);
    // work1 counts riding frames; passing 34 sets it to 33 and hands the player over to being
    // held.
    if (work1 > 34) {
        work1 = 33;
        handOver();
    }
    // At head tile 24 the player is pushed 60 px down, jumps and is handed over.
    if (p.headTile == 24) {
        p.positionY = iadd(p.positionY, 60);
        p.jump(0);
        handOver();
    }
}

}  // namespace dkv
