// The group controller (type 40): an invisible object that watches up to
// three actors, tests one condition on them every tick and, when it holds,
// acts on up to three targets (release, hide, remove them), starts a
// cinematic or plays a background cinematic alongside play. Also the two
// rectangle helpers that doors and ropes use (blockTilesToZoneEdge,
// setScratchRect).
#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/cinematics.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

// Value of a record in Game::s_objectStates that isRecordGone treats as gone.
constexpr int8_t kRecordGone = -99;

// Index 0, 1 and 2 pick the watched links child0/childUid0/work3, child1/childUid1/work1 and
// child2/childUid2/work5; any index other than 0 or 1 falls to the third. The target accessors
// below pair child3..child5 with childUid3..childUid5 the same way.
Ref<Actor>& watched(Actor& a, int32_t i) { return i == 0 ? a.child0 : (i == 1 ? a.child1 : a.child2); }
int32_t& watchedUid(Actor& a, int32_t i) { return i == 0 ? a.childUid0 : (i == 1 ? a.childUid1 : a.childUid2); }
int32_t& watchedSlot(Actor& a, int32_t i) { return i == 0 ? a.work3 : (i == 1 ? a.work1 : a.work5); }
Ref<Actor>& target(Actor& a, int32_t i) { return i == 0 ? a.child3 : (i == 1 ? a.child4 : a.child5); }
int32_t& targetUid(Actor& a, int32_t i) { return i == 0 ? a.childUid3 : (i == 1 ? a.childUid4 : a.childUid5); }

// Steps 1 and 2 of the tick: the watched actors (and their record slots)
// and, when the controller acts on targets, the targets.
void resolveLinks(Actor& a) {
    for (int32_t i = 0; i < 3; ++i) {
        Ref<Actor>& ref = watched(a, i);
        int32_t& uid = watchedUid(a, i);
        int32_t& slot = watchedSlot(a, i);
        // A watched link with no UID keeps any reference it already holds, but with none its slot
        // becomes -1.
        if (uid < 0) {
            if (!ref) slot = -1;
        } else if (!ref) {
            Ref<Actor> found = findLinkedUid(uid);
            if (found) {
                ref = found;
                slot = found->listIndex;
            } else {
                slot = -1;
                // Only under condition 4, and only for the first link, an actor that cannot be
                // found loses its UID. isRecordGone then returns whenNone (true) for it, so it
                // stops blocking the "all gone" test.
                if (i == 0 && a.timerA == 4) uid = -1;
            }
        }
    }
    // Targets are looked up only while timerB is 0; with timerB set the controller works on
    // background cinematics, and unresolved targets stay empty.
    if (a.timerB != 0) return;
    for (int32_t i = 0; i < 3; ++i) {
        Ref<Actor>& ref = target(a, i);
        if (targetUid(a, i) >= 0 && !ref) ref = findLinkedUid(targetUid(a, i));
    }
}

bool conditionHolds(Actor& a) {
    // timerA picks the condition: 0 the focus actor overlaps the controller, 1/2 any or all
    // watched actors overlap it, 3/4 any or all records are gone, 5/6 any or all are marked
    // removed; any other value never holds.
    switch (a.timerA) {
        case 0: {
            const Ref<Actor> focus = Game::s_focusActor;
            const bool inside = focus && Actor::rectsOverlap(a.collisionBounds, focus->collisionBounds);
            // Keeps the controller always active exactly while the focus actor is inside, so this
            // flag changes on every tick the test runs.
            if (inside) a.flags |= Actor::kFlagAlwaysActive;
            else a.flags &= ~Actor::kFlagAlwaysActive;
            return inside;
        }
        case 1: return a.overlaps(a.child0) || a.overlaps(a.child1) || a.overlaps(a.child2);
        case 2: return a.overlaps(a.child0) && a.overlaps(a.child1) && a.overlaps(a.child2);
        case 3:
            // whenNone is false here, so an unused slot never counts as gone. Under condition 4 it
            // is true, so unused slots do not block: with only childUid0 set, condition 4 reduces
            // to that one record.
            return a.isRecordGone(a.work3, a.childUid0, false) || a.isRecordGone(a.work1, a.childUid1, false) ||
                   a.isRecordGone(a.work5, a.childUid2, false);
        case 4:
            return a.isRecordGone(a.work3, a.childUid0, true) && a.isRecordGone(a.work1, a.childUid1, true) &&
                   a.isRecordGone(a.work5, a.childUid2, true);
        case 5: return a.isMarkedRemoved(a.child0) || a.isMarkedRemoved(a.child1) || a.isMarkedRemoved(a.child2);
        case 6: return a.isMarkedRemoved(a.child0) && a.isMarkedRemoved(a.child1) && a.isMarkedRemoved(a.child2);
        default: return false;
    }
}

