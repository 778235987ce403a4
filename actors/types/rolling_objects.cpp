// Heavy rolling and falling objects (type 73): platforms at rest, rollers,
// drops from above the view and risers out of the background, riding
// crushers and the player's shield; their dispenser (type 74); the obstacle
// that crosses the screen once and returns (type 94); and the trap's
// reaction when a rolling object touches it (type 75).
#include "actors/core/actor.h"
#include "actors/types/level_object_targets.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/camera.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

bool isLevelKind2() { return Game::s_levelKinds[Game::levelIndex] == 2; }

bool bossIsType100() { return Actor::s_boss && Actor::s_boss->type == 100; }

// False when either reference or either collision box is missing, so callers need no checks of
// their own before comparing boxes.
bool boxesOverlap(const Ref<Actor>& a, const Actor& b) {
    return a && a->collisionBounds && b.collisionBounds && Actor::rectsOverlap(a->collisionBounds, b.collisionBounds);
}

// Parallax offset of a background position: the camera plus the back
// layer's place for it (backLayerPlace: nothing more on a map as large as
// the screen's tile cache).
int32_t parallax(int32_t camera, int32_t layerSize, int32_t mapSize, int32_t screenSize) {
    return iadd(camera, backLayerPlace(layerSize, mapSize, screenSize, camera));
}

// The three columns of a variant-4 burst: one at the player's x, the two
// others 100 px to either side.
void pickBurstColumns() {
    // With no player the columns centre on x 0. Example with the player at x 400, i = 1 and e = 0:
    // lower is 0 and upper is 2, so the slots hold 300, 400 and 500. For i = 0 the other two slots
    // are 1 and 2, and for i = 2 they are 0 and 1.
    const int32_t px = Game::player ? Game::player->positionX : 0;
    const int32_t i = randomRange(0, 3);
    Actor::s_type73Values[i] = px;
    const int32_t e = randomRange(0, 2);
    const int32_t lower = i == 0 ? 1 : 0;
    const int32_t upper = i == 2 ? 1 : 2;
    Actor::s_type73Values[lower] = e == 0 ? isub(px, 100) : iadd(px, 100);
    Actor::s_type73Values[upper] = e == 0 ? iadd(px, 100) : isub(px, 100);
}

void sitOn(Actor& o, const Ref<Actor>& base) {
    if (!base->collisionBounds || !o.collisionBounds) return;
    // The object's top minus bottom, halved, is minus half its height. Example: base top 200 and
    // an object box of 150..190 give 200 + (-20) = 180. Its vertical speed is zeroed so it stays
    // put.
    o.positionY = iadd(base->collisionBounds[1], idiv(isub(o.collisionBounds[1], o.collisionBounds[3]), 2));
    o.velocityY = 0;
}

// A rolling object rides the player's shield while it is raised. The effect
// list exists only once the player first used the second weapon in this
// level: no list, no shield.
void rideShield(Actor& o) {
    if (!Actor::s_weapon1Effects) return;
    const Ref<Actor> shield = Actor::s_weapon1Effects[0];
    if (!shield) return;
    const Ref<Actor> self(kShare, &o);
    // A ride ends once the shield leaves animation 19 or holds a different child.
    if (o.standingOn == shield && shield->animationId != 19 && shield->child0 == self) {
        o.standingOn = nullptr;
        shield->child0 = nullptr;
    }
    // Anything resting on a type-39 actor is set back onto its top on each tick.
    if (o.standingOn && o.standingOn->type == 39) sitOn(o, o.standingOn);
    const bool raised = shield->animationId == 19 && boxesOverlap(shield, o);
    if (o.standingOn == shield) {
        if (raised) return;
        o.standingOn = nullptr;
        shield->child0 = nullptr;
        return;
    }
    // Boarding needs all of these: not standing already, not a kind-2 level, a raised shield
    // overlapping it, and a downward speed.
    if (o.standingOn || isLevelKind2() || !raised || o.velocityY <= 0) return;
    const Arr<int32_t> s = shield->collisionBounds;
    // The bottom one step back (speed shifted down by 8; 1536 gives 6 px) must have been above the
    // shield's top. Example: a bottom at 206 with top 202 gives 200 < 202, so it lands if its x
    // lies within the shield's span.
    if (isub(o.collisionBounds[3], shr(o.velocityY, 8)) < s[1] && o.positionX >= s[0] && o.positionX <= s[2]) {
        o.standingOn = shield;
        shield->child0 = self;
        sitOn(o, shield);
    }
}

