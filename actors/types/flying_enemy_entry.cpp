// Entry actions of the flying enemy (type 2) and of its shot (type 19): the
// animation, timers and flight that each state starts with. The per-tick
// rules are in flying_enemies.cpp.
#include "actors/core/actor.h"
#include "actors/core/state_entry_patterns.h"
#include "actors/types/shared_steps.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_statics.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

// A positive k means the way the actor faces, and a negative k means behind it.
int32_t ahead(const Actor& a, int32_t k) { return a.facingLeft ? ineg(k) : k; }

// Velocity toward the point (dx, dy) away at `speed`; zero at distance 0.
void flyToward(Actor& a, int32_t dx, int32_t dy, int32_t speed) {
    const int32_t d = approxDistance(dx, dy);
    // travelDistance keeps the distance to the aim point.
    a.travelDistance = d;
    setVelocityToward(a, dx, dy, d, speed);
}

// Row 126 (and the end of row 114): let the held bomb go.
void releaseBomb(Actor& a) {
    const Ref<Actor>& carried = a.attachedActor;
    // The bomb is thrown only while it is still held in state 101; otherwise nothing changes.
    if (carried && carried->state == 101) {
        a.setAnim(6);
        a.throwHeldType16(0, 0);
        a.stopMotion();
    }
}

// Row 114: the bomber drops toward the ground measured with its attack box
// (a longer reach than its body); touching ground or a wall ends the drop in
// state 112, else the bomb is let go.
bool enterBombDrop(Actor& a) {
    Arr<int32_t> body = a.collisionBounds;
    const Arr<int32_t> reach = a.attackBounds;
    // s_focusClamp is scratch storage holding the body box during the move; collideTracked also
    // writes it.
    Arr<int32_t> saved = Actor::s_focusClamp;
    if (body && reach && saved) {
        for (int32_t k = 0; k < 4; ++k) saved[k] = body[k];
        // For this one move the body box takes the attack box's values, so ground and walls are
        // found at the longer reach. The original values are written back afterwards.
        for (int32_t k = 0; k < 4; ++k) body[k] = reach[k];
        a.moveAndCollide(true, false);
        for (int32_t k = 0; k < 4; ++k) body[k] = saved[k];
    } else {
        a.moveAndCollide(true, false);
    }
    // Hitting ground or a wall sends the bomber straight to state 112 and returns false. Otherwise
    // the bomb is let go and the result is true.
    if (a.onGround || a.blockedLeft || a.blockedRight) {
        a.setState(112, true);
        return false;
    }
    releaseBomb(a);
    return true;
}

}  // namespace

