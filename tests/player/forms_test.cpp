// The player's magic forms on a staged level: the caster (type 14) with its
// homing shots and lift, the swimmer (type 15), the thread form (type 70)
// with its cast, anchor search and pendulum, the camera's slope test, and
// the forms a level cannot show.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "tests/support/actor_probes.h"
#include "tests/support/body_sheet.h"
#include "tests/support/cosine_table.h"
#include "tests/support/fake_host.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

constexpr int32_t kLeft = 0x1000;
constexpr int32_t kRight = 0x2000;
constexpr int32_t kUp = 0x4000;
constexpr int32_t kDown = 0x8000;
constexpr int32_t kFire = 0x10000;
constexpr int32_t kFloorY = 279;

void keys(int32_t held, int32_t pressed = 0) {
    Game::s_keysHeld = held;
    Game::s_keysPressed = pressed;
}

// A player standing on a floor (rows 14, 15) in the given form.
struct FormStage {
    StagingLevel level{40, 16};
    Ref<Actor> player;
    explicit FormStage(int32_t form, int32_t x = 100, int32_t y = kFloorY) {
        level.fillRows(14, 15, 24);
        installCosineTable();
        player = level.placePlayer(x, y);
        keys(0);
        level.tick(2);
        Actor::s_chosenFormType = form;
        player->setPlayerState(1);
        player->updateCollisionBounds();
    }
};

TEST(FormType14, WalkInputWalksOrTurns) {
    struct Row {
        bool facingLeft;
        int32_t held;
        int32_t vx;
        bool facingLeftAfter;
        int32_t anim;
    } rows[] = {
        {false, kRight, 1280, false, 1}, {true, kLeft, -1280, true, 1},
        {false, kLeft, 0, true, 1},      {true, kRight, 0, false, 1},
        {false, 0, 0, false, 0},
    };
    for (const Row& r : rows) {
        FormStage s(14);
        s.player->facingLeft = r.facingLeft;
        s.player->velocityX = 0;
        keys(r.held);
        s.player->formWalkInput();
        EXPECT_EQ(s.player->velocityX, r.vx) << r.held;
        EXPECT_EQ(s.player->facingLeft, r.facingLeftAfter);
        EXPECT_EQ(s.player->animationId, r.anim);
    }
}

// The shot starts 27 px ahead and 43 px up, aimed at the nearest vulnerable
// actor ahead of the player whose squared distance is below 200000.
TEST(FormType14, HomingShotAimsAtTheNearestTargetAhead) {
    struct Row {
        bool facingLeft;
        int32_t dx;
        bool targeted;
    } rows[] = {
        {false, 100, true}, {false, 447, true}, {false, 448, false},  // 447^2 = 199809, 448^2 = 200704
        {false, -100, false}, {true, -100, true}, {true, 100, false}, {false, 0, true},
    };
    for (const Row& r : rows) {
        FormStage s(14);
        s.player->facingLeft = r.facingLeft;
        Ref<Actor> enemy = s.level.create(2, 7, 0, 100 + r.dx, kFloorY);
        Game::s_paintList[0] = s.player;
        Game::s_paintList[1] = enemy;
        Game::s_paintListCount = 2;
        Ref<Actor> shot = s.player->spawnHomingShot();
        EXPECT_EQ(shot->type, 18);
        EXPECT_EQ(shot->state, 101);
        EXPECT_EQ(shot->positionX, r.facingLeft ? 73 : 127);
        EXPECT_EQ(shot->positionY, kFloorY - 43);
        EXPECT_EQ(shot->child0, s.player);
        EXPECT_NE(shot->flags & Actor::kFlagAlwaysActive, 0);
        if (r.targeted) {
            EXPECT_EQ(shot->child1, enemy) << r.dx;
            EXPECT_EQ(shot->targetX, enemy->positionX);
            EXPECT_EQ(shot->targetY, enemy->positionY);
        } else {
            EXPECT_TRUE(shot->child1.isNull()) << r.dx;
            EXPECT_EQ(shot->targetX, shot->positionX + (r.facingLeft ? -10 : 10));
            EXPECT_EQ(shot->targetY, shot->positionY);
        }
    }
}

