// The scene painter: one in-game frame drawn into Game::graphics. The world
// layers and actors are drawn in draw groups offset by the wide-screen offset
// and the camera; the HUD and overlays in the centred 240-px view on top.
#include "game/world/scene_painter.h"

#include <string>

#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/world/actor_passes.h"
#include "game/world/cinematics.h"
#include "game/world/game_math.h"
#include "game/world/scene_steps.h"
#include "game/world/tile_cache.h"
#include "game/world/tile_layers.h"
#include "game/world/wide_screen.h"
#include "runtime/host_services.h"
#include "runtime/java_math.h"
#include "runtime/midp/frame_recorder.h"
#include "runtime/midp/graphics.h"
#include "runtime/print_stream.h"
#include "runtime/system.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

// One sheet-based tile layer as the layer pass reads it.
struct LayerRef {
    const Ref<FrameSheet>& sheet;
    const Arr<int8_t>& flips;
    const Arr<int8_t>& tiles;
};

void reopenWorldGroup() { beginOffsetGroup(isub(s_wideOffsetX, Game::cameraX), ineg(Game::cameraY)); }

// A tile column wrapped into a layer `width` cells wide.
int32_t wrapColumn(int32_t c, int32_t width) {
    if (c < 0) return positiveMod(c, width);
    if (c >= width) return irem(c, width);
    return c;
}

// The layer pass: the visible cells of one layer (or of the bottom and then
// the upper map layer, cell by cell, when `second` is given) for a view at
// (x0, y0) in layer px, in keyed draw group `key`.
void paintLayerPass(const LayerRef& first, const LayerRef* second, int32_t width, int32_t x0, int32_t y0,
                    int32_t key) {
    Ref<Graphics> g = screens::screen();
    clipToPlayfield(g);
    beginKeyedGroup(key, isub(s_wideOffsetX, x0), ineg(y0));
    const int32_t extra = isInterpolating() ? 1 : 0;
    const int32_t y = y0 < 0 ? isub(y0, 20) : y0;
    const int32_t rowFirst = isub(idiv(y, 20), extra);
    const int32_t rowLast = iadd(idiv(iadd(y, 319), 20), extra);
    const int32_t colFirst = firstVisibleTileColumn(x0);
    const int32_t colLast = lastVisibleTileColumn(x0);
    for (int32_t c = colFirst; c <= colLast; ++c) {
        const int32_t wc = wrapColumn(c, width);
        const int32_t sx = isub(imul(c, 20), x0);
        for (int32_t r = rowFirst; r <= rowLast; ++r) {
            // A row outside a layer (a layer shorter than the view, or
            // entries of unequal length) is left empty rather than ending
            // the game on a bad tile index.
            const bool inFirst = layerHoldsRow(first.tiles, first.flips, r, width);
            const bool inSecond = second != nullptr && layerHoldsRow(second->tiles, second->flips, r, width);
            if (!inFirst && !inSecond) continue;
            const int32_t sy = isub(imul(r, 20), y0);
            const int32_t index = iadd(wc, imul(r, width));
            if (inFirst) drawBottomTile(g, first.tiles, first.flips, first.sheet, sx, sy, index);
            if (inSecond) drawBottomTile(g, second->tiles, second->flips, second->sheet, sx, sy, index);
        }
    }
    reopenWorldGroup();
}

void paintMapPass(int32_t x0, int32_t y0) {
    const LayerRef bottom{Game::s_bottomLayerSheet, Game::s_bottomLayerFlips, Game::s_bottomLayerTiles};
    const LayerRef upper{Game::s_upperLayerSheet, Game::s_upperLayerFlips, Game::s_upperLayerTiles};
    paintLayerPass(bottom, &upper, Game::s_mapWidth, x0, y0, 1);
}

const LayerRef farLayer() { return {Game::s_farLayerSheet, Game::s_farLayerFlips, Game::s_farLayerTiles}; }

// The far layer as a band at layer y 20 whose x follows `f`; a layer 0
// tiles wide has nothing to repeat and is skipped.
void paintFarLayerPass(int32_t f) {
    if (!farLayerHasColumns()) return;
    const int32_t x0 = irem(f, imul(Game::s_farLayerWidth, 20));
    paintLayerPass(farLayer(), nullptr, Game::s_farLayerWidth, x0, 20, 2);
}

bool wideOrInterpolating() { return s_logicalWidth > 240 || isInterpolating(); }

