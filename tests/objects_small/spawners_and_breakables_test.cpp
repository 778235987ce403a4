// Spawners and breakables on the staging level: the squad patterns, the pot's
// three hits and the two-hit rule of its timer.
#include <gtest/gtest.h>

#include <vector>

#include "tests/objects_small/object_stage.h"

namespace dkv::test {
namespace {

// A squad spawner of the given variant-table index whose zone lies in view.
Ref<Actor> addSpawner(ObjectStage& s, int32_t variantIndex) {
    return s.level.addObject({68, 9, 120, 100, 0, 0x8, -20, -20, 40, 40, variantIndex, 2, 0, 0});
}

TEST(SquadSpawner, Pattern11MakesItsThreeEnemiesOnOneTick) {
    ObjectStage s;
    publishStatTable();
    Ref<Actor> spawner = addSpawner(s, 37);  // code 22: pattern 11
    ASSERT_EQ(spawner->getVariant(), 11);
    s.level.tick();
    EXPECT_EQ(spawner->state, 101);
    EXPECT_EQ(ObjectStage::count(2), 0);
    EXPECT_TRUE(spawner->attachedActor);  // the edge marker
    s.level.tick();
    EXPECT_EQ(ObjectStage::count(2), 3);
    EXPECT_EQ(spawner->state, 105);
    const int32_t timersA[3] = {1100, 700, 300};
    const Ref<Actor> made[3] = {spawner->child0, spawner->child1, spawner->child2};
    for (int32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(made[i]) << i;
        EXPECT_EQ(made[i]->timerA, timersA[i]) << i;
        EXPECT_EQ(made[i]->timerB, 1600) << i;
    }
}

TEST(SquadSpawner, Pattern12SpreadsItsEnemiesAndSendsThemTo125) {
    ObjectStage s;
    publishStatTable();
    Ref<Actor> spawner = addSpawner(s, 38);  // code 24: pattern 12
    ASSERT_EQ(spawner->getVariant(), 12);
    std::vector<int32_t> spawnTicks;
    int32_t before = 0;
    for (int32_t t = 1; t <= 80 && spawner->state != 105; ++t) {
        s.level.tick();
        const int32_t n = ObjectStage::count(2);
        if (n != before) spawnTicks.push_back(t);
        EXPECT_LE(n - before, 1) << t;
        before = n;
    }
    ASSERT_EQ(spawner->state, 105);
    EXPECT_EQ(spawnTicks.size(), 3u);
    const Ref<Actor> made[3] = {spawner->child0, spawner->child1, spawner->child2};
    for (const Ref<Actor>& e : made) {
        ASSERT_TRUE(e);
        EXPECT_EQ(e->state, 125);
    }
}

// Once its squad is out, the spawner waits while all three enemies are
// outside the view; one of them marked for removal (flag 0x400, as a
// killed enemy is) ends it together with its edge marker.
TEST(SquadSpawner, LeavesWithItsMarkerOnceAnEnemyIsMarkedForRemoval) {
    struct Row {
        int32_t marked;  // index of the enemy marked for removal, -1 none
        bool leaves;
    } rows[] = {{-1, false}, {0, true}, {2, true}};
    for (const Row& r : rows) {
        ObjectStage s;
        publishStatTable();
        Ref<Actor> spawner = addSpawner(s, 37);  // pattern 11
        s.level.tick(2);
        ASSERT_EQ(spawner->state, 105);
        const Ref<Actor> marker = spawner->attachedActor;
        ASSERT_TRUE(marker);
        const Ref<Actor> squad[3] = {spawner->child0, spawner->child1, spawner->child2};
        for (const Ref<Actor>& e : squad) {
            ASSERT_TRUE(e);
            moveTo(e, -500, 100);  // out of the view
        }
        if (r.marked >= 0) squad[r.marked]->flags |= Actor::kFlagDormant;
        spawner->updateType68();
        EXPECT_EQ(inActorTable(spawner), !r.leaves) << r.marked;
        EXPECT_EQ(inActorTable(marker), !r.leaves) << r.marked;
    }
}

TEST(BreakablePot, ThreeHitsAtLeast200msApart) {
    ObjectStage s(500);
    Ref<Actor> pot = s.level.addObject({58, 10, 100, 279, 0, 0});
    // A weapon-0 effect held over the pot strikes it on every tick.
    Ref<Actor> blade = make<Actor>();
    pot->updateCollisionBounds();
    blade->collisionBounds = copyOfBox(pot->collisionBounds);
    if (!Actor::s_weapon0Effects) Actor::s_weapon0Effects = newArray<Ref<Actor>>(4);
    Actor::s_weapon0Effects[0] = blade;
    struct Step {
        int32_t ticks;
        int32_t anim;
    };
    // First hit at once; the next counts only once the 200-ms timer has
    // fallen below 0 (five ticks later).
    const Step steps[] = {{1, 2}, {4, 2}, {1, 4}, {4, 4}};
    int32_t done = 0;
    for (const Step& st : steps) {
        s.level.tick(st.ticks);
        done += st.ticks;
        EXPECT_EQ(pot->animationId, st.anim) << done;
        EXPECT_EQ(pot->state, 103) << done;
    }
    EXPECT_EQ(ObjectStage::count(35, 5), 0);
    s.level.tick();
    EXPECT_EQ(ObjectStage::count(58, 0) + ObjectStage::count(58, 2) + ObjectStage::count(58, 4), 0);
    EXPECT_EQ(ObjectStage::count(35, 5), 5);
    Actor::s_weapon0Effects[0] = nullptr;
}

TEST(Nest, ClosesAgainWhenThePlayerLeavesBeforeItOpens) {
    ObjectStage s(100);
    Ref<Actor> nest = s.level.addObject({55, 31, 200, 279, 4, 0, 1, 2, 0});
    s.level.tick();  // 100 px away: it wakes
    EXPECT_EQ(nest->state, 101);
    s.player->positionX = 10;  // 190 px away
    s.level.tick(2);
    EXPECT_EQ(nest->state, 0);
    EXPECT_EQ(nest->animationId, 4);
    EXPECT_EQ(ObjectStage::count(1), 0);
}

}  // namespace
}  // namespace dkv::test
