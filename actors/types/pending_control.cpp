// Least bodies of operations that other groups of level objects and the
// player's forms own, so that the level-control objects link and run until
// those owners' code joins: one function each.
#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/modal_events.h"
#include "game/world/text_banks.h"

namespace dkv {

// Flag 0x400 test; false for no actor.
bool Actor::isMarkedRemoved(const Ref<Actor>& other) { return other && (other->flags & kFlagDormant) != 0; }

// The player keeps its height.
void Actor::snapPlayerToSlope() {}

// The ring does not open.
bool Actor::openFormRing() { return false; }

// The text goes into the message box, which opens when asked.
void Actor::showMessage(int32_t bank, int32_t text, bool open) {
    Game::dialogText = getText(bank, text);
    Game::s_dialogFirstLine = 0;
    if (open) startModal(14);
}

}  // namespace dkv