// Every fire press while standing resolves the old shot and casts a new one:
// on screen the old shot leaves a burst that strikes what it touches.
TEST(FormType14, EachFirePressResolvesTheOldShot) {
    struct Row {
        int32_t oldShotX;
        bool burst;
    } rows[] = {{200, true}, {600, false}};
    for (const Row& r : rows) {
        FormStage s(14);
        Ref<Actor> old = s.level.create(18, 12, 5, r.oldShotX, 200);
        old->child0 = s.player;
        s.player->child1 = old;
        const int32_t before = Game::actorCount;
        keys(0, kFire);
        s.player->updateFormType14();
        EXPECT_FALSE(inActorTable(old));
        Ref<Actor> shot = s.player->child1;
        ASSERT_TRUE(shot);
        EXPECT_NE(shot, old);
        EXPECT_EQ(shot->state, 101);
        EXPECT_EQ(s.player->pendingAnimationId, 4);
        // The new shot, and a burst in state 3 (animation 6) when on screen.
        EXPECT_EQ(Game::actorCount, before - 1 + 1 + (r.burst ? 1 : 0));
        int32_t bursts = 0;
        for (int32_t i = 0; i < Game::actorCount; ++i) {
            const Ref<Actor>& a = Game::actors[i];
            if (a->type == 18 && a->state == 3) {
                ++bursts;
                EXPECT_EQ(a->animationId, 6);
                EXPECT_EQ(a->positionX, r.oldShotX);
            }
        }
        EXPECT_EQ(bursts, r.burst ? 1 : 0);
    }
}

TEST(FormType14, TheBurstStrikesTheFirstTouchedVulnerableActor) {
    FormStage s(14);
    Ref<Actor> enemy = s.level.create(2, 7, 0, 200, kFloorY);
    enemy->hitPoints = 50;
    Ref<Actor> burst = s.level.create(18, 12, 5, 205, kFloorY);
    Game::s_paintList[0] = s.player;
    Game::s_paintList[1] = enemy;
    Game::s_paintListCount = 2;
    burst->velocityX = 300;
    burst->strikeTouching();
    EXPECT_EQ(enemy->hitPoints, 40);
    EXPECT_EQ(burst->state, 3);
    EXPECT_EQ(burst->velocityX, 0);
}

TEST(FormType14, LiftUnderAHolder) {
    FormStage s(14);
    Ref<Actor> lift = s.player->spawnFormLift();
    EXPECT_EQ(lift->type, 37);
    EXPECT_EQ(lift->positionY, s.player->positionY + 115);
    EXPECT_EQ(lift->facingLeft, !s.player->facingLeft);
    EXPECT_EQ(lift->state, 101);
    EXPECT_EQ(lift->rightBound, 115);
    EXPECT_EQ(lift->leftBound, 0);
    EXPECT_EQ(lift->respawnCount, 0);
    EXPECT_TRUE(lift->flagFx);
    EXPECT_TRUE(lift->isHeld);
    EXPECT_NE(lift->flags & Actor::kFlagAlwaysActive, 0);
}

// Hanging from a holder, up makes a lift under the player that starts
// upward at once; the player stays at the holder's box top.
TEST(FormType14, UpUnderAHolderMakesALift) {
    FormStage s(14);
    Ref<Actor> h = s.level.create(72, 1, 0, 100, 200);
    h->work1 = 7;
    s.player->isHeld = true;
    s.player->holder = h;
    keys(kUp, kUp);
    s.player->updateFormType14();
    EXPECT_EQ(s.player->positionY, 160);  // the holder's 20 x 40 box spans 160..200
    EXPECT_EQ(s.player->velocityY, 0);
    Ref<Actor> lift = s.player->child2;
    ASSERT_TRUE(lift);
    EXPECT_EQ(lift->type, 37);
    EXPECT_EQ(lift->work5, 7);
    EXPECT_EQ(s.player->child4, h);
    EXPECT_EQ(lift->state, 101);
    EXPECT_TRUE(lift->flagFx);
    EXPECT_EQ(Actor::s_liftTicks, 0);  // a new lift starts upward at once
    // A second press keeps the lift that is on screen.
    s.player->updateFormType14();
    EXPECT_EQ(s.player->child2, lift);
}

