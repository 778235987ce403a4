// Tile layers: the tile cache's copies and its redraw of newly exposed tiles,
// back-layer tiles and their transforms, the bad-index exit of the
// sheet-based layers, and collision cells inside and outside the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "game/world/level_loader.h"
#include "game/world/tile_layers.h"
#include "game/world/wide_screen.h"
#include "harness/state_visitor.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"
#include "tests/support/fake_host.h"
#include "tests/support/java_test_helpers.h"

namespace dkv {
namespace {

using test::fakeHost;

// Tile t of the test tileset is filled with colourOf(t); the tileset is
// 100 px wide, so tile t sits at ((20 t) mod 100, 20 * ((20 t) div 100)).
uint32_t colourOf(int32_t tile) { return 0xFF000000u | static_cast<uint32_t>(0x010101 * (tile + 1)); }

constexpr int32_t kTilesetTiles = 20;

Ref<Image> makeTileset() {
    Ref<Image> image = Image::createImage(100, 80);
    Ref<Graphics> g = image->getGraphics();
    for (int32_t t = 0; t < kTilesetTiles; ++t) {
        g->setColor(static_cast<int32_t>(colourOf(t) & 0xFFFFFF));
        g->fillRect((20 * t) % 100, 20 * ((20 * t) / 100), 20, 20);
    }
    return image;
}

class TilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetFakeHost();
        initGameStatics();
        s_logicalWidth = 240;
        s_interpolationEnabled = false;
        screen = Image::createImage(240, 320);
        Game::graphics = screen->getGraphics();
        Game::s_tilesetImage = makeTileset();
        Game::s_tileCacheImage = nullptr;
        Game::s_tileCacheGraphics = nullptr;
    }

    // A back layer of w x h tiles, every tile given by f(column, row), no
    // transforms.
    template <class F>
    void setBackLayer(int32_t w, int32_t h, F f) {
        Game::s_backLayerWidth = w;
        Game::s_backLayerHeight = h;
        Game::s_backLayerTiles = newByteArray(w * h);
        Game::s_backLayerFlips = newByteArray((w * h + 3) / 4);
        for (int32_t r = 0; r < h; ++r)
            for (int32_t c = 0; c < w; ++c) Game::s_backLayerTiles[r * w + c] = static_cast<int8_t>(f(c, r));
    }

    // A screen `width` px wide over a level of levelW x levelH px with the
    // view at (x, y), no camera region, the wide camera to be placed anew.
    static void placeView(int32_t width, int32_t levelW, int32_t levelH, int32_t x, int32_t y) {
        s_logicalWidth = width;
        Game::levelPixelWidth = levelW;
        Game::s_levelPixelHeight = levelH;
        Game::cameraX = x;
        Game::cameraY = y;
        Game::regionLeft = 0;
        Game::regionRight = 0;
        resetWideCamera();
    }

    // The colour at the centre of cache cell (column, row).
    uint32_t cacheCell(int32_t column, int32_t row) const {
        return Game::s_tileCacheImage->row(row * 20 + 10)[column * 20 + 10];
    }

    // Cells of the cache that show `tile`, as (column, row) pairs.
    std::set<std::pair<int32_t, int32_t>> cellsShowing(int32_t tile) const {
        std::set<std::pair<int32_t, int32_t>> cells;
        for (int32_t r = 0; r < 17; ++r)
            for (int32_t c = 0; c < 13; ++c)
                if (cacheCell(c, r) == colourOf(tile)) cells.insert({c, r});
        return cells;
    }

    void setMap(int32_t w, int32_t h, int32_t kind) {
        Game::s_mapWidth = w;
        Game::s_mapHeight = h;
        Game::s_collisionMap = newByteArray(w * h);
        Game::s_levelKinds = newIntArray(4);
        Game::s_levelKinds[2] = kind;
        Game::levelIndex = 2;
    }

    Ref<Image> screen;
};

// ---- the copy of the cache to the screen -------------------------------------------

// The cache painted so that every pixel names its own position.
void fillCacheWithPositions() {
    for (int32_t y = 0; y < 340; ++y)
        for (int32_t x = 0; x < 260; ++x)
            Game::s_tileCacheImage->row(y)[x] = 0xFF000000u | static_cast<uint32_t>(x << 12 | y);
}

TEST_F(TilesTest, CopyShowsTheWrappedWindowOfTheCache) {
    createTileCache();
    fillCacheWithPositions();
    const struct {
        int32_t x, y;
    } views[] = {{0, 0}, {250, 0}, {0, -10}, {30, 100}, {250, 30}, {523, 700}, {0, -340}};
    for (const auto& v : views) {
        blitTileCache(v.x, v.y);
        const int32_t top = ((v.y % 340) + 340) % 340;
        int32_t mismatches = 0;
        for (int32_t sy = 0; sy < 320; ++sy)
            for (int32_t sx = 0; sx < 240; ++sx) {
                const uint32_t want = 0xFF000000u | static_cast<uint32_t>(((v.x + sx) % 260) << 12 | (top + sy) % 340);
                if (screen->row(sy)[sx] != want) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0) << "view at " << v.x << ", " << v.y;
    }
}

