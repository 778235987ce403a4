// The player against other actors outside of combat: pushing solid actors
// (and being pushed by them), the slash overlay that follows the attack
// animations, and steering a boss part in player state 3.
#include "actors/core/actor.h"
#include "actors/core/player_control.h"
#include "actors/core/player_forms.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"
#include "sprites/frame_sheet.h"
#include <algorithm>

namespace dkv {

namespace {

// The companion actor serves as an overlay that replays the player's slash animations from the
// weapon's sheet and is hidden when it ends. checkInteractables refreshes the player's box and
// calls interactWith for every solid, non-dormant actor, in two passes. That call resolves
// horizontal overlap by pushing the other actor, backing the player off, or undoing both actors'
// motion, and marks the contact side in flagS or flagR. updatePlayerState3 steers boss part 0 with
// up and down, pins the player to it, and lets every part claim one touched vulnerable actor per
// call through findTouchedActor.
bool isSlashAnim(int32_t a) {
    return (a >= 16 && a <= 23) || a == 26 || a == 27 || a == 28 || a == 30 || a == 31 || a == 39 || a == 42;
}

bool isGoneState(int32_t s) { return s >= 5 && s <= 7; }

}  // namespace

void Actor::updateSlashOverlay(int32_t anim, int32_t frame, int32_t time) {
    const Ref<Actor> overlay = Game::s_companion;
    if (!overlay) return;
    if (isSlashAnim(anim)) {
        // On the first tick of a slash animation, the overlay takes sheet 21 for weapon 0 or 17
        // otherwise, and animation anim - 16 (18 gives 2). For weapon 0, animations 39 and 42 map
        // to 8 and 9. The pending animation is cleared so the new one applies at once.
        if (frame == 0 && time == 0) {
            overlay->sprite = Game::s_frameSheets[s_currentWeapon == 0 ? 21 : 17];
            int32_t overlayAnim = isub(anim, 16);
            if (s_currentWeapon == 0 && anim == 39) overlayAnim = 8;
            if (s_currentWeapon == 0 && anim == 42) overlayAnim = 9;
            overlay->animationId = overlayAnim;
            overlay->pendingAnimationId = -1;
            placeAtPlayer(overlay);
        } else if (overlay->isAnimEnded()) {
            killActor(overlay);
        }
    }
    // Outside slash animations too, a visible overlay is hidden and marked dormant once its
    // animation ends.
    if ((overlay->flags & kFlagHidden) == 0 && overlay->isAnimEnded()) killActor(overlay);
}

void Actor::checkInteractables() {
    updateCollisionBounds();
    s_sideContact = false;
    const Arr<Ref<Actor>>& list = Game::s_updateList;
    // Types 37 and 80 are resolved in a first pass so their pushes apply before any other solid
    // actor's. The second pass also skips the player and actors in states 5 to 7.
    for (int32_t i = isub(Game::s_updateListCount, 1); i >= 0; --i) {
        const Ref<Actor> a = list[i];
        if (!a || (a->type != 37 && a->type != 80)) continue;
        if ((a->flags & kFlagDormant) != 0 || !a->solid) continue;
        // 9 is the most either actor is pushed per call.
        interactWith(a, 9);
    }
    for (int32_t i = isub(Game::s_updateListCount, 1); i >= 0; --i) {
        const Ref<Actor> a = list[i];
        if (!a || a.get() == this || a->type == 37 || a->type == 80) continue;
        if ((a->flags & kFlagDormant) != 0 || !a->solid || isGoneState(a->state)) continue;
        interactWith(a, 9);
    }
}

void Actor::interactWith(const Ref<Actor>& other, int32_t n) {
    Actor& b = *other;
    b.updateCollisionBounds();
    const Arr<int32_t>& ab = collisionBounds;
    const Arr<int32_t>& bb = b.collisionBounds;
    // Only a player whose position y lies below the other actor's top is resolved; from higher up,
    // the overlap is ignored here.
    if (!ab || !bb || !rectsOverlap(ab, bb) || positionY <= bb[1]) return;
    if (b.type == 14 && (b.animationId == 2 || b.animationId == 3)) {
        collideSide(other);
        return;
    }
    // flagP marks an actor that cannot be pushed.
    const bool fixed = b.flagP;
    if (positionX < b.positionX) {
        // This is how far the player's right edge is inside the other box. For example, player
        // 100..130 against 120..160 gives 10, so a push moves the other actor right by min(9, 10)
        // = 9.
        const int32_t overlapRight = isub(ab[2], bb[0]);
        if (velocityX <= 0 && onGround && !fixed) {
            if (!b.blockedRight) {
                b.positionX = iadd(b.positionX, std::min(n, overlapRight));
            } else if (!flagS) {
                positionX = isub(positionX, overlapRight);
            }
        } else if (!blockedLeft && !flagR) {
            // When both close in on each other, each undoes its own frame of motion: velocity
            // shifted right by 8 gives whole pixels.
            if (velocityX > 0 && b.velocityX < 0 && !fixed) {
                positionX = isub(positionX, shr(velocityX, 8));
                b.positionX = isub(b.positionX, shr(b.velocityX, 8));
            } else {
                positionX = isub(positionX, std::min(n, overlapRight));
            }
        } else if (!fixed) {
            b.positionX = iadd(b.positionX, std::min(n, overlapRight));
        } else if (blockedLeft) {
            // Against a fixed actor while blocked on the left, the player is moved right by the
            // overlap of the other's right edge, capped at n.
            positionX = iadd(positionX, std::min(n, isub(bb[2], ab[0])));
        }
        // flagS records contact on this side, and the opposite branch then declines to back the
        // player off.
        flagS = true;
    } else {
        const int32_t overlapLeft = isub(bb[2], ab[0]);
        if (velocityX >= 0 && onGround && !fixed) {
            if (!b.blockedLeft) {
                b.positionX = isub(b.positionX, std::min(n, overlapLeft));
            } else if (!flagR) {
                positionX = iadd(positionX, overlapLeft);
            }
        } else if (!blockedRight && !flagS) {
            if (velocityX < 0 && b.velocityX > 0 && !fixed) {
                positionX = isub(positionX, shr(velocityX, 8));
                b.positionX = isub(b.positionX, shr(b.velocityX, 8));
            } else {
                positionX = iadd(positionX, std::min(n, overlapLeft));
            }
        } else if (!fixed) {
            b.positionX = isub(b.positionX, std::min(n, overlapLeft));
        } else if (blockedRight) {
            positionX = isub(positionX, std::min(n, isub(ab[2], bb[0])));
        }
        flagR = true;
    }
    // Every resolved contact requests that the other actor stop.
    b.stopRequested = true;
}

void Actor::updatePlayerState3() {
    const Ref<Actor> part = s_bossParts[0];
    part.checked();
    if (isKeyHeld(0x4004)) {
        // Up and down set a steer angle of 90 or -90 and move the part at 1024 vertically.
        s_steerAngle = 90;
        part->velocityY = -1024;
    } else if (isKeyHeld(0x8100)) {
        s_steerAngle = -90;
        part->velocityY = 1024;
    }
    if (isKeyHeld(0x4004) || isKeyHeld(0x8100)) {
        part->targetX = part->positionX;
        // While a key is held, the target is the current x, and y is moved 8 px against the
        // motion: up gives cosDeg(-90) = -256, so y - 8; down gives y + 8.
        part->targetY = iadd(part->positionY, shr(imul(cosDeg(ineg(s_steerAngle)), 8), 8));
    } else {
        part->velocityY = 0;
        // After release, a part still at targetX gets y = targetY + 8 * cosDeg(90) / 256 = targetY
        // + 8, which is the release height. Horizontal drift from targetX changes the angle by 2
        // per px and bobs the part.
        const int32_t angle = iadd(s_steerAngle, imul(2, isub(part->targetX, part->positionX)));
        part->positionY = iadd(part->targetY, shr(imul(cosDeg(angle), 8), 8));
    }
    positionX = part->positionX;
    positionY = part->positionY;
    const Arr<Ref<Actor>>& parts = s_bossParts;
    // Parts are scanned up to the first empty entry.
    for (int32_t i = 0; i < parts->length; ++i) {
        const Ref<Actor> p = parts[i];
        if (!p) break;
        p->findTouchedActor();
    }
}

// Uses each actor's stored box without refreshing it. The first vulnerable, non-dormant actor that
// overlaps, not in state 3 or 5 to 7, is put in state 3 (105 for type 16) and returned, so only
// one is caught per call.
Ref<Actor> Actor::findTouchedActor() {
    const Arr<Ref<Actor>>& list = Game::s_updateList;
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        const Ref<Actor> a = list[i];
        if (!a || (a->flags & kFlagDormant) != 0) continue;
        if (a->state == 3 || isGoneState(a->state) || !a->isVulnerable()) continue;
        if (!a->collisionBounds || !collisionBounds || !rectsOverlap(a->collisionBounds, collisionBounds)) continue;
        a->setStateNow(a->type == 16 ? 105 : 3);
        return a;
    }
    return nullptr;
}

}  // namespace dkv