// A lift the player is not on: at a count of 10 a rising lift stops; the
// count holds at 20, where a lift that has travelled goes back down.
TEST(FormType14, LiftCountStopsAndReturnsTheLift) {
    FormStage s(14);
    Ref<Actor> lift = s.level.create(37, 25, 0, 200, 150);
    s.player->child2 = lift;
    lift->state = 101;
    lift->flagFx = true;
    lift->isHeld = false;
    lift->respawnCount = 40;
    lift->rightBound = 115;
    Actor::s_liftTicks = 0;
    keys(0);
    for (int32_t tick = 1; tick <= 20; ++tick) {
        s.player->updateFormType14();
        if (tick == 11) {
            EXPECT_EQ(lift->state, 102);
            EXPECT_TRUE(lift->flagFx);
        }
        if (tick < 20) EXPECT_EQ(Actor::s_liftTicks, tick);
    }
    EXPECT_EQ(lift->state, 101);
    EXPECT_FALSE(lift->flagFx);
    EXPECT_EQ(Actor::s_liftTicks, 0);
}

// A new lift (count -1) with the player on it starts upward at once; off
// screen it is forgotten.
TEST(FormType14, NewLiftRisesAndIsForgottenOffScreen) {
    FormStage s(14);
    Ref<Actor> lift = s.level.create(37, 25, 0, 100, kFloorY + 30);
    s.player->child2 = lift;
    lift->state = 102;
    lift->flagFx = false;
    lift->isHeld = true;
    lift->rightBound = 115;
    Actor::s_liftTicks = -1;
    keys(0);
    s.player->updateFormType14();
    EXPECT_EQ(lift->state, 101);
    EXPECT_TRUE(lift->flagFx);
    EXPECT_EQ(Actor::s_liftTicks, 0);
    lift->positionX = 1000;
    s.player->updateFormType14();
    EXPECT_TRUE(s.player->child2.isNull());
}

TEST(FormType15, ChargeRunsForItsTimeThenBrakes) {
    FormStage s(15);
    s.player->isHeld = true;
    s.player->onGround = false;
    s.player->facingLeft = false;
    keys(0, kFire);
    s.player->updateFormType15();
    EXPECT_EQ(s.player->animationId, 4);
    EXPECT_EQ(s.player->velocityX, 2048);
    EXPECT_EQ(s.player->timerB, 500);
    keys(0);
    Game::s_frameMs = 250;
    s.player->updateFormType15();
    EXPECT_EQ(s.player->timerB, 250);
    EXPECT_EQ(s.player->accelX, 0);
    s.player->updateFormType15();
    EXPECT_EQ(s.player->accelX, -256);  // still moving forward: brakes
    s.player->velocityX = 0;
    s.player->updateFormType15();
    EXPECT_EQ(s.player->animationId, 3);
    EXPECT_EQ(s.player->velocityX, 0);
    EXPECT_EQ(s.player->accelX, 0);
}