TEST_F(TilesTest, CopySplitsAtTheCacheEdges) {
    createTileCache();
    fillCacheWithPositions();
    Ref<Graphics> g = Game::graphics;
    // x = 250: cache columns 250..259 to screen 0..9, columns 0..229 to 10..239.
    blitTileCache(250, 0);
    EXPECT_EQ(screen->row(0)[0], 0xFF000000u | (250u << 12));
    EXPECT_EQ(screen->row(0)[9], 0xFF000000u | (259u << 12));
    EXPECT_EQ(screen->row(0)[10], 0xFF000000u);
    EXPECT_EQ(screen->row(5)[239], 0xFF000000u | (229u << 12) | 5u);
    // The clip stays on the last rectangle.
    EXPECT_EQ(g->getClipX(), 10);
    EXPECT_EQ(g->getClipY(), 0);
    EXPECT_EQ(g->getClipWidth(), 230);
    EXPECT_EQ(g->getClipHeight(), 320);
    // y = -10: the copy starts at cache row 330.
    blitTileCache(0, -10);
    EXPECT_EQ(screen->row(0)[0], 0xFF000000u | 330u);
    EXPECT_EQ(screen->row(9)[0], 0xFF000000u | 339u);
    EXPECT_EQ(screen->row(10)[0], 0xFF000000u);
    // Both ways at once: four rectangles, the last at (10, 10) of size 230 x 310.
    blitTileCache(250, 330);
    EXPECT_EQ(g->getClipX(), 10);
    EXPECT_EQ(g->getClipY(), 10);
    EXPECT_EQ(g->getClipWidth(), 230);
    EXPECT_EQ(g->getClipHeight(), 310);
}

// ---- redrawing the cache -------------------------------------------------------

TEST_F(TilesTest, ScrollingRightBy20RedrawsOneColumn) {
    setBackLayer(30, 20, [](int32_t, int32_t) { return 1; });
    createTileCache();
    updateTileCache(0, 0, true);
    EXPECT_EQ(cellsShowing(1).size(), 12u * 16u);  // columns 0..11 (239 / 20), rows 0..15 (319 / 20)
    // Anything drawn from now on shows tile 2.
    setBackLayer(30, 20, [](int32_t, int32_t) { return 2; });
    updateTileCache(20, 0, true);  // columns 1..12: column 12 is new
    std::set<std::pair<int32_t, int32_t>> expected;
    for (int32_t r = 0; r < 16; ++r) expected.insert({12, r});
    EXPECT_EQ(cellsShowing(2), expected);
    EXPECT_EQ(Game::s_tileCacheFirstCol, 1);
    EXPECT_EQ(Game::s_tileCacheLastCol, 12);
    // Another 20 px: column 13 wraps to cache column 0.
    updateTileCache(40, 0, true);
    for (int32_t r = 0; r < 16; ++r) expected.insert({0, r});
    EXPECT_EQ(cellsShowing(2), expected);
    // Not moving redraws nothing.
    setBackLayer(30, 20, [](int32_t, int32_t) { return 3; });
    updateTileCache(40, 0, true);
    EXPECT_TRUE(cellsShowing(3).empty());
}

TEST_F(TilesTest, ScrollingDownAndLeftRedrawsTheExposedRowAndColumn) {
    setBackLayer(30, 40, [](int32_t, int32_t) { return 1; });
    createTileCache();
    updateTileCache(100, 100, true);  // columns 5..16, rows 5..20
    setBackLayer(30, 40, [](int32_t, int32_t) { return 2; });
    updateTileCache(80, 120, true);  // columns 4..15, rows 6..21: column 4 and row 21
    std::set<std::pair<int32_t, int32_t>> expected;
    for (int32_t r = 6; r <= 21; ++r) expected.insert({4 % 13, r % 17});
    for (int32_t c = 5; c <= 15; ++c) expected.insert({c % 13, 21 % 17});
    EXPECT_EQ(cellsShowing(2), expected);
}

TEST_F(TilesTest, DirtyCacheOrJumpRedrawsTheWholeView) {
    setBackLayer(100, 40, [](int32_t, int32_t) { return 1; });
    createTileCache();
    updateTileCache(0, 0, true);
    setBackLayer(100, 40, [](int32_t, int32_t) { return 2; });
    updateTileCache(1000, 0, true);  // columns 50..61, no overlap
    EXPECT_EQ(cellsShowing(2).size(), 12u * 16u);
    setBackLayer(100, 40, [](int32_t, int32_t) { return 3; });
    createTileCache();  // dirty
    updateTileCache(1000, 0, true);
    EXPECT_EQ(cellsShowing(3).size(), 12u * 16u);
}

TEST_F(TilesTest, ColumnsBeyondTheLayerRepeatIt) {
    setBackLayer(5, 20, [](int32_t c, int32_t) { return c; });
    createTileCache();
    updateTileCache(100, 0, true);  // columns 5..16 show layer columns 0..4 again and again
    for (int32_t c = 5; c <= 16; ++c) EXPECT_EQ(cacheCell(c % 13, 3), colourOf(c % 5)) << c;
}

