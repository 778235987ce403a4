// Modal events: an in-game sequence (speaker dialogue, form ring, finishing
// move, boss sequence, level-end fade...) that takes over part of the game.
// At most one runs at a time; what each type shows and how long it lasts is
// up to the code that reads Game::s_modalType every frame and ends it.
#pragma once

#include <cstdint>

namespace dkv {

// Starts an event of `type` unless one runs already (the HUD is hidden in
// both cases). Types 13 and 16 fill the boss random tables and put the
// player and companion in the front layer.
void startModal(int32_t type);
// Ends the running event (or only clears its state when none runs); the
// health- and magic-piece events (10, 11) lead to the upgrade screen.
void endModal();
// Ends the running event with its clearing steps only, for a level that is
// freed under it: no state change, no piece counted, no upgrade screen.
void dropModal();

}  // namespace dkv
