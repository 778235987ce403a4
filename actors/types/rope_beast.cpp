// The beast (type 70): its per-tick behaviour and the entry actions of its
// states.
//
// Four kinds, told by the raw variantCode: 0 hops after the player; 1 walks
// after it, swipes from close by and takes a slower gait on rough ground; 2
// clings to the ceiling, drops onto the player and jumps back up; 3 clings
// to the ceiling, lets itself down on a rope and swings until the rope is
// cut, after which it is a walker (variantCode 1). An attack knocks a beast
// over (state 2); it lands dazed (102, 103) and can be wounded only while
// dazed. A beast with flagFx is never wounded: dazed, it flashes three
// times and bursts into a blast (type -40, beast_attacks.cpp).
#include "actors/core/actor.h"
#include "actors/types/shared_steps.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_statics.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

// A cell the beast stands firmly on: solid-top (15) or solid (24 and above).
bool isFirm(int32_t code) { return code == 15 || code >= 24; }

// A low obstacle or a slope beside the body: codes 2 to 23 except 15.
bool isLowObstacle(int32_t code) { return code >= 2 && code <= 23 && code != 15; }

// y rounded to the nearest tile row.
int32_t nearestRow(int32_t y) { return imul(idiv(iadd(y, 10), 20), 20); }

// Starts animation n once the current one has ended (work3 records that the
// request was served).
void requestAnim(Actor& a, int32_t n) {
    if (a.work3 == 0 && a.isAnimEnded()) {
        a.work3 = 1;
        a.setAnim(n);
    }
}

// The swing area around the body box: wide on both sides and up to the
// rope's length above, held against the view by the activity test.
void setSwingArea(Actor& a, const Arr<int32_t>& b) {
    if (!a.strikeBounds || a.strikeBounds->length < 4) a.strikeBounds = newIntArray(4);
    a.strikeBounds[0] = isub(b[0], 240);
    a.strikeBounds[1] = isub(b[1], a.leftBound);
    a.strikeBounds[2] = iadd(b[2], 240);
    a.strikeBounds[3] = b[3];
}

// State 105's tests of the ground ahead: a ledge or slope ahead, a slope
// underfoot, or a low obstacle beside the body.
bool roughGroundAhead(const Actor& a) {
    const bool right = a.velocityX > 0;
    const bool left = a.velocityX < 0;
    if ((right && !isFirm(a.groundTileRight)) || (left && !isFirm(a.groundTileLeft))) return true;
    if (!isFirm(a.groundTile)) return true;
    return (right && isLowObstacle(a.rightWallTile)) || (left && isLowObstacle(a.leftWallTile));
}

void walk(Actor& a, const Ref<Actor>& player) {
    a.facePlayerExact();
    a.velocityX = a.stepTowardPlayerX(400);
    a.moveAndCollide(true, false);
    if (a.groundTile > 1) {
        a.velocityY = 0;
    } else if (getCollisionCell(idiv(a.positionX, 20), idiv(iadd(a.positionY, 30), 20)) > 1) {
        a.velocityY = 2048;
    } else {
        a.accelY = 320;
    }
    const int32_t dx = isub(player->fixedX, a.fixedX);
    const int32_t dy = isub(player->fixedY, a.fixedY);
    const int32_t d = shr(approxDistance(dx, dy), 8);
    a.travelDistance = d;
    int32_t next = -1;
    if (d < 65) {
        a.tickTimerA();
        if (a.timerA <= 0 && a.onGround) next = 109;
    }
    if (a.groundTile > 1 && roughGroundAhead(a)) next = 107;
    if (next >= 0) a.setStateNow(next);
}

void hop(Actor& a) {
    a.accelY = 213;
    a.moveAndCollide(true, true);
    if (!a.onGround) {
        a.timerA = 0;  // the next hop follows on landing
        return;
    }
    a.tickTimerA();
    if (a.timerA > 0) return;
    a.work4 = iadd(a.work4, 1);
    const int32_t c = a.velocityY < 0 ? 3400 : -3400;
    if (a.work4 == 1) {
        a.velocityY = c;
        a.facePlayerBeyond(1200);
        a.velocityX = a.signTowardPlayerX(1200);
    } else if (a.work4 >= 2) {
        a.velocityY = shr(c, 1);
        a.velocityX = 0;
        if (a.work4 >= 3) a.work4 = 0;
    }
    a.timerA = 1000;
}

