// Least bodies of the actor operations and helpers that the level code
// calls and whose own code comes with other parts of the actor core and the
// per-type behaviour: one function each, until their owners' code joins.
#include "actors/core/actor.h"
#include "actors/core/pending_levels.h"
#include "game/flow/game_statics.h"

namespace dkv {

// Tracked group: a tracked actor more than 200 px below the top of the view.
bool isTrackedBelowView() {
    const Arr<Ref<Actor>>& tracked = Actor::s_trackedActors;
    for (int32_t i = 0; i < 3; ++i) {
        const Ref<Actor>& t = tracked[i];
        if (t && t->positionY - Game::cameraY > 200) return true;
    }
    return false;
}


// Type 5: nothing to reset.
void Actor::resetType5() {}


// Type 4: no behaviour yet.
void Actor::updateType4() {}

// Type 5: no behaviour yet.
void Actor::updateType5() {}

// Type 8: no behaviour yet.
void Actor::updateType8() {}

// Type 9: no behaviour yet.
void Actor::updateType9() {}

// Type 10: no behaviour yet.
void Actor::updateType10() {}

// Type 11: no behaviour yet.
void Actor::updateType11() {}

// Type 13: no behaviour yet.
void Actor::updateType13() {}

// Type 14: no behaviour yet.
void Actor::updateType14() {}

// Type 15: no behaviour yet.
void Actor::updateType15() {}


// Type 61: no behaviour yet.
void Actor::updateType61() {}


// Type 70: no behaviour yet.
void Actor::updateType70() {}


// Type 90: no behaviour yet.
void Actor::updateType90() {}

// Type 92: no behaviour yet.
void Actor::updateType92() {}


// Type 99: no behaviour yet.
void Actor::updateType99() {}

// Type 100: no behaviour yet.
void Actor::updateType100() {}

// Type 39, animations 37..47: no behaviour yet.
void Actor::updateType39Anim37to47() {}

// Type -102: no behaviour yet.
void Actor::updateTypeNeg102() {}

// Type -41: no behaviour yet.
void Actor::updateTypeNeg41() {}

// Type -40: no behaviour yet.
void Actor::updateTypeNeg40() {}

// Type -37: no behaviour yet.
void Actor::updateTypeNeg37() {}





}  // namespace dkv
