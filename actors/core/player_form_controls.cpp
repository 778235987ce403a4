// The player's control in the magic forms of types 14 and 15: the caster
// that walks, throws homing shots and raises a lift under a holder, and the
// swimmer that steers and charges. Also the homing shot itself as the caster
// makes it, its target search and the strike of its burst.
#include "actors/core/actor.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

constexpr int32_t kKeysLeft = 0x1010;
constexpr int32_t kKeysHorizontal = 0x3050;
constexpr int32_t kKeysVertical = 0xc104;
constexpr int32_t kKeysUp = 0x4004;
constexpr int32_t kKeysDown = 0x8100;
constexpr int32_t kKeysAttack = 0x10020;
constexpr int32_t kKeysCharge = 0x50020;

// Velocities and accelerations here use the same 8-bit fraction as fixedY (upkeepLift computes
// feet as (velocityY + fixedY) >> 8), so kWalkSpeed 1280 moves 5 pixels per step.
constexpr int32_t kGravity = 320;
constexpr int32_t kWalkSpeed = 1280;
// Used as both the lift's creation argument and its rightBound; upkeepLift raises the lift only
// while respawnCount is below this value.
constexpr int32_t kLiftTravel = 115;
// Squared pixel distance: a target 400 pixels away (160000) is in range, and one 450 away (202500)
// is not.
constexpr int32_t kTargetRangeSquared = 200000;

bool offScreen(const Arr<int32_t>& box) { return !Actor::rectsOverlap(box, Game::viewBounds); }

int32_t towardFacing(const Actor& a, int32_t speed) { return a.facingLeft ? ineg(speed) : speed; }

// Not on the ground, not hanging, and not standing on a lift.
bool unsupported(const Actor& p) {
    if (p.onGround || p.isHeld) return false;
    const Ref<Actor>& lift = p.child2;
    return !lift || !lift->isHeld;
}

// Resolves the homing shot of the form before a new one is cast: on screen
// it bursts and strikes what it touches; off screen it is only dropped.
void resolveShot(Actor& p) {
    Ref<Actor> shot = p.child1;
    if (!shot) return;
    // The bounds are recomputed before the test, so the shot's current position decides between
    // bursting and dropping.
    if (!offScreen(shot->updateCollisionBounds())) {
        Ref<Actor> burst = shot->createActor(18, 12, 5, 0, 0, 302, false);
        burst->strikeTouching();
        burst->setStateNow(3);
        burst->setAnimNow(6);
    } else {
        // Only the off-screen shot has its caster link cleared before removal; the on-screen one
        // keeps child0 while its burst is made and strikes.
        shot->child0 = nullptr;
    }
    // The caller still holds the shot in child1, so updateFormType14 clears it right after.
    removeActor(shot);
}

// A shot off screen loses its caster and leaves the game.
void dropShotOffScreen(Actor& p) {
    Ref<Actor> shot = p.child1;
    if (!shot || !offScreen(shot->updateCollisionBounds())) return;
    shot->child0 = nullptr;
    removeActor(shot);
    p.child1 = nullptr;
}

// The lift's tick count while the player does not press it upward: at 10 a
// rising lift stops; from 20 on a lift that has travelled goes back down.
void runLiftCount(Actor& lift) {
    // At count 10 a lift that is still rising (flagFx) stops; the count is then incremented, so
    // this fires once per run from 0.
    if (Actor::s_liftTicks == 10 && lift.flagFx) lift.setStateNow(102);
    // The count is capped at 20. A count of -1, set when a lift is spawned, becomes 0 here if the
    // lift is not held.
    if (Actor::s_liftTicks < 20) Actor::s_liftTicks = iadd(Actor::s_liftTicks, 1);
    // respawnCount above 0 means the lift has moved, so it is sent back with flagFx off and the
    // count restarts. With flagFx off, the stop at 10 does not fire on the next run.
    if (Actor::s_liftTicks >= 20 && lift.respawnCount > 0) {
        lift.flagFx = false;
        lift.setStateNow(101);
        Actor::s_liftTicks = 0;
    }
}

