// The chasing wisp (type 4) and the piston trap (type 5): two enemies that
// the player's weapons cannot kill. The wisp chases the player and bites; an
// attack only stuns it, and it is destroyed only near a remembered point of
// the actor-memory table. The piston shoots out of a wall, floor or ceiling
// toward its end point and pulls back; a remembered point near it switches it
// off. Both keep their entry rows here too.
#include "actors/core/actor.h"
#include "actors/types/shared_steps.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_statics.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"
#include "sprites/frame_sheet.h"

namespace dkv {
namespace {

// Distance limits of the wisp's chase, in 1/256 px.
constexpr int32_t kWispHeightAbovePlayer = 7680;  // its goal: 30 px above the player
constexpr int32_t kWispGiveUpDistance = 40960;    // 160 px: it stops chasing
constexpr int32_t kWispResumeDistance = 25600;    // 100 px: it chases again
constexpr int32_t kWispSpeed = 256;

// The piston's resting animation by the side it extends to.
int32_t pistonBaseAnim(const Actor& a) {
    if (a.direction == 8) return 0;
    if (a.direction == 4) return 4;
    return 2;
}

}  // namespace

void Actor::updateType4() {
    Ref<Actor> self(kShare, this);  // the respawn rebuilds it in place
    timerB = iadd(timerB, 1);
    int32_t dx = 0;
    int32_t dy = 0;
    switch (state) {
        case 0:
            if (zoneBounds && playerTouches(zoneBounds)) setStateNow(101);
            break;
        case 2:
            tickTimerAToState(104);
            break;
        case 3:
            if (isAnimEnded()) respawn(true, false);
            return;
        case 101: {
            facePlayerExact();
            const int32_t d = distanceAbovePlayer(*this, kWispHeightAbovePlayer, dx, dy);
            if (d >= kWispGiveUpDistance) {
                setStateNow(102);
                break;
            }
            setVelocityToward(*this, dx, dy, d, kWispSpeed);
            if (strikeBoxReachesPlayer(*this, s_strikeBoxType4)) setStateNow(103);
            break;
        }
        case 102:
            if (distanceAbovePlayer(*this, kWispHeightAbovePlayer, dx, dy) < kWispResumeDistance) setStateNow(101);
            break;
        case 103:
            animEndToState(104);
            break;
        case 104:
            tickTimerAToState(101);
            break;
        default:
            break;
    }
    const bool removed = (flags & kFlagDormant) != 0;
    if (!removed && state != 3 && isNearActorMemory()) {
        setStateNow(3);
        return;
    }
    const Ref<Actor> player = Game::player;
    if (state != 2 && state != 3 && player && rectsOverlap(player->attackBounds, collisionBounds)) {
        setStateNow(2);
        return;
    }
    if (state != 3 && (flags & kFlagDormant) == 0 && player && rectsOverlap(attackBounds, player->collisionBounds)) {
        player->onHit(4, getStat(0), 0, self);
    }
}

void Actor::updateType5() {
    Ref<Actor> self(kShare, this);
    const int32_t v = getVariant();
    switch (state) {
        case 0:
            setStateNow(101);
            if (v == 1) setStateNow(getStat(3) == 0 ? 103 : 102);
            break;
        case 3:
            if (isAnimEnded()) resetType5();
            break;
        case 102:
        case 106:
            tickTimerAToState(103);
            break;
        case 103:
            tickTimerA();
            if (reachedTarget(direction, 103)) setStateNow(104);
            break;
        case 104:
            tickTimerAToState(105);
            break;
        case 105:
            tickTimerA();
            if (reachedTarget(direction, 105)) setStateNow(106);
            break;
        default:
            break;
    }
    if (isNearActorMemory()) {
        setStateNow(3);
        return;
    }
    if (state == 3) return;
    const Ref<Actor> player = Game::player;
    if (!player) return;
    if (v == 1) {
        // The whole stroke from the body to the end point hurts.
        if ((flags & kFlagHidden) != 0) return;
        if (testRectAgainst(direction, player->collisionBounds, targetX, targetY)) {
            player->onHit(4, getStat(0), 0, self);
        }
        return;
    }
    if (rectsOverlap(collisionBounds, player->collisionBounds)) player->onHit(4, getStat(0), 0, self);
}

void Actor::resetType5() {
    setAnim(pistonBaseAnim(*this));
    flags |= kFlagHidden;
    if (!isNearActorMemory()) {
        setStateNow(0);
        flags &= ~kFlagHidden;
        return;
    }
    if (getVariant() != 1) return;
    if (direction == 1 || direction == 2) {
        positionX = work4;
    } else if (direction == 4 || direction == 8) {
        positionY = work1;
    }
}

bool enterStateType4(Actor& a, int32_t newState) {
    switch (newState) {
        case 2:
            a.setAnim(3);
            a.facePlayer();
            a.stopMotion();
            a.velocityX = ineg(a.stepTowardPlayerX(1024));
            a.timerA = 500;
            break;
        case 3:
            a.setAnim(4);
            a.stopMotion();
            break;
        case 101:
            a.setAnim(1);
            break;
        case 102:
            a.setAnim(0);
            a.stopMotion();
            break;
        case 103:
            a.setAnim(2);
            a.stopMotion();
            break;
        case 104:
            a.setAnim(1);
            a.timerA = 700;
            a.stopMotion();
            break;
        default:
            break;
    }
    return true;
}

bool enterStateType5(Actor& a, int32_t newState) {
    switch (newState) {
        case 3:
            a.setAnim(a.direction == 8 ? 1 : a.direction == 4 ? 5 : 3);
            a.stopMotion();
            break;
        case 101: {
            a.setAnim(pistonBaseAnim(a));
            // Start at a random frame, so that a row of pistons does not
            // move in step.
            Ref<FrameSheet> sheet = a.sprite;
            sheet.checked();
            const int32_t n = sheet->GetAnimFrameCount(a.animationId);
            a.frameIndex = randomRange(0, isub(n, 1));
            break;
        }
        case 102:
            a.timerA = a.getStat(3);
            a.flags |= Actor::kFlagHidden;
            break;
        case 103:
            a.setAnim(pistonBaseAnim(a));
            a.setAxisVelocity(a.direction, 103);
            a.flags &= ~Actor::kFlagHidden;
            break;
        case 104:
            // The pause when extended comes from the stat itself: the
            // retracted x of a sideways piston shares work4 with it.
            a.timerA = a.getStat(1);
            a.stopMotion();
            break;
        case 105:
            a.setAnim(pistonBaseAnim(a));
            a.setAxisVelocity(a.direction, 105);
            break;
        case 106:
            a.timerA = a.work2;
            a.flags |= Actor::kFlagHidden;
            a.stopMotion();
            break;
        default:
            break;
    }
    return true;
}

}  // namespace dkv
