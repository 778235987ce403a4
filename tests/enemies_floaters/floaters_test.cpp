// The floater (type 13), the freezable caster (type 14) and the rail charger
// (type 15) on a staged level: the floater's variants, wave and pickup
// scatter; the caster's cast and cooldown, its freeze by the second weapon,
// its hold on a column, the slide of a pushed block and its riders;
// the charger's trigger, its stops and its patrol pauses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "tests/support/cosine_table.h"
#include "tests/support/enemy_stage.h"

namespace dkv::test {
namespace {

// Actors of a type (and animation); the defeat loot of respawn, which
// expires (state 106), is not counted.
int32_t countType(int32_t type, int32_t anim = -1) {
    int32_t n = 0;
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        const Ref<Actor>& a = Game::actors[i];
        if (!a || a->type != type || a->state == 106) continue;
        const int32_t shown = a->pendingAnimationId >= 0 ? a->pendingAnimationId : a->animationId;
        if (anim < 0 || shown == anim || a->animationId == anim) ++n;
    }
    return n;
}

// A 40 x 16 enemy stage, the player at x 100.
struct Stage : EnemyStage {
    Stage() : EnemyStage({.columns = 40}) {}
    // Zone over the whole map; `variantIndex` is record value 10.
    Ref<Actor> floater(int32_t x, int32_t y, int32_t variantIndex) {
        return level.addObject({13, 40, x, y, 0, 0x8, -x, -y, 800, 320, variantIndex, 0});
    }
    Ref<Actor> caster(int32_t x) {
        Ref<Actor> a = level.addObject({14, 41, x, 279, 0, 0x8 | 1, -x, -279, 800, 320, 0, 0});
        a->state = 0;
        a->flags &= ~0x80;
        a->onGround = true;
        return a;
    }
    // A charger on the rail x 400..560 (feet on the floor).
    Ref<Actor> charger(int32_t x, bool facingLeft) {
        return level.addObject({15, 42, x, 279, 0, 0x8 | (facingLeft ? 1 : 0), 400 - x, -40, 160, 40});
    }
};

// ---- type 13 ----

TEST(Floater, VariantZeroSettlesAtOnce) {
    Stage s;
    Ref<Actor> a = s.floater(300, 150, 0);
    a->updateType13();
    EXPECT_EQ(a->state, 101);
    EXPECT_EQ(a->targetY, 150);
}

TEST(Floater, DriftHeadsForThePlayersBodyCentre) {
    struct Case {
        int32_t cx, cy, vx, vy;
    };
    // From (300, 150): straight down 100 px, straight left 60 px, on it.
    // approxDistance along an axis is (1007 * v + 512) >> 10: 100 -> 98 and
    // 60 -> 59, so the speed is 100 * 256 / 98 = 261 and 60 * 256 / 59 = 260.
    const Case cases[] = {{300, 250, 0, 261}, {240, 150, -260, 0}, {300, 150, 0, 0}};
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> a = s.floater(300, 150, 2);  // code 2: variant 1
        a->state = 103;
        s.player->boxCenterX = c.cx;
        s.player->boxCenterY = c.cy;
        a->updateType13();
        EXPECT_EQ(a->velocityX, c.vx) << c.cx << " " << c.cy;
        EXPECT_EQ(a->velocityY, c.vy) << c.cx << " " << c.cy;
    }
}

TEST(Floater, WaveRidesTheCosineOfTheDistanceTravelled) {
    // positionY = targetY + ((cosDeg(2 (targetX - x)) * 30) >> 8): 0 px
    // behind the start reads entry 64 (0), 45 px entry 0 (256), 135 px
    // (270 degrees: 180 after the shift) entry 128 (-256).
    struct Case {
        int32_t behind, dy;
    };
    const Case cases[] = {{0, 0}, {45, 30}, {135, -30}};
    for (const Case& c : cases) {
        Stage s;
        installCosineTable();
        s.addFocusRegion();
        Ref<Actor> a = s.floater(400, 150, 21);  // code 6: variant 3
        a->facingLeft = true;
        a->updateType13();
        ASSERT_EQ(a->state, 106);
        EXPECT_EQ(a->direction, 1);
        EXPECT_NE(a->flags & 0x10, 0);
        moveTo(a, 400 - c.behind, 150);
        a->updateType13();
        EXPECT_EQ(a->velocityX, -512);
        EXPECT_EQ(a->positionY, 150 + c.dy) << c.behind;
    }
}

