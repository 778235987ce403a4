// The companion, the path follower of the boss chain's segments, the
// removal test, icons and hints, the altar's gifts by level, the first
// coin's message.
#include <gtest/gtest.h>

#include <initializer_list>

#include "runtime/string.h"
#include "runtime/vector.h"
#include "tests/objects_small/object_stage.h"

namespace dkv::test {
namespace {

// The companion starts away from the player at (200, 100) and is checked after each tick against
// where the player was moved just before it; the three rows change x, y and facing in turn, so
// each copy is seen on its own.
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
    // Values are appended at the end, so the triples keep the given order; the vector replaces
    // whatever trail 0 held and is returned so a test can count the points followPath leaves in
    // it.
    Ref<Vector> v = make<Vector>();
    for (int32_t x : values) v->insertElementAt(make<Integer>(x), v->size());
    Actor::s_pairTable[0] = v;
    return v;
}

// Worked case: 45 px passes the first 30-px segment and lies 15 px into the second, from (70, 100)
// toward (70, 70), giving y 85 and that segment's end direction 4; exactly 30 px still belongs to
// the first segment (direction 2). The trail is cut to one point past the segment the part is on:
// 3 points up to 30 px, all 4 from 45 px.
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
    // Each case needs a fresh stage and trail, since followPath cuts the shared vector.
    for (const Case& c : cases) {
        ObjectStage s;
        Ref<Vector> v = trail({100, 100, 1, 70, 100, 2, 70, 70, 4, 50, 70, 8});
        Ref<Actor> part = s.level.create(84, 47, 1, 0, 0);
        // tableIndex 1 makes the part read trail 0; the last test shows that 0 means no path.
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
    // The repeated (100, 100) gives a zero-length first segment, which is skipped, so 15 px lands
    // on the next one at x 85 with its direction 4.
    trail({100, 100, 1, 100, 100, 2, 70, 100, 4});
    part->travelDistance = 15;
    part->followPath();
    EXPECT_EQ(part->positionX, 85);
    EXPECT_EQ(part->direction, 4);

    // One 30-px segment: 31 px lies past its end, so the part keeps the x it was given.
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

}  // namespace
}  // namespace dkv::test

namespace dkv::test {
namespace {

// While s_weaponDisplayTimer is 400 the icon sits on the player's x and 80 px above its position;
// set to 50, the next tick takes the icon out of the actor table.
TEST(Icon, WeaponIconFollowsThePlayerUntilTheDisplayTimerFalls) {
    ObjectStage s(100);
    Ref<Actor> icon = s.level.create(21, 16, 39, 100, 200);
    Actor::s_weaponDisplayTimer = 400;
    s.level.tick();
    EXPECT_EQ(icon->positionX, s.player->positionX);
    EXPECT_EQ(icon->positionY, s.player->positionY - 80);
    EXPECT_EQ(ObjectStage::count(21, 39), 1);
    Actor::s_weaponDisplayTimer = 50;
    s.level.tick();
    EXPECT_EQ(ObjectStage::count(21, 39), 0);
}

// Two ticks let the player touch the hint; after it steps 80 px away, only signal 0 lets the hint
// go, while signal 1 keeps it.
TEST(Icon, HintOfAnimation17GoesOnlyAfterATouchUnderSignal0) {
    struct Case {
        int32_t signal;
        bool removed;
    };
    const Case cases[] = {{0, true}, {1, false}};
    for (const Case& c : cases) {
        ObjectStage s(100);
        s.level.addObject({21, 40, 100, 279, 17, 0});
        Actor::s_specialSignal = c.signal;
        Actor::s_specialSignalTicks = 100;  // the signal holds through the test
        s.level.tick(2);  // touched
        EXPECT_EQ(ObjectStage::count(21, 17), 1) << c.signal;
        s.player->positionX = 180;  // steps off
        s.player->updateCollisionBounds();
        s.level.tick(2);
        EXPECT_EQ(ObjectStage::count(21, 17), c.removed ? 0 : 1) << c.signal;
    }
}

// The same altar (variant 8) is tried in level 0 and level 1: both end in state 102 with beam kind
// 1, but only level 0 grants magic regeneration and fills magic to maxMagic.
TEST(Altar, MagicRegenerationOnlyInLevel0) {
    for (const int32_t levelIndex : {0, 1}) {
        StagingLevel level(30, 16, levelIndex);
        level.fillRows(14, 15, 24);
        level.placePlayer(100, 279);
        level.setCamera(0, 0);
        publishBank0();
        Game::magic = 0;
        Actor::s_magicRegenOwned = false;
        Ref<Actor> altar = level.addObject({48, 41, 100, 279, 8, 0});
        level.tick();
        EXPECT_EQ(altar->state, 102) << levelIndex;
        EXPECT_EQ(Actor::s_magicRegenOwned, levelIndex == 0) << levelIndex;
        EXPECT_EQ(Game::magic, levelIndex == 0 ? Game::maxMagic : 0) << levelIndex;
        EXPECT_EQ(Game::s_beamKind, 1) << levelIndex;
    }
}

// Eleven ticks are one to touch the coin and ten of 50 ms to its 500-ms reward; a coin of this
// animation adds 5 points.
TEST(Pickup, OnlyTheFirstCoinShowsItsText) {
    ObjectStage s(100);
    publishBank0();
    s.level.create(35, 31, 4, 100, 279);
    s.level.tick(11);  // touched, then the reward at 500 ms
    EXPECT_TRUE(Actor::s_shownText56);
    EXPECT_EQ(Actor::s_pointsShown, 1);
    EXPECT_TRUE(Game::modalActive);  // the message box
    EXPECT_EQ(Game::s_points, 5);

    // The box is closed; a second coin only adds its points.
    Game::modalActive = false;
    Game::s_modalType = -1;
    Actor::s_pointsShown = 0;
    Game::dialogText = nullptr;
    s.level.create(35, 31, 4, 100, 279);
    s.level.tick(11);
    EXPECT_EQ(Game::s_points, 10);
    EXPECT_FALSE(Game::modalActive);
    EXPECT_EQ(Actor::s_pointsShown, 0);
}

}  // namespace
}  // namespace dkv::test
