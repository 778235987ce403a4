// Objects the player works with a weapon or by walking through, and what
// they drive: the timed weapon switch (type 89), the rotating seal (type 88),
// the cut-rope weight (type 53), the sliding door (type 31), the passage
// (type 59) and the form station (type 71). Lamps are in lamps.cpp.
#include "actors/core/actor.h"
#include "actors/types/lamps.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_passes.h"
#include "game/world/actor_tables.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

// Steps of the passage's walk out of its exit: far more than any box is
// wide, so a walk that cannot leave the exit ends.
constexpr int32_t kMaxPassageSteps = 4096;

// variantCode 0 uses animations 25, 26 and 27 for idle, on and ending; any other variant uses 28,
// 29 and 30.
int32_t switchIdleAnim(const Actor& a) { return a.variantCode == 0 ? 25 : 28; }
int32_t switchOnAnim(const Actor& a) { return a.variantCode == 0 ? 26 : 29; }
int32_t switchEndingAnim(const Actor& a) { return a.variantCode == 0 ? 27 : 30; }

// The watched actor counts as on in state 102 or 105; a missing one never does.
bool isSwitchOnWhileWatched(const Ref<Actor>& watched) {
    return watched && (watched->state == 102 || watched->state == 105);
}

// Moves the player 1 px at a time by (dx, dy) while its box overlaps the
// exit's, rebuilding the box after each step.
void walkOutOfExit(Actor& player, const Arr<int32_t>& exitBox, int32_t dx, int32_t dy) {
    // The box is tested before each step, so a player already clear of the exit does not move; the
    // bound ends a walk that never clears it.
    for (int32_t step = 0; step < kMaxPassageSteps; ++step) {
        const Arr<int32_t> box = player.updateCollisionBounds();
        if (!Actor::rectsOverlap(box, exitBox)) return;
        player.positionX = iadd(player.positionX, dx);
        player.positionY = iadd(player.positionY, dy);
    }
    // Reached only when the bound runs out, since the loop's last step moved the player after its
    // box was built.
    player.updateCollisionBounds();
}

}  // namespace

bool enterStateType89(Actor& a, int32_t newState) {
    if (newState == 101) a.setAnim(switchOnAnim(a));
    else if (newState == 102) a.setAnim(switchIdleAnim(a));
    return true;
}

void Actor::updateType89() {
    Ref<Actor> self(kShare, this);
    // The actor named by work2 is looked up every tick; in mode 1 it decides whether the switch
    // keeps counting.
    const Ref<Actor> watched = findLinkedUid(work2);
    tickTimerA();
    switch (state) {
        case 0:
            if ((animationId == 27 || animationId == 30) && isAnimEnded()) setAnim(switchIdleAnim(*this));
            if (testWeaponHit(0, collisionBounds)) {
                setStateNow(101);
                timerA = work4;
            }
            break;
        case 101: {
            // Another hit while on restarts the run from work4 and the on animation.
            if (testWeaponHit(0, collisionBounds)) {
                setAnim(switchOnAnim(*this));
                timerA = work4;
                break;
            }
            // A work4 of -1 keeps the switch on with no countdown.
            if (work4 == -1) break;
            const bool timed = mode == 0 || (mode == 1 && isSwitchOnWhileWatched(watched));
            // Mode 0 always counts down and mode 1 only while the watched actor is on; any other
            // case drops to state 0 with the ending animation. In the last 1000 the ending
            // animation shows, and before that the on animation loops: with work4 5000 that is
            // 4000 looping, then 1000 ending, then state 102.
            if (!timed) {
                state = 0;
                setAnim(switchEndingAnim(*this));
            } else if (timerA <= 0) {
                setStateNow(102);
            } else if (timerA <= 1000) {
                setAnim(switchEndingAnim(*this));
            } else if (isAnimEnded()) {
                setAnimForced(switchOnAnim(*this), true);
            }
            break;
        }
        case 102:
            // State 102 waits out the idle animation set on entry, then returns to 0.
            if (isAnimEnded()) {
                setAnim(switchIdleAnim(*this));
                state = 0;
            }
            break;
        default: break;
    }
}