TEST(Floater, WaveFloaterHurtsAndCanBeHurt) {
    // On the player (100, 279) with the player's attack box on it, the
    // drifter (variant 1) and the wave floater (variant 3) both lose hit
    // points (150) and hurt the player (151 of 60).
    for (const int32_t index : {2, 21}) {
        Stage s;
        Ref<Actor> a = s.floater(100, 279, index);
        a->updateType13();
        ASSERT_EQ(a->state, index == 2 ? 103 : 106);
        Game::health = 60;  // the first tick's contact undone
        Actor::s_playerInvulnerableTimer = 0;
        s.player->setAnimNow(0);
        s.player->attackBounds = copyOfBox(a->updateCollisionBounds());
        a->updateType13();
        EXPECT_LT(a->hitPoints, 150) << index;
        EXPECT_EQ(Game::health, 0) << index;
    }
}

// A floater that sits and fires (variant 2) or flies its wave (variant 3)
// goes back to its pattern once its hurt animation has ended.
TEST(Floater, StaggeredFloaterGoesBackToItsPattern) {
    struct Case {
        int32_t index, next;
    };
    for (const Case& c : {Case{6, 104}, Case{21, 106}}) {
        Stage s;
        Ref<Actor> a = s.floater(300, 150, c.index);
        a->updateType13();
        a->takeDamage(5, true);
        ASSERT_EQ(a->state, 2) << c.index;
        s.tickUntil([&] { return a->state != 2; }, 40);
        EXPECT_EQ(a->state, c.next) << c.index;
    }
}

TEST(Floater, DefeatedDrifterScattersTwiceItsCounts) {
    Stage s;
    Ref<Actor> a = s.floater(300, 150, 2);  // variant 1
    a->work4 = 1;  // animation 0
    a->work2 = 2;  // animation 2
    a->work3 = 0;  // animation 4
    a->work5 = 1;  // animation 5
    a->state = 3;
    a->updateType13();
    EXPECT_EQ(countType(35), 8);
    EXPECT_EQ(countType(35, 0), 2);
    EXPECT_EQ(countType(35, 2), 4);
    EXPECT_EQ(countType(35, 4), 0);
    EXPECT_EQ(countType(35, 5), 2);
}

TEST(Floater, DefeatedBurstFloaterLeavesNoPickups) {
    Stage s;
    Ref<Actor> a = s.floater(300, 150, 6);  // code 4: variant 2
    a->work4 = 3;
    a->state = 3;
    a->updateType13();
    EXPECT_EQ(countType(35), 0);
}

// ---- type 14 ----

TEST(Caster, CastsOnceAfterTheWindUpThenWaits3500) {
    Stage s;
    Ref<Actor> a = s.caster(200);
    a->setStateNow(102);
    EXPECT_EQ(a->timerB, 100);
    a->updateType14();  // timerB 50: not yet
    EXPECT_EQ(countType(18), 0);
    EXPECT_EQ(a->state, 102);
    a->updateType14();  // timerB 0: the cast
    EXPECT_EQ(countType(18), 1);
    EXPECT_TRUE(a->flagFx);
    EXPECT_EQ(a->state, 103);
    EXPECT_EQ(a->timerB, 3500);
    // Back to walking: the player in reach does not start a new cast while
    // the cooldown runs.
    a->setStateNow(101);
    moveTo(s.player, 170, 279);
    a->timerB = 100;
    a->updateType14();  // 50 left
    EXPECT_EQ(a->state, 101);
    a->updateType14();  // run out
    EXPECT_EQ(a->state, 102);
}

TEST(Caster, APushedBlockSlidesAndBrakes) {
    struct Case {
        int32_t vx, brake;
        int32_t vxAfter, accelAfter;
    };
    const Case cases[] = {
        {768, -64, 768, -64},   // sliding right, braking
        {-768, 64, -768, 64},   // sliding left, braking
        {64, 64, 0, 0},         // braked past zero: stops
        {0, -64, 0, 0},         // at rest
    };
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> a = s.caster(200);
        a->state = 106;
        a->velocityX = c.vx;
        a->work4 = c.brake;
        a->updateType14();
        EXPECT_EQ(a->velocityX, c.vxAfter) << c.vx << " " << c.brake;
        EXPECT_EQ(a->accelX, c.accelAfter) << c.vx << " " << c.brake;
    }
}

// ---- type 14, frozen ----