TEST(FormType15, SteeringByFacingAndSpeed) {
    struct Row {
        bool facingLeft;
        int32_t held, vx;
        int32_t accelX;
        bool facingLeftAfter;
    } rows[] = {
        {false, kRight, 0, 128, false},    {false, kRight, 1024, 0, false},  // top speed
        {false, kLeft, 512, -128, false},  {false, kLeft, 0, 0, true},      // turns once stopped
        {true, kLeft, -512, -128, true},   {true, kLeft, -1024, 0, true},
        {true, kRight, -512, 128, true},   {false, 0, 512, -128, false},     // brakes without keys
        {false, 0, -512, 0, false},                                          // against its facing: stops
    };
    for (const Row& r : rows) {
        FormStage s(15);
        s.player->isHeld = true;
        s.player->onGround = false;
        s.player->facingLeft = r.facingLeft;
        s.player->velocityX = r.vx;
        s.player->accelX = 0;
        keys(r.held);
        s.player->updateFormType15();
        EXPECT_EQ(s.player->accelX, r.accelX) << r.facingLeft << " " << r.held << " " << r.vx;
        EXPECT_EQ(s.player->facingLeft, r.facingLeftAfter);
    }
}

TEST(FormType15, VerticalKeysAndSinking) {
    struct Row {
        bool held;
        int32_t keys, vy;
        int32_t vyAfter, accelY, work4;
    } rows[] = {
        {true, kUp, 0, 0, -1024, 2},  {true, kUp, -800, -768, 0, 2},  {true, kDown, 900, 768, 0, 1},
        {true, 0, 0, 0, 0, 0},        {false, 0, 0, 768, 0, 0},       // without a holder it sinks
    };
    for (const Row& r : rows) {
        FormStage s(15);
        s.player->isHeld = r.held;
        s.player->onGround = false;
        s.player->groundTile = 0;  // in open water
        s.player->velocityY = r.vy;
        keys(r.keys);
        s.player->updateFormType15();
        EXPECT_EQ(s.player->velocityY, r.vyAfter) << r.keys << " " << r.vy;
        EXPECT_EQ(s.player->accelY, r.accelY);
        EXPECT_EQ(s.player->work4, r.work4);
    }
}

// Distance up to the nearest anchor: a solid tile (code above 14) within
// five rows, or a type-33 actor above that is nearer.
TEST(FormType70, AnchorAbove) {
    struct Row {
        int32_t ceilingRow;  // -1: none
        int32_t actorBottom;  // -1: none
        int32_t result;
        bool linked;
    } rows[] = {
        {10, -1, 19, false},    // box top 239: 239 mod 20 = 19 for the row just above
        {8, -1, 59, false},     // two rows further
        {6, -1, 99, false},     // the fifth row
        {5, -1, 0, false},      // beyond five rows
        {8, 200, 39, true},     // the actor (bottom 200) is nearer
        {10, 200, 19, false},   // the tile is nearer
        {-1, 200, 39, true},    // no tile: the actor within the probed 119 px
        {-1, 100, 0, false},    // an actor only counts when nearer than the probed rows
    };
    for (const Row& r : rows) {
        FormStage s(70);
        if (r.ceilingRow >= 0) s.level.setCell(5, r.ceilingRow, 24);
        Game::s_paintListCount = 0;
        if (r.actorBottom >= 0) {
            Ref<Actor> lift = s.level.create(33, 1, 0, 100, r.actorBottom);
            lift->updateCollisionBounds();
            Game::s_paintList[0] = lift;
            Game::s_paintListCount = 1;
        }
        EXPECT_EQ(s.player->findAnchorAbove(), r.result) << r.ceilingRow << " " << r.actorBottom;
        EXPECT_EQ(static_cast<bool>(s.player->linkedActor), r.linked);
    }
}

// The cast grows the thread by 20 a tick: without an anchor it fails at a
// length of 100; with a ceiling in reach the form swings from it.
TEST(FormType70, CastFailsWithoutAnAnchor) {
    FormStage s(70);
    Game::s_paintListCount = 0;
    keys(0, kUp);
    s.player->updateFormType70();
    EXPECT_EQ(Actor::s_formSubState, 4);
    keys(0);
    for (int32_t i = 1; i <= 4; ++i) {
        s.player->updateFormType70();
        EXPECT_EQ(Actor::s_formSubState, 4) << i;
    }
    s.player->updateFormType70();
    EXPECT_EQ(s.player->work5, 100);
    EXPECT_EQ(Actor::s_formSubState, 0);
}

