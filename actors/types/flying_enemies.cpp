// The flying enemy (type 2) and its small shot (type 19). One flyer carries
// sixteen flight patterns chosen by its variant: homing swoops (0), hovering
// divers (1), bomb droppers (2), fleeing flyers (3), bouncers inside their
// zone (4), wave flyers in a camera zone (5, 6), a flyer that returns to its
// spawn when it leaves the view (10) and five patterns that spawners launch
// from the screen edges (11 to 15). Entry actions: flying_enemy_entry.cpp.
#include "actors/core/actor.h"
#include "actors/types/shared_steps.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

bool inView(const Arr<int32_t>& box) { return Actor::rectsOverlap(box, Game::viewBounds); }

// The bomber's glide to the point 90 px above the player (states 111, 112).
void glideAbovePlayer(Actor& a, int32_t d, int32_t dx, int32_t dy) {
    // Both components are scaled so that the full speed of 768 lies along the distance d. Callers
    // pass only d > 768, so the division never sees zero. Example: dx 3000, dy 4000, d 5000 gives
    // velocityX 460 and velocityY 614.
    a.velocityX = idiv(imul(dx, 768), d);
    a.velocityY = idiv(imul(dy, 768), d);
}

// State 118: bounce inside the zone; the speed falls off as timerA runs
// down. A zero divisor (entered exactly on the player) means no
// proportional speed.
void bounceInZone(Actor& a) {
    const Arr<int32_t> c = a.collisionBounds;
    const Arr<int32_t> z = a.zoneBounds;
    c.checked();
    z.checked();
    // This is the fallback speed. It is 1536 at a fresh timerA of 1700 and falls off linearly, so
    // at timerA 850 it is 768.
    const int32_t s = idiv(imul(a.timerA, 1536), 1700);
    const auto proportional = [&a](int32_t component) {
        // work3 holds the distance to the player at entry to state 118, and is 0 when the flyer
        // entered exactly on the player.
        if (a.work3 == 0) return 0;
        // Each component's share of 1536 is taken over the entry distance, then scaled by
        // timerA/1700. Example: work2 3000, work3 5000 and timerA 1700 give 921; at timerA 850 the
        // result is 460.
        return idiv(imul(idiv(imul(component, 1536), a.work3), a.timerA), 1700);
    };
    // An axis is blocked when the box has reached that zone edge, is still heading outward by its
    // stored direction, and its velocity is not already pointing back inside.
    const bool blockedX = (c[0] <= z[0] && a.work2 < 0 && a.velocityX <= 0) ||
                          (c[2] >= z[2] && a.work2 > 0 && a.velocityX >= 0);
    a.velocityX = blockedX ? 0 : proportional(a.work2);
    const bool blockedY = (c[1] <= z[1] && a.work5 < 0 && a.velocityY <= 0) ||
                          (c[3] > z[3] && a.work5 > 0 && a.velocityY >= 0);
    a.velocityY = blockedY ? 0 : proportional(a.work5);
    // In a corner, the smaller stored component is reversed (x on a tie). The timer then restarts
    // at 1700, so the bounce is back at full speed.
    if (blockedX && blockedY) {
        if (javaAbs(a.work2) <= javaAbs(a.work5)) {
            a.work2 = ineg(a.work2);
        } else {
            a.work5 = ineg(a.work5);
        }
        a.timerA = 1700;
    } else if (a.velocityX == 0) {
        a.velocityY = a.work5 < 0 ? ineg(s) : s;
    } else if (a.velocityY == 0) {
        a.velocityX = a.work2 < 0 ? ineg(s) : s;
    }
}

