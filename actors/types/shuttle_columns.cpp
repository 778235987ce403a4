// The shuttle column (type 37) and the sinking platform (type 72).
//
// A shuttle column travels up and down between the two ends of its counter
// (respawnCount between leftBound and rightBound); a hit with the second
// weapon stops it for 10 s so that it can be stood on (its top is its
// attack box), a hit with the current weapon sets it going again. A column
// whose mode is s_puzzleCurrent waits for its first hit. Columns made by the
// player's magic form (UID -1) move faster down and carry the transformed
// player.
//
// A sinking platform sinks 1 px per tick while somebody stands on it (down
// to work5 - 7), rises back to work1 when left alone, and tells its linked
// actor (state 102 while loaded, 106 while empty).
#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "runtime/java_math.h"

namespace dkv {

void Actor::updateType37() {
    Ref<Actor> self(kShare, this);
    tickTimerA();
    tickTimerB();
    const Arr<int32_t> box = updateCollisionBounds();
    flagN = false;
    solid = false;
    flagP = false;
    const bool formMade = uid == -1;
    const Ref<Actor> player = Game::player;
    const int32_t startState = state;

    switch (state) {
        case 100: {
            // Stopped: a platform the player's interaction test can find.
            if (attackBounds) collidePlatform(0, attackBounds);
            flagN = true;
            solid = true;
            flagP = true;
            bool go = timerA <= 0 && mode != s_puzzleCurrent;
            if (!go && timerB <= 0) {
                go = isHitByPlayerWeapon(s_currentWeapon, box) ||
                     (attackBounds && isHitByPlayerWeapon(s_currentWeapon, attackBounds));
            }
            if (!go) break;
            timerB = 500;
            setAnim(0);
            if (s_playerPlatform == self) {
                s_playerPlatform = nullptr;
                if (player) player->setAnim(7);
            }
            if (mode == s_puzzleCurrent) {
                setStateNow(102);
                mode = s_puzzleTarget;
                timerA = 1000;
            } else if (leftBound < respawnCount && respawnCount < rightBound) {
                setStateNow(101);
            } else {
                setStateNow(102);
                timerA = 1000;
            }
            break;
        }
        case 101: {
            const int32_t step = formMade && !flagFx ? 8 : 2;
            if (flagFx) {
                positionY = isub(positionY, 2);
                respawnCount = iadd(respawnCount, 2);
            } else {
                positionY = iadd(positionY, step);
                respawnCount = isub(respawnCount, step);
            }
            if (respawnCount >= rightBound || respawnCount <= leftBound) {
                setStateNow(102);
                timerA = 1000;
            }
            break;
        }
        case 102:
            if (mode == s_puzzleCurrent || leftBound == rightBound || formMade) break;
            if (timerA < 0) {
                if (respawnCount <= leftBound) {
                    flagFx = true;
                } else if (respawnCount >= rightBound) {
                    flagFx = false;
                }
                setStateNow(101);
            }
            break;
        default:
            break;
    }

    if ((state == 101 || state == 102) && timerB <= 0 && animationId == 0 && isHitByPlayerWeapon(1, box)) {
        timerB = 500;
        setStateNow(100);
        setAnim(1);
        timerA = 10000;
    }

    if (!formMade || player.isNull() || (startState != 101 && startState != 102)) return;
    Actor& p = *player;
    const Ref<Actor> held = p.child4;
    if (held) {
        positionY = iadd(positionY, isub(work5, held->work1));
        work5 = held->work1;
    }
    if (startState == 101) {
        if (isHeld && p.state == 1) p.positionY = isub(positionY, 115);
        if (respawnCount < leftBound) {
            p.child2 = nullptr;
            p.child4 = nullptr;
            removeActor(self);
        }
    } else if (p.child2 == self && isHeld && p.state == 1) {
        p.positionY = isub(positionY, 115);
    } else {
        setStateNow(101);
        flagFx = false;
    }
}

void Actor::updateType72() {
    Ref<Actor> self(kShare, this);
    if (attachedActor.isNull() && linkUid >= 0) {
        const Ref<Actor> linked = findActorById(linkUid);
        if (linked && linked != self) attachActor(linked);
    }
    collidePlatform(0, updateCollisionBounds());
    const Arr<int32_t> box = updateCollisionBounds();

    // Riders stay on the top; a rider whose lowered box has left it steps off.
    int32_t riders = 0;
    const Arr<Ref<Actor>>& list = Game::s_updateList;
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        const Ref<Actor> r = list[i];
        if (r.isNull() || r == self || r->standingOn != self) continue;
        r->positionY = isub(box[1], 1);
        r->onGround = true;
        const Arr<int32_t> rb = r->updateCollisionBounds();
        const Arr<int32_t>& clamp = s_focusClamp;
        for (int32_t k = 0; k < 4; ++k) clamp[k] = rb[k];
        clamp[3] = iadd(clamp[3], 2);
        if (rectsOverlap(clamp, box)) {
            riders += 1;
        } else {
            r->standingOn = nullptr;
            auxActor = nullptr;
        }
    }

    const Ref<Actor> linked = attachedActor;
    if (s_playerPlatform == self || riders > 0) {
        if (positionY < isub(work5, 7)) positionY = iadd(positionY, 1);
        if (linked && linked->state != 103) {
            linked->setStateNow(102);
            linked->leftBound = 10;
        }
    } else {
        if (positionY > work1) positionY = isub(positionY, 1);
        if (linked) linked->setStateNow(106);
    }
}

}  // namespace dkv
