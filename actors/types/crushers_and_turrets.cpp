// Falling crushers (type 9) and beam turrets (type 10): trap-like enemies
// without hit points. A crusher drops on the player when set off by its
// zone, a switch or a linked actor (variant 2 rises and falls in a cycle,
// variant 3 falls once when a cut-rope weight hits it) and crushes what it
// touches while it moves. A turret fires a beam to a fixed end point, either
// switched on and off in a rhythm (variant 0) or sweeping through an angle;
// the beam stops at the first solid tile. Their entry rows are here too.
#include "actors/core/actor.h"
#include "actors/types/shared_steps.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/camera.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

// Runs trap-like crushers and beam turrets as per-tick state machines. updateType9 and
// updateType10 check the current state and move on through setStateNow, whose entry work
// (animations, velocities, timerA) sits in enterStateType9 and enterStateType10. A crusher's
// variant picks its path out of state 0: variant 0 goes 101 then 3, variant 1 waits in 102 for its
// tied type 54 actor before 103 to 105, and variant 2 spawns a collapse actor and cycles through
// 107 to 111; state 3 removes the crusher. A turret's tableIndex of 1 means its beam is on: each
// tick the beam is cast with castRay, tested against the player, and marked by a type 39 end
// effect kept in child2.
constexpr int32_t kCrushDamage = 3;          // to a vulnerable actor, per tick
constexpr int32_t kThrowUpward = -2560;      // the player's knock-back when crushed
constexpr int32_t kType30TwoHitBreakable = 30;

// The turret's animation for `direction` 8, 4 and any other direction.
void turretAnim(Actor& a, int32_t up, int32_t down, int32_t side) {
    a.setAnim(a.direction == 8 ? up : a.direction == 4 ? down : side);
}

// One tick of a sweep (states 107 and 109): the timer runs down to 0 and
// the beam's end is the unturned end turned about the origin. A sweep time
// of 0 makes the sweep instant instead of dividing by it.
void sweepBeam(Actor& a, bool outward) {
    a.tickTimerA();
    // Clamps the timer so that an overshoot below 0 cannot push the angle past range on the way
    // out, or below 0 on the way back.
    if (a.timerA < 0) a.timerA = 0;
    const int32_t sweepMs = a.getStat(1);
    const int32_t range = a.getStat(3);
    int32_t angle;
    if (sweepMs == 0) {
        angle = outward ? range : 0;
        a.timerA = 0;
    } else {
        // Going out, elapsed is the time used so far. Going back, it is the time left, so the
        // angle falls from range to 0.
        const int32_t elapsed = outward ? isub(sweepMs, a.timerA) : a.timerA;
        // For example, range 90, sweepMs 1000 and timerA 250 going out give elapsed 750 and angle
        // 90*750/1000 = 67.
        angle = idiv(imul(range, elapsed), sweepMs);
    }
    const Arr<int32_t>& p = Actor::s_pointResult;
    // The full, unturned end (work4, work1) is turned about the turret's position. The shared
    // result array is copied out at once.
    Actor::rotatePoint(a.positionX, a.positionY, a.work4, a.work1, angle, p);
    a.targetX = p[0];
    a.targetY = p[1];
}

}  // namespace

