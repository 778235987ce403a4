// Least bodies of operations the scene painter calls whose own code is built
// with the magic forms, the bosses and the level-end screens. They keep play
// running (an event that only they would end is ended here) until the real
// definitions replace them.
#include "actors/core/actor.h"
#include "game/world/modal_events.h"
#include "game/world/scene_steps.h"

namespace dkv {

// The transformation burst has grown: no form to take yet, so the event ends.
void Actor::applyChosenForm() { endModal(); }

// No defeat sequence yet.
void Actor::updateBossDefeat() {}

// The form ring draws nothing yet.
void paintFormRing() {}

// The level-end fade leads nowhere yet.
void finishLevel(bool /*toWorldMap*/) {}

// The closing card draws nothing yet.
void paintClosingCard() {}

}  // namespace dkv
