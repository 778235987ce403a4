// Least bodies of the player-side operations the enemy code calls (see
// pending_enemybase.h): they keep the game running until the player's own
// control, form, strike and damage code defines them.
#include "actors/types/pending_enemybase.h"
#include "runtime/java_math.h"

namespace dkv {

// The chance of the current weapon's upgrade level; certain in free mode.
int32_t finisherChance() {
    if (Actor::s_freeMode) return 100;
    return Actor::s_finisherChanceByLevel[Actor::s_upgradeTrack3[Actor::s_currentWeapon]];
}

// Hidden, not hittable and marked for removal.
void killActor(const Ref<Actor>& a) {
    if (a) a->flags |= 0x80 | 0x400;
}

// The player is not hurt yet.
void Actor::onHit(int32_t /*kind*/, int32_t /*amount*/, int32_t /*knockback*/, const Ref<Actor>& /*source*/) {}

// Damage: hit points only.
void Actor::takeDamage(int32_t amount, bool /*stagger*/) { hitPoints = isub(hitPoints, amount); }

// The plain enemies can be hit (not while defeated, dying or finished);
// every other type cannot.
bool Actor::isVulnerable() {
    if ((flags & 0x4000) != 0) return false;
    if (state == 3 || state == 5 || state == 6 || state == 7 || state == 9) return false;
    switch (type) {
        case 1: return subMode != 2;
        case 2: case 3: case 13: case 14: case 15: case 92: return true;
        default: return false;
    }
}

// The player's attacks touch nothing yet.
bool Actor::overlapsAnyPlayerAttack(const Arr<int32_t>& /*rect*/) { return false; }

// A player's shot strikes nothing yet.
void Actor::strikeTouching() {}

}  // namespace dkv
