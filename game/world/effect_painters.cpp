// Effects drawn on the frame: the light beam of cinematics and modal events
// (the scene), the lightning bolt and the rotating aura rings around the
// player (the actor painter). The bolt's random draws come from
// the shared generator in a fixed order.
#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/flow/sound_control.h"
#include "game/world/modal_events.h"
#include "game/world/wide_screen.h"
#include "game/world/scene_painter.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "runtime/random.h"

namespace dkv {

namespace {

// Each call advances Game::random, the generator the rest of the game shares.
int32_t draw() {
    Ref<Random> random = Game::random;
    return random.checked()->nextInt();
}

int32_t absDraw() { return javaAbs(draw()); }

// The beam's shape while it pulses or narrows: step s of its width.
void paintBeamColumns(int32_t bx, int32_t by, int32_t s, int32_t edge, int32_t core) {
    Ref<Graphics> g = screens::screen();
    // m is about s * 160 / 256 and k about s * 85 / 256. Pulse steps 0..3 give m 0, 0, 1, 1 and k
    // 0, 0, 0, 1; step 23 gives m 14 and k 7, which leaves each column 2 px wide.
    const int32_t m = shr(idiv(imul(s, 3840), 24), 8);
    const int32_t k = shr(idiv(imul(s, 2048), 24), 8);
    setColorRGB(edge);
    g->fillRect(iadd(isub(bx, 15), m), 0, isub(30, imul(2, m)), by);
    setColorRGB(core);
    // The edge colour fills the 30-px central column and the core colour fills two 16-px columns
    // flush beside it, and all three narrow toward bx.
    g->fillRect(iadd(iadd(isub(bx, 31), m), imul(2, k)), 0, isub(16, imul(2, k)), by);
    g->fillRect(isub(iadd(bx, 15), m), 0, isub(16, imul(2, k)), by);
}

// The beam is over: the level music again, and the cinematic beam switched
// off or the modal event ended (or handed to the top dialog with its text).
void finishLightBeam(bool advance) {
    playLevelMusic();
    if (!advance) {
        Game::s_beamActive = false;
        Game::s_beamMode = -1;
        Game::s_beamParam = 0;
        return;
    }
    if (!Game::dialogText) {
        endModal();
        return;
    }
    Game::modalActive = false;
    Ref<Actor> player = Game::player;
    player.checked()->flags &= ~Actor::kFlagFrontLayer;
    startModal(14);
}

}  // namespace

void paintLightBeam(int32_t kind, bool advance, int32_t hold) {
    Ref<Graphics> g = screens::screen();
    setColorRGB(0);
    fillPlayfield(g);
    const int32_t bx = isub(Game::s_beamX, Game::cameraX);
    const int32_t by = isub(Game::s_beamY, Game::cameraY);
    int32_t n = Game::s_beamFrame;
    // While a modal event runs, the frame counter moves only when advance is set.
    if (advance || !Game::modalActive) {
        n = iadd(n, 1);
        Game::s_beamFrame = n;
    }
    const int32_t edge = Game::s_beamEdgeColors[kind];
    const int32_t core = Game::s_beamCoreColors[kind];
    // This is the rise per frame in 1/256 px, so the beam reaches the top in eight frames: by 200
    // gives step 6400 and h 100 at frame 4.
    const int32_t step = idiv(imul(by, 256), 8);
    if (n <= 8) {
        // Rising from the source point to the top of the screen.
        const int32_t h = shr(imul(step, n), 8);
        const int32_t top = isub(by, h);
        setColorRGB(edge);
        g->fillRect(isub(bx, 15), top, 30, h);
        setColorRGB(core);
        g->fillRect(isub(bx, 31), top, 16, h);
        g->fillRect(iadd(bx, 15), top, 16, h);
    } else if (n <= iadd(hold, 32)) {
        // t folds into the steps 0, 1, 2, 3, 3, 2, 1, 0; with hold 0 this phase covers frames 9 to
        // 32.
        const int32_t t = irem(isub(iadd(hold, n), 9), 8);
        paintBeamColumns(bx, by, t <= 3 ? t : isub(7, t), edge, core);
    } else if (n <= iadd(imul(2, hold), 56)) {
        // With hold 0, frames 33 to 56 give steps 0 to 23, narrowing the beam to the 2-px width
        // that the next phase draws.
        paintBeamColumns(bx, by, isub(iadd(imul(2, hold), n), 33), edge, core);
    } else if (n <= iadd(imul(2, hold), 64)) {
        // Vanishing: a 2-px line falling back to the source.
        setColorRGB(edge);
        // The line keeps its top at y 0 and, with hold 0, loses by / 8 of its height each frame
        // until its height reaches 0 at frame 64.
        g->fillRect(isub(bx, 1), 0, 2, isub(by, shr(imul(step, isub(iadd(n, imul(2, hold)), 56)), 8)));
    } else {
        finishLightBeam(advance);
    }
}

void paintLightning(int32_t yTop, int32_t length, int32_t x) {
    // A bolt that is off the screen returns before any random draw is taken.
    if (yTop > 320 || iadd(yTop, length) < 0 || x < 1 || x > 240) return;
    const int32_t start = yTop > 0 ? yTop : 0;
    const int32_t bottom = iadd(yTop, length);
    const int32_t end = bottom < 320 ? bottom : 320;
    const int32_t limit = isub(end, 5);
    for (int32_t bolt = 0; bolt < 3; ++bolt) {
        // Each bolt takes its draws in this order: colour, side, step 5 or 6, width offset w of 0
        // or 1, and a start 0..2 px left of x.
        setColorRGB(Game::s_boltColors[irem(absDraw(), 3)]);
        const int32_t side = draw() & 1;
        const int32_t step = iadd(irem(absDraw(), 2), 5);
        const int32_t w = irem(absDraw(), 2);
        const int32_t x0 = isub(x, irem(absDraw(), 3));
        int32_t curX = x0, curY = start, prevY = start;
        bool left = side == 0;
        // A pass that starts above limit still draws both of its segments, so a bolt can end below
        // limit.
        while (curY < limit || prevY < limit) {
            for (int32_t k = 0; k < 2; ++k) {
                const int32_t len = Game::s_boltSegmentLengths[irem(absDraw(), 10)];
                const int32_t jitter = irem(absDraw(), 3);
                // The points alternate between the two sides of x, landing 1..3 px beyond w on
                // either side.
                const int32_t nx = left ? iadd(isub(isub(x, w), 3), jitter) : iadd(iadd(iadd(x, w), 1), jitter);
                // Segment lengths are in thousandths of step, so a length of 1000 with step 6
                // drops the bolt 6 px.
                int32_t ny = iadd(curY, idiv(imul(step, len), 1000));
                drawLineOnScreen(curX, curY, nx, ny);
                // One segment in four gets a 1-px vertical tick, and the next segment starts from
                // the end of that tick.
                if (irem(absDraw(), 4) == 0) {
                    drawLineOnScreen(nx, ny, nx, iadd(ny, 1));
                    ny = iadd(ny, 1);
                }
                prevY = curY;
                curX = nx;
                curY = ny;
                left = !left;
            }
        }
    }
}

void paintPlayerAura(bool front, int32_t mode) {
    setColorRGB(static_cast<int32_t>(0xFFFFFF00u));
    if (mode != 0 && mode != 1) return;
    Ref<Actor> player = Game::player;
    player.checked();
    const int32_t px = isub(player->positionX, Game::cameraX);
    const int32_t py = isub(player->positionY, Game::cameraY);
    const int32_t phase = mode == 0 ? Game::s_auraAngleA : Game::s_auraAngleB;
    for (int32_t i = 0; i < 3; ++i) {
        setColorRGB(Game::s_auraColors[i]);
        const int32_t d = irem(iadd(imul(15, i), phase), 180);
        // d stays in 0..179. q rises to 70 at d 90 and falls back, so d 45 and d 135 both give 35.
        const int32_t q = d < 90 ? idiv(imul(70, d), 90) : idiv(imul(70, isub(180, d)), 90);
        // front, together with which side of 90 d falls on, chooses the half of the ellipse that
        // is drawn.
        const bool firstHalf = (d < 90) != front;
        if (mode == 0) {
            const int32_t start = firstHalf ? 90 : 270;
            Game::s_auraWidth = q;
            Game::s_auraHeight = 70;
            const int32_t ax = isub(px, idiv(q, 2));
            // This is a vertical ellipse q wide and 70 tall, centred on px; each arc is drawn
            // twice, 1 px apart.
            drawArcOnScreen(ax, isub(py, 65), q, 70, start, 180);
            drawArcOnScreen(iadd(ax, 1), isub(py, 65), q, 70, start, 180);
        } else {
            const int32_t start = firstHalf ? 0 : 180;
            Game::s_auraWidth = 70;
            Game::s_auraHeight = q;
            // This is a flat ellipse 70 wide and q tall, centred 30 px above py.
            const int32_t ay = isub(isub(py, idiv(q, 2)), 30);
            drawArcOnScreen(isub(px, 35), ay, 70, q, start, 180);
            drawArcOnScreen(isub(px, 35), iadd(ay, 1), 70, q, start, 180);
        }
    }
    // The shared angle moves 3 degrees per call in mode 0 and 4 in mode 1, and wraps at 180.
    if (mode == 0) Game::s_auraAngleA = irem(iadd(Game::s_auraAngleA, 3), 180);
    else Game::s_auraAngleB = irem(iadd(Game::s_auraAngleB, 4), 180);
}

}  // namespace dkv
