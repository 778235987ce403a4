// Special moves on a staged level: the charge-up's length and random draws
// (against java.util.Random's sequence, JdkRandom), the effect actors each
// launch spawns, the magic cost, the weapon-1 effect list, and the events a
// launch leaves running.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "game/world/special_moves.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/random.h"
#include "tests/support/actor_probes.h"
#include "tests/support/jdk_random_lcg.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

// Type-39 actors in the actor table, in slot order.
std::vector<Ref<Actor>> effects() { return actorsOfType(39); }

// Stage builds a fresh staged level with its player at (200, 200), full magic (100 of 100) and
// weapon 0, and draws into a new 240 x 320 image; each test case makes its own Stage so no actor
// or magic state carries over between cases.
struct Stage {
    // The tests pair this level with JdkRandom(99), so their random-sequence checks rely on
    // Game::random following seed 99 once the level is built.
    StagingLevel level{20, 16, 0, 99};
    Ref<Actor> player;
    explicit Stage(bool facingLeft = false) {
        s_logicalWidth = 240;
        Game::graphics = Image::createImage(240, 320)->getGraphics();
        // Every expected effect position below is written as 200 plus an offset from this spot.
        player = level.placePlayer(200, 200, facingLeft);
        Game::magic = 100;
        Game::maxMagic = 100;
        Actor::s_currentWeapon = 0;
    }
    // Clears the shared graphics so no later code draws into this Stage's image after the Stage is
    // gone.
    ~Stage() { Game::graphics = nullptr; }
    // Calls until the counter is idle again; the number of calls.
    int32_t runToEnd(int32_t kind, int32_t speed) {
        int32_t calls = 0;
        // A negative counter means idle; the cap of 20 calls ends the loop even if the counter
        // never returns to -1.
        while (Game::s_effectCounter >= 0 && calls < 20) {
            updateSpecialMove(kind, 120, 160, speed);
            ++calls;
        }
        return calls;
    }
};

TEST(SpecialMoves, ChargeUpLengthAndDraws) {
    // Speed 80: counters 80, 160, 240, 320, then the launch. The frame at 240
    // has an empty jitter range (no draw); the one after it draws with
    // negative sizes. Speed 40: seven charge-up frames.
    struct Case {
        int32_t speed, calls;
        std::vector<int32_t> counters;
    };
    for (const Case& c : {Case{80, 5, {80, 160, 240, 320}}, Case{40, 8, {40, 80, 120, 160, 200, 240, 280}}}) {
        Stage s;
        s.player->animationId = 30;  // kind 0 launches nothing in this animation
        Game::s_effectCounter = 0;
        JdkRandom jdk(99);
        for (const int32_t counter : c.counters) {
            // The jitter range shrinks as the counter grows: counter 80 gives (240 - 80) >> 3 =
            // 20, counter 240 gives 0 and no draws, and counter 320 gives -10, which is not zero,
            // so that frame still draws.
            const int32_t range = (240 - counter) >> 3;
            if (range != 0)
                for (int i = 0; i < 20; ++i) jdk.nextInt();
            updateSpecialMove(0, 120, 160, c.speed);
            EXPECT_EQ(Game::s_effectCounter, counter);
        }
        // One more call after the listed counters is the launch, which returns the counter to -1.
        updateSpecialMove(0, 120, 160, c.speed);
        EXPECT_EQ(Game::s_effectCounter, -1);
        EXPECT_TRUE(effects().empty());
        Ref<Random> random = Game::random;
        // Comparing the next value of both generators shows that the game drew exactly as many
        // numbers as jdk skipped.
        EXPECT_EQ(random->nextInt(), jdk.nextInt()) << c.speed;
    }
}

TEST(SpecialMoves, IdleCounterDoesNothing) {
    Stage s;
    // An idle counter of -1 must leave both the counter and the random sequence untouched.
    Game::s_effectCounter = -1;
    JdkRandom jdk(99);
    updateSpecialMove(3, 120, 160, 80);
    EXPECT_EQ(Game::s_effectCounter, -1);
    Ref<Random> random = Game::random;
    EXPECT_EQ(random->nextInt(), jdk.nextInt());
}

