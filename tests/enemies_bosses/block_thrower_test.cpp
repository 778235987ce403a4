// Type 90 on a staged level: the block thrower's three blocks, its exit from
// the view, and the flying boss's moves, escorts and counter window.
#include <gtest/gtest.h>

#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "tests/support/java_test_helpers.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

bool inActorTable(const Ref<Actor>& a) {
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        if (Game::actors[i] == a) return true;
    }
    return false;
}

std::vector<Ref<Actor>> actorsOfType(int32_t type) {
    std::vector<Ref<Actor>> out;
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        const Ref<Actor>& a = Game::actors[i];
        if (a && a->type == type) out.push_back(a);
    }
    return out;
}

Arr<int32_t> box(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Arr<int32_t> b = newIntArray(4);
    b[0] = x1;
    b[1] = y1;
    b[2] = x2;
    b[3] = y2;
    return b;
}

// The view from x 100; a type-90 actor of the given variant at (300, 200)
// whose block heights are 150, 200 and 250 (work4, work2, work3).
struct Stage {
    StagingLevel level{60, 20};
    Ref<Actor> player;
    Ref<Actor> flyer;
    explicit Stage(int32_t variant) {
        level.setKind(3);
        player = level.placePlayer(170, 279);
        player->updateCollisionBounds();
        level.setCamera(100, 0);
        flyer = level.addObject({90, 700, 300, 200, 0, 0, 0, 0, 0, 0, 0, 150, 200, 250, 0});
        flyer->variantCode = variant << 1;
        flyer->hitPoints = 400;
        flyer->updateCollisionBounds();
        Game::s_frameMs = 50;
        Game::s_keysPressed = 0;
        Game::s_keysHeld = 0;
    }
};

TEST(Type90BlockThrower, ThreeBlocksASecondApartWithAnimations9_11_9) {
    Stage s(0);
    s.flyer->state = 102;
    s.flyer->timerA = 0;
    s.flyer->work1 = 0;
    const int32_t heights[] = {150, 200, 250};
    const int32_t anims[] = {9, 11, 9};
    for (int32_t k = 0; k < 3; ++k) {
        // 20 ticks of 50 ms between blocks; the first falls due at once.
        const int32_t ticks = k == 0 ? 1 : 20;
        for (int32_t t = 1; t < ticks; ++t) s.flyer->updateType90();
        EXPECT_EQ(actorsOfType(61).size(), static_cast<size_t>(k)) << "block " << k;
        s.flyer->updateType90();
        const std::vector<Ref<Actor>> blocks = actorsOfType(61);
        ASSERT_EQ(blocks.size(), static_cast<size_t>(k + 1));
        const Ref<Actor>& b = blocks.back();
        EXPECT_EQ(b->positionX, 100 + 160);
        EXPECT_EQ(b->positionY, heights[k]);
        EXPECT_EQ(b->pendingAnimationId == -1 ? b->animationId : b->pendingAnimationId, anims[k]);
        EXPECT_EQ(s.flyer->work5, heights[k]);
    }
    EXPECT_EQ(s.flyer->state, 103);
    EXPECT_EQ(s.flyer->work1, 3);
}

TEST(Type90BlockThrower, LeavesOnlyOnceItsWholeBodyIsOutOfTheView) {
    // The view spans x 100..340.
    const struct { int32_t x1; bool stays; } cases[] = {{300, true}, {335, true}, {400, false}};
    for (const auto& c : cases) {
        Stage s(0);
        s.flyer->state = 104;
        s.flyer->collisionBounds = box(c.x1, 160, c.x1 + 20, 200);
        s.flyer->updateType90();
        EXPECT_EQ(inActorTable(s.flyer), c.stays) << c.x1;
    }
}

TEST(Type90Boss, MovesStopWithoutDividingAtTheirTarget) {
    // State 114 heads for (view left + work4, work1) at 1024 and stops under
    // 5 px; state 119 heads home at 2560 and stops under 11 px. Right on the
    // target there is no direction: no motion and no exception.
    const struct { int32_t state, dx, vx, next; } cases[] = {
        {114, 0, 0, 115}, {114, 4, 0, 115}, {114, 5, 1024, 114},
        {119, 0, 0, 120}, {119, 10, 0, 120}, {119, 11, 2560, 119},
    };
    for (const auto& c : cases) {
        Stage s(1);
        Ref<Actor> f = s.flyer;
        f->state = c.state;
        f->timerA = 1000;
        f->work4 = 120;
        f->work1 = 200;
        f->targetX = 220 - 100 + c.dx;
        f->targetY = 200;
        f->positionX = c.state == 114 ? 100 + 120 - c.dx : 220;
        std::string raised = raisedText([&] { f->updateType90(); });
        EXPECT_EQ(raised, "<nothing raised>");
        EXPECT_EQ(f->state, c.next) << c.state << " dx " << c.dx;
        if (c.next == c.state) {
            EXPECT_EQ(f->velocityX, c.vx);
            EXPECT_EQ(f->velocityY, 0);
        } else {
            // Both stops end the motion.
            EXPECT_EQ(f->velocityX, 0);
            EXPECT_EQ(f->velocityY, 0);
        }
    }
}

