// Pickups (type 35: health, magic, coins, upgrade pieces, money bags and
// treasure) with their magnet, collection and upgrade sequence, and the
// containers (type 52: chests opened with the fire key, crates broken by
// blows) that release them.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "actors/core/actor.h"
#include "actors/core/player_forms.h"
#include "actors/types/level_object_targets.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/flow/sound_control.h"
#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "game/world/modal_events.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

// Pickup flight speed in the same 1/256 px units as fixedX: 1536 is 6 px.
constexpr int32_t kPickupSpeed = 1536;
// Magnet reach of a pickup placed in the level (uid other than -1).
constexpr int32_t kMagnetPlaced = 10240;    // 40 px
// Magnet reach of a dropped pickup (uid -1), four times that of a placed one.
constexpr int32_t kMagnetDropped = 40960;   // 160 px

// Speed `speed` along (dx, dy) of length d; 0 when the points coincide.
int32_t towards(int32_t delta, int32_t d, int32_t speed) {
    // Scales the component by speed / length. For example, dx 3000 and d 5000 at speed 1536 give
    // 3000 * 1536 / 5000 = 921.
    if (d == 0) return 0;
    return idiv(imul(delta, speed), d);
}

// The pickup is touched: by the player's attack box for bags and treasure,
// by the player's body otherwise.
bool isTouched(Actor& p) {
    // Animations above 5 (bags and treasure) must be struck by an attack; a plain touch does not
    // take them.
    if (p.animationId > 5) return p.isHitByPlayerAttackBox();
    return playerTouches(p.collisionBounds);
}

// The value of a coin pickup (animation 4 or 5).
int32_t coinAmount(const Actor& p) {
    // Animation 4 is always worth 5 points. Animation 5 takes its worth from s_coinValues by mode,
    // times 10, so a table value of 3 gives 30.
    if (p.animationId == 4) return 5;
    return imul(Actor::s_coinValues[p.mode], 10);
}

// The reward of a pickup of animation 0 to 5 that has not expired.
void giveReward(Actor& p) {
    // Health and magic rise by 6 up to their maximum. Each kind shows its first-pickup text only
    // once, guarded by its own static flag.
    switch (p.animationId) {
        case 0:
            Game::health = iadd(Game::health, 6);
            if (Game::health > Game::maxHealth) Game::health = Game::maxHealth;
            if (!Actor::s_shownText58) {
                Actor::s_shownText58 = true;
                Actor::showMessage(0, 58, true);
            }
            break;
        case 2:
            Game::magic = iadd(Game::magic, 6);
            if (Game::magic > Game::maxMagic) Game::magic = Game::maxMagic;
            if (!Actor::s_shownText59) {
                Actor::s_shownText59 = true;
                Actor::showMessage(0, 59, true);
            }
            break;
        case 4:
        case 5:
            // The points stop at the largest int instead of wrapping to a
            // count below 0, which the HUD cannot draw and a save cannot keep.
            Game::s_points = static_cast<int32_t>(
                std::min<int64_t>(ladd(Game::s_points, coinAmount(p)), std::numeric_limits<int32_t>::max()));
            if (!Actor::s_shownText56) {
                Actor::s_shownText56 = true;
                Actor::s_pointsShown = 1;
                Actor::showMessage(0, 56, true);
            }
            break;
        default: break;
    }
}

// Creates `count` pickups of animation `anim` around `from`, one after another.
void spill(Actor& from, int32_t anim, int32_t count) {
    for (int32_t i = 0; i < count; ++i) from.createActor(35, 31, anim, 0, 10, 308, true);
}

// A thief (type 13) carries the pickup off: the pickup flies to it and,
// once they meet, the thief counts what it took.
void flyToThief(Actor& p, const Ref<Actor>& thief) {
    // The velocity is aimed at the thief again on every frame. Nothing is taken until the two
    // boxes overlap.
    const int32_t dx = isub(thief->fixedX, p.fixedX);
    const int32_t dy = isub(thief->fixedY, p.fixedY);
    const int32_t d = approxDistance(dx, dy);
    p.velocityX = towards(dx, d, kPickupSpeed);
    p.velocityY = towards(dy, d, kPickupSpeed);
    if (!thief->collisionBounds || !p.collisionBounds ||
        !Actor::rectsOverlap(thief->collisionBounds, p.collisionBounds)) {
        return;
    }
    const int32_t variant = thief->getVariant();
    // Variants 1 and 3 switch the thief to states 105 and 107 at once.
    if (variant == 1) thief->setStateNow(105);
    if (variant == 3) thief->setStateNow(107);
    // For animations 0, 2 and 4 the thief counts health in work4, magic in work2 and coins in
    // work3, each stopping at 8.
    switch (p.animationId) {
        case 0:
            if (thief->work4 < 8) thief->work4 += 1;
            break;
        case 2:
            if (thief->work2 < 8) thief->work2 += 1;
            break;
        case 4:
            if (thief->work3 < 8) thief->work3 += 1;
            break;
        case 5:
            if (thief->work3 < 8) thief->work5 += 1;
            break;
        default: break;
    }
    // collect() moves the pickup to state 100, which tells the caller that the thief has taken it.
    p.collect();
}

