// Objects that bring enemies into play: the squad spawner (type 68), which
// sends three type-2 enemies in from a view edge by one of five patterns,
// and the nest (type 55), which opens near the player and releases one
// type-1 enemy.
#include "actors/core/actor.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

// Maps squad index 0 and 1 to child0 and child1 and any other index to child2, returning the field
// itself so that assigning to the result stores the enemy on the spawner.
Ref<Actor>& squadSlot(Actor& a, int32_t i) {
    if (i == 0) return a.child0;
    if (i == 1) return a.child1;
    return a.child2;
}

// The marker at the view edge the squad comes from, held on the screen.
void placeEdgeMarker(Actor& a) {
    // work2 names the edge: 1 left and 2 right set dx, 4 top and 8 bottom set dy, each measured
    // from the spawner's position and inset 18 px (36 on the right); any other value leaves both
    // 0.
    const Arr<int32_t> view = Game::viewBounds;
    int32_t dx = 0;
    int32_t dy = 0;
    switch (a.work2) {
        case 1: dx = iadd(isub(view[0], a.positionX), 18); break;
        case 2: dx = isub(isub(view[2], a.positionX), 36); break;
        case 4: dy = iadd(isub(view[1], a.positionY), 18); break;
        case 8: dy = isub(isub(view[3], a.positionY), 18); break;
        default: break;
    }
    Ref<Actor> marker = a.createActor(21, 16, 14, dx, dy, 100, false);
    marker->mode = 1;
    // The position minus the camera, kept in work4 and work1, is what lets the marker hold its
    // place on the screen.
    marker->work4 = isub(marker->positionX, Game::cameraX);
    marker->work1 = isub(marker->positionY, Game::cameraY);
    a.attachActor(marker);
}

}  // namespace

bool enterStateType68(Actor& a, int32_t newState) {
    const int32_t pattern = a.getVariant();
    switch (newState) {
        case 101:
            // The marker is placed only while none is attached, so patterns that return to 101 for
            // each member keep one marker.
            if (!a.attachedActor) placeEdgeMarker(a);
            break;
        case 102:
            // This timerA is the wait that state 101 counts down before the next spawn, since 102
            // goes straight back to 101: 600 for pattern 12, 300 for 14 and 15.
            if (pattern == 12) a.timerA = 600;
            if (pattern == 14 || pattern == 15) a.timerA = 300;
            break;
        case 103:
            if (pattern == 12) a.timerA = 400;
            break;
        default: break;
    }
    return true;
}

void Actor::updateType68() {
    Ref<Actor> self(kShare, this);  // a finished spawner removes itself
    const int32_t pattern = getVariant();
    switch (state) {
        case 0:
            if (zoneBounds && rectsOverlap(zoneBounds, Game::viewBounds)) {
                work3 = 0;
                setStateNow(101);
            }
            break;
        case 101: {
            velocityX = imul(s_autoScrollSpeed, 256);
            tickTimerA();
            if (timerA >= 0) break;
            // Patterns 11 and 13 send all three at once and spread them by timers: 11 gives timerA
            // 1100, 700, 300 with timerB 1600; 13 gives timerA 400 with timerB 900, 1300, 1700. A
            // pattern outside 11 to 15 spawns nothing and stays here.
            if (pattern == 11 || pattern == 13) {
                static constexpr int32_t kTimersA11[3] = {1100, 700, 300};
                static constexpr int32_t kTimersB13[3] = {900, 1300, 1700};
                for (int32_t i = 0; i < 3; ++i) {
                    Ref<Actor> e = spawnType2Enemy(variantCode, work2);
                    squadSlot(*this, i) = e;
                    e->timerA = pattern == 11 ? kTimersA11[i] : 400;
                    e->timerB = pattern == 11 ? 1600 : kTimersB13[i];
                }
                setStateNow(105);
            } else if (pattern == 12 || pattern == 14 || pattern == 15) {
                // One enemy per pass, with work3 counting them: 0, 1 and 2 fill the three slots,
                // and at 3 state 102 moves on to 103 instead of back to 101.
                if (work3 <= 2) squadSlot(*this, work3) = spawnType2Enemy(variantCode, work2);
                work3 = iadd(work3, 1);
                setStateNow(102);
            }
            break;
        }
        case 102: setStateNow(work3 < 3 ? 101 : 103); break;
        case 103: setStateNow(104); break;
        case 104:
            if (pattern == 12) {
                for (int32_t i = 0; i < 3; ++i) {
                    const Ref<Actor> e = squadSlot(*this, i);
                    if (e) e->setStateNow(125);
                }
            }
            if (pattern == 12 || pattern == 14 || pattern == 15) setStateNow(105);
            break;
        case 105:
            // With the marker gone the spawner removes only itself; otherwise it goes, with its
            // attachment, once any squad member is in view or marked removed.
            if (!attachedActor) {
                removeActor(self);
                break;
            }
            for (int32_t i = 0; i < 3; ++i) {
                const Ref<Actor> e = squadSlot(*this, i);
                if (isInViewRect(e) || isMarkedRemoved(e)) {
                    removeWithAttached();
                    break;
                }
            }
            break;
        default: break;
    }
}

void Actor::updateType55() {
    const Ref<Actor> player = Game::player;
    if (!player) return;
    // Distances are in 1/256 px, so 40960 is 160 px and 20480 is 80 px: the nest opens inside 160
    // px, releases inside 80 px and closes beyond 160 px, staying open in between.
    const int32_t d = approxDistance(isub(player->fixedX, fixedX), isub(player->fixedY, fixedY));
    travelDistance = d;
    switch (state) {
        case 0:
            if (d <= 40960) setStateNow(101);
            break;
        case 101:
            setAnim(5);
            if (d < 20480) {
                setStateNow(102);
                setAnim(6);
            } else if (d > 40960) {
                setStateNow(0);
                setAnim(4);
            }
            break;
        case 102:
            if (isAnimEnded()) {
                setAnim(7);
                setStateNow(103);
            } else if (frameIndex == 1 && timerA == 1) {
                spawnType1At(0, 0);
                // One enemy per nest, however long frame 1 is shown.
                timerA = 0;
            }
            break;
        default: break;
    }
}

}  // namespace dkv