TEST(Type90Boss, EscortsComeFromTheTopAndTheBottom) {
    Stage s(1);
    s.flyer->state = 106;
    s.flyer->timerA = 0;
    s.flyer->updateType90();
    EXPECT_EQ(s.flyer->state, 107);
    const Ref<Actor> escorts[] = {s.flyer->child0, s.flyer->child1};
    const int32_t directions[] = {4, 8};
    for (int32_t k = 0; k < 2; ++k) {
        const Ref<Actor>& e = escorts[k];
        ASSERT_TRUE(e);
        EXPECT_EQ(e->type, 2);
        EXPECT_EQ(e->variantCode, Actor::s_variantCodes[39]);
        EXPECT_EQ(e->getVariant(), 13);
        EXPECT_EQ(e->direction, directions[k]);
        EXPECT_TRUE(e->facingLeft);
        EXPECT_EQ(e->timerA, 400);
        EXPECT_EQ(e->timerB, 900);
        EXPECT_EQ(e->grade, s.flyer->getStat(2));
        EXPECT_NE(e->flags & Actor::kFlagAlwaysActive, 0);
    }
}

TEST(Type90Boss, TheCounterNeedsTheBodyInTheStrikeBoxAndANewFirePress) {
    const struct { int32_t playerX, pressed, held; bool counters; } cases[] = {
        {270, 0x20, 0x20, true},      // inside, new press
        {270, 0x10000, 0x10000, true},
        {270, 0, 0x20, false},        // inside, held from before
        {170, 0x20, 0x20, false},     // outside
    };
    for (const auto& c : cases) {
        Stage s(1);
        s.flyer->setStateNow(121);
        s.player->positionX = c.playerX;
        s.player->positionY = 200;
        s.player->updateCollisionBounds();
        Game::s_keysPressed = c.pressed;
        Game::s_keysHeld = c.held;
        s.flyer->updateType90();
        if (c.counters) {
            EXPECT_EQ(s.flyer->state, 124);
            EXPECT_FALSE(s.flyer->child5);
            EXPECT_EQ(s.player->positionX, 300 - 35);
            EXPECT_EQ(s.player->positionY, 200 - 10);
        } else {
            EXPECT_EQ(s.flyer->state, 121) << c.playerX;
            EXPECT_TRUE(s.flyer->child5);
        }
    }
}

TEST(Type90Boss, DuringTheStruggleTheMarkerFollowsThePlayer) {
    Stage s(1);
    s.player->positionX = 260;
    s.player->positionY = 190;
    s.flyer->setStateNow(126);
    ASSERT_TRUE(s.flyer->linkedActor);
    EXPECT_TRUE(Actor::s_playerControlOff);
    for (int32_t t = 0; t < 3; ++t) {
        s.player->positionX += 7;
        s.flyer->updateType90();
        EXPECT_EQ(s.flyer->state, 126);
        EXPECT_EQ(s.flyer->linkedActor->positionX, s.player->positionX + 35);
        EXPECT_EQ(s.flyer->linkedActor->positionY, s.player->positionY - 100);
    }
}

TEST(Type90Boss, TwoBeamPassesThenTheGrabWindow) {
    const struct { int32_t passesBefore, next; } cases[] = {{0, 108}, {1, 121}};
    for (const auto& c : cases) {
        Stage s(1);
        s.flyer->state = 111;
        s.flyer->timerA = 0;
        s.flyer->work5 = c.passesBefore;
        s.flyer->updateType90();
        EXPECT_EQ(s.flyer->work5, c.passesBefore + 1);
        EXPECT_EQ(s.flyer->state, c.next);
    }
}

TEST(Type90Boss, TheStartMakesTheBossCurrentAndRemembersItsPlaceInTheView) {
    Stage s(1);
    s.flyer->zoneBounds = box(150, 0, 250, 100);
    s.flyer->updateType90();
    EXPECT_EQ(s.flyer->state, 105);
    EXPECT_EQ(Actor::s_boss, s.flyer);
    EXPECT_EQ(Actor::s_bossStartHp, 400);
    EXPECT_EQ(s.flyer->targetX, 200);
    EXPECT_EQ(s.flyer->targetY, 200);
    EXPECT_TRUE(s.flyer->autoScrolls);
}

}  // namespace
}  // namespace dkv::test
