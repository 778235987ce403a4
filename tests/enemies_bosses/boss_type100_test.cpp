// The floating boss of type 100 on a staged level: its beam emitters, the
// orb attack with its twin, the rock drops and their row, and the health
// share.
#include <gtest/gtest.h>

#include "actors/types/boss_type100.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/cinematics.h"
#include "runtime/random.h"
#include "tests/support/actor_probes.h"
#include "tests/support/cosine_table.h"
#include "tests/support/java_test_helpers.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

// An arena from (40, 100) to (360, 300), middle (200, 200); the boss at its
// middle with 300 hit points of 300; the player on the floor far left.
struct Arena {
    StagingLevel level{40, 20};
    Ref<Actor> player;
    Ref<Actor> region;
    Ref<Actor> boss;
    Arena() {
        player = level.placePlayer(60, 279);
        player->updateCollisionBounds();
        region = make<Actor>();
        region->collisionBounds = box(40, 100, 360, 300);
        Game::s_focusActor = region;
        boss = level.create(100, 13, 0, 200, 200);
        boss->hitPoints = 300;
        Actor::s_bossStartHp = 300;
        Actor::s_boss = boss;
        Game::s_frameMs = 50;
        installSineTable();
    }
    Arr<Ref<Actor>> startBeams(int32_t playerX) {
        player->positionX = playerX;
        boss->state = 101;
        boss->timerA = 0;
        boss->updateType100();
        return Actor::s_type100Effects;
    }
};

TEST(BossType100Beams, EmittersSweepTowardThePlayersSide) {
    // At the arena middle or left of it the emitters turn with +1.
    const struct { int32_t playerX, sense; } cases[] = {{200, 1}, {120, 1}, {201, -1}, {340, -1}};
    for (const auto& c : cases) {
        Arena arena;
        const Arr<Ref<Actor>> emitters = arena.startBeams(c.playerX);
        ASSERT_TRUE(emitters);
        ASSERT_EQ(emitters->length, 4);
        for (int32_t i = 0; i < 4; ++i) {
            const Ref<Actor>& e = emitters[i];
            EXPECT_EQ(e->type, 39);
            EXPECT_EQ(e->timerB, i);
            EXPECT_EQ(e->state, 101);
            EXPECT_EQ(e->work1, c.sense) << "player x " << c.playerX;
        }
    }
}

TEST(BossType100, ABombHurtsItWhereItLiesWithoutAStagger) {
    // A bomb going off on the boss lying on the floor (104): 500 damage and
    // the hit animation; it keeps lying there and rises when its time is
    // up (a stagger would leave it in state 2 for ever, not hurtable).
    Arena arena;
    arena.boss->hitPoints = 1000;
    Actor::s_bossStartHp = 1500;
    arena.boss->setStateNow(104);
    arena.boss->updateCollisionBounds();
    bombGoesOffOn(arena.boss);
    EXPECT_EQ(arena.boss->hitPoints, 500);
    EXPECT_EQ(arena.boss->state, 104);
    EXPECT_EQ(arena.boss->pendingAnimationId, 8);
    for (int32_t t = 0; t < 80 && arena.boss->state == 104; ++t) arena.boss->updateType100();
    EXPECT_EQ(arena.boss->state, 105);  // below two thirds: the twin and its orbs
}

TEST(BossType100Beams, EmittersGrowFivePixelsATickToThirtyThenStartTheBeams) {
    Arena arena;
    const Arr<Ref<Actor>> emitters = arena.startBeams(100);
    const Ref<Actor> e = emitters[1];
    for (int32_t tick = 1; tick <= 6; ++tick) {
        EXPECT_EQ(arena.boss->state, 101);
        updateBeamEmitter(*e);
        EXPECT_EQ(e->work3, 5 * tick);
    }
    EXPECT_EQ(e->state, 102);
    EXPECT_EQ(arena.boss->state, 102);
    ASSERT_TRUE(Actor::s_type100BeamEnds);
    // Emitter 1 stands at angle 90: 30 px right of the boss, 40 px up.
    EXPECT_EQ(e->positionX, 200 + ((256 * 30) >> 8));
    EXPECT_EQ(e->positionY, 160);
}

TEST(BossType100Beams, SweepLengthFollowsTheHealthShare) {
    const struct { int32_t mode, degrees; } cases[] = {
        {100, 90}, {66, 90}, {65, 180}, {33, 180}, {32, 270}, {0, 270}};
    for (const auto& c : cases) {
        Arena arena;
        arena.boss->mode = c.mode;
        arena.boss->state = 102;
        Ref<Actor> e = arena.level.create(39, 17, 30, 200, 160);
        e->state = 102;
        e->timerA = 0;
        e->work1 = 1;
        int32_t ticks = 0;
        while (e->state == 102 && ticks < 1000) {
            ASSERT_EQ(raisedText([&] { updateBeamEmitter(*e); }), "<nothing raised>");
            ++ticks;
        }
        EXPECT_EQ(ticks, c.degrees) << "mode " << c.mode;
        EXPECT_EQ(e->work4, c.degrees);
        EXPECT_EQ(e->timerA, 1000);
    }
}

