// The magic-form ring on a staged level: opening it, the selection keys
// over the owned forms, the choice that waits for the ring to rest, the
// forms that are usable only hanging or only standing, and cancelling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/core/actor.h"
#include "actors/core/player_form_ring.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "runtime/string.h"
#include "tests/support/actor_probes.h"
#include "tests/support/body_sheet.h"
#include "tests/support/fake_host.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

constexpr int32_t kRight = 0x2000;
constexpr int32_t kLeft = 0x1000;
constexpr int32_t kFire = 0x10000;
constexpr int32_t kRightSoftkey = 0x20000;

// Form indices 0, 1, 2 are the types 70, 14 and 15.
struct RingStage {
    StagingLevel level{20, 16};
    Ref<Actor> player;
    explicit RingStage(std::initializer_list<int32_t> owned, bool hanging = false) {
        level.fillRows(14, 15, 24);
        player = level.placePlayer(100, 279);
        player->onGround = true;
        player->isHeld = hanging;
        for (int32_t i : owned) Actor::s_formOwned[i] = 1;
        // Bank 0 with the form names at 38, 39 and 40.
        Arr<Ref<String>> bank = newArray<Ref<String>>(41);
        for (int32_t i = 0; i < 41; ++i) bank[i] = String::fromUnits(u"text " + std::u16string(1, u'0' + i % 10));
        bank[38] = String::fromUnits(u"form 14");
        bank[39] = String::fromUnits(u"form 70");
        bank[40] = String::fromUnits(u"form 15");
        Game::s_texts[0] = bank;
        Game::magic = 20;
    }
    void press(int32_t keys) {
        Game::s_keysPressed = keys;
        Game::s_keysHeld = keys;
        player->handleFormRingInput();
    }
};

std::string text(const Ref<String>& s) { return toUtf8(s); }

TEST(FormRing, OpensOnlyWithMagicAndAnOwnedForm) {
    struct Row {
        int32_t magic;
        bool ownsForm, opens;
    } rows[] = {{20, true, true}, {0, true, false}, {20, false, false}};
    for (const Row& r : rows) {
        RingStage s(r.ownsForm ? std::initializer_list<int32_t>{1} : std::initializer_list<int32_t>{});
        Game::magic = r.magic;
        s.level.setCamera(40, 100);
        EXPECT_EQ(s.player->openFormRing(), r.opens) << r.magic << " " << r.ownsForm;
        EXPECT_EQ(Game::modalActive, r.opens);
        if (!r.opens) continue;
        EXPECT_EQ(s.player->animationId, 34);
        EXPECT_EQ(s.player->timerA, 2000);
        EXPECT_EQ(Game::s_modalType, 1);
        // The centre of the 20 x 40 body box standing at (100, 279), on screen.
        EXPECT_EQ(Game::s_ringCenterX, 100 - 40);
        EXPECT_EQ(Game::s_ringCenterY, 259 - 100);
        EXPECT_NE(s.player->flags & Actor::kFlagFrontLayer, 0);
    }
}

TEST(FormRing, ShowsTheOwnedFormsAndSelectsTheFirst) {
    struct Row {
        std::initializer_list<int32_t> owned;
        int32_t count, selection, slotAngle;
        const char* name;
    } rows[] = {
        {{0, 1, 2}, 3, 0, 120, "form 70"},
        {{1, 2}, 2, 1, 180, "form 14"},
        {{2}, 1, 2, 360, "form 15"},
    };
    for (const Row& r : rows) {
        RingStage s(r.owned);
        ASSERT_TRUE(s.player->openFormRing());
        EXPECT_EQ(Actor::s_ringFormCount, r.count);
        EXPECT_EQ(Actor::s_ringSelection, r.selection);
        EXPECT_EQ(Actor::s_ringSlotAngle, r.slotAngle);
        EXPECT_EQ(Actor::s_ringSelectionSlot, 0);
        EXPECT_EQ(text(Game::dialogText), r.name);
        EXPECT_EQ(Game::s_messageTextY, 215);
    }
}

// Right goes to the previous owned form, left to the next, both wrapping;
// the slot of the selection counts the shown forms before it.
TEST(FormRing, SelectionKeysStepOverFormsNotOwned) {
    struct Row {
        std::initializer_list<int32_t> owned;
        int32_t from, key, to, step, slot;
    } rows[] = {
        {{0, 1, 2}, 1, kRight, 0, 1, 0},
        {{0, 1, 2}, 1, kLeft, 2, -1, 2},
        {{0, 1, 2}, 0, kRight, 2, 1, 2},
        {{0, 1, 2}, 2, kLeft, 0, -1, 0},
        {{0, 2}, 0, kRight, 2, 1, 1},
        {{0, 2}, 0, kLeft, 2, -1, 1},
        {{1}, 1, kLeft, 1, -1, 0},  // one form: the selection stays
        {{1}, 1, kRight, 1, 1, 0},
    };
    for (const Row& r : rows) {
        RingStage s(r.owned);
        ASSERT_TRUE(s.player->openFormRing());
        Actor::s_ringSelection = r.from;
        s.press(r.key);
        EXPECT_EQ(Actor::s_ringSelection, r.to) << r.from << " " << r.key;
        EXPECT_EQ(Actor::s_ringAngleStep, r.step);
        EXPECT_EQ(Actor::s_ringSelectionSlot, r.slot);
        EXPECT_EQ(Actor::s_ringAngle, 0);
        EXPECT_EQ(Game::s_keysPressed, 0);  // the keys are cleared
    }
}

