// The beasts' attacks: the swipe of a walking beast (type -37), the blast of
// a bursting beast (type -40), and the grab effects (type 39, animations 37
// to 47): the thrown grab that freezes the player it touches and the hold
// the player breaks with its first weapon.
//
// The swipe and the blast have no row of their own in the stat table, so
// the damage they deal is row 0's stat 1.
#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

bool touchesPlayer(const Actor& a) {
    const Ref<Actor>& player = Game::player;
    return player && Actor::rectsOverlap(a.collisionBounds, player->collisionBounds);
}

// The player takes a hit of the given source's stat 1.
void hurtPlayer(Actor& source) {
    Ref<Actor> player = Game::player;
    if (!player) return;
    const int32_t damage = source.getStat(1);
    player->onHit(4, damage, 0, Ref<Actor>(kShare, &source));
}

// The blast's effect on one actor of the update list.
void blastActor(const Ref<Actor>& blast, const Ref<Actor>& other) {
    if ((other->flags & Actor::kFlagDormant) != 0) return;
    const int32_t s = other->state;
    if (s == 3 || s == 5 || s == 6 || s == 7) return;
    const Arr<int32_t>& box = blast->collisionBounds;
    const bool overlapping = Actor::rectsOverlap(box, other->collisionBounds);
    if (other->isVulnerable() && overlapping) {
        if (other->type == 70) {
            other->attachActor(blast);  // state 2 flies away from it
            other->setStateNow(2);
        } else {
            other->takeDamageStaggered(500);
        }
    } else if (other->type == 73 && !other->isHeld && other->variantCode == 0 && overlapping) {
        other->facingLeft = other->positionX < blast->positionX;
        other->setStateNow(105);  // rolls away from the blast
    } else if (other->type == 79 && overlapping) {
        other->checkCellGrid(box, false, 79);  // breaks the cells it covers
    }
}

}  // namespace

void Actor::updateTypeNeg37() {
    Ref<Actor> self(kShare, this);
    if (isAnimEnded()) {
        removeActor(self);
        return;
    }
    if (touchesPlayer(*this)) {
        hurtPlayer(*this);
        removeActor(self);  // one contact only
    }
}

void Actor::updateTypeNeg40() {
    Ref<Actor> self(kShare, this);
    if (isAnimEnded()) {
        removeActor(self);
        return;
    }
    // Every tick of overlap; the player's invulnerability spaces the damage.
    if (touchesPlayer(*this)) hurtPlayer(*this);
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        const Ref<Actor> other = Game::s_updateList[i];
        if (!other || other == self) continue;
        blastActor(self, other);
    }
}

void Actor::updateType39Anim37to47() {
    Ref<Actor> self(kShare, this);  // an effect that ends removes itself
    switch (animationId) {
        case 37:
        case 39:
            if (isAnimEnded()) setAnim(animationId + 1);
            break;
        case 38:
        case 40:
            if (testWeaponHit(0, collisionBounds)) setAnim(animationId + 1);
            break;
        case 41:
            if (isAnimEnded()) {
                s_playerFrozen = false;
                removeActor(self);
            }
            break;
        case 42: {
            // The thrown grab: flies on until a wall stops it, a weapon
            // knocks it down, or it catches the player.
            moveAndCollide(true, false);
            if (facingLeft ? blockedLeft : blockedRight) {
                removeActor(self);
                s_type11Thrown = Ref<Actor>();
            } else if (testWeaponHit(0, collisionBounds)) {
                setAnim(43);
                stopMotion();
            } else if (touchesPlayer(*this)) {
                s_playerFrozen = true;
                if (s_grabEffect && s_grabEffect != self) removeActor(s_grabEffect);
                s_grabEffect = self;
                Ref<Actor> player = Game::player;
                player->stopMotion();
                player->snapToFloor();
                setAnim(44);
                positionX = player->positionX;
                stopMotion();
            }
            break;
        }
        case 43:
            if (isAnimEnded()) {
                removeActor(self);
                s_type11Thrown = Ref<Actor>();
            }
            break;
        case 44:
            if (testWeaponHit(0, collisionBounds)) setAnim(46);
            break;
        case 45:
            if (isAnimEnded()) setAnim(46);
            break;
        case 46:
            if (testWeaponHit(0, collisionBounds)) {
                setAnim(47);
                s_type11Thrown = Ref<Actor>();
                s_playerFrozen = false;
                s_grabEffect = Ref<Actor>();
            }
            break;
        case 47:
            if (isAnimEnded()) removeActor(self);
            break;
        default:
            break;
    }
}

}  // namespace dkv
