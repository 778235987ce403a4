// Trigger zones and event objects: the multi-purpose trigger (type 20, its
// sub-kind is its animation), the presence flag (type 41), the auto-scroll
// starter (type 69), the wind zone (type 91) and the one-time hint (type 96).
#include "actors/core/actor.h"
#include "actors/types/shared_steps.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/cinematics.h"
#include "game/world/modal_events.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "sprites/frame_sheet.h"

namespace dkv {
namespace {

// Whether text `index` of bank `bank` is loaded. A bank number past the
// table (a trigger's bank bits can select one), a bank that is not loaded or
// an index past its texts has no text to show.
bool hasText(int32_t bank, int32_t index) {
    const Arr<Arr<Ref<String>>>& banks = Game::s_texts;
    if (!banks || bank < 0 || bank >= banks->length) return false;
    const Arr<Ref<String>> texts = banks[bank];
    return texts && index >= 0 && index < texts->length && texts[index];
}

// Animation 0: a text as a speaker dialog at the player (text banks with bit
// 0x20) or in the message box.
void showTriggerMessage(Actor& a) {
    const Ref<Actor> player = Game::player;
    if ((a.timerA & 0x20) != 0) {
        a.timerA |= 15;
        if (!hasText(a.timerA, a.timerB)) return;
        Game::dialogText = Game::s_texts[a.timerA][a.timerB];
        const Ref<FrameSheet> font = Game::s_font;
        if (font) font->WrapText(Game::dialogText, 175);
        Game::s_dialogFirstLine = 0;
        Game::s_beamFrame = 0;
        Game::s_speakerIndex = 0;
        Game::s_dialogStyle = 1;
        Game::s_dialogAnchorX = isub(player->positionX, Game::cameraX);
        Game::s_dialogAnchorY = isub(player->positionY, Game::cameraY);
        startModal(5);
    } else if (hasText(a.timerA, a.timerB)) {
        Actor::showMessage(a.timerA, a.timerB, true);
    }
}

void runSlowMotionTrigger(Actor& a, const Ref<Actor>& self) {
    if (Actor::s_slowMotion) {
        a.work0 = isub(a.work0, 1);
        if (a.work0 <= 0) {
            Actor::s_slowMotion = false;
            Actor::s_slowMotionMode = -1;
            a.flags |= Actor::kFlagDisabled;
            removeActor(self);
        }
    } else if (playerTouches(a.collisionBounds)) {
        Actor::s_slowMotion = true;
        Actor::s_slowMotionMode = 0;
        Actor::s_slowMotionDivisor = a.timerB < 1 ? 1 : a.timerB;
        Actor::s_slowMotionPhase = -1;
        a.work0 = idiv(a.timerA, 50);
    }
}

void runLevelExit(Actor& a) {
    if (Game::levelIndex == 4) {
        // Level 4 waits: the first test comes on the 50th update.
        if (a.timerA == 0) {
            a.timerA = 49;
            return;
        }
        if (a.timerA != 1) {
            a.timerA = isub(a.timerA, 1);
            return;
        }
    }
    const Ref<Actor> player = Game::player;
    if (!player || player->animationId == 12) return;
    if (playerTouches(a.collisionBounds)) setGameState(15);
}

void runScrollLock(Actor& a) {
    Actor::s_farLayerOn = false;
    const Arr<int32_t> box = a.collisionBounds;
    const Ref<Actor> player = Game::player;
    if (!box || !player) return;
    const Arr<int32_t>& lock = Actor::s_scratchRect;
    lock[0] = box[0];
    lock[1] = box[1];
    lock[2] = iadd(box[0], 240);
    lock[3] = box[3];
    if (!Actor::rectsOverlap(player->collisionBounds, lock)) {
        Actor::s_farLayerScroll = 0;
        a.flags &= ~Actor::kFlagAlwaysActive;
        return;
    }
    Actor::s_autoScrollSpeed = 0;
    a.flags |= Actor::kFlagAlwaysActive;
    Actor::s_farLayerOn = true;
    if (player->animationId == 37) {
        player->setAnimNow(1);
        Game::s_letterboxHeight = 160;
        Game::s_letterboxTarget = 0;
        Actor::s_cinematicUpdateActor = Ref<Actor>(kShare, &a);
    }
    Actor::s_farLayerScroll = iadd(Actor::s_farLayerScroll, a.timerA);
    Game::cameraX = box[0];
    Game::viewBounds[0] = Game::cameraX;
    Game::viewBounds[2] = iadd(Game::cameraX, 240);
    exportWideCameraBounds();
    Game::s_cameraTargetX = Game::cameraX;
    const int32_t low = iadd(lock[0], 10);
    const int32_t high = isub(Game::viewBounds[2], 10);
    if (player->positionX < low) player->positionX = low;
    if (player->positionX > high) player->positionX = high;
}

// Animations 13 and 14: when the camera has reached the hand-over actor
// (child3), the scroll zone named by timerA ends and the camera jumps there.
// Both are looked up on the first update only (flagAe marks it done): an
// actor missing then stays missing.
void runCameraHandOver(Actor& a, const Ref<Actor>& self) {
    if (!a.flagAe) {
        a.flagAe = true;
        if (a.timerA != -1) a.child0 = findLinkedUid(a.timerA);
        if (a.timerB != -1) a.child3 = findLinkedUid(a.timerB);
    }
    const Ref<Actor> next = a.child3;
    if (!next) return;
    const bool horizontal = a.animationId == 13;
    if (horizontal) {
        if (Game::cameraX < next->positionX) return;
    } else {
        if (next->positionY < Game::cameraY) return;
        // With no zone there is nothing to unlink (a null would match every
        // crusher that has not found its zone yet).
        const Ref<Actor> zone = a.child0;
        for (int32_t i = 0; zone && i < Game::s_paintListCount; ++i) {
            const Ref<Actor> p = Game::s_paintList[i];
            if (!p || p->type != 78 || (p->flags & Actor::kFlagDormant) != 0) continue;
            if (p->child0 == zone) {
                p->child0 = nullptr;
                p->linkUid = -1;
            }
        }
    }
    const Ref<Actor> zone = a.child0;
    if (zone) zone->detachAndRemove();
    if (horizontal) {
        Game::cameraX = next->positionX;
        Game::s_cameraTargetX = next->positionX;
    } else {
        Game::cameraY = next->positionY;
        Game::s_cameraTargetY = next->positionY;
    }
    next->flags &= ~Actor::kFlagDisabled;
    next->update();
    removeActor(self);
}

void runRelease(Actor& a, const Ref<Actor>& self) {
    if (!a.child0 && a.timerA != -1) a.child0 = findLinkedUid(a.timerA);
    const Arr<int32_t> box = a.collisionBounds;
    if (!box || box[2] < iadd(Game::cameraX, 240)) return;
    const Ref<Actor> zone = a.child0;
    if (zone) zone->detachAndRemove();
    a.child0 = nullptr;
    removeActor(self);
}

}  // namespace

void Actor::updateType20() {
    Ref<Actor> self(kShare, this);  // most triggers leave after acting
    switch (animationId) {
        case 0:
            if (!playerTouches(collisionBounds)) return;
            showTriggerMessage(*this);
            removeActor(self);
            break;
        case 3: runSlowMotionTrigger(*this, self); break;
        case 4: runLevelExit(*this); break;
        case 5: runScrollLock(*this); break;
        case 8:
            if (!playerTouches(collisionBounds)) return;
            // A cinematic the level does not hold cannot start: the trigger
            // leaves instead of failing on every tick.
            if (findCinematicIndex(timerA) < 0) removeActor(self);
            else startCinematicAndRemove(timerA, timerB);
            break;
        case 10: setGameState(12); break;
        case 13:
        case 14: runCameraHandOver(*this, self); break;
        case 15: runRelease(*this, self); break;
        default: break;
    }
}

void Actor::updateType41() {
    updateCollisionBounds();
    if (playerTouches(collisionBounds)) flags |= kFlagFrontLayer;
    else flags &= ~kFlagFrontLayer;
}

void Actor::updateType69() {
    const Ref<Actor> player = Game::player;
    if (!player) return;
    if (state == 100) {
        positionX = player->positionX;
        positionY = player->positionY;
        return;
    }
    if (state != 0) return;
    Ref<Actor> self(kShare, this);
    if (animationId == 1) Game::s_specialActor1 = self;
    else Game::s_specialActor2 = self;
    if (!playerTouches(collisionBounds) || javaAbs(isub(player->positionX, positionX)) > 40) return;
    player->setPlayerState(2);
    player->setAnim(1);
    s_autoScrollOn = true;
    const Ref<Actor> first = Game::s_specialActor1;
    const Ref<Actor> second = Game::s_specialActor2;
    if (first) first->setStateNow(100);
    if (second) second->setStateNow(100);
    player->positionX = positionX;
    player->positionY = positionY;
}

void Actor::updateType91() {
    const Ref<Actor> player = Game::player;
    if (!player) return;
    const Arr<int32_t>& pbox = player->collisionBounds;
    const bool inside = zoneBounds && (rectsOverlap(pbox, zoneBounds) || rectContains(zoneBounds, pbox));
    const int32_t b = state != 0 ? 1 : 0;
    if (inside) {
        switch (mode) {
            case 59:
                player->rightBound = b;
                player->accelX = iadd(player->accelX, imul(204, b));
                break;
            case 60:
                player->rightBound = ineg(b);
                player->accelX = isub(player->accelX, imul(204, b));
                break;
            case 61:
                player->leftBound = ineg(b);
                player->accelY = iadd(player->accelY, imul(1024, b));
                break;
            case 62:
                player->leftBound = b;
                player->accelY = isub(player->accelY, imul(1024, b));
                break;
            default: break;
        }
    }
    if (state == 0) {
        tickTimerA();
        if (timerA <= 0) {
            state = 101;
            flags &= ~(kFlagAnimStopped | kFlagHidden);
            frameIndex = 0;
            frameTime = 0;
        }
    } else if (state == 101 && isAnimEnded()) {
        state = 0;
        timerA = work1;
        flags |= kFlagAnimStopped | kFlagHidden;
    }
    if (state != 101 || !inside) return;
    // A gust: the player's speed is limited.
    if (javaAbs(player->velocityX) > 1024) {
        player->velocityX = player->velocityX < 0 ? -1024 : 1024;
        if ((player->accelX < 0) != (player->velocityX < 0) && player->accelX != 0) player->accelX = 0;
    }
    if (javaAbs(player->velocityY) > 768) player->velocityY = player->velocityY < 0 ? -768 : 768;
}

void Actor::updateType96() {
    if (animationId != 0 || !isAnimEnded()) return;
    Ref<Actor> self(kShare, this);
    if (!s_shownText69 && s_shownText56) {
        if (hasText(0, 69)) showMessage(0, 69, true);
        s_shownText69 = true;
    }
    removeActor(self);
}

}  // namespace dkv
