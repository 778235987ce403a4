// Rules all enemies share: the stat lookup, the variant code, the strike box
// in front of an enemy, the finisher roll, the contact rule of level kind 3,
// the grab struggle, the damage of effect actors, and the two spawn
// operations other objects use to bring enemies into play.
#include "actors/core/actor.h"
#include "actors/core/player_forms.h"
#include "actors/types/shared_steps.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/world/game_math.h"
#include "game/world/modal_events.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

// Holds rules that all enemies share. getStat finds an enemy's stats in Game::s_intTables:
// statRowOf maps the type to a row and a stride, and the grade selects a block of stride stats
// within that row. tryFinisher checks a chain of conditions on the player and enemy, then compares
// a random r from randomRange(1, 101) with finisherChance to choose a finisher. Each finisher
// starts a modal and sets both the enemy's and the player's state; type 11 takes a separate grab
// path. The spawn methods copy facing, variant, grade and hit points into a newly created enemy
// before setting its first state.
struct StatRow {
    int32_t row;
    int32_t stride;
};

// The row of the stat table and the stats per grade of each enemy type;
// types without a row read row 0 with stride 0.
StatRow statRowOf(int32_t type) {
    switch (type) {
        case 1: return {0, 3};
        case 2: return {2, 3};
        case 3: return {3, 3};
        case 4: return {4, 1};
        case 5: return {1, 4};
        case 8: return {7, 3};
        case 9: return {8, 3};
        case 10: return {9, 4};
        case 11: return {10, 2};
        case 13: return {14, 4};
        case 14: return {12, 3};
        case 70: return {17, 3};
        case 83: return {18, 2};
        case 90: return {15, 5};
        case 92: return {19, 3};
        case 99: return {20, 3};
        case 100: return {16, 4};
        default: return {0, 0};
    }
}

// The companion leaves and the player stops falling: the start of both
// weapon finishers.
void startWeaponFinisher(int32_t modal) {
    startModal(modal);
    killActor(Game::s_companion);
}

}  // namespace

int32_t Actor::getStat(int32_t index) {
    const StatRow r = statRowOf(type);
    const Arr<int32_t> row = Game::s_intTables[r.row];
    // For example, a type 10 enemy (row 9, stride 4) of grade 2 reads stat 1 from element 1+8 = 9
    // of row 9.
    return row[iadd(index, imul(r.stride, grade))];
}

bool Actor::isVariantOdd() { return (variantCode & 1) != 0; }

void Actor::placeStrikeBox(const Arr<int32_t>& o) {
    const Arr<int32_t> c = collisionBounds;
    // Writes into the actor's own strike box array.
    Arr<int32_t> s = strikeBounds;
    if (facingLeft) {
        // o[0] is the gap in front of the body and o[1] the box width. Facing right with a right
        // edge of 100 and o = {4, 30}, the box spans 104 to 134.
        s[2] = isub(c[0], o[0]);
        s[0] = isub(s[2], o[1]);
    } else {
        s[0] = iadd(c[2], o[0]);
        s[2] = iadd(s[0], o[1]);
    }
    // o[2] extends the box above the body's top, and o[3] below its bottom.
    s[1] = isub(c[1], o[2]);
    s[3] = iadd(c[3], o[3]);
}

bool Actor::tryFinisher(int32_t ownType) {
    // No finisher happens in level kind 3, or until s_shownText56 is set.
    if (levelKind() == 3) return false;
    if (!s_shownText56) return false;
    // Never the current boss, nor a part of the chain boss (type 85), which
    // takes its blows on the boss's hit points.
    if (s_boss.get() == this || ownType == 85) return false;
    if (ownType == 4) return false;
    Ref<Actor> player = Game::player;
    player.checked();
    if (!rectsOverlap(player->attackBounds, collisionBounds)) return false;
    // This range covers every player animation the finishers below set (38, 39, 40, 44 and 46), so
    // no second finisher starts during one.
    if (player->animationId >= 38 && player->animationId <= 46) return false;
    // The player must be on the ground or on a platform.
    if (!player->onGround && s_playerPlatform.isNull()) return false;

    if (ownType == 11 && getVariant() != 1) {
        // The grab finisher: type 11 runs the struggle itself.
        startWeaponFinisher(6);
        player->velocityY = 0;
        setStateNow(4);
        player->timerA = 600;
        Game::s_effectCounter = 0;
        player->setAnim(40);
        player->positionX = positionX;
        solid = false;
        timerA = 3000;
        s_playerFrozen = false;
        // Switches the shared grab effect to animation 47, then clears both shared grab links.
        if (s_grabEffect) {
            Ref<Actor> grab = s_grabEffect;
            grab->setAnimNow(47);
            s_type11Thrown = nullptr;
            s_grabEffect = nullptr;
        }
        return true;
    }

    const int32_t r = randomRange(1, 101);
    const int32_t w = finisherChance();
    // The first half of the chance picks modal 8. For example, with w 30, r up to 15 gives modal
    // 8, r from 16 to 30 gives a weapon finisher, and a higher r gives none.
    if (player->animationId != 46 && r <= w / 2) {
        startModal(8);
        setStateNow(9);
        velocityX = 0;
        velocityY = 0;
        if (ownType == 1) setAnimNow(8);
        Game::s_effectCounter = 0;
        player->setAnimNow(46);
        player->velocityY = 0;
        return true;
    }
    if (r <= w && s_currentWeapon == 0) {
        startWeaponFinisher(6);
        player->velocityY = 0;
        setStateNow(4);
        player->timerA = 600;
        Game::s_effectCounter = 0;
        player->setAnim(ownType == 1 ? 39 : 38);
        return true;
    }
    // Type 14 is left out of the second weapon's finisher.
    if (r <= w && s_currentWeapon == 1 && ownType != 14) {
        startWeaponFinisher(7);
        setStateNow(8);
        Game::s_effectCounter = 0;
        player->setAnim(44);
        player->velocityY = 0;
        return true;
    }
    return false;
}