void dazed(Actor& a) {
    a.moveAndCollide(true, true);
    if (!a.flagFx) {
        a.tickTimerA();
        if (a.timerA <= 0) {
            if (a.variantCode == 0 || a.variantCode == 1) {
                a.setStateNow(104);
            } else if (a.variantCode == 2) {
                a.setStateNow(112);
            }
        }
        return;
    }
    // Burst countdown: three flashes of 400 ms, then the blast.
    a.tickTimerB();
    if (a.timerB <= 0) a.velocityX = 0;
    if (a.groundTile > 1) {
        a.velocityY = 0;
    } else {
        a.accelY = 320;
    }
    if (a.rightBound >= 3) {
        Ref<Actor> blast = a.createActor(-40, 3, 3, 0, 0, 302, false);
        if (blast) blast->setAnimNow(3);
        a.setStateNow(3);
        return;
    }
    a.tickTimerA();
    if (a.timerA > 200 && a.timerA <= 400) {
        a.subMode = 1;
    } else if (a.timerA > 0 && a.timerA <= 200) {
        a.subMode = 2;
    } else {
        a.subMode = 1;
        a.timerA = 400;
        a.rightBound = iadd(a.rightBound, 1);
    }
}

void onCeiling(Actor& a, const Ref<Actor>& player) {
    a.moveAndCollide(true, true);
    a.facePlayerExact();
    a.velocityX = a.stepTowardPlayerX(400);
    const bool left = a.velocityX < 0;
    const bool right = a.velocityX > 0;
    if ((left && a.leftWallTile > 1) || (right && a.rightWallTile > 1) || (left && a.tileAboveLeft() <= 1) ||
        (right && a.tileAboveRight() <= 1)) {
        a.velocityX = 0;
    }
    a.travelDistance = shr(javaAbs(isub(player->fixedX, a.fixedX)), 8);
    if (a.variantCode == 3) {
        if (a.travelDistance < 195) a.setStateNow(115);
    } else if (a.variantCode == 2) {
        if (a.travelDistance < 16 && player->fixedY > a.fixedY) a.setStateNow(111);
    }
}

void swing(Actor& a) {
    a.stepSwing();
    const Arr<int32_t> b = a.updateCollisionBounds();
    const int32_t r = javaAbs(a.work1);
    const int32_t angle = shr(a.timerA, 16);
    const int32_t sy = sinDeg(angle);
    const int32_t cx = cosDeg(angle);
    const int32_t pointY = iadd(imul(a.work5, 256), imul(r, sy)) & ~0xFF;
    const int32_t pointX = iadd(imul(a.work2, 256), imul(r, cx)) & ~0xFF;
    a.velocityY = isub(iadd(pointY, imul(shr(isub(b[3], b[1]), 1), 256)), imul(a.positionY, 256));
    a.velocityX = isub(pointX, imul(a.positionX, 256));
    setSwingArea(a, b);
}

void lowerOnRope(Actor& a) {
    requestAnim(a, 11);
    const Arr<int32_t> b = a.updateCollisionBounds();
    const int32_t c = shr(iadd(b[1], b[3]), 1);
    if (a.leftBound < isub(c, a.work5)) {  // the rope is taut
        a.work1 = a.leftBound;
        a.positionY = iadd(a.positionY, isub(iadd(a.work5, a.leftBound), c));
        a.velocityY = 0;
        if (!a.strikeBounds) setSwingArea(a, b);
        a.setStateNow(114);
    }
}

// The rope is cut when the player's attack box touches the beast or crosses
// the line from the pivot to the beast.
bool ropeCut(Actor& a, const Ref<Actor>& player) {
    const Arr<int32_t>& attack = player->attackBounds;
    if (!attack) return false;
    const Arr<int32_t>& b = a.collisionBounds;
    if (Actor::rectsOverlap(attack, b)) return true;
    if (!b) return false;
    return Actor::segmentHitsRect(a.work2, a.work5, a.positionX, shr(iadd(b[1], b[3]), 1), attack);
}

