// Ground soldiers (type 1) and bomb throwers (type 3): their per-tick
// behaviour and the entry actions of their states.
//
// Type 1 waits for the player to enter its zone, chases, strikes from a
// short box and falls back to chasing; it can be tied to another object
// (harmless until that object is set off) or rise out of the ground from an
// emerging effect (mode 4 and above). Its weapon-0 finisher cuts it in two:
// the upper half is a type-1 actor in animation 6 that flies off and is
// removed once it lies still.
//
// Type 3 carries a bomb (or a chest) and, by variant, charges the player,
// lobs the bomb on a computed arc, or patrols between walls.
#include "actors/core/actor.h"
#include "actors/core/actor_sprite_access.h"
#include "actors/core/state_entry_patterns.h"
#include "actors/types/shared_steps.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/camera.h"
#include "runtime/java_math.h"
#include "sprites/frame_sheet.h"

namespace dkv {
namespace {

constexpr int32_t kSeveredPieceAnim = 6;

bool isRealBox(const Arr<int32_t>& b) { return b && b[0] != b[2] && b[1] != b[3]; }

// Frames of animation `anim` in sprite sheet `sheet` (0 when the sheet or the
// animation is missing).
int32_t frameCountOf(int32_t sheet, int32_t anim) {
    const Arr<Ref<FrameSheet>>& sheets = Game::s_frameSheets;
    if (!sheets || sheet < 0 || sheet >= sheets->length) return 0;
    return sheetFrameCount(sheets[sheet], anim);
}

// The held bomb of a thrower: attached, of type 16, in its held state.
bool carriesHeldBomb(const Actor& a) {
    const Ref<Actor>& b = a.attachedActor;
    return b && b->type == 16 && b->state == 101;
}

// Type 3's choice after a fall or a stagger.
int32_t type3Resume(const Actor& a, int32_t variant) {
    switch (variant) {
        case 0: return 101;
        case 1: return a.attachedActor ? 105 : 107;
        case 2: return 108;
        default: return -1;
    }
}

// State 4 of type 1, the weapon-0 finisher: the cut when the player's
// finishing slash lands, the hint and state 9 once the cut animation is
// over, and sparks every few ticks throughout.
void runType1Finisher(Actor& a) {
    a.velocityX = 0;
    a.timerB = iadd(a.timerB, 1);
    Ref<Actor> player = Game::player;
    player.checked();
    if (a.animationId == 5) {
        if (!(!a.isAnimEnded() && player->animationId == 39)) {
            Ref<Actor> hint = a.createActor(96, 51, 0, 0, -70, 300, false);
            if (hint) {
                hint->facingLeft = false;
                hint->flags &= ~Actor::kFlagMirrorX;
            }
            a.setStateNow(9);
        }
    } else if (player->animationId == 39 && isRealBox(player->attackBounds)) {
        a.setAnim(5);
        Ref<Actor> piece = a.createActor(1, 1, kSeveredPieceAnim, 0, -60, 302, false);
        if (piece) {
            piece->facingLeft = player->facingLeft;
            piece->velocityX = player->facingLeft ? -1280 : 1280;
        }
        a.createActor(39, 17, 1, 0, -30, 302, a.facingLeft);
        startScreenShake(5, 0);
    }
    const int32_t sparkAnim = a.randomSparkAnim();
    const int32_t frames = frameCountOf(17, sparkAnim);
    if (frames > 0 && irem(a.timerB, frames) == 0) a.createActor(39, 17, sparkAnim, 0, -30, 302, true);
}

// State 105 of type 3: aim the throw. The launch speed that lands a bomb on
// the player's feet decides whether to come closer, back away or throw.
void aimType3Throw(Actor& a) {
    if (!a.attachedActor) a.spawnHeldType16(a.signTowardPlayerX(5), -31);
    a.facePlayer();
    Ref<Actor> player = Game::player;
    player.checked();
    const int32_t x0 = iadd(a.fixedX, shl(a.stepTowardPlayerX(5), 8));
    const int32_t y0 = isub(7936, a.fixedY);
    const int32_t s = a.solveLaunch(x0, y0, player->fixedX, ineg(player->fixedY), 3584, -512);
    if (!carriesHeldBomb(a) || s == 0) return;
    const int32_t speed = javaAbs(s);
    if (speed > 2304) {
        a.velocityX = a.signTowardPlayerX(512);
        a.setAnim(10);
    } else if (speed < 1024) {
        a.velocityX = ineg(a.signTowardPlayerX(512));
        a.setAnim(11);
        a.tickTimerA();
        if (a.timerA <= 0) {
            a.timerB = a.facingLeft ? -1024 : 1024;
            if (carriesHeldBomb(a)) a.setStateNow(106);
        }
    } else {
        a.timerB = s;
        a.setStateNow(106);
    }
}

}  // namespace

// ---- entry rows -----------------------------------------------------------

bool enterStateType1(Actor& a, int32_t newState) {
    switch (newState) {
        case 1:
        case 101:
            a.setAnim(1);
            break;
        case 2:
            enterStagger(a, 4);
            break;
        case 3:
        case 9:
            spawnHurtSpark(a, 0, -20);
            break;
        case 4:
            a.timerB = 0;
            break;
        case 102:
            a.setAnim(a.getVariant() != 0 ? 3 : 2);
            a.velocityX = 0;
            break;
        case 103:
            a.setAnim(0);
            a.stopMotion();
            a.timerA = a.getVariant() == 1 ? 500 : 400;
            break;
        case 104: {
            Ref<Actor> effect = a.createActor(56, 19, 3, 0, 0, -1, false);
            if (effect) {
                effect->setStateNow(100);
                effect->timerA = 0;
                effect->mode = 1;
            }
            a.child0 = effect;
            break;
        }
        case 105:
            a.setAnimNow(7);
            a.facePlayer();
            break;
        default:
            break;
    }
    return true;
}

bool enterStateType3(Actor& a, int32_t newState) {
    switch (newState) {
        case 2:
        case 4:
            enterStagger(a, 13);
            break;
        case 3:
        case 9:
            spawnHurtSpark(a, 0, -5);
            break;
        case 101:
            a.facePlayerExact();
            a.setAnim(10);
            break;
        case 102:
            a.setAnim(15);
            a.timerA = 700;
            a.stopMotion();
            break;
        case 103:
            a.setAnim(12);
            a.velocityX = a.facingLeft ? -2048 : 2048;
            a.timerA = 1000;
            break;
        case 104:
            a.setAnim(9);
            a.timerA = 500;
            a.stopMotion();
            break;
        case 105:
            a.setAnim(10);
            a.timerA = 1500;
            break;
        case 106:
            a.setAnim(14);
            a.stopMotion();
            break;
        case 107:
            a.timerA = 1800;
            a.setAnim(9);
            a.stopMotion();
            break;
        case 108:
            enterPatrol(a, 12);
            break;
        case 109:
            a.setAnim(9);
            a.facingLeft = !a.flagFx;
            a.stopMotion();
            break;
        default:
            break;
    }
    return true;
}

// ---- type 1 -----------------------------------------------------------------

void Actor::updateType1() {
    Ref<Actor> self(kShare, this);  // the severed piece and respawn remove or rebuild it
    if (animationId == kSeveredPieceAnim) {
        applyThrowMotion();
        if (velocityY == 0 && isAnimEnded()) removeActor(self);
        return;
    }
    if (linkUid != -1 && !attachedActor) {
        attachActor(findActorById(linkUid));
        subMode = 2;
    } else if (linkUid == -1 && !attachedActor) {
        subMode = getVariant() != 0 ? 1 : 0;
    }
    spawnLevelKind2Effect(297);

    Ref<Actor> player = Game::player;
    switch (state) {
        case 0:
            if (player && zoneBounds && rectsOverlap(player->collisionBounds, zoneBounds)) {
                setStateNow(mode >= 4 ? 104 : 101);
                layer = 81;
                Ref<Actor> tied = attachedActor;
                if (tied && tied->type == 51) {
                    tied->state = 100;
                    timerB = 300;
                    solid = true;
                }
            }
            break;
        case 1:
            accelY = 320;
            if (onGround) {
                velocityY = 0;
                setStateNow(101);
            }
            break;
        case 2:
            tickTimerA();
            animEndToState(101);
            break;
        case 3:
        case 9: {
            const bool valuable = state == 9;
            attachActor(Ref<Actor>());
            if (mode >= 4) {
                state = 5;
                flags &= ~kFlagDormant;
                flags |= kFlagHidden;
                timerA = 5000;
            }
            respawn(true, valuable);
            return;
        }
        case 4:
            runType1Finisher(*this);
            break;
        case 5:
            if (mode >= 4) {
                tickTimerAToState(0);
                return;
            }
            break;
        case 101: {
            facePlayerBeyond(256);
            velocityX = stepTowardPlayerX(256);
            if (mode >= 4) velocityX = imul(velocityX, 2);
            const Arr<int32_t>& reach = getVariant() == 1 ? s_strikeBoxType1Wide : s_strikeBoxType1;
            if (strikeBoxReachesPlayer(*this, reach)) setStateNow(102);
            break;
        }
        case 102:
            animEndToState(103);
            break;
        case 103:
            tickTimerAToState(101);
            break;
        case 104: {
            Ref<Actor> effect = child0;
            if (effect && effect->state == 102) {
                setStateNow(105);
                flags &= ~kFlagHidden;
            }
            break;
        }
        case 105:
            if (animEndToState(101)) child0 = nullptr;
            break;
        default:
            break;
    }

    if (mode < 4 && updateDeath()) return;
    if (state != 0 && state != 4) {
        tickTimerB();
        if (attachedActor && timerB < 0) subMode = getVariant() != 0 ? 1 : 0;
    }
    if ((velocityX != 0 || velocityY != 0) && state != 104) {
        collideWithActors();
        if (stopRequested) {
            velocityX = 0;
            stopRequested = false;
        }
    }
    const bool waitingUnderground = mode >= 4 && state == 0;
    if (state != 104 && state != 105 && !waitingUnderground) {
        if (state != 0) applyGroundMotion(isVariantOdd());
        if (reactToContactLevelKind3()) return;
    }
    if (subMode == 2 || state == 104 || waitingUnderground) return;
    exchangeHitsWithPlayer(*this, self);
}

// ---- type 3 -----------------------------------------------------------------

void Actor::updateType3() {
    Ref<Actor> self(kShare, this);  // respawn rebuilds it
    if (linkUid != -1 && !attachedActor) {
        attachActor(findActorById(linkUid));
        Ref<Actor> carried = attachedActor;
        if (carried) {
            if ((carried->flags & kFlagCountedKill) != 0) flags |= kFlagCountedKill;
            carried->flags |= kFlagDisabled;
        }
    }
    const int32_t v = getVariant();
    Ref<Actor> player = Game::player;
    switch (state) {
        case 0:
            if (!attachedActor) spawnHeldType16(signTowardPlayerX(5), -31);
            if (player && zoneBounds && rectsOverlap(player->collisionBounds, zoneBounds)) {
                if (v == 0) setStateNow(101);
                if (v == 1) setStateNow(105);
                if (v == 2) setStateNow(108);
            }
            break;
        case 1:
            accelY = 320;
            if (onGround) {
                const int32_t next = type3Resume(*this, v);
                if (next >= 0) setStateNow(next);
            }
            break;
        case 2:
            tickTimerA();
            if (isAnimEnded()) {
                const int32_t next = type3Resume(*this, v);
                if (next >= 0) {
                    setStateNow(next);
                } else {
                    endStaggerOfUnknownVariant(*this, v);
                }
            }
            break;
        case 3:
        case 9: {
            const bool valuable = state == 9;
            Ref<Actor> carried = attachedActor;
            if (carried && carried->type == 52) {
                carried->flags &= ~kFlagDisabled;
                carried->setStateNow(103);
                carried->moveAndCollide(true, true);
                attachActor(Ref<Actor>());
            } else if (carried && carried->type == 16) {
                throwHeldType16(0, 0);
            }
            respawn(true, valuable);
            return;
        }
        case 101:
            velocityX = stepTowardPlayerX(512);
            facePlayerBeyond(512);
            if (strikeBoxReachesPlayer(*this, s_strikeBoxType3)) setStateNow(102);
            break;
        case 102:
            if (isAnimEnded()) setAnim(12);
            tickTimerAToState(103);
            break;
        case 103:
            tickTimerAToState(104);
            break;
        case 104:
            tickTimerAToState(101);
            break;
        case 105:
            aimType3Throw(*this);
            break;
        case 106:
            if (isAnimEnded()) {
                throwHeldType16(timerB, -3584);
                setStateNow(107);
            }
            break;
        case 107:
            facePlayer();
            tickTimerA();
            if (!attachedActor && timerA <= 0) {
                spawnHeldType16(signTowardPlayerX(5), -31);
                setStateNow(105);
            }
            break;
        case 108:
            velocityX = patrolVelocity(*this);
            // Only the wall ahead turns it: the one it turned from still
            // touches its back for a tick.
            if ((flagFx && blockedLeft) || (!flagFx && blockedRight)) setStateNow(109);
            break;
        case 109:
            // Nothing else leaves the turn: at the end of its animation the
            // patrol goes on the other way.
            if (isAnimEnded()) {
                flagFx = !flagFx;
                setStateNow(108);
            }
            break;
        default:
            break;
    }

    if (updateDeath()) return;
    if (velocityX != 0) collideWithActors();
    Ref<Actor> carried = attachedActor;
    if (carried && ((carried->type == 16 && carried->state == 101) || carried->type == 52)) {
        placeRelative(carried, 5, -31);
    }
    if (state != 0 && isVariantOdd()) {
        applyGroundMotion(true);
    } else {
        applyGroundMotion(!onGround);
    }
    player = Game::player;
    if (v == 0 && player && rectsOverlap(collisionBounds, player->collisionBounds)) {
        dropHeldType16();
        respawn(true, false);
        return;
    }
    if (reactToContactLevelKind3()) return;
    exchangeHitsWithPlayer(*this, self);
}

}  // namespace dkv
