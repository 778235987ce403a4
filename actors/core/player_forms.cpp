// The player's control states and weapons: entering a state (normal,
// transformed into a magic form, auto-scroll, steering), the weapon switch
// with its aura and icon, the damage roll of one attack and paying magic;
// and the slope and carry test that the camera asks of the player.
#include "actors/core/player_forms.h"

#include "actors/core/actor.h"
#include "actors/core/actor_sprite_access.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/world/game_math.h"
#include "game/world/resource_pack.h"
#include "runtime/java_math.h"
#include "runtime/system.h"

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

namespace {

// The animation the player starts a form with, and the height of its health
// bar above it; animation -1 for a type that is not a form.
struct FormStart {
    int32_t anim;
    int32_t healthBarOffsetY;
};
FormStart formStart(int32_t form) {
    switch (form) {
        case 14: return {0, 75};
        case 15: return {3, 25};
        case 70: return {0, 37};
        default: return {-1, 0};
    }
}

// Refuses the form of actor type `form` (0: the player's own) when the
// level cannot show it: not a form, its sprite not loaded (the level names
// no actor of that type), or its sprite lacking the animation the form
// starts with. One log line says which; true when refused.
bool refuseForm(int32_t form, const Ref<FrameSheet>& sheet, int32_t anim) {
    if (anim < 0) {
        System::out->println(concat(u"player form of type ", form, u" not taken: not a form"));
        return true;
    }
    const int32_t sprite = Actor::s_typeSprite[form];
    if (!sheet) {
        System::out->println(concat(u"player form of type ", form, u" not taken: sprite ", sprite, u" is not loaded"));
        return true;
    }
    if (sheetFrameCount(sheet, anim) < 1) {
        System::out->println(concat(u"player form of type ", form, u" not taken: sprite ", sprite,
                                    u" has no animation ", anim));
        return true;
    }
    return false;
}

// Puts `sheet` on the player and starts animation `anim` on it, rebuilding
// the boxes. When the new sheet holds the frame the player shows, the boxes
// are rebuilt from that frame before the animation changes; otherwise the
// new sheet shows the first frame of `anim` at once (no animation the old
// sheet asked for stays pending) and the boxes are rebuilt from it.
void showSheet(Actor& p, const Ref<FrameSheet>& sheet, int32_t anim) {
    p.sprite = sheet;
    const bool holdsShownFrame = p.frameIndex >= 0 && p.frameIndex < sheetFrameCount(sheet, p.animationId);
    if (holdsShownFrame) p.updateCollisionBounds();
    p.flags &= ~Actor::kFlagAnimStopped;
    p.setAnimNow(anim);
    if (holdsShownFrame) return;
    p.frameIndex = 0;
    p.frameTime = 0;
    p.pendingAnimationId = -1;
    p.updateCollisionBounds();
}

}  // namespace

void Actor::setPlayerState(int32_t n) {
    if (n == state) return;
    // States 0 and 1 show the sheet of the player's own type or of the
    // chosen form; one the level cannot show is refused and nothing changes.
    Ref<FrameSheet> sheet;
    FormStart start{-1, 0};
    if (n == 0 || n == 1) {
        const int32_t form = n == 0 ? 0 : s_chosenFormType;
        start = n == 0 ? FormStart{onGround || s_playerPlatform ? 1 : 7, 0} : formStart(form);
        if (start.anim >= 0) sheet = getFrameSheet(s_typeSprite[form]);
        if (refuseForm(form, sheet, start.anim)) return;
    }
    state = n;
    s_formSubState = 0;
    switch (n) {
        case 0:
            showSheet(*this, sheet, start.anim);
            transformationPuff(*this);
            break;
        case 1:
            killActor(Game::s_companion);
            s_magicRegenTimer = 0;
            showSheet(*this, sheet, start.anim);
            s_healthBarOffsetY = start.healthBarOffsetY;
            clearKeys();
            break;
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
