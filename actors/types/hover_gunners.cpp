// The hover gunner (type 92) and its shot (type -41), and the portal grabber
// (type 99) with its portal (type -50). The gunner floats and fires: variant
// 0 straight ahead at a fixed pace, variant 1 also backs away from a close
// player, variant 2 hovers after the player inside the camera region and
// fires aimed shots. The grabber sinks into a portal, comes out behind the
// player and holds it until the player breaks free with the attack keys.
// Neither deals contact damage.
#include <algorithm>

#include "actors/core/actor.h"
#include "actors/types/shared_steps.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

constexpr int32_t kAttackKeys = 0x10020;

// Horizontal distance to the player in px.
int32_t pixelsToPlayerX(const Actor& a) {
    // Without a player the distance is the largest int32, so every "within 80 px" or "within 200
    // px" test below fails. Positions are fixed point with 8 fraction bits, so a fixed difference
    // of 25600 becomes 100 px.
    const Ref<Actor>& player = Game::player;
    if (!player) return 0x7fffffff;
    return shr(javaAbs(isub(player->fixedX, a.fixedX)), 8);
}

// The gunner's shot: 10 px ahead (mirrored when facing left) and 10 px up,
// always updated, carrying the gunner's shot damage. It is held by the
// gunner until the firing animation ends.
Ref<Actor> makeShot(Actor& gunner) {
    Ref<Actor> shot = gunner.createActor(-41, 15, 0, gunner.facingLeft ? -10 : 10, -10, 302, false);
    gunner.attachedActor = shot;
    if (shot) {
        // The flag keeps the shot updating however far it is from the view.
        shot->flags |= Actor::kFlagAlwaysActive;
        // work4 carries the damage that updateTypeNeg41 passes to the player's onHit on contact.
        shot->work4 = gunner.getStat(1);
    }
    return shot;
}

void dropHeldShot(Actor& gunner) {
    // The link is cleared before the removal. The gunner calls this on its death and whenever
    // checkPlayerHit reports a hit, so a shot that was not yet fired disappears with it.
    Ref<Actor> shot = gunner.attachedActor;
    gunner.attachedActor.reset();
    if (shot) removeActor(shot);
}

// The bob of the hovering gunner around its hover line: 5 px over a 1000-ms
// cycle of timerB.
void bob(Actor& a) {
    // timerB wraps by 1000 once it reaches zero or below, so the angle below stays within one
    // turn.
    if (a.timerB <= 0) a.timerB = iadd(a.timerB, 1000);
    // The angle is timerB * 360 / 1000 degrees, and the cosine is scaled by 5 and shifted by 8
    // around the hover line work1. At timerB 250 the angle is 90 and the cosine is 0, so the
    // gunner sits exactly on work1.
    a.positionY = iadd(a.work1, shr(imul(cosDeg(idiv(imul(a.timerB, 360), 1000)), 5), 8));
}

// The portal follows the grabber: same place, same facing.
void placePortal(Actor& grabber) {
    const Ref<Actor>& portal = grabber.attachedActor;
    if (!portal) return;
    portal->positionX = grabber.positionX;
    portal->positionY = grabber.positionY;
    portal->facingLeft = grabber.facingLeft;
}

// Row 102 of the grabber (also the end of row 106): it sinks into its
// portal, which is made on first use.
void openPortal(Actor& a) {
    // Inside the portal the grabber is neither solid nor marked with flagP. State 0 and state 105
    // set both again.
    a.solid = false;
    a.flagP = false;
    a.setAnim(0);
    if (!a.attachedActor) {
        // The portal is type -50 on sheet 17 with animation 72, one layer above the grabber. It is
        // made disabled.
        a.attachedActor = a.createActor(-50, 17, 72, 0, 0, iadd(a.layer, 1), a.facingLeft);
        const Ref<Actor>& portal = a.attachedActor;
        if (portal) portal->flags |= Actor::kFlagDisabled;
    } else {
        // On later trips the same portal is restarted with animation 72 at the grabber, and it is
        // shown again.
        const Ref<Actor> portal = a.attachedActor;
        portal->setAnim(72);
        portal->facingLeft = a.facingLeft;
        portal->positionX = a.positionX;
        portal->positionY = a.positionY;
        portal->flags &= ~Actor::kFlagHidden;
    }
    // The grabber stays hidden until state 103 or state 0 shows it.
    a.flags |= Actor::kFlagHidden;
}

// ---- the free-place search of type99ProbeAhead ----

