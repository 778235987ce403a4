// Carried bombs (type 16): held in an enemy's hands, thrown on a ballistic
// arc with bounces, lying on the ground with a fuse, batted away by the
// player, and the explosion that hurts the player and every vulnerable actor
// it touches. The same flight routine moves other thrown bodies.
#include "actors/core/actor.h"
#include "actors/types/shared_steps.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

// Size in pixels of one collision cell; pixel positions are divided by it to index the collision
// grid, and the grid math below assumes exactly 20 (see the 21 in the head bump).
constexpr int32_t kCell = 20;

// The bomb of `holder` when it is a held bomb, else null.
Ref<Actor> heldBomb(Actor& holder) {
    // Only a bomb still in state 101 counts, so once it is thrown (102) or exploding (105), a
    // second throw or drop finds nothing and does nothing.
    const Ref<Actor>& b = holder.attachedActor;
    if (b && b->type == 16 && b->state == 101) return b;
    return Ref<Actor>();
}

bool bodiesOverlap(const Ref<Actor>& a, Actor& b) {
    return Actor::rectsOverlap(a->collisionBounds, b.collisionBounds);
}

// How far a body resting in a ground cell of `tile` at x offset `o` in the
// cell stands above the cell's bottom line (the slope shapes 16..21).
int32_t slopeLift(int32_t tile, int32_t o) {
    const int32_t t = shr(o, 1);
    switch (tile) {
        case 16: return ineg(o);
        case 17: return isub(o, 20);
        case 18: return ineg(t);
        case 19: return isub(ineg(t), 10);
        case 20: return isub(t, 20);
        case 21: return isub(t, 10);
        default: return 0;
    }
}

}  // namespace

bool enterStateType16(Actor& a, int32_t newState) {
    // States: 102 thrown with a fuse of 800, 103 lying with 3000, 104 batted upward at 3328, 105
    // exploding. Other states keep the current animation and values. The result is always true.
    switch (newState) {
        case 102:
            a.setAnim(1);
            a.timerA = 800;
            break;
        case 103:
            a.setAnim(2);
            a.timerA = 3000;
            break;
        case 104:
            a.setAnim(2);
            a.velocityX = ineg(a.signTowardPlayerX(3328));
            a.velocityY = -3328;
            break;
        case 105:
            a.setAnimNow(3);
            a.stopMotion();
            break;
        default:
            break;
    }
    return true;
}

void Actor::spawnHeldType16(int32_t dx, int32_t dy) {
    Ref<Actor> bomb = createActor(16, 3, 0, 0, 0, 101, false);
    bomb.checked();
    bomb->setStateNow(101);
    attachActor(bomb);
    placeRelative(bomb, dx, dy);
    // The holder stops being always active and the bomb takes the flag over, so the bomb keeps
    // updating on its own while it is carried.
    flags &= ~kFlagAlwaysActive;
    bomb->flags |= kFlagAlwaysActive;
}

void Actor::throwHeldType16(int32_t vx, int32_t vy) {
    Ref<Actor> bomb = heldBomb(*this);
    if (!bomb) return;
    bomb->setStateNow(102);
    // stopMotion runs before the new velocities are set, so it cannot wipe out the throw.
    bomb->stopMotion();
    bomb->velocityX = vx;
    bomb->velocityY = vy;
    bomb->flags |= kFlagAlwaysActive;
    // Releasing the attachment makes heldBomb return null, so the bomb cannot be thrown or dropped
    // twice.
    attachActor(Ref<Actor>());
}

void Actor::dropHeldType16() {
    Ref<Actor> bomb = heldBomb(*this);
    if (!bomb) return;
    bomb->setStateNow(105);
}

void Actor::updateType16() {
    Ref<Actor> self(kShare, this);  // the explosion's end removes the bomb
    Ref<Actor> player = Game::player;
    switch (state) {
        case 102:
            tickTimerA();
            applyThrowMotion();
            if (player && bodiesOverlap(player, *this)) {
                setStateNow(105);
            } else if (timerA <= 0 && player && rectsOverlap(player->attackBounds, collisionBounds)) {
                setStateNow(104);
            }
            break;
        case 103:
            if (tickTimerAToState(105)) break;
            if (player && bodiesOverlap(player, *this)) {
                setStateNow(105);
            } else if (player && rectsOverlap(player->attackBounds, collisionBounds)) {
                setStateNow(104);
            }
            break;
        case 104:
            accelX = facingLeft ? 32 : -32;
            // Gravity is only added while the vertical speed is under 3584 in either direction.
            if (javaAbs(velocityY) < 3584) accelY = 512;
            checkLanded();
            break;
        case 105:
            if (isAnimEnded()) {
                // The removal ends this tick, so the contact reaction below is skipped.
                spawnFromType16(1000);
                return;
            }
            // Contact damage of 15 is dealt on every tick the player overlaps the explosion.
            if (player && bodiesOverlap(player, *this)) player->onHit(4, 15, 0, self);
            checkLanded();
            break;
        default:
            break;
    }
    reactToContactLevelKind3();
}

