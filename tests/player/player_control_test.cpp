// The player's control on a staged level: running, jumping, falling and
// landing, walls, the fall-speed cap, combos and the hazard tiles.
#include <gtest/gtest.h>

#include <vector>

#include "actors/core/actor.h"
#include "actors/core/player_control.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_statics.h"
#include "runtime/hashtable.h"
#include "runtime/string.h"
#include "tests/support/actor_probes.h"
#include "tests/support/body_sheet.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

constexpr int32_t kRight = 0x2000;
constexpr int32_t kUp = 0x4000;
constexpr int32_t kFire = 0x10000;
constexpr int32_t kFloorY = 279;  // feet on the last row above the floor rows 14..15

// Keys of the next frame: held, and pressed this frame.
void keys(int32_t held, int32_t pressed = 0) {
    Game::s_keysHeld = held;
    Game::s_keysPressed = pressed;
}

// A tick of play, then the animation step that the painted frame takes.
void play(StagingLevel& level, const Ref<Actor>& player, int32_t n = 1) {
    for (int32_t i = 0; i < n; ++i) {
        level.tick();
        player->updateAnimation(Game::s_frameSteps);
    }
}

struct Stage {
    StagingLevel level{40, 16};
    Ref<Actor> player;
    explicit Stage(int32_t x = 60, int32_t y = kFloorY) {
        level.fillRows(14, 15, 24);
        player = level.placePlayer(x, y);
        keys(0);
        play(level, player, 2);  // settle on the floor
    }
    // One tick with keys; returns the change of fixedX.
    int32_t tickX(int32_t held, int32_t pressed = 0) {
        keys(held, pressed);
        const int32_t before = player->fixedX;
        play(level, player);
        return player->fixedX - before;
    }
};

TEST(PlayerControl, HoldingRightRunsUpTo1792) {
    Stage s;
    ASSERT_TRUE(s.player->onGround);
    std::vector<int32_t> deltas;
    for (int32_t i = 0; i < 10; ++i) deltas.push_back(s.tickX(kRight));
    // The speed set in one tick moves the player in the next.
    const std::vector<int32_t> expected = {0, 448, 672, 896, 1120, 1344, 1568, 1792, 1792, 1792};
    EXPECT_EQ(deltas, expected);
    EXPECT_EQ(s.player->animationId, 3);
}

TEST(PlayerControl, ReleasingAfterALongRunSkids) {
    struct Row {
        int32_t runTicks;
        int32_t anim;
    } rows[] = {{3, 0}, {12, 4}};
    for (const Row& r : rows) {
        Stage s;
        for (int32_t i = 0; i < r.runTicks; ++i) s.tickX(kRight);
        s.tickX(0);
        EXPECT_EQ(s.player->pendingAnimationId != -1 ? s.player->pendingAnimationId : s.player->animationId, r.anim)
            << r.runTicks;
        s.tickX(0);  // standing (0..2) or skidding, the player stops
        EXPECT_EQ(s.player->velocityX, 0) << r.runTicks;
    }
}

TEST(PlayerControl, OppositeDirectionOnlyTurns) {
    Stage s;
    EXPECT_EQ(s.tickX(0x1000), 0);
    EXPECT_TRUE(s.player->facingLeft);
    EXPECT_EQ(s.player->velocityX, 0);
}

// Jump speeds and the rise: +320 a tick, +640 for the short hop.
TEST(PlayerControl, JumpStartsAndRises) {
    struct Row {
        bool hanging, shortHop;
        int32_t start, step;
    } rows[] = {{false, false, -3328, 320}, {true, false, -2560, 320}, {false, true, -3328, 640}};
    for (const Row& r : rows) {
        Stage s;
        s.player->isHeld = r.hanging;
        keys(kUp, kUp);
        play(s.level, s.player);
        EXPECT_EQ(s.player->velocityY, r.start);
        EXPECT_FALSE(s.player->isHeld);
        Actor::s_shortJump = r.shortHop;
        // The gravity set by the jump animation acts from the following tick.
        keys(kUp);
        play(s.level, s.player);
        EXPECT_EQ(s.player->velocityY, r.start);
        int32_t v = s.player->velocityY;
        for (int32_t i = 0; i < 4; ++i) {
            keys(kUp);
            play(s.level, s.player);
            EXPECT_EQ(s.player->velocityY - v, r.step) << i;
            v = s.player->velocityY;
        }
    }
}

