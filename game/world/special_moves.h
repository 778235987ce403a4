// The player's special moves as the scene shows them: a charge-up of sparks
// around a point of the screen (over a shrinking black disc for the finishing
// strikes), then the launch, which spawns the type-39 effect actors (sprite
// 17) that carry the attack.
//
// Kinds: 0, 1, 2 the finishing strikes (modal events 6, 7, 8; step 40 per
// frame), 3 the weapon-0 magic move (player animation 25), 4 the weapon-1
// magic move (animation 33; both step 80). Game::s_effectCounter drives it:
// -1 idle, 0 when a move starts, += step each frame, launch once above 240.
//
// A finishing strike's launch ends its own event. A magic move's launch,
// paid or not, ends none: a move may launch while an event runs (a message,
// a disc of the chain boss's arena switch, a boss's defeat, the closing
// card), and that event keeps its own end.
#pragma once

#include <cstdint>

namespace dkv {

// One frame of the move of `kind` centred at screen point (x, y).
void updateSpecialMove(int32_t kind, int32_t x, int32_t y, int32_t speed);

}  // namespace dkv
