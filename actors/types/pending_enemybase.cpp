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


}  // namespace dkv
