// The floating block group (type 82) of vertical levels: up to three blocks
// in s_trackedActors (slots 0, 1, 2) rise together as one raft. Riders slow
// it (64 per rider, never below standstill); markers at fixed heights join
// blocks into a slot (timerA 4, 5, 6 for slots 0, 2, 1) or drop a slot's
// block (7, 8, 9). The per-tick group steps (the speed, the riders, the
// catch-up when the raft lags below the view) run in the level-kind-2 pass
// of the actor update; these are the member and marker operations.
#include "actors/types/floating_blocks.h"

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

Arr<int32_t> boxOf(Actor& a) { return a.collisionBounds ? a.collisionBounds : a.updateCollisionBounds(); }

// Empties slot `slot`: its block sinks out of view and stops carrying the
// player.
void dropSlot(int32_t slot) {
    const Ref<Actor> m = Actor::s_trackedActors[slot];
    if (m.isNull()) return;
    m->setStateNow(103);
    if (Actor::s_playerPlatform == m) Actor::s_playerPlatform = nullptr;
    Actor::s_trackedActors[slot] = nullptr;
}

}  // namespace

void Actor::updateTracked() {
    if (state == 0 || state == 101) collideTracked();
}

void Actor::collideTracked() {
    Ref<Actor> self(kShare, this);
    const Arr<int32_t> box = updateCollisionBounds();
    const Arr<Ref<Actor>>& tracked = s_trackedActors;
    const Arr<Ref<Actor>>& list = Game::s_updateList;
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        const Ref<Actor> s = list[i];
        if (s.isNull() || s == self || isTrackedActor(s) || s->standingOn != self) continue;
        if (s->type == 73) {
            const Arr<int32_t> sb = boxOf(*s);
            s->positionY = isub(iadd(box[1], isub(sb[1], sb[3]) >> 1), 1);
            s->velocityY = 0;
            s->accelY = 0;
            s->velocityX = s->facingLeft ? ineg(s->work3) : s->work3;
        } else {
            s->positionY = isub(box[1], 1);
        }
        s->onGround = true;
        const Arr<int32_t> sb = s->updateCollisionBounds();
        const Arr<int32_t>& clamp = s_focusClamp;
        for (int32_t k = 0; k < 4; ++k) clamp[k] = sb[k];
        clamp[3] = iadd(clamp[3], 1);
        s_levelKind2VyOffset = iadd(s_levelKind2VyOffset, 64);
        s_trackedStepCount = iadd(s_trackedStepCount, 1);
        testTrackedRect();
        if (rectsOverlap(clamp, s_scratchRect)) {
            if (tracked[2] && isTrackedActor(self)) {
                // The rider stands on the block under it.
                for (int32_t k = 0; k < 3; ++k) {
                    const Ref<Actor> m = tracked[k];
                    if (m && rectsOverlap(boxOf(*m), clamp)) {
                        s->standingOn = m;
                        break;
                    }
                }
            }
        } else {
            s->standingOn = nullptr;
        }
    }
}

bool Actor::testTrackedRect() {
    const Arr<int32_t> box = boxOf(*this);
    const Arr<int32_t>& top = s_scratchRect;
    for (int32_t k = 0; k < 4; ++k) top[k] = box[k];
    const Arr<Ref<Actor>>& tracked = s_trackedActors;
    if (tracked[2].isNull() || !isTrackedActor(Ref<Actor>(kShare, this))) return false;
    // The raft's top spans from the left block to the right block.
    const Ref<Actor> left = tracked[0] ? tracked[0] : tracked[2];
    const Ref<Actor> right = tracked[1] ? tracked[1] : tracked[2];
    top[0] = boxOf(*left)[0];
    top[2] = boxOf(*right)[2];
    return true;
}

bool Actor::guardedTrackedTest() {
    if (timerA >= 7) return false;
    testTrackedRect();
    collidePlatform(1, s_scratchRect);
    return true;
}

void Actor::resetTrackedGroup() {
    for (int32_t i = 0; i < 3; ++i) {
        const Ref<Actor> m = s_trackedActors[i];
        if (m) m->velocityY = 0;
    }
}

void Actor::moveTracked() {
    Ref<Actor> self(kShare, this);
    const int32_t oldY = positionY;
    positionY = iadd(velocityY, fixedY) >> 8;
    moveAndCollide(false, true);
    const Ref<Actor> player = Game::player;
    const auto stopRaft = [this, &self, &player](bool stopPlayer) {
        resetTrackedGroup();
        setGroupState(101, 0);
        s_levelKind2VyOffset = 0;
        if (stopPlayer && player && s_playerPlatform == self) player->velocityY = 0;
    };
    if (headTile < 16) {
        if (player.isNull() || player->headTile < 16) {
            // Free above: the normal integration of the update moves it.
            positionY = oldY;
        } else {
            stopRaft(true);
        }
    } else {
        stopRaft(false);
    }
}

void Actor::stepTrackedGroup() {
    Ref<Actor> self(kShare, this);
    const Arr<Ref<Actor>>& tracked = s_trackedActors;
    bool acted = false;
    for (int32_t i = 0; i < 3 && !acted; ++i) {
        const Ref<Actor> s = tracked[i];
        if (s.isNull() || s == self) continue;
        if (positionY < isub(s->positionY, 1) || positionY > iadd(s->positionY, 4)) continue;
        acted = true;
        switch (timerA) {
            case 4: timerA = 1; tracked[0] = self; syncWithGroup(101); break;
            case 5: timerA = 2; tracked[2] = self; syncWithGroup(101); break;
            case 6: timerA = 3; tracked[1] = self; syncWithGroup(101); break;
            case 7: dropSlot(0); break;
            case 8: dropSlot(2); break;
            case 9: dropSlot(1); break;
            default: acted = false; break;
        }
    }
    // A releasing marker is used up once it has dropped its block.
    if (acted && timerA >= 7) setStateNow(104);
}

void Actor::updateType82() {
    Ref<Actor> self(kShare, this);
    guardedTrackedTest();
    switch (state) {
        case 0: {
            setAnim(22);
            const Ref<Actor> player = Game::player;
            if (timerA == 2 && zoneBounds && player && rectsOverlap(boxOf(*player), zoneBounds)) {
                setGroupState(101, -512);
            }
            if (timerA > 3) stepTrackedGroup();
            break;
        }
        case 101:
            velocityY = s_levelKind2VyOffset;
            moveTracked();
            setAnim(velocityY < -511 ? 21 : 23);
            break;
        case 103:
            setAnim(22);
            velocityY = 0;
            if (positionY >= iadd(Game::cameraY, 320)) setStateNow(104);
            break;
        case 104:
            removeActor(self);
            break;
        default:
            break;
    }
}

bool isTrackedBelowView() {
    const Arr<Ref<Actor>>& tracked = Actor::s_trackedActors;
    for (int32_t i = 0; i < 3; ++i) {
        const Ref<Actor>& t = tracked[i];
        if (t && t->positionY - Game::cameraY > 200) return true;
    }
    return false;
}

}  // namespace dkv