void Actor::updateType9() {
    Ref<Actor> self(kShare, this);  // it removes itself in state 3
    // Retries each tick while attachedActor is empty, so a linked actor created later is still
    // picked up.
    if (linkUid != -1 && !attachedActor) attachActor(findActorById(linkUid));
    const int32_t v = getVariant();
    switch (state) {
        case 0:
            // Without zone bounds the crusher never leaves state 0.
            if (!zoneBounds || !playerTouches(zoneBounds)) break;
            if (v == 0) {
                const Ref<Actor> tied = attachedActor;
                if (tied && tied->type == 51 && tied->collisionBounds) {
                    const Arr<int32_t> b = tied->collisionBounds;
                    // Half the tied actor's box width. For bounds 100 to 140, half is 20, and
                    // timerB becomes positionX+20 when facing left and positionX-20 otherwise.
                    const int32_t half = idiv(isub(b[2], b[0]), 2);
                    timerB = facingLeft ? iadd(tied->positionX, half) : isub(tied->positionX, half);
                }
                setStateNow(101);
            } else if (v == 1) {
                setStateNow(102);
            } else if (v == 2) {
                setStateNow(107);
            }
            break;
        case 3:
            // Drops the attachment before the crusher removes itself.
            attachActor(Ref<Actor>());
            removeActor(self);
            // Returns at once so that nothing below touches the removed actor.
            return;
        case 101:
            tickTimerAToState(3);
            break;
        case 102: {
            const Ref<Actor> tied = attachedActor;
            // The tied type 54 actor was put into state 100 on entry to 102. The crusher waits
            // until that actor moves on to 101.
            if (tied && tied->type == 54 && tied->state == 101) setStateNow(103);
            break;
        }
        case 103:
            tickTimerAToState(104);
            break;
        case 104:
            setStateNow(105);
            break;
        case 105:
            animEndToState(3);
            break;
        case 107:
            // child0 is the type 56 collapse actor created on entry to 107. The rise starts when
            // that actor reaches state 102.
            if (child0 && child0->state == 102) setStateNow(108);
            break;
        case 108:
            // work1 is the top of the rise. The position is clamped there so that the rise cannot
            // overshoot.
            if (positionY <= work1) {
                positionY = work1;
                setStateNow(109);
            }
            break;
        case 109:
            tickTimerA();
            // Only a positive stat 1 ends the 800 ms pause at the top.
            if (getStat(1) > 0 && timerA <= 0) setStateNow(110);
            break;
        case 110:
            // targetY is the bottom of the fall. Variant 2 then waits in 111, and variant 3 stops
            // for good in 106.
            if (positionY >= targetY) {
                positionY = targetY;
                if (v == 2) {
                    setStateNow(getStat(1) > 0 ? 111 : 3);
                } else if (v == 3) {
                    setStateNow(106);
                }
            }
            break;
        case 111:
            tickTimerA();
            // If the player is still in the zone, the cycle restarts at 107, which creates a fresh
            // collapse actor. Otherwise the crusher goes back to waiting in state 0.
            if (timerA <= 0) setStateNow(zoneBounds && playerTouches(zoneBounds) ? 107 : 0);
            break;
        case 112:
            if (tickTimerAToState(110)) dropLoot(false);
            // Six puffs of dust spread over the 1.5 s of the shaking.
            while (idiv(timerA, 250) < work3) {
                // work3 starts at 6 and timerA at 1500, and one puff is spawned for each step that
                // timerA/250 drops below work3. For example, timerA 1200 gives 4, so two puffs are
                // spawned and work3 becomes 4.
                work3 = isub(work3, 1);
                spawnEffectInBox(33);
            }
            break;
        default:
            break;
    }
    // A crusher that is hidden, as variant 2 is from entering 107 until 108, does no harm.
    if ((flags & kFlagHidden) != 0) return;
    if (state == 0 || state == 3 || state == 110 || state == 111 || state == 112) return;
    const Ref<Actor> player = Game::player;
    if (player && rectsOverlap(collisionBounds, player->collisionBounds)) {
        // Always throws the player upward here. crushTouching then tests the player again with the
        // throw chosen by variant.
        player->onHit(4, getStat(0), kThrowUpward, self);
    }
    crushTouching();
}

void Actor::crushTouching() {
    Ref<Actor> self(kShare, this);
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        const Ref<Actor> q = Game::s_updateList[i];
        // Skips empty slots, the crusher itself, dormant actors and actors in states 3, 5, 6 and
        // 7.
        if (!q || q.get() == this || (q->flags & kFlagDormant) != 0) continue;
        if (q->state == 3 || q->state == 5 || q->state == 6 || q->state == 7) continue;
        if (!rectsOverlap(q->collisionBounds, collisionBounds)) continue;
        if (q->isVulnerable()) {
            // A vulnerable actor loses kCrushDamage on every tick that it overlaps the crusher.
            q->takeDamage(kCrushDamage, true);
        } else if (q->type == kType30TwoHitBreakable && q->state != 102 && q->state != 103) {
            q->facingLeft = positionX > q->positionX;
            q->state = 102;
            if (q->tableIndex == 0) q->setAnim(6);
        }
    }
    const Ref<Actor> player = Game::player;
    if (player && rectsOverlap(collisionBounds, player->collisionBounds)) {
        // Only variant 0 throws the player upward; other variants throw with 0.
        player->onHit(4, getStat(0), getVariant() == 0 ? kThrowUpward : 0, self);
    }
}

void Actor::updateType10() {
    Ref<Actor> self(kShare, this);
    const int32_t v = getVariant();
    switch (state) {
        case 0:
            // Variant 0 first waits stat 3 ms in 101. Sweeping turrets open at once.
            if (zoneBounds && playerTouches(zoneBounds)) setStateNow(v != 0 ? 102 : 101);
            break;
        case 101:
        case 106:
            // State 101 is the first delay, and 106 is the off pause of variant 0. Both lead back
            // to opening in 102.
            tickTimerAToState(102);
            break;
        case 102:
            animEndToState(103);
            break;
        case 103:
            tickTimerA();
            // After the 500 ms warm-up, variant 0 turns the beam on through 104's entry. Sweepers
            // set tableIndex 1 here, because 107's entry does not set it.
            if (timerA <= 0) {
                if (v == 0) {
                    setStateNow(104);
                } else {
                    setStateNow(107);
                    tableIndex = 1;
                }
            }
            break;
        case 104:
            // With no pause after it the beam stays on.
            if (getStat(2) >= 1) {
                // Variant 0 cycles 102, 103, 104 (on for stat 1 ms), 105 (closing, beam off) and
                // 106 (off for stat 2 ms), then returns to 102.
                tickTimerAToState(105);
            }
            break;
        case 105:
            animEndToState(106);
            break;
        case 107:
        case 109: {
            // The sweep runs 107 (out), 108 (pause), 109 (back) and 110 (pause), then returns to
            // 107.
            const bool outward = state == 107;
            sweepBeam(*this, outward);
            if (timerA <= 0) setStateNow(outward ? 108 : 110);
            break;
        }
        case 108:
        case 110:
            tickTimerAToState(state == 108 ? 109 : 107);
            break;
        default:
            break;
    }
    if (tableIndex == 1) {
        // A fixed beam is cast toward its full end every tick, so that it
        // grows back when what stopped it is gone.
        if (v == 0) {
            // (work4, work1) is the full end of a fixed beam. A sweeping beam's target was already
            // set by sweepBeam.
            targetX = work4;
            targetY = work1;
        }
        const Arr<int32_t>& p = s_pointResult;
        // Clips the beam at the first solid tile. The clipped end becomes targetX and targetY for
        // this tick's hit test and end effect.
        castRay(positionX, positionY, targetX, targetY, p);
        targetX = p[0];
        targetY = p[1];
        const Ref<Actor> player = Game::player;
        if (player && player->collisionBounds &&
            segmentHitsRect(positionX, positionY, targetX, targetY, player->collisionBounds)) {
            player->onHit(4, getStat(0), 0, self);
        }
        // Creates the beam-end effect (type 39, animation 29) the first time the beam is on. It is
        // then moved to the clipped end every tick.
        if (!child2) child2 = createActor(39, 17, 29, 0, 0, 302, false);
        if (child2) {
            child2->positionX = targetX;
            child2->positionY = targetY;
        }
    } else if (child2) {
        // When the beam is off, the end effect is removed and the slot cleared, so the next beam
        // creates a new one.
        removeActor(child2);
        child2 = Ref<Actor>();
    }
}