TEST_F(TilesTest, ViewAboveTheLayerStartsAtRowZero) {
    setBackLayer(30, 20, [](int32_t, int32_t r) { return r; });
    createTileCache();
    updateTileCache(0, -10, true);  // y - 20 = -30: first row -1 becomes 0, last row 289 / 20 = 14
    EXPECT_EQ(Game::s_tileCacheFirstRow, 0);
    EXPECT_EQ(Game::s_tileCacheLastRow, 14);
    EXPECT_EQ(cacheCell(0, 14), colourOf(14));
    // The screen shows cache row 330 (cell row 16, not drawn) and then row 0.
    EXPECT_EQ(screen->row(10)[5], colourOf(0));
}

// ---- single tiles ---------------------------------------------------------------

TEST_F(TilesTest, BackTileComesFromItsTilesetCellWithItsTransform) {
    setBackLayer(4, 1, [](int32_t c, int32_t) { return c == 3 ? 255 : 7; });
    // Tile 7 of the tileset: 0xFF080808 at (40, 20); mark its top-left corner.
    Game::s_tilesetImage->row(20)[40] = 0xFFFF0000u;
    // Transform codes of tiles 0..3: 0 (none), 1 (mirrored), 2 (upside down), 3 (rotated 180).
    Game::s_backLayerFlips[0] = static_cast<int8_t>(0b00011011);
    Ref<Graphics> g = Game::graphics;
    const struct {
        int32_t index, markX, markY;
    } cases[] = {{0, 0, 0}, {1, 19, 0}, {2, 0, 19}};
    for (const auto& c : cases) {
        g->setColor(0);
        g->fillRect(0, 0, 240, 320);
        drawTileFromImage(g, 100, 100, c.index);
        EXPECT_EQ(screen->row(100 + c.markY)[100 + c.markX], 0xFFFF0000u) << "tile " << c.index;
        EXPECT_EQ(screen->row(110)[110], colourOf(7)) << "tile " << c.index;
    }
    g->setColor(0);
    g->fillRect(0, 0, 240, 320);
    drawTileFromImage(g, 100, 100, 3);  // 255: nothing
    EXPECT_EQ(screen->row(110)[110], 0xFF000000u);
    EXPECT_EQ(tileTransform(Game::s_backLayerFlips, 3), Graphics::TRANS_ROT180);
}

TEST_F(TilesTest, BadBottomTileIndexQuitsTheGame) {
    Arr<int8_t> tiles = newByteArray(6);
    Arr<int8_t> flips = newByteArray(2);
    Game::state = 8;
    Ref<Graphics> g = Game::graphics;
    EXPECT_EQ(test::thrownClass([&] { drawBottomTile(g, tiles, flips, nullptr, 0, 0, 6); }),
              "java.lang.ArrayIndexOutOfBoundsException");
    EXPECT_EQ(Game::state, 11);
    ASSERT_FALSE(fakeHost().logLines.empty());
    EXPECT_EQ(fakeHost().logLines.back(), "invalid bottom map index : 6");
    // An empty tile needs no sheet and draws nothing.
    tiles[2] = static_cast<int8_t>(255);
    Game::state = 8;
    drawBottomTile(g, tiles, flips, nullptr, 0, 0, 2);
    EXPECT_EQ(Game::state, 8);
}

// A layer sheet that failed to load (absent or damaged in the data) holds
// no pictures: its tiles stay empty, one log line, the frame goes on.
TEST_F(TilesTest, LayerSheetWithoutPicturesLeavesItsTilesEmpty) {
    Arr<int8_t> tiles = newByteArray(4);
    Arr<int8_t> flips = newByteArray(1);
    tiles[1] = 3;
    Ref<FrameSheet> unloaded = make<FrameSheet>();
    Ref<FrameSheet> tooFew = make<FrameSheet>();
    tooFew->moduleImages = newArray<Arr<Ref<Image>>>(1);
    tooFew->moduleImages[0] = newArray<Ref<Image>>(3);  // tiles 0..2 only
    Game::state = 8;
    Ref<Graphics> g = Game::graphics;
    const uint32_t before = screen->row(50)[50];
    for (const Ref<FrameSheet>& sheet : {unloaded, tooFew}) {
        drawBottomTile(g, tiles, flips, sheet, 40, 40, 1);
        EXPECT_EQ(Game::state, 8);
        EXPECT_EQ(screen->row(50)[50], before);
    }
    int lines = 0;
    for (const std::string& l : fakeHost().logLines) lines += l.find("layer sheet has no tile images") != std::string::npos;
    EXPECT_LE(lines, 1);
    // A missing sheet still fails as before.
    EXPECT_EQ(test::thrownClass([&] { drawBottomTile(g, tiles, flips, nullptr, 0, 0, 1); }),
              "java.lang.NullPointerException");
}

TEST_F(TilesTest, BackLayerWithoutColumnsIsSkippedAndLoggedOnce) {
    setBackLayer(0, 20, [](int32_t, int32_t) { return 0; });
    createTileCache();
    updateTileCache(0, 0, true);
    updateTileCache(20, 20, true);
    createTileCache();
    int32_t lines = 0;
    for (const std::string& line : fakeHost().logLines) lines += line == "back layer is 0 tiles wide: not drawn";
    EXPECT_EQ(lines, 1);
}

