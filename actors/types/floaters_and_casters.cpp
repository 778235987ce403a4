// The floater (type 13), the freezable caster (type 14) and the rail charger
// (type 15). The floater drifts after the player, sits and fires bursts, or
// flies a wave through the camera zone; two of its variants scatter pickups
// when defeated. The caster walks and casts homing shots; the second weapon
// freezes it into a block the player can stand on, hang from a holder and
// push along. The charger patrols its rail and charges at a player who hangs
// within reach in front of it.
#include <algorithm>

#include "actors/core/actor.h"
#include "actors/core/player_forms.h"
#include "actors/core/state_entry_patterns.h"
#include "actors/types/shared_steps.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_statics.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

// Pickups of one animation scattered around a defeated floater.
void scatterPickups(Actor& a, int32_t count, int32_t anim) {
    for (int32_t k = 0; k < count; ++k) {
        // dx falls in -20 to 20 and dy is the negated value of randomRange(-40, 10), so most
        // pickups start above the floater.
        const int32_t dx = randomRange(-20, 20);
        const int32_t dy = ineg(randomRange(-40, 10));
        a.createActor(35, 31, anim, dx, dy, 308, false);
    }
}

// The top of the caster's holder's body box, or nothing without a holder.
bool holderTop(const Actor& a, int32_t& top) {
    const Ref<Actor>& h = a.holder;
    if (!h) return false;
    // Uses the cached body box, or computes it when there is none.
    const Arr<int32_t> hb = h->collisionBounds ? h->collisionBounds : h->updateCollisionBounds();
    if (!hb) return false;
    top = hb[1];
    return true;
}

// Step 1 of the caster's tick: it hangs from the first climbing column
// (type 42) whose body box, raised by 2 px, overlaps its own.
void findHolder(Actor& a) {
    // Holding is worked out fresh each tick, so the caster drops once no column overlaps it.
    a.isHeld = false;
    a.holder.reset();
    const Arr<int32_t>& body = a.collisionBounds;
    if (!body) return;
    Arr<int32_t> raised = newIntArray(4);
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        const Ref<Actor> r = Game::s_updateList[i];
        if (!r || r->type != 42 || !r->collisionBounds) continue;
        const Arr<int32_t>& rb = r->collisionBounds;
        raised[0] = rb[0];
        // Extends the column's box 2 px upward, so a body just touching its top still counts.
        raised[1] = isub(rb[1], 2);
        raised[2] = rb[2];
        raised[3] = rb[3];
        if (Actor::rectsOverlap(raised, body)) {
            a.isHeld = true;
            a.holder = r;
            // Hanging from a column counts as being on the ground.
            a.onGround = true;
            return;
        }
    }
}

}  // namespace

// ---- type 13 ----

bool enterStateType13(Actor& a, int32_t newState) {
    switch (newState) {
        case 2:
            a.setAnim(2);
            a.stopMotion();
            a.spawnBurst(1536, -256);
            // Only variant 1 waits 1 s after being hurt.
            if (a.getVariant() == 1) a.timerA = 1000;
            break;
        case 3:
        case 9:
            a.setAnim(2);
            spawnHurtSpark(a, 0, -20);
            break;
        case 101: a.setAnim(1); break;
        case 102:
            a.setAnim(2);
            // State 104 ticks this same timer down, so stat 3 is the wait between bursts.
            a.timerA = a.getStat(3);
            break;
        case 103:
        case 104:
        case 106: a.setAnim(0); break;
        case 105:
        case 107: a.setAnim(3); break;
        default: break;
    }
    return true;
}

