// The player's control in the magic form of type 70: it walks, casts a
// thread up to the ceiling or a type-33 actor, swings on it as a pendulum,
// climbs and descends along it, clings to the ceiling and lets go.
//
// The pendulum angle is in 1/256 degree, 0 hanging straight down. The
// shared angle table holds 256 times the cosine, so sinDeg gives the
// cosine and cosDeg the sine of an angle: the x offset from the anchor is
// length * cosDeg(angle), the y offset length * sinDeg(angle), and the pull
// back toward the rest position is cosDeg(angle).
#include <cstdint>
#include <limits>

#include "actors/core/actor.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

// Form 70 runs as a five-state machine whose state lives in the static Actor::s_formSubState, and
// updateFormType70 dispatches one handler per frame. The handlers share thread geometry kept in
// the actor's work fields: work1 is the anchor y, work4 the anchor x and work5 the thread length,
// while work3 records climbing. The swing angle, speed and side are statics, and resetSwing zeroes
// them. Walk starts a cast, and cast or an airborne up press reaches swing through
// findAnchorAbove. Swing ends by release to airborne, by landing to walk, or by a short thread to
// cling, and a down press in cling drops back to swing.
constexpr int32_t kKeysLeft = 0x1010;
constexpr int32_t kKeysRight = 0x2040;
constexpr int32_t kKeysHorizontal = 0x3050;
constexpr int32_t kKeysUp = 0x4004;
constexpr int32_t kKeysDown = 0x8100;
constexpr int32_t kKeysRelease = 0x10020;

constexpr int32_t kWalkSpeed = 1280;
// pendulumStep clamps the angle to plus or minus this value, and swingKeys measures its key push
// by the distance from it.
constexpr int32_t kSwingLimit = 15360;  // 60 degrees
// cast adds this length each frame, so a thread with no anchor reaches 20, 40, 60, 80 and then
// 100, which exceeds kCastReach on the fifth frame and ends the cast.
constexpr int32_t kCastStep = 20;
constexpr int32_t kCastReach = 99;
// findAnchorAbove checks this many 20 px cell rows above the box top, so a tile anchor can be
// found at most top % 20 + 80 px above.
constexpr int32_t kAnchorRows = 5;

enum SubState { kWalk = 0, kAirborne = 1, kSwing = 2, kCling = 3, kCast = 4 };

// Boxes are laid out as [left, top, right, bottom]; for a box spanning 100..160 in y, halfHeight
// gives 30 and centreY gives 130.
int32_t halfHeight(const Arr<int32_t>& box) { return idiv(isub(box[3], box[1]), 2); }
int32_t centreY(const Arr<int32_t>& box) { return idiv(iadd(box[1], box[3]), 2); }

void resetSwing() {
    Actor::s_swingAngle = 0;
    Actor::s_swingSpeed = 0;
    Actor::s_swingSide = 0;
}

// Left or right held: walk toward the facing side, or turn first.
void walkOrTurn(Actor& a) {
    // Only called while a horizontal key is held, so not holding left means right. Pressing toward
    // the opposite side only flips facing on that frame and leaves velocityX as it was.
    if (isKeyHeld(kKeysLeft)) {
        if (a.facingLeft) {
            a.velocityX = -kWalkSpeed;
        } else {
            a.facingLeft = true;
        }
    } else if (!a.facingLeft) {
        a.velocityX = kWalkSpeed;
    } else {
        a.facingLeft = false;
    }
}

void walk(Actor& a) {
    // A ground code above 1 counts as standing and stops vertical motion; otherwise gravity of 320
    // applies.
    if (a.groundTile > 1) {
        a.velocityY = 0;
    } else {
        a.accelY = 320;
    }
    if (isKeyHeld(kKeysHorizontal)) {
        walkOrTurn(a);
    } else if (isKeyPressed(kKeysUp)) {
        Actor::s_formSubState = kCast;
        a.velocityX = 0;
        a.velocityY = 0;
        a.setAnim(1);
        a.linkedActor = nullptr;
        a.work1 = a.positionY;
        a.work4 = a.positionX;
        resetSwing();
        a.work5 = 0;
    } else {
        a.velocityX = 0;
    }
    a.moveAndCollide(true, true);
    // Read after moveAndCollide, so the animation follows the tile the player stands on after this
    // frame's move.
    const int32_t terrain = a.groundTile;
    if (terrain == 15 || terrain == 24) {
        a.setAnim(0);
    } else {
        const int32_t walking = isKeyHeld(kKeysHorizontal) ? 5 : 6;
        if (terrain >= 2 && terrain <= 23) {
            a.setAnim(walking);
        } else if (terrain > 23 && a.velocityX != 0) {
            const bool right = a.velocityX > 0;
            const int32_t ahead = right ? a.groundTileRight : a.groundTileLeft;
            const int32_t beside = right ? a.rightWallTile : a.leftWallTile;
            if (ahead <= 23 || (beside >= 2 && beside <= 23)) a.setAnim(walking);
        }
    }
    a.slopeSpeed();
}

