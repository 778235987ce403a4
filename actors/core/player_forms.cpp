// The player's control states and weapons: entering a state (normal,
// transformed into a magic form, auto-scroll, steering), the weapon switch
// with its aura and icon, the damage roll of one attack and paying magic;
// and the slope and carry test that the camera asks of the player.
#include "actors/core/player_forms.h"

#include "actors/core/actor.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/world/game_math.h"
#include "game/world/resource_pack.h"
#include "runtime/java_math.h"

namespace dkv {

void transformationPuff(Actor& p) { p.createActor(39, 17, 7, 0, -25, 302, false); }

void killActor(const Ref<Actor>& actor) {
    if (!actor) return;
    actor->flags |= Actor::kFlagHidden | Actor::kFlagDormant;
}

bool switchWeapon(int32_t n) {
    if (n == Actor::s_currentWeapon) return false;
    if (n == 1 && !Actor::s_secondWeaponOwned) return false;
    if (n == 0 || n == 1) {
        setWeaponAura(n == 0 ? Actor::s_auraId0 : Actor::s_auraId1);
        Actor::s_weaponDisplayTimer = 450;
        Ref<Actor> p = Game::player;
        p.checked();
        p->createActor(21, 16, n == 0 ? 39 : 40, 0, -80, 300, false);
    }
    Actor::s_currentWeapon = n;
    Game::s_hudRefresh = true;
    return true;
}

void setWeaponAura(int32_t aura) {
    int32_t anim = aura;
    if (aura == Actor::s_auraId0) {
        anim = 28;
    } else if (aura == Actor::s_auraId1) {
        anim = 27;
    } else if (aura == Actor::s_auraId2) {
        anim = 74;
    }
    Ref<Actor> player = Game::player;
    player.checked();
    if (Game::s_auraActor) {
        Ref<Actor> a = Game::s_auraActor;
        a->setAnimNow(anim);
        a->positionX = player->positionX;
        a->positionY = player->positionY;
        return;
    }
    Game::s_auraActor = player->createActor(39, 17, anim, 0, 0, 303, false);
}

int32_t finisherChance() {
    if (Actor::s_freeMode) return 100;
    return Actor::s_finisherChanceByLevel[Actor::s_upgradeTrack3[Actor::s_currentWeapon]];
}

int32_t rollPlayerDamage() {
    const int32_t r = randomRange(9, 12);
    switch (Actor::s_currentWeapon) {
        case 0: return idiv(imul(r, Actor::s_weapon0DamageFactor[Actor::s_weaponLevel[0]]), 10);
        case 1: return idiv(imul(r, Actor::s_weapon1DamageFactor[Actor::s_weaponLevel[1]]), 10);
        default: return r;
    }
}

bool useMagicPoints(int32_t cost) {
    if (Game::magic < cost) return false;
    if (!Actor::s_freeMode) {
        Actor::s_magicRegenTimer = 0;
        Game::magic = isub(Game::magic, cost);
    }
    return true;
}

void Actor::setPlayerState(int32_t n) {
    if (n == state) return;
    state = n;
    s_formSubState = 0;
    switch (n) {
        case 0:
            sprite = getFrameSheet(s_typeSprite[0]);
            updateCollisionBounds();
            flags &= ~kFlagAnimStopped;
            setAnimNow(onGround || s_playerPlatform ? 1 : 7);
            transformationPuff(*this);
            break;
        case 1: {
            killActor(Game::s_companion);
            s_magicRegenTimer = 0;
            sprite = getFrameSheet(s_typeSprite[s_chosenFormType]);
            updateCollisionBounds();
            flags &= ~kFlagAnimStopped;
            if (s_chosenFormType == 14) {
                setAnimNow(0);
                s_healthBarOffsetY = 75;
            } else if (s_chosenFormType == 15) {
                setAnimNow(3);
                s_healthBarOffsetY = 25;
            } else if (s_chosenFormType == 70) {
                setAnimNow(0);
                s_healthBarOffsetY = 37;
            }
            clearKeys();
            break;
        }
        case 3:
            flags |= kFlagHidden;
            stopMotion();
            clearKeys();
            break;
        default:
            break;
    }
}

// The camera's slope and carry test: set while the player moves left on
// slope codes 16, 18 or 19 or right on 17, 20 or 21, hangs from a holder in
// state 105, rides the rising lift of the form of type 14, or climbs the
// thread of the form of type 70 (or its anchor actor rises). With invert
// false the answer is negated.
bool Actor::slopeMoveTest(bool invert) {
    const int32_t terrain = groundTile;
    bool t = (terrain >= 16 && terrain <= 19 && terrain != 17 && velocityX < 0) ||
             ((terrain == 17 || terrain == 20 || terrain == 21) && velocityX > 0);
    if (holder && holder->state == 105) t = true;
    if (state == 1) {
        if (s_chosenFormType == 14) {
            if (child2 && child2->flagFx) t = true;
        } else if (s_chosenFormType == 70) {
            t = work3 == 1 || !(work3 == 2 || (!t && invert));
            if (linkedActor) t = linkedActor->velocityY < 0 || (t && linkedActor->velocityY < 1);
        }
    }
    return t != !invert;
}

}  // namespace dkv