// Lift upkeep of the form of type 14; false when the lift went off screen
// (the form's update ends there).
bool upkeepLift(Actor& p) {
    Ref<Actor> lift = p.child2;
    if (!lift) return true;
    const Arr<int32_t> liftBox = lift->updateCollisionBounds();
    if (offScreen(liftBox)) {
        // Dropping the lift also forgets the holder recorded in child4 when the lift was made. The
        // caller then skips collideWithActors for this step.
        p.child2 = nullptr;
        p.child4 = nullptr;
        return false;
    }
    if (!lift->isHeld) {
        runLiftCount(*lift);
        return true;
    }
    // An up press counts only on its first frame or two, so holding the key does not retrigger the
    // rise.
    const bool freshUp = isKeyPressed(kKeysUp) && Game::s_heldFrames <= 1;
    if ((freshUp || Actor::s_liftTicks == -1) && lift->respawnCount < lift->rightBound) {
        lift->flagFx = true;
        lift->setStateNow(101);
        Actor::s_liftTicks = 0;
    } else {
        runLiftCount(*lift);
    }
    const Arr<int32_t> box = p.updateCollisionBounds();
    // Stepping off the lift's box releases it.
    if (!Actor::rectsOverlap(liftBox, box)) lift->isHeld = false;
    // When the lift is not rising and the player touches a ground tile, the player is lifted 256
    // fixed units (one pixel) and released from the lift.
    if (!lift->flagFx && p.groundTile > 0) {
        p.velocityY = 0;
        lift->isHeld = false;
        p.fixedY = isub(p.fixedY, 256);
        p.positionY = shr(p.fixedY, 8);
    }
    // Landing test. With fixedY 25600 (y 100) and velocityY 512, feetNext is 102. A lift top of
    // 101 lies between 100 and 102, so with horizontal overlap the lift becomes held.
    if (!lift->isHeld && p.velocityY >= 0) {
        const int32_t feetNext = shr(iadd(p.velocityY, p.fixedY), 8);
        const int32_t top = liftBox[1];
        const bool overlapX = liftBox[0] <= box[2] && box[0] <= liftBox[2];
        if (feetNext >= top && top >= p.positionY && overlapX) lift->isHeld = true;
    }
    return true;
}

}  // namespace

// The first press toward the other side only turns the actor. Speed is set only when already
// facing that way, and a turn leaves velocityX as it was.
void Actor::formWalkInput() {
    if (isKeyHeld(kKeysHorizontal)) {
        if (isKeyHeld(kKeysLeft)) {
            if (facingLeft) {
                velocityX = -kWalkSpeed;
            } else {
                facingLeft = true;
            }
        } else if (facingLeft) {
            facingLeft = false;
        } else {
            velocityX = kWalkSpeed;
        }
        setAnimNow(1);
    } else {
        velocityX = 0;
    }
}

Ref<Actor> Actor::spawnFormLift() {
    // The lift starts rising at once (state 101, flagFx) with respawnCount 0 against the
    // rightBound limit. The always-active flag keeps it updated while off the camera's focus.
    Ref<Actor> lift = createActor(37, 25, 0, 0, kLiftTravel, 302, true);
    lift->setStateNow(101);
    lift->rightBound = kLiftTravel;
    lift->leftBound = 0;
    lift->respawnCount = 0;
    lift->flagFx = true;
    lift->isHeld = true;
    lift->flags |= kFlagAlwaysActive;
    return lift;
}

void Actor::updateFormType14() {
    Ref<Actor> self(kShare, this);
    switch (animationId) {
        case 0:
            formWalkInput();
            // The previous shot is always resolved (burst on screen, dropped off screen) before a
            // new one is cast, and only when the player is not pinned.
            if (isKeyPressed(kKeysAttack) && !s_playerPinned) {
                resolveShot(*this);
                child1 = nullptr;
                setAnim(4);
                child1 = spawnHomingShot();
            }
            if (onGround || isHeld || (child2 && child2->isHeld)) {
                velocityY = 0;
            } else {
                accelY = kGravity;
            }
            break;
        case 1:
            formWalkInput();
            // While unsupported in the walk animation, only gravity applies; the rest of the case,
            // including attacking, is skipped.
            if (unsupported(*this)) {
                accelY = kGravity;
                break;
            }
            if (isAnimEnded()) {
                velocityY = 0;
                accelY = 0;
                setAnim(0);
            }
            if (isKeyPressed(kKeysAttack)) {
                dropShotOffScreen(*this);
                Ref<Actor> shot = child1;
                // Unlike the idle case, a new shot is cast only when none exists or its timerB has
                // run out. An off-screen shot is cleared first by dropShotOffScreen.
                if (!shot || shot->timerB < 1) {
                    setAnim(4);
                    if (shot) removeActor(shot);
                    child1 = spawnHomingShot();
                }
            }
            break;
        case 4:
            velocityX = 0;
            if (isAnimEnded()) setAnimNow(0);
            break;
        case 8:
            if (unsupported(*this)) accelY = kGravity;
            // velocityX below 1 with a nonzero value means moving left, so the acceleration of
            // 1024 opposes the motion in either direction.
            if (velocityX != 0) accelX = velocityX < 1 ? 1024 : -1024;
            if (isAnimEnded()) setAnimNow(0);
            break;
        default:
            break;
    }
    if (isHeld && holder) {
        Ref<Actor> h = holder;
        // While hanging, the player's y is snapped to the top of the holder's box and vertical
        // motion stops.
        positionY = h->updateCollisionBounds()[1];
        velocityY = 0;
        accelY = 0;
        if (isKeyPressed(kKeysUp)) {
            Ref<Actor> lift = child2;
            if (lift && offScreen(lift->updateCollisionBounds())) {
                removeActor(lift);
                child2 = nullptr;
            }
            if (!child2) {
                Ref<Actor> made = spawnFormLift();
                child2 = made;
                child4 = h;
                made->work5 = h->work1;
                setAnimNow(0);
                // A count of -1 makes upkeepLift start the new lift rising on its next held check.
                s_liftTicks = -1;
            }
        }
    } else if (!isHeld) {
        applyGroundMotion(true);
    }
    if (!upkeepLift(*this)) return;
    collideWithActors();
}