// The magnet: a pickup near the player flies to the player's body centre.
void pullToPlayer(Actor& p) {
    const Ref<Actor>& pl = Game::player;
    if (!pl || !pl->collisionBounds) return;
    // Aims at the middle of the body rather than the feet. positionY is the bottom of the player,
    // so half the box height is taken off in 1/256 px; a 40 px box moves the target up 20 px
    // (5120).
    const int32_t halfHeight = shr(isub(pl->collisionBounds[3], pl->collisionBounds[1]), 1);
    const int32_t dx = isub(pl->fixedX, p.fixedX);
    const int32_t dy = isub(isub(pl->fixedY, shl(halfHeight, 8)), p.fixedY);
    const int32_t d = approxDistance(dx, dy);
    // Out of reach, the velocity is left as it was.
    if (d > (p.uid == -1 ? kMagnetDropped : kMagnetPlaced)) return;
    p.velocityX = towards(dx, d, kPickupSpeed);
    p.velocityY = towards(dy, d, kPickupSpeed);
    // A player moving away from the pickup is followed at its own speed on top.
    const int32_t diffX = isub(pl->positionX, p.positionX);
    // A velocity below 1 counts as moving left or standing, so a standing player adds 0.
    if ((pl->velocityX > 0 && diffX > 0) || (pl->velocityX < 1 && diffX < 1)) {
        p.velocityX = iadd(p.velocityX, pl->velocityX);
    }
    const int32_t diffY = isub(pl->positionY, p.positionY);
    if ((pl->velocityY > 0 && diffY > 0) || (pl->velocityY < 1 && diffY < 1)) {
        p.velocityY = iadd(p.velocityY, pl->velocityY);
    }
}

void updatePickupIdle(Actor& p) {
    // While flagFt is set, an idle pickup neither moves nor can be taken.
    if (p.flagFt) return;
    if (p.animationId <= 5) {
        const int32_t a = p.animationId;
        // Health, magic and coins near a thief fly to it instead of to the player.
        if (p.isHeld && p.holder && (a == 0 || a == 2 || a == 4 || a == 5)) {
            flyToThief(p, p.holder);
            // The thief took it, so the pickup is already collecting and must not be tested again.
            if (p.state != 0) return;
        } else {
            pullToPlayer(p);
        }
    }
    if (isTouched(p)) {
        // Animations 1 and 3 are not collected directly: state 103 starts the upgrade sequence on
        // the next frame. A player standing or in state 2 is stopped in animation 36.
        if (p.animationId == 1 || p.animationId == 3) {
            p.state = 103;
            const Ref<Actor> pl = Game::player;
            if (pl && (pl->state == 0 || pl->state == 2)) {
                pl->setAnimNow(36);
                pl->stopMotion();
            }
        } else {
            p.collect();
        }
        return;
    }
    // Pickups with work2 other than -1 expire after work4 ms. Once work4 has run out, giveReward
    // is skipped in state 100 because work4 is no longer above 0.
    if (p.work2 != -1) {
        p.work4 = isub(p.work4, Game::s_frameMs);
        if (p.work4 < 1) p.collect();
    }
}

// timerA counts the collections still needed. Bags (7) and treasure (10) reach their moment on
// frame 1 of the opening animation; animations 0 to 5 reach it after 500 ms.
void updatePickupCollecting(Actor& p) {
    p.timerB = iadd(p.timerB, Game::s_frameMs);
    const int32_t a = p.animationId;
    bool moment;
    if (a == 7 || a == 10) {
        moment = p.frameIndex == 1;
    } else {
        moment = a <= 5 && p.timerB >= 500;
    }
    if (!moment) return;
    if (p.work4 > 0) giveReward(p);
    // The spill happens on the last collection only. Example: with timerA 3, the first two moments
    // send the bag back to state 102, and the third spills 20 coins and ends in state 101.
    if (a == 7 && p.timerA == 1) spill(p, 5, 20);
    p.timerA -= 1;
    if (p.timerA < 1) {
        p.state = 101;
        Game::s_hudRefresh = true;
        if (a == 7) p.setAnimNow(8);
    } else {
        p.state = 102;
        // Set directly, without setAnim, so the bag shows closed again until it is touched once
        // more.
        p.animationId = 6;
    }
}