// Rules 4 to 6 after the state's work: the rope cut, the player's attacks,
// and the contact damage.
void afterTick(Actor& a, const Ref<Actor>& player) {
    const Ref<Actor> self(kShare, &a);
    a.collideWithActors();
    if (a.variantCode == 3) {
        // A rope beast is reached only through its rope, once it hangs.
        if ((a.state == 114 || a.state == 115) && ropeCut(a, player)) {
            a.points = Arr<int32_t>();
            a.strikeBounds = Arr<int32_t>();
            a.solid = true;
            a.flagP = false;
            a.variantCode = 1;
            a.setStateNow(2);
        }
    } else if (a.state != 3 && Actor::rectsOverlap(player->attackBounds, a.collisionBounds)) {
        switch (a.state) {
            case 2:
                break;
            case 102:
            case 103:
                if (a.flagFx) {
                    a.timerB = 400;
                    a.velocityX = ineg(a.signTowardPlayerX(1000));
                } else {
                    a.positionX = iadd(a.positionX, a.fixedX > player->fixedX ? 1 : -1);
                    a.moveAndCollide(true, true);
                    a.slopeSpeed();
                    a.checkPlayerHit(false);
                }
                break;
            case 110:
            case 113:
                a.setStateNow(111);
                break;
            default:
                a.setStateNow(2);
                break;
        }
    }
    if (a.state != 3 && a.state != 102 && a.state != 103 &&
        Actor::rectsOverlap(a.collisionBounds, player->collisionBounds)) {
        const int32_t damage = a.getStat(1);
        player->onHit(4, damage, 0, self);
        if (a.variantCode == 2 && a.state != 110 && a.state != 113) a.setStateNow(112);
    }
}

}  // namespace

// ---- entry rows -----------------------------------------------------------

bool enterStateType70(Actor& a, int32_t newState) {
    a.facePlayerExact();
    switch (newState) {
        case 0:
            a.flags &= ~Actor::kFlagHidden;
            break;
        case 2: {
            if (a.variantCode == 2 && (a.state == 110 || a.state == 113)) {
                // Knocked while it clings to the ceiling (a blast, a
                // staggering hit): it drops, as under the player's strike;
                // knocked over up there it would land on the ceiling and
                // never find it again to climb back.
                a.attachedActor = Ref<Actor>();
                a.setStateNow(111);
                return false;
            }
            a.velocityY = -1700;
            const Ref<Actor> blast = a.attachedActor;
            if (!blast) {
                a.facePlayerBeyond(1200);
                a.velocityX = ineg(a.signTowardPlayerX(1200));
            } else {
                // Thrown by a blast: away from it. The blast keeps its
                // attached flag; only this link is dropped.
                if (javaAbs(isub(blast->fixedX, a.fixedX)) > 1200) a.facingLeft = blast->positionX < a.positionX;
                a.velocityX = a.fixedX < blast->fixedX ? -1200 : 1200;
                a.attachedActor = Ref<Actor>();
            }
            if (a.variantCode == 1) {
                if (a.state == 106) {
                    a.work3 = 1;
                } else {
                    a.setAnim(1);
                    a.work3 = 0;
                }
            } else if (a.variantCode == 3) {
                a.strikeBounds = Arr<int32_t>();
                a.solid = true;
                a.variantCode = 1;
            }
            break;
        }
        case 101:
            a.velocityX = a.stepTowardPlayerX(1200);
            a.work4 = 0;
            a.timerA = 0;
            a.setAnim(5);
            break;
        case 106:
            a.setAnim(5);
            break;
        case 102:
            a.positionY = nearestRow(a.positionY);
            a.stopMotion();
            a.setAnim(4);
            break;
        case 103:
            a.positionY = nearestRow(a.positionY);
            a.setAnim(7);
            if (!a.flagFx) {
                a.timerA = 2000;
            } else {
                a.timerA = 400;
                a.rightBound = 0;
            }
            break;
        case 104:
            a.setAnim(2);
            break;
        case 105:
            a.timerA = 1024;
            a.positionY = nearestRow(a.positionY);
            a.setAnim(0);
            break;
        case 107:
            a.stopMotion();
            a.setAnim(1);
            break;
        case 108:
            a.stopMotion();
            a.setAnim(3);
            break;
        case 109:
            a.setAnim(8);
            break;
        case 110:
            a.stopMotion();
            a.positionY = nearestRow(a.positionY);
            a.setAnim(9);
            break;
        case 111:
            a.work3 = 0;
            a.stopMotion();
            a.timerA = 200;
            a.setAnimNow(2);
            a.positionY = iadd(a.positionY, 27);
            break;
        case 112: {
            a.stopMotion();
            const int32_t c = getCollisionCell(idiv(a.positionX, 20), isub(idiv(a.positionY, 20), 1));
            a.velocityY = c < 15 ? -3400 : -425;
            if (a.state == 111) {
                a.work3 = 1;
            } else {
                a.work3 = 0;
                a.setAnim(2);
            }
            break;
        }
        case 113:
            a.stopMotion();
            a.setAnimNow(10);
            a.positionY = isub(a.positionY, 27);
            break;
        case 114: {
            a.setAnim(6);
            a.stopMotion();
            Arr<int32_t> p = newIntArray(10);
            const int32_t values[10] = {45, 45, 32, 32, 1024, 1024, 1, 1024, 0, 0};
            for (int32_t i = 0; i < 10; ++i) p[i] = values[i];
            a.points = p;
            a.timerA = 0;
            a.timerB = 1;
            a.work4 = 1;
            a.work3 = p[4];
            break;
        }
        case 115:
            a.stopMotion();
            a.work3 = 0;
            a.work2 = a.positionX;
            a.work5 = a.positionY;
            a.setAnimNow(2);
            a.velocityY = 850;
            a.positionY = iadd(a.positionY, 27);
            break;
        default:
            a.stopMotion();
            break;
    }
    return true;
}

