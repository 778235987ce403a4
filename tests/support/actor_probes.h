// Small probes and edits of staged actors shared by the actor tests: whether
// an actor is still in the actor table, the actors of a type, the animation
// an actor shows next, moving an actor, and boxes of four values.
#pragma once

#include <cstdint>
#include <vector>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "runtime/array.h"

namespace dkv::test {

inline bool inActorTable(const Ref<Actor>& a) {
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        if (Game::actors[i] == a) return true;
    }
    return false;
}

// Actors of `type` in the actor table, in slot order.
inline std::vector<Ref<Actor>> actorsOfType(int32_t type) {
    std::vector<Ref<Actor>> out;
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        const Ref<Actor>& a = Game::actors[i];
        if (a && a->type == type) out.push_back(a);
    }
    return out;
}

inline int32_t countOfType(int32_t type) { return static_cast<int32_t>(actorsOfType(type).size()); }

// The animation an actor shows from its next animation step on (the one it
// has asked for, else the one it shows).
inline int32_t requestedAnim(const Actor& a) {
    return a.pendingAnimationId != -1 ? a.pendingAnimationId : a.animationId;
}

// Puts the actor at (x, y), its fixed-point position with it; its boxes stay
// where they were.
inline void setPosition(Actor& a, int32_t x, int32_t y) {
    a.positionX = x;
    a.positionY = y;
    a.fixedX = x << 8;
    a.fixedY = y << 8;
}

// Puts the actor at (x, y) and moves its boxes along.
inline void moveTo(const Ref<Actor>& a, int32_t x, int32_t y) {
    setPosition(*a, x, y);
    a->updateCollisionBounds();
}

// The box (x1, y1)-(x2, y2) as the actors hold boxes.
inline Arr<int32_t> box(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Arr<int32_t> b = newIntArray(4);
    b[0] = x1;
    b[1] = y1;
    b[2] = x2;
    b[3] = y2;
    return b;
}

// A copy of box `b` (so that later changes to either leave the other).
inline Arr<int32_t> copyOfBox(const Arr<int32_t>& b) { return box(b[0], b[1], b[2], b[3]); }

// A bomb (type 16) going off where `target` stands, `target` the only actor
// of the update list.
inline void bombGoesOffOn(const Ref<Actor>& target) {
    Ref<Actor> bomb = target->createActor(16, 3, 0, 0, 0, 302, false);
    bomb->setStateNow(105);
    bomb->updateCollisionBounds();
    Game::s_updateList[0] = target;
    Game::s_updateListCount = 1;
    bomb->checkLanded();
}

}  // namespace dkv::test