// States 136 to 139: a wave flight inside the camera zone.
void waveInCameraZone(Actor& a, int32_t attackState, int32_t speed, int32_t degreesPerPx, int32_t amplitude) {
    // The timer ticks in every wave state, so an entry timer in the attack state still runs.
    a.tickTimerA();
    // The flyer swaps into its attack state when its strike box reaches the player. Once the
    // attack animation ends, it returns to the flying state just below.
    if (a.state != attackState) {
        if (strikeBoxReachesPlayer(a, Actor::s_strikeBoxType2)) a.setStateNow(attackState);
    } else if (a.isAnimEnded()) {
        a.setStateNow(attackState - 1);
    }
    a.velocityX = a.direction == 1 ? speed : ineg(speed);
    // The angle grows with the pixels travelled from the anchor. At 4 degrees per px, one full
    // wave spans 90 px; at 2, it spans 180 px.
    const int32_t angle = imul(degreesPerPx, isub(a.targetX, a.positionX));
    // The height is written outright from the anchor line rather than integrated, so the wave
    // cannot drift off its line.
    a.positionY = iadd(a.targetY, shr(imul(cosDeg(angle), amplitude), 8));
}

// The pattern a flyer returns to after a stagger (state 2). The flyer that
// returns to its spawn (10) turns away and leaves the view; the spawned
// flyers (11 to 15) go on their way out, each in the state that removes it
// once it has left the view.
void resumeAfterStagger(Actor& a, int32_t v) {
    switch (v) {
        case 0: a.setStateNow(101); break;
        // A diver that is lower than its hover line (y grows downward) climbs back in 108;
        // otherwise it hovers again in 104.
        case 1: a.setStateNow(a.positionY > a.targetY ? 108 : 104); break;
        case 2: a.setStateNow(112); break;
        case 3: a.setStateNow(116); break;
        case 4: a.setStateNow(117); break;
        case 5:
        case 6:
            // The wave flyers re-anchor at the point of the stagger, so the wave resumes there
            // instead of snapping back to the old line.
            a.targetX = a.positionX;
            a.targetY = a.positionY;
            a.setStateNow(v == 5 ? 136 : 138);
            break;
        case 10: a.setStateNow(133); break;
        case 11: a.setStateNow(123); break;
        case 12: a.setStateNow(124); break;
        case 13: a.setStateNow(131); break;
        case 14: a.setStateNow(134); break;
        case 15: a.setStateNow(135); break;
        default: break;
    }
}

}  // namespace