// Without a player or a player box nothing changes, and state 103 tries again on the next frame.
// The piece is placed 20 px above the player's head, and animation 1 starts modal 10 while 3
// starts modal 11.
void startUpgradePiece(Actor& p) {
    const Ref<Actor> pl = Game::player;
    if (!pl || !pl->collisionBounds) return;
    p.positionX = pl->positionX;
    p.positionY = isub(isub(pl->positionY, isub(pl->collisionBounds[3], pl->collisionBounds[1])), 20);
    Game::s_beamX = pl->positionX;
    Game::s_beamY = pl->positionY;
    Game::s_modalActor = pl->createActor(39, 17, 34, 0, 0, 308, false);
    startModal(p.animationId == 1 ? 10 : 11);
    stopSound();
    playSoundEffect(4);
    killActor(Game::s_companion);
    pl->flags |= Actor::kFlagFrontLayer;
    p.flags |= Actor::kFlagFrontLayer;
    Game::s_frontLayerActive = true;
    // State 104 waits for the modal event to end before collecting.
    p.state = 104;
}

}  // namespace

// Only bags and treasure still waiting to be opened (animation 6 or 9) count.
bool Actor::isCollectible(const Ref<Actor>& other) {
    return other && other->type == 35 && (other->animationId == 6 || other->animationId == 9);
}

void Actor::collect() {
    Ref<Actor> self(kShare, this);
    state = 100;
    const int32_t c = animationId;
    // A bag opens (7) and gives its reward later in state 100. Treasure (above 6) opens (10) and
    // spills 20 coins of animation 4 at once.
    if (c == 6) {
        setAnimNow(7);
        return;
    }
    if (c > 6) {
        setAnimNow(10);
        spill(*this, 4, 20);
        return;
    }
    // Effect 24 for health, 25 for magic, 26 for coins.
    const int32_t anim = c <= 1 ? 24 : (c <= 3 ? 25 : 26);
    Ref<Actor> effect = createActor(39, 17, anim, 0, 0, 308, false);
    effect->flags |= kFlagFrontLayer;
    // Only coins go on to place a points number near the player, 55 px above them on screen and
    // within 10 px across.
    if (c != 4 && c != 5) return;
    const Ref<Actor>& pl = Game::player;
    const int32_t screenX = pl ? isub(pl->positionX, Game::cameraX) : 0;
    const int32_t screenY = pl ? isub(pl->positionY, Game::cameraY) : 0;
    effect->work3 = iadd(screenX, randomRange(-10, 10));
    effect->work5 = isub(screenY, 55);
    effect->work1 = 0;
    const int32_t amount = coinAmount(*this);
    // A coin carried off by a thief shows no amount (-1).
    effect->timerB = isHeld ? -1 : amount;
    // Dropped coins add to one shared badge total. While s_badgeDelay is not negative it restarts
    // at 350 and this number is hidden, so coins picked up quickly show one sum, such as 30 + 30
    // as 60.
    if (uid == -1) {
        s_badgePending = true;
        s_badgeTotal = iadd(s_badgeTotal, amount);
        if (s_badgeDelay >= 0) {
            s_badgeDelay = 350;
            effect->timerB = -1;
        }
    }
}

