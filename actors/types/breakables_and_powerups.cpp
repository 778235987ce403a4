// Things the player breaks or takes: the breakable pot (type 58) with its
// debris and coins, the two-hit breakable (type 30), and the power-up altar
// (type 48) that gives forms, the second weapon and magic regeneration.
#include "actors/core/actor.h"
#include "actors/core/player_forms.h"
#include "actors/types/level_object_targets.h"
#include "game/flow/game_statics.h"
#include "game/flow/sound_control.h"
#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "game/world/modal_events.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

void throwPotDebris(Actor& pot, int32_t anim) {
    // The debris is a type-58 actor with animation 1, 3 or 5. updateType58 removes such an actor
    // once its animation ends.
    Ref<Actor> piece = pot.createActor(58, 26, anim, 0, 0, 300, false);
    if (Game::player) piece->facingLeft = Game::player->facingLeft;
}

// Shows text `text` of bank 0 once, remembered in `shown`.
void showOnce(bool& shown, int32_t text) {
    if (shown) return;
    shown = true;
    Actor::showMessage(0, text, false);
}

void giveAltarGift(Actor& altar) {
    // The gift depends on the altar's animation. Animations 1, 6 and 7 own form slots 1, 2 and 0,
    // and animation 5 gives the second weapon. Animation 8 gives magic regeneration on level 0
    // only, with a refill of magic, and only the first time.
    switch (altar.animationId) {
        case 1:
            Actor::s_formOwned[1] = 1;
            Actor::s_chosenFormType = 14;
            showOnce(Actor::s_shownText66, 66);
            Game::s_beamKind = 1;
            break;
        case 5:
            if (!Actor::s_secondWeaponOwned) Actor::showMessage(0, 108, false);
            Actor::s_secondWeaponOwned = true;
            Game::s_beamKind = 1;
            break;
        case 6:
            Actor::s_formOwned[2] = 1;
            showOnce(Actor::s_shownText64, 64);
            Game::s_beamKind = 1;
            break;
        case 7:
            Actor::s_formOwned[0] = 1;
            showOnce(Actor::s_shownText65, 65);
            Game::s_beamKind = 0;
            break;
        case 8:
            if (Game::levelIndex == 0 && !Actor::s_magicRegenOwned) {
                Actor::s_magicRegenOwned = true;
                Game::magic = Game::maxMagic;
                Actor::showMessage(0, 109, false);
            }
            Game::s_beamKind = 1;
            break;
        default: break;
    }
    const Ref<Actor> pl = Game::player;
    // A player who is idle or in state 2 stops and plays animation 36.
    if (pl && (pl->state == 0 || pl->state == 2)) {
        pl->setAnimNow(36);
        pl->stopMotion();
    }
}

// The altar rises to 15 px above the player's head; true once it is there.
bool riseAbovePlayer(Actor& altar) {
    const Ref<Actor>& pl = Game::player;
    if (!pl || !pl->collisionBounds) return false;
    // The target is the player's y minus their box height minus 15. For example, y 200 with a box
    // from 160 to 200 gives 145.
    const int32_t top = isub(isub(pl->positionY, isub(pl->collisionBounds[3], pl->collisionBounds[1])), 15);
    if (altar.positionY > top) {
        altar.velocityY = -2048;
        return false;
    }
    altar.positionY = top;
    altar.velocityY = 0;
    return true;
}

void homeInOnPlayer(Actor& altar) {
    const Ref<Actor> pl = Game::player;
    if (!pl) return;
    const int32_t dx = isub(pl->fixedX, altar.fixedX);
    const int32_t dy = isub(pl->fixedY, altar.fixedY);
    const int32_t d = approxDistance(dx, dy);
    altar.travelDistance = d;
    // The altar snaps to the player within 2048 and starts modal event 3 in front of everything.
    if (d < 2048) {
        altar.positionX = pl->positionX;
        altar.positionY = pl->positionY;
        altar.facingLeft = pl->facingLeft;
        altar.stopMotion();
        Game::s_beamX = pl->positionX;
        Game::s_beamY = pl->positionY;
        stopSound();
        playSoundEffect(4);
        startModal(3);
        pl->flags |= Actor::kFlagFrontLayer;
        altar.flags |= Actor::kFlagFrontLayer;
        Game::s_frontLayerActive = true;
        killActor(Game::s_companion);
        altar.state = 100;
    } else if (d <= 40960) {
        altar.velocityX = idiv(imul(dx, 2048), d);
        altar.velocityY = idiv(imul(dy, 2048), d);
    }
}

}  // namespace

