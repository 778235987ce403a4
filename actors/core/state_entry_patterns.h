// Entry sequences that several actor types share when they enter a state,
// and the dispatch point of the per-type entry rows. Used by setState and by
// the per-type entry code in actors/types/.
#pragma once

#include <cstdint>

#include "actors/core/actor.h"

namespace dkv {

// The per-type entry actions of state `newState` for `a` (types 1..100),
// run by setState before it stores the state. Returns false when the
// actions ended the call early (the actor then keeps the state an inner
// call gave it). The rows live in actors/types/ (type_entry_rows.h); a type
// without rows only gets the state stored.
bool runTypeEntryActions(Actor& a, int32_t newState);

// Stagger: restarts animation `anim`, turns to the player, stops and is
// knocked back one pixel per tick away from the player (no push when it
// stands within one pixel of the player's x).
void enterStagger(Actor& a, int32_t anim);

// Hurt spark: a type-39 effect (sheet 17, animation 7, layer 302, mirrored
// like the actor) at the actor's position plus (dx, dy).
void spawnHurtSpark(Actor& a, int32_t dx, int32_t dy);

// Hurt spark at a random point of the half-size body box: dx is drawn first,
// then dy.
void spawnHurtSparkInBody(Actor& a);

}  // namespace dkv