void Actor::updateType13() {
    Ref<Actor> self(kShare, this);  // respawn
    const int32_t v = getVariant();
    const Ref<Actor> player = Game::player;
    switch (state) {
        case 0:
            if (v == 0) {
                // Variant 0 keeps its start height and drifts at once, without a zone.
                targetY = positionY;
                setStateNow(101);
            } else if (zoneBounds && playerTouches(zoneBounds)) {
                if (v == 1) {
                    setStateNow(103);
                } else if (v == 2) {
                    setStateNow(102);
                } else if (v == 3) {
                    // Variant 3 keeps running outside the usual range. It remembers its spawn as
                    // the wave's origin and flies left when facing left.
                    flags |= kFlagAlwaysActive;
                    targetX = positionX;
                    targetY = positionY;
                    direction = facingLeft ? 1 : 2;
                    setStateNow(106);
                }
            }
            break;
        case 2:
            // After the hurt animation each variant goes back to its
            // pattern: the sitter to its wait between bursts, the wave
            // floater to its wave.
            if (v == 0) {
                animEndToState(0);
            } else if (v == 1) {
                tickTimerA();
                if (isAnimEnded()) setAnim(0);
                // After the hurt animation ends, it holds animation 0 until the 1 s wait ends.
                if (timerA <= 0) setStateNow(103);
            } else if (v == 2) {
                animEndToState(104);
            } else if (v == 3) {
                animEndToState(106);
            } else if (isAnimEnded()) {
                endStaggerOfUnknownVariant(*this, v);
            }
            break;
        case 3:
            if (v == 1 || v == 3) {
                // Variants 1 and 3 scatter twice each count. For example, work2 = 3 scatters 6
                // pickups of animation 2.
                const int32_t counts[4] = {work4, work2, work3, work5};
                const int32_t anims[4] = {0, 2, 4, 5};
                for (int32_t k = 0; k < 4; ++k) scatterPickups(*this, imul(counts[k], 2), anims[k]);
            }
            respawn(true, false);
            // Respawns, then clears the flag set by variant 3 and resets screenDistance before
            // returning.
            flags &= ~kFlagAlwaysActive;
            screenDistance = 10;
            return;
        case 9:
            respawn(true, true);
            break;
        case 102:
            if (isAnimEnded()) {
                spawnBurst(1792, -256);
                setStateNow(104);
            }
            break;
        case 103: {
            if (!player) break;
            const int32_t dx = isub(player->boxCenterX, positionX);
            const int32_t dy = isub(player->boxCenterY, positionY);
            const int32_t d = approxDistance(dx, dy);
            travelDistance = d;
            // Scales the direction to the player's box centre to a speed of 256. For example, dx
            // 30 and dy 40 (d about 50) give velocities of 153 and 204, and a zero distance gives
            // no motion.
            velocityX = d == 0 ? 0 : idiv(imul(dx, 256), d);
            velocityY = d == 0 ? 0 : idiv(imul(dy, 256), d);
            break;
        }
        case 104:
            tickTimerAToState(102);
            break;
        case 105:
            animEndToState(103);
            break;
        case 106:
        case 107: {
            if (state == 107) {
                if (!isAnimEnded()) break;
                setStateNow(106);
            }
            tickTimerA();
            velocityX = direction == 1 ? -512 : 512;
            // The height follows a cosine of twice the distance travelled from the spawn x, times
            // 30 and shifted right by 8, around targetY.
            positionY = iadd(targetY, shr(imul(cosDeg(imul(2, isub(targetX, positionX))), 30), 8));
            // Out of the camera zone it returns to its spawn and the tick
            // ends; on its wave it hurts and can be hurt like the others.
            const Ref<Actor>& region = Game::s_focusActor;
            if (region && region->collisionBounds && collisionBounds &&
                !rectsOverlap(collisionBounds, region->collisionBounds)) {
                flags &= ~kFlagAlwaysActive;
                respawn(false, false);
                return;
            }
            break;
        }
        default: break;
    }
    // Contact in level kind 3 ends the floater before the usual hit checks.
    if (reactToContactLevelKind3()) return;
    if (v == 0) {
        checkPlayerHitStaggered();
    } else {
        checkPlayerHit(false);
    }
    if (player && player->collisionBounds) {
        const Arr<int32_t>& body = player->collisionBounds;
        // The player is hurt by either the floater's attack box or its body, for stat 1 damage.
        const bool touching = (attackBounds && rectsOverlap(attackBounds, body)) ||
                              (collisionBounds && rectsOverlap(collisionBounds, body));
        if (touching) player->onHit(4, getStat(1), 0, self);
    }
}

// ---- type 14 ----

bool enterStateType14(Actor& a, int32_t newState) {
    switch (newState) {
        case 2:
            // Animations 2 and 3 are the frozen and hanging block. Only an unfrozen caster gets
            // the stagger.
            if (a.animationId != 2 && a.animationId != 3) {
                enterStagger(a, 8);
            } else {
                // Frozen: knocked back without a hurt animation.
                a.facePlayer();
                a.stopMotion();
                // Pushed away from the player at 256.
                a.velocityX = ineg(a.stepTowardPlayerX(256));
            }
            break;
        case 3:
            a.flagN = false;
            a.setAnim(7);
            a.facePlayer();
            a.stopMotion();
            break;
        case 101: a.setAnim(1); break;
        case 102:
            a.setAnim(4);
            a.stopMotion();
            // A 100 ms wind-up before the cast, and flagFx cleared so that each cast fires one
            // shot.
            a.timerB = 100;
            a.flagFx = false;
            break;
        case 103:
            a.setAnim(0);
            a.timerA = 800;
            a.stopMotion();
            break;
        case 104:
            a.setAnim(2);
            a.stopMotion();
            break;
        case 105:
            a.setAnim(3);
            a.stopMotion();
            // A frozen block sliding down onto its holder at 512.
            a.velocityY = 512;
            a.flagN = true;
            break;
        case 106: a.stopMotion(); break;
        case 107:
            a.flagN = false;
            a.createActor(61, 38, 2, 0, 0, 302, false);
            break;
        default: break;
    }
    return true;
}