void Actor::updateType2() {
    Ref<Actor> self(kShare, this);  // removal and respawn
    // The linked actor is attached once, when a link id is set and nothing is held. A counted-kill
    // flag on the held actor is carried over to the flyer.
    if (linkUid != -1 && !attachedActor) {
        attachActor(findActorById(linkUid));
        const Ref<Actor>& carried = attachedActor;
        if (carried && (carried->flags & kFlagCountedKill) != 0) flags |= kFlagCountedKill;
    }
    const int32_t v = getVariant();
    Ref<Actor> player = Game::player;
    int32_t dx = 0;
    int32_t dy = 0;
    switch (state) {
        case 0:
            // A waiting bomber keeps a bomb in hand, spawning a held type 16 whenever it holds
            // nothing.
            if (v == 2 && !attachedActor) spawnHeldType16(signTowardPlayerX(3), 6);
            if (player && zoneBounds && rectsOverlap(player->collisionBounds, zoneBounds)) {
                switch (v) {
                    case 0: setStateNow(101); break;
                    case 1: setStateNow(104); break;
                    case 2: setStateNow(112); break;
                    case 3: setStateNow(116); break;
                    case 4: setStateNow(117); break;
                    case 5:
                    case 6:
                        // Direction 2 means facing left and 1 means facing right.
                        // kFlagAlwaysActive set here is cleared again when the flyer leaves the
                        // focus actor's box.
                        direction = facingLeft ? 2 : 1;
                        targetX = positionX;
                        targetY = positionY;
                        flags |= kFlagAlwaysActive;
                        setStateNow(v == 5 ? 136 : 138);
                        break;
                    default: break;
                }
            } else if (v == 10 && zoneBounds && inView(zoneBounds)) {
                setStateNow(132);
            }
            break;
        case 2:
            tickTimerA();
            if (isAnimEnded()) resumeAfterStagger(*this, v);
            break;
        case 3:
        case 9: {
            // State 9 passes valuable=true to respawn. A held type-52 actor is first set to 103,
            // moved once and detached, so it is not respawned with the flyer.
            const bool valuable = state == 9;
            Ref<Actor> carried = attachedActor;
            if (carried && carried->type == 52) {
                carried->setStateNow(103);
                carried->moveAndCollide(true, true);
                attachActor(Ref<Actor>());
            }
            respawn(true, valuable);
            // The early return skips the shared tail, including the death and contact checks.
            if (uid < 0) detachFollowerAndRemove();
            return;
        }
        case 101: {
            facePlayerExact();
            // The homing swoop aims 6400 fixed units (25 px, at 8 fraction bits) above the player.
            // The cycle runs 101 → 200 → 102 → 103 → 101.
            const int32_t d = distanceAbovePlayer(*this, 6400, dx, dy);
            setVelocityToward(*this, dx, dy, d, 384);
            if (strikeBoxReachesPlayer(*this, s_strikeBoxType2)) setStateNow(200);
            break;
        }
        case 200:
            tickTimerAToState(102);
            break;
        case 102:
            animEndToState(103);
            break;
        case 103:
            tickTimerAToState(101);
            break;
        case 104: {
            tickTimerA();
            player.checked();
            // below is how far the player is beneath the flyer in fixed units. The hover band is
            // 20480 to 25600, which is 80 to 100 px.
            const int32_t below = isub(player->fixedY, fixedY);
            if (player->onGround && (below < 20480 || below > 25600)) {
                setStateNow(105);
            } else if (timerA <= 0) {
                // When the timer runs out, a flyer within 80 px horizontally winds up a dive.
                // Otherwise it re-enters 104, which picks a new drift speed.
                if (distanceXToPlayer() < 20480) {
                    setStateNow(106);
                } else {
                    setState(104, true);
                }
            }
            break;
        }
        case 105: {
            facePlayer();
            player.checked();
            const int32_t below = isub(player->fixedY, fixedY);
            // The flyer climbs or descends at 2048 toward the band. It stops inside 2048 of 23040,
            // the band's middle at 90 px.
            if (below < 20480) {
                velocityY = -2048;
            } else if (below > 25600) {
                velocityY = 2048;
            }
            // The entry stops motion, so velocityY stays 0 when the player was already inside the
            // band, and the flyer returns to hovering at once.
            if (velocityY == 0 || javaAbs(isub(below, 23040)) < 2048) setStateNow(104);
            break;
        }
        case 106:
            tickTimerAToState(107);
            break;
        case 107:
            tickTimerAToState(108);
            break;
        case 108:
            accelX = facingLeft ? 51 : -51;
            if (facingLeft ? velocityX > 0 : velocityX < 0) velocityX = 0;
            // valueAg is negative when the flyer is below its hover line, so each tick adds more
            // upward speed.
            velocityY = iadd(velocityY, valueAg);
            // A dive that started level with the hover line has no pull back to
            // it (valueAg truncated to 0), and a shallow one climbs slowly: the
            // climb ends once a full second has passed (a deep dive is back at
            // its line by then).
            tickTimerA();
            if (positionY < targetY || valueAg == 0 || timerA < 0) setStateNow(109);
            break;
        case 109:
            tickTimerAToState(110);
            break;
        case 110:
            tickTimerA();
            facePlayerBeyond(512);
            // The chase runs for 3000 on the timer, tracking only the player's x, then the flyer
            // hovers again.
            velocityX = stepTowardPlayerX(512);
            if (timerA <= 0) setStateNow(104);
            break;
        case 111: {
            // The bomber's point is 23040 (90 px) above the player, and it holds still within 768
            // (3 px) of that point.
            const int32_t d = distanceAbovePlayer(*this, 23040, dx, dy);
            if (d > 768) {
                glideAbovePlayer(*this, d, dx, dy);
                facePlayerBeyond(velocityX);
            } else {
                stopMotion();
            }
            tickTimerA();
            // The flyer leaves state 111 only after the timer is spent and it no longer holds
            // anything.
            if (timerA <= 0 && !attachedActor) setStateNow(112);
            break;
        }
        case 112: {
            const int32_t d = distanceAbovePlayer(*this, 23040, dx, dy);
            player.checked();
            if (d <= 768) {
                stopMotion();
            } else if (!player->onGround && !s_playerPlatform) {
                velocityX = stepTowardPlayerX(768);
                velocityY = 0;
            } else {
                glideAbovePlayer(*this, d, dx, dy);
            }
            facePlayerBeyond(velocityX);
            tickTimerB();
            if (!attachedActor) spawnHeldType16(signTowardPlayerX(3), 6);
            // A drop begins once travelDistance is within 1280 (5 px) and timerB has run out. The
            // cycle is 113 windup → 114 drop → 115 rest → 111.
            if (travelDistance <= 1280 && timerB <= 0) setStateNow(113);
            break;
        }
        case 113:
            tickTimerAToState(114);
            break;
        case 114:
            animEndToState(115);
            break;
        case 115:
            tickTimerAToState(111);
            break;
        case 116:
            velocityX = patrolVelocity(*this);
            // The fleeing flyer patrols sideways while climbing steadily at 512.
            velocityY = -512;
            break;
        case 117:
            player.checked();
            // The bouncer waits until the player is within an approximate 35840 (140 px).
            if (approxDistance(isub(fixedX, player->fixedX), isub(fixedY, player->fixedY)) < 35840) setStateNow(118);
            break;
        case 118:
            // The bounce slows down as its timer runs; a corner restarts it.
            tickTimerA();
            bounceInZone(*this);
            if (timerA <= 0) setStateNow(117);
            break;
        case 119:
            tickTimerA();
            tickTimerB();
            if (timerA <= 0) setStateNow(120);
            break;
        case 120:
            tickTimerBToState(121);
            break;
        case 121:
            tickTimerA();
            if (timerA <= 0) {
                // flagFx makes the shot fire once, although this state waits here for the
                // animation to end.
                if (!flagFx) {
                    spawnType19Shot();
                    flagFx = true;
                }
                animEndToState(122);
            }
            break;
        case 122:
            tickTimerAToState(123);
            break;
        case 123:
            // Leaving: out of the fight while it is seen, gone once it is not.
            if (inView(collisionBounds)) return;
            removeActor(self);
            return;
        // An outgoing flyer in state 128 still fights through the shared tail until it leaves the
        // view.
        case 128:
            if (!inView(collisionBounds)) {
                removeActor(self);
                return;
            }
            break;
        case 124:
            // The bomb carrier crosses the view; once it has left on the far
            // side it goes, with a bomb it still holds.
            if (!inView(collisionBounds) && collisionBounds &&
                (direction == 1 ? collisionBounds[0] > Game::viewBounds[2] : collisionBounds[2] < Game::viewBounds[0])) {
                Ref<Actor> carried = attachedActor;
                // Only a bomb still held (state 101) is removed with the carrier; a released bomb
                // stays.
                if (carried && carried->type == 16 && carried->state == 101) {
                    attachActor(Ref<Actor>());
                    removeActor(carried);
                }
                removeActor(self);
                return;
            }
            break;
        case 125:
            tickTimerAToState(126);
            break;
        case 126:
            animEndToState(127);
            break;
        case 127:
            tickTimerAToState(128);
            break;
        case 129:
            tickTimerA();
            tickTimerB();
            if (timerA <= 0) setStateNow(130);
            break;
        case 130:
            tickTimerBToState(131);
            break;
        case 131: {
            // The flyer must be in view and no more than 20 px past the level's left, top or
            // bottom edge.
            const bool inside = inView(collisionBounds) && positionX >= -20 && positionY >= -20 &&
                                positionY <= iadd(Game::s_levelPixelHeight, 20);
            if (!inside) {
                removeActor(self);
                return;
            }
            break;
        }
        case 132:
            tickTimerAToState(133);
            break;
        case 133: {
            Ref<Actor> carried = attachedActor;
            const bool carriedSeen = carried && inView(carried->collisionBounds);
            // Respawn waits until both the flyer and anything it carries are out of view. The
            // carried actor is removed first.
            if (!inView(collisionBounds) && !carriedSeen) {
                if (carried) {
                    removeActor(carried);
                    attachActor(Ref<Actor>());
                }
                respawn(false, false);
                return;
            }
            break;
        }
        case 134:
            tickTimerA();
            // The 2000 timer from entry lets the flyer cross into view before the out-of-view test
            // can remove it.
            if (timerA <= 0 && !inView(collisionBounds)) {
                removeActor(self);
                return;
            }
            break;
        case 135: {
            tickTimerA();
            velocityX = direction == 1 ? 1280 : -1280;
            const int32_t edge = direction == 1 ? Game::viewBounds[0] : Game::viewBounds[2];
            // The wave is keyed to the distance from the edge the flyer entered by, at 2 degrees
            // per px with an amplitude of 30, around the height stored at entry.
            positionY = iadd(targetY, shr(imul(cosDeg(imul(2, isub(edge, positionX))), 30), 8));
            if (timerA <= 0 && !inView(collisionBounds)) {
                removeActor(self);
                return;
            }
            break;
        }
        case 136:
        case 137:
        case 138:
        case 139: {
            // Pattern 5 flies a fast, small wave at 1024 and 4 degrees per px with amplitude 5.
            // Pattern 6 flies a slow, wide wave at 768 and 2 degrees per px with amplitude 30.
            if (state <= 137) {
                waveInCameraZone(*this, 137, 1024, 4, 5);
            } else {
                waveInCameraZone(*this, 139, 768, 2, 30);
            }
            const Ref<Actor>& focus = Game::s_focusActor;
            // Leaving the focus actor's box ends the wave. The always-active flag is cleared
            // before the respawn.
            if (focus && !rectsOverlap(collisionBounds, focus->collisionBounds)) {
                flags &= ~kFlagAlwaysActive;
                respawn(false, false);
                return;
            }
            break;
        }
        default:
            break;
    }

    if (updateDeath()) return;
    // In level kind 3 with no boss, the spawned and wave flyers (and 10 while returning) scroll
    // along with the view.
    if (levelKind() == 3 && !s_boss && (v >= 11 || v == 5 || v == 6 || (v == 10 && state == 133))) {
        autoScrolls = true;
    }
    Ref<Actor> carried = attachedActor;
    // A held bomb rides at offset (3, 6); a type-52 actor rides lower, at (3, 21).
    if (carried && carried->type == 16 && carried->state == 101) {
        placeRelative(carried, 3, 6);
    } else if (carried && carried->type == 52) {
        placeRelative(carried, 3, 21);
    }
    if (reactToContactLevelKind3()) return;
    // Variant 10 never gets the staggering hit check.
    if (v != 10) checkPlayerHitStaggered();
    player = Game::player;
    if (player) {
        const Arr<int32_t>& body = player->collisionBounds;
        // Swooping, diving and wave flyers also hurt with their attack box, unless the player's
        // attack box is hitting them. The others hurt on body contact only in level kind 3.
        if (v == 0 || v == 1 || v == 5 || v == 6) {
            const bool touching = rectsOverlap(collisionBounds, body) || rectsOverlap(attackBounds, body);
            if (touching && !isHitByPlayerAttackBox()) player->onHit(4, getStat(1), 0, self);
        } else if (levelKind() == 3 && v != 10 && rectsOverlap(collisionBounds, body)) {
            player->onHit(4, getStat(1), 0, self);
        }
    }
    carried = attachedActor;
    // When uid is negative, a carried actor not yet updated this tick is updated here.
    if (uid < 0 && carried && !carried->wasUpdated) carried->update();
}

Ref<Actor> Actor::spawnType19Shot() {
    // The x offset is mirrored by facing, so the shot appears on the side the flyer faces.
    Ref<Actor> shot = createActor(19, 2, 17, facingLeft ? -12 : 12, -27, 302, false);
    if (!shot) return shot;
    shot->facingLeft = facingLeft;
    // Entering 101 gives the shot its speed of 3584 ahead.
    shot->setStateNow(101);
    shot->autoScrolls = true;
    return shot;
}

void Actor::updateType19() {
    Ref<Actor> self(kShare, this);
    if (state == 3 || (state == 101 && !inView(collisionBounds))) {
        // A shot that has hit or left the view is gone; it hits only once.
        removeActor(self);
        return;
    }
    Ref<Actor> player = Game::player;
    if (player && rectsOverlap(collisionBounds, player->collisionBounds)) {
        // Switching to state 3 makes the next tick remove the shot, so it deals its 5 damage once.
        player->onHit(4, 5, 0, self);
        setStateNow(3);
    }
}

}  // namespace dkv