TEST(BossType100Beams, TheSweepsEndRemovesEmittersAndEndsAndDropsTheBoss) {
    Arena arena;
    const Arr<Ref<Actor>> emitters = arena.startBeams(100);
    for (int32_t t = 0; t < 6; ++t) updateBeamEmitter(*emitters[0]);
    const Arr<Ref<Actor>> ends = Actor::s_type100BeamEnds;
    ASSERT_TRUE(ends);
    emitters[0]->state = 103;
    emitters[0]->timerA = 50;  // time left: nothing ends yet
    updateBeamEmitter(*emitters[0]);
    EXPECT_TRUE(Actor::s_type100Effects);
    EXPECT_TRUE(inActorTable(emitters[3]));
    EXPECT_EQ(arena.boss->state, 102);
    emitters[0]->timerA = 0;
    updateBeamEmitter(*emitters[0]);
    EXPECT_FALSE(Actor::s_type100Effects);
    EXPECT_FALSE(Actor::s_type100BeamEnds);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(inActorTable(emitters[i]));
        EXPECT_FALSE(inActorTable(ends[i]));
    }
    EXPECT_EQ(arena.boss->state, 103);
}

TEST(BossType100Orbs, TwelveOrbsShareTheOffsetOfOneDraw) {
    // java.util.Random(1).nextInt() = -1155869325 (odd),
    // java.util.Random(3).nextInt() = -1155099828 (even).
    const struct { int64_t seed; int32_t offset; } cases[] = {{1, 30}, {3, 0}};
    for (const auto& c : cases) {
        Arena arena;
        Ref<Actor> twin = arena.level.create(100, 13, 1, 260, 200);
        arena.boss->child3 = twin;
        arena.boss->state = 108;
        arena.boss->timerA = 6000;
        Game::random = make<Random>(c.seed);
        arena.boss->updateType100();
        const Arr<Ref<Actor>> orbs = Actor::s_type100Effects;
        ASSERT_TRUE(orbs);
        ASSERT_EQ(orbs->length, 12);
        for (int32_t i = 0; i < 12; ++i) {
            const Ref<Actor>& o = orbs[i];
            EXPECT_EQ(o->type, -102);
            EXPECT_EQ(o->timerB, i);
            EXPECT_EQ(o->state, 110);
            EXPECT_EQ(o->work4, c.offset) << "seed " << c.seed;
            EXPECT_EQ(o->work2, 0);
            EXPECT_EQ(o->work1, arena.boss->getStat(2));
            EXPECT_NE(o->flags & Actor::kFlagAlwaysActive, 0);
        }
        // Exactly one number was drawn.
        Random expected(c.seed);
        expected.nextInt();
        EXPECT_EQ(Game::random->nextInt(), expected.nextInt());
    }
}

TEST(BossType100Orbs, OrbsTurnFiveDegreesATickUntilPastHalfATurn) {
    Arena arena;
    Ref<Actor> twin = arena.level.create(100, 13, 1, 260, 200);
    arena.boss->child3 = twin;
    Ref<Actor> orb = arena.level.create(-102, 15, 0, 200, 160);
    orb->state = 111;
    orb->timerB = 7;  // circles the twin
    orb->work4 = 30;
    for (int32_t tick = 1; tick <= 35; ++tick) {
        orb->updateTypeNeg102();
        EXPECT_EQ(orb->work2, 5 * tick);
        EXPECT_EQ(orb->state, 111);
    }
    EXPECT_FALSE(arena.boss->child4);
    orb->updateTypeNeg102();
    EXPECT_EQ(orb->work2, 180);
    EXPECT_EQ(orb->work4, 30 + 180);
    EXPECT_EQ(orb->state, 112);
    EXPECT_EQ(orb->timerA, 2000);
    EXPECT_TRUE(arena.boss->child4);
    EXPECT_TRUE(twin->child4);
    // Radius 50 around the twin at angle 7 * 60 + 210 = 630 (= 270: left).
    EXPECT_EQ(orb->positionX, 260 - 50);
    EXPECT_EQ(orb->positionY, 200 - 40);
}