// Scans column `col` up from row `from` to row `to` (inclusive) for three
// consecutive cells below 15; returns the row of the third, or -1.
int32_t scanUp(int32_t col, int32_t from, int32_t to) {
    int32_t run = 0;
    // Rows count downward, so decreasing the row walks up the column. A run of three cells below
    // 15 at rows 10, 9 and 8, starting at row 10, returns 8. A cell of 15 or more resets the run.
    for (int32_t row = from; row >= to; --row) {
        if (getCollisionCell(col, row) < 15) {
            if (++run == 3) return row;
        } else {
            run = 0;
        }
    }
    return -1;
}

struct Spot {
    int32_t col = 0;
    int32_t row = -1;
    bool lower = false;  // found by the lower scan
    bool found() const { return row >= 0; }
};

// The column is first searched from the player's row up to the top row. Only if nothing is found
// is it searched from the bottom row up to the row just under the player's, and such a hit is
// marked as lower.
Spot scanColumn(int32_t col, int32_t r0, int32_t rt, int32_t rb) {
    Spot s;
    s.col = col;
    s.row = scanUp(col, r0, rt);
    if (s.found()) return s;
    s.row = scanUp(col, rb, iadd(r0, 1));
    s.lower = s.found();
    return s;
}

void standAt(Actor& a, const Spot& s) {
    // Cells are 20 px wide. Column 7, row 4 gives x 150 and y 100, the bottom of the topmost free
    // cell, and snapToFloor settles the grabber from there.
    a.positionX = iadd(imul(s.col, 20), 10);
    a.positionY = iadd(imul(s.row, 20), 20);
    a.snapToFloor();
}

}  // namespace

// ---- type 92 ----

bool enterStateType92(Actor& a, int32_t newState) {
    switch (newState) {
        case 0: a.flags &= ~Actor::kFlagHidden; break;
        case 2: a.setAnim(3); break;
        // State 9 is the same death as state 3. The update passes it on to respawn as the valuable
        // one.
        case 3:
        case 9: a.setAnim(4); break;
        case 102: a.setAnim(5); break;
        case 103:
            // This is the firing pace: state 103 counts timerA down and returns to 101 when it
            // runs out.
            a.timerA = 2000;
            a.setAnim(1);
            break;
        case 104:
            a.setAnim(3);
            // Variant 1 backs away from a close player at 512 per step.
            a.velocityX = ineg(a.signTowardPlayerX(512));
            break;
        case 105: a.velocityX = a.stepTowardPlayerX(1792); break;
        case 106: {
            a.setAnim(1);
            a.timerA = 2000;
            // work4 holds the sign opposite to the flight. Once the recorded player x (work2) lies
            // behind the gunner, the sign of work2 minus fixedX equals work4. timerA keeps running
            // into state 105, which fires only when it is spent.
            a.velocityX = a.signTowardPlayerX(1792);
            a.work4 = a.velocityX > 0 ? -1 : 1;
            const Ref<Actor>& player = Game::player;
            player.checked();
            a.work2 = player->fixedX;
            break;
        }
        default: break;
    }
    return true;
}