void airborne(Actor& a) {
    a.accelY = 512;
    // The frame goes on after landing, so an up press on the same frame still reaches the hook
    // test below and can replace walk with swing.
    if (a.groundTile > 14) {
        Actor::s_formSubState = kWalk;
        a.velocityX = 0;
        a.velocityY = 0;
        a.setAnim(0);
    }
    if ((a.velocityX < 0 && a.blockedLeft) || (a.velocityX > 0 && a.blockedRight)) a.velocityX = 0;
    if (!isKeyPressed(kKeysUp)) return;
    // Hook the ceiling above, if there is one within reach.
    const int32_t previous = a.animationId;
    // The hanging animation and a 3 px lift are applied before measuring, so the anchor distance
    // is taken from the hanging box; both are undone when no anchor is found.
    a.setAnimNow(6);
    a.positionY = isub(a.positionY, 3);
    Arr<int32_t> box = a.updateCollisionBounds();
    a.linkedActor = nullptr;
    const int32_t top = box[1];
    a.work1 = isub(top, a.findAnchorAbove());
    // findAnchorAbove returns 0 when nothing is within reach, which leaves work1 equal to the box
    // top.
    if (a.work1 == top) {
        a.positionY = iadd(a.positionY, 3);
        a.setAnimNow(previous);
        return;
    }
    box = a.collisionBounds;
    a.work4 = a.positionX;
    Actor::s_swingAngle = 0;
    Actor::s_swingSide = 0;
    // The length runs from the anchor to the box centre. For example, an anchor at 40 and a box of
    // 100..160 give a length of 90.
    a.work5 = isub(centreY(box), a.work1);
    Actor::s_formSubState = kSwing;
    a.velocityY = 0;
}

// Pushes the swing by the left or right key; climbs or descends the thread.
void swingKeys(Actor& a) {
    int32_t& angle = Actor::s_swingAngle;
    int32_t& speed = Actor::s_swingSpeed;
    // Pumping the swing with left or right needs a thread longer than 40; shorter threads only
    // climb or descend.
    const bool longThread = a.work5 > 40;
    if (isKeyHeld(kKeysLeft) && longThread) {
        // Left acts only on the positive side while the swing is not moving toward it. The angle
        // is held at no less than 1280 and eased down by 256 per frame. Speed then gains (angle -
        // 15360) / 90; at 1280 that is -14080 / 90 = -156 after truncation.
        if (angle >= 0 && speed <= 0) {
            angle = angle > 1280 ? isub(angle, 256) : 1280;
            speed = iadd(speed, idiv(isub(angle, kSwingLimit), 90));
        }
    } else if (isKeyHeld(kKeysRight) && longThread) {
        if (angle <= 0 && speed >= 0) {
            angle = angle < -1280 ? iadd(angle, 256) : -1280;
            speed = iadd(speed, idiv(iadd(angle, kSwingLimit), 90));
        }
    } else if (isKeyHeld(kKeysUp)) {
        a.work5 = isub(a.work5, 5);
        if (a.work5 < 0) a.work5 = 0;
        // The body is moved directly only while s_swingSide is 0 (hanging still); otherwise
        // pendulumStep's repositioning places it.
        if (Actor::s_swingSide == 0) a.positionY = isub(a.positionY, 5);
        a.setAnim(11);
        if (a.work5 < 20) resetSwing();
        // work3 is 1 while climbing, 2 while descending and 0 otherwise; slopeMoveTest reads it
        // for form 70.
        a.work3 = 1;
    } else if (isKeyHeld(kKeysDown)) {
        a.work5 = iadd(a.work5, 5);
        if (Actor::s_swingSide == 0) a.positionY = iadd(a.positionY, 5);
        a.setAnim(11);
        a.work3 = 2;
    } else {
        a.setAnim(6);
        a.work3 = 0;
    }
}