// A fall of 85 px lands in animation 9, one of 86 px in animation 10.
TEST(PlayerControl, LandingAnimationByFallHeight) {
    struct Row {
        int32_t drop, anim;
    } rows[] = {{85, 9}, {86, 10}, {40, 9}, {140, 10}};
    for (const Row& r : rows) {
        StagingLevel level(40, 16);
        level.fillRows(14, 15, 24);
        Ref<Actor> p = level.placePlayer(60, kFloorY - r.drop);
        p->setAnimNow(6);
        p->setAnim(7);  // the fall starts here
        p->setAnimNow(7);
        keys(0);
        int32_t landed = -1;
        for (int32_t i = 0; i < 40 && landed < 0; ++i) {
            play(level, p);
            const int32_t a = p->pendingAnimationId != -1 ? p->pendingAnimationId : p->animationId;
            if (a == 9 || a == 10) landed = a;
        }
        EXPECT_EQ(landed, r.anim) << r.drop;
        EXPECT_EQ(p->positionY, kFloorY) << r.drop;
    }
}

TEST(PlayerControl, FallSpeedCapsAt4096) {
    StagingLevel level(20, 80);
    level.fillRows(78, 79, 24);
    Ref<Actor> p = level.placePlayer(60, 40);
    p->setAnimNow(7);
    keys(0);
    int32_t maxDelta = 0;
    for (int32_t i = 0; i < 30; ++i) {
        const int32_t before = p->fixedY;
        play(level, p);
        maxDelta = std::max(maxDelta, p->fixedY - before);
        EXPECT_LE(p->velocityY, 4096);
    }
    EXPECT_EQ(maxDelta, 4096);
    EXPECT_GT(Actor::s_fallTicks, 0);
}

TEST(PlayerControl, RunningIntoAWallStopsAtItsColumn) {
    for (int32_t column : {8, 11}) {
        Stage s;
        for (int32_t row = 0; row < 14; ++row) s.level.setCell(column, row, 24);
        for (int32_t i = 0; i < 40; ++i) s.tickX(kRight);
        EXPECT_EQ(s.player->collisionBounds[2], column * 20 - 1) << column;
        EXPECT_EQ(s.tickX(kRight), 0) << column;
    }
}

TEST(PlayerControl, HazardCodeTwoKillsAndEndsInTheDeathState) {
    Stage s;
    s.level.setCell(3, 14, 2);
    s.level.setCell(2, 14, 2);
    keys(0);
    play(s.level, s.player);
    EXPECT_EQ(s.player->animationId, 12);
    play(s.level, s.player, 10);
    EXPECT_EQ(Game::state, GS_DEATH);
}

// Weapon 0 starts at combo level 1: 16 continues to 17 while fire is held,
// and 17 has no follow-up.
TEST(PlayerControl, ComboFollowUpsByLevel) {
    Stage s;
    struct Row {
        const Arr<int32_t>* table;
        int32_t anim, level, held;
        bool match;
        int32_t next;
    } rows[] = {
        {&Actor::s_comboGround, 16, 1, kFire, true, 17},
        {&Actor::s_comboGround, 17, 1, kFire, false, -1},
        {&Actor::s_comboGround, 17, 2, kFire, true, 18},
        {&Actor::s_comboGround, 16, 1, 0, false, -1},
        {&Actor::s_comboGround, 20, 9, kFire, false, -1},  // the level is limited to the steps
        {&Actor::s_comboWeapon1, 26, 0, kFire, false, -1},
        {&Actor::s_comboAir, 21, 1, 0x20, true, 22},
    };
    for (const Row& r : rows) {
        Actor::s_nextComboAnim = -1;
        s.player->animationId = r.anim;
        keys(r.held);
        EXPECT_EQ(matchCombo(*r.table, r.level), r.match) << r.anim << " " << r.level;
        EXPECT_EQ(Actor::s_nextComboAnim, r.next) << r.anim << " " << r.level;
    }
}

TEST(PlayerControl, FireStartsTheWeaponAttack) {
    struct Row {
        int32_t weapon, fromAnim, expected;
    } rows[] = {{0, 0, 16}, {0, 13, 23}, {1, 0, 26}, {1, 13, 31}};
    for (const Row& r : rows) {
        Stage s;
        Actor::s_currentWeapon = r.weapon;
        s.player->setAnimNow(r.fromAnim);
        keys(kFire);
        play(s.level, s.player);
        const int32_t a = s.player->pendingAnimationId != -1 ? s.player->pendingAnimationId : s.player->animationId;
        EXPECT_EQ(a, r.expected) << r.weapon << " " << r.fromAnim;
    }
}