void paintBackground() {
    Ref<Graphics> g = screens::screen();
    const int32_t camX = Game::cameraX;
    const int32_t camY = Game::cameraY;
    if (Actor::s_farLayerOn) {
        const int32_t x = parallaxX(iadd(Actor::s_farLayerScroll, camX), 6);
        if (wideOrInterpolating()) {
            paintWideTileLayer(g, x, 20);
            reopenWorldGroup();
        } else {
            updateTileCache(x, 20, true);
        }
        paintFarLayerPass(parallaxX(iadd(Actor::s_farLayerScroll, camX), 3));
        paintMapPass(iadd(camX, irem(Actor::s_farLayerScroll, 240)), camY);
        return;
    }
    const int32_t focus = Game::s_focusParam;
    if (levelKind() == 3) {
        if (focus != -2) paintBackLayer(parallaxX(camX, 6), 20);
        if (focus != -1) paintFarLayerPass(parallaxX(camX, 3));
        if (Game::levelIndex == 9) {
            clipToPlayfield(g);
            paintDrawList();
        }
        paintMapPass(camX, camY > 0 ? camY : 0);
        return;
    }
    if (focus == -3 || focus == -2) {
        g->setColor(0);
        const int32_t left = playfieldLeft();
        g->fillRect(left, 0, isub(playfieldRight(), left), 320);
    } else {
        const int32_t bx = backLayerPlace(Game::s_backLayerWidth, Game::s_mapWidth, 13, camX);
        const int32_t by = backLayerPlace(Game::s_backLayerHeight, Game::s_mapHeight, 17, camY);
        if (wideOrInterpolating()) {
            paintWideBackground(g, bx, by);
            reopenWorldGroup();
        } else {
            updateTileCache(bx, by, true);
        }
    }
    if (focus != -3 && focus != -1) paintParallaxLayer();
    paintDrawList();
    paintMapPass(camX, camY > 0 ? camY : 0);
}

// The front layer (flag 0x1000, never type 41), after the effects; every
// listed actor's linked actor refreshes its screen distance.
void paintFrontLayer() {
    for (int32_t i = 0; i < Game::s_paintListCount; ++i) {
        Ref<Actor> a = Game::s_paintList[i];
        if (!a) {
            System::out->println(u"null actor in s_paintActors"_js);
            throwNullPointer();
        }
        if ((a->flags & Actor::kFlagFrontLayer) != 0 && a->type != 41) {
            beginActorGroup(a, iadd(isub(a->positionX, Game::cameraX), s_wideOffsetX),
                            isub(a->positionY, Game::cameraY));
            paintActorGuarded(a);
            reopenWorldGroup();
        }
        Ref<Actor> linked = a->linkedActor;
        if (linked) (void)linked->isActive();
    }
}

}  // namespace

void paintActorGuarded(const Ref<Actor>& a) {
    static bool logged = false;
    try {
        a->paint();
    } catch (const JavaThrow&) {
        // One broken actor must not blank the rest of every frame.
        if (!logged) {
            logged = true;
            hostLog("actor painting failed (type " + std::to_string(a->type) + "); the frame goes on");
        }
    }
}

void paintParallaxLayer() {
    if (!farLayerCanScroll()) return;
    const int32_t f = parallaxX(Game::cameraX, 3);
    const int32_t x0 = irem(f, imul(Game::s_farLayerWidth, 20));
    const int32_t y0 = idiv(imul(iadd(Game::cameraY, Game::s_focusParam), isub(Game::s_farLayerHeight, 16)),
                            isub(Game::s_mapHeight, 16));
    paintLayerPass(farLayer(), nullptr, Game::s_farLayerWidth, x0, y0, 2);
}

void paintShadeRect(int32_t index, int32_t viewX, int32_t viewY) {
    Ref<Graphics> g = screens::screen();
    g->setColor(0);
    const Arr<int32_t>& rects = Game::s_shadeRects;
    const int32_t base = imul(5, index);
    const int32_t x = rects[base];
    int32_t w = rects[iadd(base, 2)];
    const int32_t y = rects[iadd(base, 1)];
    const int32_t h = rects[iadd(base, 3)];
    const int32_t kind = rects[iadd(base, 4)];
    if (iadd(x, w) < iadd(viewX, playfieldLeft()) || iadd(y, h) < viewY || iadd(viewX, playfieldRight()) < x ||
        iadd(viewY, 320) < y)
        return;
    int32_t sx = isub(x, viewX);
    const int32_t sy = isub(y, viewY);
    switch (kind) {
    case 0: {
        if (sx < playfieldLeft()) {
            w = isub(w, isub(playfieldLeft(), sx));
            sx = playfieldLeft();
        }
        g->fillRect(sx, sy > 0 ? sy : 0, w, sy < 0 ? isub(iadd(y, h), viewY) : h);
        break;
    }
    case 1: screens::sheet(29)->PaintFrame(g, 0, iadd(sx, 70), iadd(sy, 70), 0, 0, 0); break;
    case 2: screens::sheet(36)->PaintFrame(g, 0, sx, sy, 0, 0, 0); break;
    default: screens::sheet(36)->PaintFrame(g, 0, iadd(sx, 40), sy, 1, 0, 0); break;
    }
}

void s_paintActors() {
    Ref<Graphics> g = screens::screen();
    beginWorldPassWithBars(g);
    paintBackground();
    reopenWorldGroup();
    paintSceneBackEffects();
    paintActorList();
    paintSceneBossDefeat();
    for (int32_t i = 0; i < Game::s_shadeRectCount; ++i) {
        if (Game::s_shadeRectFlags[i] == 1) paintShadeRect(i, Game::cameraX, Game::cameraY);
    }
    clipToPlayfield(g);
    paintSceneModalEffects();
    paintFrontLayer();
    reopenWorldGroup();
    paintSceneParticles();
    paintSceneOverlays();
    beginCentredPass(g);
}

}  // namespace dkv
