// Type 90 on a staged level: the block thrower's three blocks, its exit from
// the view, and the flying boss's moves, escorts, counter window and its
// damage, its tracking limits and its beam.
#include <gtest/gtest.h>

#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "runtime/random.h"
#include "tests/support/actor_probes.h"
#include "tests/support/body_sheet.h"
#include "tests/support/java_test_helpers.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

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

// One frame of the game for the boss: its tick, then the paint that shows a
// requested animation (every animation of the staged sheets is one frame,
// ended as soon as it shows).
void frame(const Ref<Actor>& a) {
    a->updateType90();
    a->updateAnimation(1);
}

TEST(Type90Boss, TheTakenCounterCosts80OnceAnimation8HasEnded) {
    // The upgrades of the current weapon cut the amount: level 3 of it keeps
    // 90 % (72).
    const struct { int32_t hp, weaponLevel, hpAfter, stateAfter; } cases[] = {
        {400, 0, 320, 128}, {400, 3, 328, 128}, {81, 0, 1, 128}, {80, 0, 0, 129}};
    for (const auto& c : cases) {
        Stage s(1);
        Actor::s_currentWeapon = 0;
        Actor::s_weaponLevel[0] = c.weaponLevel;
        Actor::s_upgradeTrack1[0] = 0;
        s.flyer->hitPoints = c.hp;
        s.flyer->setStateNow(128);
        EXPECT_EQ(s.flyer->timerA, 1500);
        frame(s.flyer);  // animation 8 shows from now on
        EXPECT_EQ(s.flyer->hitPoints, c.hp) << c.hp;
        EXPECT_EQ(s.flyer->animationId, 8);
        frame(s.flyer);  // it has ended: animation 6 and the damage
        EXPECT_EQ(s.flyer->hitPoints, c.hpAfter) << c.hp << " level " << c.weaponLevel;
        EXPECT_EQ(s.flyer->state, c.stateAfter) << c.hp;
        if (c.stateAfter != 128) continue;
        EXPECT_EQ(s.flyer->animationId, 6);
        // 1500 ms: 30 ticks in all, then home (123); no second damage.
        for (int32_t t = 3; t <= 30; ++t) {
            frame(s.flyer);
            ASSERT_EQ(s.flyer->state, t < 30 ? 128 : 123) << "tick " << t;
            ASSERT_EQ(s.flyer->hitPoints, c.hpAfter) << "tick " << t;
        }
    }
}

TEST(Type90Boss, ABombHurtsItWithoutBreakingItsPattern) {
    // A bomb going off on the boss while it tracks the player (108) or
    // waits (111): 500 damage and the hit animation, but it stays in its
    // state and goes on from there (a stagger would leave it in state 2,
    // where nothing happens and nothing hurts it).
    for (const int32_t state : {108, 111}) {
        Stage s(1);
        s.flyer->hitPoints = 800;
        s.flyer->setStateNow(state);
        bombGoesOffOn(s.flyer);
        EXPECT_EQ(s.flyer->hitPoints, 300) << state;
        EXPECT_EQ(s.flyer->state, state);
        EXPECT_EQ(s.flyer->pendingAnimationId, 8) << state;
    }
}

TEST(Type90Boss, TheCounterScattersSixCellsAroundTheBoss) {
    // Six cells in a 2 x 3 grid 30 px apart from (x - 15, y), each shaken by
    // randomRange(-7, 7) across and randomRange(-15, 15) down, drawn in that
    // order; they drift with the auto-scroll.
    for (int64_t seed = 1; seed <= 3; ++seed) {
        Stage s(1);
        Actor::s_autoScrollSpeed = 2;
        Game::random = make<Random>(seed);
        Random r(seed);
        s.flyer->setStateNow(128);
        const std::vector<Ref<Actor>> cells = actorsOfType(61);
        ASSERT_EQ(cells.size(), 6u);
        for (int32_t i = 0; i < 6; ++i) {
            const int32_t jx = expectedRandomRange(r, -7, 7);
            const int32_t jy = expectedRandomRange(r, -15, 15);
            const Ref<Actor>& cell = cells[static_cast<size_t>(i)];
            EXPECT_EQ(cell->positionX, 300 - 15 + 30 * (i & 1) + jx) << "seed " << seed << " cell " << i;
            EXPECT_EQ(cell->positionY, 200 - 30 * (i >> 1) + jy) << "seed " << seed << " cell " << i;
            EXPECT_EQ(cell->layer, 319);
            EXPECT_EQ(cell->velocityX, 512);
        }
        Actor::s_autoScrollSpeed = 0;
    }
}

// The arena for the tracking moves: the region actor's box.
void arena(int32_t top, int32_t bottom) {
    Ref<Actor> region = make<Actor>();
    region->collisionBounds = box(0, top, 1200, bottom);
    Game::s_focusActor = region;
}

