// Least bodies of the services of pending_cine.h (and of the boss-part
// registration), one each, until their owners' code joins.
#include "game/world/pending_cine.h"

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"

namespace dkv {

// Boss parts: the part table is emptied.
void clearBossParts() {
    const Arr<Ref<Actor>>& parts = Actor::s_bossParts;
    for (int32_t i = 0; i < parts->length; ++i) parts[i] = nullptr;
}

// Boss parts: the lead part alone; parts 1..10 are rebuilt by the boss code.
void Actor::registerBossPart() {}

}  // namespace dkv