void Actor::updateType58() {
    Ref<Actor> self(kShare, this);  // a broken pot removes itself
    tickTimerA();
    tickTimerB();
    if (animationId == 1 || animationId == 3 || animationId == 5) {
        if (isAnimEnded()) removeActor(self);
        return;
    }
    updateCollisionBounds();
    if (state == 0 && animationId == 0) {
        if (overlapsAnyPlayerAttack(collisionBounds)) {
            spawnAttackSpark();
            setAnimNow(2);
            state = 103;
            throwPotDebris(*this, 1);
            timerA = 200;
        }
        return;
    }
    // A later hit counts only after the 200 timer has run below zero, so one swing cannot break
    // two stages.
    if (state != 103 || timerA >= 0 || !overlapsAnyPlayerAttack(collisionBounds)) return;
    spawnAttackSpark();
    // Each of the three hits throws the next debris piece. The third also drops five coins and
    // removes the pot.
    if (animationId == 2) {
        setAnimNow(4);
        throwPotDebris(*this, 3);
        timerA = 200;
    } else if (animationId == 4) {
        throwPotDebris(*this, 5);
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t dx = randomRange(-20, 20);
            const int32_t dy = randomRange(-40, -80);
            createActor(35, 31, 5, dx, dy, 308, true);
        }
        removeActor(self);
    }
}

void Actor::updateType30() {
    Ref<Actor> self(kShare, this);
    const Ref<Actor> pl = Game::player;
    switch (state) {
        case 0:
            flagN = true;
            if (animationId == 3) tableIndex = 0;
            if (isHitByPlayerAttackBox()) {
                // The breakable faces left when the player stands to its right.
                facingLeft = pl && positionX < pl->positionX;
                setStateNow(102);
                if (tableIndex == 0) setAnim(4);
            }
            break;
        case 101:
            if (isHitByPlayerAttackBox()) {
                setStateNow(102);
                if (tableIndex == 0) {
                    facingLeft = pl && positionX < pl->positionX;
                    if (animationId == 5) {
                        setAnim(6);
                        flagN = false;
                    }
                }
            }
            break;
        case 102:
            // Only tableIndex 0 runs the two-hit sequence. Any other value stays in state 102.
            if (tableIndex != 0) break;
            // The first hit plays 4 and then waits in state 101 with animation 5. The second hit
            // plays 6, and the actor is removed when 6 ends.
            if (animationId == 4 && isAnimEnded()) {
                setStateNow(101);
                setAnim(5);
            } else if (animationId == 6 && isAnimEnded()) {
                setStateNow(103);
            }
            break;
        case 103:
            flagN = false;
            removeActor(self);
            break;
        default: break;
    }
}

void Actor::updateType48() {
    Ref<Actor> self(kShare, this);  // a spent altar or marker removes itself
    updateCollisionBounds();
    const Ref<Actor> pl = Game::player;
    // Animation 3 is a marker that sets the contact flag and shows text 68 once. Animation 4
    // clears the flag once the player reaches its x.
    if (animationId == 3) {
        if (playerTouches(collisionBounds)) {
            s_contactFlag = true;
            if (!s_shownText68) {
                showMessage(0, 68, true);
                s_shownText68 = true;
            }
            removeActor(self);
        }
        return;
    }
    if (animationId == 4) {
        if (pl && pl->positionX >= positionX) {
            s_contactFlag = false;
            removeActor(self);
        }
        return;
    }
    switch (state) {
        case 0:
            if (playerTouches(collisionBounds)) {
                state = 102;
                giveAltarGift(*this);
            }
            break;
        case 102: homeInOnPlayer(*this); break;
        case 100:
            riseAbovePlayer(*this);
            // The altar stays above the player's head until the modal event ends. Then it restores
            // both draw layers and removes itself.
            if (!Game::modalActive) {
                if (pl) pl->flags &= ~kFlagFrontLayer;
                flags &= ~kFlagFrontLayer;
                Game::s_frontLayerActive = false;
                removeActor(self);
            }
            break;
        case 103:
            if (riseAbovePlayer(*this)) {
                // In state 103, once above the head, the altar bursts into 8 to 11 coins.
                const int32_t n = randomRange(8, 11);
                for (int32_t i = 0; i < n; ++i) {
                    const int32_t dx = randomRange(-20, 20);
                    const int32_t dy = ineg(randomRange(-40, 10));
                    createActor(35, 31, 5, dx, dy, 308, false);
                }
                removeActor(self);
            }
            break;
        default: break;
    }
}

}  // namespace dkv
