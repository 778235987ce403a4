// The beam emitters of the type-100 boss (type-39 effects of animation 30):
// growth to their radius, the sweep by the boss's remaining hit points, and
// the end of the attack.
#include <gtest/gtest.h>

#include <cmath>

#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "tests/support/actor_probes.h"
#include "tests/support/cosine_table.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

// A boss of type 100 (no behaviour of its own in these tests) in state 101
// with four emitters around it.
struct Stage {
    StagingLevel level{30, 16};
    Ref<Actor> boss;
    Ref<Actor> emitters[4];
    Stage() {
        level.fillRows(14, 15, 24);
        Ref<Actor> player = level.placePlayer(40, 279);
        Game::s_frameMs = 50;
        installCosineTable();
        boss = level.create(100, 13, 1, 120, 200);
        boss->state = 101;
        boss->flags |= Actor::kFlagDisabled;  // moved only by the emitters here
        Actor::s_boss = boss;
        Actor::s_type100Effects = newArray<Ref<Actor>>(4);
        for (int32_t i = 0; i < 4; ++i) {
            Ref<Actor> e = level.create(39, 17, 30, 120, 200);
            e->timerB = i;
            e->timerA = 1000;
            e->work1 = 1;
            e->state = 101;
            Actor::s_type100Effects[i] = e;
            emitters[i] = e;
        }
    }
};

TEST(BeamEmitter, GrowsFivePixelsATickToThirtyThenMovesTheBoss) {
    Stage s;
    for (int32_t t = 1; t <= 5; ++t) {
        s.level.tick(1);
        EXPECT_EQ(s.emitters[0]->work3, 5 * t) << t;
        EXPECT_EQ(s.emitters[0]->state, 101) << t;
        EXPECT_EQ(s.boss->state, 101) << t;
    }
    s.level.tick(1);
    EXPECT_EQ(s.emitters[0]->work3, 30);
    EXPECT_EQ(s.emitters[0]->state, 102);
    EXPECT_EQ(s.boss->state, 102);
    // Emitter 1 stands at 90 degrees: right of the point 40 px above the boss.
    EXPECT_EQ(s.emitters[1]->positionX, 120 + ((sinDeg(90) * 30) >> 8));
    EXPECT_EQ(s.emitters[1]->positionY, 160 + ((cosDeg(90) * 30) >> 8));
    EXPECT_EQ(s.emitters[0]->positionX, 120 + ((sinDeg(0) * 30) >> 8));
    EXPECT_EQ(s.emitters[0]->positionY, 160 + ((cosDeg(0) * 30) >> 8));
}

TEST(BeamEmitter, SweepAngleFollowsTheBossHitPoints) {
    struct Case {
        int32_t mode, degrees;
    };
    const Case cases[] = {{100, 90}, {66, 90}, {65, 180}, {33, 180}, {32, 270}};
    for (const Case& c : cases) {
        Stage s;
        s.boss->mode = c.mode;
        s.boss->state = 102;
        Ref<Actor> e = s.emitters[0];
        e->state = 102;
        e->timerA = 0;
        int32_t ticks = 0;
        while (e->state == 102 && ticks < 400) {
            s.level.tick(1);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.degrees) << c.mode;
        EXPECT_EQ(e->work4, c.degrees) << c.mode;
        EXPECT_EQ(e->state, 103) << c.mode;
        EXPECT_EQ(e->timerA, 1000) << c.mode;
    }
}

TEST(BeamEmitter, EndOfTheSweepRemovesEmittersAndEndsAndDropsTheBoss) {
    Stage s;
    Actor::s_type100BeamEnds = newArray<Ref<Actor>>(4);
    Ref<Actor> end = s.level.create(39, 17, 29, 0, 0);
    Actor::s_type100BeamEnds[0] = end;
    s.boss->state = 102;
    for (Ref<Actor>& e : s.emitters) {
        e->state = 103;
        e->timerA = 100;
        e->work3 = 30;
    }
    s.level.tick(1);  // 50 ms left
    EXPECT_TRUE(inActorTable(s.emitters[3]));
    s.level.tick(1);
    EXPECT_FALSE(Actor::s_type100Effects);
    EXPECT_FALSE(Actor::s_type100BeamEnds);
    for (const Ref<Actor>& e : s.emitters) EXPECT_FALSE(inActorTable(e));
    EXPECT_FALSE(inActorTable(end));
    EXPECT_EQ(s.boss->state, 103);
}

TEST(BeamEmitter, DoesNothingUnlessTheBossIsOfType100) {
    Stage s;
    s.boss->type = 8;
    s.level.tick(3);
    EXPECT_EQ(s.emitters[0]->work3, 0);
    EXPECT_EQ(s.emitters[0]->state, 101);
}

}  // namespace
}  // namespace dkv::test