void Actor::updateType88() {
    switch (state) {
        case 0: {
            // In state 0, mode is the seal's resting animation, 27 to 30; the release animations
            // 44 to 47 hand back to it when they end.
            if (animationId >= 44 && animationId <= 47 && isAnimEnded()) setAnim(mode);
            if (variantCode == 35) {
                tickTimerB();
                if (timerB <= 0) {
                    timerB = 1000;
                    // Variant 35 turns by itself every 1000: 27, 28, 29, 30, then back to 27.
                    mode = mode >= 30 ? 27 : iadd(mode, 1);
                    setAnim(mode);
                }
            }
            const Ref<Actor> player = Game::player;
            // Only weapon 0 against a seal at rest in 27 to 30 starts its turn animation, mode +
            // 9, that is 36 to 39.
            if (player && mode >= 27 && mode <= 30 && s_currentWeapon == 0 &&
                rectsOverlap(player->attackBounds, collisionBounds)) {
                setAnim(iadd(mode, 9));
                attachEffectAnim35(nullptr);
            }
            break;
        }
        case 101:
            tickTimerA();
            // The turn animation is followed by mode + 13 (40 to 43); when timerA runs out, mode +
            // 17 (44 to 47) plays, and state 0 replaces it with mode once it ends.
            if (animationId >= 36 && animationId <= 39 && isAnimEnded()) setAnim(iadd(mode, 13));
            if (timerA <= 0) {
                state = 0;
                if (animationId > 35) setAnim(iadd(mode, 17));
            }
            break;
        default: break;
    }
}

void Actor::updateType53() {
    // A linkUid of -2 means no link; otherwise the linked actor is attached whenever nothing is.
    if (linkUid != -2 && !attachedActor) attachActor(findLinkedUid(linkUid));
    const Ref<Actor> player = Game::player;
    switch (state) {
        case 0:
            setScratchRect(0);
            if (player && rectsOverlap(player->attackBounds, s_scratchRect)) state = 101;
            break;
        case 101: {
            accelY = 320;
            const Ref<Actor> target = attachedActor;
            // The weight falls under accelY 320 until it overlaps its target, then goes to 102
            // whatever the target's type; only types 38 and 9 react to it.
            if (!target || !rectsOverlap(collisionBounds, target->collisionBounds)) break;
            state = 102;
            if (target->type == 38) {
                target->state = 100;
                target->setAnim(2);
                target->timerA = 3500;
                if (target->attachedActor) setShadeRectKindChecked(target->attachedActor->timerB, 1);
                target->rememberActor();
                target->flags &= ~kFlagAttached;
            } else if (target->type == 9) {
                target->setStateNow(112);
            }
            break;
        }
        case 102:
            stopMotion();
            positionY = work5;
            attachActor(nullptr);
            break;
        default: break;
    }
}

void Actor::updateType31() {
    if (!child3 && childUid3 >= 0) child3 = findLinkedUid(childUid3);
    if (!child4 && childUid4 >= 0) child4 = findLinkedUid(childUid4);
    switch (state) {
        case 0:
            // A door without its first opener stays closed.
            if (child3 && child3->state == 101 && (!child4 || child4->state == 101)) state = 102;
            break;
        case 102:
            solid = true;
            flagP = true;
            blockTilesToZoneEdge(mode);
            // leftBound is the travel left, spent 4 per tick: mode 1 moves left, the other modes
            // below 4 move right, mode 4 moves up and higher modes move down.
            if (leftBound > 0) {
                leftBound = isub(leftBound, 4);
                if (mode == 1) velocityX = -1024;
                else if (mode < 4) velocityX = 1024;
                else if (mode == 4) velocityY = -1024;
                else velocityY = 1024;
            } else {
                // The travel is used up (a travel that is not a multiple of
                // 4 ends at the first step past 0).
                leftBound = 0;
                stopMotion();
                state = 105;
            }
            break;
        case 103:
            stopMotion();
            if (zoneBounds) setRectTiles(zoneBounds, true);
            break;
        case 104:
            stopMotion();
            blockTilesToZoneEdge(mode);
            break;
        case 105:
            // The door closes once either opener leaves state 101.
            if ((child3 && child3->state != 101) || (child4 && child4->state != 101)) state = 106;
            break;
        case 106: {
            bool moved;
            if (mode < 4) {
                moved = positionX != work2;
                positionX = work2;
            } else {
                moved = positionY != work5;
                positionY = work5;
            }
            // A door that was away from its home (work2 or work5) gets a new travel of variantCode
            // * 20; one already home keeps its leftBound.
            if (moved) leftBound = imul(variantCode, 20);
            state = 107;
            blockTilesToZoneEdge(mode);
            break;
        }
        case 107:
            state = 0;
            solid = false;
            break;
        default: break;
    }
}