void Actor::updateType92() {
    Ref<Actor> self(kShare, this);  // respawn and removals
    const int32_t v = variantCode;  // the raw record value, not getVariant
    const int32_t dx = pixelsToPlayerX(*this);
    const Ref<Actor> player = Game::player;
    switch (state) {
        case 0:
            // The gunner wakes only when the player touches its zone. Its travel limits are then
            // set 20 px inside the left and right edges of the focus actor's rectangle.
            if (zoneBounds && playerTouches(zoneBounds)) {
                const Ref<Actor>& region = Game::s_focusActor;
                if (region && region->collisionBounds) {
                    leftBound = iadd(region->collisionBounds[0], 20);
                    rightBound = isub(region->collisionBounds[2], 20);
                }
                if (v == 2) {
                    setStateNow(105);
                    // timerB 0 starts the bob, and work1 records the hover line that bob swings
                    // around.
                    timerB = 0;
                    work1 = positionY;
                } else {
                    setStateNow(101);
                }
            }
            break;
        case 2:
            // After a hit, variant 2 goes back to hovering in state 106 and the others go back to
            // their pause in state 103.
            animEndToState(v == 2 ? 106 : 103);
            break;
        case 3:
        case 9: {
            const bool valuable = state == 9;
            dropHeldShot(*this);
            if (isAnimEnded()) respawn(true, valuable);
            break;
        }
        case 101: {
            if (v == 1 && dx <= 80) setStateNow(104);
            if (!player) break;
            const int32_t dy = isub(player->positionY, positionY);
            // The shot is fired when the player is within 200 px horizontally and between 19 px
            // above and 59 px below the gunner.
            if (dx <= 200 && dy >= -19 && dy <= 59) {
                makeShot(*this);
                setStateNow(102);
            }
            break;
        }
        case 102:
            // The shot is released only when the firing animation ends. Until then it sits still
            // where makeShot placed it.
            if (isAnimEnded()) {
                const Ref<Actor> shot = attachedActor;
                attachedActor.reset();
                if (v == 2) {
                    if (shot) {
                        // work2 and work5 hold the fixed offset from the shot to the player, set
                        // in state 105. The speed spreads that offset over length / 1024 steps, so
                        // an offset of (20480, 0) gives 20 steps and a velocityX of 1024.
                        const int32_t length = approxDistance(shot->work2, shot->work5);
                        travelDistance = length;
                        // Within 4 px of the player the length is below 1024:
                        // fly at least one step per unit instead of dividing
                        // by zero.
                        const int32_t steps = std::max(1, idiv(length, 1024));
                        shot->velocityX = idiv(shot->work2, steps);
                        shot->velocityY = idiv(shot->work5, steps);
                    }
                    setStateNow(106);
                } else {
                    // The plain shot flies horizontally at 768 per step in the gunner's facing
                    // direction.
                    if (shot) shot->velocityX = facingLeft ? -768 : 768;
                    setStateNow(103);
                }
            }
            break;
        case 103:
            tickTimerA();
            if (v == 1 && dx <= 80) setStateNow(104);
            if (timerA <= 0) setStateNow(101);
            break;
        case 104:
            if (player) {
                // Vertically the gunner follows the player with a dead zone of 512 fixed, which is
                // 2 px, and moves at 512 per step otherwise.
                const int32_t dyFixed = isub(player->fixedY, fixedY);
                if (javaAbs(dyFixed) < 512) {
                    velocityY = 0;
                } else {
                    velocityY = dyFixed > 0 ? 512 : -512;
                }
            }
            moveAndCollide(true, true);
            if (dx > 80) setStateNow(101);
            break;
        case 105:
            // Variant 2 closes in to 80 px of the player and then stops. It fires only after the
            // timerA left over from state 106 has run out.
            velocityX = stepTowardPlayerX(1792);
            facePlayerExact();
            if (dx <= 80) velocityX = 0;
            bob(*this);
            if (timerA > 0) {
                tickTimerA();
            } else if (dx <= 80 && player) {
                const Ref<Actor> shot = makeShot(*this);
                if (shot) {
                    // The aim is stored as fixed offsets from the shot's spawn point to the
                    // player. The shot's positions are in px, so they are scaled by 256.
                    shot->work2 = isub(player->fixedX, imul(shot->positionX, 256));
                    shot->work5 = isub(player->fixedY, imul(shot->positionY, 256));
                }
                setStateNow(102);
            }
            // The gunner is held between the bounds that were taken from the focus region when it
            // woke.
            if (positionX <= leftBound && velocityX < 0) {
                velocityX = 0;
                positionX = leftBound;
            } else if (positionX >= rightBound && velocityX > 0) {
                velocityX = 0;
                positionX = rightBound;
            }
            break;
        case 106: {
            tickTimerA();
            tickTimerB();
            bob(*this);
            const int32_t ahead = isub(work2, fixedX);
            const int32_t sign = ahead > 0 ? 1 : -1;
            // The gunner must be at least 80 px past the recorded x. Starting at 100 px and moving
            // right toward x 300, this is true from x 380.
            const bool passed = javaAbs(shr(ahead, 8)) >= 80 && sign == work4;
            if (passed || positionX <= leftBound || positionX >= rightBound) setStateNow(105);
            break;
        }
        default: break;
    }
    if (updateDeath()) return;
    // A hit from the player also discards a shot that is still held.
    if (checkPlayerHit(true)) dropHeldShot(*this);
}

void Actor::updateTypeNeg41() {
    Ref<Actor> self(kShare, this);
    const Ref<Actor> player = Game::player;
    if (!player) return;
    if (collisionBounds && playerTouches(collisionBounds)) {
        player->onHit(4, work4, 0, self);
        removeActor(self);
        return;
    }
    // The shot is removed once it is 640 px or more from the player.
    travelDistance = shr(approxDistance(isub(player->fixedX, fixedX), isub(player->fixedY, fixedY)), 8);
    if (travelDistance >= 640) removeActor(self);
}