bool enterStateType9(Actor& a, int32_t newState) {
    switch (newState) {
        case 101: {
            a.setAnim(0);
            // Speed is stat 2 times 256, so stat 3 gives 768, negated when facing left.
            const int32_t speed = imul(a.getStat(2), 256);
            a.velocityX = a.facingLeft ? ineg(speed) : speed;
            a.timerA = a.getStat(1);
            const Ref<Actor> tied = a.attachedActor;
            if (tied && tied->type == 51) {
                startScreenShake(5, 5);
                // Sets the tied type 51 actor's state directly, without its entry step.
                tied->state = 100;
            }
            break;
        }
        case 102: {
            a.setAnim(1);
            const Ref<Actor> tied = a.attachedActor;
            if (tied && tied->type == 54) {
                // The tied type 54 actor enters 100 through setStateNow. updateType9 then waits in
                // 102 for that actor's 101.
                tied->setStateNow(100);
                startScreenShake(5, 5);
            }
            break;
        }
        case 103:
            a.timerA = 0;
            break;
        case 104:
            a.setAnim(1);
            a.flags &= ~Actor::kFlagHidden;
            break;
        case 105:
            a.setAnim(2);
            break;
        case 106:
            a.stopMotion();
            break;
        case 107: {
            const Arr<int32_t> box = a.collisionBounds;
            box.checked();
            // The collapse actor's vertical offset is timerB minus the bottom of the crusher's
            // box, minus 7.
            const Ref<Actor> collapse = a.createActor(56, 19, 0, 0, isub(isub(a.timerB, box[3]), 7), -1, false);
            collapse->setStateNow(100);
            collapse->timerA = 0;
            a.child0 = collapse;
            // Stays hidden, and so harmless, until the rise in 108.
            a.flags |= Actor::kFlagHidden;
            break;
        }
        case 108:
            a.velocityY = -5120;
            a.flags &= ~Actor::kFlagHidden;
            startScreenShake(5, 5);
            break;
        case 109:
            a.stopMotion();
            // An 800 ms pause at the top before the fall.
            a.timerA = 800;
            break;
        case 110:
            a.setAnim(1);
            a.velocityY = 2560;
            break;
        case 111:
            a.stopMotion();
            a.timerA = a.getStat(1);
            break;
        case 112:
            a.setAnim(5);
            a.stopMotion();
            // 1.5 s of shaking with six puffs, which updateType9 counts down through work3.
            a.timerA = 1500;
            a.work3 = 6;
            break;
        default:
            break;
    }
    return true;
}

bool enterStateType10(Actor& a, int32_t newState) {
    switch (newState) {
        case 101:
            // The first delay before a variant 0 turret opens.
            a.timerA = a.getStat(3);
            break;
        case 102:
        case 105:
            turretAnim(a, 1, 9, 5);
            // Entering 105 turns the beam off.
            if (newState == 105) a.tableIndex = 0;
            break;
        case 103:
            turretAnim(a, 2, 10, 6);
            a.timerA = 500;
            break;
        case 104:
            turretAnim(a, 3, 11, 7);
            a.timerA = a.getStat(1);
            a.tableIndex = 1;
            break;
        case 106:
            turretAnim(a, 0, 8, 4);
            a.timerA = a.getStat(2);
            break;
        case 107:
        case 109:
            turretAnim(a, 3, 11, 7);
            // Each sweep lasts stat 1 ms. sweepBeam divides the angle over this time.
            a.timerA = a.getStat(1);
            break;
        case 108:
        case 110:
            // The pause at either end of a sweep lasts stat 2 ms.
            a.timerA = a.getStat(2);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace dkv