void pendulumStep(Actor& a) {
    int32_t& angle = Actor::s_swingAngle;
    int32_t& speed = Actor::s_swingSpeed;
    // At rest under the anchor, the body is not repositioned at all.
    if (angle == 0 && speed == 0 && a.positionX == a.work4) return;
    const int32_t d = shr(ineg(angle), 3);
    // Pressing into a wall on the side the angle points to moves the angle one eighth back toward
    // zero and sets speed to that step. For example, 8000 becomes 7000 with speed -1000.
    if ((a.blockedLeft && angle < 0) || (a.blockedRight && angle > 0)) {
        angle = iadd(angle, d);  // a damped rebound off the wall
        speed = d;
    } else if (!(!a.blockedLeft && !a.blockedRight && angle == 0 && speed == 0)) {
        angle = iadd(angle, speed);
        speed = isub(speed, cosDeg(shr(angle, 8)));
    }
    const int32_t side = angle < 1 ? -1 : 1;
    // Crossing the bottom, or the first step after resetSwing when the side is 0, drops one eighth
    // of the speed. For example, 800 becomes 700.
    if (side != Actor::s_swingSide) speed = isub(speed, shr(speed, 3));
    Actor::s_swingSide = side;
    const Arr<int32_t> box = a.updateCollisionBounds();
    // The box centre hangs at the thread end: at angle 0, cosDeg gives 0 and sinDeg gives 256, so
    // x is the anchor x and y is anchor + length + half height.
    a.positionX = iadd(a.work4, shr(imul(a.work5, cosDeg(shr(angle, 8))), 8));
    a.positionY = iadd(iadd(a.work1, shr(imul(a.work5, sinDeg(shr(angle, 8))), 8)), halfHeight(box));
    // The clamp runs after positioning, so this frame's position still uses the unclamped angle.
    if (angle < -kSwingLimit) {
        angle = -kSwingLimit;
        speed = 0;
    } else if (angle > kSwingLimit) {
        angle = kSwingLimit;
        speed = 0;
    }
    // Only a small positive angle with a small non-negative speed counts as settled and stops the
    // swing.
    if (angle >= 0 && angle <= 127 && speed >= 0 && speed <= 127) resetSwing();
}

void swing(Actor& a) {
    // Velocities are zeroed each swing frame, so this call moves nothing and only refreshes the
    // blocked and ground flags that pendulumStep and the tests below read.
    a.moveAndCollide(true, true);
    a.velocityX = 0;
    a.velocityY = 0;
    swingKeys(a);
    pendulumStep(a);
    if (isKeyPressed(kKeysRelease)) {
        const int32_t angle = Actor::s_swingAngle;
        if (Actor::s_swingSide != 0) {
            // The launch speed of 2048 is split by the angle. At 7680, sinDeg gives about 221, so
            // x is about 1768, and cosDeg gives 128, so y is -1024. The x sign follows the angle.
            // When hanging still (side 0), both velocities stay zero and the player simply drops.
            a.velocityX = shr(imul(sinDeg(shr(angle, 8)), 2048), 8);
            a.velocityY = ineg(javaAbs(shr(imul(cosDeg(shr(angle, 8)), 2048), 8)));
            if (angle < 0) a.velocityX = ineg(a.velocityX);
        }
        Actor::s_formSubState = kAirborne;
        a.setAnim(5);
    }
    // This test also runs on a release frame, so landing or clinging can replace the airborne
    // state just set. A thread held by an actor never turns into clinging.
    if ((a.work5 > 10 && !a.hitCeiling) || a.linkedActor) {
        if (a.groundTile >= 15) {
            Actor::s_formSubState = kWalk;
            a.velocityX = 0;
            a.velocityY = 0;
            a.setAnim(0);
            a.linkedActor = nullptr;
        }
        return;
    }
    // A short thread: cling to the ceiling.
    a.setAnimNow(9);
    // Clinging keeps the body at the anchor height with a zero-length thread.
    a.positionY = a.work1;
    a.work5 = 0;
    resetSwing();
    Actor::s_formSubState = kCling;
    a.linkedActor = nullptr;
}

void cling(Actor& a) {
    // With no ceiling code above 14 over the head, the player falls.
    if (a.tileAbove() <= 14) {
        Actor::s_formSubState = kAirborne;
        a.setAnim(6);
        return;
    }
    // The anchor follows the body each frame, so a drop starts from wherever the player clings.
    a.work4 = a.positionX;
    a.work1 = a.positionY;
    if (isKeyPressed(kKeysDown)) {
        // Drop on a thread of 20 px.
        a.setAnimNow(6);
        const Arr<int32_t> box = a.updateCollisionBounds();
        a.work5 = 20;
        // Placing the body at anchor + 20 + half height matches the position pendulumStep gives a
        // 20 px thread at angle 0.
        a.positionY = iadd(iadd(halfHeight(box), 20), a.work1);
        Actor::s_swingAngle = 0;
        Actor::s_swingSpeed = 0;
        Actor::s_formSubState = kSwing;
        a.velocityX = 0;
        a.velocityY = 0;
    } else if (!isKeyHeld(kKeysHorizontal)) {
        a.velocityX = 0;
    } else if (isKeyHeld(kKeysLeft)) {
        if (a.facingLeft) {
            // Moving along the ceiling needs a ceiling code of 15 or more above the next spot;
            // otherwise the player stops there.
            a.velocityX = a.tileAboveLeft() >= 15 ? -kWalkSpeed : 0;
        } else {
            a.facingLeft = true;
        }
    } else if (!a.facingLeft) {
        a.velocityX = a.tileAboveRight() >= 15 ? kWalkSpeed : 0;
    } else {
        a.facingLeft = false;
    }
}