// ---- type 99 ----

bool enterStateType99(Actor& a, int32_t newState) {
    const Ref<Actor> player = Game::player;
    switch (newState) {
        case 0:
            // In the idle state the grabber is solid and visible, and its portal, if it has one,
            // is hidden.
            a.solid = true;
            a.flagP = true;
            if (a.attachedActor) a.attachedActor->flags |= Actor::kFlagHidden;
            a.flags &= ~Actor::kFlagHidden;
            a.setAnim(0);
            break;
        case 2:
            player.checked();
            // A hit clears the player's linked actor, which is the icon made in state 104.
            player->removeLinkedActor();
            a.setAnim(6);
            break;
        case 101: a.setAnim(1); break;
        case 102: openPortal(a); break;
        case 103:
            // The portal closes behind the grabber (it always has one here:
            // 103 follows the portal's opening).
            if (a.attachedActor) a.attachedActor->flags |= Actor::kFlagHidden;
            a.flags &= ~Actor::kFlagHidden;
            a.setAnim(3);
            break;
        case 104:
            player.checked();
            a.setAnim(4);
            // The hold shows an icon 80 px above the grabber and pins the player. timerB then
            // counts the struggle frames.
            player->spawnLinkedType21(25, a.positionX, isub(a.positionY, 80));
            Actor::s_playerPinned = true;
            Actor::s_altHurtAnim = true;
            player->stopMotion();
            a.timerB = 0;
            break;
        case 105:
            // A grabber that missed becomes solid again before it sinks away in state 106.
            a.solid = true;
            a.flagP = true;
            a.setAnim(5);
            break;
        case 106:
            player.checked();
            // Releasing the player undoes everything state 104 set, and the grabber then sinks
            // into its portal.
            Actor::s_playerPinned = false;
            Actor::s_altHurtAnim = false;
            player->removeLinkedActor();
            openPortal(a);
            break;
        default: break;
    }
    return true;
}

void Actor::updateType99() {
    Ref<Actor> self(kShare, this);  // respawn and removals
    const Ref<Actor> player = Game::player;
    switch (state) {
        case 0:
            // The grabber wakes when the player is within 140 px horizontally and 100 px
            // vertically.
            if (player && javaAbs(isub(player->positionX, positionX)) <= 140 &&
                javaAbs(isub(player->positionY, positionY)) <= 100) {
                setStateNow(101);
            }
            break;
        case 2:
            // After a hit, once the hurt animation has ended and hurtTimer has gone below zero,
            // the grabber flees through its portal.
            if (isAnimEnded() && hurtTimer < 0) setStateNow(106);
            break;
        case 3:
        case 9: {
            const bool valuable = state == 9;
            // The portal is kept in a local before the link is reset, so it can still be removed
            // after respawn.
            const Ref<Actor> portal = attachedActor;
            createActor(39, 17, 7, 0, -30, 302, facingLeft);
            respawn(true, valuable);
            attachedActor.reset();
            if (portal) removeActor(portal);
            break;
        }
        case 101:
            animEndToState(102);
            break;
        case 102: {
            const Ref<Actor> portal = attachedActor;
            // The portal runs twice. When animation 72 ends where the grabber sank, the grabber
            // moves; when animation 73 ends at the new place, it comes out.
            if (!portal || !player || !portal->isAnimEnded()) break;
            if (portal->animationId != 72) {
                setStateNow(103);
                break;
            }
            portal->setAnim(73);
            positionY = player->positionY;
            // The grabber appears 10 px behind the player, on the side opposite to the player's
            // facing, and faces the same way.
            positionX = player->facingLeft ? iadd(player->positionX, 10) : isub(player->positionX, 10);
            facingLeft = player->facingLeft;
            // work4 and work5 are its home. If the spot behind the player is more than 200 px from
            // home, it returns home to idle instead.
            leftBound = isub(work4, 200);
            rightBound = iadd(work4, 200);
            if (positionX < leftBound || positionX > rightBound) {
                positionX = work4;
                positionY = work5;
                setStateNow(0);
            } else {
                snapToFloor();
            }
            placePortal(*this);
            break;
        }
        case 103:
            if (isAnimEnded() && player) {
                const Arr<int32_t> body = updateCollisionBounds();
                const Arr<int32_t>& playerBody = player->collisionBounds;
                // The grab lands if the grabber's body overlaps the player's rectangle or lies
                // inside it.
                if (body && playerBody && (rectsOverlap(body, playerBody) || rectContains(playerBody, body))) {
                    setStateNow(104);
                } else {
                    setStateNow(105);
                }
            }
            break;
        case 104:
            if (!player) break;
            // The held player is hurt by work1 on every update. It is placed 10 px in front of the
            // grabber and turned to face it.
            player->onHit(4, work1, 0, self);
            player->positionY = positionY;
            player->positionX = facingLeft ? isub(positionX, 10) : iadd(positionX, 10);
            player->facingLeft = !facingLeft;
            // Each update in which an attack key is down counts once. Six counted updates, or zero
            // health, free the player.
            if (isKeyPressed(kAttackKeys)) timerB = iadd(timerB, 1);
            if (timerB > 5 || Game::health <= 0) setStateNow(106);
            break;
        case 105:
            animEndToState(106);
            break;
        case 106: {
            const Ref<Actor> portal = attachedActor;
            if (!portal || !player || !portal->isAnimEnded()) break;
            // Here too the first portal animation ends at the old place, and the grabber reappears
            // elsewhere only after that. When animation 73 has ended, it goes back to idle.
            if (portal->animationId != 72) {
                setStateNow(0);
                break;
            }
            facingLeft = player->facingLeft;
            type99ProbeAhead();
            portal->setAnim(73);
            placePortal(*this);
            break;
        }
        default: break;
    }
    if (updateDeath()) return;
    checkPlayerHitStaggered();
}