// A level without a tileset after one with: freeing the last level's maps
// drops the back layer's size with its tiles, so the cache skips the layer
// instead of reading the freed tiles.
TEST_F(TilesTest, FreedMapsLeaveNoBackLayerToDraw) {
    setBackLayer(40, 18, [](int32_t c, int32_t) { return c % kTilesetTiles; });
    Game::s_farLayerWidth = 40;
    Game::s_farLayerHeight = 18;
    freeLevelResources();
    EXPECT_EQ(Game::s_backLayerWidth, 0);
    EXPECT_EQ(Game::s_backLayerHeight, 0);
    EXPECT_EQ(Game::s_farLayerWidth, 0);
    EXPECT_EQ(Game::s_farLayerHeight, 0);
    createTileCache();
    EXPECT_NO_THROW(updateTileCache(0, 40, true));
    EXPECT_NO_THROW(updateTileCache(200, 40, true));
}

TEST_F(TilesTest, RowInMapNeedsTheWholeRow) {
    EXPECT_TRUE(isTileRowInMap(0, 10, 10));
    EXPECT_TRUE(isTileRowInMap(1, 20, 10));
    EXPECT_FALSE(isTileRowInMap(2, 29, 10));
    EXPECT_FALSE(isTileRowInMap(-1, 100, 10));
    EXPECT_FALSE(isTileRowInMap(INT32_MAX, INT32_MAX, 2));
}

// A layer's tiles and transforms may both be longer than its size, by
// different amounts: a row is drawn only where both hold it.
TEST_F(TilesTest, LayerHoldsARowWhereItsTilesAndTransformsBothDo) {
    struct Case {
        int32_t tiles, flipBytes, row;
        bool holds;
    };
    const Case cases[] = {
        {30, 8, 2, true},    // 30 tiles, 32 transforms
        {40, 7, 2, false},   // 28 transforms: row 2 needs 30
        {40, 7, 1, true},
        {20, 10, 2, false},  // transforms for 40 cells, tiles for 20
        {30, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layerHoldsRow(newByteArray(c.tiles), newByteArray(c.flipBytes), c.row, 10), c.holds)
            << c.tiles << " tiles, " << c.flipBytes << " bytes of transforms, row " << c.row;
    }
    EXPECT_FALSE(layerHoldsRow(newByteArray(30), Arr<int8_t>(), 0, 10));
}

// A back layer whose tiles run a row past the cells its transforms cover
// (the loader accepts entries longer than the layer): the cache leaves that
// row empty and draws the rest. It failed on every frame that showed it.
TEST_F(TilesTest, ARowTheTransformsDoNotCoverIsLeftEmpty) {
    setBackLayer(12, 16, [](int32_t c, int32_t r) { return (c + r) % kTilesetTiles; });
    Arr<int8_t> longer = newByteArray(12 * 17);
    for (int32_t i = 0; i < 12 * 16; ++i) longer[i] = Game::s_backLayerTiles[i];
    longer[12 * 16] = 7;
    Game::s_backLayerTiles = longer;  // the 48 bytes of transforms cover 16 rows
    createTileCache();
    EXPECT_NO_THROW(updateTileCache(0, 20, true));  // rows 1..16
    EXPECT_EQ(cacheCell(3, 15), colourOf(18));
    EXPECT_NE(cacheCell(0, 16), colourOf(7));
}