TEST(SpecialMoves, FinishingStrikesSpawnTheirEffectAheadOfThePlayer) {
    struct Case {
        int32_t kind, playerAnim;
        bool facingLeft;
        int32_t effectAnim, dx, dy;  // effectAnim -1: nothing spawns
    };
    // effectAnim -1 marks player animations 37 and 43, in which the strike spawns nothing while
    // the counter and the modal still reset.
    for (const Case& c : {Case{0, 38, false, 9, 30, -20}, Case{0, 38, true, 9, -30, -20}, Case{0, 37, false, -1, 0, 0},
                          Case{1, 44, false, 17, 10, -48}, Case{1, 44, true, 17, -10, -48},
                          Case{1, 43, false, -1, 0, 0}, Case{2, 5, true, 67, -30, -30}}) {
        Stage s(c.facingLeft);
        s.player->animationId = c.playerAnim;
        Game::modalActive = true;
        // Modal type 6 + kind is the one the launch closes, so modalActive is expected false
        // afterwards, unlike the events kept running in the last test.
        Game::s_modalType = 6 + c.kind;
        // A counter of 241 makes this single call the launch, since each case expects -1 right
        // after it.
        Game::s_effectCounter = 241;
        updateSpecialMove(c.kind, 120, 160, 40);
        EXPECT_EQ(Game::s_effectCounter, -1);
        EXPECT_FALSE(Game::modalActive) << c.kind;
        const std::vector<Ref<Actor>> spawned = effects();
        if (c.effectAnim < 0) {
            EXPECT_TRUE(spawned.empty()) << c.kind << " " << c.playerAnim;
            continue;
        }
        ASSERT_EQ(spawned.size(), 1u) << c.kind;
        const Ref<Actor>& e = spawned[0];
        EXPECT_EQ(e->animationId, c.effectAnim);
        EXPECT_EQ(e->positionX, 200 + c.dx);
        EXPECT_EQ(e->positionY, 200 + c.dy);
        EXPECT_EQ(e->layer, 302);
        if (c.kind == 1) {
            // Only kind 1 gives its effect a horizontal speed, whose sign follows the facing, and
            // records the effect in slot 0 of the weapon-1 list.
            EXPECT_EQ(e->velocityX, c.facingLeft ? -2560 : 2560);
            EXPECT_EQ(Actor::s_weapon1Effects[0], e);
        }
    }
}

TEST(SpecialMoves, Weapon0MagicCountsEffectsByWeapon0sLevelAndPaysByTheCurrentOne) {
    struct Case {
        int32_t weapon, level0, level1, magic;
        int32_t effects, magicLeft;  // effects -1: not paid
    };
    // Costs {15, 20, 25} and effect counts {6, 9, 9} by track-2 level.
    for (const Case& c : {Case{0, 0, 0, 100, 6, 85}, Case{0, 2, 0, 100, 9, 75}, Case{1, 1, 0, 100, 9, 85},
                          Case{1, 0, 2, 100, 6, 75}, Case{0, 0, 0, 14, -1, 14}}) {
        Stage s;
        Actor::s_currentWeapon = c.weapon;
        Actor::s_upgradeTrack2[0] = c.level0;
        Actor::s_upgradeTrack2[1] = c.level1;
        Game::magic = c.magic;
        s.player->animationId = 25;
        Game::s_effectCounter = 241;
        updateSpecialMove(3, 120, 130, 80);
        EXPECT_EQ(Game::s_effectCounter, -1);
        EXPECT_EQ(Game::magic, c.magicLeft);
        const std::vector<Ref<Actor>> spawned = effects();
        if (c.effects < 0) {
            EXPECT_TRUE(spawned.empty());
            EXPECT_EQ(s.player->animationId, 25);
            continue;
        }
        // A paid launch switches the player from animation 25 to 24.
        EXPECT_EQ(s.player->animationId, 24);
        EXPECT_EQ(Actor::s_specialSignal, 0);
        EXPECT_EQ(Actor::s_specialSignalTicks, 2);
        ASSERT_EQ(static_cast<int32_t>(spawned.size()), c.effects);
        EXPECT_EQ(Actor::s_specialMoveEffectCount, c.effects);
        for (int32_t i = 0; i < c.effects; ++i) {
            const Ref<Actor>& e = spawned[static_cast<size_t>(i)];
            EXPECT_EQ(Actor::s_weapon0Effects[i], e);
            EXPECT_EQ(e->animationId, 35);
            // timerB numbers the effects 0, 1, 2… in slot order.
            EXPECT_EQ(e->timerB, i);
            EXPECT_EQ(e->timerA, 600);
            EXPECT_EQ(e->work2, c.weapon == 0 ? c.level0 : c.level1);
            EXPECT_NE(e->flags & Actor::kFlagFrontLayer, 0);
            EXPECT_EQ(e->positionY, 200 - 22);
        }
    }
}