void Actor::updateType14() {
    Ref<Actor> self(kShare, this);  // respawn
    const bool dying = state >= 5 && state <= 7;
    // A dying caster that already hangs keeps its holder instead of searching again.
    if (!(dying && isHeld)) findHolder(*this);
    spawnLevelKind2Effect(440);
    // Remembers the focus actor on the first tick. The caster respawns when that actor changes.
    if (!child0) child0 = Game::s_focusActor;
    tickTimerB();
    const Ref<Actor> player = Game::player;
    switch (state) {
        case 0:
            if (zoneBounds && playerTouches(zoneBounds)) setStateNow(101);
            break;
        case 1:
            accelY = 320;
            // Falls with gravity 320, capped at 4096. On landing it becomes the block again (104)
            // or walks (101).
            velocityY = std::min(velocityY, 4096);
            if (onGround) {
                stopMotion();
                setStateNow(animationId == 2 ? 104 : 101);
            }
            break;
        case 2:
            tickTimerA();
            if (isAnimEnded()) {
                if (animationId == 2 || animationId == 3) {
                    // A frozen caster that was hit goes back to hanging (105) or standing (104).
                    setStateNow(isHeld ? 105 : 104);
                } else {
                    setStateNow(101);
                }
            }
            break;
        case 3:
        case 107: {
            // State 3 waits for its animation to end. Any rider and the player's platform link are
            // then cleared, so nothing still points at it after respawn.
            if (state == 3 && !isAnimEnded()) return;
            const Ref<Actor> rider = auxActor;
            if (rider) rider->standingOn.reset();
            auxActor.reset();
            if (s_playerPlatform.get() == this) s_playerPlatform.reset();
            respawn(true, false);
            return;
        }
        case 9:
            if (isAnimEnded()) respawn(true, true);
            return;
        case 101:
            facePlayerBeyond(256);
            velocityX = stepTowardPlayerX(256);
            placeStrikeBox(s_strikeBoxType14);
            // Casts only when the previous cooldown has run out and the player is in the strike
            // box.
            if (timerB <= 0 && playerTouches(strikeBounds)) setStateNow(102);
            break;
        case 102:
            // The cast waits for the short wind-up of timerB.
            if (timerB <= 0) {
                if (!flagFx) {
                    spawnHomingShot();
                    flagFx = true;
                }
                // The 3500 ms cooldown set here holds off the next cast from 101.
                if (animEndToState(103)) timerB = 3500;
            }
            break;
        case 103:
            tickTimerAToState(101);
            break;
        case 104:
            if (onGround) flagN = true;
            if (isHeld) setStateNow(105);
            break;
        case 105: {
            int32_t top = 0;
            // Slides down until it sits 46 px below the holder's top, then becomes pushable.
            if (holderTop(*this, top) && positionY >= iadd(top, 46)) {
                positionY = iadd(top, 46);
                setStateNow(106);
            }
            break;
        }
        case 106: {
            tickTimerA();
            if (collisionBounds && testWeaponHit(1, collisionBounds) && player) {
                const bool playerLeft = player->positionX < positionX;
                // A weapon 1 hit pushes the block away from the player at 768, with an opposing
                // acceleration of 64.
                velocityX = playerLeft ? 768 : -768;
                work4 = playerLeft ? -64 : 64;
            }
            // The push stops once the velocity reaches 0 or turns to match the acceleration's
            // sign. For example, 768 with work4 -64 slows until it turns negative, then stops.
            if (velocityX == 0 || (velocityX > 0) == (work4 > 0)) {
                velocityX = 0;
            } else {
                accelX = work4;
            }
            int32_t top = 0;
            if (isHeld && holderTop(*this, top)) positionY = iadd(top, 46);
            break;
        }
        default: break;
    }
    if (updateDeath()) return;
    if (state < 104 || state > 106) {
        if (collisionBounds && testWeaponHit(1, collisionBounds)) {
            // Outside the frozen states, a weapon 1 hit freezes the caster into the block, hanging
            // or standing, for a 500 ms hurt time.
            setStateNow(isHeld ? 105 : 104);
            hurtTimer = 500;
        } else {
            checkPlayerHitStaggered();
        }
    } else {
        checkPlayerHitStaggered();
    }
    // State 107 skips movement and collisions.
    if (state == 107) return;
    followHolder();
    // While frozen, the block serves as a platform.
    if (state >= 104 && state <= 106 && collisionBounds) collidePlatform(0, collisionBounds);
    if (!isHeld) applyGroundMotion(!standingOn && state != 0 && isVariantOdd());
    collideWithActors();
    carryRiders();
    if (Game::s_focusActor != child0) respawn(false, false);
}