TEST(FormType70, CastReachesTheCeilingAndSwings) {
    FormStage s(70);
    s.level.setCell(5, 8, 24);  // box top 239: anchor distance 19 + 40 = 59
    Game::s_paintListCount = 0;
    keys(0, kUp);
    s.player->updateFormType70();
    keys(0);
    for (int32_t i = 0; i < 3 && Actor::s_formSubState == 4; ++i) s.player->updateFormType70();
    EXPECT_EQ(Actor::s_formSubState, 2);
    EXPECT_EQ(s.player->work1, 239 - 59);
    EXPECT_EQ(s.player->work5, 20 + 59 - 20);
    EXPECT_EQ(s.player->positionY, kFloorY - 20);
}

// The pendulum: the form hangs straight below the anchor at angle 0; at 60
// degrees it lies 52 px beside and 30 px below the anchor (length 60), and
// the pull toward the rest position is the sine of the angle.
TEST(FormType70, PendulumSwingsBackAndReleases) {
    FormStage s(70);
    Actor::s_formSubState = 2;
    s.player->work4 = 100;
    s.player->work1 = 150;
    s.player->work5 = 60;
    s.player->positionY = 230;
    Actor::s_swingAngle = 15360;
    Actor::s_swingSpeed = 0;
    Actor::s_swingSide = 0;
    keys(0);
    s.player->updateFormType70();
    // speed -= 223 (sine of 60 degrees), then an eighth off for the side change
    EXPECT_EQ(Actor::s_swingSpeed, -195);
    EXPECT_EQ(Actor::s_swingSide, 1);
    EXPECT_EQ(s.player->positionX, 100 + 52);
    EXPECT_EQ(s.player->positionY, 150 + 30 + 20);
    // Release: vx from the cosine, vy up from the sine of the angle.
    Actor::s_swingAngle = 15360;
    Actor::s_swingSpeed = 0;
    keys(0, kFire);
    s.player->updateFormType70();
    // With no speed the angle stays at 60 degrees this tick: cosine 132
    // (entry 42), sine 223 (entry 21), times 2048 >> 8.
    EXPECT_EQ(Actor::s_swingAngle, 15360);
    EXPECT_EQ(s.player->velocityX, 132 * 8);
    EXPECT_EQ(s.player->velocityY, -223 * 8);
    EXPECT_EQ(Actor::s_formSubState, 1);
    EXPECT_EQ(s.player->pendingAnimationId, 5);
}

TEST(FormType70, ShortThreadClingsAndHangingEndsTheForm) {
    FormStage s(70);
    Actor::s_formSubState = 2;
    s.player->work4 = s.player->positionX;
    s.player->work1 = 230;
    s.player->work5 = 10;
    s.player->linkedActor = nullptr;
    Actor::s_swingAngle = 0;
    Actor::s_swingSpeed = 0;
    keys(0);
    s.player->updateFormType70();
    EXPECT_EQ(Actor::s_formSubState, 3);
    EXPECT_EQ(s.player->animationId, 9);
    EXPECT_EQ(s.player->positionY, 230);
    EXPECT_EQ(s.player->work5, 0);
    s.player->isHeld = true;
    s.player->updateFormType70();
    EXPECT_EQ(s.player->state, 0);
}

