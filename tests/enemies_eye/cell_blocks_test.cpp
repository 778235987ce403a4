// Cell blocks (type 61) on a staged level: the block made at run time, the
// removal of a block without intact cells, breaking by contact by level
// kind, and the support of an actor resting on a block.
#include <gtest/gtest.h>

#include "actors/types/cell_blocks.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "tests/support/enemy_stage.h"

namespace dkv::test {
namespace {

int32_t brokenCells(const Ref<Actor>& block) {
    int32_t n = 0;
    for (int32_t i = 0; i < block->points->length; ++i) n += block->points[i] != 0 ? 1 : 0;
    return n;
}

struct Stage : EnemyStage {
    // A block made at run time at (x, y) with `cells` cells (the staged
    // bodies are 20 x 40: one cell per row).
    Ref<Actor> block(int32_t x, int32_t y, int32_t cells, int32_t anim = 9) {
        return spawnCellBlock(*player, anim, x, y, cells);
    }
};

TEST(CellBlock, RunTimeBlockTakesItsGridFromItsBody) {
    Stage s;
    Ref<Actor> b = s.block(200, 200, 2);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->type, 61);
    EXPECT_EQ(b->positionX, 200);
    EXPECT_EQ(b->positionY, 200);
    EXPECT_EQ(b->work4, 20);
    EXPECT_EQ(b->work2, 1);
    EXPECT_EQ(b->work1, 40);
    EXPECT_EQ(b->points->length, 2);
    EXPECT_EQ(b->layer, 319);
}

TEST(CellBlock, BlockWithoutCellsGoesAtItsFirstUpdate) {
    Stage s;
    Ref<Actor> b = s.block(200, 200, 0);
    ASSERT_TRUE(inActorTable(b));
    s.level.tick(1);
    EXPECT_FALSE(inActorTable(b));
}

TEST(CellBlock, TouchingBreaksCellsAndHurtsByLevelKind) {
    // The player's body is x 90..110, y 239..279.
    struct Case {
        int32_t kind, x, broken, health;
    };
    const Case cases[] = {
        {3, 125, 2, 55},  // kind 3 reaches 20 px ahead: both cells of the block at 115..135
        {2, 125, 0, 60},  // kind 2 needs a true overlap
        {2, 115, 2, 55},  // block at 105..125
        {0, 115, 0, 60},  // other kinds: harmless
    };
    for (const Case& c : cases) {
        Stage s;
        s.level.setKind(c.kind);
        Ref<Actor> b = s.block(c.x, 279, 2);
        s.level.tick(1);
        EXPECT_EQ(brokenCells(b), c.broken) << c.kind << " " << c.x;
        EXPECT_EQ(Game::health, c.health) << c.kind << " " << c.x;
    }
}

TEST(CellBlock, AttackBreaksTheTouchedCellsAndTheLastOneRemovesTheBlock) {
    Stage s;
    Ref<Actor> b = s.block(200, 279, 2);  // cells y 239..258 and 259..278
    Arr<int32_t> reach = box(195, 262, 205, 270);
    // The player's update rebuilds its boxes: the block's step runs alone.
    s.player->attackBounds = reach;
    b->updateType61();
    EXPECT_EQ(b->points[0], 0);
    EXPECT_NE(b->points[1], 0);
    EXPECT_TRUE(inActorTable(b));
    reach[1] = 240;
    reach[3] = 250;
    b->updateType61();
    EXPECT_FALSE(inActorTable(b));
}

TEST(CellBlock, RiderFallsOnlyWhenNoIntactCellIsUnderIt) {
    Stage s;
    Ref<Actor> b = s.block(200, 279, 2);
    Ref<Actor> rider = s.level.create(7, 6, 1, 200, 262);  // body 242..262: over both cells
    b->attachActor(rider);
    b->linkUid = 77;
    s.level.tick(1);
    EXPECT_TRUE(rider->flagFt);
    EXPECT_EQ(b->attachedActor, rider);
    b->points[0] = 1;  // the upper cell broken: the lower still carries it
    s.level.tick(1);
    EXPECT_TRUE(rider->flagFt);
    EXPECT_EQ(b->attachedActor, rider);
    moveTo(rider, 200, 245);  // over the upper cell only
    s.level.tick(1);
    EXPECT_FALSE(rider->flagFt);
    EXPECT_EQ(rider->state, 103);
    EXPECT_FALSE(b->attachedActor);
    EXPECT_EQ(b->linkUid, -1);
}

}  // namespace
}  // namespace dkv::test