// A back-layer tile the tileset lacks (tile 20 of this 20-tile tileset, 254;
// a damaged layer may name any of 0..254) is left empty with one log line in
// every pass that draws the back layer, at every width: the tile cache, the
// tile-by-tile pass and the scaled backdrop. The frame shows what a layer
// with no tile there shows. It raised on every frame that drew it.
TEST_F(TilesTest, TileOutsideTheTilesetIsLeftEmptyInEveryPass) {
    enum class Pass { Cache, TileByTile, Backdrop };
    const struct {
        const char* name;
        int32_t width;
        bool interpolating;
        Pass pass;
    } cases[] = {
        {"tile cache at 240", 240, false, Pass::Cache},
        {"tile by tile at 240, interpolating", 240, true, Pass::TileByTile},
        {"tile by tile at 427", 427, false, Pass::TileByTile},
        {"tile by tile at 747", 747, false, Pass::TileByTile},
        {"backdrop at 427", 427, false, Pass::Backdrop},
        {"backdrop at 747, interpolating", 747, true, Pass::Backdrop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::resetFakeHost();
        resetLayerProblemLog();
        s_interpolationEnabled = c.interpolating;
        placeView(c.width, 600, 400, 40, 20);
        const bool small = c.pass == Pass::Backdrop;
        const int32_t w = small ? 5 : 30;
        const int32_t h = small ? 4 : 20;
        // One frame of the pass; what it drew.
        auto frame = [&] {
            if (c.pass == Pass::Cache) {
                if (!Game::s_tileCacheImage) createTileCache();
                Game::s_tileCacheGraphics->setColor(0x123456);
                Game::s_tileCacheGraphics->fillRect(0, 0, 260, 340);
                Game::s_tileCacheDirty = true;
                updateTileCache(0, 0, true);
                return Game::s_tileCacheImage->pixels;
            }
            Ref<Image> out = Image::createImage(c.width, 320);
            Ref<Graphics> g = out->getGraphics();
            beginWorldPassWithBars(g);
            if (c.pass == Pass::Backdrop) {
                paintWideBackground(g, 0, 0);
            } else {
                paintWideTileLayer(g, 40, 20);
            }
            return out->pixels;
        };
        auto tile = [](int32_t col, int32_t row) {
            if (col == 2 && row == 1) return 20;
            if (col == 4 && row == 3) return 254;
            return (col + row) % kTilesetTiles;
        };
        setBackLayer(w, h, tile);
        const auto damaged = frame();
        const auto again = frame();
        const std::vector<std::string> lines = fakeHost().logLines;
        // The same layer with no tile (255) where the tileset has none.
        setBackLayer(w, h, [&](int32_t col, int32_t row) {
            const int32_t t = tile(col, row);
            return t >= kTilesetTiles ? 255 : t;
        });
        const auto expected = frame();
        EXPECT_TRUE(damaged == expected);
        EXPECT_TRUE(again == expected);
        EXPECT_EQ(lines, std::vector<std::string>{"back-layer tile 20 is not in the tileset: such tiles are left empty"});
    }
    s_logicalWidth = 240;
    s_interpolationEnabled = false;
    s_wideBackdropImage = nullptr;
    resetWideCamera();
}

// ---- the back layer drawn straight onto a wide or interpolated screen --------------------

TEST_F(TilesTest, InterpolationDrawsOneMoreColumnOnEachSide) {
    setBackLayer(30, 20, [](int32_t c, int32_t) { return c % 20; });
    // A screen 40 px wider than the view, the view starting at screen x 20,
    // so that a column beyond either edge of the view shows.
    Ref<Image> wide = Image::createImage(280, 320);
    Ref<Graphics> g = wide->getGraphics();
    g->translate(20, 0);
    for (const bool interpolating : {false, true}) {
        s_interpolationEnabled = interpolating;
        g->setClip(-20, 0, 280, 320);
        g->setColor(0xFFFFFF);
        g->fillRect(-20, 0, 280, 320);
        paintWideTileLayer(g, 100, 0);  // columns 5..16 at view x 0..239
        EXPECT_EQ(wide->row(50)[20], colourOf(5));
        EXPECT_EQ(wide->row(50)[259], colourOf(16));
        EXPECT_EQ(wide->row(50)[10], interpolating ? colourOf(4) : 0xFFFFFFFFu);
        EXPECT_EQ(wide->row(50)[270], interpolating ? colourOf(17) : 0xFFFFFFFFu);
    }
    s_interpolationEnabled = false;
}

TEST_F(TilesTest, SmallBackLayerIsScaledUpToAWideScreen) {
    placeView(427, 300, 320, 0, 0);
    // 5 x 4 tiles (100 x 80 px), tile c in column c. The layer is fitted to
    // the width: 80 px of source (100 - 20) cover 427 px, giving an image of
    // (427 * 100 + 79) / 80 = 534 by (427 * 80 + 79) / 80 = 427 px whose
    // column j shows source column min(80 j / 427, 99).
    setBackLayer(5, 4, [](int32_t c, int32_t) { return c; });
    Ref<Image> wide = Image::createImage(427, 320);
    Ref<Graphics> g = wide->getGraphics();
    beginWorldPassWithBars(g);  // the level's 300 px at screen x 63
    paintWideBackground(g, 0, 0);
    ASSERT_TRUE(static_cast<bool>(s_wideBackdropImage));
    EXPECT_EQ(s_wideBackdropImage->getWidth(), 534);
    EXPECT_EQ(s_wideBackdropImage->getHeight(), 427);
    // 80 * 106 / 427 = 19 (tile 0), 80 * 107 / 427 = 20 (tile 1).
    EXPECT_EQ(wide->row(200)[63 + 106], colourOf(0));
    EXPECT_EQ(wide->row(200)[63 + 107], colourOf(1));
    EXPECT_EQ(wide->row(200)[62], 0xFF000000u);  // the bar
    // Built once per layer and width.
    const Image* built = s_wideBackdropImage.get();
    paintWideBackground(g, 0, 0);
    EXPECT_EQ(s_wideBackdropImage.get(), built);
    setBackLayer(5, 4, [](int32_t, int32_t) { return 2; });
    paintWideBackground(g, 0, 0);
    EXPECT_EQ(wide->row(200)[63 + 106], colourOf(2));
    s_logicalWidth = 240;
    resetWideCamera();
    s_wideBackdropImage = nullptr;
}

// Back layers whose backdrop, scaled up to the screen, would pass 2^24
// pixels: a tall narrow one (1494 x 2,875,203 px at width 747, a product that
// wraps in 32 bits; over 2^31 at 569; 443 million pixels on a 240-px screen
// with interpolation) and wide short ones (32,000 x 640 px fitted to the
// height). Each is drawn tile by tile, as paintWideTileLayer
// draws it, with one log line naming the layer, and is not tried again on the
// next frames.
TEST_F(TilesTest, BackdropPastThePixelCapIsDrawnTileByTileAndTriedOnce) {
    const struct {
        int32_t columns, rows, width;
        bool interpolating;
        const char* log;
    } cases[] = {
        {2, 3849, 747, false, "back layer 2 x 3849 tiles: scaled to the screen it would be 1494 x 2875203 px"},
        {2, 3849, 569, false, "back layer 2 x 3849 tiles: scaled to the screen it would be 1138 x 2190081 px"},
        {2, 3849, 240, true, "back layer 2 x 3849 tiles: scaled to the screen it would be 480 x 923760 px"},
        {2, 100, 747, false, "back layer 2 x 100 tiles: scaled to the screen it would be 1494 x 74700 px"},
        {100, 2, 240, true, "back layer 100 x 2 tiles: scaled to the screen it would be 32000 x 640 px"},
        {100, 2, 427, false, "back layer 100 x 2 tiles: scaled to the screen it would be 32000 x 640 px"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows) + " at " + std::to_string(c.width));
        test::resetFakeHost();
        s_interpolationEnabled = c.interpolating;
        placeView(c.width, 800, 360, 100, 20);
        setBackLayer(c.columns, c.rows, [](int32_t col, int32_t row) { return (col + 3 * row) % kTilesetTiles; });
        Ref<Image> drawn = Image::createImage(c.width, 320);
        Ref<Image> tiles = Image::createImage(c.width, 320);
        for (int32_t frame = 0; frame < 3; ++frame) {
            Ref<Graphics> g = drawn->getGraphics();
            beginWorldPassWithBars(g);
            paintWideBackground(g, 7, 13);
            EXPECT_FALSE(static_cast<bool>(s_wideBackdropImage));
        }
        Ref<Graphics> t = tiles->getGraphics();
        beginWorldPassWithBars(t);
        paintWideTileLayer(t, 7, 13);
        EXPECT_TRUE(drawn->pixels == tiles->pixels);
        ASSERT_EQ(fakeHost().logLines.size(), 1u);
        EXPECT_EQ(fakeHost().logLines[0], std::string(c.log) + ", too large; drawn tile by tile");
    }
    s_logicalWidth = 240;
    s_interpolationEnabled = false;
    resetWideCamera();
}