void Actor::applyThrowMotion() {
    accelX = facingLeft ? 32 : -32;
    if (velocityY >= 3584) {
        velocityY = 3584;
    } else {
        accelY = 512;
    }
    if (facingLeft ? velocityX > 0 : velocityX < 0) velocityX = 0;
    // Bounce off a wall at half speed: vx 1000 blocked on the right becomes -500. The facing flips
    // as well, so the drag follows the new direction.
    if ((velocityX > 0 && blockedRight) || (velocityX < 0 && blockedLeft)) {
        facingLeft = !facingLeft;
        velocityX = ineg(idiv(velocityX, 2));
    }
    moveAndCollide(true, false);
    if (velocityY < 0) {
        if (headTile >= 24) {
            // Pushes the body down below the ceiling cell: with the top edge at 45, positionY
            // grows by 21 - 5 = 16.
            positionY = iadd(positionY, isub(21, irem(collisionBounds[1], kCell)));
            velocityY = ineg(idiv(velocityY, 2));
        }
        return;
    }
    int32_t c = getCollisionCell(idiv(positionX, kCell), idiv(positionY, kCell));
    if (levelKind() == 3 && positionY >= Game::s_levelPixelHeight) c = 0;
    // Cells below 15 count as open air, so the body keeps falling.
    if (c < 15) return;
    const Arr<int32_t> box = updateCollisionBounds();
    // Snaps to the last pixel row of the cell row holding box[3] + 1: with box[3] = 57 the result
    // is 58/20*20 - 1 = 39.
    positionY = isub(imul(idiv(iadd(box[3], 1), kCell), kCell), 1);
    // Up out of solid cells, but never above the map's top row.
    while (positionY >= kCell && getCollisionCell(idiv(positionX, kCell), idiv(positionY, kCell)) >= 24) {
        positionY = isub(positionY, kCell);
    }
    const auto settle = [this]() {
        stopMotion();
        onGround = true;
        if (type != 1) setStateNow(103);
    };
    // A hard landing (vy over 2048) bounces back at half speed. A slow one settles. Any other
    // landing keeps its vx and has its vy cleared, and may settle through the check below.
    if (velocityY > 2048) {
        velocityY = ineg(idiv(velocityY, 2));
    } else if (octagonDistance(velocityX, velocityY) < 1280) {
        settle();
    } else {
        velocityY = 0;
    }
    if (octagonDistance(velocityX, velocityY) < 1280) {
        positionY = isub(positionY, slopeLift(groundTile, irem(positionX, kCell)));
        settle();
    }
}

void Actor::checkLanded() {
    if (state != 105) {
        moveAndCollide(true, false);
        // Any solid tile, at 24 or above, touched in flight sets the bomb off at once.
        if (headTile >= 24 || groundTile >= 24 || leftWallTile >= 24 || rightWallTile >= 24) {
            const int32_t b = collideTiles();
            if (velocityY >= 0 && groundTile >= 15) positionY = isub(positionY, b);
            setStateNow(105);
        }
    }
    const int32_t count = Game::s_updateListCount;
    for (int32_t i = 0; i < count; ++i) {
        Ref<Actor> p = Game::s_updateList[i];
        if (!p || (p->flags & kFlagDormant) != 0) continue;
        // Actors that are dormant or in state 3, 5, 6 or 7 are skipped.
        if (p->state == 3 || p->state == 5 || p->state == 6 || p->state == 7) continue;
        const bool touching = p->collisionBounds && bodiesOverlap(p, *this);
        if (!touching) continue;
        if (p->isVulnerable()) {
            // Each vulnerable actor touched takes 500 damage. The loop also runs during the
            // explosion (state 105), so contact keeps counting.
            p->takeDamage(500, true);
            if (state != 105) setStateNow(105);
        } else if (p->type == 79) {
            p->checkCellGrid(collisionBounds, false, 79);
            if (state != 105) setStateNow(105);
        } else if (p->type == 45 && p->animationId == 7) {
            p->setRectTiles(p->collisionBounds, true);
            p->state = 100;
        }
    }
}

void Actor::spawnFromType16(int32_t holderDelay) {
    Ref<Actor> self(kShare, this);
    Ref<Actor> holder = findLinkedActor(self);
    s_lastCreated = holder;
    if (holder) {
        // The holder gets holderDelay in timerB and loses its attachment, so it is free to take a
        // new bomb.
        holder->timerB = holderDelay;
        holder->attachedActor = nullptr;
    }
    removeActor(self);
}

void Actor::detachFollowerAndRemove() {
    Ref<Actor> self(kShare, this);
    Ref<Actor> holder = findLinkedActor(self);
    s_lastCreated = holder;
    if (holder) holder->attachedActor = nullptr;
    // The follower is released from its attached flag before this actor goes away.
    if (attachedActor) attachedActor->flags &= ~kFlagAttached;
    removeActor(self);
}

}  // namespace dkv
