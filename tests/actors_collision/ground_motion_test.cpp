// Ground motion on top of the tile probes: ledges, slopes, landing, jumps
// and falls under gravity 320, snapping to the tile row and to the floor.
#include <gtest/gtest.h>

#include <vector>

#include "actors/core/actor.h"
#include "tests/actors_collision/motion_stage.h"

namespace dkv {
namespace {

using test::MotionStage;

// Walking right at 512 toward a ledge: without walkOff it stops as soon as
// the ground to the right is free; with walkOff it walks on while it stands
// and starts to fall (state 1) once it no longer does.
TEST(GroundMotionTest, LedgeStopsOrIsWalkedOff) {
    MotionStage stage({"....", "....", "....", "##.."});
    Ref<Actor> a = MotionStage::makeActor(1, 30, 59, 10, 20);
    a->velocityX = 512;
    a->applyGroundMotion(false);
    EXPECT_EQ(a->groundTileRight, 0);
    EXPECT_EQ(a->velocityX, 0);

    Ref<Actor> b = MotionStage::makeActor(1, 30, 59, 10, 20);
    b->velocityX = 512;
    b->applyGroundMotion(true);
    EXPECT_EQ(b->velocityX, 512);
    EXPECT_EQ(b->state, 0);
    EXPECT_EQ(b->accelY, 0);

    b->positionX = 50;  // over the gap
    b->applyGroundMotion(true);
    EXPECT_FALSE(b->onGround);
    EXPECT_EQ(b->velocityX, 512);
    EXPECT_EQ(b->state, 1);
    EXPECT_EQ(b->accelY, 320);
}

// Landing while carried by another actor snaps the feet to the tile row and
// stops; the player's probes are its own control's business.
TEST(GroundMotionTest, RiderSnapsToTheTileRowOnLanding) {
    MotionStage stage({"....", "....", "....", "####"});
    for (bool riding : {true, false}) {
        Ref<Actor> a = MotionStage::makeActor(1, 30, 62, 10, 20);
        if (riding) a->standingOn = make<Actor>();
        a->velocityX = 300;
        a->velocityY = 256;
        a->applyGroundMotion(false);
        EXPECT_EQ(a->positionY, 59) << riding;
        EXPECT_EQ(a->velocityX, riding ? 0 : 300) << riding;
        EXPECT_EQ(a->velocityY, riding ? 0 : 256) << riding;
    }
    Game::player = MotionStage::makeActor(0, 30, 62, 10, 20);
    Game::player->onGround = true;
    Game::player->groundTile = 24;
    Game::player->groundTileRight = 24;
    Game::player->velocityX = 300;
    Game::player->applyGroundMotion(false);
    EXPECT_EQ(Game::player->positionY, 62);  // no tile move for the player
    EXPECT_EQ(Game::player->velocityX, 300);
}

TEST(GroundMotionTest, SlopeSpeedByCode) {
    struct Row {
        int32_t code, type, vx, expectedVy;
    } rows[] = {
        {18, 1, 512, 256},   {18, 1, -512, 0},   {18, 70, -512, -256}, {18, 1, -3, 0},   {18, 70, -3, -2},
        {19, 1, 512, 256},   {20, 1, -512, 256}, {20, 1, 512, 0},      {21, 70, 512, -256},
        {16, 1, 300, 300},   {16, 1, -300, 0},   {17, 1, -300, 300},   {17, 70, 300, -300},
        {15, 1, 512, 77},    {24, 1, 512, 77},   {22, 70, -512, 77},
    };
    for (const Row& r : rows) {
        Ref<Actor> a = make<Actor>();
        a->type = r.type;
        a->groundTile = r.code;
        a->velocityX = r.vx;
        a->velocityY = 77;  // kept off slopes
        a->slopeSpeed();
        EXPECT_EQ(a->velocityY, r.expectedVy) << r.code << " type " << r.type << " vx " << r.vx;
    }
}

// Going downhill the actor follows the slope without leaving the ground.
TEST(GroundMotionTest, WalkingDownASlopeKeepsContact) {
    MotionStage stage({"....", "....", "..a.", "..##"});
    Ref<Actor> a = MotionStage::makeActor(1, 42, 41, 10, 20);  // feet on the code-16 surface at o = 2
    for (int32_t tick = 0; tick < 8; ++tick) {
        a->velocityX = 512;
        a->applyGroundMotion(false);
        EXPECT_EQ(a->groundTile, 16) << tick;
        EXPECT_EQ(a->velocityY, 512) << tick;
        MotionStage::integrate(*a);
        EXPECT_EQ(a->positionY - 39, a->positionX % 20) << tick;  // on the surface line
        EXPECT_EQ(a->state, 0);
    }
}

TEST(GroundMotionTest, StopFallOnlyOnSolidWhileFalling) {
    struct Row {
        int32_t ground, vy;
        bool stops;
    } rows[] = {{24, 100, true}, {23, 100, false}, {24, 0, false}, {24, -100, false}, {30, 1, true}};
    for (const Row& r : rows) {
        Ref<Actor> a = make<Actor>();
        a->groundTile = r.ground;
        a->velocityY = r.vy;
        a->accelY = 320;
        a->stopFall();
        EXPECT_EQ(a->velocityY, r.stops ? 0 : r.vy) << r.ground << " " << r.vy;
        EXPECT_EQ(a->accelY, r.stops ? 0 : 320) << r.ground << " " << r.vy;
    }
}

// Over a passable ground cell with a solid one below, the feet go 20 px
// lower than over a code-15 cell.
TEST(GroundMotionTest, SnapToTileRow) {
    struct Row {
        int32_t ground, under, expectedY;
    } rows[] = {{15, 24, 39}, {22, 24, 59}, {22, 0, 39}, {24, 24, 39}, {16, 30, 59}};
    for (const Row& r : rows) {
        MotionStage stage({"...."});
        Ref<Actor> a = MotionStage::makeActor(1, 30, 45, 10, 20);  // (45 + 1) / 20 * 20 = 40
        a->groundTile = r.ground;
        a->underGroundTile = r.under;
        a->velocityX = 300;
        a->velocityY = 300;
        a->snapToTileRow();
        EXPECT_EQ(a->positionY, r.expectedY) << r.ground << " " << r.under;
        EXPECT_EQ(a->velocityX, 0);
        EXPECT_EQ(a->velocityY, 0);
    }
}

TEST(GroundMotionTest, SnapToFloor) {
    MotionStage stage({"....", "....", "....", "####"});
    // Standing 3 px deep: moved by the sink depth only.
    Ref<Actor> a = MotionStage::makeActor(1, 30, 62, 10, 20);
    a->snapToFloor();
    EXPECT_EQ(a->positionY, 59);
    EXPECT_EQ(a->velocityY, 0);
    EXPECT_TRUE(a->onGround);
    // High up: dropped 20 px at a time until the ground row is reached.
    Ref<Actor> b = MotionStage::makeActor(1, 30, 30, 10, 20);
    b->snapToFloor();
    EXPECT_EQ(b->positionY, 59);
    EXPECT_EQ(b->collisionBounds[3], 59);
}

// In a level of kind 2 the cells below the map read free: over a column
// without ground the search stops at the map's bottom row and the actor
// stays where it was.
TEST(GroundMotionTest, SnapToFloorOverBottomlessColumnInKind2) {
    MotionStage stage({"....", "....", "....", "#.##"}, 2);
    Ref<Actor> a = MotionStage::makeActor(1, 30, 30, 10, 20);
    a->snapToFloor();
    EXPECT_EQ(a->positionY, 30);
    EXPECT_EQ(a->collisionBounds[3], 30);
    EXPECT_EQ(a->velocityY, 0);
    EXPECT_FALSE(a->onGround);
    // Beside the map as well.
    Ref<Actor> b = MotionStage::makeActor(1, -50, 30, 10, 20);
    b->snapToFloor();
    EXPECT_EQ(b->positionY, 30);
    // Ground in the column is still found.
    Ref<Actor> c = MotionStage::makeActor(1, 50, 30, 10, 20);
    c->snapToFloor();
    EXPECT_EQ(c->positionY, 59);
}

TEST(GroundMotionTest, JumpsSetGravityAndState) {
    MotionStage stage({"....", "....", "....", "####"});
    Ref<Actor> a = MotionStage::makeActor(1, 30, 59, 10, 20);
    a->moveAndCollide(true, true);  // box centre of the last move
    a->jump(-2048);  // (the stage's one-animation sheet refuses animation 7)
    EXPECT_EQ(a->velocityY, -2048);
    EXPECT_EQ(a->accelY, 320);
    EXPECT_EQ(a->positionY, 59);  // same box: the centre alignment keeps y

    // Type 70 entering state 1 (a state without a row) stops: its entry
    // takes back the gravity the jump set.
    struct Row {
        int32_t type, state, expectedState, expectedAccelY;
    } rows[] = {{1, 0, 1, 320}, {11, 0, 0, 320}, {1, 2, 2, 320}, {70, 104, 1, 0}};
    for (const Row& r : rows) {
        Ref<Actor> b = MotionStage::makeActor(r.type, 30, 59, 10, 20);
        b->animationId = 3;
        b->state = r.state;
        b->jumpKeepAnim(0);
        EXPECT_EQ(b->state, r.expectedState) << r.type << " " << r.state;
        EXPECT_EQ(b->animationId, 3);
        EXPECT_EQ(b->velocityY, 0);
        EXPECT_EQ(b->accelY, r.expectedAccelY) << r.type;
    }
    // The player keeps its state and animation.
    Game::player = MotionStage::makeActor(0, 30, 59, 10, 20);
    Game::player->animationId = 5;
    Game::player->jumpKeepAnim(-100);
    EXPECT_EQ(Game::player->state, 0);
    EXPECT_EQ(Game::player->animationId, 5);
    EXPECT_EQ(Game::player->velocityY, -100);
}

TEST(GroundMotionTest, StopMotionAndLevelKind2Speed) {
    Ref<Actor> a = make<Actor>();
    a->velocityX = 1;
    a->velocityY = 2;
    a->accelX = 3;
    a->accelY = 4;
    a->stopMotion();
    EXPECT_EQ(a->velocityX | a->velocityY | a->accelX | a->accelY, 0);

    for (int32_t kind : {0, 2, 3}) {
        MotionStage stage({"."}, kind);
        Actor::s_levelKind2VyOffset = -512;
        Ref<Actor> b = make<Actor>();
        b->velocityY = 99;
        b->setVyLevelKind2(100);
        EXPECT_EQ(b->velocityY, kind == 2 ? -412 : 99) << kind;
    }
}

TEST(GroundMotionTest, CheckStandOnRecordsTheActorUnderThePlayer) {
    MotionStage stage({"...."});
    Ref<Actor> lift = MotionStage::makeActor(65, 50, 50, 20, 10);  // box x 40..60
    struct Row {
        int32_t playerX;
        bool recorded;
    } rows[] = {{60, true}, {40, true}, {61, false}, {39, false}};
    for (const Row& r : rows) {
        Actor::s_playerPlatform = nullptr;
        Game::player->positionX = r.playerX;
        Game::player->checkStandOn(lift);
        EXPECT_EQ(Actor::s_playerPlatform == lift, r.recorded) << r.playerX;
    }
    // Null or the current platform changes nothing.
    Actor::s_playerPlatform = lift;
    Game::player->positionX = 500;
    Game::player->checkStandOn(nullptr);
    EXPECT_TRUE(Actor::s_playerPlatform == lift);
    Game::player->checkStandOn(lift);
    EXPECT_TRUE(Actor::s_playerPlatform == lift);
}

// An actor whose code sets gravity every tick while airborne falls with
// speeds 320, 640, ... (1/256 px per tick), lands on the floor and stays.
// Each tick is the game's own per-tick update (Actor::update, at full speed:
// 50 ms frames) of an actor type without a per-type step, followed by the
// airborne step of a walking enemy.
TEST(GroundMotionTest, GravityFallLandsOnTheFloorAndStays) {
    MotionStage stage({"....", "....", "....", "....", "....", "####"});
    Game::s_frameMs = 50;
    Game::s_frameScale = 256;
    Ref<Actor> a = MotionStage::makeActor(12, 30, 30, 10, 20);
    a->state = 1;
    std::vector<int32_t> ys;
    for (int32_t tick = 0; tick < 40; ++tick) {
        a->update();
        if (a->state == 1) {
            a->accelY = 320;
            a->moveAndCollide(true, true);
            a->stopFall();
            if (a->onGround && a->velocityY == 0) a->state = 0;
        } else {
            a->applyGroundMotion(false);
        }
        ys.push_back(a->positionY);
    }
    // Free fall from y 30: after the tick that starts the fall the fixed-point
    // y grows by 320 k in tick k + 1, so y = 30 + (320 k (k - 1) / 2) / 256.
    for (int32_t k = 1; k <= 11; ++k) {
        EXPECT_EQ(ys[static_cast<size_t>(k)], 30 + 320 * k * (k - 1) / 2 / 256) << k;
    }
    // Floor at row 5 (y 100): feet on y 99 from the landing on.
    size_t landed = 0;
    while (landed < ys.size() && ys[landed] != 99) ++landed;
    ASSERT_LT(landed, size_t{20});
    for (size_t i = landed; i < ys.size(); ++i) EXPECT_EQ(ys[i], 99) << i;
    EXPECT_EQ(a->state, 0);
    EXPECT_TRUE(a->onGround);
    EXPECT_EQ(a->velocityY, 0);
    EXPECT_EQ(a->accelY, 0);
}

}  // namespace
}  // namespace dkv
