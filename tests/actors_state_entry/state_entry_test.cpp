// State entry: the guard and the force flag of setState, the types that only
// store the state, and the entry sequences several types share (stagger and
// hurt sparks).
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/java_test_helpers.h"

#include "actors/core/state_entry_patterns.h"
#include "runtime/random.h"
#include "tests/actors_animation/actor_sheets.h"

namespace dkv::test {
namespace {

using StateEntry = ActorStage;

// Entering the state an actor is in does nothing; forced, the entry runs
// again. Type 1: state 3 makes a hurt spark, state 103 stops it and re-arms
// timerA at 400.
TEST_F(StateEntry, SameStateRunsItsEntryAgainOnlyWhenForced) {
    struct Case {
        int state;
        bool force;
        bool spark;
        int timerA, velocityX;
    };
    const Case cases[] = {
        {3, false, false, 50, 128}, {3, true, true, 50, 128}, {103, false, false, 50, 128}, {103, true, false, 400, 0},
    };
    for (const Case& c : cases) {
        Actor::s_lastCreated = nullptr;
        Ref<Actor> a = actorAt(1, 50, 60);
        a->state = c.state;
        a->timerA = 50;
        a->velocityX = 128;
        a->setState(c.state, c.force);
        EXPECT_EQ(a->state, c.state);
        const Ref<Actor> made = Actor::s_lastCreated;
        EXPECT_EQ(made && made->type == 39 && made->animationId == 7, c.spark) << c.state << " " << c.force;
        EXPECT_EQ(a->timerA, c.timerA) << c.state << " " << c.force;
        EXPECT_EQ(a->velocityX, c.velocityX) << c.state << " " << c.force;
    }
    // Another state always enters.
    Ref<Actor> a = actorAt(1, 50, 60);
    a->state = 3;
    a->setStateNow(103);
    EXPECT_EQ(a->state, 103);
    EXPECT_EQ(a->timerA, 400);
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
    // The spark is made with flip = this actor's facingLeft, and a set flip
    // inverts the maker's facing: a left-facing actor's spark faces right.
    EXPECT_FALSE(spark->facingLeft);
    EXPECT_EQ(spark->positionX, 110);
    EXPECT_EQ(spark->positionY, 65);

    // In the half-size body box: dx drawn first, then dy.
    a->collisionBounds = intArray({100, 50, 120, 90});
    Random expected(int64_t{12345});
    const int dx = expectedRandomRange(expected, -10, 10);
    const int dy = expectedRandomRange(expected, -20, 20);
    spawnHurtSparkInBody(*a);
    spark = Actor::s_lastCreated;
    EXPECT_EQ(spark->positionX, 110 + dx);
    EXPECT_EQ(spark->positionY, 70 + dy);
    EXPECT_EQ(Game::random->nextInt(1000), expected.nextInt(1000));  // exactly two draws
}

}  // namespace
}  // namespace dkv::test

