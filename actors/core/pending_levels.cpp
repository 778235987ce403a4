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

// Type 14: no holder is followed.
void Actor::followHolder() {}

// Tracked group: no step.
void Actor::updateTracked() {}

// Type 1: no behaviour yet.
void Actor::updateType1() {}

// Type 2: no behaviour yet.
void Actor::updateType2() {}

// Type 3: no behaviour yet.
void Actor::updateType3() {}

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

// Type 19: no behaviour yet.
void Actor::updateType19() {}

// Type 21: no behaviour yet.
void Actor::updateType21() {}

// Type 28: no behaviour yet.
void Actor::updateType28() {}

// Type 30: no behaviour yet.
void Actor::updateType30() {}

// Type 33: no behaviour yet.
void Actor::updateType33() {}

// Type 35: no behaviour yet.
void Actor::updateType35() {}

// Type 37: no behaviour yet.
void Actor::updateType37() {}

// Type 42: no behaviour yet.
void Actor::updateType42() {}

// Type 45: no behaviour yet.
void Actor::updateType45() {}

// Type 46: no behaviour yet.
void Actor::updateType46() {}

// Type 48: no behaviour yet.
void Actor::updateType48() {}

// Type 50: no behaviour yet.
void Actor::updateType50() {}

// Type 51: no behaviour yet.
void Actor::updateType51() {}

// Type 52: no behaviour yet.
void Actor::updateType52() {}

// Type 54: no behaviour yet.
void Actor::updateType54() {}

// Type 55: no behaviour yet.
void Actor::updateType55() {}

// Type 56: no behaviour yet.
void Actor::updateType56() {}

// Type 58: no behaviour yet.
void Actor::updateType58() {}

// Type 61: no behaviour yet.
void Actor::updateType61() {}

// Type 64: no behaviour yet.
void Actor::updateType64() {}

// Type 65: no behaviour yet.
void Actor::updateType65() {}

// Type 68: no behaviour yet.
void Actor::updateType68() {}

// Type 70: no behaviour yet.
void Actor::updateType70() {}

// Type 72: no behaviour yet.
void Actor::updateType72() {}

// Type 73: no behaviour yet.
void Actor::updateType73() {}

// Type 74: no behaviour yet.
void Actor::updateType74() {}

// Type 75: no behaviour yet.
void Actor::updateType75() {}

// Type 78: no behaviour yet.
void Actor::updateType78() {}

// Type 79: no behaviour yet.
void Actor::updateType79() {}

// Type 80: no behaviour yet.
void Actor::updateType80() {}

// Type 81: no behaviour yet.
void Actor::updateType81() {}

// Type 82: no behaviour yet.
void Actor::updateType82() {}

// Type 83: no behaviour yet.
void Actor::updateType83() {}

// Type 86: no behaviour yet.
void Actor::updateType86() {}

// Type 90: no behaviour yet.
void Actor::updateType90() {}

// Type 92: no behaviour yet.
void Actor::updateType92() {}

// Type 94: no behaviour yet.
void Actor::updateType94() {}

// Type 95: no behaviour yet.
void Actor::updateType95() {}

// Type 98: no behaviour yet.
void Actor::updateType98() {}

// Type 99: no behaviour yet.
void Actor::updateType99() {}

// Type 100: no behaviour yet.
void Actor::updateType100() {}

// Type 39, animations 37..47: no behaviour yet.
void Actor::updateType39Anim37to47() {}

// Type -102: no behaviour yet.
void Actor::updateTypeNeg102() {}

// Type -53: no behaviour yet.
void Actor::updateTypeNeg53() {}

// Type -41: no behaviour yet.
void Actor::updateTypeNeg41() {}

// Type -40: no behaviour yet.
void Actor::updateTypeNeg40() {}

// Type -37: no behaviour yet.
void Actor::updateTypeNeg37() {}

// Magic-form ring: no input is read.
void Actor::handleFormRingInput() {}

// Form of type 14: no control.
void Actor::updateFormType14() {}

// Form of type 15: no control.
void Actor::updateFormType15() {}

// Form of type 70: no control.
void Actor::updateFormType70() {}

// Pickups: nothing is collectible.
bool Actor::isCollectible(const Ref<Actor>& /*other*/) { return false; }

// Pickups: nothing to collect.
void Actor::collect() {}

// Touch reaction: none.
void Actor::reactToTouch(const Ref<Actor>& /*other*/) {}

// Type-81 bridge: no move.
void Actor::type81StartMove() {}

}  // namespace dkv
