// Relations between actors: turning and stepping toward the player, placing
// a child beside its owner, linking and attaching, the trails of the chained
// boss segments, the tracked group that moves together, and the type classes
// used by the push-out. Every operation that reads the player raises the
// runtime's NullPointerException when there is none.
#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/cinematics.h"
#include "runtime/java_math.h"
#include "runtime/string.h"
#include "runtime/vector.h"

namespace dkv {

namespace {

// This actor's x minus the player's, in 1/256 px.
int32_t offsetFromPlayerX(const Actor& a) { return isub(a.fixedX, Game::player->fixedX); }
int32_t offsetFromPlayerY(const Actor& a) { return isub(a.fixedY, Game::player->fixedY); }

// a toward the player along an offset d, or 0 once within |a| of it.
int32_t stepToward(int32_t a, int32_t d) {
    if (javaAbs(a) < javaAbs(d)) return d < 0 ? a : ineg(a);
    return 0;
}

}  // namespace

int32_t Actor::signTowardPlayerX(int32_t a) { return offsetFromPlayerX(*this) < 0 ? a : ineg(a); }

int32_t Actor::stepTowardPlayerX(int32_t a) { return stepToward(a, offsetFromPlayerX(*this)); }

int32_t Actor::stepTowardPlayerY(int32_t a) { return stepToward(a, offsetFromPlayerY(*this)); }

void Actor::facePlayerBeyond(int32_t a) {
    if (javaAbs(a) < javaAbs(offsetFromPlayerX(*this))) facingLeft = Game::player->positionX < positionX;
}

int32_t Actor::distanceXToPlayer() { return javaAbs(offsetFromPlayerX(*this)); }

// Level with the player counts as not facing it.
bool Actor::isFacingPlayer() {
    const int32_t px = Game::player->positionX;
    return facingLeft ? px < positionX : positionX < px;
}

void Actor::facePlayerExact() { facingLeft = offsetFromPlayerX(*this) > 0; }

void Actor::facePlayer() { facingLeft = Game::player->positionX < positionX; }

// The fixed-point fields of the other actor are left as they are.
void Actor::placeRelative(const Ref<Actor>& other, int32_t dx, int32_t dy) {
    other->facingLeft = facingLeft;
    other->positionX = facingLeft ? isub(positionX, dx) : iadd(positionX, dx);
    other->positionY = iadd(positionY, dy);
}

void Actor::placeFacingBack(const Ref<Actor>& other, int32_t dx, int32_t dy) {
    placeRelative(other, dx, dy);
    other->facingLeft = !facingLeft;
}

void Actor::attachActor(const Ref<Actor>& other) {
    if (!attachedActor.isNull()) {
        attachedActor->flags &= ~kFlagAttached;
        attachedActor = nullptr;
    }
    if (!other.isNull()) {
        attachedActor = other;
        other->flags |= kFlagAttached;
    }
}

void Actor::removeLinkedActor() {
    if (linkedActor.isNull()) return;
    const Ref<Actor> linked = linkedActor;
    removeActor(linked);
    linkedActor = nullptr;
}

int32_t Actor::intValueOf(const Ref<Object>& o) {
    if (o.isNull()) throwNullPointer();
    return cast<Integer>(o)->value;
}

// The third argument is not used: the direction recorded is always this
// actor's own.
void Actor::checkPairTable(int32_t x, int32_t y, int32_t /*ignored*/) {
    const Ref<Vector> trail = s_pairTable[tableIndex];
    if (trail->size() > 0 && intValueOf(trail->elementAt(0)) == x && intValueOf(trail->elementAt(1)) == y &&
        intValueOf(trail->elementAt(2)) == direction) {
        return;
    }
    trail->insertElementAt(make<Integer>(x), 0);
    trail->insertElementAt(make<Integer>(y), 1);
    trail->insertElementAt(make<Integer>(direction), 2);
}

bool Actor::isTrackedActor(const Ref<Actor>& a) {
    for (int32_t i = 0; i < 3; ++i) {
        if (s_trackedActors[i] == a) return true;
    }
    return false;
}

// The states are stored directly; no entry actions run.
void Actor::setGroupState(int32_t newState, int32_t vy) {
    state = newState;
    velocityY = vy;
    for (int32_t i = 0; i < 3; ++i) {
        const Ref<Actor> member = s_trackedActors[i];
        if (member.isNull() || member.get() == this) continue;
        member->state = newState;
        member->positionY = positionY;
        member->velocityY = vy;
    }
}

void Actor::syncWithGroup(int32_t newState) {
    state = newState;
    for (int32_t i = 0; i < 3; ++i) {
        const Ref<Actor> member = s_trackedActors[i];
        if (member.isNull() || member.get() == this) continue;
        positionY = member->positionY;
        velocityY = member->velocityY;
        return;
    }
}

// Undoes the registration made when the background cinematic started
// (which set work2 to 1): this controller's own entry leaves the list and
// the entries after it move up, whichever order the cinematics end in.
void Actor::dropBackgroundCinematic(bool remove) {
    const int32_t index = findCinematicIndex(childUid3);
    const Arr<int32_t>& list = Game::s_bgCinematics;
    const Arr<int8_t>& modes = Game::s_bgCinematicModes;
    const int32_t count = Game::s_bgCinematicCount < list->length ? Game::s_bgCinematicCount : list->length;
    for (int32_t i = 0; index >= 0 && i < count; ++i) {
        if (list[i] != index) continue;
        for (int32_t j = i + 1; j < count; ++j) {
            list[j - 1] = list[j];
            modes[j - 1] = modes[j];
        }
        list[count - 1] = -1;
        modes[count - 1] = 0;
        Game::s_bgCinematicCount = count - 1;
        break;
    }
    work2 = -1;
    if (remove) {
        const Ref<Actor> self = refTo(this);
        removeActor(self);
    }
}

bool Actor::isTypeGroupB() {
    switch (type) {
        case 1:
        case 3:
        case 11:
        case 14:
        case 70:
        case 73: return true;
        default: return false;
    }
}

bool Actor::isTypeGroupC() {
    switch (type) {
        case 1:
        case 2:
        case 3:
        case 11:
        case 14:
        case 70: return true;
        default: return false;
    }
}

bool Actor::blocksMovement() {
    if (type == 72) return true;
    if (type == 14 && (animationId == 2 || animationId == 3)) return true;
    return isTrackedActor(refTo(this));
}

int32_t Actor::getVariant() { return shr(variantCode, 1) & 15; }

}  // namespace dkv
