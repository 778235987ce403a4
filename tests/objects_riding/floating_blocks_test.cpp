// The floating block group (type 82) in a staged vertical level (kind 2):
// its rise, riders, catch-up below the view, and the join and release
// markers.
#include <gtest/gtest.h>

#include "tests/objects_riding/riding_fixture.h"

namespace dkv::test {
namespace {

// A 20 x 60 level of kind 2 (1200 px tall), the view from y 400; three
// members at y 600 (slot 0 x 100, slot 2 x 120, slot 1 x 140).
struct RaftStage {
    StagingLevel level{20, 60, 6};
    Ref<Actor> player;
    Ref<Actor> m0, m1, m2;
    explicit RaftStage(int32_t viewTop = 400) {
        level.setKind(2);
        level.setCamera(0, viewTop);
        player = level.placePlayer(300, 700);
        m0 = level.addObject({82, 10, 100, 600, 22, 0, 1});
        m2 = level.addObject({82, 11, 120, 600, 22, 0, 2});
        m1 = level.addObject({82, 12, 140, 600, 22, 0, 3});
    }
    Ref<Actor> rider(int32_t uid, int32_t x, const Ref<Actor>& on) {
        // Bounce pads: objects that do nothing by themselves.
        Ref<Actor> r = level.addObject({64, uid, x, 559, 0, 0});
        r->standingOn = on;
        return r;
    }
};

TEST(FloatingBlocks, MembersTakeTheirSlots) {
    RaftStage s;
    EXPECT_EQ(Actor::s_trackedActors[0], s.m0);
    EXPECT_EQ(Actor::s_trackedActors[1], s.m1);
    EXPECT_EQ(Actor::s_trackedActors[2], s.m2);
}

TEST(FloatingBlocks, TheStarterStartsTheRaftRisingAt512) {
    RaftStage s;
    s.level.tick(3);
    EXPECT_EQ(s.m2->state, 0);
    EXPECT_EQ(s.m0->positionY, 600);
    // The player steps into the starter's zone (its box widened by 40 px).
    s.player->positionX = 120;
    s.player->positionY = 590;
    s.player->updateCollisionBounds();
    s.level.tick(1);
    for (const Ref<Actor>& m : {s.m0, s.m1, s.m2}) {
        EXPECT_EQ(m->state, 101);
        EXPECT_EQ(m->velocityY, -512);
    }
    s.player->positionX = 300;
    s.player->positionY = 1100;
    const int32_t y0 = s.m0->positionY;
    s.level.tick(5);
    EXPECT_EQ(s.m0->positionY, y0 - 10);
    EXPECT_EQ(s.m1->positionY, s.m0->positionY);
    EXPECT_EQ(requestedAnim(*s.m0), 21);
}

TEST(FloatingBlocks, RidersSlowTheRaftAndEightStopItWithoutSinking) {
    struct Case {
        int32_t riders;
        int32_t velocity;
    };
    const Case cases[] = {{0, -512}, {1, -448}, {4, -256}, {7, -64}, {8, 0}, {9, 0}, {12, 0}};
    for (const Case& c : cases) {
        RaftStage s;
        for (int32_t i = 0; i < c.riders; ++i) s.rider(100 + i, 95, s.m0);
        s.m0->setGroupState(101, -512);
        s.level.tick(1);
        EXPECT_EQ(Actor::s_levelKind2VyOffset, c.velocity) << c.riders;
        s.level.tick(1);
        EXPECT_EQ(s.m0->velocityY, c.velocity) << c.riders;
        EXPECT_EQ(Actor::s_trackedStepCount, c.riders) << c.riders;
    }
}

TEST(FloatingBlocks, ARiderOffTheRaftsSpanStepsOff) {
    RaftStage s;
    Ref<Actor> on = s.rider(100, 95, s.m0);
    Ref<Actor> off = s.rider(101, 300, s.m0);  // far right of the span 90..150
    s.level.tick(1);
    EXPECT_EQ(on->standingOn, s.m0);
    EXPECT_EQ(on->positionY, s.m0->collisionBounds[1] - 1);
    EXPECT_TRUE(off->standingOn.isNull());
}

TEST(FloatingBlocks, AnEmptyRaftFarBelowTheViewSpeedsUpTo640) {
    // More than 200 px below the view top: each tick starts again from -512
    // and the catch-up lowers it once by 128.
    RaftStage s(300);
    s.m0->setGroupState(101, -512);
    for (int32_t i = 0; i < 5; ++i) {
        s.level.tick(1);
        EXPECT_EQ(Actor::s_levelKind2VyOffset, -640) << i;
        EXPECT_EQ(Actor::s_levelKind2Ready, 1) << i;
    }
    // Within 200 px of the view top it goes back to -512.
    s.level.setCamera(0, s.m0->positionY - 150);
    s.level.tick(1);
    EXPECT_EQ(Actor::s_levelKind2VyOffset, -512);
}

TEST(FloatingBlocks, AReleasingMarkerDropsOnlyItsOwnSlot) {
    struct Case {
        int32_t marker;
        int32_t slot;
    };
    const Case cases[] = {{7, 0}, {8, 2}, {9, 1}};
    for (const Case& c : cases) {
        RaftStage s;
        const Ref<Actor> dropped = Actor::s_trackedActors[c.slot];
        Actor::s_playerPlatform = dropped;  // the player stands on that very block
        Ref<Actor> marker = s.level.addObject({82, 20, 200, 602, 22, 0, c.marker});
        s.level.tick(1);
        for (int32_t k = 0; k < 3; ++k) {
            if (k == c.slot) {
                EXPECT_TRUE(Actor::s_trackedActors[k].isNull()) << c.marker;
            } else {
                EXPECT_TRUE(Actor::s_trackedActors[k]) << c.marker << " slot " << k;
            }
        }
        EXPECT_EQ(dropped->state, 103) << c.marker;
        EXPECT_TRUE(Actor::s_playerPlatform.isNull()) << c.marker;
        EXPECT_EQ(marker->state, 104) << c.marker;
        s.level.tick(1);
        EXPECT_FALSE(inActorTable(marker)) << c.marker;
    }
}

TEST(FloatingBlocks, AMarkerWaitsUntilAMemberPassesItsHeight) {
    RaftStage s;
    Ref<Actor> release = s.level.addObject({82, 20, 200, 500, 22, 0, 8});
    Ref<Actor> join = s.level.addObject({82, 21, 160, 520, 22, 0, 4});
    s.level.tick(3);
    EXPECT_EQ(release->state, 0);
    EXPECT_EQ(Actor::s_trackedActors[2], s.m2);
    EXPECT_EQ(join->timerA, 4);
    // Within y - 1 .. y + 4 of a member: the joining marker takes slot 0.
    join->positionY = 603;
    s.level.tick(1);
    EXPECT_EQ(join->timerA, 1);
    EXPECT_EQ(Actor::s_trackedActors[0], join);
    EXPECT_EQ(join->state, 101);
}

TEST(FloatingBlocks, ADroppedBlockSinksOutOfViewAndIsRemovedOnce) {
    RaftStage s;
    s.m0->setStateNow(103);
    Actor::s_trackedActors[0] = nullptr;
    s.level.tick(1);
    EXPECT_TRUE(inActorTable(s.m0));
    s.level.setCamera(0, 200);  // now 400 px below the view top
    s.level.tick(2);
    EXPECT_FALSE(inActorTable(s.m0));
    EXPECT_NO_THROW(removeActor(s.m0));
    EXPECT_NO_THROW(s.m0->updateType82());
}

TEST(FloatingBlocks, SolidTilesAboveStopTheRaft) {
    RaftStage s;
    s.level.setCell(5, 27, 24);  // the row above slot 0's block (x 100, top y 560)
    s.level.setCell(4, 27, 24);
    s.m0->setGroupState(101, -512);
    s.level.tick(12);
    for (const Ref<Actor>& m : {s.m0, s.m1, s.m2}) EXPECT_EQ(m->velocityY, 0);
    EXPECT_GE(s.m0->collisionBounds[1], 560);
}

}  // namespace
}  // namespace dkv::test
