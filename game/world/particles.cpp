#include "game/world/particles.h"

#include "game/flow/bridge.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "runtime/random.h"

namespace dkv {

namespace {

// |r| of the next draw (the most negative value stays negative).
int32_t absDraw() {
    Ref<Random> random = Game::random;
    return javaAbs(random.checked()->nextInt());
}

int32_t wrapInto(int32_t v, int32_t span) {
    if (v < 0) return iadd(v, span);
    if (v > span) return isub(v, span);
    return v;
}

bool frozenState() { return Game::state == GS_PAUSE_MENU || Game::state == GS_INVEST_MENU; }

}  // namespace

void respawnLevelParticles(bool initial) {
    Arr<int32_t> p = Game::s_levelParticles;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t base = imul(4, i);
        if (p[iadd(base, 2)] >= 0) continue;
        p[iadd(base, 2)] = irem(absDraw(), 2);
        const int32_t x = absDraw();
        p[base] = initial ? shl(isub(irem(x, 360), 60), 8) : iadd(imul(irem(x, 180), 256), 76800);
        const int32_t y = absDraw();
        p[iadd(base, 1)] = iadd(iadd(imul(20, i), 40), irem(y, 20));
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
    for (int32_t i = 0; i < Game::s_rainDropCount; ++i) {
        if (!frozenState()) {
            py[i] = static_cast<int16_t>(wrapInto(iadd(py[i], vy[i]), 320));
            px[i] = static_cast<int16_t>(wrapInto(isub(px[i], vx[i]), s_logicalWidth));
        }
        g->setColor(Game::s_rainColors[colour[i]]);
        const int32_t x = px[i], y = py[i];
        g->drawLine(x, y, isub(x, 7), iadd(y, 13));
    }
    if (irem(absDraw(), 500) == 40 && !Game::s_flashActive) {
        Game::s_flashActive = true;
        Game::s_flashFrame = 0;
        Game::s_flashSingle = irem(absDraw(), 3) == 0;
    }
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
