/*
 * Paints and moves four particle effects, each limited to certain levels: drifting sheet sprites
 * on levels 0 and 1, rising sheet sprites on 6 to 9, and rain lines with full-screen flashes on 2
 * and 3, plus placement of a second three-slot table. Each three-slot table packs four ints per
 * slot: x in 1/256 px, y, a picture number (negative marks a free slot) and an x step. The respawn
 * functions fill only free slots. The twenty- and thirty-entry effects share the Game particle
 * arrays and a single s_particlesInitialised flag, so whichever is painted first sets them up.
 * During the pause and invest menus the particles are drawn but not moved.
 */
#include "game/world/particles.h"

#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

// |r| of the next draw (the most negative value stays negative).
int32_t absDraw() {
    Ref<Random> random = Game::random;
    return javaAbs(random.checked()->nextInt());
}

// Wraps once only: a step larger than span stays out of range, and v equal to span is kept. For
// example, -3 with span 320 gives 317, and 325 gives 5.
int32_t wrapInto(int32_t v, int32_t span) {
    if (v < 0) return iadd(v, span);
    if (v > span) return isub(v, span);
    return v;
}

bool frozenState() { return Game::state == GS_PAUSE_MENU || Game::state == GS_INVEST_MENU; }

}  // namespace

void paintAmbientParticles() {
    if (Game::levelIndex != 0 && Game::levelIndex != 1) return;
    Arr<int32_t> p = Game::s_ambientParticles;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t base = imul(4, i);
        // A free slot makes respawn fill every free slot at once; this slot first paints on the
        // next frame, while later slots in this loop paint now.
        if (p[iadd(base, 2)] < 0) {
            respawnAmbientParticles(false);
            continue;
        }
        Ref<FrameSheet> sprites = screens::sheet(Actor::s_typeSprite[24]);
        sprites->currentPalette = 0;
        sprites->PaintFrame(screens::screen(), p[iadd(base, 2)], isub(shr(p[base], 8), Game::cameraX),
                            isub(p[iadd(base, 1)], Game::cameraY), 0, 0, 0);
        if (frozenState()) continue;
        // x is in 1/256 px, so a step of -64..-255 moves a sprite 0.25 to about 1 px left per
        // frame.
        p[base] = iadd(p[base], p[iadd(base, 3)]);
        const int32_t sx = isub(shr(p[base], 8), Game::cameraX);
        const int32_t sy = isub(p[iadd(base, 1)], Game::cameraY);
        // Out of sight: more than 60 px left of the visible part or 240 px
        // right of it (on a 240-px screen -60..480 of the view).
        const int32_t left = isub(playfieldLeft(), 60);
        const int32_t right = iadd(playfieldRight(), 240);
        // A slot marked -1 here is refilled when the next frame's loop reaches it.
        if (sx < left || sx > right || sy < -80 || sy > 320) p[iadd(base, 2)] = -1;
    }
}

void respawnAmbientParticles(bool initial) {
    Arr<int32_t> p = Game::s_ambientParticles;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t base = imul(4, i);
        if (p[iadd(base, 2)] >= 0) continue;
        p[iadd(base, 2)] = irem(absDraw(), 2);
        const int32_t x = absDraw();
        // A respawned sprite enters 60 to 240 px right of the visible part.
        const int32_t enter = iadd(iadd(Game::cameraX, 60), playfieldRight());
        // When initial, x runs from cameraX-60 to cameraX+299 and is then scaled by 256 into fixed
        // point.
        p[base] = imul(initial ? isub(iadd(Game::cameraX, irem(x, 360)), 60) : iadd(enter, irem(x, 180)), 256);
        const int32_t y = absDraw();
        p[iadd(base, 1)] = iadd(iadd(Game::cameraY, 240), irem(y, 50));
        const int32_t dx = absDraw();
        // -(0..191)-64 gives -64..-255, so every sprite moves left.
        p[iadd(base, 3)] = isub(ineg(irem(dx, 192)), 64);
    }
}

void paintParticlesA() {
    if (Game::levelIndex < 6 || Game::levelIndex > 9) return;
    // The level loads sheet 44 only for the objects drawn with it; a level
    // without them shows no particles instead of failing every frame.
    if (!Game::s_frameSheets[44]) return;
    Arr<int16_t> px = Game::s_particleX;
    Arr<int16_t> py = Game::s_particleY;
    Arr<int8_t> vx = Game::s_particleVx;
    Arr<int8_t> vy = Game::s_particleVy;
    Arr<int8_t> alt = Game::s_particleAltVx;
    Arr<int8_t> anim = Game::s_particleAnim;
    if (!Game::s_particlesInitialised) {
        // Six draws per particle, in this order (y, anim, spare, vy, vx, sign), for 120 in all.
        for (int32_t i = 0; i < 20; ++i) {
            // Columns are spaced (W+80)/20 apart; with W=240 that is 16 px.
            px[i] = static_cast<int16_t>(idiv(imul(i, iadd(s_logicalWidth, 80)), 20));
            py[i] = static_cast<int16_t>(idiv(imul(irem(absDraw(), 100), 320), 100));
            anim[i] = static_cast<int8_t>(irem(absDraw(), 5));
            Game::s_particleSpare[i] = static_cast<int8_t>(irem(absDraw(), 5));
            vy[i] = static_cast<int8_t>(iadd(irem(absDraw(), 4), 1));
            vx[i] = static_cast<int8_t>(irem(absDraw(), 5));
            // The alternative drift is 4 for slow particles (vx below 3) and 0 otherwise; a
            // 1-in-300 draw swaps the two.
            alt[i] = static_cast<int8_t>(vx[i] < 3 ? 4 : 0);
            Ref<Random> random = Game::random;
            if ((random.checked()->nextInt() & 1) == 0) vx[i] = static_cast<int8_t>(-vx[i]);
        }
        Game::s_particlesInitialised = true;
    }
    Ref<FrameSheet> sprites = screens::sheet(44);
    sprites->currentPalette = 0;
    // Variant 5 shifts the animations from 7..11 to 12..16.
    const int32_t variant =
        (Game::levelIndex == 7 || Game::levelIndex == 9) && Game::s_focusParam == -2 ? 5 : 0;
    Ref<Graphics> g = screens::screen();
    for (int32_t i = 0; i < 20; ++i) {
        if (!frozenState()) {
            py[i] = static_cast<int16_t>(isub(py[i], vy[i]));
            px[i] = static_cast<int16_t>(iadd(px[i], vx[i]));
            // One draw per particle and frame, taken only while not frozen.
            if (irem(absDraw(), 300) == 0) {
                const int8_t v = vx[i];
                vx[i] = alt[i];
                alt[i] = v;
            }
            py[i] = static_cast<int16_t>(wrapInto(py[i], 320));
            px[i] = static_cast<int16_t>(wrapInto(px[i], s_logicalWidth));
        }
        sprites->PaintAnimFrame(g, iadd(iadd(7, anim[i]), variant), 0, px[i], py[i], 0, 0, 0);
    }
}