// A weapon-1 effect of the player (kept out of the actor tables, so that only
// its box counts) lying over `over`; null clears the slot.
void weapon1EffectOver(const Arr<int32_t>& over) {
    if (!over) {
        Actor::s_weapon1Effects[0] = nullptr;
        return;
    }
    Ref<Actor> e = make<Actor>();
    e->collisionBounds = copyOfBox(over);
    Actor::s_weapon1Effects[0] = e;
}

// A climbing column over x 150..250 whose top is at y 100 (down to 260).
Ref<Actor> columnAt(StagingLevel& level) {
    Ref<Actor> c = level.addObject({42, 43, 200, 100, 0, 0x8, -50, 0, 100, 160, 1, 0, -1, -1, -1, -1, -1});
    c->updateCollisionBounds();
    return c;
}

TEST(Caster, TheSecondWeaponFreezesIt) {
    struct Case {
        int32_t state;
        bool hanging;    // a column under its feet
        int32_t weapon;  // 1: a weapon-1 effect on it; 10: the player swings weapon 1;
                         // 0: a weapon-0 effect on it
        int32_t frozenState;  // -1: not frozen
    };
    const Case cases[] = {
        {101, false, 1, 104}, {101, true, 1, 105}, {103, false, 1, 104},
        {101, false, 10, 104}, {101, false, 0, -1},
        {104, false, 1, -1},  // already frozen: no new freeze
    };
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> col;
        if (c.hanging) col = columnAt(s.level);
        Ref<Actor> a = s.caster(200);
        if (c.hanging) {
            moveTo(a, 200, 100);
            addToUpdateList(col);
        }
        a->setStateNow(c.state);
        a->timerA = 5000;
        a->timerB = 5000;
        a->hurtTimer = -1;
        const Arr<int32_t> body = a->updateCollisionBounds();
        if (c.weapon == 1) {
            weapon1EffectOver(body);
        } else if (c.weapon == 10) {
            Actor::s_currentWeapon = 1;
            s.player->animationId = 26;
            for (int32_t k = 0; k < 4; ++k) s.player->attackBounds[k] = body[k];
        } else {
            Actor::s_weapon0Effects = newArray<Ref<Actor>>(4);
            Ref<Actor> e = make<Actor>();
            e->collisionBounds = copyOfBox(body);
            Actor::s_weapon0Effects[0] = e;
        }
        a->updateType14();
        const std::string what = "state " + std::to_string(c.state) + " weapon " + std::to_string(c.weapon);
        EXPECT_EQ(a->isHeld, c.hanging) << what;
        if (c.frozenState >= 0) {
            EXPECT_EQ(a->state, c.frozenState) << what;
            EXPECT_EQ(a->hurtTimer, 500) << what;
            EXPECT_EQ(a->pendingAnimationId, c.frozenState == 104 ? 2 : 3) << what;
            EXPECT_EQ(a->velocityX, 0) << what;
        } else {
            EXPECT_EQ(a->state, c.state) << what;
            EXPECT_EQ(a->hurtTimer, -1) << what;
        }
        weapon1EffectOver(nullptr);
        Actor::s_weapon0Effects = nullptr;
        Actor::s_currentWeapon = 0;
    }
}

// A caster frozen by the second weapon while it stands on the top of a
// column (y 100): it hangs from the column from then on (state 105).
struct HangingStage : Stage {
    Ref<Actor> col;
    Ref<Actor> a;
    HangingStage() {
        col = columnAt(level);
        a = caster(200);
        moveTo(a, 200, 100);
        a->setStateNow(101);
        a->timerA = 0;
        a->timerB = 5000;
        weapon1EffectOver(a->updateCollisionBounds());
        level.tick();
        weapon1EffectOver(nullptr);
        a->updateAnimation(1);  // the frozen look shows from the next paint
    }
};

