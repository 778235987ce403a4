// Push-out between actors: the horizontal push out of obstacles, landing on
// blocking actors, and the side push of a pushable object.
#include <gtest/gtest.h>

#include "actors/core/actor.h"
#include "tests/actors_collision/motion_stage.h"

namespace dkv {
namespace {

using test::MotionStage;

// An obstacle in the update list, 20 x 20 with its feet at (x, y).
Ref<Actor> obstacle(MotionStage& stage, int32_t type, int32_t x, int32_t y = 50) {
    Ref<Actor> q = stage.addActor(type, x, y, 20, 20);
    q->flagN = true;
    return q;
}

// Enemies: the mover leaves the overlap toward its own side; touching boxes
// set the side bit without moving.
TEST(PushOutTest, EnemiesPushEachOtherApart) {
    struct Row {
        int32_t moverX, obstacleX, obstacleType;
        bool obstacleTakesPart;
        int32_t expectedX, bits;
    } rows[] = {
        {20, 37, 1, true, 17, 2},   // overlap 3, mover on the left
        {20, 40, 1, true, 20, 2},   // touching
        {20, 41, 1, true, 20, 0},   // apart
        {40, 23, 1, true, 43, 1},   // mover on the right
        {30, 30, 1, true, 30, 0},   // same x: no push
        {20, 37, 1, false, 20, 0},  // the obstacle does not take part
        {20, 37, 82, true, 20, 0},  // type 82 never pushes
    };
    for (const auto& r : rows) {
        MotionStage s{{"............"}};
        Ref<Actor> q = obstacle(s, r.obstacleType, r.obstacleX);
        q->flagN = r.obstacleTakesPart;
        Ref<Actor> a = MotionStage::makeActor(1, r.moverX, 50, 20, 20);
        EXPECT_EQ(a->collideWithActors(), r.bits) << r.moverX << " " << r.obstacleX;
        EXPECT_EQ(a->positionX, r.expectedX) << r.moverX << " " << r.obstacleX;
    }
}

TEST(PushOutTest, RidersAreNotPushedByTheirCarrier) {
    MotionStage s{{"............"}};
    Ref<Actor> q = obstacle(s, 1, 37);
    Ref<Actor> a = MotionStage::makeActor(1, 20, 50, 20, 20);
    q->standingOn = a;
    EXPECT_EQ(a->collideWithActors(), 0);
    q->standingOn = nullptr;
    a->standingOn = q;
    EXPECT_EQ(a->collideWithActors(), 0);
    EXPECT_EQ(a->positionX, 20);
}

// The player is pushed only by actors it overlaps whose top lies above its
// feet, that are not its platform, not of type 82 and not solid; never with
// side bits.
TEST(PushOutTest, PlayerPushOut) {
    struct Row {
        const char* name;
        int32_t obstacleType, obstacleFeet;
        bool platform, solid, wallLeft;
        int32_t expectedX;
    } rows[] = {
        {"pushed", 1, 50, false, false, false, 17},
        {"platform", 1, 50, true, false, false, 20},
        {"type 82", 82, 50, false, false, false, 20},
        {"solid", 1, 50, false, true, false, 20},
        {"top at the feet", 1, 70, false, false, false, 20},
        {"top below the feet", 1, 71, false, false, false, 20},
        {"top just above the feet", 1, 69, false, false, false, 17},
        {"wall on the left: to the far side", 1, 50, false, false, true, 57},
    };
    for (const auto& r : rows) {
        MotionStage s{{"............"}};
        Ref<Actor> q = obstacle(s, r.obstacleType, 37, r.obstacleFeet);
        q->solid = r.solid;
        if (r.platform) Actor::s_playerPlatform = q;
        Game::player = MotionStage::makeActor(0, 20, 50, 20, 20);  // box {10, 30, 30, 50}
        Game::player->blockedLeft = r.wallLeft;
        EXPECT_EQ(Game::player->collideWithActors(), 0) << r.name;
        EXPECT_EQ(Game::player->positionX, r.expectedX) << r.name;
    }
}

// A type-37 actor (box x 100..120) blocks other actors over its whole x
// range, whatever the heights; a wall behind the mover sends it to the far
// side.
TEST(PushOutTest, Type37BlocksItsWholeWidth) {
    struct Row {
        int32_t moverX;
        bool wallLeft, wallRight;
        int32_t expectedX;
    } rows[] = {
        {95, false, false, 90},    // x2 105: 5 px back
        {90, false, false, 90},    // x2 100: touching only
        {95, true, false, 130},    // wall on the left: to the right side
        {125, false, false, 130},  // on the right: x1 115 pushed to 120
        {125, false, true, 90},    // wall on the right: to the left side
        {110, false, false, 90},   // same x: the left case
    };
    for (const auto& r : rows) {
        MotionStage s{{"............"}};
        obstacle(s, 37, 110, 300);  // far below the mover
        Ref<Actor> a = MotionStage::makeActor(1, r.moverX, 20, 20, 20);
        a->blockedLeft = r.wallLeft;
        a->blockedRight = r.wallRight;
        EXPECT_EQ(a->collideWithActors(), 0) << r.moverX;
        EXPECT_EQ(a->positionX, r.expectedX) << r.moverX;
    }
}

// A falling group-B actor whose next y reaches the top of a blocking actor
// lands on it, from either side of the call.
TEST(PushOutTest, FallingActorLandsOnABlockingOne) {
    struct Row {
        int32_t fallSpeed;
        bool lands;
    } rows[] = {{512, true}, {256, true}, {255, false}};
    for (const auto& r : rows) {
        // The blocking actor moves; the falling one is in the list.
        {
            MotionStage s{{"............"}};
            Ref<Actor> rider = obstacle(s, 1, 60, 49);  // box {50, 29, 70, 49}
            rider->velocityY = r.fallSpeed;
            Ref<Actor> block = MotionStage::makeActor(72, 60, 70, 40, 20);  // box {40, 50, 80, 70}
            EXPECT_EQ(block->collideWithActors(), 0);
            EXPECT_EQ(rider->standingOn == block, r.lands) << r.fallSpeed;
            EXPECT_EQ(block->auxActor == rider, r.lands) << r.fallSpeed;
            EXPECT_EQ(rider->velocityY, r.lands ? 0 : r.fallSpeed);
            // Landing links the two both ways; nothing collects the cycle.
            rider->standingOn = nullptr;
            block->auxActor = nullptr;
        }
        // The falling actor moves; the blocking one is in the list.
        {
            MotionStage s{{"............"}};
            Ref<Actor> block = obstacle(s, 72, 60, 70);
            block->collisionBounds = nullptr;  // rebuilt by the call
            Ref<Actor> rider = MotionStage::makeActor(3, 60, 49, 20, 20);
            rider->velocityY = r.fallSpeed;
            EXPECT_EQ(rider->collideWithActors(), 0);
            EXPECT_EQ(rider->standingOn == block, r.lands) << r.fallSpeed;
            EXPECT_EQ(block->auxActor == rider, r.lands) << r.fallSpeed;
            EXPECT_EQ(rider->velocityY, r.lands ? 0 : r.fallSpeed);
            // Landing links the two both ways; nothing collects the cycle.
            rider->standingOn = nullptr;
            block->auxActor = nullptr;
        }
    }
}

TEST(PushOutTest, TrackedCarrierKeepsItsAuxActor) {
    MotionStage s{{"............"}};
    Ref<Actor> rider = obstacle(s, 1, 60, 49);
    rider->velocityY = 512;
    Ref<Actor> block = MotionStage::makeActor(82, 60, 70, 40, 20);
    Actor::s_trackedActors[0] = block;  // tracked: blocks without being type 72
    block->collideWithActors();
    EXPECT_TRUE(rider->standingOn == block);
    EXPECT_TRUE(block->auxActor.isNull());
}

// The player walks into a pushable object (box {25, 30, 45, 50}).
TEST(PushOutTest, CollideSideMovesTheObjectOrStopsTheWalker) {
    struct Row {
        const char* name;
        int32_t walkerX, vx;
        bool wall, flagR, held, blockerBeside;
        int32_t walkerAfter, objectAfter;
        bool contact;
    } rows[] = {
        {"right, wall", 20, 256, true, false, false, false, 15, 35, false},
        {"right, free", 20, 256, false, false, false, false, 20, 40, true},
        {"right, held walker", 20, 256, false, false, true, false, 20, 40, false},
        {"right, enemy beside", 20, 256, false, false, false, true, 15, 35, false},
        {"right, walking away", 20, -256, false, false, false, false, 20, 35, false},
        {"left, wall", 50, -256, true, false, false, false, 55, 35, false},
        {"left, wall, flagR", 50, -256, true, true, false, false, 50, 35, false},
        {"left, free", 50, -256, false, false, false, false, 50, 30, true},
        {"left, standing", 50, 0, false, false, false, false, 50, 30, true},
    };
    for (const auto& r : rows) {
        MotionStage s{{"............"}};
        Ref<Actor> object = MotionStage::makeActor(14, 35, 50, 20, 20);
        object->animationId = 2;
        Ref<Actor> rider = make<Actor>();
        rider->positionX = 100;
        object->auxActor = rider;
        const bool toTheRight = r.walkerX < 35;
        if (toTheRight) object->blockedRight = r.wall;
        else object->blockedLeft = r.wall;
        if (r.blockerBeside) {
            Ref<Actor> enemy = MotionStage::makeActor(1, 55, 50, 20, 20);  // box {45, 30, 65, 50}
            MotionStage::addToPaintList(enemy);
        }
        Game::player = MotionStage::makeActor(0, r.walkerX, 50, 20, 20);
        Game::player->velocityX = r.vx;
        Game::player->flagR = r.flagR;
        Game::player->isHeld = r.held;
        Actor::s_sideContact = false;
        Game::player->collideSide(object);
        EXPECT_EQ(Game::player->positionX, r.walkerAfter) << r.name;
        EXPECT_EQ(object->positionX, r.objectAfter) << r.name;
        EXPECT_EQ(rider->positionX, 100 + r.objectAfter - 35) << r.name;
        EXPECT_EQ(Actor::s_sideContact, r.contact) << r.name;
    }
}

TEST(PushOutTest, CollideSideIgnoresThePlatform) {
    MotionStage s{{"............"}};
    Ref<Actor> object = MotionStage::makeActor(14, 35, 50, 20, 20);
    Actor::s_playerPlatform = object;
    Game::player = MotionStage::makeActor(0, 20, 50, 20, 20);
    Game::player->velocityX = 256;
    Game::player->collideSide(object);
    EXPECT_EQ(object->positionX, 35);
    EXPECT_EQ(Game::player->positionX, 20);
}

}  // namespace
}  // namespace dkv