TEST(Type90Boss, TrackingStaysInsideTheArenaAndTheBeamComesWhenItStops) {
    // The boss at y 200, its body y 160..200 (40 px high). Moving up stops
    // while the body's top is above the arena top + 20, and it is put there;
    // moving down stops while y is below the arena bottom - 10.
    const struct {
        int32_t state, playerDy;  // player fixedY - boss fixedY
        int32_t top, bottom;
        int32_t vy, y;
    } cases[] = {
        {108, -5000, 150, 400, 0, 210},       // top 160 above 170: held at 170 + 40
        {108, -5000, 140, 400, -2560, 200},   // top 160 = 140 + 20: free
        {108, 5000, 0, 205, 0, 195},          // y 200 below 195
        {108, 5000, 0, 210, 2560, 200},       // y 200 = 210 - 10: free
        {108, 2560, 0, 400, 0, 200},          // within one step: aligned
        {108, -2561, 0, 400, -2560, 200},
        {110, -5000, 150, 400, 0, 210},
        {110, 5000, 0, 205, 0, 195},
        {110, -1281, 0, 400, -1280, 200},     // the slower step of 110
        {110, -1280, 0, 400, 0, 200},
    };
    for (const auto& c : cases) {
        Stage s(1);
        arena(c.top, c.bottom);
        s.flyer->fixedY = 200 << 8;
        s.player->fixedY = (200 << 8) + c.playerDy;
        s.flyer->state = c.state;
        s.flyer->updateType90();
        const std::string what = std::to_string(c.state) + " dy " + std::to_string(c.playerDy) + " arena " +
                                 std::to_string(c.top) + ".." + std::to_string(c.bottom);
        EXPECT_EQ(s.flyer->velocityY, c.vy) << what;
        EXPECT_EQ(s.flyer->positionY, c.y) << what;
        if (c.state == 108) {
            // The beam is made on the tick the vertical speed ends up 0.
            const Ref<Actor> beam = s.flyer->attachedActor;
            EXPECT_EQ(static_cast<bool>(beam), c.vy == 0) << what;
            EXPECT_EQ(s.flyer->state, c.vy == 0 ? 109 : 108) << what;
            if (beam) {
                EXPECT_EQ(beam->type, -101);
                EXPECT_EQ(beam->animationId, 0);
                EXPECT_EQ(beam->layer, 302);
            }
        } else {
            EXPECT_EQ(s.flyer->state, 110) << what;
        }
        Game::s_focusActor = nullptr;
    }
}

TEST(Type90Boss, TheBeamHangsBeforeTheBossAndHurtsOnContact) {
    // In 109 and 110 the beam stands 152 px ahead of the boss (behind its
    // back is x + 152 when it faces left) and 53 px up; a player touching the
    // beam or the boss takes stat 3.
    const struct {
        bool facingLeft;
        int32_t playerX, playerY;
        bool hurt;
    } cases[] = {
        {false, 148, 147, true},   // on the beam
        {true, 452, 147, true},
        {false, 452, 147, false},  // where it would hang facing the other way
        {false, 300, 200, true},   // on the boss
        {false, 220, 279, false},
    };
    for (const auto& c : cases) {
        Stage s(1);
        Game::maxHealth = 60;  // a player of 60 takes the amount as it is
        Game::health = 1000;
        Actor::s_playerInvulnerableTimer = 0;
        s.flyer->facingLeft = c.facingLeft;
        s.flyer->fixedY = 200 << 8;
        s.player->fixedY = 200 << 8;  // level with it: the beam comes at once
        s.flyer->state = 108;
        s.flyer->updateType90();
        ASSERT_EQ(s.flyer->state, 109);
        const Ref<Actor> beam = s.flyer->attachedActor;
        ASSERT_TRUE(beam);
        s.player->positionX = c.playerX;
        s.player->positionY = c.playerY;
        s.player->updateCollisionBounds();
        s.flyer->updateType90();
        EXPECT_EQ(beam->positionX, c.facingLeft ? 452 : 148) << c.playerX;
        EXPECT_EQ(beam->positionY, 147);
        EXPECT_EQ(beam->facingLeft, c.facingLeft);
        EXPECT_EQ(beam->collisionBounds[0], beam->positionX - 10);  // its body box follows
        EXPECT_EQ(Game::health, c.hurt ? 1000 - s.flyer->getStat(3) : 1000) << c.playerX << " " << c.playerY;
    }
}

TEST(Type90Boss, TheBeamFiresForASecondThenItsSecondAnimationEndsThePass) {
    Stage s(1);
    // A beam animation of several frames, so that its end can be waited for.
    Game::s_frameSheets[14] = sheetOfTicks(4);
    s.flyer->fixedY = 200 << 8;
    s.player->fixedY = 200 << 8;
    s.flyer->state = 108;
    s.flyer->updateType90();
    ASSERT_EQ(s.flyer->state, 109);
    const Ref<Actor> first = s.flyer->attachedActor;
    ASSERT_TRUE(first);
    // timerA 1000: the 20th tick brings it to 0, below 1.
    for (int32_t t = 1; t < 20; ++t) {
        s.flyer->updateType90();
        ASSERT_EQ(s.flyer->state, 109) << t;
    }
    s.flyer->updateType90();
    ASSERT_EQ(s.flyer->state, 110);
    EXPECT_FALSE(inActorTable(first));
    const Ref<Actor> second = s.flyer->attachedActor;
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->type, -101);
    EXPECT_EQ(second->animationId, 1);
    // The second beam's striking box reaches 30 px further left than that of
    // any other actor in the same frame.
    Ref<Actor> plain = s.level.create(-41, 14, 1, 0, 0);
    plain->positionX = second->positionX;
    plain->positionY = second->positionY;
    plain->updateCollisionBounds();
    second->updateCollisionBounds();
    EXPECT_EQ(second->attackBounds[0], plain->attackBounds[0] - 30);
    EXPECT_EQ(second->attackBounds[2], plain->attackBounds[2]);
    // The pass lasts until that animation has ended.
    int32_t waited = 0;
    while (s.flyer->state == 110 && waited < 100) {
        const bool ended = second->isAnimEnded();
        s.flyer->updateType90();
        EXPECT_EQ(s.flyer->state, ended ? 111 : 110) << waited;
        second->updateAnimation(1);
        ++waited;
    }
    EXPECT_GT(waited, 1);
    EXPECT_EQ(s.flyer->state, 111);
    EXPECT_FALSE(s.flyer->attachedActor);
    EXPECT_FALSE(inActorTable(second));
}

}  // namespace
}  // namespace dkv::test
