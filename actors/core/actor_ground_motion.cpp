// Ground motion on top of the tile probes: walking along flat ground and
// slopes, stopping at or walking off ledges, landing, starting a jump or a
// fall, snapping to a tile row or down to the floor, and stopping. Velocities
// are in 1/256 px per tick; update adds the accelerations once and clears
// them, so airborne code sets the gravity (accelY 320) again every tick.
#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/tile_layers.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

constexpr int32_t kGravity = 320;
constexpr int32_t kStateAirborne = 1;
constexpr int32_t kStateStagger = 2;

}  // namespace

void Actor::applyGroundMotion(bool walkOff) {
    if (!isPlayer()) moveAndCollide(true, true);
    if (isSlopeCode(groundTile)) {
        slopeSpeed();
    } else {
        if (velocityY > 0 && groundTile >= 15 && !standingOn.isNull()) snapToTileRow();
        slopeSpeed();
        const bool atLedge = (velocityX < 0 && groundTileLeft < 15) || (velocityX > 0 && groundTileRight < 15);
        if (atLedge && standingOn.isNull()) {
            if (!walkOff) {
                velocityX = 0;  // stops at the edge
            } else if (!onGround) {
                jumpKeepAnim(velocityY);  // falls on with its vertical speed
            }
        }
    }
    if (velocityY == 0 && !onGround && standingOn.isNull()) jumpKeepAnim(0);
}

// Downhill the actor follows the slope; uphill the collision lifts it, and
// only type 70 also gets the upward speed.
int32_t Actor::slopeSpeed() {
    int32_t vy;
    switch (groundTile) {
        case 18:
        case 19: vy = shr(velocityX, 1); break;
        case 20:
        case 21: vy = shr(ineg(velocityX), 1); break;
        case 16: vy = velocityX; break;
        case 17: vy = ineg(velocityX); break;
        default: return velocityY;
    }
    if (vy < 0 && type != 70) vy = 0;
    velocityY = vy;
    return velocityY;
}

void Actor::stopFall() {
    if (groundTile > 23 && velocityY > 0) {
        accelY = 0;
        velocityY = 0;
    }
}

void Actor::snapToTileRow() {
    const int32_t r = imul(idiv(iadd(collisionBounds[3], 1), 20), 20);
    positionY = isub(r, 1);  // the feet on the last pixel row above the ground row
    // Ground that can be passed, with a solid cell below that carries the actor.
    if (groundTile < 24 && groundTile != 15 && underGroundTile >= 24) positionY = iadd(r, 19);
    velocityX = 0;
    velocityY = 0;
}

// The probe sees ground only while the actor moves down, hence the temporary
// velocityY. In levels of kind 2 the cells below the map read free: once
// the ground row is the map's bottom row and still no ground was found, the
// search stops and the actor stays where it was.
void Actor::snapToFloor() {
    const int32_t startY = positionY;
    const bool openBelow = Game::s_levelKinds[Game::levelIndex] == 2;
    velocityY = 256;
    moveAndCollide(false, true);
    velocityY = 0;
    while (!onGround) {
        if (openBelow && idiv(iadd(collisionBounds[3], 1), 20) >= isub(Game::s_mapHeight, 1)) {
            positionY = startY;
            updateCollisionBounds();
            return;
        }
        // Below the map's last row there is no floor to find: the object
        // stays at its record's position (the search would otherwise run
        // until the coordinate wraps).
        if (idiv(positionY, 20) > Game::s_mapHeight) {
            positionY = startY;
            updateCollisionBounds();
            return;
        }
        positionY = iadd(positionY, 20);
        velocityY = 256;
        moveAndCollide(false, true);
        velocityY = 0;
    }
}

void Actor::jump(int32_t vy) {
    setAnimAligned(7, 32);
    velocityY = vy;
    accelY = kGravity;
}

void Actor::jumpKeepAnim(int32_t vy) {
    if (!isPlayer()) setAnimAligned(animationId, 32);
    velocityY = vy;
    accelY = kGravity;
    if (type != 11 && !isPlayer() && state != kStateStagger) setStateNow(kStateAirborne);
}

void Actor::stopMotion() {
    velocityX = 0;
    velocityY = 0;
    accelX = 0;
    accelY = 0;
}

void Actor::setVyLevelKind2(int32_t value) {
    if (Game::s_levelKinds[Game::levelIndex] == 2) velocityY = iadd(s_levelKind2VyOffset, value);
}

void Actor::checkStandOn(const Ref<Actor>& actor) {
    if (actor.isNull() || actor == s_playerPlatform) return;
    const Arr<int32_t> box = actor->collisionBounds;
    const int32_t x = Game::player->positionX;
    if (box[0] <= x && x <= box[2]) s_playerPlatform = actor;
}

}  // namespace dkv