void Actor::updateFormType15() {
    // A nonzero rightBound or leftBound left from before this update stops the code from zeroing
    // or capping that axis. Both are cleared at the end of the update.
    const bool currentX = rightBound != 0;
    const bool currentY = leftBound != 0;
    switch (animationId) {
        case 3: {
            const bool steering = isKeyHeld(kKeysHorizontal) && isHeld;
            if (steering) {
                if (isKeyHeld(kKeysLeft)) {
                    if (facingLeft) {
                        // Facing left, acceleration goes up to a speed of -1024. When facing right
                        // while still moving right, the actor first brakes by 128 per step and
                        // turns only once velocityX is no longer positive.
                        if (velocityX > -1024) {
                            accelX = -128;
                        } else if (!currentX) {
                            accelX = 0;
                        }
                    } else if (velocityX > 0) {
                        accelX = -128;
                    } else {
                        facingLeft = true;
                    }
                    if (!currentY) velocityY = 0;
                } else if (facingLeft) {
                    if (velocityX < 0) {
                        accelX = 128;
                    } else {
                        facingLeft = false;
                    }
                } else if (velocityX < 1024) {
                    accelX = 128;
                } else if (!currentX) {
                    accelX = 0;
                }
            } else if (!currentX) {
                // When coasting, motion against the facing stops at once; motion along it is
                // braked by 128 toward zero.
                const bool against = facingLeft ? velocityX > 0 : velocityX < 0;
                if (against) {
                    velocityX = 0;
                    accelX = 0;
                } else if (velocityX > 0) {
                    accelX = -128;
                } else if (velocityX < 0) {
                    accelX = 128;
                }
            }
            // Up accelerates by -1024 and down by 768, each capped at a speed of 768. work4
            // remembers the last direction (2 up, 1 down) so the release can brake against it.
            if (isKeyHeld(kKeysVertical) && isHeld) {
                if (isKeyHeld(kKeysUp)) {
                    accelY = -1024;
                    if (velocityY <= -768) {
                        velocityY = -768;
                        accelY = 0;
                    }
                    work4 = 2;
                } else if (isKeyHeld(kKeysDown)) {
                    accelY = 768;
                    if (velocityY >= 768) {
                        velocityY = 768;
                        accelY = 0;
                    }
                    work4 = 1;
                }
                if (!currentY) velocityY = velocityY < -768 ? -768 : (velocityY > 768 ? 768 : velocityY);
            } else if (!currentY) {
                // After release the actor brakes against the remembered direction until the
                // velocity crosses zero, then stops and forgets the direction.
                if (work4 == 2 && velocityY < 0) {
                    accelY = 1024;
                } else if (work4 == 1 && velocityY > 0) {
                    accelY = -1024;
                } else {
                    velocityY = 0;
                    work4 = 0;
                    accelY = 0;
                }
            }
            if (isKeyPressed(kKeysCharge)) {
                // A charge lasts while timerB counts down from 500, at 2048 toward the facing with
                // no vertical motion.
                timerB = 500;
                setAnimNow(4);
                velocityX = towardFacing(*this, 2048);
                velocityY = 0;
            }
            break;
        }
        case 4:
            tickTimerB();
            // Once the timer has run out, the actor brakes by 256 while still moving forward. When
            // it is no longer moving forward, it returns to steering (animation 3).
            if (timerB < 1) {
                const bool forward = facingLeft ? velocityX < 0 : velocityX > 0;
                if (forward) {
                    accelX = facingLeft ? 256 : -256;
                } else {
                    setAnimNow(3);
                    if (!currentX) {
                        velocityX = 0;
                        accelX = 0;
                    }
                }
            }
            if (!currentY) velocityY = 0;
            break;
        case 5:
            if (velocityX != 0) accelX = velocityX < 1 ? 1024 : -1024;
            if (isAnimEnded()) setAnimNow(3);
            break;
        default:
            break;
    }
    // When not held, the actor sinks at a fixed 768.
    if (!isHeld) velocityY = 768;
    // On any ground tile other than 24, the actor is pushed at 1024 against its facing.
    if (onGround && groundTile != 24) velocityX = facingLeft ? 1024 : -1024;
    collideWithActors();
    rightBound = 0;
    leftBound = 0;
    stopFall();
}