namespace dkv::test {
namespace {

using EntryHelpers = ActorStage;

TEST_F(EntryHelpers, AxisStrokesAndTheirEnds) {
    struct Case {
        int direction, phase, vx, vy;
    };
    const Case cases[] = {{1, 103, 768, 0}, {1, 105, -768, 0}, {2, 103, -768, 0}, {2, 105, 768, 0},
                          {4, 103, 0, 768}, {4, 105, 0, -768}, {8, 103, 0, -768}, {8, 105, 0, 768},
                          {3, 103, 0, 0}};
    for (const Case& c : cases) {
        Ref<Actor> a = actorAt(56, 0, 0);
        a->setAxisVelocity(c.direction, c.phase);
        EXPECT_EQ(a->velocityX, c.vx) << c.direction << " " << c.phase;
        EXPECT_EQ(a->velocityY, c.vy) << c.direction << " " << c.phase;
    }
    // Already beyond the target: snapped and reached at once.
    Ref<Actor> a = actorAt(56, 130, 40);
    a->targetX = 120;
    a->targetY = 10;
    a->work4 = 200;
    a->work1 = 60;
    EXPECT_TRUE(a->reachedTarget(1, 103));
    EXPECT_EQ(a->positionX, 120);
    EXPECT_FALSE(a->reachedTarget(1, 105));  // the way back ends at work4
    EXPECT_TRUE(a->reachedTarget(2, 105));
    EXPECT_EQ(a->positionX, 200);
    EXPECT_FALSE(a->reachedTarget(4, 105));
    EXPECT_TRUE(a->reachedTarget(8, 105));
    EXPECT_EQ(a->positionY, 60);
    EXPECT_TRUE(a->reachedTarget(4, 103));
    EXPECT_EQ(a->positionY, 10);
    EXPECT_FALSE(a->reachedTarget(16, 103));
}

TEST_F(EntryHelpers, DamageScaledValues) {
    Ref<Actor> a = actorAt(90, 0, 0);
    Actor::s_bossHpReference = 100;
    a->hitPoints = 50;
    EXPECT_EQ(a->scaleByDamageTaken(100), 115);
    EXPECT_EQ(a->scaleByDamageTaken(7), 8);  // 7 * 30 / 100 = 2; 2 * 50 / 100 = 1
    a->hitPoints = 100;
    EXPECT_EQ(a->scaleByDamageTaken(100), 100);
    Actor::s_bossHpReference = 0;
    EXPECT_EQ(a->scaleByDamageTaken(100), 100);  // no reference: unscaled
}

TEST_F(EntryHelpers, BurstLeavesFromTheBodyEdges) {
    // The splinters' damage is the spawner's stat 2 (type 2: row 2, grade 0).
    Game::s_intTables = newArray<Arr<int32_t>>(3);
    Game::s_intTables[2] = intArray({24, 6, 9});
    Ref<Actor> a = actorAt(2, 110, 90);
    a->collisionBounds = intArray({100, 50, 120, 90});
    a->spawnBurst(1536, -256);
    // Right, left, bottom and top edge, each moving outward at 1536 and
    // slowed by the drag on its own axis.
    const std::vector<Ref<Actor>> made = actorsOfType(-100);
    ASSERT_EQ(made.size(), 4u);
    const struct {
        int x, y, vx, vy, dragX, dragY;
    } expected[] = {
        {120, 70, 1536, 0, -256, 0}, {100, 70, -1536, 0, 256, 0}, {110, 90, 0, 1536, 0, -256}, {110, 50, 0, -1536, 0, 256},
    };
    for (size_t i = 0; i < 4; ++i) {
        const Ref<Actor>& p = made[i];
        const auto& e = expected[i];
        EXPECT_EQ(p->positionX, e.x) << i;
        EXPECT_EQ(p->positionY, e.y) << i;
        EXPECT_EQ(p->velocityX, e.vx) << i;
        EXPECT_EQ(p->velocityY, e.vy) << i;
        EXPECT_EQ(p->work4, e.dragX) << i;
        EXPECT_EQ(p->work1, e.dragY) << i;
        EXPECT_EQ(p->timerB, 9) << i;
    }
    EXPECT_EQ(Actor::s_lastCreated, made[3]);
}

TEST_F(EntryHelpers, EffectOfAnimation35MovesByMode) {
    struct Case {
        int mode, vx, vy, dx, dy;
    };
    const Case cases[] = {{27, 0, -1280, 0, -20}, {28, 1280, 0, 20, 0}, {29, 0, 1280, 0, 20},
                          {30, -1280, 0, -20, 0}, {31, 0, -1280, 0, -20}, {26, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        Ref<Actor> a = actorAt(52, 50, 60);
        a->mode = c.mode;
        a->attachEffectAnim35(Ref<Actor>());
        Ref<Actor> e = Actor::s_lastCreated;
        ASSERT_TRUE(e);
        EXPECT_EQ(a->state, 101);
        EXPECT_EQ(a->timerA, 5000);
        EXPECT_EQ(e->animationId, 35);
        EXPECT_EQ(e->velocityX, c.vx) << c.mode;
        EXPECT_EQ(e->velocityY, c.vy) << c.mode;
        EXPECT_EQ(e->positionX, 50 + c.dx) << c.mode;
        EXPECT_EQ(e->positionY, 60 + c.dy) << c.mode;
        EXPECT_EQ(e->mode, 88);
        EXPECT_TRUE(e->flagFx);
        EXPECT_EQ(e->linkedActor.get(), a.get());
        EXPECT_EQ(e->attachedActor.get(), a.get());
        e->linkedActor.reset();  // break the cycle
        e->attachedActor.reset();
    }
}

TEST_F(EntryHelpers, LinkedMarkerIsMadeOnlyWithoutALink) {
    Ref<Actor> a = actorAt(90, 50, 60);
    a->spawnLinkedType21(25, 15, -30);
    ASSERT_TRUE(a->linkedActor);
    EXPECT_EQ(a->linkedActor->type, 21);
    EXPECT_EQ(a->linkedActor->positionX, 15);
    EXPECT_EQ(a->linkedActor->positionY, -30);
    EXPECT_EQ(a->linkedActor->timerB, 1);
    EXPECT_TRUE(Actor::s_lastCreated.isNull());
    Ref<Actor> first = a->linkedActor;
    a->spawnLinkedType21(25, 99, 99);
    EXPECT_EQ(a->linkedActor.get(), first.get());
    Ref<Actor> m = a->spawnType21At(14, 7, 8);
    EXPECT_EQ(m->positionX, 7);
    EXPECT_EQ(Actor::s_lastCreated.get(), m.get());
}

}  // namespace
}  // namespace dkv::test
