#include "game/world/cinematics.h"

#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/world/cinematic_runner.h"

namespace dkv {

namespace {

bool isBackgroundCinematic(int32_t index) {
    const Arr<int32_t>& bg = Game::s_bgCinematics;
    for (int32_t i = 0; i < Game::s_bgCinematicCount; ++i)
        if (bg[i] == index) return true;
    return false;
}

}  // namespace

bool isCinematicPlaying() {
    const Arr<int16_t>& frames = Game::s_cinematicFrames;
    if (!frames) return false;
    for (int32_t i = 0; i < frames->length; ++i)
        if (frames[i] >= 0 && !isBackgroundCinematic(i)) return true;
    return false;
}

void runCinematics() {
    if ((Game::s_keysPressed & GameKey::kRightSoftkey) != 0 && Game::s_cinematicSkipAllowed) {
        Game::s_cinematicSkipRequested = true;
        Game::s_cinematicWaitsForDialog = false;
        clearKeys();
    } else if (Game::s_cinematicWaitsForDialog) {
        return;
    }
    const Arr<int16_t>& frames = Game::s_cinematicFrames;
    if (!frames) return;
    for (int32_t i = 0; i < frames->length; ++i)
        if (!isBackgroundCinematic(i)) updateCinematic(i, true, 0);
}

}  // namespace dkv
