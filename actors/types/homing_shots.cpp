// Two small projectiles: the homing shot (type 18), fired by an enemy or by
// the player's magic form, which re-aims while its target moves and brakes to
// a stop; and the splinter of a four-way burst (type -100), which flies
// outward, brakes and hurts the player on contact.
#include "actors/core/actor.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

// Braking on one axis: while the velocity and the braking acceleration have
// opposite signs the braking applies; once they do not, the axis stops.
void brakeAxis(int32_t& velocity, int32_t& accel, int32_t braking) {
    if ((velocity >= 0 && braking >= 0) || (velocity <= 0 && braking <= 0)) {
        velocity = 0;
    } else {
        accel = braking;
    }
}

void brake(Actor& a) {
    brakeAxis(a.velocityX, a.accelX, a.work4);
    brakeAxis(a.velocityY, a.accelY, a.work1);
}

}  // namespace

bool enterStateType18(Actor& a, int32_t newState) {
    switch (newState) {
        case 3: {
            a.setAnim(6);
            Ref<Actor> player = Game::player;
            if (a.child0 && a.child0 == player) player->child1 = nullptr;
            a.child0 = nullptr;
            a.child1 = nullptr;
            a.stopMotion();
            break;
        }
        case 101:
            a.setAnim(5);
            a.aimAtTarget();
            a.timerA = 5000;
            break;
        default:
            break;
    }
    return true;
}

void Actor::updateType18() {
    Ref<Actor> self(kShare, this);  // a finished shot removes itself
    if (state == 3) {
        // A spent shot only shows its end: entering state 3 let go of its
        // caster, so it strikes nothing more.
        if (isAnimEnded()) removeActor(self);
        return;
    }
    if (state != 101) return;
    tickTimerA();
    tickTimerB();
    if (timerA <= 0) {
        setStateNow(3);
        return;
    }
    Ref<Actor> target = child1;
    if (target && (target->velocityX != 0 || target->velocityY != 0)) {
        targetX = target->positionX;
        targetY = isub(target->positionY, 20);
        aimAtTarget();
    }
    brake(*this);
    Ref<Actor> player = Game::player;
    if (child0 && child0 == player) {
        strikeTouching();
        return;
    }
    if (!player) return;
    if (rectsOverlap(collisionBounds, player->collisionBounds)) {
        player->onHit(4, 5, 0, self);
        setStateNow(3);
    } else if (overlapsAnyPlayerAttack(collisionBounds)) {
        setStateNow(3);
    }
}

void Actor::updateTypeNeg100() {
    Ref<Actor> self(kShare, this);
    if (isAnimEnded()) {
        removeActor(self);
        return;
    }
    brake(*this);
    Ref<Actor> player = Game::player;
    if (player && rectsOverlap(collisionBounds, player->collisionBounds)) player->onHit(4, timerB, 0, self);
}

}  // namespace dkv
