// Area and beam painters: the filled areas of types 42 and 78 (drawn over
// their body box instead of a sprite frame) and the bands of coloured lines
// that form the beams of types 8, 10 and 100.
#include "actors/core/actor.h"
#include "actors/core/actor_sprite_access.h"
#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/flow/ui_primitives.h"
#include "game/world/game_math.h"
#include "game/world/scene_painter.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

// The part of an area (level px) that lies on the playfield, in screen px.
struct VisibleArea {
    int32_t sx, sy;  // the area's top-left corner on screen
    int32_t left, top, w, h;
    bool empty;
};

VisibleArea visibleArea(int32_t x, int32_t y, int32_t width, int32_t height) {
    VisibleArea v{};
    v.sx = isub(x, Game::cameraX);
    v.sy = isub(y, Game::cameraY);
    const int32_t pl = playfieldLeft();
    const int32_t pr = playfieldRight();
    v.left = pl > v.sx ? pl : v.sx;
    const int32_t right = pr < iadd(v.sx, width) ? pr : iadd(v.sx, width);
    v.w = isub(right, v.left);
    if (v.w > s_logicalWidth) v.w = s_logicalWidth;
    v.top = v.sy > 0 ? v.sy : 0;
    const int32_t bottom = iadd(v.sy, height) < 320 ? iadd(v.sy, height) : 320;
    v.h = isub(bottom, v.top);
    if (v.h > 320) v.h = 320;
    v.empty = v.left > pr || v.top > 340 || v.w <= 0 || v.h <= 0;
    return v;
}

// First sprite column of a row of `step`-px columns that continues the
// area's own grid left of the playfield edge.
int32_t firstColumn(const VisibleArea& v, int32_t step) {
    const int32_t aligned = isub(v.left, irem(javaAbs(v.sx), step));
    return v.sx > aligned ? v.sx : aligned;
}

}  // namespace

void Actor::paintType42Area(int32_t x, int32_t y, int32_t width, int32_t height) {
    const VisibleArea v = visibleArea(x, y, width, height);
    if (v.empty) return;
    Ref<Graphics> g = screens::screen();
    // A translucent tint below the top line.
    if (v.h != 1) {
        setScreenClip(v.left, iadd(v.top, 1), v.w, isub(v.h, 1));
        paintTiledBackdrop(Game::s_tintImage);
        clipToPlayfield(g);
    }
    // White dashes of random length along the top edge, new every frame.
    setColorRGB(static_cast<int32_t>(0xFFFFFFFFu));
    for (int32_t d = 0; d < isub(v.w, 3);) {
        const int32_t len = randomRange(1, 10);
        drawLineOnScreen(iadd(v.left, d), v.top, iadd(iadd(v.left, d), len), v.top);
        d = iadd(d, iadd(len, 20));
    }
    // The surface sprite in 20-px columns; the last one is cut at the edge.
    Ref<FrameSheet> surface = screens::sheet(50);
    const int32_t end = iadd(v.left, v.w);
    const int32_t frame = irem(Game::stateFrame, 3);
    for (int32_t cx = firstColumn(v, 20); cx < end; cx = iadd(cx, 20)) {
        const bool cut = iadd(cx, 20) > end;
        if (cut) setScreenClip(cx, 0, isub(end, cx), 320);
        surface->PaintAnimFrame(actorGraphics(), 1, frame, cx, y, flags, 0, Game::cameraY);
        if (cut) {
            clipToPlayfield(g);
            break;
        }
    }
}

void Actor::paintType78Area(int32_t x, int32_t y, int32_t width, int32_t height) {
    const VisibleArea v = visibleArea(x, y, width, height);
    if (v.empty) return;
    Ref<Graphics> g = actorGraphics();
    g->setColor(static_cast<int32_t>(0xFFFF0000u));
    clipToPlayfield(g);
    g->fillRect(v.left, v.top, v.w, v.h);
    // The surface animation counts painted frames in work3; it stands still
    // while the pause menu is open.
    Ref<FrameSheet> surface = screens::sheet(44);
    surface->currentPalette = subMode;
    if (Game::state != 14) work3 = iadd(work3, 1);
    const int32_t n = surface->GetAnimFrameCount(4);
    const int32_t frame = irem(shr(work3, 1), n);
    const int32_t end = iadd(v.left, v.w);
    for (int32_t cx = firstColumn(v, 40); cx < end; cx = iadd(cx, 40)) {
        const bool cut = iadd(cx, 40) > end;
        if (cut) setScreenClip(cx, 0, isub(end, cx), 320);
        surface->PaintAnimFrame(g, 4, frame, iadd(cx, 20), y, flags, 0, Game::cameraY);
        if (cut) {
            clipToPlayfield(g);
            break;
        }
    }
    clipToPlayfield(g);
}

void Actor::drawLineBand(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t mode, const Arr<int32_t>& colours,
                         bool doubled) {
    const int32_t count = arrayLength(colours);
    const int32_t n = doubled ? imul(count, 2) : count;
    const int32_t k = shr(n, 1);
    // A flat beam spreads its lines vertically, a steep or diagonal one
    // horizontally; mode 1 starts every line at the same point (a fan).
    const bool flat = javaAbs(isub(x1, x0)) > javaAbs(isub(y1, y0));
    const int32_t camX = Game::cameraX, camY = Game::cameraY;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t o = isub(i, k);
        setColorRGB(colours[doubled ? idiv(i, 2) : i] | static_cast<int32_t>(0xFF000000u));
        const int32_t start = mode == 1 ? 0 : o;
        if (flat) {
            drawLineOnScreen(isub(x0, camX), isub(iadd(y0, start), camY), isub(x1, camX), isub(iadd(y1, o), camY));
        } else {
            drawLineOnScreen(isub(iadd(x0, start), camX), isub(y0, camY), isub(iadd(x1, o), camX), isub(y1, camY));
        }
    }
}

}  // namespace dkv