TEST(SpecialMoves, Weapon1MagicSendsWavesAndKeepsThePreviousOne) {
    Stage s(true);
    Actor::s_currentWeapon = 1;
    // At level 1 the cost is 20, so magic falls from 100 to 80.
    Actor::s_upgradeTrack2[1] = 1;  // three waves at level 1
    s.player->animationId = 33;
    Game::s_effectCounter = 241;
    updateSpecialMove(4, 120, 130, 80);
    EXPECT_EQ(s.player->animationId, 32);
    EXPECT_EQ(Game::magic, 80);
    EXPECT_EQ(Actor::s_specialSignal, 1);
    const std::vector<Ref<Actor>> waves = effects();
    ASSERT_EQ(waves.size(), 3u);
    // The offsets are for a player facing left.
    const int32_t dx[] = {-10, 10, 10}, dy[] = {-50, -70, -30};
    for (int32_t i = 0; i < 3; ++i) {
        const Ref<Actor>& w = waves[static_cast<size_t>(i)];
        EXPECT_EQ(Actor::s_weapon1Effects[i], w);
        EXPECT_EQ(w->positionX, 200 + dx[i]) << i;
        EXPECT_EQ(w->positionY, 200 + dy[i]) << i;
        EXPECT_EQ(w->velocityX, -2560);
        EXPECT_NE(w->flags & Actor::kFlagAlwaysActive, 0);
    }
    // The next move (level 2: one wave of animation 17) moves a standing wall
    // piece from entry 0 to entry 3 and asks it to break.
    Ref<Actor> wall = waves[0];
    // Animation 19 makes wave 0 the standing wall piece that the next launch moves to entry 3.
    wall->setAnimNow(19);
    Actor::s_upgradeTrack2[1] = 2;
    Game::s_effectCounter = 241;
    // At level 2 the cost is 25, taken from the 80 left by the first launch.
    updateSpecialMove(4, 120, 130, 80);
    EXPECT_EQ(Actor::s_weapon1Effects[3], wall);
    EXPECT_EQ(wall->pendingAnimationId, 21);
    Ref<Actor> next = Actor::s_weapon1Effects[0];
    ASSERT_TRUE(next);
    EXPECT_NE(next, wall);
    EXPECT_EQ(next->animationId, 17);
    EXPECT_EQ(Game::magic, 80 - 25);
}

// A magic move's launch, paid or not, ends no event: the message, the beam,
// the closing card and the rest run on with their text, to their own end.
TEST(SpecialMoves, MagicLaunchLeavesTheRunningEventRunning) {
    // This runs 2 kinds x 2 magic amounts x 10 events, each case on its own Stage.
    for (const int32_t kind : {3, 4}) {
        // With 14 magic the move is unpaid, yet the running event must still survive.
        for (const int32_t magic : {100, 14}) {  // the cost is 15
            for (const int32_t event : {3, 5, 9, 10, 11, 12, 13, 14, 17, 18}) {
                Stage s;
                Actor::s_currentWeapon = kind - 3;
                Actor::s_upgradeTrack2[0] = 0;
                Actor::s_upgradeTrack2[1] = 0;
                Game::magic = magic;
                s.player->animationId = kind == 3 ? 25 : 33;
                Game::modalActive = true;
                Game::s_modalType = event;
                // The same Ref is checked afterwards, so the launch must keep this exact string
                // object rather than merely equal text.
                const Ref<String> text = String::fromLatin1("a message");
                Game::dialogText = text;
                Game::s_effectCounter = 241;
                updateSpecialMove(kind, 120, 130, 80);
                EXPECT_EQ(Game::s_effectCounter, -1);
                EXPECT_EQ(Game::magic, magic == 100 ? 85 : 14) << kind;
                EXPECT_TRUE(Game::modalActive) << "kind " << kind << ", magic " << magic << ", event " << event;
                EXPECT_EQ(Game::s_modalType, event);
                EXPECT_EQ(Game::dialogText, text);
                // Each case clears the event fields here so the next case starts with no running
                // event.
                Game::modalActive = false;
                Game::s_modalType = -1;
                Game::dialogText = nullptr;
            }
        }
    }
}

}  // namespace
}  // namespace dkv::test