// Fire takes the selection once the ring rests at slot angle times step, or
// at once with a single form; an unusable form keeps the ring open.
TEST(FormRing, ChoiceWaitsForTheRingAndAUsableForm) {
    struct Row {
        std::initializer_list<int32_t> owned;
        bool hanging;
        int32_t selection, angle;
        int32_t chosen;  // -1: nothing chosen, the ring stays open
    } rows[] = {
        {{1}, false, 1, 0, 14},           // one form: no rotation needed
        {{0, 1}, false, 1, 0, -1},        // still rotating
        {{0, 1}, false, 1, 90, -1},
        {{0, 1}, false, 1, 180, 14},      // at rest
        {{0, 1, 2}, false, 0, 120, 70},
        {{0, 1, 2}, true, 0, 120, -1},    // 70 only while not hanging
        {{0, 1, 2}, false, 2, 120, -1},   // 15 only while hanging
        {{0, 1, 2}, true, 2, 120, 15},
        {{0, 1, 2}, true, 1, 120, 14},    // 14 always
    };
    for (const Row& r : rows) {
        RingStage s(r.owned, r.hanging);
        ASSERT_TRUE(s.player->openFormRing());
        Actor::s_ringSelection = r.selection;
        Actor::s_ringAngle = r.angle;
        s.press(kFire);
        EXPECT_EQ(Actor::s_chosenFormType, r.chosen) << r.selection << " angle " << r.angle;
        EXPECT_EQ(Game::s_modalType, r.chosen == -1 ? 1 : 2);
        EXPECT_TRUE(Game::modalActive);
        // The keys are cleared whenever the ring was at rest.
        const bool rest = r.angle == Actor::s_ringSlotAngle || Actor::s_ringFormCount <= 1;
        EXPECT_EQ(Game::s_keysPressed, rest ? 0 : kFire);
    }
}

TEST(FormRing, UsabilityOfTheFormsByHanging) {
    RingStage s({0, 1, 2});
    EXPECT_TRUE(isFormUsable(70));
    EXPECT_TRUE(isFormUsable(14));
    EXPECT_FALSE(isFormUsable(15));
    s.player->isHeld = true;
    EXPECT_FALSE(isFormUsable(70));
    EXPECT_TRUE(isFormUsable(15));
    Actor::s_formOwned[1] = 0;
    EXPECT_FALSE(isFormUsable(14));
    buildFormRing(true);
    EXPECT_EQ(Actor::s_ringFormCount, 2);
    EXPECT_EQ(Actor::s_ringUsableCount, 1);  // 15 only: 70 is not usable while hanging
}

TEST(FormRing, ChoosingRemovesTheRingEffectOfTheTransformationPoint) {
    RingStage s({1});
    Ref<Actor> point = s.level.create(71, 1, 0, 120, 279);
    Ref<Actor> ringEffect = s.level.create(39, 17, 9, 120, 259);
    point->child4 = ringEffect;
    s.player->child5 = point;
    ASSERT_TRUE(s.player->openFormRing());
    s.press(kFire);
    EXPECT_EQ(point->work4, 12);
    EXPECT_TRUE(point->child4.isNull());
    bool inTable = false;
    for (int32_t i = 0; i < Game::actorCount; ++i) inTable = inTable || Game::actors[i] == ringEffect;
    EXPECT_FALSE(inTable);
}

TEST(FormRing, RightSoftkeyCancels) {
    struct Row {
        bool onGround;
        int32_t anim;
    } rows[] = {{true, 1}, {false, 7}};
    for (const Row& r : rows) {
        RingStage s({1});
        ASSERT_TRUE(s.player->openFormRing());
        s.player->onGround = r.onGround;
        s.player->child5 = s.player;  // any transformation point
        s.press(kRightSoftkey);
        EXPECT_EQ(s.player->animationId, r.anim);
        EXPECT_FALSE(Game::modalActive);
        EXPECT_TRUE(s.player->child5.isNull());
        EXPECT_EQ(Actor::s_chosenFormType, -1);
    }
}