bool Actor::reactToContactLevelKind3() {
    // Applies only in level kind 3 while s_contactFlag is set. Touching the player sends type 16
    // to 105 and other types to 3.
    if (levelKind() != 3 || !s_contactFlag) return false;
    Ref<Actor> player = Game::player;
    player.checked();
    if (!rectsOverlap(player->collisionBounds, collisionBounds)) return false;
    setStateNow(type == 16 ? 105 : 3);
    return true;
}

bool Actor::mashToEscape(int32_t keys) {
    if (isKeyPressed(keys)) {
        // Each pressed tick adds 8 and each other tick takes 1 away, down to 0. Pressing on every
        // other tick gives 8, 7, 15, 14 and so on, reaching 43 on the sixth press.
        s_grabStruggle = iadd(s_grabStruggle, 8);
    } else if (s_grabStruggle > 0) {
        s_grabStruggle -= 1;
    }
    return s_grabStruggle >= 40;
}

void Actor::damageByEffect(const Ref<Actor>& other) {
    const int32_t a = animationId;
    // Animations 9, 16 and 17 use damage entry 3, animation 35 uses entry 4, and all others use
    // entry 0.
    const int32_t i = (a == 9 || a == 16 || a == 17) ? 3 : a == 35 ? 4 : 0;
    const int32_t d = s_effectDamage[i];
    other.checked();
    if (other->type == 70) {
        // A type 70 actor outside state 103 is sent to state 2 without damage. In 103 it is
        // damaged unless this effect's flagFx is set.
        if (other->state != 103) {
            other->setStateNow(2);
        } else if (!flagFx) {
            other->takeDamage(d, true);
        }
        return;
    }
    other->takeDamage(d, true);
}

void Actor::spawnType1At(int32_t dx, int32_t dy) {
    // Places the new type 1 enemy at (dx, dy) from this actor, on layer 81.
    Ref<Actor> e = createActor(1, 1, 0, dx, dy, 81, false);
    e.checked();
    e->facingLeft = facingLeft;
    e->variantCode = work4;
    e->grade = timerB;
    // Hit points come from this spawner's own stat 0, since getStat uses the caller's type and
    // grade.
    e->hitPoints = getStat(0);
    // A variant code above 1 gives subMode 1.
    e->subMode = work4 > 1 ? 1 : 0;
    e->setStateNow(101);
    e->targetY = e->positionY;
    e->strikeBounds = newIntArray(4);
    e->linkUid = -1;
    e->solid = true;
}

Ref<Actor> Actor::spawnType2Enemy(int32_t code, int32_t dir) {
    Ref<Actor> e = createActor(2, 2, 0, 0, 0, 0, false);
    e.checked();
    e->variantCode = code;
    e->grade = grade;
    e->hitPoints = e->getStat(0);
    e->direction = dir;
    const Arr<int32_t> b = e->collisionBounds;
    const Arr<int32_t> view = Game::viewBounds;
    switch (dir) {
        case 1:
            e->facingLeft = false;
            // Direction 1 puts the enemy one body width left of the view, facing right, and
            // direction 2 puts it one width right of the view, facing left.
            e->positionX = isub(view[0], isub(b[2], b[0]));
            break;
        case 2:
            e->facingLeft = true;
            e->positionX = iadd(view[2], isub(b[2], b[0]));
            break;
        case 4:
            e->facingLeft = facingLeft;
            // Direction 4 puts the enemy 4 px below the view's top. Direction 8 puts it 4 px above
            // the bottom, pushed down by its body height.
            e->positionY = iadd(view[1], 4);
            break;
        case 8:
            e->facingLeft = facingLeft;
            e->positionY = iadd(isub(view[3], 4), isub(b[3], b[1]));
            break;
        default:
            break;
    }
    e->layer = 81;
    // Variants 11 to 15 start in their own states; other variants keep the state they were created
    // with.
    switch (e->getVariant()) {
        case 11:
            e->setStateNow(119);
            e->subMode = 1;
            break;
        case 12: e->setStateNow(124); break;
        case 13:
            e->setStateNow(129);
            e->subMode = 2;
            break;
        case 14: e->setStateNow(134); break;
        case 15: e->setStateNow(135); break;
        default: break;
    }
    return e;
}

}  // namespace dkv
