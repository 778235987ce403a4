// Push-out between actors: after an actor has moved, collideWithActors
// pushes it horizontally out of the obstacles of the update list and lets
// falling actors land on blocking ones; collideSide moves a pushable object
// that a walker touches, or stops the walker when the object cannot move.
// Side bits: 1 = pushed to the right, 2 = pushed to the left.
#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

constexpr int32_t kPushedRight = 1;
constexpr int32_t kPushedLeft = 2;

// The horizontal push of a mover `a` (box ab, as it stood before the loop)
// out of an obstacle q (box qb). A wall on the side it would back into makes
// it jump to the obstacle's far side instead.
void pushOut(Actor& a, const Arr<int32_t>& ab, const Actor& q, const Arr<int32_t>& qb) {
    const int32_t x = a.positionX;
    const int32_t qx = q.positionX;
    bool otherSide = x > qx;
    if (x <= qx) {
        const int32_t d = isub(ab[2], qb[0]);
        if (d > 0) {
            a.positionX = a.blockedLeft ? iadd(x, isub(qb[2], ab[0])) : isub(x, d);
        } else if (x == qx) {
            otherSide = true;
        }
    }
    if (otherSide) {
        const int32_t d = isub(qb[2], ab[0]);
        if (d > 0) a.positionX = a.blockedRight ? iadd(x, isub(qb[0], ab[2])) : iadd(x, d);
    }
}

// `rider` lands on `carrier` when it falls faster than the carrier, starts
// above its top, overlaps it horizontally and its next y reaches the top.
bool landsOn(const Actor& rider, const Arr<int32_t>& rb, const Actor& carrier, const Arr<int32_t>& cb) {
    return rider.positionY <= cb[1] && rb[2] > cb[0] && rb[0] < cb[2] &&
           shr(iadd(rider.fixedY, rider.velocityY), 8) >= iadd(cb[1], shr(carrier.velocityY, 8));
}

}  // namespace

int32_t Actor::collideWithActors() {
    int32_t bits = 0;
    const Ref<Actor> self = refTo(this);
    const Arr<int32_t> ab = collisionBounds;  // used as it stands, also after a push
    for (int32_t i = isub(Game::s_updateListCount, 1); i >= 0; --i) {
        const Ref<Actor> q = Game::s_updateList[i];
        if (q.isNull() || q.get() == this || !q->flagN) continue;
        const Arr<int32_t> qb = q->updateCollisionBounds();

        if (isPlayer()) {
            // Not pushed by its platform, type 82, solid actors, nor by an
            // actor whose top lies at or below the player's feet.
            if (q == s_playerPlatform || q->type == 82) continue;
            if (!rectsOverlap(qb, ab) || positionY <= qb[1] || q->solid) continue;
            pushOut(*this, ab, *q, qb);
            continue;
        }
        if (q->type == 37) {  // blocks other actors over its whole x range
            pushOut(*this, ab, *q, qb);
            continue;
        }

        const bool qFallsOnThis = blocksMovement() && q->isTypeGroupB() && q->velocityY > 0 && q->velocityY > velocityY;
        if (qFallsOnThis) {
            if (landsOn(*q, qb, *this, ab)) {
                q->standingOn = self;
                if (!isTrackedActor(self)) auxActor = q;
                q->velocityY = 0;
            }
        } else if (q->blocksMovement() && isTypeGroupB() && velocityY > 0 && velocityY > q->velocityY &&
                   landsOn(*this, ab, *q, qb)) {
            standingOn = q;
            if (!isTrackedActor(self)) q->auxActor = self;
            velocityY = 0;
        }

        if (rectsOverlap(qb, ab) && q->type != 82 && q->standingOn != self && standingOn != q) {
            if (positionX < q->positionX) {
                const int32_t d = isub(ab[2], qb[0]);
                if (d >= 0) {
                    positionX = isub(positionX, d);
                    bits |= kPushedLeft;
                }
            } else if (positionX > q->positionX) {
                const int32_t d = isub(qb[2], ab[0]);
                if (d >= 0) {
                    positionX = iadd(positionX, d);
                    bits |= kPushedRight;
                }
            }
        }
    }
    return bits;
}

void Actor::collideSide(const Ref<Actor>& other) {
    if (other == s_playerPlatform) return;
    const int32_t c = other->hitTestPaintList();
    const Arr<int32_t> ab = collisionBounds;
    const Arr<int32_t> ob = other->collisionBounds;
    const int32_t x = positionX;
    if (x < other->positionX) {
        if (velocityX < 0) return;
        if (other->blockedRight || (c & kPushedLeft) != 0) {
            positionX = iadd(x, isub(ob[0], ab[2]));  // stops at the object's left edge
            return;
        }
        const int32_t m = isub(ab[2], ob[0]);
        other->positionX = iadd(other->positionX, m);
        if (!other->auxActor.isNull()) other->auxActor->positionX = iadd(other->auxActor->positionX, m);
        if (!isHeld) s_sideContact = true;
    } else {
        if (velocityX > 0) return;
        if (other->blockedLeft || (c & kPushedRight) != 0) {
            if (!flagR) positionX = iadd(positionX, isub(ob[2], ab[0]));  // stops at the object's right edge
            return;
        }
        const int32_t m = isub(ob[2], ab[0]);
        other->positionX = isub(other->positionX, m);
        if (!other->auxActor.isNull()) other->auxActor->positionX = isub(other->auxActor->positionX, m);
        if (!isHeld) s_sideContact = true;
    }
}

}  // namespace dkv