TEST(FormRing, TheChosenFormIsTakenAfterTheBurst) {
    struct Row {
        int32_t form, anim, barOffset;
    } rows[] = {{14, 0, 75}, {15, 3, 25}, {70, 0, 37}};
    for (const Row& r : rows) {
        RingStage s({0, 1, 2}, r.form == 15);
        ASSERT_TRUE(s.player->openFormRing());
        Actor::s_ringSelection = r.form == 70 ? 0 : (r.form == 14 ? 1 : 2);
        Actor::s_ringAngle = 120;
        s.press(kFire);
        ASSERT_EQ(Actor::s_chosenFormType, r.form);
        s.player->applyChosenForm();
        EXPECT_EQ(s.player->state, 1);
        EXPECT_EQ(s.player->animationId, r.anim);
        EXPECT_EQ(Actor::s_healthBarOffsetY, r.barOffset);
        EXPECT_FALSE(Game::modalActive);
        // The transformation puff 25 px above the player.
        const Ref<Actor>& puff = Game::actors[Game::actorCount - 1];
        EXPECT_EQ(puff->type, 39);
        EXPECT_EQ(puff->animationId, 7);
        EXPECT_EQ(puff->positionY, s.player->positionY - 25);
    }
}

// The form of type 70 (sprite 43) chosen at the ring, taken after the burst.
void chooseFormOfType70(RingStage& s) {
    ASSERT_TRUE(s.player->openFormRing());
    s.press(kFire);
    ASSERT_EQ(Actor::s_chosenFormType, 70);
    s.player->applyChosenForm();
}

// A level that names no actor of the form's type has not loaded its sprite:
// the form is refused with a log line and the player stands as after a
// cancel, on the floor, in its own form, with no transformation puff.
TEST(FormRing, AFormWhoseSpriteIsNotLoadedIsRefused) {
    RingStage s({0});
    Game::s_frameSheets[43] = nullptr;
    Ref<Actor> point = s.level.create(71, 1, 0, 100, 279);
    s.player->child5 = point;
    ASSERT_NO_FATAL_FAILURE(chooseFormOfType70(s));
    EXPECT_EQ(s.player->state, 0);
    EXPECT_EQ(s.player->animationId, 1);
    EXPECT_FALSE(Game::modalActive);
    EXPECT_TRUE(s.player->child5.isNull());
    EXPECT_EQ(countOfType(39), 0);
    const std::vector<std::string> log = fakeHost().logLines;
    s.level.tick(50);
    EXPECT_EQ(s.player->state, 0);
    EXPECT_EQ(s.player->positionX, 100);
    EXPECT_EQ(s.player->positionY, 279);
    const Arr<int32_t> body = s.player->collisionBounds;
    EXPECT_EQ((std::vector<int32_t>{body[0], body[1], body[2], body[3]}), (std::vector<int32_t>{90, 239, 110, 279}));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "player form of type 70 not taken: sprite 43 is not loaded");
}

// The ring's animation (34) belongs to the player's own sheet: a form sheet
// with fewer animations still takes the form, its body box built from the
// form's first animation (a 30 x 60 body here), and plays on.
TEST(FormRing, AFormSheetWithoutTheRingAnimationTakesTheForm) {
    RingStage s({0});
    Game::s_frameSheets[43] = uniformBodySheet(20, 30, 60);
    ASSERT_NO_FATAL_FAILURE(chooseFormOfType70(s));
    EXPECT_EQ(s.player->state, 1);
    EXPECT_EQ(s.player->animationId, 0);
    EXPECT_EQ(Actor::s_healthBarOffsetY, 37);
    const Arr<int32_t> body = s.player->collisionBounds;
    EXPECT_EQ((std::vector<int32_t>{body[0], body[1], body[2], body[3]}), (std::vector<int32_t>{85, 219, 115, 279}));
    EXPECT_EQ(countOfType(39), 1);  // the transformation puff
    s.level.tick(50);
    EXPECT_EQ(s.player->state, 1);
    EXPECT_EQ(s.player->animationId, 0);
    EXPECT_EQ(s.player->positionY, 279);
}

// A turn of the ring takes four painted frames, a quarter of the slot angle
// each, and stops at the slot angle in its direction.
TEST(FormRing, TurningTakesFourFrames) {
    struct Row {
        std::initializer_list<int32_t> owned;
        int32_t key;
        std::vector<int32_t> angles;
    } rows[] = {
        {{0, 1, 2}, kRight, {30, 60, 90, 120, 120}},
        {{0, 1, 2}, kLeft, {-30, -60, -90, -120, -120}},
        {{0, 1}, kRight, {45, 90, 135, 180, 180}},
        {{1}, kRight, {0, 0}},  // one form: no turn
    };
    for (const Row& r : rows) {
        RingStage s(r.owned);
        ASSERT_TRUE(s.player->openFormRing());
        s.press(r.key);
        std::vector<int32_t> seen;
        for (size_t i = 0; i < r.angles.size(); ++i) {
            stepFormRingRotation();
            seen.push_back(Actor::s_ringAngle);
        }
        EXPECT_EQ(seen, r.angles) << r.key;
    }
}

}  // namespace
}  // namespace dkv::test
