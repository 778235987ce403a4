// The lamp (type 38) and the table of remembered lamps (s_actorMemory):
// a lamp lit by a weapon lights its shade rectangle for a while and is
// remembered, so that enemies can keep away from lit lamps.
#include "actors/types/lamps.h"

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_passes.h"
#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

// Six entries of three ints (UID, x, y); UID 0 marks a free entry. A
// seventh lit lamp finds no entry and is not remembered.
constexpr int32_t kMemoryEntries = 6;
constexpr int32_t kNearDistance = 75;

int32_t offAnim(const Actor& a) { return a.mode != 0 ? 17 : 1; }
int32_t litAnim(const Actor& a) { return a.mode != 0 ? 18 : 2; }
int32_t fadingAnim(const Actor& a) { return a.mode != 0 ? 19 : 3; }

}  // namespace

// Shade rectangle n of the level (5 ints each) gets a kind; a number
// outside the table changes nothing.
void setShadeRectKindChecked(int32_t n, int32_t kind) {
    const Arr<int32_t>& rects = Game::s_shadeRects;
    if (!rects || n < 0 || n >= rects->length / 5) return;
    setShadeRectKind(n, kind);
}

void Actor::rememberActor() {
    const Arr<int32_t>& memory = Game::s_actorMemory;
    for (int32_t i = 0; i < kMemoryEntries; ++i) {
        if (memory[3 * i] == uid) return;
    }
    for (int32_t i = 0; i < kMemoryEntries; ++i) {
        if (memory[3 * i] != 0) continue;
        memory[3 * i] = uid;
        memory[3 * i + 1] = positionX;
        memory[3 * i + 2] = positionY;
        return;
    }
}

void Actor::forgetActorMemory() {
    const Arr<int32_t>& memory = Game::s_actorMemory;
    for (int32_t i = 0; i < kMemoryEntries; ++i) {
        if (memory[3 * i] == uid) {
            memory[3 * i] = 0;
            return;
        }
    }
}

bool Actor::isNearActorMemory() {
    const Arr<int32_t> box = collisionBounds;
    if (!box) return false;
    const int32_t cx = shr(iadd(box[0], box[2]), 1);
    const int32_t cy = shr(iadd(box[1], box[3]), 1);
    const Arr<int32_t>& memory = Game::s_actorMemory;
    for (int32_t i = 0; i < kMemoryEntries; ++i) {
        if (memory[3 * i] == 0) continue;
        if (approxDistance(isub(memory[3 * i + 1], cx), isub(memory[3 * i + 2], cy)) < kNearDistance) return true;
    }
    return false;
}

void Actor::updateType38() {
    tickTimerA();
    tickTimerB();
    if (!attachedActor && linkUid >= 0) {
        const Ref<Actor> linked = findActorById(linkUid);
        if (linked) {
            attachActor(linked);
            flags |= kFlagFrontLayer;
        }
    }
    switch (state) {
        case 0:
            if (isHitByPlayerWeapon(0, collisionBounds)) {
                state = 100;
                flags |= kFlagAlwaysActive;
                setAnim(litAnim(*this));
                timerA = 3500;
                if (attachedActor) setShadeRectKindChecked(attachedActor->timerB, 1);
                rememberActor();
            }
            break;
        case 100:
            if (timerA <= 0 && variantCode == 0) {
                setAnim(fadingAnim(*this));
                state = 101;
                timerA = 1500;
            }
            break;
        case 101:
            if (timerA <= 0) {
                state = 0;
                flags &= ~kFlagAlwaysActive;
                setAnim(offAnim(*this));
                timerA = 3500;
                if (attachedActor) setShadeRectKindChecked(attachedActor->timerB, 0);
                forgetActorMemory();
            }
            break;
        default: break;
    }
}

}  // namespace dkv
