#include "game/flow/upgrade_levels.h"

#include "actors/core/actor.h"
#include "runtime/java_math.h"

namespace dkv {

int32_t getUpgradeLevel(int32_t row, int32_t weapon) {
    switch (row) {
        case 0: return Actor::s_weaponLevel[weapon];
        case 1: {
            const int32_t v = Actor::s_upgradeTrack1[weapon];
            return weapon == 0 ? isub(v, 1) : v;
        }
        case 2: return Actor::s_upgradeTrack3[weapon];
        case 3: return Actor::s_upgradeTrack2[weapon];
        default: return 0;
    }
}

}  // namespace dkv