void Actor::updateType59() {
    if (!child0 && linkUid >= 0) child0 = findLinkedUid(linkUid);
    const Ref<Actor> player = Game::player;
    const Ref<Actor> exit = child0;
    if (!player || !exit || !rectsOverlap(player->collisionBounds, collisionBounds)) return;
    const Arr<int32_t> exitBox = exit->updateCollisionBounds();
    const Arr<int32_t> ownBox = collisionBounds;
    if (!exitBox) return;
    // timerA holds the direction: 1 and 2 need the player facing and moving left or right, while 4
    // and 8 need upward or downward velocity; any other value does nothing.
    switch (timerA) {
        case 1:
            if (!player->facingLeft || player->velocityX >= 0) return;
            player->positionX = exit->positionX;
            walkOutOfExit(*player, exitBox, -1, 0);
            snapPlayerToSlope();  // the height in the passage, mapped onto the exit
            break;
        case 2:
            if (player->facingLeft || player->velocityX < 1) return;
            player->positionX = exit->positionX;
            walkOutOfExit(*player, exitBox, 1, 0);
            snapPlayerToSlope();  // the height in the passage, mapped onto the exit
            break;
        case 4:
            if (player->velocityY >= 0) return;
            // The offset into the passage box carries over: with an own left edge of 100, a player
            // x of 130 and an exit left edge of 500, the player lands at x 530, on the exit box's
            // bottom edge.
            player->positionX = iadd(exitBox[0], isub(player->positionX, ownBox[0]));
            player->positionY = exitBox[3];
            walkOutOfExit(*player, exitBox, 0, -1);
            break;
        case 8:
            if (player->velocityY < 1) return;
            player->positionX = iadd(exitBox[0], isub(player->positionX, ownBox[0]));
            player->positionY = exitBox[3];
            walkOutOfExit(*player, exitBox, 0, 1);
            break;
        default: return;
    }
    // After a crossing the player is let go and the scroll and camera zones are reset; zone actors
    // are refreshed unless the focus has already changed.
    player->isHeld = false;
    player->holder = nullptr;
    Game::s_scrollZoneActive = false;
    Game::s_cameraZoneId = -1;
    if (!Game::s_focusChanged) updateZoneActors();
}

void Actor::updateType71() {
    if (variantCode != 1) return;
    Ref<Actor> self(kShare, this);
    const Ref<Actor> player = Game::player;
    if (!player) return;
    const Arr<int8_t>& owned = s_formOwned;
    // The prompt needs at least one of forms 0, 1 and 2 owned, and it is withheld while the
    // player, out of state 0, is in form 14 holding child2.
    const bool ownsForm = owned[1] == 1 || owned[0] == 1 || owned[2] == 1;
    const bool holdingInForm14 = player->state != 0 && s_chosenFormType == 14 && player->child2;
    if (rectsOverlap(player->collisionBounds, collisionBounds) && !holdingInForm14) {
        if (!child4 && work4 <= 0 && ownsForm) {
            child4 = createActor(21, 16, 25, 0, -100, 0, false);
            s_lastCreated = nullptr;
        }
        // With the prompt up, the key returns a transformed player to state 0 and starts a
        // cooldown of 12; otherwise it opens the form ring and, when that succeeds, records the
        // station in the player's child5.
        if (isKeyPressed(0x10020) && child4) {
            if (player->state != 0) {
                player->setPlayerState(0);
                removeActor(child4);
                child4 = nullptr;
                work4 = 12;
            } else if (player->openFormRing()) {
                player->child5 = self;
            }
        }
    } else if (child4) {
        removeActor(child4);
        child4 = nullptr;
    }
    // The cooldown drops every other stateFrame outside modal screens, so 12 lasts 24 frames.
    if (!Game::modalActive && (Game::stateFrame & 1) == 0 && work4 > 0) work4 = isub(work4, 1);
}

}  // namespace dkv
