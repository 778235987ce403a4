// Heavy objects (type 73) rising out of the background are painted with the
// tiles, from the draw list they join on rising (state 100). On the crusher
// levels a crusher (type 78) takes the harmful ones it holds out of the game
// before they fall, while they rise or wait hidden above the view (101):
// each such removal must give its place in the list back, or after forty of
// them the list is full and the next rising object is painted nowhere.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/world/actor_tables.h"
#include "tests/objects_small/object_stage.h"
#include "tests/support/fake_host.h"

namespace dkv::test {
namespace {

int32_t timesIn(const Arr<Ref<Actor>>& list, int32_t count, const Ref<Actor>& a) {
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) n += list[i] == a ? 1 : 0;
    return n;
}

// The view at (0, 100); a crusher over x 120..180 from y 0 to 320 (its top
// above every object it holds); three dispensers of rising harmful objects
// (variant 2): two under the crusher, one of whose objects is still in the
// view on its first update (rising, state 100) and one whose objects start
// above the view (hidden, state 101), each making an object every third
// tick; and one at x 220, clear of the crusher, making an object that rises
// on every 22 ticks.
struct CrusherStage : ObjectStage {
    CrusherStage() : ObjectStage(60) {
        // A back layer as tall as the view holds still: an object starts on
        // the screen where its dispenser stands.
        Game::s_backLayerHeight = 17;
        level.setCamera(0, 100);
        level.addObject({78, 30, 150, 0, 0, 0x8, -30, 0, 60, 320, 0, 0, -1});
        level.addObject({74, 31, 150, 250, 0, 0x10, 0, 0, 0, 0, 4, 50, 2, 2, -1, 0});
        level.addObject({74, 32, 150, 0, 0, 0x10, 0, 0, 0, 0, 4, 50, 2, 2, -1, 0});
        level.addObject({74, 33, 220, 250, 0, 0x10, 0, 0, 0, 0, 4, 1000, 2, 2, -1, 0});
    }
};

TEST(HeavyObjectDrawList, FortyObjectsTakenByTheCrusherLeaveRoomForTheRisingOnes) {
    CrusherStage s;
    std::set<Actor*> seen;
    std::vector<Ref<Actor>> underCrusher;  // made under the crusher
    int32_t risingClear = 0;               // made clear of it, seen rising
    for (int32_t t = 1; t <= 120; ++t) {
        s.level.tick();
        for (int32_t i = 0; i < Game::actorCount; ++i) {
            const Ref<Actor>& a = Game::actors[i];
            if (!a || a->type != 73) continue;
            if (seen.insert(a.get()).second) {
                if (a->positionX == 150) underCrusher.push_back(a);
                if (a->positionX == 220) ++risingClear;
            }
            if (a->state != 100) continue;
            // Rising, it is painted once, with the tiles.
            ASSERT_EQ(timesIn(Game::s_drawList, Game::s_drawListCount, a), 1) << "tick " << t;
            ASSERT_EQ(timesIn(Game::s_paintList, Game::s_paintListCount, a), 0) << "tick " << t;
        }
        // The list holds only actors of the game.
        for (int32_t i = 0; i < Game::s_drawListCount; ++i) {
            ASSERT_TRUE(inActorTable(Game::s_drawList[i])) << "tick " << t << " entry " << i;
        }
    }
    int32_t taken = 0;
    for (const Ref<Actor>& a : underCrusher) taken += inActorTable(a) ? 0 : 1;
    EXPECT_GE(taken, 40);
    EXPECT_GE(risingClear, 4);
    for (const std::string& line : fakeHost().logLines) EXPECT_EQ(line.find("draw list full"), std::string::npos) << line;
}

}  // namespace
}  // namespace dkv::test