// The follower kept in child3 is removed together with it.
void removeWithFollower(Actor& o) {
    const Ref<Actor> self(kShare, &o);
    if (o.child3) removeActor(o.child3);
    removeActor(self);
}

// States 104 and 105; false when the object removed itself.
bool roll(Actor& o) {
    // A held object is moved by its holder rather than by its own physics.
    if (!o.isHeld) o.moveAndCollide(true, true);
    if (o.onGround) {
        o.velocityX = 0;
        // On the ground it waits out timerA and then rolls at work3 toward its facing. Each time
        // it is airborne, timerA is reset to 100, which brings back that pause after every
        // landing.
        o.tickTimerA();
        if (o.timerA <= 0) {
            o.velocityX = o.facingLeft ? ineg(o.work3) : o.work3;
            o.slopeSpeed();
        }
    } else {
        o.velocityX = 0;
        o.accelY = 320;
        o.timerA = 100;
    }
    // Once timerB has run out, walls turn it around, and leaving the focus actor's box removes it.
    // The false return tells the caller to stop using it this tick.
    if (o.timerB < 0) {
        if (o.blockedLeft) o.facingLeft = false;
        if (o.blockedRight) o.facingLeft = true;
        const Ref<Actor>& focus = Game::s_focusActor;
        if (focus && !boxesOverlap(focus, o)) {
            removeWithFollower(o);
            return false;
        }
    }
    rideShield(o);
    o.tickTimerB();
    return true;
}

void fall(Actor& o) {
    o.accelY = 320;
    // Falling speed is capped at 1536, the same speed that state 101 gives a drop at its start.
    if (o.velocityY > 1536) o.velocityY = 1536;
    bool move = true;
    // While a type-100 boss exists, it moves only when the focus box's top is above its own top.
    if (bossIsType100()) {
        const Ref<Actor>& focus = Game::s_focusActor;
        move = focus && focus->collisionBounds && o.collisionBounds && focus->collisionBounds[1] < o.collisionBounds[1];
    }
    if (move) o.moveAndCollide(false, true);
    // A harmful faller breaks on a downward hit of ground tile 15 or more, or of either wall. A
    // harmless one that gets held stops and switches to state 108.
    if (o.work5 == 1) {
        if (o.velocityY >= 1 && (o.groundTile >= 15 || o.blockedLeft || o.blockedRight)) o.setStateNow(103);
    } else if (o.isHeld) {
        o.stopMotion();
        o.setStateNow(108);
    }
}

// The entry of the rolling states: a harmful roller with its follower.
void startRolling(Actor& a) {
    // States 104 and 105 share this setup: animation 3, harmful, and a follower one layer above.
    a.setAnimNow(3);
    a.work5 = 1;
    a.subMode = 1;
    a.child3 = a.createActor(-3, 21, 11, 0, 0, iadd(a.layer, 1), false);
    a.flags |= Actor::kFlagAlwaysActive;
}

}  // namespace

// Sets up each state on entry. The result is true whatever the state.
bool enterStateType73(Actor& a, int32_t newState) {
    const Ref<Actor> self(kShare, &a);
    switch (newState) {
        case 100:
            a.setAnimNow(6);
            a.subMode = 0;
            addToDrawList(self);
            break;
        case 101:
            // The hidden wait lasts work1 + 2000. A drop made by spawnScaled with n = 2 has work1
            // = 1000, so it waits 3000.
            a.timerA = iadd(a.work1, 2000);
            a.flags |= Actor::kFlagHidden;
            break;
        case 102:
            a.setAnimNow(2);
            a.subMode = 1;
            a.flags &= ~Actor::kFlagHidden;
            // The drop leaves the draw list unless a type-100 boss exists. Only a harmful drop
            // gets a follower.
            if (!bossIsType100()) removeFromDrawList(self);
            a.flagN = true;
            if (a.work5 == 1) a.child3 = a.createActor(-3, 21, 10, 0, 0, 0, false);
            break;
        case 103: {
            Ref<Actor> remains = a.createActor(98, 19, 9, 0, 0, -1, false);
            remains->subMode = 2;
            remains->flags |= Actor::kFlagAlwaysActive;
            a.stopMotion();
            const Arr<int32_t> b = a.updateCollisionBounds();
            // The four pieces scatter around the box centre: even i are offset by negative x and
            // y, odd i by positive ones. Example: a box of 100..140 by 50..90 gives centre (120,
            // 70) and halves of 20, so pieces land within 20 px of the centre. The actor itself is
            // removed in state 103 of updateType73.
            const int32_t cx = shr(iadd(b[0], b[2]), 1);
            const int32_t cy = shr(iadd(b[1], b[3]), 1);
            const int32_t halfW = shr(isub(b[2], b[0]), 1);
            const int32_t halfH = shr(isub(b[3], b[1]), 1);
            for (int32_t i = 0; i < 4; ++i) {
                Ref<Actor> piece = a.createActor(39, 17, 1, 0, 0, 302, a.facingLeft);
                const int32_t s = (i & 1) == 0 ? -1 : 1;
                const int32_t rx = randomRange(0, halfW);
                const int32_t ry = randomRange(0, halfH);
                piece->positionX = iadd(cx, imul(s, rx));
                piece->positionY = iadd(cy, imul(s, ry));
            }
            startScreenShake(12, 8);
            if (a.child3) removeActor(a.child3);
            a.child3 = nullptr;
            break;
        }
        case 104: {
            a.setAnimNow(3);
            Arr<int32_t> b = a.updateCollisionBounds();
            // A roller that would start visible is moved just outside the view edge it rolls in
            // from. Example: facing left with view right at 480 and half width 16, x becomes 496.
            if (!isLevelKind2() && b && Actor::rectsOverlap(b, Game::viewBounds) && a.mode != 1) {
                const int32_t half = shr(isub(b[2], b[0]), 1);
                a.positionX = a.facingLeft ? iadd(Game::viewBounds[2], half) : isub(Game::viewBounds[0], half);
                a.updateCollisionBounds();
                a.snapToFloor();
            }
            startRolling(a);
            break;
        }
        case 105: startRolling(a); break;
        default: break;
    }
    return true;
}

