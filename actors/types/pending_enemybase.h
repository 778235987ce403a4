// Player-side operations that the enemy rules, bombs, homing shots and
// effects call and whose own code comes with the player's control, forms,
// strikes and damage. pending_enemybase.cpp holds a least body for each until
// that code joins.
#pragma once

#include <cstdint>

#include "actors/core/actor.h"
#include "actors/core/player_forms.h"
#include "game/world/pending_cine.h"

namespace dkv {

// Finisher chance of the current weapon, in percent.
int32_t finisherChance();
// Marks an actor hidden, not hittable and for removal (flags 0x80, 0x400).
// Starts modal in-game event `type`.

}  // namespace dkv
