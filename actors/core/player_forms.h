// Weapons and the player's state helpers shared with the rest of the game:
// the weapon switch and its aura, the damage of one player attack, paying
// magic points, hiding an actor for removal, and the transformation puff.
#pragma once

#include <cstdint>

#include "runtime/object.h"

namespace dkv {

class Actor;

// Switches to weapon n; false when n is current or the second weapon is not
// owned.
bool switchWeapon(int32_t n);
// The aura actor on the player for an aura number.
void setWeaponAura(int32_t aura);
// Finisher chance of the current weapon, in percent (100 in free mode).
int32_t finisherChance();
// Damage of one player attack with the current weapon and its level.
int32_t rollPlayerDamage();
// Pays `cost` magic points; false (nothing paid) when they do not suffice.
bool useMagicPoints(int32_t cost);
// Not hittable and marked for removal (flags 0x80 and 0x400).
void killActor(const Ref<Actor>& actor);
// The puff of a transformation above the player, flipped like the player.
void transformationPuff(Actor& p);

}  // namespace dkv
