// The effect actor (type 39): short-lived sparks, bursts and numbers that
// live for one animation, the rising bubble, the auras that follow the
// player and the player's weapon effects (player_effects.cpp). What an
// effect does is chosen by its animation.
#include "actors/core/actor.h"
#include "actors/types/boss_type100.h"
#include "actors/types/ceiling_traps.h"
#include "actors/types/player_effects.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

void setHidden(Actor& a, bool hidden) {
    if (hidden) {
        a.flags |= Actor::kFlagHidden;
    } else {
        a.flags &= ~Actor::kFlagHidden;
    }
}

}  // namespace

bool Actor::isOneShotEffect() const {
    if (type != 39) return false;
    switch (animationId) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6:
        case 22: case 23: case 56:
            return true;
        default:
            return false;
    }
}

void Actor::updateType39() {
    Ref<Actor> self(kShare, this);  // an effect that ends removes itself
    tickTimerA();
    updateCollisionBounds();
    if (isOneShotEffect()) {
        // In level kind 2 they drift with the level.
        setVyLevelKind2(0);
        if (isAnimEnded()) removeActor(self);
        return;
    }
    switch (animationId) {
        case 27:
        case 28: {
            // Weapon aura: on the player, shown only in the player's first
            // three animations.
            Ref<Actor> player = Game::player;
            if (!player) break;
            flags = (flags & ~kFlagFrontLayer) | (player->flags & kFlagFrontLayer);
            positionX = player->positionX;
            positionY = player->positionY;
            setHidden(*this, player->animationId >= 3);
            break;
        }
        case 74: {
            // Rope aura: above the player while it moves along a rope.
            Ref<Actor> player = Game::player;
            if (!player) break;
            positionX = player->positionX;
            positionY = isub(player->positionY, 35);
            facingLeft = player->facingLeft;
            setHidden(*this, !(player->state == 0 && player->isHeld && player->velocityX != 0));
            break;
        }
        case 29:
            // A beam end: its owner moves and removes it.
            break;
        case 58:
            // Rising bubble: its timer runs twice as fast.
            tickTimerA();
            velocityY = -1024;
            setVyLevelKind2(-1024);
            if (timerA < 0) removeActor(self);
            break;
        case 9: case 13: case 16: case 17: case 18: case 19: case 20: case 21:
        case 35: case 36:
            updatePlayerWeaponEffect(*this);
            break;
        case 30:
            updateBeamEmitter(*this);
            break;
        case 55:
            updateFallingSpike(*this);
            break;
        default:
            if (isAnimEnded()) removeActor(self);
            break;
    }
}

}  // namespace dkv