// The boss waits in 108 with its twelve orbs bursting (state 112); all but
// the first stand far outside the arena.
struct OrbEnd : Arena {
    Ref<Actor> twin;
    Arr<Ref<Actor>> orbs;
    OrbEnd(int32_t work4, int32_t hitPoints) {
        twin = level.create(100, 13, 1, 260, 200);
        boss->child3 = twin;
        boss->state = 108;
        boss->timerA = 0;
        boss->work4 = work4;
        boss->hitPoints = hitPoints;
        boss->mode = hitPoints / 3;
        orbs = newArray<Ref<Actor>>(12);
        for (int32_t i = 0; i < 12; ++i) {
            orbs[i] = level.create(-102, 15, 0, 0, 0);
            orbs[i]->state = 112;
        }
        Actor::s_type100Effects = orbs;
    }
};

TEST(BossType100Orbs, TheAttackEndsOnlyWhenNoOrbIsInsideTheArena) {
    const struct { int32_t x, y; bool ends; } cases[] = {
        {41, 150, false},   // inside
        {359, 299, false},  // inside, by the far corner
        {40, 150, true},    // on the left edge: outside
        {100, 100, true},   // on the top edge: outside
        {361, 150, true},
    };
    for (const auto& c : cases) {
        OrbEnd s(0, 150);
        s.orbs[0]->positionX = c.x;
        s.orbs[0]->positionY = c.y;
        s.boss->updateType100();
        if (c.ends) {
            EXPECT_NE(s.boss->state, 108) << c.x << "," << c.y;
            EXPECT_FALSE(Actor::s_type100Effects);
            for (int32_t i = 0; i < 12; ++i) EXPECT_FALSE(inActorTable(s.orbs[i]));
        } else {
            EXPECT_EQ(s.boss->state, 108) << c.x << "," << c.y;
            EXPECT_EQ(Actor::s_type100Effects, s.orbs);
        }
    }
}

TEST(BossType100Orbs, AfterTheAttackTheDanceTheRocksOrTheBeams) {
    const struct { int32_t work4, hitPoints, next; bool twinStays; } cases[] = {
        {90, 60, 110, false},  // the dance is done: the rock drops
        {0, 102, 100, false},  // above 33 %: back to the beams
        {0, 99, 109, true},    // 33 % and below: the twin dance
    };
    for (const auto& c : cases) {
        OrbEnd s(c.work4, c.hitPoints);
        s.boss->updateType100();
        EXPECT_EQ(s.boss->state, c.next);
        EXPECT_EQ(inActorTable(s.twin), c.twinStays);
        EXPECT_EQ(static_cast<bool>(s.boss->child3), c.twinStays);
    }
}

TEST(BossType100Orbs, TheTwinDanceEndsAtNinetyDegrees) {
    Arena arena;
    Ref<Actor> twin = arena.level.create(100, 13, 1, 260, 200);
    arena.boss->child3 = twin;
    arena.boss->setStateNow(109);
    for (int32_t tick = 1; tick < 18; ++tick) {
        arena.boss->updateType100();
        EXPECT_EQ(arena.boss->state, 109);
        EXPECT_EQ(arena.boss->positionX - 200, 200 - twin->positionX);
        EXPECT_EQ(arena.boss->positionY - 200, 200 - twin->positionY);
    }
    arena.boss->updateType100();
    EXPECT_EQ(arena.boss->work4, 90);
    EXPECT_EQ(arena.boss->state, 107);
    // At 90 degrees the boss stands 60 px right of the middle.
    EXPECT_EQ(arena.boss->positionX, 260);
    EXPECT_EQ(twin->positionX, 140);
}

TEST(BossType100Rocks, ScatterSpawnDropsSevenRocksInRows) {
    for (int64_t seed = 1; seed <= 6; ++seed) {
        Arena arena;
        Random r(seed);
        const int32_t a = expectedRandomRange(r, 1, 6);
        int32_t b = expectedRandomRange(r, 1, 6);
        while (b == a) b = expectedRandomRange(r, 1, 6);
        int32_t c = expectedRandomRange(r, 1, 6);
        while (c == a || c == b) c = expectedRandomRange(r, 1, 6);
        Game::random = make<Random>(seed);
        arena.region->scatterSpawn();
        const std::vector<Ref<Actor>> rocks = actorsOfType(73);
        ASSERT_EQ(rocks.size(), 7u);
        for (int32_t k = 0; k < 7; ++k) {
            const Ref<Actor>& rock = rocks[static_cast<size_t>(k)];
            EXPECT_EQ(rock->positionX, 40 + 25 + 51 * k);
            const int32_t rise = k == a ? 25 : k == b ? 125 : k == c ? 325 : 225;
            EXPECT_EQ(rock->positionY, 100 - rise) << "seed " << seed << " column " << k;
            EXPECT_EQ(rock->state, 102);
            EXPECT_EQ(rock->work5, 1);
        }
        // Columns 0 and 6 always start 225 px above the arena top.
        EXPECT_EQ(rocks[0]->positionY, 100 - 225);
        EXPECT_EQ(rocks[6]->positionY, 100 - 225);
    }
}

