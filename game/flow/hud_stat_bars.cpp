/*
 * Slides the stat panel in and out and paints it. slideHudStep moves Game::s_hudOffsetY in 5 px
 * steps between 0 (shown) and kHiddenOffset (hidden), and paintHud draws every part of the panel
 * shifted vertically by that offset. An action animation of the player or a raised s_hudRefresh
 * pulls the panel in and restarts the idle count; otherwise s_frameMs accumulates in s_hudIdleMs.
 * paintHud also runs down the not-enough-magic timer and draws its indicator in the world pass.
 */
#include "game/flow/hud_stat_bars.h"

#include "actors/core/actor.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/flow/ui_primitives.h"
#include "game/world/sheet_numbers.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"

namespace dkv {

namespace {

// Offset at which the panel is fully out of view. The slide clamps there, and once it is reached
// idle time stops counting.
constexpr int32_t kHiddenOffset = -41;

// Animations of actions and hits: the panel shows while they play.
bool isActionAnimation(int32_t anim) { return anim == 11 || (anim >= 16 && anim <= 33) || (anim >= 38 && anim <= 51); }

}  // namespace

void slideHudStep() {
    Ref<Actor> player = Game::player;
    player.checked();
    if (isActionAnimation(player->animationId) || Game::s_hudRefresh) {
        Game::s_hudIdleMs = 0;
        Game::s_hudRefresh = false;
        Game::s_hudSliding = true;
        // Slides in 5 px a frame, clamped at 0: from -41 the offsets run -36, -31, ... -1, 0,
        // which takes nine frames.
        if (Game::s_hudOffsetY < 0) Game::s_hudOffsetY = Game::s_hudOffsetY + 5 > 0 ? 0 : Game::s_hudOffsetY + 5;
        return;
    }
    Game::s_hudSliding = false;
    if (Game::s_hudOffsetY <= kHiddenOffset) return;
    Game::s_hudIdleMs = iadd(Game::s_hudIdleMs, Game::s_frameMs);
    // After 4000 ms without action the panel slides out; before that, a half-hidden panel keeps
    // moving back in.
    if (Game::s_hudIdleMs >= 4000) {
        Game::s_hudOffsetY = Game::s_hudOffsetY - 5 < kHiddenOffset ? kHiddenOffset : Game::s_hudOffsetY - 5;
    } else if (Game::s_hudOffsetY < 0) {
        Game::s_hudOffsetY = Game::s_hudOffsetY + 5 > 0 ? 0 : Game::s_hudOffsetY + 5;
    }
}

void paintHud() {
    Ref<Graphics> g = screens::screen();
    Ref<FrameSheet> ui = screens::sheet(kInterfaceSheet);
    const int32_t o = Game::s_hudOffsetY;
    ui->PaintFrame(g, 0, 0, o, 0, 0, 0);

    g->setColor(static_cast<int32_t>(0xFFF0B040u));
    // Bar widths in px equal the stat values: the outline spans maxHealth + 14 px from x 51, and
    // the black well spans maxHealth px from x 65.
    g->drawRect(51, iadd(o, 8), iadd(Game::maxHealth, 14), 8);
    g->setColor(0);
    g->fillRect(65, iadd(o, 9), Game::maxHealth, 7);
    paintSegmentedBar(0x189818, 0x00F800, 65, iadd(o, 10), 5, Game::health);
    g->setColor(static_cast<int32_t>(0xFF803800u));
    g->drawRect(65, iadd(o, 17), Game::maxHealth, 1);

    g->setColor(static_cast<int32_t>(0xFFF0B040u));
    g->drawRect(51, iadd(o, 18), iadd(Game::maxMagic, 14), 8);
    g->setColor(0);
    g->fillRect(65, iadd(o, 19), Game::maxMagic, 7);
    g->setColor(static_cast<int32_t>(0xFF2088A0u));
    g->fillRect(65, iadd(o, 20), Game::magic, 5);
    g->setColor(static_cast<int32_t>(0xFF38D8F0u));
    g->fillRect(66, iadd(o, 21), isub(Game::magic, 2), 3);
    paintSegmentedBar(0x2088A0, 0x38D8F0, 65, iadd(o, 20), 5, Game::magic);

    ui->PaintFrame(g, 1, 0, o, 0, 0, 0);
    paintNumber(Game::s_points, 67, iadd(o, 29), true);
    ui->PaintFrame(g, iadd(20, Actor::s_currentWeapon), -1, o, 0, 0, 0);

    if (Game::s_noMagicMs > 0) {
        Game::s_noMagicMs = Game::s_noMagicMs - Game::s_frameMs;
        if (Game::s_noMagicMs <= 0) clearKeys();
        Ref<Actor> player = Game::player;
        player.checked();
        beginWorldPass(g);
        // The indicator picture alternates every two frames: stateFrame % 4 of 0 or 1 gives
        // picture 0, and 2 or 3 gives picture 1. It is placed 70 px above the player's
        // camera-relative position.
        const int32_t picture = irem(Game::stateFrame, 4) > 1 ? 1 : 0;
        ui->PaintAnimFrame(g, 4, picture, isub(player->positionX, Game::cameraX),
                           isub(isub(player->positionY, Game::cameraY), 70), 0, 0, 0);
        beginWidePass(g);
    }
}

}  // namespace dkv
