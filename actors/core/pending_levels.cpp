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









// Type 75: no behaviour yet.
void Actor::updateType75() {}


// Type 83: no behaviour yet.
void Actor::updateType83() {}













}  // namespace dkv