void Actor::updateType35() {
    Ref<Actor> self(kShare, this);  // a finished pickup removes itself
    updateCollisionBounds();  // it moves: touches are tested where it is now
    isHeld = false;
    // Searched anew every frame. The first active thief of variant 1 or 3 within 100 px becomes
    // the holder; with none, isHeld stays false.
    for (int32_t i = 0; i < Game::s_paintListCount; ++i) {
        const Ref<Actor> t = Game::s_paintList[i];
        if (!t || t->type != 13 || t->state == 0) continue;
        const int32_t v = t->getVariant();
        if (v != 1 && v != 3) continue;
        travelDistance = approxDistance(isub(t->positionX, positionX), isub(t->positionY, positionY));
        if (travelDistance < 100) {
            isHeld = true;
            holder = t;
            break;
        }
    }
    switch (state) {
        case 0: updatePickupIdle(*this); break;
        case 100: updatePickupCollecting(*this); break;
        case 101:
            // Removes the actor at once for animations below 6, and otherwise waits for the open
            // animation (8 or 10) to end.
            Game::s_hudRefresh = false;
            if (animationId < 6 || isAnimEnded()) removeActor(self);
            break;
        case 102:
            if (isTouched(*this)) {
                collect();
                // Restarts the collect clock that state 100 counts.
                timerB = 0;
            }
            break;
        case 103: startUpgradePiece(*this); break;
        case 104:
            // After the upgrade modal ends, the piece is collected, both actors leave the front
            // layer, and the piece stops.
            if (!Game::modalActive) {
                collect();
                if (Game::player) Game::player->flags &= ~kFlagFrontLayer;
                flags &= ~kFlagFrontLayer;
                Game::s_frontLayerActive = false;
                timerB = 0;
                velocityX = 0;
                velocityY = 0;
            }
            break;
        case 105:
        case 106:
            // Both states count hurtTimer down in ms and then return to idle; 106 also shows the
            // actor again.
            hurtTimer = isub(hurtTimer, Game::s_frameMs);
            if (hurtTimer < 1) {
                if (state == 106) flags &= ~kFlagHidden;
                state = 0;
            }
            break;
        default: break;
    }
}

// ---- type 52: containers -----------------------------------------------------

bool enterStateType52(Actor& a, int32_t newState) {
    // A container starting to fall gets 500 ms, which fallContainer waits out after landing before
    // returning to state 0.
    if (newState == 103) a.timerA = 500;
    return true;
}

void Actor::openContainer() {
    // Attached containers open only when work4 is 3, and then release five pickups one at a time
    // (work3 counts them).
    if ((flags & kFlagAttached) != 0) {
        if (work4 != 3) return;
        if (animationId == 0) setAnim(1);
        work3 = 5;
        setStateNow(101);
        return;
    }
    if (animationId == 0) setAnim(1);
    // A crate (animation 4) breaks with animation 6, a chest (0) opens with 1; the release waits
    // in state 101 for that animation to end.
    if (animationId == 4) setAnim(6);
    setStateNow(101);
}

void Actor::checkContainerPrompt() {
    if (!child4) return;
    const Ref<Actor>& pl = Game::player;
    // The prompt stays while the player, in an animation below 5, touches the chest; otherwise it
    // is removed and the chest returns to state 0.
    if (pl && pl->animationId < 5 && playerTouches(collisionBounds)) return;
    removeActor(child4);
    child4 = nullptr;
    setStateNow(0);
}

namespace {

// What an opened container releases (state 101 once the opening has ended).
void releaseContents(Actor& c) {
    // Each release rolls a kind. A roll of 4 or less gives upgrade piece 1, a roll up to 9 gives
    // piece 3, and any higher roll gives an even kind from randomRange(0, 3) doubled. For example,
    // a roll of 7 gives kind 3.
    if (c.work4 == 3) {
        c.work1 = randomRange(0, 100);
        int32_t kind;
        if (c.work1 <= 4) {
            kind = 1;
        } else if (c.work1 <= 9) {
            kind = 3;
        } else {
            kind = imul(randomRange(0, 3), 2);
        }
        c.work5 = kind;
        c.createActor(35, 31, kind, 0, 0, 308, false);
        c.work3 -= 1;
        c.setAnim(2);
        // Further releases wait 200 ms in state 104 and then need another blow in state 105.
        if (c.work3 > 0) {
            c.setStateNow(104);
            c.timerA = 200;
        } else {
            c.timerA = 1000;
            c.setStateNow(102);
            c.flags |= Actor::kFlagAlwaysActive;
        }
        return;
    }
    if (c.work4 < 0) {
        // Contents -5 and -8 become coins when the player already owns what they give. Any other
        // negative value creates a type 48 actor of animation -work4 and nothing more.
        if ((c.work4 == -5 && Actor::s_secondWeaponOwned) || (c.work4 == -8 && Actor::s_magicRegenOwned)) {
            c.work4 = 2;
        } else {
            c.createActor(48, 23, ineg(c.work4), 0, 0, 308, false);
        }
    }
    if (c.work4 >= 0 && c.work4 <= 2) {
        // A chest opening with animation 1 and holding 0 or 1 gives one upgrade piece (animation 1
        // or 3).
        if (c.animationId == 1 && c.work4 != 2) {
            c.createActor(35, 31, iadd(imul(2, c.work4), 1), 0, 0, 308, false);
        } else {
            int32_t count;
            if (c.work4 == 2 && randomRange(0, 50) == 1) {
                count = randomRange(10, 30);
            } else {
                count = randomRange(4, 7);
            }
            // Maps 0 to health (0), 1 to magic (2) and 2 to coins (5).
            const int32_t anim = iadd(imul(2, c.work4), c.work4 == 2 ? 1 : 0);
            for (int32_t i = 0; i < count; ++i) {
                const int32_t dx = randomRange(-40, 40);
                const int32_t dy = randomRange(-70, 0);
                Ref<Actor> p = c.createActor(35, 31, anim, dx, dy, 308, false);
                p->facingLeft = false;
            }
        }
    }
    // Moves to the opened look (chest 2, crate 7). State 102 then waits 1000 ms.
    if (c.animationId == 1) c.setAnim(2);
    if (c.animationId == 6) c.setAnim(7);
    c.timerA = 1000;
    c.setStateNow(102);
    c.flags |= Actor::kFlagAlwaysActive;
}

void fallContainer(Actor& c) {
    c.tickTimerA();
    // After landing, the container waits for the 500 ms set on entering state 103.
    if (c.onGround) {
        c.stopMotion();
        if (c.timerA <= 0) c.setStateNow(0);
        return;
    }
    c.accelY = 320;
    c.moveAndCollide(false, false);
    // Falls at no more than 2560 (10 px) per step.
    if (c.velocityY > 2560) c.velocityY = 2560;
    // Landing on a ground tile of 15 or above snaps the container to the tile row and creates two
    // effects, one at each half width, the second mirrored.
    if (c.onGround && c.groundTile >= 15) {
        c.snapToTileRow();
        c.stopMotion();
        const int32_t half = shr(isub(c.collisionBounds[2], c.collisionBounds[0]), 1);
        c.createActor(39, 17, 22, ineg(half), 0, 302, false);
        c.createActor(39, 17, 22, half, 0, 302, true);
    }
}

}  // namespace