// Created by a dispenser and copies its variant, speed and mode. Variant 1 yields a harmless
// object and every other variant a harmful one.
Ref<Actor> Actor::spawnType73Child(int32_t kind) {
    Ref<Actor> o = createActor(73, 44, 0, 0, 0, 100, false);
    o->work5 = variantCode == 1 ? 0 : 1;
    o->variantCode = variantCode;
    o->work3 = work3;
    o->flags |= kFlagAlwaysActive;
    if (kind == 4) {
        if (variantCode == 1) {
            const Arr<int32_t> b = updateCollisionBounds();
            // Here b is the dispenser's own box, so the drop starts that box's height above the
            // view top.
            if (b) o->positionY = isub(iadd(b[1], Game::viewBounds[1]), b[3]);
            o->flagN = true;
            o->setStateNow(102);
        } else if (variantCode == 2 || variantCode == 4 || variantCode == 5) {
            o->work1 = work1;
            // A background riser is offset by the back layer's parallax. It keeps a
            // camera-relative place in targetX/Y, which state 100 adds the camera back onto.
            o->positionX = iadd(o->positionX, parallax(Game::cameraX, Game::s_backLayerWidth, Game::s_mapWidth, 13));
            o->positionY = iadd(o->positionY, parallax(Game::cameraY, Game::s_backLayerHeight, Game::s_mapHeight, 17));
            o->targetX = isub(o->positionX, Game::cameraX);
            o->targetY = isub(o->positionY, Game::cameraY);
            o->setStateNow(100);
        }
    } else {
        // Kind 2 rolls left and other kinds roll right. Kind 4 with a variant outside 1, 2, 4 and
        // 5 is left in its initial state.
        o->facingLeft = kind == 2;
        o->mode = mode;
        o->setStateNow(104);
    }
    s_lastCreated = nullptr;
    return o;
}

// n is the index within a burst. It picks the column (work4) and staggers the hidden wait by n ×
// 500.
Ref<Actor> Actor::spawnScaled(int32_t kind, int32_t n) {
    Ref<Actor> o = spawnType73Child(kind);
    o->work4 = n;
    o->work1 = imul(n, 500);
    return o;
}

void Actor::reactToTouch(const Ref<Actor>& /*toucher*/) {
    // Animations 50 and 52 go to state 103 with animation 54 and take the player's facing.
    // Animation 53 goes to 102 with 49. Other animations are left alone.
    if (animationId == 50 || animationId == 52) {
        setStateNow(103);
        setAnim(54);
        if (Game::player) facingLeft = Game::player->facingLeft;
    } else if (animationId == 53) {
        setStateNow(102);
        setAnim(49);
    }
}

