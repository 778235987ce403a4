// The Game canvas: construction, the frame (paint), focus operations.
#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/damaged_data_watch.h"
#include "game/flow/game_input.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/sound_control.h"
#include "game/world/cinematics.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/player.h"
#include "runtime/random.h"
#include "runtime/system.h"

namespace dkv {

Game::Game() {
    suspended = false;
    random = make<Random>(System::currentTimeMillis());
    state = GS_INIT;
    previousState = -1;
    stateFrame = 0;
}

Game::~Game() = default;

void Game::paint(const Ref<Graphics>& g) {
    Ref<Game> self = refTo(this);
    // Long-gap rule: a frame after a long pause acts as a focus loss and
    // return. The bridge clears lastPaintMs around every frame.
    if (lastPaintMs > 0 && System::currentTimeMillis() - lastPaintMs >= 2500) {
        hideNotify();
        showNotify();
    }
    lastPaintMs = System::currentTimeMillis();

    try {
        graphics = g;
        stateFrame += 1;
        centerNarrowScreen(g, state);

        s_frameMs = frameDeltaMs < 50 ? frameDeltaMs : 50;
        const int32_t steps = idiv(s_frameMs + 12, 50);
        s_frameSteps = steps < 1 ? steps : 1;
        s_frameScale = idiv(imul(s_frameMs, 256), 50);

        dispatchGameState(state);

        resetWideTranslation(g);
        graphics = nullptr;
        latchKeys();
    } catch (const JavaThrow& t) {
        // The rest of the frame is skipped; pending keys stay for the next one.
        t.exception->printStackTrace();
        noteFailedFrame(toUtf8(t.exception->toString()));
    }
    paintComplete = true;
    processPointer();
}

void Game::hideNotify() {
    // Only a looping music track that still plays comes back: a jingle or an
    // effect started after the track (death, transition, About) is not the
    // track, and a track played once is not resumed as a loop.
    Ref<Player> p = s_soundPlayer;
    const bool heldTrackLoops = s_lastSoundId == s_musicId && p && p->loopCount == -1;
    if (s_musicId >= 0 && heldTrackLoops && p->getState() == Player::STARTED) resumeSoundId = s_musicId;
    stopSound();
    suspended = true;
}

void Game::showNotify() {
    suspended = false;
    if (state != GS_INIT && state != GS_BOOT && state != GS_LOADING && state != GS_TRANSITION) stateFrame = 0;
    if (state == GS_PLAYING && !modalActive && !isCinematicPlaying()) {
        s_menuSelection = 0;
        setGameState(GS_PAUSE_MENU);
    }
    if (resumeSoundId >= 0 && state != GS_PAUSE_MENU) soundResumeFrames = 3;
    clearKeys();
}

void Game::sizeChanged(int32_t /*width*/, int32_t /*height*/) {}

// The thread body of the phone build; the bridge's tick does this work here.
void Game::run() {}

void Game::resumeGame() { suspended = false; }

void Game::pauseGame() { suspended = true; }

}  // namespace dkv