TEST(SlopeMoveTest, SlopesLiftAndThread) {
    struct Row {
        int32_t form;  // -1: normal state
        int32_t terrain, vx;
        int32_t work3;
        bool liftUp;
        bool withInvert, withoutInvert;
    } rows[] = {
        {-1, 16, -256, 0, false, true, false}, {-1, 16, 256, 0, false, false, true},
        {-1, 17, 256, 0, false, true, false},  {-1, 17, -256, 0, false, false, true},
        {-1, 20, 256, 0, false, true, false},  {-1, 24, 256, 0, false, false, true},
        {14, 24, 0, 0, true, true, false},     {14, 24, 0, 0, false, false, true},
        {70, 24, 0, 1, false, true, false},    {70, 24, 0, 2, false, false, true},
        {70, 24, 0, 0, false, false, false},   {70, 16, -256, 0, false, true, false},
    };
    for (const Row& r : rows) {
        FormStage s(r.form == -1 ? 14 : r.form);
        if (r.form == -1) s.player->setPlayerState(0);
        s.player->groundTile = r.terrain;
        s.player->velocityX = r.vx;
        s.player->work3 = r.work3;
        if (r.form == 14) {
            Ref<Actor> lift = s.level.create(37, 25, 0, 100, 300);
            lift->flagFx = r.liftUp;
            s.player->child2 = lift;
        }
        EXPECT_EQ(s.player->slopeMoveTest(true), r.withInvert) << r.form << " " << r.terrain << " " << r.vx;
        EXPECT_EQ(s.player->slopeMoveTest(false), r.withoutInvert) << r.form << " " << r.terrain << " " << r.vx;
    }
}

// A form (or the way back to the player's own form) whose sprite the level
// did not load, whose sprite lacks the animation it starts with, or a form
// type that is none of the three (a damaged save) is refused: one log line,
// and the player keeps its state, sheet, animation and place. Sprites of the
// types: 0 -> 0, 14 -> 12, 15 -> 40, 70 -> 43.
TEST(FormEntry, AFormTheLevelCannotShowIsRefused) {
    struct Row {
        int32_t fromForm;  // -1: from the player's own form into `form`; else from this form back (form 0)
        int32_t form;
        int32_t sprite;    // the sprite replaced
        int32_t animations;  // its animation count; -1: not loaded
        const char* log;   // nullptr: taken
    } rows[] = {
        {-1, 70, 43, -1, "player form of type 70 not taken: sprite 43 is not loaded"},
        {-1, 15, 40, 3, "player form of type 15 not taken: sprite 40 has no animation 3"},
        {-1, 5, 5, 128, "player form of type 5 not taken: not a form"},
        {-1, 14, 12, 1, nullptr},  // animation 0 is all the form needs to start
        {14, 0, 0, -1, "player form of type 0 not taken: sprite 0 is not loaded"},
    };
    for (const Row& r : rows) {
        StagingLevel level(40, 16);
        level.fillRows(14, 15, 24);
        Ref<Actor> p = level.placePlayer(100, kFloorY);
        keys(0);
        level.tick(2);
        if (r.fromForm != -1) {
            Actor::s_chosenFormType = r.fromForm;
            p->setPlayerState(1);
            ASSERT_EQ(p->state, 1);
        }
        Game::s_frameSheets[r.sprite] = r.animations < 0 ? Ref<FrameSheet>() : uniformBodySheet(r.animations, 20, 40);
        const Ref<FrameSheet> sheetBefore = p->sprite;
        const int32_t stateBefore = p->state;
        const int32_t animBefore = p->animationId;
        const size_t logged = fakeHost().logLines.size();
        if (r.fromForm == -1) {
            Actor::s_chosenFormType = r.form;
            p->setPlayerState(1);
        } else {
            p->setPlayerState(0);
        }
        if (r.log == nullptr) {
            EXPECT_EQ(p->state, 1) << r.form;
            EXPECT_EQ(p->sprite, Game::s_frameSheets[r.sprite]);
            EXPECT_EQ(fakeHost().logLines.size(), logged);
            continue;
        }
        EXPECT_EQ(p->state, stateBefore) << r.form;
        EXPECT_EQ(p->sprite, sheetBefore) << r.form;
        EXPECT_EQ(p->animationId, animBefore) << r.form;
        ASSERT_EQ(fakeHost().logLines.size(), logged + 1) << r.form;
        EXPECT_EQ(fakeHost().logLines.back(), r.log);
        level.tick(20);
        EXPECT_EQ(p->positionX, 100) << r.form;
        EXPECT_EQ(p->positionY, kFloorY) << r.form;
    }
}

}  // namespace
}  // namespace dkv::test