void cast(Actor& a) {
    if (a.animationId == 1 && a.isAnimEnded()) a.setAnim(6);
    a.work5 = iadd(a.work5, kCastStep);
    // Called every frame, so it can also set or clear linkedActor while the thread grows.
    const int32_t anchor = a.findAnchorAbove();
    const Arr<int32_t> box = a.collisionBounds;
    if (anchor < 1) {
        a.work1 = isub(centreY(box), a.work5);
        if (a.work5 > kCastReach) {
            Actor::s_formSubState = kWalk;
            a.setAnimNow(0);
        }
    } else if (a.work5 < anchor) {
        // An anchor beyond the current length leaves the tip 1 px short and keeps extending.
        a.work1 = isub(isub(centreY(box), a.work5), 1);
    } else {
        // When the thread reaches the anchor, the body rises 20 px so its centre sits exactly at
        // the thread end. For a box of 100..160 and an anchor at 40: work1 = 60, length = 30 + 40
        // - 20 = 50, and the centre is 130 - 20 = 110 = 60 + 50.
        a.work1 = isub(box[1], anchor);
        a.work5 = isub(iadd(halfHeight(box), anchor), 20);
        a.positionY = isub(a.positionY, 20);
        a.updateCollisionBounds();
        Actor::s_formSubState = kSwing;
        resetSwing();
    }
}

}  // namespace

void Actor::updateFormType70() {
    // While carried, the form is dropped back to state 0, which restores the player's own sheet
    // and resets the sub-state.
    if (isHeld) {
        setPlayerState(0);
        return;
    }
    switch (s_formSubState) {
        case kWalk: walk(*this); break;
        case kAirborne: airborne(*this); break;
        case kSwing: swing(*this); break;
        case kCling: cling(*this); break;
        case kCast: cast(*this); break;
        default: break;
    }
}

// Returns the distance in px from the box top up to the nearest anchor, or 0 when there is none.
// When a type-33 actor is nearer than any tile, linkedActor is set to it.
int32_t Actor::findAnchorAbove() {
    const Arr<int32_t> box = updateCollisionBounds();
    const int32_t top = box[1];
    int32_t actorDistance = std::numeric_limits<int32_t>::max();
    Ref<Actor> nearest;
    for (int32_t i = isub(Game::s_paintListCount, 1); i >= 0; --i) {
        const Ref<Actor> a = Game::s_paintList[i];
        if (!a || a.get() == this || a->type != 33) continue;
        const Arr<int32_t> other = a->updateCollisionBounds();
        // Only type-33 actors whose x span covers positionX and whose bottom lies above the box
        // top count, so each distance is at least 1.
        if (other.isNull() || other[0] > positionX || positionX > other[2] || other[3] >= top) continue;
        const int32_t distance = isub(top, other[3]);
        if (distance < actorDistance) {
            actorDistance = distance;
            nearest = a;
        }
    }
    // This link is provisional; it is cleared below when a tile is as near or nearer.
    if (nearest) linkedActor = nearest;
    const int32_t column = idiv(positionX, 20);
    const int32_t firstRow = isub(idiv(top, 20), 1);
    // d starts as the distance from the top up to the bottom of the row above. For a top of 105
    // that is 5, so a solid cell in row 4 gives an anchor at y 100, and each row further up adds
    // 20.
    int32_t d = irem(top, 20);
    bool solid = false;
    for (int32_t k = 0; k < kAnchorRows; ++k) {
        if (getCollisionCell(column, isub(firstRow, k)) > 14) {
            solid = true;
            break;
        }
        d = iadd(d, 20);
    }
    // Ties go to the tile. When no cell is solid, any actor nearer than the full scan depth still
    // wins; otherwise 0 is returned.
    if (actorDistance >= d) {
        linkedActor = nullptr;
        return solid ? d : 0;
    }
    return actorDistance;
}

}  // namespace dkv