// The magic key (1) with weapon 0 starts the move (animation 25) unless its
// first effect is still out; before the move was ever made the effect list
// does not exist yet, which counts as no effect out.
TEST(PlayerControl, MagicKeyWithWeaponZeroBeforeAnyMoveStartsIt) {
    constexpr int32_t kMagicKey = 0x0001;
    struct Row {
        int list;  // 0: no list, 1: an empty entry 0, 2: an effect in entry 0
        bool starts;
    } rows[] = {{0, true}, {1, true}, {2, false}};
    for (const Row& r : rows) {
        Stage s;
        Actor::s_currentWeapon = 0;
        Actor::s_magicRegenOwned = true;
        Game::magic = 1000;
        if (r.list > 0) Actor::s_weapon0Effects = newArray<Ref<Actor>>(4);
        if (r.list == 2) Actor::s_weapon0Effects[0] = make<Actor>();
        keys(kMagicKey, kMagicKey);
        play(s.level, s.player);
        const int32_t a = s.player->pendingAnimationId != -1 ? s.player->pendingAnimationId : s.player->animationId;
        EXPECT_EQ(a == 25, r.starts) << r.list << " anim " << a;
        Actor::s_weapon0Effects = nullptr;
        Actor::s_magicRegenOwned = false;
        Game::magic = 60;
    }
}

}  // namespace
}  // namespace dkv::test

namespace dkv::test {
namespace {

// A pinned player is held in the hurt animation: any animation but 11 gives
// way to the hurt animation (51 with the alternative one), and 11 itself
// stays.
TEST(PlayerControl, PinnedPlayerIsHeldInTheHurtAnimation) {
    struct Row {
        bool alt;
        int32_t from, shown;
    } rows[] = {{false, 0, 11}, {true, 0, 51}, {true, 11, 11}, {false, 51, 11}, {true, 51, 51}};
    for (const Row& r : rows) {
        Stage s;
        s.player->setAnimNow(r.from);
        Actor::s_playerPinned = true;
        Actor::s_altHurtAnim = r.alt;
        keys(0);
        s.level.tick();
        EXPECT_EQ(s.player->animationId, r.shown) << r.alt << " " << r.from;
        Actor::s_playerPinned = false;
        Actor::s_altHurtAnim = false;
    }
}

// Rising into a ceiling ends the rise (vy 0, the fall animation asked for),
// and the jump step goes on: moving sideways, the jump animation 5 is
// asked for instead, and the player falls back to the floor. (The jump
// animation lasts a few ticks here, so it has not ended on this tick.)
TEST(PlayerControl, CeilingEndsTheRiseAndTheJumpStepGoesOn) {
    struct Row {
        int32_t vx;
        bool momentum;
        int32_t anim;
    } rows[] = {{0, false, 7}, {1280, true, 5}};
    for (const Row& r : rows) {
        Stage s;
        s.level.fillRows(9, 9, 24);  // a ceiling at y 180..199
        s.player->sprite = sheetOfTicks(5);
        setPosition(*s.player, 60, 242);
        s.player->updateCollisionBounds();
        s.player->setAnimNow(6);
        s.player->velocityY = -1024;
        s.player->velocityX = r.vx;
        Actor::s_jumpMomentum = r.momentum;
        keys(0);
        s.level.tick();
        EXPECT_EQ(s.player->velocityY, 0) << r.vx;
        EXPECT_EQ(requestedAnim(*s.player), r.anim) << r.vx;
        play(s.level, s.player, 30);
        EXPECT_EQ(s.player->positionY, kFloorY) << r.vx;
    }
}

TEST(PlayerControl, LevelResetClearsThePlayerStatics) {
    StagingLevel level(20, 16);
    level.placePlayer(60, 100);
    Actor::s_slowMotion = true;
    Actor::s_slowMotionDivisor = 3;
    Actor::s_playerInvulnerableTimer = 700;
    Actor::s_playerPinned = true;
    Actor::s_chosenFormType = 14;
    Actor::s_badgePending = true;
    Game::s_bgCinematics[1] = 4;
    // A respawn entry of this level: its row of the pool is the next level's.
    Actor::s_spawnRecordByUid->put(make<Integer>(10), Actor::s_spawnRecords[0]);
    resetLevelState();
    EXPECT_FALSE(Game::player);
    EXPECT_FALSE(Actor::s_slowMotion);
    EXPECT_EQ(Actor::s_slowMotionMode, -1);
    EXPECT_EQ(Actor::s_slowMotionDivisor, 1);
    EXPECT_EQ(Actor::s_playerInvulnerableTimer, 0);
    EXPECT_FALSE(Actor::s_playerPinned);
    EXPECT_EQ(Actor::s_chosenFormType, -1);
    EXPECT_FALSE(Actor::s_badgePending);
    EXPECT_EQ(Actor::s_badgeText->length(), 0);
    EXPECT_EQ(Game::s_bgCinematics[1], -1);
    EXPECT_EQ(Actor::s_weaponKeySwitch, 0);
    EXPECT_EQ(Actor::s_spawnRecordByUid->size(), 0);
    EXPECT_FALSE(Actor::s_spawnRecordByUid->get(make<Integer>(10)));
}

}  // namespace
}  // namespace dkv::test