bool enterStateType2(Actor& a, int32_t newState) {
    Ref<Actor> player = Game::player;
    switch (newState) {
        case 2: {
            const int32_t v = a.getVariant();
            // Variants 0 and 1 pass 7 to enterStagger; all others pass 8.
            enterStagger(a, v != 0 && v != 1 ? 8 : 7);
            break;
        }
        case 3:
        case 9:
            spawnHurtSpark(a, 0, -5);
            break;
        case 101:
            a.setAnim(2);
            break;
        case 102:
            a.setAnim(4);
            a.stopMotion();
            break;
        case 103:
            a.setAnim(2);
            a.timerA = 500;
            break;
        case 104: {
            a.facePlayerExact();
            a.setAnim(0);
            a.stopMotion();
            // Within 10240 (40 px) the flyer backs away at 1024. Up to 20480 (80 px) it closes in
            // at 512, and beyond that at 1024.
            const int32_t d = a.distanceXToPlayer();
            if (d < 10240) {
                a.velocityX = ineg(a.signTowardPlayerX(1024));
            } else if (d <= 20480) {
                a.velocityX = a.signTowardPlayerX(512);
            } else {
                a.velocityX = a.signTowardPlayerX(1024);
            }
            a.timerA = 400;
            break;
        }
        case 105:
            a.facePlayerExact();
            a.setAnim(0);
            a.stopMotion();
            break;
        case 106:
            a.facePlayerExact();
            a.setAnim(2);
            a.timerA = 700;
            player.checked();
            // The player's fixed position at windup becomes the dive target: x goes in work4 and y
            // in work2.
            a.work4 = player->fixedX;
            a.work2 = player->fixedY;
            a.stopMotion();
            break;
        case 107:
            a.setAnim(5);
            a.timerA = 600;
            // The dive speed is the offset times 50/600. Example: an x offset of 12000 gives 1000.
            a.velocityX = idiv(imul(isub(a.work4, a.fixedX), 50), 600);
            a.velocityY = idiv(imul(isub(a.work2, a.fixedY), 50), 600);
            // The height at dive start is the hover line that state 108 climbs back to.
            a.targetY = a.positionY;
            break;
        case 108:
            a.facePlayerExact();
            a.setAnim(2);
            a.timerA = 1000;
            // The pull back equals the fixed offset to the line divided by 200, truncated. A 40 px
            // deep dive (offset -10240) gives -51; a dive under 1 px deep gives 0.
            a.valueAg = idiv(imul(isub(imul(a.targetY, 256), a.fixedY), 5000), 1000000);
            a.velocityY = 0;
            break;
        case 109:
            a.setAnim(0);
            a.timerA = 500;
            // The flyer snaps exactly onto the hover line, ending the climb without overshoot.
            a.positionY = a.targetY;
            a.velocityY = 0;
            a.valueAg = 0;
            break;
        case 110:
            a.setAnim(0);
            a.timerA = 3000;
            break;
        case 111:
            a.setAnim(6);
            break;
        case 112:
            a.setAnim(1);
            a.timerA = 500;
            break;
        case 113:
            a.setAnim(3);
            a.stopMotion();
            a.timerA = 800;
            break;
        case 114:
            return enterBombDrop(a);
        case 126:
            releaseBomb(a);
            break;
        case 115:
            a.setAnim(6);
            a.timerA = 2000;
            a.stopMotion();
            break;
        case 116:
            enterPatrol(a, 3);
            break;
        case 117:
            a.setAnim(1);
            a.facePlayer();
            a.stopMotion();
            break;
        case 118: {
            a.setAnim(3);
            a.timerA = 1700;
            player.checked();
            const int32_t dx = isub(a.fixedX, player->fixedX);
            const int32_t dy = isub(a.fixedY, player->fixedY);
            const int32_t d = approxDistance(dx, dy);
            a.travelDistance = d;
            // With a zero distance, all three stored values stay 0, so bounceInZone's guard skips
            // the division.
            if (d == 0) {
                a.work2 = 0;
                a.work5 = 0;
                a.work3 = 0;
            } else {
                // work2 and work5 are the flyer's offset from the player, and work3 is their
                // approximate length.
                a.work2 = dx;
                a.work5 = dy;
                a.work3 = d;
            }
            break;
        }
        case 119:
            a.setAnimNow(2);
            // The speed is 3072 when direction is 4, and -3072 otherwise.
            a.velocityY = a.direction == 4 ? 3072 : -3072;
            break;
        case 120:
        case 125:
            a.stopMotion();
            a.timerA = 500;
            break;
        case 121:
            a.setAnim(16);
            // Clearing flagFx arms state 121 for a single shot.
            a.flagFx = false;
            a.timerA = 600;
            break;
        case 122:
            a.setAnim(2);
            a.timerA = 400;
            break;
        case 123:
            a.velocityX = ineg(ahead(a, 3072));
            break;
        case 124:
            a.setAnimNow(3);
            a.velocityX = a.direction == 1 ? 1536 : -1536;
            if (!a.attachedActor) {
                a.spawnHeldType16(a.signTowardPlayerX(3), 6);
                // s_lastCreated is read as the bomb just spawned, so that it scrolls with the view
                // like its carrier.
                Ref<Actor> bomb = Actor::s_lastCreated;
                if (bomb) bomb->autoScrolls = true;
            }
            break;
        case 127:
            a.timerA = 400;
            break;
        case 128:
            a.velocityX = ahead(a, 2560);
            break;
        case 129:
            a.setAnimNow(2);
            a.velocityY = a.direction == 4 ? 1024 : -1024;
            break;
        case 130:
            a.stopMotion();
            break;
        case 131:
            a.setAnimNow(5);
            a.facePlayer();
            player.checked();
            flyToward(a, isub(player->boxCenterX, a.positionX), isub(player->boxCenterY, a.positionY), 2560);
            break;
        case 132:
            a.timerA = 1500;
            break;
        case 133:
            // The flyer turns around and climbs away at 384 on both axes.
            a.facingLeft = !a.facingLeft;
            a.velocityX = ahead(a, 384);
            a.velocityY = -384;
            break;
        case 134:
            a.setAnimNow(2);
            a.velocityX = a.direction == 1 ? 1536 : -1536;
            a.timerA = 2000;
            break;
        case 135:
            a.setAnimNow(2);
            a.targetX = a.positionX;
            // The current point anchors the wave that state 135 flies.
            a.targetY = a.positionY;
            a.timerA = 2000;
            break;
        case 136:
        case 138:
            a.setAnimNow(2);
            break;
        case 137:
        case 139:
            a.setAnimNow(4);
            break;
        case 200:
            a.setAnim(2);
            a.stopMotion();
            a.timerA = 500;
            break;
        default:
            break;
    }
    return true;
}

bool enterStateType19(Actor& a, int32_t newState) {
    // The shot flies at 3584 in the direction the shooter faced.
    if (newState == 101) a.velocityX = ahead(a, 3584);
    return true;
}

}  // namespace dkv
