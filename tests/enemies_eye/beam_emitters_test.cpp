// The beam emitters of the type-100 boss (type-39 effects of animation 30)
// run only while the current boss is of type 100 (their growth, sweep and
// end are tested with the boss's own program).
#include <gtest/gtest.h>

#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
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

TEST(BeamEmitter, DoesNothingUnlessTheBossIsOfType100) {
    Stage s;
    s.boss->type = 8;
    s.level.tick(3);
    EXPECT_EQ(s.emitters[0]->work3, 0);
    EXPECT_EQ(s.emitters[0]->state, 101);
}

}  // namespace
}  // namespace dkv::test