void respawnLevelParticles(bool initial) {
    Arr<int32_t> p = Game::s_levelParticles;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t base = imul(4, i);
        if (p[iadd(base, 2)] >= 0) continue;
        p[iadd(base, 2)] = irem(absDraw(), 2);
        const int32_t x = absDraw();
        // 76800 is 300 << 8, so a respawned particle enters at 300..479 px, while initial gives
        // -60..299 px. No camera offset is added, unlike the ambient sprites.
        p[base] = initial ? shl(isub(irem(x, 360), 60), 8) : iadd(imul(irem(x, 180), 256), 76800);
        const int32_t y = absDraw();
        // Each slot keeps its own band: slot 0 at 40..59, slot 1 at 60..79, slot 2 at 80..99.
        p[iadd(base, 1)] = iadd(iadd(imul(20, i), 40), irem(y, 20));
        // Steps of -16, -32 and -64 in 1/256 px, so higher slots move faster.
        p[iadd(base, 3)] = shl(-16, i);
    }
}

void paintParticlesB() {
    if ((Game::levelIndex != 2 && Game::levelIndex != 3) || !Game::s_focusZoneParticles || Game::s_modalType == 1)
        return;
    Arr<int16_t> px = Game::s_particleX;
    Arr<int16_t> py = Game::s_particleY;
    Arr<int8_t> vx = Game::s_particleVx;
    Arr<int8_t> vy = Game::s_particleVy;
    Arr<int8_t> colour = Game::s_particleColor;
    if (!Game::s_particlesInitialised) {
        for (int32_t i = 0; i < 30; ++i) {
            px[i] = static_cast<int16_t>(idiv(imul(i, s_logicalWidth), 30));
            py[i] = static_cast<int16_t>(idiv(imul(irem(absDraw(), 100), 320), 100));
            vy[i] = static_cast<int8_t>(iadd(irem(absDraw(), 8), 10));
            vx[i] = static_cast<int8_t>(iadd(irem(absDraw(), 6), 7));
            colour[i] = static_cast<int8_t>(irem(absDraw(), 3));
        }
        Game::s_particlesInitialised = true;
    }
    Ref<Graphics> g = screens::screen();
    // Only the first s_rainDropCount of the thirty drops are moved and drawn.
    for (int32_t i = 0; i < Game::s_rainDropCount; ++i) {
        if (!frozenState()) {
            py[i] = static_cast<int16_t>(wrapInto(iadd(py[i], vy[i]), 320));
            px[i] = static_cast<int16_t>(wrapInto(isub(px[i], vx[i]), s_logicalWidth));
        }
        g->setColor(Game::s_rainColors[colour[i]]);
        const int32_t x = px[i], y = py[i];
        // Each drop is a streak reaching 7 px left and 13 px down from its position.
        g->drawLine(x, y, isub(x, 7), iadd(y, 13));
    }
    // This draw is taken every frame, even when frozen or during a flash; starting a flash adds a
    // second draw.
    if (irem(absDraw(), 500) == 40 && !Game::s_flashActive) {
        Game::s_flashActive = true;
        Game::s_flashFrame = 0;
        Game::s_flashSingle = irem(absDraw(), 3) == 0;
    }
    // A single flash fills one frame with colour 0. Otherwise colours 0 and 1 fill two frames and
    // the flash ends on the third. The pause menu holds the counter and hides the flash; the
    // invest menu does not.
    if (Game::s_flashActive && Game::state != GS_PAUSE_MENU) {
        const int32_t n = Game::s_flashFrame;
        Game::s_flashFrame = iadd(n, 1);
        if (Game::s_flashSingle) {
            g->setColor(Game::s_flashColors[0]);
            g->fillRect(0, 0, s_logicalWidth, 320);
            Game::s_flashActive = false;
        } else if (n < 2) {
            g->setColor(Game::s_flashColors[n]);
            g->fillRect(0, 0, s_logicalWidth, 320);
        } else {
            Game::s_flashActive = false;
        }
    }
}

}  // namespace dkv