// Checks each live actor on the update list except itself. The first matching branch applies, so a
// vulnerable actor is damaged and never treated as a trap.
void Actor::scanTouchingMovers() {
    Ref<Actor> self(kShare, this);
    const bool harmful = work5 == 1;
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        Ref<Actor> r = Game::s_updateList[i];
        if (r.get() == this || !isLiveTarget(r)) continue;
        const bool touching = boxesOverlap(r, *this);
        if (harmful && touching && (r->isVulnerable() || r->type == 70)) {
            r->takeDamageStaggered(20);
        } else if (harmful && touching && r->type == 75 && r->state == 0) {
            r->variantCode = 5;
            r->reactToTouch(self);
        } else if (harmful && touching && (state == 104 || state == 105) && r->type == 73 &&
                   (r->state == 104 || r->state == 105)) {
            r->setStateNow(103);
            setStateNow(103);
        } else if (!harmful && touching && (state == 107 || state == 108) && r->type == 73 &&
                   (r->state == 107 || r->state == 108)) {
            // Both turn away from each other: the other one's own scan
            // of this tick then finds them parting and changes nothing.
            const bool leftOfOther = positionX < r->positionX;
            velocityX = leftOfOther ? ineg(javaAbs(velocityX)) : javaAbs(velocityX);
            r->velocityX = leftOfOther ? javaAbs(r->velocityX) : ineg(javaAbs(r->velocityX));
        } else if (harmful && r->type == 79 && collisionBounds) {
            const Arr<int32_t> b = collisionBounds;
            s_focusClamp[0] = isub(b[0], 10);
            s_focusClamp[1] = isub(b[1], 10);
            s_focusClamp[2] = iadd(b[2], 10);
            s_focusClamp[3] = iadd(b[3], 10);
            if (r->collisionBounds && rectsOverlap(s_focusClamp, r->collisionBounds)) {
                r->checkCellGrid(s_focusClamp, false, 79);
            }
        }
    }
}

void Actor::updateType73() {
    Ref<Actor> self(kShare, this);  // breaking or leaving the focus removes it
    updateCollisionBounds();
    isHeld = false;
    holder = nullptr;
    // Held by the first overlapping type-78 actor found. A held object also counts as on the
    // ground.
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        const Ref<Actor>& r = Game::s_updateList[i];
        if (r && r->type == 78 && boxesOverlap(r, *this)) {
            isHeld = true;
            onGround = true;
            holder = r;
            break;
        }
    }
    switch (state) {
        case 0:
            // Only variant 0 acts here: a resting platform that stays a platform until something
            // holds it.
            if (variantCode != 0) break;
            if (isHeld) {
                setStateNow(107);
            } else {
                collidePlatform(0, collisionBounds);
            }
            break;
        case 100:
            if (variantCode == 2 || variantCode == 4 || variantCode == 5) {
                // A riser keeps its screen x and climbs 4 px per tick relative to the camera. Once
                // it is wholly out of view it hides and waits in state 101.
                positionX = iadd(targetX, Game::cameraX);
                targetY = isub(targetY, 4);
                positionY = iadd(targetY, Game::cameraY);
                updateCollisionBounds();
                if (!rectsOverlap(collisionBounds, Game::viewBounds)) {
                    setStateNow(101);
                    stopMotion();
                }
            }
            break;
        case 101:
            if (variantCode == 4 || variantCode == 5) positionX = iadd(targetX, Game::cameraX);
            // During the wait variants 4 and 5 follow the camera, while variant 2 goes to the
            // fixed x held in work1.
            if (variantCode == 2) positionX = work1;
            if (tickTimerAToState(102)) {
                const Arr<int32_t> b = updateCollisionBounds();
                // When the wait ends, state 102 is entered, the drop is placed just above the
                // view, and it starts at the capped speed. In a variant-4 burst the first drop
                // picks the three columns and each drop takes the one at its index.
                positionY = isub(iadd(b[1], Game::viewBounds[1]), b[3]);
                velocityY = 1536;
                if (variantCode == 4) {
                    if (work4 == 0) pickBurstColumns();
                    if (work4 >= 0 && work4 < 3) positionX = s_type73Values[work4];
                }
            }
            break;
        case 102: fall(*this); break;
        // Returns at once, so nothing below touches the removed actor.
        case 103: removeActor(self); return;
        case 104:
        case 105:
            if (!roll(*this)) return;
            break;
        case 107:
            tickTimerA();
            if (isHeld) bobOnHolder();
            // A held harmless object waits until the player enters its zone, then moves off at
            // work3.
            if (zoneBounds && playerTouches(zoneBounds)) {
                setStateNow(108);
                velocityX = work3;
            }
            break;
        case 108:
            tickTimerA();
            if (isHeld) {
                bobOnHolder();
                // While held it turns around on the wall it moves toward. Once it is let go, it
                // falls.
                if ((blockedLeft && velocityX < 0) || (blockedRight && velocityX > 0)) velocityX = ineg(velocityX);
            } else {
                setStateNow(102);
            }
            break;
        default: break;
    }
    updateCollisionBounds();
    // A harmful held object creates its debris once, guarded by flagFx, at the holder's top. It is
    // removed when the holder's top rises above its own.
    if (work5 == 1 && isHeld && holder) {
        if (!flagFx) {
            flagFx = true;
            Ref<Actor> debris = createActor(-53, 18, 1, 0, 0, 308, false);
            if (holder->collisionBounds) debris->positionY = holder->collisionBounds[1];
            debris->subMode = 1;
            debris->child3 = holder;
        }
        if (holder->collisionBounds && collisionBounds && holder->collisionBounds[1] < collisionBounds[1]) {
            removeWithFollower(*this);
            return;
        }
    }
    if (child3) {
        placeRelative(child3, 0, 0);
        // The follower stays on the object. Its tableIndex is the holder's top while held,
        // otherwise the camera zone's bottom.
        child3->tableIndex = isHeld && holder && holder->collisionBounds ? holder->collisionBounds[1]
                                                                         : Game::s_cameraZoneBottom;
    }
    // Rising and waiting objects never hit anything, nor do they while flags is negative.
    if (state != 100 && state != 101 && flags >= 0) {
        const Ref<Actor> pl = Game::player;
        if (work5 == 1 && pl && playerTouches(collisionBounds)) {
            // Variants 2 and 4 deal 20, break, and clear the screen shake. Under a type-100 boss
            // the damage is that boss's stat 3; otherwise it is 500.
            if (variantCode == 2 || variantCode == 4) {
                pl->onHit(4, 20, 0, self);
                setStateNow(103);
                Game::s_shakeX = 0;
                Game::s_shakeY = 0;
            } else if (bossIsType100()) {
                pl->onHit(4, s_boss->getStat(3), 0, self);
            } else {
                pl->onHit(4, 500, 0, self);
            }
        }
        scanTouchingMovers();
    }
    collideWithActors();
}