// Applies one target action to child3, child4 and child5 in turn. Each
// target is held while it is acted on: an action may remove it.
void forEachTarget(Actor& a, void (Actor::*action)(const Ref<Actor>&)) {
    for (int32_t i = 0; i < 3; ++i) {
        Ref<Actor> t = target(a, i);
        (a.*action)(t);
    }
}

}  // namespace

bool Actor::isRecordGone(int32_t slot, int32_t uid, bool whenNone) {
    // An unset UID gives the caller's default rather than looking at the table.
    if (uid < 0) return whenNone;
    const Arr<int8_t>& states = Game::s_objectStates;
    // A slot outside the state table (no record found) is not gone.
    if (slot >= 0 && slot < states->length && states[slot] == kRecordGone) return true;
    return slot == 0;
}

// Links are resolved before the test, so an actor found this tick is already counted. Once the
// condition holds, work4 picks the action and the tick ends. Several actions remove the
// controller, which is why self is held.
void Actor::updateType40() {
    Ref<Actor> self(kShare, this);  // the actions may remove the controller
    resolveLinks(*this);
    if (conditionHolds(*this)) {
        switch (work4) {
            case 0:
                if (timerB == 0) {
                    forEachTarget(*this, &Actor::groupRelease);
                    releaseAndRemove();
                } else {
                    // Start registers the cinematic only once (work2 becomes 1), and end drops it
                    // only after its frame reads -2, so repeated ticks register it, wait, then
                    // drop it.
                    startBackgroundCinematic(1);
                    endBackgroundCinematic();
                }
                break;
            case 1: startBackgroundCinematic(0); break;
            // Unlike most actions, work4 2 and 7 keep the controller, so they repeat every tick
            // the condition holds.
            case 2: forEachTarget(*this, &Actor::groupSetFlag10); break;
            case 3:
                forEachTarget(*this, &Actor::groupSetFlag20);
                releaseAndRemove();
                break;
            case 4:
                forEachTarget(*this, &Actor::groupMarkRemove);
                releaseAndRemove();
                break;
            case 5:
                forEachTarget(*this, &Actor::groupRemove);
                releaseAndRemove();
                break;
            case 6:
                forEachTarget(*this, &Actor::groupClearFlag2000);
                releaseAndRemove();
                break;
            case 7: forEachTarget(*this, &Actor::groupSetState101); break;
            case 8:
                // A cinematic the level does not hold cannot start: the
                // controller leaves instead of failing on every tick.
                if (findCinematicIndex(childUid3) < 0) {
                    releaseAndRemove();
                } else {
                    startCinematicAndRemove(childUid3, childUid4);
                }
                break;
            default: break;
        }
        return;
    }
    // When the condition fails, work4 0 still ends a finished background cinematic, 1 stops one
    // when timerB is set, and 2 disables the targets again, so work4 2 switches its targets on and
    // off with the condition.
    switch (work4) {
        case 0: endBackgroundCinematic(); break;
        case 1:
            if (timerB != 0) stopBackgroundCinematic(false);
            break;
        case 2: forEachTarget(*this, &Actor::groupSetFlag20); break;
        default: break;
    }
}

void Actor::groupSetState101(const Ref<Actor>& t) {
    if (!t) return;
    t->state = 101;
    t->setAnim(64);
}

void Actor::groupClearFlag2000(const Ref<Actor>& t) {
    if (t) t->flags &= ~kFlagRespawnable;
}

void Actor::groupSetFlag10(const Ref<Actor>& t) {
    if (!t) return;
    t->flags &= ~kFlagDisabled;
    t->flags |= kFlagAlwaysActive;
}

void Actor::groupRelease(const Ref<Actor>& t) {
    if (!t) return;
    t->flags &= ~kFlagDisabled;
    // A target in state 5 is enabled but stays hidden.
    if (t->state != 5) t->flags &= ~kFlagHidden;
    if (t->type == 20) t->flags |= kFlagAlwaysActive;
    if (t->type == 52) t->createActor(39, 17, 57, 0, 0, 302, false);
}

