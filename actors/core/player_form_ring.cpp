// The magic-form ring: opening it on the player, the selection and choice
// keys while it is open, and the transformation once the burst that follows
// a choice has played.
#include "actors/core/player_form_ring.h"

#include "actors/core/actor.h"
#include "actors/core/player_forms.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/modal_events.h"
#include "game/world/text_banks.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

constexpr int32_t kKeysRight = 0x2040;
constexpr int32_t kKeysLeft = 0x1010;
constexpr int32_t kKeysChoose = 0x50020;
constexpr int32_t kKeyCancel = 0x20000;
constexpr int32_t kRingOpenMs = 2000;
constexpr int32_t kRingMessageY = 215;

// Index of a form's actor type in the form tables (70, 14, 15); other types
// read the first entry.
int32_t formIndexOf(int32_t type) {
    switch (type) {
        case 14: return 1;
        case 15: return 2;
        default: return 0;
    }
}

// The next owned form from `from` in steps of `step` (wrapping over the three
// forms); `from` itself when no other form is owned.
int32_t nextOwnedForm(int32_t from, int32_t step) {
    int32_t i = from;
    for (int32_t k = 0; k < 3; ++k) {
        i = irem(iadd(iadd(i, step), 3), 3);
        if (Actor::s_formOwned[i] != 0) return i;
    }
    return from;
}

// Closes the ring without a form: the player leaves the ring's pose for
// standing (or falling) and forgets the transformation point.
void closeRingWithoutForm(Actor& p) {
    p.setAnimNow(p.onGround || Actor::s_playerPlatform ? 1 : 7);
    endModal();
    p.child5 = nullptr;
    clearKeys();
}

}  // namespace

bool isFormUsable(int32_t type) {
    const bool owned = Actor::s_formOwned[formIndexOf(type)] != 0;
    Ref<Actor> p = Game::player;
    p.checked();
    if (type == 15) return owned && p->isHeld;
    if (type == 70) return owned && !p->isHeld;
    return owned;
}

void buildFormRing(bool selectFirst) {
    int32_t count = 0;
    bool selected = false;
    Actor::s_ringSelectionSlot = 0;
    Actor::s_ringAngle = 0;
    Actor::s_ringUsableCount = 0;
    for (int32_t i = 0; i < 3; ++i) {
        if (Actor::s_formOwned[i] == 0) continue;
        count = iadd(count, 1);
        if (isFormUsable(Actor::s_formTypes[i])) Actor::s_ringUsableCount = iadd(Actor::s_ringUsableCount, 1);
        if (selectFirst) {
            if (!selected) {
                Actor::s_ringSelection = i;
                selected = true;
            }
        } else if (i < Actor::s_ringSelection) {
            Actor::s_ringSelectionSlot = iadd(Actor::s_ringSelectionSlot, 1);
        }
    }
    Actor::s_ringFormCount = count;
    if (count == 0) return;
    Actor::s_ringSlotAngle = idiv(360, count);
    Game::dialogText = getText(0, Actor::s_formNameTexts[Actor::s_ringSelection]);
    Game::s_messageTextY = kRingMessageY;
    Actor::s_ringAngleStep = 1;
}

bool Actor::openFormRing() {
    if (Game::magic <= 0) return false;
    buildFormRing(true);
    if (s_ringFormCount <= 0) return false;
    setAnimNow(34);
    clearKeys();
    timerA = kRingOpenMs;
    startModal(1);
    Game::s_effectCounter = 0;
    const Arr<int32_t> box = updateCollisionBounds();
    Game::s_ringCenterX = isub(idiv(iadd(box[0], box[2]), 2), Game::cameraX);
    Game::s_ringCenterY = isub(idiv(iadd(box[1], box[3]), 2), Game::cameraY);
    flags |= kFlagFrontLayer;
    return true;
}

void Actor::handleFormRingInput() {
    if (isKeyPressed(kKeysRight)) {
        s_ringSelection = nextOwnedForm(s_ringSelection, -1);
        buildFormRing(false);
        s_ringAngleStep = 1;
        clearKeys();
    } else if (isKeyPressed(kKeysLeft)) {
        s_ringSelection = nextOwnedForm(s_ringSelection, 1);
        buildFormRing(false);
        s_ringAngleStep = -1;
        clearKeys();
    } else if (isKeyPressed(kKeysChoose)) {
        // A choice is taken only once the ring has come to rest.
        if (imul(s_ringSlotAngle, s_ringAngleStep) == s_ringAngle || s_ringFormCount <= 1) {
            const int32_t type = s_formTypes[s_ringSelection];
            if (isFormUsable(type)) {
                s_chosenFormType = type;
                endModal();
                startModal(2);
                Ref<Actor> point = child5;
                if (point) {
                    point->work4 = 12;
                    Ref<Actor> ringEffect = point->child4;
                    if (ringEffect) removeActor(ringEffect);
                    point->child4 = nullptr;
                }
            }
            clearKeys();
        }
    }
    if (isKeyPressed(kKeyCancel)) closeRingWithoutForm(*this);
}

void Actor::applyChosenForm() {
    setPlayerState(1);
    if (state != 1) {
        // The level cannot show the form (setPlayerState said why): the
        // player stays as it was, as after a cancel.
        closeRingWithoutForm(*this);
        return;
    }
    transformationPuff(*this);
    endModal();
}

}  // namespace dkv
