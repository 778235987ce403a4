// What the player's blows and released effects touch: the attack box of the
// attack animations, the weapon effects and the shot chain, the side test of
// the push-out, and the sparks shown when a blow lands.
#include "actors/core/actor.h"
#include "actors/core/player_control.h"
#include "game/flow/game_statics.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

// A null list gives false; null entries and entries without collision bounds are skipped. The walk
// stops at the first overlap.
bool anyOverlaps(const Arr<Ref<Actor>>& list, const Arr<int32_t>& rect) {
    if (!list) return false;
    for (int32_t i = 0; i < list->length; ++i) {
        const Ref<Actor>& a = list[i];
        if (a && a->collisionBounds && Actor::rectsOverlap(a->collisionBounds, rect)) return true;
    }
    return false;
}

// The player is transformed into the form of type 15 and charging.
bool playerCharging() {
    const Ref<Actor>& p = Game::player;
    return p && p->state == 1 && Actor::s_chosenFormType == 15 && p->animationId == 4;
}

}  // namespace

// Only the weapon now held can hit, and only while the player's animation is in that weapon's
// attack range: 16 to 23 for weapon 0, 26 to 31 for weapon 1. Any other weapon number gives false.
// For example, weapon 1 during animation 28 compares attackBounds with rect.
bool Actor::isHitByPlayerWeapon(int32_t weapon, const Arr<int32_t>& rect) {
    if (weapon != s_currentWeapon || !Game::player) return false;
    const int32_t a = Game::player->animationId;
    bool attacking;
    if (weapon == 0) {
        attacking = a >= 16 && a <= 23;
    } else if (weapon == 1) {
        attacking = a >= 26 && a <= 31;
    } else {
        return false;
    }
    return attacking && rectsOverlap(Game::player->attackBounds, rect);
}

// Joins the direct blow with that weapon's released effects. Unlike overlapsAnyPlayerAttack, it
// ignores the shot chain and the charge.
bool Actor::testWeaponHit(int32_t weapon, const Arr<int32_t>& rect) {
    if (weapon == 0) return isHitByPlayerWeapon(0, rect) || overlapsWeapon0Effects(rect);
    if (weapon == 1) return isHitByPlayerWeapon(1, rect) || overlapsWeapon1Effects(rect);
    return false;
}

bool Actor::overlapsWeapon0Effects(const Arr<int32_t>& rect) { return anyOverlaps(s_weapon0Effects, rect); }

bool Actor::overlapsWeapon1Effects(const Arr<int32_t>& rect) { return anyOverlaps(s_weapon1Effects, rect); }

bool Actor::overlapsPlayerShots(const Arr<int32_t>& rect) { return anyOverlaps(s_playerShots, rect); }

// Both effect lists count whichever weapon is held, then the held weapon's blow. The charge test
// last compares the player's body with this actor's own collisionBounds, not with rect.
bool Actor::overlapsAnyPlayerAttack(const Arr<int32_t>& rect) {
    if (overlapsWeapon0Effects(rect) || overlapsWeapon1Effects(rect)) return true;
    if (isHitByPlayerWeapon(s_currentWeapon, rect)) return true;
    return playerCharging() && rectsOverlap(Game::player->collisionBounds, collisionBounds);
}

// The attack box counts here whatever the player's animation is. A charge contact also changes the
// player's animation as a side effect.
bool Actor::isHitByPlayerAttackBox() {
    const Ref<Actor> p = Game::player;
    if (!p) return false;
    if (rectsOverlap(p->attackBounds, collisionBounds)) return true;
    if (playerCharging() && rectsOverlap(p->collisionBounds, collisionBounds)) {
        p->setAnimNow(3);  // the charge ends on the first body it meets
        return true;
    }
    return false;
}

// Starts from the side bits of collideWithActors and adds at most one more from the paint list,
// walked from its end. The first other type-group-C actor that overlaps and is not standing on
// this one adds 2 when it lies to the right (this positionX is smaller), otherwise 1. The walk
// then stops.
int32_t Actor::hitTestPaintList() {
    int32_t s = collideWithActors();
    for (int32_t i = isub(Game::s_paintListCount, 1); i >= 0; --i) {
        const Ref<Actor> q = Game::s_paintList[i];
        if (q.isNull() || q.get() == this || !q->isTypeGroupC()) continue;
        if (!rectsOverlap(q->collisionBounds, collisionBounds) || q->standingOn.get() == this) continue;
        s |= positionX < q->positionX ? 2 : 1;
        break;
    }
    return s;
}

// Only during an attack animation. Weapon 0 draws animations from base 0, any other weapon from
// base 2; the spark rises by a random 10 to 50.
void Actor::spawnAttackSpark() {
    if (!isPlayerAttacking()) return;
    const int32_t b = s_currentWeapon == 0 ? 0 : 2;
    const int32_t anim = randomRange(b, b + 2);
    const int32_t up = randomRange(10, 50);
    createActor(39, 17, anim, 0, ineg(up), 302, false);
}

// A draw of 1 from randomRange(0, 3) gives animation 5.
int32_t Actor::randomSparkAnim() { return iadd(randomRange(0, 3), 4); }

}  // namespace dkv
