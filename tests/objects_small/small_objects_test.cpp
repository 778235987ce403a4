// The companion, the path follower of the boss chain's segments and the
// removal test.
#include <gtest/gtest.h>

#include <initializer_list>

#include "runtime/string.h"
#include "runtime/vector.h"
#include "tests/objects_small/object_stage.h"

namespace dkv::test {
namespace {

TEST(Companion, CopiesThePlayersFacingAndPlaceEveryTick) {
    ObjectStage s(100);
    Ref<Actor> c = s.level.create(28, 21, 0, 200, 100);
    struct Case {
        int32_t x, y;
        bool facingLeft;
    };
    const Case cases[] = {{100, 279, false}, {140, 279, true}, {180, 250, false}};
    for (const Case& k : cases) {
        s.player->positionX = k.x;
        s.player->positionY = k.y;
        s.player->facingLeft = k.facingLeft;
        s.level.tick();
        EXPECT_EQ(c->positionX, s.player->positionX) << k.x;
        EXPECT_EQ(c->positionY, s.player->positionY) << k.x;
        EXPECT_EQ(c->facingLeft, s.player->facingLeft) << k.x;
    }
}

// Trail 0 of the pair table: (x, y, direction) triples, newest first.
Ref<Vector> trail(std::initializer_list<int32_t> values) {
    Ref<Vector> v = make<Vector>();
    for (int32_t x : values) v->insertElementAt(make<Integer>(x), v->size());
    Actor::s_pairTable[0] = v;
    return v;
}

TEST(FollowPath, MovesAlongTheSegmentsBehindTheFront) {
    struct Case {
        int32_t distance;
        int32_t x, y, direction;
        int32_t pointsKept;
    };
    // Points (100, 100) -> (70, 100) -> (70, 70) -> (50, 70): segments of
    // 30, 30 and 20 px (short axis-aligned steps, measured exactly).
    const Case cases[] = {
        {0, 100, 100, 2, 3},  {15, 85, 100, 2, 3}, {30, 70, 100, 2, 3},
        {45, 70, 85, 4, 4},   {80, 50, 70, 8, 4},
    };
    for (const Case& c : cases) {
        ObjectStage s;
        Ref<Vector> v = trail({100, 100, 1, 70, 100, 2, 70, 70, 4, 50, 70, 8});
        Ref<Actor> part = s.level.create(84, 47, 1, 0, 0);
        part->tableIndex = 1;
        part->travelDistance = c.distance;
        part->followPath();
        EXPECT_EQ(part->positionX, c.x) << c.distance;
        EXPECT_EQ(part->positionY, c.y) << c.distance;
        EXPECT_EQ(part->direction, c.direction) << c.distance;
        EXPECT_EQ(v->size(), 3 * c.pointsKept) << c.distance;
    }
}

TEST(FollowPath, SkipsEmptySegmentsAndLeavesAPartBeyondThePath) {
    ObjectStage s;
    Ref<Actor> part = s.level.create(84, 47, 1, 7, 9);
    part->tableIndex = 1;
    trail({100, 100, 1, 100, 100, 2, 70, 100, 4});
    part->travelDistance = 15;
    part->followPath();
    EXPECT_EQ(part->positionX, 85);
    EXPECT_EQ(part->direction, 4);

    trail({100, 100, 1, 70, 100, 2});
    part->positionX = 7;
    part->travelDistance = 31;
    part->followPath();
    EXPECT_EQ(part->positionX, 7);  // beyond the path: unchanged

    part->tableIndex = 0;  // no path
    part->travelDistance = 0;
    part->followPath();
    EXPECT_EQ(part->positionX, 7);
}

TEST(RemovalTest, OnlyAPresentActorWithFlag400) {
    ObjectStage s;
    Ref<Actor> a = s.level.create(98, 19, 0, 50, 50);
    EXPECT_FALSE(a->isMarkedRemoved(nullptr));
    EXPECT_FALSE(a->isMarkedRemoved(a));
    a->flags |= Actor::kFlagDormant;
    EXPECT_TRUE(a->isMarkedRemoved(a));
}

}  // namespace
}  // namespace dkv::test