// ---- the scaled backdrop made on the loading screen -------------------------------------

// A tileset whose every pixel differs (x in the green byte, y in the blue),
// so that a backdrop pixel taken one source pixel off shows.
Ref<Image> makeTexturedTileset() {
    Ref<Image> image = Image::createImage(100, 80);
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 100; ++x) image->row(y)[x] = 0xFF000000u | static_cast<uint32_t>(x << 8 | y);
    return image;
}

// The backdrop by its definition, computed here pixel by pixel: the layer
// drawn from the tileset (black where there is no tile or the transforms
// hold no row: none from `rowsHeld` on), fitted to the screen's width, or to
// its 320 px height when (H - 20) x width < (W - 20) x 320; with M = the
// fitted side less 20, pixel (j, i) of the result shows layer pixel
// (min(M j / target, W - 1), min(M i / target, H - 1)).
std::vector<uint32_t> backdropByDefinition(int32_t columns, int32_t rows, int32_t rowsHeld, int32_t width,
                                           int32_t outW, int32_t outH) {
    const Ref<Image> tileset = Game::s_tilesetImage;
    const int64_t w = columns * 20;
    const int64_t h = rows * 20;
    const bool byHeight = (h - 20) * width < (w - 20) * 320;
    const int64_t target = byHeight ? 320 : width;
    const int64_t m = (byHeight ? h : w) - 20;
    auto layerPixel = [&](int64_t x, int64_t y) -> uint32_t {
        const int64_t row = y / 20;
        const int32_t tile = Game::s_backLayerTiles[static_cast<int32_t>(row * columns + x / 20)] & 0xFF;
        if (row >= rowsHeld || tile == 255) return 0xFF000000u;
        return tileset->row(static_cast<int32_t>(20 * (20 * tile / 100) + y % 20))[(20 * tile) % 100 + x % 20];
    };
    std::vector<uint32_t> out;
    out.reserve(static_cast<size_t>(outW) * static_cast<size_t>(outH));
    for (int64_t i = 0; i < outH; ++i)
        for (int64_t j = 0; j < outW; ++j) out.push_back(layerPixel(std::min(m * j / target, w - 1), std::min(m * i / target, h - 1)));
    return out;
}

bool samePixels(const Ref<Image>& image, const std::vector<uint32_t>& expected) {
    return image && image->pixels.size() == expected.size() &&
           std::equal(expected.begin(), expected.end(), image->pixels.begin());
}

