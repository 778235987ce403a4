// The frame steps around the actors that read modal events, the HUD and the
// dialogs.
#include "actors/core/actor.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_statics.h"
#include "game/flow/hud_stat_bars.h"
#include "game/flow/screen_access.h"
#include "game/world/cinematics.h"
#include "game/world/hud_overlays.h"
#include "game/world/particles.h"
#include "game/world/scene_steps.h"
#include "game/world/wide_screen.h"
#include "runtime/midp/graphics.h"

namespace dkv {

void paintSceneBackEffects() {}

void paintSceneBossDefeat() {}

void paintSceneModalEffects() {}

void paintSceneParticles() {
    paintAmbientBarsPass(screens::screen());
    paintParticlesB();
}

void paintSceneOverlays() {
    Ref<Graphics> g = screens::screen();
    paintLetterbox();
    beginCentredPass(g);
    clipFullWidth(g);
    Ref<Actor> player = Game::player;
    if (player && player->state == 1 && !Game::modalActive && Game::state == GS_PLAYING) {
        beginWorldPass(g);
        player->paintHealthBar();
        beginWidePass(g);
    }
    if (!isCinematicPlaying() && !Game::dialogText && Game::s_letterboxHeight <= 0 && !Game::modalActive &&
        Game::state == GS_PLAYING && Game::s_hudVisible) {
        slideHudStep();
        paintHud();
    }
    Ref<Actor> boss = Actor::s_boss;
    if (boss && (boss->flags & (Actor::kFlagHidden | Actor::kFlagDisabled)) == 0 && !isCinematicPlaying()) {
        beginCentredPass(g);
        paintBossHealthBar(boss->hitPoints, Actor::s_bossStartHp);
    }
}

}  // namespace dkv