void Actor::groupSetFlag20(const Ref<Actor>& t) {
    if (!t) return;
    // A type-49 target is detached and removed, and still gets its flags changed afterwards.
    if (t->type == 49) t->detachAndRemove();
    t->flags |= kFlagDisabled;
    t->flags &= ~kFlagAlwaysActive;
}

void Actor::groupMarkRemove(const Ref<Actor>& t) {
    if (t) t->flags |= kFlagDormant;
}

void Actor::groupRemove(const Ref<Actor>& t) {
    if (!t) return;
    if (t->type == 49) t->detachAndRemove();
    else removeActor(t);
}

void Actor::releaseAndRemove() {
    // Held so the controller outlives the removal; all six links are cleared first so it holds
    // none of its actors when removed.
    Ref<Actor> self(kShare, this);
    child0 = nullptr;
    child1 = nullptr;
    child2 = nullptr;
    child3 = nullptr;
    child4 = nullptr;
    child5 = nullptr;
    removeActor(self);
}

void Actor::startBackgroundCinematic(int32_t mode) {
    // work2 starts at -1 and becomes 1 on registration, so each controller registers at most once.
    if (childUid3 == -1 || work2 != -1) return;
    const int32_t index = findCinematicIndex(childUid3);
    const int32_t count = Game::s_bgCinematicCount;
    // A cinematic the level does not hold, or a full list of background
    // cinematics, registers nothing (the list has three places).
    if (index < 0 || count < 0 || count >= Game::s_bgCinematics->length) return;
    Game::s_bgCinematics[count] = index;
    Game::s_bgCinematicModes[count] = static_cast<int8_t>(mode);
    Game::s_bgCinematicCount = count + 1;
    rewindCinematic(index);
    work2 = 1;
}

void Actor::endBackgroundCinematic() {
    if (work2 != 1) return;
    const int32_t index = findCinematicIndex(childUid3);
    // Only a cinematic whose frame reads -2 is disabled and dropped; one still running is left for
    // a later tick.
    if (index < 0 || Game::s_cinematicFrames[index] != -2) return;
    disableCinematic(index);
    dropBackgroundCinematic(true);
}

void Actor::stopBackgroundCinematic(bool remove) {
    if (childUid3 == -1 || work2 != 1) return;
    const int32_t index = findCinematicIndex(childUid3);
    // Unlike endBackgroundCinematic, this stops the cinematic whether or not it has reached its
    // end.
    if (index >= 0) disableCinematic(index);
    dropBackgroundCinematic(remove);
}

// Copies the current box and stretches one edge to the zone: side 1 left, 2 right, 4 top, 8
// bottom. Example: box [100,50,120,80], zone [0,0,300,200], side 2 gives [100,50,300,80]. Except
// for side 9, the whole zone is set to true first, then the rectangle to false.
void Actor::blockTilesToZoneEdge(int32_t side) {
    const Arr<int32_t> box = updateCollisionBounds();
    const Arr<int32_t> zone = zoneBounds;
    if (!box || !zone) return;
    const Arr<int32_t>& r = s_scratchRect;
    for (int32_t i = 0; i < 4; ++i) r[i] = box[i];
    switch (side) {
        case 1: r[0] = zone[0]; break;
        case 2: r[2] = zone[2]; break;
        case 4: r[1] = zone[1]; break;
        case 8: r[3] = zone[3]; break;
        default: break;
    }
    if (side != 9) setRectTiles(zone, true);
    setRectTiles(r, false);
}

void Actor::setScratchRect(int32_t mode) {
    const Arr<int32_t>& r = s_scratchRect;
    // Mode 0 is a six-wide column centred on positionX from work5 down to positionY: positionX 40,
    // work5 10, positionY 90 gives [37,10,43,90]. Mode 1 is the collision box raised by 3; other
    // modes leave the rectangle as it was.
    if (mode == 0) {
        r[0] = isub(positionX, 3);
        r[1] = work5;
        r[2] = iadd(positionX, 3);
        r[3] = positionY;
    } else if (mode == 1) {
        const Arr<int32_t> box = collisionBounds;
        if (!box) return;
        r[0] = box[0];
        r[1] = isub(box[1], 3);
        r[2] = box[2];
        r[3] = isub(box[3], 3);
    }
}

}  // namespace dkv
