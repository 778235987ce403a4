// The beam eye (type 8): a heavy creature with an eye (its linked actor) on
// its body. Variant 0 is scenery whose eye follows the player. Any other
// variant is a boss: it walks at the player bobbing up and down, sweeps a
// beam from its eye along the floor, shakes and drops onto the player, and
// below two thirds of its hit points spins through the air and spirals
// around the player, shrinking and growing its sprite. Two arena actors
// (child0, child1) are moved into place and must both be back in their state
// 106 before a new cycle starts. Per-tick rules and the entry actions of its
// states live here.
#include "actors/core/actor.h"
#include "actors/core/state_entry_patterns.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/camera.h"
#include "game/world/game_math.h"
#include "game/world/modal_events.h"
#include "runtime/java_math.h"
#include "sprites/frame_sheet.h"

namespace dkv {
namespace {

int32_t twoThirdsOfStart() { return idiv(imul(Actor::s_bossStartHp, 2), 3); }

void setScale(Actor& a, int32_t n) {
    if (a.sprite) a.sprite->SetScale(n, 10);
}

void clearScale(Actor& a) {
    if (a.sprite) a.sprite->ClearScale();
}

void removeAndClear(Ref<Actor>& slot) {
    Ref<Actor> gone = slot;
    slot = nullptr;
    if (gone) removeActor(gone);
}

// Below two thirds of its hit points the boss leaves state 110 on a circular
// path: the point it left from is kept in `points`, and the centre of the
// turn lies at 30 degrees off the line to its home (targetX, targetY).
void setUpSpin(Actor& a) {
    Arr<int32_t> p = newIntArray(2);
    p[0] = a.positionX;
    p[1] = a.positionY;
    a.points = p;
    a.work2 = isub(a.positionX, a.targetX) > 0 ? -1 : 1;
    a.velocityY = 0;
    a.rightBound = 0;
    const int32_t dx = idiv(imul(isub(a.targetX, a.positionX), 1000), 1732);
    const int32_t dy = idiv(imul(isub(a.targetY, a.positionY), 1000), 1732);
    const int32_t s = sinDeg(30);
    const int32_t c = cosDeg(imul(a.work2, -30));
    a.work4 = iadd(shr(isub(imul(s, dx), imul(c, dy)), 8), a.positionX);
    a.work1 = iadd(shr(iadd(imul(c, dx), imul(s, dy)), 8), a.positionY);
    a.timerB = 20;
}

// Row 112: the arena actors move to two different marks and start their
// cycle. A missing arena actor is skipped.
void placeArenaActors(Actor& a) {
    a.stopMotion();
    Ref<Actor> left = a.child0;
    Ref<Actor> right = a.child1;
    bool leftWentLeft = false;
    if (left) {
        leftWentLeft = randomRange(0, 2) == 0;
        left->positionX = leftWentLeft ? Actor::s_type8LeftX : Actor::s_type8MidX;
    }
    if (right) {
        right->positionX = Actor::s_type8RightX;
        if (leftWentLeft && randomRange(0, 2) == 0) right->positionX = Actor::s_type8MidX;
    }
    if (left) left->setStateNow(107);
    if (right) right->setStateNow(107);
}

// Row 113: the spiral around a point between the boss and the player.
void setUpSpiral(Actor& a) {
    Ref<Actor> player = Game::player;
    a.stopMotion();
    a.rightBound = 0;
    Arr<int32_t> p = newIntArray(2);
    a.points = p;
    player.checked();
    const int32_t dx = isub(a.positionX, player->positionX);
    const bool playerLeft = dx > 0;
    a.work2 = playerLeft ? 1 : -1;
    a.leftBound = 30;
    a.work4 = playerLeft ? iadd(a.positionX, 30) : isub(a.positionX, 30);
    a.work1 = a.positionY;
    p[0] = shr(iadd(iadd(player->positionX, playerLeft ? 60 : -60), a.positionX), 1);
    p[1] = javaAbs(isub(player->positionX, p[0]));
    a.timerB = 20;
}

void updateType8Spin(Actor& a);
void updateType8Spiral(Actor& a);

}  // namespace

bool enterStateType8(Actor& a, int32_t newState) {
    switch (newState) {
        case 3:
            a.setAnim(1);
            a.timerA = 2500;
            spawnHurtSparkInBody(a);
            break;
        case 102:
            a.timerA = 2000;
            a.stopMotion();
            break;
        case 103: {
            a.timerA = 700;
            Ref<Actor> player = Game::player;
            player.checked();
            a.work4 = player->boxCenterX;
            a.work1 = player->boxCenterY;
            a.child3 = a.createActor(39, 17, 30, 0, 0, 302, false);
            break;
        }
        case 104: {
            a.timerA = 1500;
            Ref<Actor> player = Game::player;
            player.checked();
            if (a.work4 == player->boxCenterX) {
                a.work3 = ineg(a.signTowardPlayerX(5));
            } else {
                a.work3 = player->boxCenterX > a.work4 ? 5 : -5;
            }
            a.child2 = a.createActor(39, 17, 29, 0, 0, 302, false);
            break;
        }
        case 105:
            a.rightBound = 0;
            a.timerA = 1000;
            removeAndClear(a.child2);
            removeAndClear(a.child3);
            break;
        case 106:
            a.timerA = 1000;
            a.timerB = 0;
            a.work1 = a.positionY;
            break;
        case 107:
            a.setAnim(2);
            a.stopMotion();
            a.timerA = 1000;
            a.work4 = a.positionX;
            a.work1 = a.positionY;
            break;
        case 108:
            a.setAnim(4);
            a.work5 = 0;
            a.velocityY = 5120;
            break;
        case 109:
            a.setAnim(5);
            a.timerA = 1500;
            a.stopMotion();
            a.solid = true;
            a.flagP = true;
            break;
        case 110:
            a.setAnim(3);
            a.velocityY = -1536;
            a.solid = false;
            a.flagP = false;
            if (a.hitPoints < twoThirdsOfStart()) setUpSpin(a);
            break;
        case 112:
            placeArenaActors(a);
            break;
        case 113:
            setUpSpiral(a);
            break;
        default:
            break;
    }
    return true;
}

void Actor::updateType8() {
    if (animationId == 0) return;  // an inert one, eye included
    Ref<Actor> self(kShare, this);  // the defeat sequence may remove it

    if (linkUid != -1 && attachedActor) attachActor(findActorById(linkUid));
    if (childUid0 > 0 && childUid1 > 0 && !child0 && !child1) {
        child0 = findActorById(childUid0);
        child1 = findActorById(childUid1);
        if (child0) child0->setStateNow(106);
        if (child1) child1->setStateNow(106);
        if (child0) s_type8LeftX = child0->positionX;
        if (child1) s_type8RightX = child1->positionX;
        s_type8MidX = shr(iadd(s_type8LeftX, s_type8RightX), 1);
        child5 = findActorById(childUid5);
    }

    Ref<Actor> player = Game::player;
    Ref<Actor> eye = linkedActor;
    switch (state) {
        case 0:
            if (getVariant() == 0) {
                clearScale(*this);
                setStateNow(101);
            } else {
                setStateNow(102);
                s_boss = self;
                s_bossStartHp = hitPoints;
            }
            break;
        case 2:
            tickTimerA();
            subMode = irem(hurtTimer, 140) >= 70 ? 1 : 0;
            if (hurtTimer <= 0) {
                subMode = 0;
                if (timerA > 0) {
                    state = 109;
                } else {
                    setStateNow(110);
                }
            }
            break;
        case 3:
            subMode = irem(timerA, 140) >= 70 ? 1 : 0;
            startModal(13);
            break;
        case 102:
            tickTimerAToState(hitPoints < twoThirdsOfStart() ? 103 : 106);
            break;
        case 103:
            tickTimerAToState(104);
            if (child3 && eye) {
                child3->positionX = eye->positionX;
                child3->positionY = eye->positionY;
            }
            break;
        case 104: {
            // The beam: from the eye (its own position without one) to the
            // sweeping end point, stopped by the first wall.
            const int32_t ex = eye ? eye->positionX : positionX;
            const int32_t ey = eye ? eye->positionY : positionY;
            if (timerA >= 300 && timerA <= 1300) work4 = iadd(work4, work3);
            castRay(ex, ey, work4, work1, s_pointResult);
            work4 = s_pointResult[0];
            work1 = s_pointResult[1];
            if (child2) {
                child2->positionX = work4;
                child2->positionY = work1;
            }
            if (child3) {
                child3->positionX = ex;
                child3->positionY = ey;
            }
            if (player && player->collisionBounds && segmentHitsRect(ex, ey, work4, work1, player->collisionBounds)) {
                player->onHit(4, getStat(1), 0, self);
            }
            tickTimerAToState(105);
            break;
        }
        case 105:
            tickTimerA();
            if (timerA <= 0) {
                stopMotion();
                setStateNow(113);
            }
            break;
        case 106: {
            velocityX = stepTowardPlayerX(512);
            moveAndCollide(false, false);
            tickTimerA();
            tickTimerB();
            if (timerA <= 0) {
                bool shake = velocityX == 0 || blockedLeft || blockedRight;
                if (!shake && player && collisionBounds) {
                    const int32_t halfWidth = shr(isub(collisionBounds[2], collisionBounds[0]), 1);
                    const bool opposite = (velocityX > 0 && player->velocityX < 0) ||
                                          (velocityX < 0 && player->velocityX > 0);
                    shake = javaAbs(isub(positionX, player->positionX)) < halfWidth && opposite;
                }
                if (shake) setStateNow(107);
            }
            if (timerB <= 0) timerB = iadd(timerB, 2000);
            positionY = iadd(work1, shr(imul(cosDeg(idiv(imul(timerB, 360), 2000)), 10), 8));
            break;
        }
        case 107: {
            tickTimerAToState(108);
            const int32_t jitterX = randomRange(-2, 3);
            positionX = iadd(work4, jitterX);
            const int32_t jitterY = randomRange(-1, 2);
            positionY = iadd(work1, jitterY);
            break;
        }
        case 108: {
            moveAndCollide(false, true);
            const Arr<int32_t> body = collisionBounds;
            if (player && body && player->collisionBounds && rectsOverlap(body, player->collisionBounds)) {
                player->onHit(4, getStat(2), 0, self);
                work5 = 1;
            }
            if (onGround) {
                startVerticalShake(6);
                setStateNow(work5 == 1 ? 110 : 109);
                const Arr<int32_t> b = collisionBounds;
                const int32_t w = b ? isub(b[2], b[0]) : 0;
                const int32_t h = b ? isub(b[3], b[1]) : 0;
                createActor(39, 17, 22, ineg(idiv(w, 2)), idiv(h, 2), 302, false);
                createActor(39, 17, 22, idiv(w, 2), idiv(h, 2), 302, true);
            }
            break;
        }
        case 109:
            if (!tickTimerAToState(110)) checkPlayerHitStaggered();
            break;
        case 110:
            updateType8Spin(*this);
            break;
        case 112: {
            const bool leftReady = !child0 || child0->state == 106;
            const bool rightReady = !child1 || child1->state == 106;
            if (leftReady && rightReady) setStateNow(102);
            break;
        }
        case 113:
            updateType8Spiral(*this);
            break;
        default:
            break;
    }

    eye = linkedActor;
    if (eye) {
        eye->targetX = positionX;
        eye->targetY = positionY;
        eye->positionX = positionX;
        eye->positionY = positionY;
        if (player) leanToward(eye, player);
    }
}

namespace {

// State 110: rises back to its home, or (below two thirds) turns through
// 120 degrees around its centre, shrinking its sprite as it goes.
void updateType8Spin(Actor& a) {
    if (a.isAnimEnded()) a.setAnim(1);
    const Arr<int32_t> p = a.points;
    if (a.hitPoints >= twoThirdsOfStart() || !p) {
        if (a.positionY <= a.targetY) {
            a.positionY = a.targetY;
            a.setStateNow(106);
        }
        return;
    }
    int32_t angle = a.rightBound;
    if (angle >= 84) {
        setScale(a, 0);
        a.velocityY = -768;
    } else if (angle >= 63) {
        setScale(a, 1);
    } else if (angle >= 42) {
        setScale(a, 2);
    } else if (angle >= 21) {
        setScale(a, 3);
    }
    const int32_t turn = imul(ineg(a.work2), angle);
    const int32_t s = sinDeg(turn);
    const int32_t c = cosDeg(turn);
    const int32_t px = isub(p[0], a.work4);
    const int32_t py = isub(p[1], a.work1);
    a.positionX = iadd(a.work4, shr(isub(imul(s, px), imul(c, py)), 8));
    a.positionY = iadd(a.work1, shr(iadd(imul(s, py), imul(c, px)), 8));
    angle = iadd(angle, shr(a.timerB, 1));
    // The step slows to its floor of 2 degrees within the tick: the first
    // tick turns 10 degrees, every later one 2.
    while (shr(a.timerB, 1) > 2) a.timerB = isub(a.timerB, 1);
    a.rightBound = angle;
    if (angle > 120) {
        a.positionX = a.targetX;
        a.positionY = a.targetY;
        a.points = nullptr;
        a.setStateNow(a.hitPoints < idiv(Actor::s_bossStartHp, 3) ? 112 : 102);
    }
}

// State 113: a full turn on a spiral around the player, growing and
// shrinking its sprite; back to the walk after 360 degrees.
void updateType8Spiral(Actor& a) {
    const int32_t angle = a.rightBound;
    if (angle >= 240) {
        clearScale(a);
    } else if (angle >= 220) {
        setScale(a, 4);
    } else if (angle >= 170) {
        startVerticalShake(10);
        setScale(a, 5);
    } else if (angle >= 140) {
        setScale(a, 4);
    } else if (angle >= 110) {
        clearScale(a);
    } else if (angle >= 80) {
        setScale(a, 3);
    } else if (angle >= 50) {
        setScale(a, 2);
    } else if (angle >= 20) {
        setScale(a, 1);
    }
    const Arr<int32_t> p = a.points;
    if (angle >= 180 && p && p[0] != a.work4) {
        a.work4 = p[0];
        a.leftBound = p[1];
    }
    a.positionX = isub(a.work4, shr(imul(imul(sinDeg(angle), a.work2), a.leftBound), 8));
    a.positionY = isub(a.work1, shr(imul(cosDeg(angle), a.leftBound), 8));
    if (angle >= 360) {
        a.points = nullptr;
        a.setStateNow(106);
    }
    a.rightBound = iadd(angle, shr(a.timerB, 1));
}

}  // namespace
}  // namespace dkv
