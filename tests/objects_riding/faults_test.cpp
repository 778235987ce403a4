// Broken configurations of the riding objects (links of -1, links to UIDs
// nobody has, objects linked to themselves, missing zones, lone markers)
// keep playing: 300 ticks without a throw, with the player attacking and
// standing on them.
#include <gtest/gtest.h>

#include "tests/objects_riding/riding_fixture.h"

namespace dkv::test {
namespace {

void addFaultyObjects(StagingLevel& level) {
    // Lifts without a zone, in shuttle and rider-driven codes.
    level.addObject({33, 10, 60, 200, 1, 0, 0, 0, 0, 0, 5, 2, 0});
    level.addObject({33, 11, 100, 200, 0, 0, 0, 0, 0, 0, 9, 2, 0});
    // A lift with a zone of no height and a diagonal code.
    level.addObject({33, 12, 140, 200, 1, 0x8, -20, 0, 40, 0, 6, 2, 0});
    // Swinging platforms with a rope of length 0.
    level.addObject({50, 13, 180, 200, 0, 0, 0, 0, 0, 0, 0, 1});
    level.addObject({50, 14, 220, 200, 0, 0, 0, 0, 0, 0, 1, 1});
    // A hanging platform without a column; posts without a column.
    level.addObject({65, 15, 260, 200, 2, 0, 0, 0, 0, 0, 1});
    level.addObject({46, 16, 300, 200, 3, 0});
    // Columns whose children are missing, none, or the column itself.
    level.addObject({42, 17, 340, 100, 0, 0x8, -10, 0, 20, 160, 1, 60, 999, -1, 17, 998, 17});
    level.addObject({42, 18, 380, 100, 0, 0x8, -10, 0, 20, 160, 2, 200, 17, 17, 17, -1, -1});
    // Bridges with no, a missing and their own end; a cycle; a short bridge
    // whose end lies behind it.
    level.addObject({81, 19, 40, 60, 1, 0, -1, 50, 200});
    level.addObject({81, 20, 80, 60, 2, 0, 999, 50, 200});
    level.addObject({81, 21, 120, 60, 3, 0, 21, 50, 200});
    level.addObject({81, 22, 160, 60, 1, 0, 23, 50, 200});
    level.addObject({81, 23, 200, 60, 3, 0, 22, 50, 200});
    level.addObject({81, 24, 300, 60, 1, 0, 19, 50, 200});
    // Shuttle columns with crossed and equal bounds.
    level.addObject({37, 25, 240, 100, 0, 0, 0, 0, 60, 30});
    level.addObject({37, 26, 280, 100, 0, 0, 1, 10, 10, 10});
    // Sinking platforms linked to nobody, to a missing UID, to themselves.
    level.addObject({72, 27, 320, 239, 0, 0, -1});
    level.addObject({72, 28, 360, 239, 0, 0, 999});
    level.addObject({72, 29, 380, 239, 0, 0, 29});
    // Raft markers with every slot empty, and a lone member.
    level.addObject({82, 30, 200, 150, 22, 0, 7});
    level.addObject({82, 31, 220, 150, 22, 0, 9});
    level.addObject({82, 32, 240, 150, 22, 0, 5});
    level.addObject({82, 33, 260, 150, 22, 0, 3});
}

TEST(RidingFaults, ThreeHundredTicksWithoutAThrow) {
    for (int32_t kind : {0, 2}) {
        FloorStage s;
        s.level.setKind(kind);
        installCosineTable();
        addFaultyObjects(s.level);
        // Bridges rest out of the update pass: start each once by hand.
        for (int32_t i = 0; i < Game::actorCount; ++i) {
            const Ref<Actor> a = Game::actors[i];
            if (a && a->type == 81) {
                ASSERT_NO_THROW(a->updateType81()) << a->uid;
                ASSERT_NO_THROW(a->type81StartMove()) << a->uid;
            }
        }
        Actor::s_currentWeapon = 1;
        FloorStage::attackWith(1, box(0, 0, 400, 320));
        for (int32_t t = 0; t < 300; ++t) {
            // The player walks over everything, now and then standing on it.
            s.player->positionX = 20 + (t * 7) % 360;
            s.player->positionY = 100 + (t * 13) % 180;
            s.player->velocityY = 256;
            if (t % 50 == 10) FloorStage::stopAttacks();
            if (t % 50 == 30) FloorStage::attackWith(1, box(0, 0, 400, 320));
            ASSERT_NO_THROW(s.level.tick(1)) << "kind " << kind << " tick " << t;
        }
        FloorStage::stopAttacks();
    }
}

TEST(RidingFaults, RemovingARidingObjectTwiceIsHarmless) {
    FloorStage s;
    Ref<Actor> lift = s.level.addObject({33, 10, 100, 200, 1, 0, 0, 0, 0, 0, 8, 2, 0});
    Actor::s_playerPlatform = lift;
    removeActor(lift);
    EXPECT_TRUE(Actor::s_playerPlatform.isNull());
    EXPECT_FALSE(inActorTable(lift));
    EXPECT_NO_THROW(removeActor(lift));
    EXPECT_NO_THROW(s.level.tick(5));
}

}  // namespace
}  // namespace dkv::test
