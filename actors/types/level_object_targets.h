// Small shared tests of the level objects that act on other actors: which
// actors of the update list they may touch, and whether the player's body
// box meets a rectangle.
#pragma once

#include <cstdint>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"

namespace dkv {

// An actor a hazard or rolling object may act on: present, not marked for
// removal (flag 0x400) and not defeated or reappearing (states 3, 5, 6, 7).
inline bool isLiveTarget(const Ref<Actor>& r) {
    if (!r) return false;
    if ((r->flags & Actor::kFlagDormant) != 0) return false;
    const int32_t s = r->state;
    return s != 3 && s != 5 && s != 6 && s != 7;
}

// The player's body box overlaps `rect` (false without a player or a box).
inline bool playerTouches(const Arr<int32_t>& rect) {
    const Ref<Actor>& p = Game::player;
    if (!p || !p->collisionBounds || !rect) return false;
    return Actor::rectsOverlap(p->collisionBounds, rect);
}

}  // namespace dkv
