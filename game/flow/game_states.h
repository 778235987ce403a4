// Game states: the game is one state machine on Game::state. Every frame the
// canvas runs the handler of the current state; states change through
// setGameState, which runs the entry actions of the new state, remembers the
// old one in previousState, restarts stateFrame and clears the key masks.
// A few transitions store `state` directly: then nothing of this runs.
#pragma once

#include <cstdint>

#include "game/flow/game_state_numbers.h"

namespace dkv {

// Entry actions of the new state (music, menus, images, overlay flag), then
// previousState := state, state := newState, stateFrame := 0, key masks := 0.
// Entering the state the game is already in runs all of it again.
void setGameState(int32_t newState);

// The in-game frame (state 8): free-mode keys, cinematics or the actor
// update, the scene, the pause and investment softkeys, the camera.
void updateInGame();

// Runs the handler of `state` for one frame (the canvas's dispatch).
void dispatchGameState(int32_t state);

// True in the states whose frames the frame recorder keeps for
// interpolation: play, death screen, pause menu, transition, upgrade screen.
constexpr bool isRecordedState(int32_t state) {
    return state == GS_PLAYING || state == GS_DEATH || state == GS_PAUSE_MENU || state == GS_TRANSITION ||
           state == GS_UPGRADE;
}

}  // namespace dkv