// Made on the loading screen, the backdrop holds the pixels its definition
// gives, and a frame then draws it without making another; made on the
// first frame instead (an entry that found none), it holds the same pixels.
// Sizes: 3 x 17 tiles at 747, fitted to the width (M = 40):
// (747 x 60 + 39) / 40 = 1121 by (747 x 340 + 39) / 40 = 6350; 5 x 4 at 427
// (M = 80): 534 x 427; 30 x 4 at 569 fitted to the height (60 x 569 below
// 580 x 320; M = 60): (320 x 600 + 59) / 60 = 3200 by (320 x 80 + 59) / 60 =
// 427; 6 x 5 at 240 while interpolating, by the height (M = 80): 480 x 400;
// 20 x 17 at 569 (M = 380): (569 x 400 + 379) / 380 = 599 by
// (569 x 340 + 379) / 380 = 510; 4 x 6 at 747 (M = 60): 996 x 1494, with
// empty tiles and transforms for 4 of its 6 rows.
TEST_F(TilesTest, BackdropMadeOnTheLoadingScreenHasTheScaledLayersPixels) {
    const struct {
        int32_t columns, rows, width;
        bool interpolating;
        int32_t rowsHeld, outW, outH;
    } cases[] = {
        {3, 17, 747, false, 17, 1121, 6350}, {5, 4, 427, false, 4, 534, 427},  {30, 4, 569, false, 4, 3200, 427},
        {6, 5, 240, true, 5, 480, 400},      {20, 17, 569, false, 17, 599, 510}, {4, 6, 747, false, 4, 996, 1494},
    };
    Game::s_tilesetImage = makeTexturedTileset();
    Game::random = make<Random>(42);
    setMap(40, 18, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows) + " at " + std::to_string(c.width));
        test::resetFakeHost();
        s_interpolationEnabled = c.interpolating;
        placeView(c.width, 120, 360, 0, 40);
        setBackLayer(c.columns, c.rows, [](int32_t col, int32_t row) {
            const int32_t t = (col * 7 + row * 3) % 23;
            return t >= kTilesetTiles ? 255 : t;
        });
        Game::s_backLayerFlips = newByteArray((c.rowsHeld * c.columns + 3) / 4);
        const std::vector<uint32_t> expected = backdropByDefinition(c.columns, c.rows, c.rowsHeld, c.width, c.outW, c.outH);

        // Nothing of the game's state changes, no random number is drawn.
        const uint64_t state = harness::stateHash();
        const int64_t seed = Game::random->seed;
        prepareWideBackdrop();
        EXPECT_EQ(harness::stateHash(), state);
        EXPECT_EQ(Game::random->seed, seed);
        const Ref<Image> prepared = s_wideBackdropImage;
        ASSERT_TRUE(static_cast<bool>(prepared));
        EXPECT_EQ(prepared->getWidth(), c.outW);
        EXPECT_EQ(prepared->getHeight(), c.outH);
        EXPECT_TRUE(samePixels(prepared, expected));
        Ref<Image> out = Image::createImage(c.width, 320);
        Ref<Graphics> g = out->getGraphics();
        beginWorldPassWithBars(g);
        paintWideBackground(g, 0, 0);
        EXPECT_EQ(s_wideBackdropImage.get(), prepared.get()) << "made again in the frame";

        dropWideBackdrop();
        beginWorldPassWithBars(g);
        paintWideBackground(g, 0, 0);
        EXPECT_NE(s_wideBackdropImage.get(), prepared.get());
        EXPECT_TRUE(samePixels(s_wideBackdropImage, expected)) << "made in the frame";
        EXPECT_TRUE(fakeHost().logLines.empty());
    }
    s_logicalWidth = 240;
    s_interpolationEnabled = false;
    dropWideBackdrop();
    resetWideCamera();
}

