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
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "runtime/random.h"
#include "game/world/scene_painter.h"

namespace dkv {

void paintSceneBackEffects() {}

void paintSceneBossDefeat() {}

void paintSceneModalEffects() {
    // Weapon-switch ring: 20 thin sectors that widen as the display timer runs
    // down, each with its own random jitter.
    const int32_t timer = Actor::s_weaponDisplayTimer;
    if (timer > 0) {
        Ref<Actor> player = Game::player;
        player.checked();
        setColorRGB(Actor::s_currentWeapon == 1 ? static_cast<int32_t>(0xFF59C0FFu) : static_cast<int32_t>(0xFFFFDC42u));
        const int32_t cx = isub(player->positionX, Game::cameraX);
        const int32_t cy = isub(isub(player->positionY, Game::cameraY), 80);
        const int32_t e = idiv(imul(isub(450, timer), 100), 450);
        for (int32_t i = 0; i < 20; ++i) {
            int32_t j = 0;
            if (idiv(e, 2) != 0) {
                Ref<Random> random = Game::random;
                j = irem(javaAbs(random.checked()->nextInt()), idiv(e, 2));
            }
            const int32_t size = iadd(imul(2, j), imul(2, e));
            fillArcOnScreen(isub(isub(cx, e), j), isub(isub(cy, e), j), size, size, iadd(imul(i, 18), 9), 2);
        }
    }
}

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