TEST(BossType100Rocks, TwoRockRowsThenTheBeamsAgain) {
    // Frame by frame (the tick, then the paint that shows a requested
    // animation; every staged animation is one frame, ended once shown).
    // Row 110 ends at once: animation 10 at the arena middle x, 60 px under
    // its top, state 111 with timerA 400. Then: animation 10 ended ->
    // animation 3, timerA 400; below 0 (9 ticks) the row of rocks, animation
    // 4, timerA 400; below 0 (9 ticks) animation 1 with 3000 ms (timerB 2);
    // at 0 (60 ticks) timerB 1 and state 111 again with animation 3 and
    // 400 ms; 9 ticks to the second row; 9 more to animation 1 with 4000 ms
    // (timerB 1); at 0 (80 ticks) timerB 0 and the beams again (100).
    Arena arena;
    const Ref<Actor>& boss = arena.boss;
    boss->setStateNow(110);
    boss->updateAnimation(1);
    EXPECT_EQ(boss->animationId, 9);
    EXPECT_EQ(boss->timerB, 2);
    struct Step {
        int32_t frame;
        int32_t state, anim, rocks, timerB;
    };
    const Step steps[] = {
        {1, 111, 10, 0, 2},   {2, 111, 3, 0, 2},    {10, 111, 3, 0, 2},  {11, 111, 4, 7, 2},
        {19, 111, 4, 7, 2},   {20, 111, 1, 7, 2},   {79, 111, 1, 7, 2},  {80, 111, 3, 7, 1},
        {88, 111, 3, 7, 1},   {89, 111, 4, 14, 1},  {97, 111, 4, 14, 1}, {98, 111, 1, 14, 1},
        {177, 111, 1, 14, 1}, {178, 100, -1, 14, 0},
    };
    int32_t done = 0;
    for (const Step& st : steps) {
        for (; done < st.frame; ++done) {
            boss->updateType100();
            boss->updateAnimation(1);
        }
        EXPECT_EQ(boss->state, st.state) << "frame " << st.frame;
        if (st.anim >= 0) {
            EXPECT_EQ(boss->animationId, st.anim) << "frame " << st.frame;
        }
        EXPECT_EQ(static_cast<int32_t>(actorsOfType(73).size()), st.rocks) << "frame " << st.frame;
        EXPECT_EQ(boss->timerB, st.timerB) << "frame " << st.frame;
        if (st.frame == 1) {
            EXPECT_EQ(boss->positionX, 200);
            EXPECT_EQ(boss->positionY, 160);
        }
    }
}

TEST(BossType100Health, ModeIsTheHealthShareAndZeroStartingHealthIsGuarded) {
    const struct { int32_t start, hitPoints, mode; } cases[] = {
        {300, 300, 100}, {300, 198, 66}, {300, 197, 65}, {300, 0, 0}, {0, 0, 0}, {0, 5, 0}};
    for (const auto& c : cases) {
        Arena arena;
        Actor::s_bossStartHp = c.start;
        arena.boss->hitPoints = c.hitPoints;
        arena.boss->state = 107;
        arena.boss->timerA = 1000;
        EXPECT_EQ(raisedText([&] { arena.boss->updateType100(); }), "<nothing raised>");
        EXPECT_EQ(arena.boss->mode, c.mode);
    }
}

// Its end in a level whose table lacks the closing cinematic: the defeat
// goes on without it (state 3, then the boss leaves), where a start of the
// missing cinematic would raise on every tick and hold the boss in 112.
TEST(BossType100Defeat, WithoutItsClosingCinematicTheBossStillLeaves) {
    Arena arena;
    arena.boss->setStateNow(112);
    arena.boss->timerA = 0;
    EXPECT_EQ(raisedText([&] { arena.boss->updateType100(); }), "<nothing raised>");
    EXPECT_EQ(arena.boss->state, 3);
    EXPECT_FALSE(isCinematicPlaying());
    EXPECT_EQ(raisedText([&] { arena.boss->updateType100(); }), "<nothing raised>");
    EXPECT_FALSE(inActorTable(arena.boss));
}

TEST(BossType100Start, TheBossWakesWhenItsZoneMeetsTheView) {
    Arena arena;
    Actor::s_boss = nullptr;
    arena.boss->hitPoints = 240;
    arena.boss->zoneBounds = box(1000, 0, 1100, 100);
    arena.boss->updateType100();
    EXPECT_EQ(arena.boss->state, 0);
    EXPECT_FALSE(Actor::s_boss);
    arena.boss->zoneBounds = box(100, 0, 200, 100);
    arena.boss->updateType100();
    EXPECT_EQ(arena.boss->state, 100);
    EXPECT_EQ(Actor::s_boss, arena.boss);
    EXPECT_EQ(Actor::s_bossStartHp, 240);
}

}  // namespace
}  // namespace dkv::test
