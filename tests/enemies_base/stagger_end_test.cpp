// The end of a stagger (state 2): each variant of the floater (type 13), the
// bomb thrower (type 3) and the beast (type 70) goes back to its own
// pattern; a variant that has none (a level record the game's levels do not
// hold) goes back to state 0 with one log line instead of staying
// staggered for ever.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/enemy_stage.h"
#include "tests/support/fake_host.h"

namespace dkv::test {
namespace {

struct Stage : EnemyStage {
    Stage() : EnemyStage({.columns = 40, .health = 500, .cosineTable = true}) {}
};

int32_t staggerEndLines() {
    int32_t n = 0;
    for (const std::string& line : fakeHost().logLines)
        n += line.find("has no pattern after a stagger") != std::string::npos;
    return n;
}

TEST(StaggerEnd, EachVariantGoesBackToItsPatternAndAnUnknownOneToStateZero) {
    struct Row {
        int32_t type;
        int32_t variantCode;  // type 13 and 3: variant = (code >> 1) & 15; type 70: the code itself
        int32_t expectedState;
    } rows[] = {
        {13, 4, 104},  // variant 2: back to its wait between bursts
        {13, 6, 106},  // variant 3: back to its wave
        {13, 8, 0},    // variant 4
        {13, 30, 0},   // variant 15
        {3, 0, 101},   // variant 0: back to its charge
        {3, 4, 108},   // variant 2: back to its patrol
        {3, 6, 0},     // variant 3
        {3, 20, 0},    // variant 10
        {70, 0, 102},  // variant 0: lands dazed
        {70, 4, 0},
        {70, 9, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("type " + std::to_string(row.type) + " variant code " + std::to_string(row.variantCode));
        Stage s;
        resetFakeHost();
        const int32_t x = 300;
        const int32_t y = row.type == 13 ? 150 : 279;
        Ref<Actor> a = s.level.addObject({row.type, 40, x, y, 0, 0x8, -x, -y, 800, 320, 0, 0, -1, 0});
        a->variantCode = row.variantCode;
        a->setStateNow(2);
        int32_t ticks = 0;
        if (row.type == 70) {
            // The beast's stagger ends when it lands: it lands at once.
            a->velocityY = 0;
            a->onGround = true;
            a->updateType70();
        } else {
            for (; ticks < 200 && a->state == 2; ++ticks) s.level.tick();
        }
        EXPECT_EQ(a->state, row.expectedState) << "after " << ticks << " ticks";
        EXPECT_EQ(staggerEndLines(), row.expectedState == 0 ? 1 : 0);
    }
}

}  // namespace
}  // namespace dkv::test
