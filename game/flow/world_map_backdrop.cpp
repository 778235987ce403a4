// The scenery band of the world map and the story screen: the area's tile
// layers scrolling sideways, the black frame around them, the title
// picture, the map's arrows, labels and path, and the wipes and loading
// spinner of an area change.
#include "actors/core/actor.h"
#include "actors/core/player_form_ring.h"
#include "game/flow/boot_loader.h"
#include "game/flow/fixed_texts.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/flow/ui_primitives.h"
#include "game/flow/world_map.h"
#include "game/world/sheet_numbers.h"
#include "game/world/tile_cache.h"
#include "game/world/tile_layers.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "runtime/midp/frame_recorder.h"
#include "runtime/midp/graphics.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

using namespace screens;

constexpr int32_t kBandRows = 16;
constexpr int32_t kPathX = 120;
constexpr int32_t kPathY = 235;
constexpr int32_t kPathPoints = 19;
constexpr int32_t kAllOpen = 11;

// Cells of one sheet layer (and, when given, a second one over it, cell by
// cell) for a view starting at layer x `x0`, rows 0..15. A layer that is
// missing or narrower than the view's rows is skipped (a broken area
// pack): the band shows what it has.
void paintBandLayer(const Ref<FrameSheet>& sheet, const Arr<int8_t>& tiles, const Arr<int8_t>& flips,
                    const Ref<FrameSheet>* overSheet, const Arr<int8_t>* overTiles, const Arr<int8_t>* overFlips,
                    int32_t width, int32_t x0) {
    if (!tiles || !flips || !sheet || width <= 0) return;
    const bool over = overSheet != nullptr && *overSheet && *overTiles && *overFlips;
    Ref<Graphics> g = screen();
    const int32_t colFirst = idiv(x0, 20);
    const int32_t colLast = idiv(iadd(x0, 239), 20);
    for (int32_t c = colFirst; c <= colLast; ++c) {
        const int32_t wc = positiveMod(c, width);
        const int32_t sx = isub(imul(c, 20), x0);
        for (int32_t r = 0; r < kBandRows; ++r) {
            const int32_t index = iadd(wc, imul(r, width));
            if (layerHoldsRow(tiles, flips, r, width)) drawBottomTile(g, tiles, flips, sheet, sx, imul(r, 20), index);
            if (over && layerHoldsRow(*overTiles, *overFlips, r, width))
                drawBottomTile(g, *overTiles, *overFlips, *overSheet, sx, imul(r, 20), index);
        }
    }
}

// Step 1: the loaded area's layers at the band's scroll.
void paintScenery() {
    Ref<Graphics> g = screen();
    const int32_t scroll = Game::s_backdropScroll;
    const int32_t level = Game::s_mapSelectedLevel;
    const bool fullSpeed = level >= 7 && level <= 9;
    const bool backLayers = level != 10;
    if (backLayers) {
        const int32_t backX = fullSpeed ? scroll : (scroll >> 3);
        const int32_t farX = fullSpeed ? scroll : (scroll >> 2);
        if (Game::s_backLayerTiles && Game::s_tilesetImage && backLayerHasColumns()) updateTileCache(backX, 0, true);
        g->setClip(0, 0, 240, 320);
        beginKeyedGroup(2, ineg(farX), 0);
        paintBandLayer(Game::s_farLayerSheet, Game::s_farLayerTiles, Game::s_farLayerFlips, nullptr, nullptr, nullptr,
                       Game::s_farLayerWidth, farX);
    }
    g->setClip(0, 0, 240, 320);
    beginKeyedGroup(1, ineg(scroll), 0);
    paintBandLayer(Game::s_bottomLayerSheet, Game::s_bottomLayerTiles, Game::s_bottomLayerFlips,
                   &Game::s_upperLayerSheet, &Game::s_upperLayerTiles, &Game::s_upperLayerFlips, Game::s_mapWidth,
                   scroll);
    beginOffsetGroup(isub(s_wideOffsetX, Game::cameraX), ineg(Game::cameraY));
}

// Step 2: the hidden mode's switch that opens every node.
void switchAllNodes() {
    if (!isKeyPressed(GameKey::kStar) || !Game::s_hiddenMode) return;
    Game::s_allNodesOpen = !Game::s_allNodesOpen;
    if (Game::s_allNodesOpen) {
        Game::s_savedMaxUnlockedLevel = Game::maxUnlockedLevel;
        Game::maxUnlockedLevel = kAllOpen;
    } else {
        Game::maxUnlockedLevel = Game::s_savedMaxUnlockedLevel;
    }
}

// Step 7: arrows, the level bar with its select flash, the level label.
void paintMapBar(const Ref<Graphics>& g, const Ref<FrameSheet>& ui) {
    if (Game::maxUnlockedLevel != 0) {
        const int32_t leftPicture = isKeyPressed(GameKey::kLeftAny) ? irem(Game::s_arrowFrame, 2) : 0;
        const int32_t rightPicture = isKeyPressed(GameKey::kRightAny) ? irem(Game::s_arrowFrame, 2) : 0;
        ui->PaintAnimFrame(g, 16, leftPicture, 65, 238, 0, 0, 0);
        ui->PaintAnimFrame(g, 12, rightPicture, 173, 238, 0, 0, 0);
    }
    // The bar and its select flash show even before any level is open, so
    // that choosing the first level works on a new game.
    ui->PaintFrame(g, 69, 70, 235, 0, 0, 0);
    if (Game::s_selectAnim) {
        const int32_t picture = irem(Game::stateFrame, 4);
        ui->PaintAnimFrame(g, 9, picture, 70, 235, 0, 0, 0);
        if (picture == 3) {
            Game::s_selectAnim = false;
            Game::s_selectDone = true;
            Game::s_uiAnimIdle = true;
            Game::stateFrame = 0;
        } else {
            Game::s_uiAnimIdle = false;
        }
    }
    Ref<FrameSheet> f = font();
    f->currentPalette = 5;
    f->DrawString(g, worldMapLevelLabel(), 120, 250, kAnchorCentre);
}