void Actor::updateType52() {
    Ref<Actor> self(kShare, this);  // a spent container removes itself
    updateCollisionBounds();
    flagN = false;
    // Attached containers never fall; a disabled one stays idle and skips this frame.
    if ((flags & kFlagAttached) != 0) {
        velocityY = 0;
        if ((flags & kFlagDisabled) != 0) {
            setStateNow(0);
            return;
        }
    }
    const Ref<Actor> pl = Game::player;
    switch (state) {
        case 0:
            moveAndCollide(false, false);
            if ((flags & kFlagAttached) == 0 && !onGround) {
                setStateNow(103);
                return;
            }
            if (animationId == 4 && isHitByPlayerAttackBox()) {
                openContainer();
                return;
            }
            // Only a closed chest that is not attached offers the prompt, and only to a player in
            // an animation below 5 or in state 1. With form 14 in state 1 the prompt sits 10 px
            // higher.
            if (animationId == 0 && pl && playerTouches(collisionBounds) && (pl->animationId < 5 || pl->state == 1)) {
                if (!child4 && (flags & kFlagAttached) == 0) {
                    const bool form14 = pl->state == 1 && s_chosenFormType == 14;
                    Ref<Actor> prompt = createActor(21, 16, 25, 0, form14 ? -90 : -80, 91, false);
                    prompt->facingLeft = false;
                    prompt->flags &= ~kFlagMirrorX;
                    prompt->mode = 3;
                    child4 = prompt;
                    setStateNow(106);
                }
            }
            checkContainerPrompt();
            break;
        case 106:
            // Either the fire key or 5 opens the chest.
            if (isKeyPressed(GameKey::kFire | GameKey::kNum5)) {
                openContainer();
                if (child4) removeActor(child4);
                child4 = nullptr;
            }
            checkContainerPrompt();
            break;
        case 101:
            if (isAnimEnded()) releaseContents(*this);
            break;
        case 102:
            tickTimerA();
            // An open chest settles (animation 3) and goes once that has
            // played; a chest that held a piece is then counted as taken, so
            // the level does not bring it back closed.
            if (animationId == 2) {
                if (timerA < 0) setAnim(3);
            } else if (isAnimEnded()) {
                removeActor(self);
            }
            break;
        case 103: fallContainer(*this); break;
        case 104:
            // After the 200 ms wait, the container shows closed (0) and waits for the next blow.
            if (tickTimerAToState(105)) setAnim(0);
            break;
        case 105:
            if (isHitByPlayerAttackBox()) {
                setAnim(1);
                setStateNow(101);
            }
            break;
        default: break;
    }
}

}  // namespace dkv