TEST(Caster, FrozenOnAColumnItSinksToItsHoldThenBobs) {
    // It sinks at 512 to 46 px under the top, then hangs 45 px under it,
    // bobbing 0, 1, 2, 1 px as its timerA runs down, 500 ms a step.
    HangingStage s;
    ASSERT_EQ(s.a->state, 105);
    ASSERT_TRUE(s.a->isHeld);
    EXPECT_EQ(s.a->holder, s.col);
    EXPECT_EQ(s.a->velocityY, 512);
    EXPECT_TRUE(s.a->flagN);
    struct Step {
        int32_t tick;  // ticks after the freeze
        int32_t state, y;
    };
    // 2 px a tick: y 146 (top + 46) on tick 23 ends the fall; from then on
    // timerA runs from 0: -50 n ms on the n-th tick of hanging.
    const Step steps[] = {
        {1, 105, 102}, {22, 105, 144}, {23, 106, 145},
        {32, 106, 145},  // timerA -450: step 0
        {33, 106, 146},  // -500: step 1
        {43, 106, 147},  // -1000: step 2
        {53, 106, 146},  // -1500: step 3, 1 px
        {63, 106, 145},  // -2000: back to 0
    };
    int32_t done = 0;
    for (const Step& st : steps) {
        s.level.tick(st.tick - done);
        done = st.tick;
        EXPECT_EQ(s.a->state, st.state) << "tick " << st.tick;
        EXPECT_EQ(s.a->positionY, st.y) << "tick " << st.tick;
        EXPECT_EQ(s.a->positionX, 200) << "tick " << st.tick;
        EXPECT_TRUE(s.a->isHeld) << "tick " << st.tick;
    }
}

TEST(Caster, AFurtherHitSlidesTheHangingBlockAwayFromThePlayerBraking64) {
    // Sliding 768 - 64 k on the k-th tick after the hit: after n ticks it has
    // gone 768 n - 32 n (n - 1) / 256 px; 12 ticks bring it to rest 4992 / 256
    // = 19.5 px away.
    struct Case {
        int32_t playerX;
        int32_t sign;
    };
    const Case cases[] = {{100, 1}, {300, -1}, {200, -1}};  // left, right, level
    for (const Case& c : cases) {
        HangingStage s;
        s.level.tick(30);
        ASSERT_EQ(s.a->state, 106);
        moveTo(s.player, c.playerX, 279);
        weapon1EffectOver(s.a->updateCollisionBounds());
        s.level.tick();
        weapon1EffectOver(nullptr);
        EXPECT_EQ(s.a->velocityX, 768 * c.sign) << c.playerX;
        EXPECT_EQ(s.a->work4, -64 * c.sign) << c.playerX;
        EXPECT_EQ(s.a->positionX, 200) << c.playerX;
        const int32_t fixed0 = s.a->fixedX;
        for (int32_t n = 1; n <= 14; ++n) {
            s.level.tick();
            const int32_t travelled = n <= 12 ? 768 * n - 32 * n * (n - 1) : 4992;
            EXPECT_EQ(s.a->fixedX - fixed0, travelled * c.sign) << c.playerX << " tick " << n;
            EXPECT_EQ(s.a->velocityX, n < 12 ? (768 - 64 * n) * c.sign : 0) << c.playerX << " tick " << n;
            EXPECT_EQ(s.a->state, 106);
            EXPECT_TRUE(s.a->isHeld);
        }
        EXPECT_EQ(s.a->positionX, c.sign > 0 ? 219 : 180) << c.playerX;
    }
}

TEST(Caster, TheHangingBlockCarriesThePlayerAndOtherRiders) {
    HangingStage s;
    s.level.tick(30);
    ASSERT_EQ(s.a->state, 106);
    // The player lands on its top, left of its middle; another actor stands
    // on it.
    const int32_t top = s.a->updateCollisionBounds()[1];
    moveTo(s.player, 195, top + 1);
    s.player->velocityY = 0;
    Ref<Actor> rider = s.level.create(7, 0, 0, 205, top - 1);
    rider->standingOn = s.a;
    s.a->auxActor = rider;
    s.a->updateType14();
    ASSERT_EQ(Actor::s_playerPlatform, s.a);
    EXPECT_EQ(s.player->positionY, top + 1);  // landing puts it 1 px into the top
    const int32_t startX = s.player->positionX;
    // Hit from the left: the block slides right; the player is carried by
    // the block's speed in whole pixels (768 >> 8, 704 >> 8, ...: 3 + 2 * 4
    // + 1 * 4 = 15 px), the rider is kept on the top.
    weapon1EffectOver(s.a->updateCollisionBounds());
    s.level.tick();
    weapon1EffectOver(nullptr);
    ASSERT_EQ(s.a->velocityX, 768);
    s.level.tick(14);
    EXPECT_EQ(s.a->positionX, 219);
    EXPECT_EQ(Actor::s_playerPlatform, s.a);
    EXPECT_EQ(s.player->positionX, startX + 15);
    const Arr<int32_t> box = s.a->updateCollisionBounds();
    EXPECT_EQ(s.player->positionY, box[1]);
    EXPECT_EQ(rider->standingOn, s.a);
    EXPECT_EQ(rider->positionY, box[1] - 1);
}

