/*
 * Paints the death card over the scene that s_paintActors drew, then acts on the softkeys in two
 * steps: a press only starts the button's animation and sets stateFrame to -1, and a later frame
 * that finds the matching Done flag carries out the answer. The right softkey leaves for the world
 * map; the left one restarts the level.
 */
#include "game/flow/death_screen.h"

#include "game/flow/fixed_texts.h"
#include "game/flow/game_input.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/progress_record.h"
#include "game/flow/screen_access.h"
#include "game/flow/ui_primitives.h"
#include "game/flow/world_map.h"
#include "game/world/level_loader.h"
#include "game/world/scene_painter.h"
#include "runtime/midp/graphics.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

using namespace screens;

constexpr int32_t kCardSheet = 37;

// Ignored while another interface animation runs, so a press cannot restart one that is under way.
void startPress(bool& anim) {
    if (!Game::s_uiAnimIdle) return;
    anim = true;
    Game::stateFrame = -1;
}

}  // namespace

void paintDeathScreen() {
    s_paintActors();
    Ref<Graphics> g = screen();
    g->setClip(0, 0, 240, 320);
    drawFramedPanel(20, 20, 200, 248);
    Ref<FrameSheet> f = font();
    f->currentPalette = 2;
    // The card picture is drawn only in GS_DEATH; in other states the panel and question appear
    // without it.
    if (Game::state == GS_DEATH) sheet(kCardSheet)->PaintAnimFrame(g, 2, 0, 120, 140, 0, 0, 0);
    f->currentPalette = 0;
    paintDeathQuestion();
    paintYesNoSoftkeys();

    // The right softkey is checked first, so in a frame with both a right press and a pending left
    // answer, the right press wins.
    if (isKeyPressed(GameKey::kRightSoftkey)) {
        startPress(Game::s_rightSoftkeyAnim);
    } else if (Game::s_rightSoftkeyDone) {
        Game::s_rightSoftkeyDone = false;
        unloadLevel();
        syncSaveRecord(true);
        updateWorldMapNode(0);
        setGameState(GS_WORLD_MAP);
    } else if (isKeyPressed(GameKey::kLeftSoftkey)) {
        startPress(Game::s_leftSoftkeyAnim);
    } else if (Game::s_leftSoftkeyDone) {
        Game::s_leftSoftkeyDone = false;
        restartLevel();
    }
}

}  // namespace dkv