void Actor::type99ProbeAhead() {
    const Ref<Actor>& player = Game::player;
    const Ref<Actor>& region = Game::s_focusActor;
    if (!player || !region || !region->collisionBounds) return;  // nowhere to look: it stays
    const Arr<int32_t> r = region->collisionBounds;
    const int32_t px = player->positionX;
    const int32_t py = player->positionY;
    // The first guess faces right when the player is within 120 px of the camera's left edge.
    bool right = isub(px, Game::cameraX) < 120;
    // The search box is 20 px inside the focus region. It reaches no more than 100 px to each side
    // of the player and 200 px from home, and from 120 px above the player to 60 px below.
    const int32_t lo = std::max({iadd(r[0], 20), isub(px, 100), isub(work4, 200)});
    const int32_t hi = std::min({isub(r[2], 20), iadd(px, 100), iadd(work4, 200)});
    const int32_t top = std::max(r[1], isub(py, 120));
    const int32_t bottom = std::min(r[3], iadd(py, 60));
    // The wider side of the box is preferred, and a tie keeps the camera guess. With the player at
    // 300, lo 220 and hi 400, the right side has 100 px against 80, so right is chosen.
    if (isub(hi, px) < isub(px, lo)) {
        right = false;
    } else if (isub(px, lo) < isub(hi, px)) {
        right = true;
    }
    const int32_t lc = idiv(lo, 20);
    const int32_t hc = idiv(hi, 20);
    const int32_t pc = idiv(px, 20);
    const int32_t r0 = idiv(py, 20);
    const int32_t rt = idiv(top, 20);
    const int32_t rb = idiv(bottom, 20);
    leftBound = r[1];
    rightBound = r[3];
    const int32_t preferredEdge = right ? hc : lc;
    const int32_t otherEdge = right ? lc : hc;

    // The two box edges are tried first, the preferred one before the other.
    for (const int32_t edge : {preferredEdge, otherEdge}) {
        const Spot s = scanColumn(edge, r0, rt, rb);
        if (s.found()) {
            standAt(*this, s);
            return;
        }
    }

    // Inward passes from both edges toward the player's column (never the
    // player's column itself); each stops at its first column with room.
    const auto walk = [&](int32_t edge, Spot& hit) {
        const int32_t step = edge < pc ? 1 : -1;
        for (int32_t col = edge; col != pc; col += step) {
            hit = scanColumn(col, r0, rt, rb);
            if (hit.found()) return;
        }
    };
    Spot a;
    walk(preferredEdge, a);
    // A column found from the preferred edge is kept only if it came from the lower scan.
    const bool remembered = a.found() && a.lower;
    Spot b;
    walk(otherEdge, b);
    if (b.found()) {
        // The preferred-edge column wins only when it is farther from the player's column than the
        // other edge's find. If no column is found at all, the grabber keeps its place.
        const bool aFarther = remembered && javaAbs(isub(a.col, pc)) > javaAbs(isub(b.col, pc));
        standAt(*this, aFarther ? a : b);
    } else if (otherEdge == pc && remembered) {
        standAt(*this, a);
    }
}

}  // namespace dkv