// ---- type 15 ----

TEST(RailCharger, ChargesOnlyAtAHangingPlayerInFrontAtItsHeight) {
    struct Case {
        int32_t playerX, playerY;
        bool hanging;
        bool charges;
    };
    const Case cases[] = {
        {320, 279, true, true},    // 160 px ahead, hanging, at its height
        {319, 279, true, false},   // 161 px
        {380, 279, false, false},  // on the ground
        {380, 200, true, false},   // too high: its feet are below the body box
        {380, 300, true, true},    // the body box 260..300 holds y 279
        {600, 279, true, false},   // behind it
    };
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> a = s.charger(480, true);
        moveTo(s.player, c.playerX, c.playerY);
        s.player->isHeld = c.hanging;
        a->updateType15();
        EXPECT_EQ(a->state, c.charges ? 104 : 0) << c.playerX << " " << c.playerY;
        if (c.charges) {
            EXPECT_EQ(a->timerA, 1000);
        } else {
            EXPECT_EQ(a->velocityX, -512) << c.playerX;
        }
    }
}

TEST(RailCharger, ChargeStops30PxBeforeTheRailEnd) {
    // Rail x 400..560; the body box is x - 10 .. x + 10.
    struct Case {
        int32_t x;
        bool facingLeft;
        int32_t state, vx;
    };
    const Case cases[] = {
        {440, true, 0, 0},        // body x1 430 = 400 + 30
        {441, true, 104, -1536},  // x1 431
        {520, false, 0, 0},       // body x2 530 = 560 - 30
        {519, false, 104, 1536},
    };
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> a = s.charger(c.x, c.facingLeft);
        moveTo(s.player, c.x + (c.facingLeft ? -100 : 100), 279);
        s.player->isHeld = true;
        a->setStateNow(104);
        a->timerA = 1000;
        a->updateType15();
        EXPECT_EQ(a->state, c.state) << c.x;
        EXPECT_EQ(a->velocityX, c.vx) << c.x;
    }
}

TEST(RailCharger, ChargeEndsAfter1000Ms) {
    Stage s;
    Ref<Actor> a = s.charger(530, true);
    moveTo(s.player, 440, 279);
    s.player->isHeld = true;
    a->setStateNow(104);
    a->timerA = 1000;
    for (int32_t k = 0; k < 20; ++k) {
        a->updateType15();
        ASSERT_EQ(a->state, 104) << k;  // timerA reaches 0, not below
        moveTo(a, 530, 279);
    }
    a->updateType15();
    EXPECT_EQ(a->state, 0);
}

TEST(RailCharger, FinishedChargerGoesWithItsDefeatEffectAndAValuableDrop) {
    // Put in state 9 by a finisher right next to the player, it does not
    // stay: it leaves its defeat effect, drops valuable currency and returns
    // to its spawn, without touching the player again.
    Stage s;
    Ref<Actor> a = s.charger(110, true);
    a->setStateNow(9);
    a->timerA = 1000;  // a charge had just begun
    s.level.tick();
    EXPECT_NE(a->state, 9);
    EXPECT_EQ(Game::health, 60);
    EXPECT_EQ(countType(39, 7), 1);
    int32_t valuable = 0;
    int32_t plain = 0;
    for (const Ref<Actor>& p : actorsOfType(35)) {
        if (p->animationId == 5) ++valuable;
        if (p->animationId == 4) ++plain;
    }
    EXPECT_GE(valuable, 1);
    EXPECT_EQ(plain, 0);
}

TEST(RailCharger, PatrolPausesAtTheRailEndThenTurns) {
    Stage s;
    Ref<Actor> a = s.charger(550, false);  // body x2 560: at the right end
    moveTo(s.player, 450, 279);  // near (a far player ends every pause), on the ground
    a->updateType15();
    EXPECT_EQ(a->state, 105);
    EXPECT_EQ(a->velocityX, 0);
    EXPECT_EQ(a->timerB, 1000);
    for (int32_t k = 0; k < 20; ++k) a->updateType15();
    EXPECT_EQ(a->state, 105);  // timerB 0
    a->updateType15();
    EXPECT_EQ(a->state, 0);
    EXPECT_TRUE(a->facingLeft);
    a->updateType15();
    EXPECT_EQ(a->velocityX, -512);
}

}  // namespace
}  // namespace dkv::test