// ---- type 74: dispenser ------------------------------------------------------------

void Actor::updateType74() {
    switch (state) {
        case 0: {
            // Variants 2, 4 and 5 fire without needing the player in their zone.
            const bool untriggered = variantCode == 2 || variantCode == 4 || variantCode == 5;
            if (untriggered || (zoneBounds && playerTouches(zoneBounds))) {
                setStateNow(100);
                work2 = 0;
            }
            break;
        }
        case 100:
            // Variant 4 fires three drops 400 apart through state 102, with work2 as the index 0,
            // 1 and 2. The rest wait timerB after a single spawn.
            if (variantCode == 4) {
                spawnScaled(direction, work2);
                work2 = iadd(work2, 1);
                if (work2 < 3) {
                    timerA = 400;
                    setStateNow(102);
                } else {
                    timerA = timerB;
                    setStateNow(101);
                }
            } else {
                spawnType73Child(direction);
                timerA = timerB;
                setStateNow(101);
            }
            break;
        case 101:
            tickTimerA();
            // With timerB at zero or below it stays in state 101, so it fires only once. Otherwise
            // it rearms, and the untriggered variants fire again straight away.
            if (timerB > 0 && timerA <= 0) setStateNow(0);
            break;
        case 102:
            tickTimerAToState(100);
            break;
        default: break;
    }
}

// ---- type 94: crossing obstacle ------------------------------------------------------

void Actor::updateType94() {
    Ref<Actor> self(kShare, this);
    updateCollisionBounds();
    // Once it has crossed, it is reset to its spawn.
    if (state == 3) {
        resetToSpawn(false);
        return;
    }
    if (state == 0) {
        setStateNow(101);
        solid = true;
        flagP = true;
    } else if (state == 101 && collisionBounds) {
        // It has crossed once its box lies wholly past the playfield edge it moves toward,
        // measured from the camera.
        const bool gone = facingLeft ? collisionBounds[2] < iadd(Game::cameraX, playfieldLeft())
                                     : iadd(Game::cameraX, playfieldRight()) < collisionBounds[0];
        if (gone) setStateNow(3);
    }
    if (flags < 0 || state == 0 || state == 3) return;
    const Ref<Actor> pl = Game::player;
    if (pl && playerTouches(collisionBounds)) {
        pl->onHit(4, 25, -2560, self);
        // If the player is blocked on the side the obstacle comes from, it stops being solid and
        // passes through.
        if (facingLeft ? pl->blockedLeft : pl->blockedRight) solid = false;
    }
}

}  // namespace dkv
