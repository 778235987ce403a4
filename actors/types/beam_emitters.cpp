// The beam emitters of the type-100 boss (type 39, animation 30). Four of
// them, indexed by timerB, circle 40 px above the boss: they grow out to a
// radius of 30 px (state 101), sweep through 90, 180 or 270 degrees by the
// boss's remaining hit points (state 102), wait a second (state 103), then
// remove themselves and the beam ends and let the boss drop. The beam end of
// each emitter sits where the ray from the boss toward it hits a wall.
#include "actors/types/beam_emitters.h"

#include <algorithm>

#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

constexpr int32_t kRadius = 30;

void removeAll(Arr<Ref<Actor>>& table) {
    Arr<Ref<Actor>> held = table;
    table = nullptr;
    if (!held) return;
    for (int32_t i = 0; i < held->length; ++i) {
        Ref<Actor> a = held[i];
        if (a) removeActor(a);
    }
}

}  // namespace

void updateBeamEmitter(Actor& e) {
    Ref<Actor> boss = Actor::s_boss;
    if (!boss || boss->type != 100) return;
    Ref<Actor> self(kShare, &e);  // the last state removes it
    switch (e.state) {
        case 101:
            e.work3 = std::min(iadd(e.work3, 5), kRadius);
            if (e.work3 == kRadius) {
                e.state = 102;
                if (boss->state == 101) boss->setStateNow(102);
            }
            break;
        case 102: {
            e.work3 = kRadius;
            if (e.timerA < 1) {
                e.work4 = iadd(e.work4, e.work1);
                e.work2 = iadd(e.work2, 1);
            }
            // 90 degrees at 66 % or more, 180 from 33 %, 270 below.
            const int32_t sweep = isub(270, imul(90, idiv(std::min(boss->mode, 98), 33)));
            if (e.work2 >= sweep) {
                e.state = 103;
                e.timerA = 1000;
            }
            break;
        }
        case 103:
            if (e.timerA < 1) {
                removeAll(Actor::s_type100Effects);
                removeAll(Actor::s_type100BeamEnds);
                boss->setStateNow(103);
                return;
            }
            break;
        default:
            return;
    }
    const int32_t angle = iadd(imul(e.timerB, 90), e.work4);
    const int32_t cy = isub(boss->positionY, 40);
    e.positionX = iadd(boss->positionX, shr(imul(sinDeg(angle), e.work3), 8));
    e.positionY = iadd(cy, shr(imul(cosDeg(angle), e.work3), 8));
    const Arr<Ref<Actor>> ends = Actor::s_type100BeamEnds;
    if (ends) {
        Actor::castRay(boss->positionX, cy, e.positionX, e.positionY, Actor::s_pointResult);
        if (e.timerB >= 0 && e.timerB < ends->length && ends[e.timerB]) {
            ends[e.timerB]->positionX = Actor::s_pointResult[0];
            ends[e.timerB]->positionY = Actor::s_pointResult[1];
        }
    }
}

}  // namespace dkv
