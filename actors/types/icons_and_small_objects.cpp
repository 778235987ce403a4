// Icons and hints of sheet 16 (type 21) and the operations that make them,
// the companion that shadows the player (type 28), the one-shot
// interactable (type 80), short animations that end or remove themselves
// (types 51, 54, 79, 98), the removal test and the path follower of the
// boss chain's segments.
#include "actors/core/actor.h"
#include "actors/types/level_object_targets.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"
#include "runtime/vector.h"

namespace dkv {

// ---- type 21: icons and hints -----------------------------------------------

namespace {

// timerA 1 marks a hint the player has touched, and timerA 2 marks one that is armed to go once
// the player leaves.
void updateHint(Actor& icon) {
    const Ref<Actor> pl = Game::player;
    const int32_t anim = icon.animationId;
    const bool touch = playerTouches(icon.collisionBounds);
    if (touch && icon.timerA != 2) icon.timerA = 1;
    // Animation 17 waits for special signal 0 and animation 18 waits for signal 1. Either is armed
    // when the signal matches while the player touches it or stands inside it.
    if ((anim == 17 && Actor::s_specialSignal == 0) || (anim == 18 && Actor::s_specialSignal == 1)) {
        if (touch || (pl && pl->collisionBounds && Actor::rectContains(icon.collisionBounds, pl->collisionBounds))) {
            icon.timerA = 2;
        }
    }
    const Ref<Actor> self(kShare, &icon);
    // An ordinary hint with timerB 0 goes away as soon as the player steps off it after touching.
    if (icon.timerB == 0 && icon.timerA == 1 && !touch && anim != 17 && anim != 18 && anim != 34) {
        removeActor(self);
        return;
    }
    if (icon.timerA == 2 && !touch) {
        removeActor(self);
        return;
    }
    if (anim == 34) {
        // Animation 34 goes away when the weapon key switch is 1. Any other value is reset to 0 on
        // each update.
        if (Actor::s_weaponKeySwitch == 1) {
            removeActor(self);
        } else {
            Actor::s_weaponKeySwitch = 0;
        }
    }
}

}  // namespace

void Actor::updateType21() {
    Ref<Actor> self(kShare, this);
    if (!collisionBounds) return;
    switch (mode) {
        // Mode 1 holds the icon at a fixed screen offset (work4, work1). Mode 2 follows the camera
        // only vertically, and mode 3 stays where it is.
        case 1:
            positionX = iadd(work4, Game::cameraX);
            positionY = iadd(work1, Game::cameraY);
            return;
        case 2: positionY = iadd(work1, Game::cameraY); return;
        case 3: return;
        default: break;
    }
    const Ref<Actor> pl = Game::player;
    if (animationId == 31) {
        // Animation 31 is revealed when the player touches it in state 1, and nothing here hides
        // it again.
        if (pl && pl->state == 1 && playerTouches(collisionBounds)) flags &= ~kFlagHidden;
        return;
    }
    if (animationId == 39 || animationId == 40) {
        // The weapon display floats 80 px above the player until s_weaponDisplayTimer falls to 50
        // or less.
        if (pl) {
            positionX = pl->positionX;
            positionY = isub(pl->positionY, 80);
        }
        if (s_weaponDisplayTimer <= 50) removeActor(self);
        return;
    }
    updateHint(*this);
}

void Actor::toggleHeldType21(int32_t anim, int32_t dx, int32_t dy) {
    // While flagAe is set, one icon is made and linked, and it is not made again while the link
    // exists. The x offset is mirrored, so dx is used when facing left and -dx otherwise.
    if (flagAe) {
        if (linkedActor) return;
        Ref<Actor> icon = createActor(21, 16, anim, facingLeft ? dx : ineg(dx), dy, 302, facingLeft);
        setLinkedActor(icon);
    } else if (linkedActor) {
        removeActor(linkedActor);
        setLinkedActor(nullptr);
    }
}

void Actor::spawnLevelKind2Effect(int32_t range) {
    if (Game::s_levelKinds[Game::levelIndex] != 2) return;
    // In level kind 2 the marker exists only while the actor is out of view. Coming into view
    // removes it.
    if (isInViewRect(Ref<Actor>(kShare, this))) {
        if (attachedActor) {
            removeActor(attachedActor);
            attachActor(nullptr);
        }
        return;
    }
    const Ref<Actor>& pl = Game::player;
    if (!pl || attachedActor) return;
    const int32_t below = isub(pl->positionY, positionY);
    // A marker appears only when the player is below the actor by between 1 px and range px.
    if (below <= 0 || below > range) return;
    // The y offset lands the marker 18 px under the top of the view. Mode 2 with work1 as its
    // screen offset then keeps it at that height as the camera moves.
    Ref<Actor> marker = createActor(21, 16, 14, 0, iadd(isub(Game::viewBounds[1], positionY), 18), 100, false);
    marker->mode = 2;
    marker->work1 = isub(marker->positionY, Game::cameraY);
    attachActor(marker);
}

// ---- type 28: companion --------------------------------------------------------

void Actor::updateType28() {
    const Ref<Actor>& pl = Game::player;
    if (!pl) return;
    facingLeft = pl->facingLeft;
    positionX = pl->positionX;
    positionY = pl->positionY;
}

// ---- type 80: one-shot interactable ------------------------------------------------

void Actor::updateType80() {
    Ref<Actor> self(kShare, this);
    if (state == 0) {
        flagN = true;
        solid = true;
        flagP = true;
        // When the idle animation ends, the object goes to state 102 with animation 30.
        if (animEndToState(102)) setAnim(30);
    } else if (state == 101 && isAnimEnded()) {
        // When it is finished, it gives up solidity and flags before removing itself.
        flagN = false;
        solid = false;
        flagP = false;
        removeActor(self);
    }
}

// ---- short animations: types 51, 54, 79, 98 ---------------------------------------------

void Actor::updateType51() {
    if (state != 100) return;
    // State 100 plays animation 1 once and then goes to 101 with animation 2.
    if (animationId != 1) {
        setAnim(1);
    } else if (isAnimEnded()) {
        setStateNow(101);
        setAnim(2);
    }
}

bool enterStateType54(Actor& a, int32_t newState) {
    switch (newState) {
        case 100:
            a.setAnimNow(1);
            a.timerA = 0;
            a.timerB = 0;
            break;
        case 101: a.setAnim(2); break;
        case 102: a.setAnim(3); break;
        default: break;
    }
    return true;
}

void Actor::updateType54() {
    if (state == 100) {
        if (animEndToState(101)) return;
        // timerA accumulates the elapsed ms and timerB is the next threshold, so an effect is
        // spawned every 300 ms. The first frame already spawns one, because timerA is above 0.
        timerA = iadd(timerA, Game::s_frameMs);
        if (timerA > timerB) {
            timerB = iadd(timerB, 300);
            spawnEffectInBox(32);
        }
    } else if (state == 101) {
        animEndToState(102);
    }
}

void Actor::updateType79() {
    Ref<Actor> self(kShare, this);
    if (animationId == 1 && isAnimEnded()) removeActor(self);
}

void Actor::updateType98() {
    Ref<Actor> self(kShare, this);
    if (isAnimEnded()) removeActor(self);
}

// ---- removal test and path following ------------------------------------------------------

bool Actor::isMarkedRemoved(const Ref<Actor>& other) { return other && (other->flags & kFlagDormant) != 0; }

void Actor::followPath() {
    // The trail is a list of (x, y, direction) triples, newest first.
    if (tableIndex < 1 || tableIndex > s_pairTable->length) return;
    const Ref<Vector> path = s_pairTable[isub(tableIndex, 1)];
    if (!path) return;
    // Each point is a triple, so 4 points make 3 segments.
    const int32_t segments = isub(idiv(path->size(), 3), 1);
    int32_t walked = 0;
    for (int32_t j = 0; j < segments; ++j) {
        const int32_t x0 = intValueOf(path->elementAt(imul(3, j)));
        const int32_t y0 = intValueOf(path->elementAt(iadd(imul(3, j), 1)));
        const int32_t x1 = intValueOf(path->elementAt(imul(3, j + 1)));
        const int32_t y1 = intValueOf(path->elementAt(iadd(imul(3, j + 1), 1)));
        const int32_t length = approxDistance(isub(x1, x0), isub(y1, y0));
        // Two points in one place make no segment to move along.
        if (length == 0) continue;
        // Segments that travelDistance passes entirely are skipped.
        if (iadd(walked, length) < travelDistance) {
            walked = iadd(walked, length);
            continue;
        }
        // behind is zero or negative, so the position is p0 + (p1 - p0) * (travelDistance -
        // walked) / length. With p0 (0, 0), p1 (100, 0), walked 0 and travelDistance 30, x is 30.
        const int32_t behind = isub(walked, travelDistance);
        positionX = iadd(x0, idiv(imul(isub(x0, x1), behind), length));
        positionY = iadd(y0, idiv(imul(behind, isub(y0, y1)), length));
        // The direction is taken from the segment's end point.
        direction = intValueOf(path->elementAt(iadd(imul(3, j + 1), 2)));
        setSegmentAnim();
        // The trail is kept up to the point after this segment's end.
        const int32_t keep = imul(3, j + 3);
        while (path->size() > keep) path->removeElementAt(isub(path->size(), 1));
        return;
    }
}

}  // namespace dkv
