// State entry: the guard and the force flag of setState, the types that only
// store the state, and the entry sequences several types share (stagger and
// hurt sparks).
#include <gtest/gtest.h>

#include "actors/core/state_entry_patterns.h"
#include "runtime/random.h"
#include "tests/actors_animation/actor_sheets.h"

namespace dkv::test {
namespace {

using StateEntry = ActorStage;

TEST_F(StateEntry, SameStateWithoutForceChangesNothing) {
    Ref<Actor> a = actorAt(1, 50, 60);
    a->state = 3;
    a->timerA = 400;
    a->velocityX = 128;
    a->setStateNow(3);
    EXPECT_EQ(a->state, 3);
    EXPECT_EQ(a->timerA, 400);
    EXPECT_EQ(a->velocityX, 128);
    EXPECT_TRUE(Actor::s_lastCreated.isNull());
    a->setState(3, true);
    EXPECT_EQ(a->state, 3);
    a->setStateNow(101);
    EXPECT_EQ(a->state, 101);
}

TEST_F(StateEntry, TypesWithoutEntryActionsOnlyStoreTheState) {
    for (int type : {0, 61, -100, -2, 101, 1, 55, 100}) {
        Ref<Actor> a = actorAt(type, 50, 60);
        a->setAnim(3);
        a->velocityX = 77;
        a->setStateNow(5);
        EXPECT_EQ(a->state, 5) << type;
        EXPECT_EQ(a->velocityX, 77) << type;
        EXPECT_EQ(a->pendingAnimationId, -1) << type;
    }
}

TEST_F(StateEntry, StaggerKnocksBackAwayFromThePlayerAndRestartsTheAnimation) {
    struct Case {
        int fixedX;  // the player is at fixedX 100 * 256
        bool facingLeft;
        int velocityX;
    };
    const Case cases[] = {
        {50 * 256, false, -256},   // player to the right: pushed left
        {150 * 256, true, 256},    // player to the left: pushed right
        {100 * 256 + 256, true, 0},  // within one pixel: no push
        {100 * 256 + 257, true, 256},
        {100 * 256, false, 0},
    };
    for (const Case& c : cases) {
        Ref<Actor> a = actorAt(1, c.fixedX >> 8, 60);
        a->fixedX = c.fixedX;
        a->setAnim(3);
        a->velocityY = 300;
        a->accelX = 5;
        a->accelY = 9;
        enterStagger(*a, 3);
        EXPECT_EQ(a->facingLeft, c.facingLeft) << c.fixedX;
        EXPECT_EQ(a->velocityX, c.velocityX) << c.fixedX;
        EXPECT_EQ(a->velocityY, 0);
        EXPECT_EQ(a->accelX, 0);
        EXPECT_EQ(a->accelY, 0);
        EXPECT_EQ(a->pendingAnimationId, 3);  // restarts at the next step
    }
}

TEST_F(StateEntry, HurtSparks) {
    Ref<Actor> a = actorAt(2, 110, 70);
    a->facingLeft = true;
    spawnHurtSpark(*a, 0, -5);
    Ref<Actor> spark = Actor::s_lastCreated;
    ASSERT_TRUE(spark);
    EXPECT_EQ(spark->type, 39);
    EXPECT_EQ(spark->animationId, 7);
    EXPECT_EQ(spark->layer, 302);
    EXPECT_TRUE(spark->facingLeft);
    EXPECT_EQ(spark->positionX, 110);
    EXPECT_EQ(spark->positionY, 65);

    // In the half-size body box: dx drawn first, then dy.
    a->collisionBounds = intArray({100, 50, 120, 90});
    Random expected(int64_t{12345});
    const int dx = -10 + expected.nextInt(20);
    const int dy = -20 + expected.nextInt(40);
    spawnHurtSparkInBody(*a);
    spark = Actor::s_lastCreated;
    EXPECT_EQ(spark->positionX, 110 + dx);
    EXPECT_EQ(spark->positionY, 70 + dy);
    EXPECT_EQ(Game::random->nextInt(1000), expected.nextInt(1000));  // exactly two draws
}

}  // namespace
}  // namespace dkv::test
