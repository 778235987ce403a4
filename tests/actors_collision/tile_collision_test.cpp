// Tile collision of the body box: the probe, the move resolution against
// floors, ceilings, walls and slopes, the small probes and the writing and
// breaking of solid blocks.
#include <gtest/gtest.h>

#include "actors/core/actor.h"
#include "runtime/random.h"
#include "tests/actors_collision/motion_stage.h"
#include "tests/support/java_test_helpers.h"

namespace dkv {
namespace {

using test::MotionStage;

// Feet 3 px into a flat solid cell: sink depth 3, lifted while not rising.
TEST(TileCollisionTest, FeetInGroundAreLiftedBySinkDepth) {
    MotionStage stage({"....", "....", "....", "####"});
    struct Row {
        int32_t vy;
        int32_t expectedY;
    } rows[] = {{0, 59}, {256, 59}, {-256, 62}};
    for (const Row& r : rows) {
        Ref<Actor> a = MotionStage::makeActor(1, 30, 62, 20, 30);
        a->velocityY = r.vy;
        EXPECT_EQ(a->collideTiles(), 3);
        EXPECT_TRUE(a->onGround);
        EXPECT_EQ(a->groundTile, 24);
        a->moveAndCollide(false, true);
        EXPECT_EQ(a->positionY, r.expectedY) << "vy " << r.vy;
    }
}

// Slopes: the sink depth is reduced by the surface depth at offset o.
TEST(TileCollisionTest, SlopeSurfaceDepthByCode) {
    struct Row {
        char code;
        int32_t x;  // o = x rem 20
        int32_t expectedD;
    } rows[] = {
        {'a', 25, -5},   // 16: surface o below the top
        {'b', 25, -15},  // 17: 20 - o
        {'c', 27, -3},   // 18: o >> 1
        {'d', 27, -13},  // 19: 10 + (o >> 1)
        {'e', 27, -17},  // 20: 20 - (o >> 1)
        {'f', 27, -7},   // 21: 10 - (o >> 1)
    };
    for (const Row& r : rows) {
        MotionStage stage({"....", "....", "....", std::string(".") + r.code + ".."});
        Ref<Actor> a = MotionStage::makeActor(1, r.x, 59, 10, 30);  // feet at the top of row 3
        EXPECT_EQ(a->collideTiles(), r.expectedD) << r.code;
        EXPECT_TRUE(a->verticalFix);
        a->moveAndCollide(false, true);
        EXPECT_EQ(a->positionY, 59 - r.expectedD) << r.code;  // moved down onto the slope
    }
}

// Left of the map's edge (a level of kind 2 lets actors cross it) the offset
// in the cell is negative, and so are the surfaces of codes 16 and 18: they
// are still slopes, above the top of their cell.
TEST(TileCollisionTest, SlopesLeftOfTheMapEdge) {
    struct Row {
        char code;
        int32_t x;  // column 0 still: o = x rem 20 = x
        int32_t expectedD;
        bool fixes;
    } rows[] = {
        {'a', -5, 5, true},    // 16: surface 5 px above the cell
        {'c', -6, 3, true},    // 18: -6 >> 1 = -3
        {'b', -5, -25, true},  // 17: 20 + 5 below the top
        {'#', -5, 0, false},   // flat ground: feet on its top
    };
    for (const Row& r : rows) {
        MotionStage stage({"....", "....", "....", std::string(1, r.code) + "..."}, 2);
        Ref<Actor> a = MotionStage::makeActor(1, r.x, 59, 10, 30);  // feet at the top of row 3
        EXPECT_EQ(a->collideTiles(), r.expectedD) << r.code;
        EXPECT_EQ(a->verticalFix, r.fixes) << r.code;
        a->moveAndCollide(false, true);
        EXPECT_EQ(a->positionY, 59 - r.expectedD) << r.code;
    }
}

TEST(TileCollisionTest, WideActorBridgesOneCellHole) {
    MotionStage stage({"....", "....", "....", "#.##"});
    Ref<Actor> wide = MotionStage::makeActor(1, 30, 59, 30, 30);
    EXPECT_EQ(wide->collideTiles(), 0);
    EXPECT_TRUE(wide->onGround);
    Ref<Actor> narrow = MotionStage::makeActor(1, 30, 59, 20, 30);
    EXPECT_EQ(narrow->collideTiles(), 0);
    EXPECT_FALSE(narrow->onGround);
}

// A fast rise reads the row below the head, so that a ceiling one cell
// thick is not skipped: it becomes headTile and s_ceilingTile (which the
// player's jump code reads).
TEST(TileCollisionTest, FastRiseDoesNotSkipThinCeiling) {
    struct Row {
        int32_t vy, head;
    } rows[] = {{-5120, 24}, {-5119, 0}, {-20000, 24}};
    for (const Row& r : rows) {
        MotionStage stage({"....", "####", "....", "....", "####"});
        Ref<Actor> a = MotionStage::makeActor(1, 30, 15, 20, 10);  // head in row 0, just above the ceiling
        a->velocityY = r.vy;
        a->moveAndCollide(false, true);
        EXPECT_EQ(a->headTile, r.head) << r.vy;
        EXPECT_EQ(Actor::s_ceilingTile, r.head) << r.vy;
    }
}

// A rising actor whose head is in a solid cell is pushed down: the box top
// moves to 21 px below the top of that cell.
TEST(TileCollisionTest, HeadInCeilingIsPushedDown) {
    struct Row {
        int32_t vy;
        bool hit;
        int32_t expectedY;
    } rows[] = {{-512, true, 61}, {-1, true, 61}, {0, false, 19}};  // not rising: lifted onto the cell
    for (const Row& r : rows) {
        MotionStage stage({"....", "####", "....", "....", "####"});
        Ref<Actor> a = MotionStage::makeActor(1, 30, 55, 20, 20);  // box top 35, in row 1
        a->velocityY = r.vy;
        a->moveAndCollide(false, true);
        EXPECT_EQ(a->hitCeiling, r.hit) << r.vy;
        EXPECT_EQ(a->positionY, r.expectedY) << r.vy;
        EXPECT_EQ(a->collisionBounds[1], r.expectedY - 20);
    }
}

// The wall scan: one side blocked pushes out of it; both sides clear both
// flags; slopes rising toward a side let the actor walk into the cell
// beside its feet.
TEST(TileCollisionTest, WallScanPushesOutOfOneSide) {
    struct Row {
        const char* row2;
        int32_t x;
        bool left, right;
        int32_t expectedX;
    } rows[] = {
        {".#....", 45, true, false, 50},   // left edge 35 inside the wall: to 40
        {"...#..", 55, false, true, 49},   // right edge 65: to 59
        {"#.#...", 30, false, false, 30},  // wedged: not pushed
        {"#c....", 30, false, false, 30},  // code 18 under the left edge
        {"..d#..", 50, false, true, 49},   // code 19 does not open the right side
        {"..e#..", 50, false, false, 50},  // code 20 does
    };
    for (const Row& r : rows) {
        MotionStage stage({"......", "......", r.row2, "######"});
        Ref<Actor> a = MotionStage::makeActor(1, r.x, 59, 20, 20);
        a->moveAndCollide(true, false);
        EXPECT_EQ(a->positionX, r.expectedX) << r.row2;
        EXPECT_EQ(a->blockedLeft, r.left) << r.row2;
        EXPECT_EQ(a->blockedRight, r.right) << r.row2;
    }
}

TEST(TileCollisionTest, WedgedEffectMovesBack) {
    MotionStage stage({"#.#", "#.#", "#.#", "###"});
    Ref<Actor> a = MotionStage::makeActor(39, 30, 59, 20, 20);
    a->animationId = 13;
    a->facingLeft = true;
    a->moveAndCollide(true, false);
    EXPECT_EQ(a->positionX, 50);
    EXPECT_FALSE(a->blockedLeft);
    EXPECT_FALSE(a->blockedRight);
}

TEST(TileCollisionTest, MapEdgeIsAWallExceptInKind2) {
    for (int32_t kind : {0, 2, 3}) {
        MotionStage stage({"....", "....", "....", "####"}, kind);
        Ref<Actor> a = MotionStage::makeActor(1, 10, 59, 20, 20);  // left edge at x 0
        a->moveAndCollide(true, false);
        EXPECT_EQ(a->blockedLeft, kind != 2) << kind;
        EXPECT_EQ(a->leftWallTile, kind != 2 ? 24 : 0) << kind;
        EXPECT_EQ(a->positionX, 10);
    }
}

TEST(TileCollisionTest, TilesAboveTheHead) {
    MotionStage stage({"#=#...", "......", "......", "######"});
    Ref<Actor> a = MotionStage::makeActor(1, 30, 59, 20, 30);  // top at 29: 4 px above is row 1
    EXPECT_EQ(a->tileAbove(), 0);
    a->positionY = 50;  // top at 20: 4 px above is row 0
    EXPECT_EQ(a->tileAbove(), 15);
    EXPECT_EQ(a->tileAboveLeft(), 24);
    EXPECT_EQ(a->tileAboveRight(), 24);
}

// The largest code of the row above the box, over the columns of the box's
// inner pixels; codes up to 15 leave room.
TEST(TileCollisionTest, HeadroomByLargestCodeAbove) {
    struct Row {
        const char* row0;
        bool room;
    } rows[] = {{"......", true}, {".=....", true}, {".a....", false}, {"#.....", true}, {"...#..", true}, {"..#...", false}};
    for (const Row& r : rows) {
        MotionStage stage({r.row0, "......", "......", "######"});
        Ref<Actor> a = MotionStage::makeActor(1, 30, 59, 20, 30);  // box {20, 29, 40, 59}
        a->collisionBounds[2] = 41;  // inner pixels 21..40: columns 1 and 2
        EXPECT_EQ(a->hasHeadroom(), r.room) << r.row0;
    }
}

// The three cells above the feet row, in the next column.
TEST(TileCollisionTest, WallAheadAboveTheFeetRow) {
    struct Row {
        int32_t col, row;
        bool facingLeft, wall;
    } rows[] = {{4, 2, false, true}, {4, 0, false, true}, {4, 3, false, false},
                {2, 1, true, true},  {2, 1, false, false}, {3, 2, false, false}};
    for (const Row& r : rows) {
        MotionStage stage({"......", "......", "......", "......", "######"});
        MotionStage::setCell(r.col, r.row, 24);
        Ref<Actor> a = MotionStage::makeActor(1, 70, 79, 20, 20);  // column 3, feet row 3
        a->facingLeft = r.facingLeft;
        EXPECT_EQ(a->isWallAhead(), r.wall) << r.col << "," << r.row;
    }
}

TEST(TileCollisionTest, IsBlockedAheadPutsTheActorOnTheSlopeLine) {
    struct Row {
        char code;
        int32_t y;  // feet; y rem 20 is the height inside the row
        bool blocked;
        int32_t expectedX;
    } rows[] = {
        {'#', 45, true, 30}, {'=', 45, true, 30}, {'-', 45, false, 30}, {'a', 45, true, 45},
        {'b', 45, true, 55}, {'c', 45, true, 50}, {'d', 42, true, 24},  {'d', 51, false, 30},
        {'d', 50, true, 40}, {'e', 49, false, 30}, {'e', 50, true, 60}, {'f', 45, true, 50},
    };
    for (const Row& r : rows) {
        MotionStage stage({"....", "....", std::string("..") + r.code + ".", "####"});
        Ref<Actor> a = MotionStage::makeActor(1, 30, r.y, 20, 20);  // right edge 40: column 2
        a->positionX = 30;
        EXPECT_EQ(a->isBlockedAhead(), r.blocked) << r.code << " y " << r.y;
        EXPECT_EQ(a->positionX, r.expectedX) << r.code << " y " << r.y;
    }
}

TEST(TileCollisionTest, FillTilesWritesCellsWhoseCentreIsInside) {
    MotionStage stage({"....", "....", "...."});
    Ref<Actor> a = MotionStage::makeActor(47, 0, 0, 20, 20);
    a->fillTiles(test::intArray({5, 5, 35, 35}), 24);
    EXPECT_EQ(MotionStage::cellAt(0, 0), 24);
    EXPECT_EQ(MotionStage::cellAt(1, 0), 24);
    EXPECT_EQ(MotionStage::cellAt(0, 1), 24);
    EXPECT_EQ(MotionStage::cellAt(1, 1), 24);
    EXPECT_EQ(MotionStage::cellAt(2, 1), 0);
    EXPECT_EQ(MotionStage::cellAt(1, 2), 0);

    stage.setMap({"....", "....", "...."});
    a->fillTiles(test::intArray({5, 5, 25, 25}), 24);
    EXPECT_EQ(MotionStage::cellAt(0, 0), 24);
    EXPECT_EQ(MotionStage::cellAt(1, 0), 0);
    EXPECT_EQ(MotionStage::cellAt(0, 1), 0);

    // Outside the map nothing is written and nothing raised.
    a->setRectTiles(test::intArray({-40, -40, 100, 100}), false);
    EXPECT_EQ(MotionStage::cellAt(3, 2), 24);
    a->setRectTiles(test::intArray({0, 0, 100, 100}), true);
    EXPECT_EQ(MotionStage::cellAt(3, 2), 0);
}

TEST(TileCollisionTest, BlockTilesOnlyForBlockTypes) {
    for (int32_t type : {47, 61, 79, 1}) {
        MotionStage stage({"....", "....", "...."});
        Ref<Actor> a = MotionStage::makeActor(type, 30, 40, 20, 20);  // box {20, 20, 40, 40}
        a->blockTiles();
        EXPECT_EQ(MotionStage::cellAt(1, 1), type == 1 ? 0 : 24) << type;
    }
}

// A block of two cells side by side: the cell the rectangle touches breaks
// (free, two draws for the debris offset, x first); the other stays solid.
TEST(TileCollisionTest, CheckCellGridBreaksTouchedCells) {
    MotionStage stage({"....", "....", "...."});
    Ref<Actor> a = MotionStage::makeActor(61, 40, 40, 40, 20);  // box {20, 20, 60, 40}
    a->work2 = 2;
    a->points = test::intArray({0, 0});
    const Arr<int32_t> hit = test::intArray({45, 25, 50, 30});

    EXPECT_TRUE(a->checkCellGrid(hit, true, 61));
    EXPECT_FALSE(a->checkCellGrid(hit, true, 79));
    EXPECT_EQ(MotionStage::cellAt(2, 1), 0);  // testing writes nothing

    Random expected(42);
    const int32_t r1 = expected.nextInt();
    const int32_t r2 = expected.nextInt();
    EXPECT_TRUE(a->checkCellGrid(hit, false, 61));
    EXPECT_EQ(a->points[0], 0);
    EXPECT_EQ(a->points[1], 1);
    EXPECT_EQ(MotionStage::cellAt(1, 1), 24);
    EXPECT_EQ(MotionStage::cellAt(2, 1), 0);
    EXPECT_EQ(Game::random->nextInt(), expected.nextInt());  // exactly two draws
    ASSERT_FALSE(Actor::s_lastCreated.isNull());
    EXPECT_EQ(Actor::s_lastCreated->type, 61);
    // dx = cell x - positionX + randomRange(-10, 10), drawn x first.
    auto range = [](int32_t r) { return -10 + (r < 0 ? -r : r) % 20; };
    EXPECT_EQ(Actor::s_lastCreated->positionX, 40 + (40 - 40 + range(r1)));
    EXPECT_EQ(Actor::s_lastCreated->positionY, 40 + (20 - 40 + range(r2)));

    // A broken cell is not broken again; other kinds make type-79 debris
    // and answer false.
    a->points = test::intArray({0, 0});
    EXPECT_FALSE(a->checkCellGrid(hit, false, 79));
    EXPECT_EQ(Actor::s_lastCreated->type, 79);
    EXPECT_FALSE(a->checkCellGrid(hit, false, 79));

    a->work2 = 0;
    EXPECT_EQ(test::thrownClass([&] { a->checkCellGrid(hit, false, 61); }), std::string("java.lang.ArithmeticException"));
}

// The debris a broken block leaves (types 61 and 79 made by createActor, not
// by a level record) has no cells: what touches it breaks nothing, and the
// roller or bomb testing it goes on instead of throwing on every tick.
TEST(TileCollisionTest, CheckCellGridOnDebrisWithoutCellsBreaksNothing) {
    MotionStage stage({"....", "....", "...."});
    for (int32_t type : {61, 79}) {
        Ref<Actor> debris = MotionStage::makeActor(type, 40, 40, 16, 16);
        ASSERT_TRUE(debris->points.isNull());
        const Arr<int32_t> hit = test::intArray({30, 30, 50, 50});
        bool answer = true;
        EXPECT_EQ(test::thrownClass([&] { answer = debris->checkCellGrid(hit, false, type); }), std::string("none"))
            << type;
        EXPECT_FALSE(answer) << type;
        EXPECT_FALSE(debris->checkCellGrid(hit, true, 61)) << type;
        EXPECT_EQ(MotionStage::cellAt(2, 1), 0) << type;  // no tile written
    }
}

}  // namespace
}  // namespace dkv
