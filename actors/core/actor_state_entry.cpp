// State entry: every change of an actor's `state` goes through setState,
// which runs the entry actions of the new state for the actor's type and
// then stores the state. The entry rows of the individual types live with
// those types; this file holds the frame (guard, force, dispatch, store) and
// the entry sequences several types share.
#include "actors/core/state_entry_patterns.h"
#include "actors/types/type_entry_rows.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

// After every entry of the type-83 head of variant 1: its decoration parts
// can be hit only in states 152 to 154.
void markType83Decorations(const Actor& head, int32_t newState) {
    if (head.variantCode != 1) return;
    const Arr<Ref<Actor>>& parts = Actor::s_bossPartsB;
    const bool hittable = newState >= 152 && newState <= 154;
    for (int32_t i = 0; i < parts->length; ++i) {
        const Ref<Actor>& p = parts[i];
        if (!p) continue;
        if (hittable) {
            p->flags &= ~Actor::kFlagHidden;
        } else {
            p->flags |= Actor::kFlagHidden;
        }
    }
}

}  // namespace

bool runTypeEntryActions(Actor& a, int32_t newState) {
    // Dispatch into the per-type entry rows (enemies, types 11 and 70,
    // bosses and level objects); a type without rows only stores the state.
    switch (a.type) {
        case 1: return enterStateType1(a, newState);
        case 2: return enterStateType2(a, newState);
        case 3: return enterStateType3(a, newState);
        case 4: return enterStateType4(a, newState);
        case 5: return enterStateType5(a, newState);
        case 9: return enterStateType9(a, newState);
        case 10: return enterStateType10(a, newState);
        case 13: return enterStateType13(a, newState);
        case 14: return enterStateType14(a, newState);
        case 15: return enterStateType15(a, newState);
        case 11: return enterStateType11(a, newState);
        case 8: return enterStateType8(a, newState);
        case 16: return enterStateType16(a, newState);
        case 18: return enterStateType18(a, newState);
        case 19: return enterStateType19(a, newState);
        case 52: return enterStateType52(a, newState);
        case 54: return enterStateType54(a, newState);
        case 56: return enterStateType56(a, newState);
        case 68: return enterStateType68(a, newState);
        case 70: return enterStateType70(a, newState);
        case 73: return enterStateType73(a, newState);
        case 89: return enterStateType89(a, newState);
        case 90: return enterStateType90(a, newState);
        case 100: return enterStateType100(a, newState);
        case 83: {
            // Every entry of type 83, listed or not, ends by re-marking the
            // decoration parts.
            const bool go = enterStateType83(a, newState);
            markType83Decorations(a, newState);
            return go;
        }
        case 92:
            // Every entry of type 92 first stops and turns to the player;
            // its rows follow.
            a.stopMotion();
            a.facePlayerExact();
            return enterStateType92(a, newState);
        case 99:
            // Every entry of type 99 first turns to the player; its rows
            // follow.
            a.facePlayerExact();
            return enterStateType99(a, newState);
        default: return true;
    }
}

void Actor::setStateNow(int32_t newState) { setState(newState, false); }

void Actor::setState(int32_t newState, bool force) {
    if (!force && newState == state) return;
    // The player, negative types and types above 100 have no entry actions.
    if (type < 1 || type > 100) {
        state = newState;
        return;
    }
    // Entry actions read `state` while they run: the old state is visible
    // to them. Calls on other actors run those actors' own entries first.
    Ref<Actor> self(kShare, this);  // an entry may remove this actor
    if (!runTypeEntryActions(*this, newState)) return;
    state = newState;
}

void enterStagger(Actor& a, int32_t anim) {
    a.setAnimForced(anim, true);
    a.facePlayer();
    a.stopMotion();
    a.velocityX = ineg(a.stepTowardPlayerX(256));
}

void spawnHurtSpark(Actor& a, int32_t dx, int32_t dy) { a.createActor(39, 17, 7, dx, dy, 302, a.facingLeft); }

void spawnHurtSparkInBody(Actor& a) {
    const Arr<int32_t> b = a.collisionBounds;
    const int32_t dx = randomRange(shr(isub(b[0], b[2]), 1), shr(isub(b[2], b[0]), 1));
    const int32_t dy = randomRange(shr(isub(b[1], b[3]), 1), shr(isub(b[3], b[1]), 1));
    spawnHurtSpark(a, dx, dy);
}

}  // namespace dkv