// Where no backdrop is drawn, or where making it would log (a layer too
// large to scale, a tile the tileset lacks), the loading screen makes none
// and logs nothing; the first frame then logs and draws as it always has.
// The last level's backdrop is let go of either way, and with its maps.
TEST_F(TilesTest, LoadingScreenLeavesToTheFrameWhatWouldLog) {
    const struct {
        const char* name;
        int32_t columns, rows, width, kind;
        int32_t badTile;
        const char* frameLog;  // what the first frame logs; null: the frame makes no backdrop
    } cases[] = {
        {"a 240-px screen", 5, 4, 240, 0, -1, nullptr},
        {"a level of kind 3", 5, 4, 747, 3, -1, nullptr},
        {"a layer as large as the screen", 40, 17, 747, 0, -1, nullptr},
        {"a layer too large to scale", 2, 3849, 747, 0, -1,
         "back layer 2 x 3849 tiles: scaled to the screen it would be 1494 x 2875203 px, too large; drawn tile by tile"},
        {"a tile the tileset lacks", 5, 4, 747, 0, 30, "back-layer tile 30 is not in the tileset: such tiles are left empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::resetFakeHost();
        resetLayerProblemLog();
        // The last level's backdrop.
        setMap(40, 18, 0);
        placeView(747, 120, 360, 0, 40);
        setBackLayer(5, 4, [](int32_t col, int32_t) { return col; });
        prepareWideBackdrop();
        ASSERT_TRUE(static_cast<bool>(s_wideBackdropImage));
        setMap(40, 18, c.kind);
        placeView(c.width, 120, 360, 0, 40);
        setBackLayer(c.columns, c.rows, [&](int32_t col, int32_t row) {
            return col == 1 && row == 2 && c.badTile >= 0 ? c.badTile : col % kTilesetTiles;
        });
        prepareWideBackdrop();
        EXPECT_FALSE(static_cast<bool>(s_wideBackdropImage));
        EXPECT_TRUE(fakeHost().logLines.empty());
        if (c.frameLog == nullptr) continue;
        Ref<Image> out = Image::createImage(c.width, 320);
        Ref<Graphics> g = out->getGraphics();
        beginWorldPassWithBars(g);
        paintWideBackground(g, 0, 0);
        EXPECT_EQ(fakeHost().logLines, std::vector<std::string>{c.frameLog});
    }
    // Freeing the level's maps lets its backdrop go.
    s_logicalWidth = 747;
    setMap(40, 18, 0);
    setBackLayer(5, 4, [](int32_t col, int32_t) { return col; });
    prepareWideBackdrop();
    ASSERT_TRUE(static_cast<bool>(s_wideBackdropImage));
    freeLevelResources();
    EXPECT_FALSE(static_cast<bool>(s_wideBackdropImage));
    EXPECT_FALSE(static_cast<bool>(s_wideBackdropTiles));
    s_logicalWidth = 240;
    resetWideCamera();
}

// The back layer is placed by its size relative to the map, dividing by the
// map's size less the tile cache's 13 columns or 17 rows; a map exactly that
// size holds the layer still along that axis (logged once) instead of
// raising on every frame.
TEST_F(TilesTest, BackLayerPlaceOnAMapAsLargeAsTheCache) {
    resetLayerProblemLog();
    EXPECT_EQ(backLayerPlace(20, 40, 13, 270), 70);  // 7 * 270 / 27
    EXPECT_EQ(backLayerPlace(17, 18, 17, 40), 0);    // a layer as high as the cache
    EXPECT_EQ(backLayerPlace(30, 20, 17, 50), 216);  // 13 * 50 / 3
    EXPECT_TRUE(fakeHost().logLines.empty());
    EXPECT_EQ(backLayerPlace(20, 13, 13, 20), 0);
    EXPECT_EQ(backLayerPlace(30, 17, 17, 20), 0);
    ASSERT_EQ(fakeHost().logLines.size(), 1u);
    EXPECT_EQ(fakeHost().logLines[0], "map 13 columns wide or 17 rows high: the back layer holds still along it");
}

// ---- collision cells ---------------------------------------------------------------

TEST_F(TilesTest, CollisionOutsideTheMapDependsOnTheLevelKind) {
    const struct {
        int32_t kind, left, above, right, below;
    } cases[] = {
        {0, 24, 24, 24, 24},
        {1, 24, 24, 24, 24},
        {2, 0, 24, 0, 0},
        {3, 24, 0, 24, 24},
    };
    for (const auto& c : cases) {
        setMap(10, 8, c.kind);
        EXPECT_EQ(getCollisionCell(-1, 5), c.left) << "kind " << c.kind;
        EXPECT_EQ(getCollisionCell(5, -1), c.above) << "kind " << c.kind;
        EXPECT_EQ(getCollisionCell(10, 5), c.right) << "kind " << c.kind;
        EXPECT_EQ(getCollisionCell(5, 8), c.below) << "kind " << c.kind;
        EXPECT_EQ(getCollisionCell(-1, -1), c.left) << "kind " << c.kind;  // a corner counts as the side
    }
}

TEST_F(TilesTest, CollisionCellsReadUnsignedAndWriteTheLowByte) {
    setMap(10, 8, 0);
    setCollisionCell(3, 2, 0x1C8);
    EXPECT_EQ(getCollisionCell(3, 2), 0xC8);
    EXPECT_EQ(Game::s_collisionMap[23], static_cast<int8_t>(0xC8));
    const std::vector<uint8_t> before = test::toBytes(Game::s_collisionMap);
    setCollisionCell(-1, 2, 24);
    setCollisionCell(10, 2, 24);
    setCollisionCell(3, 8, 24);
    setCollisionCell(3, -1, 24);
    EXPECT_EQ(test::toBytes(Game::s_collisionMap), before);
    EXPECT_EQ(Game::s_collisionUndoCount, -1);  // setting never pushes
}

TEST_F(TilesTest, RestoreWritesBackThePushedCells) {
    setMap(10, 8, 0);
    setCollisionCell(1, 0, 24);
    setCollisionCell(2, 0, 24);
    // Pushed as (old value, position) pairs.
    Game::s_collisionUndo[0] = 0;
    Game::s_collisionUndo[1] = 1;
    Game::s_collisionUndo[2] = 17;
    Game::s_collisionUndo[3] = 2;
    Game::s_collisionUndoCount = 3;
    restoreCollisionCells();
    EXPECT_EQ(getCollisionCell(1, 0), 0);
    EXPECT_EQ(getCollisionCell(2, 0), 17);
    EXPECT_EQ(Game::s_collisionUndoCount, -1);
}

}  // namespace
}  // namespace dkv
