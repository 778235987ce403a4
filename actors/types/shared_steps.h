// Small steps that several per-type files take the same way: the level's
// kind, the contact test against the player's body, the strike box that sets
// off an attack, the exchange of hits at the end of a soldier's tick, the
// vector to a point above the player, the velocity along a vector and the
// patrol walk.
#pragma once

#include <cstdint>
#include <string>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/game_math.h"
#include "runtime/host_services.h"
#include "runtime/java_math.h"

namespace dkv {

// The end of a stagger for a variant that has no pattern to go back to (a
// level record the game's own levels do not hold): the actor returns to
// state 0 and its start pattern instead of staying staggered, with one log
// line.
inline void endStaggerOfUnknownVariant(Actor& a, int32_t variant) {
    hostLog("type " + std::to_string(a.type) + " (UID " + std::to_string(a.uid) + ") variant " +
            std::to_string(variant) + " has no pattern after a stagger: back to state 0");
    a.setStateNow(0);
}

// Whether the player's body box overlaps `box` (false with no player or no
// box).
inline bool playerTouches(const Arr<int32_t>& box) {
    const Ref<Actor>& player = Game::player;
    return player && Actor::rectsOverlap(player->collisionBounds, box);
}

// Places the strike box in front of `a` from `offsets` and tells whether the
// player's body is in it.
inline bool strikeBoxReachesPlayer(Actor& a, const Arr<int32_t>& offsets) {
    a.placeStrikeBox(offsets);
    return playerTouches(a.strikeBounds);
}

// The last step of a soldier's tick: the player's attacks against it (a hit
// ends the step), then its attack box against the player's body.
inline void exchangeHitsWithPlayer(Actor& a, const Ref<Actor>& self) {
    if (a.checkPlayerHitStaggered()) return;
    const Ref<Actor> player = Game::player;
    if (player && Actor::rectsOverlap(a.attackBounds, player->collisionBounds)) player->onHit(4, a.getStat(1), 0, self);
}

// The fixed-point difference (dx, dy) from `a` to the point `height` (1/256
// px) above the player, and its distance, which `a` keeps in travelDistance.
inline int32_t distanceAbovePlayer(Actor& a, int32_t height, int32_t& dx, int32_t& dy) {
    const Ref<Actor>& player = Game::player;
    player.checked();
    dx = isub(player->fixedX, a.fixedX);
    dy = isub(isub(player->fixedY, height), a.fixedY);
    const int32_t d = approxDistance(dx, dy);
    a.travelDistance = d;
    return d;
}

// Velocity (dx, dy) scaled to `speed` over the distance d; none at distance 0.
inline void setVelocityToward(Actor& a, int32_t dx, int32_t dy, int32_t d, int32_t speed) {
    a.velocityX = d == 0 ? 0 : idiv(imul(dx, speed), d);
    a.velocityY = d == 0 ? 0 : idiv(imul(dy, speed), d);
}

// The patrol speed: 384 to the left while flagFx is set, else to the right.
inline int32_t patrolVelocity(const Actor& a) { return a.flagFx ? -384 : 384; }

// Entry of a patrol leg: animation `anim`, facing and moving the way flagFx
// says.
inline void enterPatrol(Actor& a, int32_t anim) {
    a.setAnim(anim);
    a.facingLeft = a.flagFx;
    a.velocityX = patrolVelocity(a);
}

}  // namespace dkv