// Step 9: wipes and the loading spinner.
void paintWipesAndLoading(const Ref<Graphics>& g, bool worldMap) {
    const int32_t count = worldMap ? 123 : 162;
    g->color = 0xFF000000u;
    switch (Game::s_mapPhase) {
        case 1:
            paintWipeLines(count, Game::s_effectCounter, 71);
            Game::s_effectCounter = iadd(Game::s_effectCounter, 1);
            if (Game::s_effectCounter > 10) {
                Game::s_effectCounter = 12;
                Game::s_mapPhase = 2;
                Game::s_mapLoadStep = 0;
            }
            break;
        case 3:
            Game::s_effectCounter = isub(Game::s_effectCounter, 1);
            paintWipeLines(count, Game::s_effectCounter, 71);
            if (Game::s_effectCounter <= 0) Game::s_mapPhase = 0;
            break;
        case 2: {
            g->fillRect(0, 71, 240, worldMap ? 123 : 156);
            const int32_t y = worldMap ? 120 : 145;
            paintRing(120, y, 120, y, 40, 35, imul(Game::stateFrame, 3));
            font()->currentPalette = 5;
            paintMapHint(worldMap);
            break;
        }
        default: break;
    }
}

// Step 10: the dotted path, the nodes and the cursor of the area.
void paintMapPath(const Ref<Graphics>& g, const Ref<FrameSheet>& ui) {
    const int32_t a = isub(Game::s_mapArea, 11);
    Arr<int8_t> points = Game::s_mapPoints[a];
    Arr<int8_t> nodes = Game::s_mapPaths[a];
    const int32_t first = Game::s_mapAreaFirstLevel[a];
    const int32_t areaLast = isub(Game::s_mapAreaFirstLevel[iadd(a, 1)], 1);
    int32_t last = kPathPoints;
    if (areaLast >= Game::maxUnlockedLevel) {
        // The reach of the open levels on this path. An area past the open
        // levels (a damaged record) shows no dots.
        const int32_t n = isub(Game::maxUnlockedLevel, first);
        last = n >= 0 && n < nodes->length ? nodes[n] : 0;
    }
    const bool marker = Game::s_markerStage != 2;
    const int32_t startDot = a == 0 && Game::maxUnlockedLevel != kAllOpen ? 4 : 0;
    for (int32_t j = startDot; j < kPathPoints && j < last; ++j) {
        const int32_t x = iadd(kPathX, points[imul(2, j)]);
        const int32_t y = iadd(kPathY, points[iadd(imul(2, j), 1)]);
        if (marker && j == Game::s_markerPos) {
            paintBoxOutline(isub(x, 2), isub(y, 2), 4, 4, true, 0xEAEAEA, 0xEC3800);
        } else {
            paintBoxOutline(isub(x, 1), isub(y, 1), 2, 2, true, 0xC79344, 0x400802);
        }
    }
    for (int32_t i = 0; i < isub(nodes->length, 1); ++i) {
        const int32_t p = nodes[i];
        ui->PaintFrame(g, 40, iadd(kPathX, points[imul(2, p)]), iadd(kPathY, points[iadd(imul(2, p), 1)]), 0, 0, 0);
    }
    if (!marker) {
        const Arr<int8_t>& cursor = Game::s_mapCursorPoints;
        const int32_t sel = Game::s_mapSelectedLevel;
        ui->PaintAnimFrame(g, 2, irem(Game::s_backdropScroll, 8), iadd(kPathX, cursor[imul(2, sel)]),
                           iadd(kPathY, cursor[iadd(imul(2, sel), 1)]), 0, 0, 0);
    }
}

}  // namespace

void paintWorldMapBackdrop(bool worldMap) {
    const bool loading = Game::s_mapPhase == 2;
    if (!loading) paintScenery();
    Ref<Graphics> g = screen();
    g->setClip(0, 0, 240, 320);
    if (!loading && worldMap) switchAllNodes();
    g->color = 0xFF000000u;
    if (!worldMap && (Game::s_mapPhase == 0 || Game::s_mapPhase == 1)) g->fillRect(0, 0, 240, 320);

    g->color = 0xFF000000u;
    g->fillRect(0, 0, 240, 72);
    if (worldMap) {
        g->fillRect(0, 193, 240, 140);
    } else {
        g->fillRect(0, 226, 240, 107);
    }

    if (!Game::s_titleImage) loadTitleImage(0, false);
    drawImageOnScreen(Game::s_titleImage, 115, 10, kAnchorTopCentre);

    Ref<FrameSheet> ui = sheet(kInterfaceSheet);
    ui->PaintFrame(g, worldMap ? 37 : 38, 120, 160, 0, 0, 0);
    if (worldMap) paintMapBar(g, ui);
    font()->currentPalette = 5;
    paintMapLevelName(worldMap);
    paintWipesAndLoading(g, worldMap);
    if (worldMap) paintMapPath(g, ui);

    if (!worldMap || Game::s_mapPhase == 0) Game::s_backdropScroll = iadd(Game::s_backdropScroll, 1);
}

}  // namespace dkv
