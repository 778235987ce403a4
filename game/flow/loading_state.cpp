/*
 * Runs the loading state: it paints the loading screen and feeds one loadLevelStep per frame until
 * loading is done. Any key pressed afterwards resets the camera and starts play.
 */
#include "game/flow/loading_state.h"

#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/world/level_loader.h"
#include "game/flow/level_cards.h"
#include "game/world/camera.h"

namespace dkv {

void updateLoadingState() {
    paintLoadingScreen(true, kLevelLoadSteps);
    if (!Game::s_levelLoaded) {
        Game::s_levelLoaded = loadLevelStep(Game::stateFrame);
        if (!Game::s_levelLoaded) return;
    }
    if (Game::s_keysPressed != 0) {
        resetCamera();
        Game::s_letterboxHeight = 160;
        Game::s_letterboxTarget = 0;
        setGameState(GS_PLAYING);
        Game::s_letterboxRepaint = 2;
    }
}

}  // namespace dkv