// ---- type 15 ----

bool enterStateType15(Actor& a, int32_t newState) {
    if (newState == 104) a.setAnim(1);
    return true;
}

void Actor::pushUntilEdge() {
    // Patrols at 512. At a rail end it stops and waits 1 s in 105 or 106, which bypasses
    // setStateNow.
    velocityX = facingLeft ? -512 : 512;
    const Arr<int32_t>& body = collisionBounds;
    const Arr<int32_t>& rail = zoneBounds;
    if (!body || !rail) return;
    if (!facingLeft && body[2] >= rail[2]) {
        velocityX = 0;
        state = 105;
        timerB = 1000;
    } else if (facingLeft && body[0] <= rail[0]) {
        velocityX = 0;
        state = 106;
        timerB = 1000;
    }
}

void Actor::updateType15() {
    Ref<Actor> self(kShare, this);  // respawn
    tickTimerA();
    tickTimerB();
    const Ref<Actor> player = Game::player;
    const Arr<int32_t>& body = collisionBounds;
    const Arr<int32_t>& rail = zoneBounds;
    switch (state) {
        case 0: {
            setAnim(0);
            bool charge = false;
            // Charges when the player is within 160 px horizontally, in front of the charger,
            // hanging, and spans the charger's height.
            if (player && player->collisionBounds && javaAbs(isub(player->positionX, positionX)) <= 160 &&
                isFacingPlayer() && player->isHeld) {
                const Arr<int32_t>& pb = player->collisionBounds;
                charge = positionY >= pb[1] && positionY <= pb[3];
            }
            if (charge) {
                setStateNow(104);
                // The charge lasts 1 s at 1536.
                timerA = 1000;
            } else {
                pushUntilEdge();
            }
            break;
        }
        case 2:
            // A stagger (it has no hurt animation) ends a charge.
            state = 0;
            break;
        case 3:
            // After its timer runs out it leaves its defeat effect and respawns.
            if (timerA < 0) {
                createActor(39, 17, 7, 0, -5, 302, facingLeft);
                respawn(true, false);
                return;
            }
            break;
        case 9:
            // Finished: it goes at once, with the effect of its defeat.
            createActor(39, 17, 7, 0, -5, 302, facingLeft);
            respawn(true, true);
            return;
        case 104:
            velocityX = facingLeft ? -1536 : 1536;
            if (timerA < 0) state = 0;
            if (body && rail) {
                // The charge stops 30 px short of the rail end, and the charger turns to the
                // player.
                const bool atEnd = facingLeft ? iadd(rail[0], 30) >= body[0] : body[2] >= isub(rail[2], 30);
                if (atEnd) {
                    velocityX = 0;
                    state = 0;
                    facePlayerExact();
                }
            }
            break;
        case 105:
        case 106:
            if (timerB < 0) {
                // After the wait at the right end (105) it faces left, and at the left end it
                // faces right.
                facingLeft = state == 105;
                state = 0;
            }
            break;
        default: break;
    }
    if (body && rail) {
        // Keeps the charger on its rail whatever the state set.
        if ((velocityX < 0 && body[0] <= rail[0]) || (velocityX > 0 && body[2] >= rail[2])) velocityX = 0;
    }
    // A player more than 160 px away sends every state except 3 back to patrol.
    if (state != 0 && state != 3 && player && javaAbs(isub(player->positionX, positionX)) > 160) state = 0;
    if (isHitByPlayerAttackBox()) {
        const int32_t damage = rollPlayerDamage();
        takeDamage(damage, false);
    } else if (state != 0 && player && body && player->collisionBounds && rectsOverlap(body, player->collisionBounds)) {
        player->onHit(4, getStat(1), 0, self);
    }
}

}  // namespace dkv
