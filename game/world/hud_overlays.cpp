#include "game/world/hud_overlays.h"

#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/flow/ui_primitives.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"

namespace dkv {

int32_t bossBarFill(int32_t hitPoints, int32_t startHitPoints) {
    if (hitPoints == startHitPoints) return 170;
    return shr(imul(hitPoints, idiv(0xAA0000, startHitPoints)), 16);
}

Arr<int32_t> bossBarRamp(int32_t fill) {
    if (fill >= 113) return Game::s_bossBarColorsA;
    if (fill >= 56) return Game::s_bossBarColorsB;
    return Game::s_bossBarColorsC;
}

void paintBossHealthBar(int32_t hitPoints, int32_t startHitPoints) {
    if (Game::s_letterboxHeight >= 1) return;
    const int32_t fill = bossBarFill(hitPoints, startHitPoints);
    drawFramedBar(35, 255, 170, fill, Game::s_barColors, bossBarRamp(fill));
}

void paintLetterbox() {
    if (Game::s_letterboxRepaint < 0 || Game::modalActive) {
        const int32_t diff = isub(Game::s_letterboxTarget, Game::s_letterboxHeight);
        if (diff >= -19 && diff <= 19) Game::s_letterboxHeight = Game::s_letterboxTarget;
        else Game::s_letterboxHeight = iadd(Game::s_letterboxHeight, diff > 0 ? 20 : -20);
    }
    const int32_t height = Game::s_letterboxHeight;
    if (height > 0) {
        Game::s_letterboxRepaint = isub(Game::s_letterboxRepaint, 1);
        Ref<Graphics> g = screens::screen();
        const int32_t dx = wideTranslateOffset(g);
        g->setClip(dx, 0, s_logicalWidth, 320);
        g->setColor(0);
        g->fillRect(dx, 0, s_logicalWidth, height);
        g->fillRect(dx, isub(320, height), s_logicalWidth, height);
    } else {
        Game::s_letterboxRepaint = 2;
    }
}

}  // namespace dkv