Ref<Actor> Actor::spawnHomingShot() {
    Ref<Actor> self(kShare, this);
    // The shot keeps its caster in child0. Only a player caster aims at an actor, which is stored
    // in child1.
    Ref<Actor> shot = createActor(18, 12, 5, towardFacing(*this, 27), -43, 302, false);
    shot->child0 = self;
    Ref<Actor> player = Game::player;
    if (self == player) {
        Ref<Actor> target = findNearestTarget(true);
        if (target) {
            shot->targetX = target->positionX;
            shot->targetY = target->positionY;
            shot->child1 = target;
        } else {
            // Without a target, the player's shot aims 10 pixels ahead at its own height.
            shot->targetX = iadd(shot->positionX, towardFacing(*this, 10));
            shot->targetY = shot->positionY;
        }
    } else if (player) {
        const Arr<int32_t> box = player->updateCollisionBounds();
        // Other casters aim at the centre of the player's box. With no player, the target is left
        // as created.
        shot->targetX = idiv(iadd(box[0], box[2]), 2);
        shot->targetY = idiv(iadd(box[1], box[3]), 2);
    }
    shot->setStateNow(101);
    shot->flags |= kFlagAlwaysActive;
    return shot;
}

Ref<Actor> Actor::findNearestTarget(bool frontOnly) {
    Ref<Actor> best;
    // Only candidates strictly closer than the range qualify, so the result is null when none is
    // near. Among equal distances the first in the paint list wins.
    int64_t bestDistance = kTargetRangeSquared;
    for (int32_t i = 0; i < Game::s_paintListCount; ++i) {
        const Ref<Actor> a = Game::s_paintList[i];
        if (!a || a.get() == this || (a->flags & kFlagDormant) != 0) continue;
        if (!a->isVulnerable() && !isCollectible(a)) continue;
        // With frontOnly, actors behind the facing are skipped; those at the same x are kept.
        if (frontOnly && (facingLeft ? a->positionX > positionX : a->positionX < positionX)) continue;
        // The distances are widened to 64 bits so the squared sum cannot overflow.
        const int64_t dx = static_cast<int64_t>(a->positionX) - positionX;
        const int64_t dy = static_cast<int64_t>(a->positionY) - positionY;
        const int64_t d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = a;
        }
    }
    return best;
}

void Actor::strikeTouching() {
    Ref<Actor> self(kShare, this);
    const Arr<int32_t> box = updateCollisionBounds();
    for (int32_t i = 0; i < Game::s_paintListCount; ++i) {
        const Ref<Actor> a = Game::s_paintList[i];
        if (!a || a.get() == this || (a->flags & kFlagDormant) != 0) continue;
        const bool collectible = isCollectible(a);
        const bool vulnerable = a->isVulnerable();
        if (!collectible && !vulnerable) continue;
        // Only the first overlapping candidate in paint-list order is handled, since the loop
        // returns after it.
        if (!rectsOverlap(a->updateCollisionBounds(), box)) continue;
        if (collectible) {
            // A collectible in any state other than 0 or 102 is not collected, yet the striker
            // still ends in state 3.
            if (a->state == 0 || a->state == 102) a->collect();
        } else {
            a->takeDamageStaggered(10);
        }
        setStateNow(3);
        velocityX = 0;
        return;
    }
}

}  // namespace dkv