// ---- per tick -------------------------------------------------------------

void Actor::updateType70() {
    Ref<Actor> self(kShare, this);  // respawn and the blast may rebuild or remove it
    const Ref<Actor> player = Game::player;
    if (!player) return;  // a level always has its player; nothing to chase without one
    subMode = flagFx ? 1 : 0;
    switch (state) {
        case 0: {
            if (variantCode == 0 || variantCode == 1) snapToFloor();
            const Arr<int32_t>& zone = zoneBounds;
            if (zone && (rectsOverlap(player->collisionBounds, zone) || rectContains(player->collisionBounds, zone))) {
                solid = true;
                flagP = false;
                if (variantCode == 0) {
                    setStateNow(101);
                } else if (variantCode == 1) {
                    setStateNow(105);
                    snapToFloor();
                } else if (variantCode == 2 || variantCode == 3) {
                    setStateNow(110);
                }
            }
            break;
        }
        case 2:
            accelY = 320;
            moveAndCollide(true, true);
            if (variantCode == 0) {
                if (onGround) setStateNow(102);
            } else if (variantCode == 1 || variantCode == 2) {
                if (isAnimEnded()) {
                    setAnim(5);
                    work3 = 1;
                }
                if (onGround) {
                    stopMotion();
                    if (work3 == 1) setStateNow(102);
                }
            } else if (variantCode < 0 || variantCode > 3) {
                if (onGround) {
                    stopMotion();
                    endStaggerOfUnknownVariant(*this, variantCode);
                }
            }
            break;
        case 3:
            respawn(true, false);
            return;
        case 9:
            respawn(true, true);
            break;
        case 101:
            hop(*this);
            break;
        case 102:
            if (!animEndToState(103)) moveAndCollide(true, true);
            break;
        case 103:
            dazed(*this);
            break;
        case 104:
            if (isAnimEnded()) {
                if (variantCode == 0) {
                    setStateNow(101);
                } else if (variantCode == 1) {
                    setStateNow(108);
                }
            }
            break;
        case 105:
            walk(*this, player);
            break;
        case 106:
            if (timerA > 0) tickTimerA();
            facePlayerExact();
            velocityX = stepTowardPlayerX(400);
            moveAndCollide(true, true);
            slopeSpeed();
            if (groundTile <= 1) accelY = 320;
            if (isFirm(groundTileRight) && isFirm(groundTileLeft) && isFirm(groundTile) && timerA <= 0) {
                setStateNow(108);
            }
            break;
        case 107:
            if (isAnimEnded()) {
                timerA = 1000;
                setStateNow(106);
            }
            break;
        case 108:
            animEndToState(105);
            break;
        case 109:
            moveAndCollide(true, true);
            if (isAnimEnded()) {
                createActor(-37, 17, 77, facingLeft ? -20 : 20, 0, 302, false);
                setStateNow(105);
            }
            break;
        case 110:
            onCeiling(*this, player);
            break;
        case 111:
            accelY = 320;
            requestAnim(*this, 5);
            moveAndCollide(true, true);
            tickTimerA();
            if (timerA <= 0 && groundTile >= 16) setStateNow(102);
            break;
        case 112:
            requestAnim(*this, 5);
            moveAndCollide(true, true);
            if (hitCeiling) setStateNow(113);
            break;
        case 113:
            moveAndCollide(true, false);
            animEndToState(110);
            break;
        case 114:
            swing(*this);
            break;
        case 115:
            lowerOnRope(*this);
            break;
        default:
            break;
    }
    if (velocityY > 4096) velocityY = 4096;
    if (updateDeath()) return;
    afterTick(*this, player);
}

}  // namespace dkv
