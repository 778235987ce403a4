// Level objects that hurt, crush or give way: the spring-loaded ram (type
// 95), the rising crusher that follows its scroll zone (type 78), the
// piston (type 86), the timed collapse (type 56), the crumbling floor block
// (type 45) and the short debris effect (type -53).
#include "actors/core/actor.h"
#include "actors/types/level_object_targets.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/camera.h"
#include "runtime/java_math.h"

namespace dkv {

bool enterStateType56(Actor& /*a*/, int32_t newState) {
    // The shake is started only on entering state 100, not on every tick of it.
    if (newState == 100) startVerticalShake(2);
    return true;
}

// ---- type 95: ram ---------------------------------------------------------

void Actor::updateType95() {
    Ref<Actor> self(kShare, this);
    updateCollisionBounds();
    const Ref<Actor> player = Game::player;
    switch (state) {
        case 0:
            if (player && player->collisionBounds && zoneBounds &&
                (rectsOverlap(player->collisionBounds, zoneBounds) || rectContains(zoneBounds, player->collisionBounds))) {
                solid = true;
                flagP = true;
                state = 101;
                timerA = 800;
            }
            break;
        case 101:
            tickTimerA();
            if (timerA <= 0) {
                state = 102;
                work2 = 0;
                // work1 is the strike direction: 0 up, 1 right, 2 down, 3 left, each at 2048 per
                // tick.
                switch (work1) {
                    case 0: velocityY = -2048; break;
                    case 1: velocityX = 2048; break;
                    case 2: velocityY = 2048; break;
                    case 3: velocityX = -2048; break;
                    default: break;
                }
            }
            break;
        case 102:
            // work2 counts distance in the same fixed units as the speed. Example: work4 24 gives
            // a limit of 6144, reached after three ticks.
            work2 = iadd(work2, 2048);
            if (work2 >= imul(work4, 256)) {
                // Vertical rams shake the screen vertically, horizontal ones horizontally.
                if (work1 == 0 || work1 == 2) {
                    startVerticalShake(12);
                } else {
                    startScreenShake(12, 0);
                }
                // The return runs opposite to the strike at the slower 768.
                switch (work1) {
                    case 0: velocityY = 768; break;
                    case 1: velocityX = -768; break;
                    case 2: velocityY = -768; break;
                    case 3: velocityX = 768; break;
                    default: break;
                }
                state = 103;
            }
            break;
        case 103: {
            bool home = false;
            // work5 holds the resting coordinate on the ram's axis. Passing it counts as home, and
            // the snap below removes any overshoot.
            switch (work1) {
                case 0: home = positionY >= work5; break;
                case 1: home = positionX <= work5; break;
                case 2: home = positionY <= work5; break;
                case 3: home = positionX >= work5; break;
                default: break;
            }
            if (home) {
                if (work1 == 0 || work1 == 2) {
                    positionY = work5;
                    velocityY = 0;
                } else {
                    positionX = work5;
                    velocityX = 0;
                }
                state = 0;
                updateCollisionBounds();
            }
            break;
        }
        default: break;
    }
    // Contact hurts the player on every tick, whatever the state, even at rest.
    if (player && playerTouches(collisionBounds)) player->onHit(4, 10, 0, self);
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        Ref<Actor> r = Game::s_updateList[i];
        if (!isLiveTarget(r) || r.get() == this || !r->collisionBounds) continue;
        if ((r->isVulnerable() || r->type == 70) && rectsOverlap(r->collisionBounds, collisionBounds)) {
            r->takeDamage(10, true);
        }
    }
}

// ---- type 78: rising crusher ------------------------------------------------

void Actor::updateType78() {
    Ref<Actor> self(kShare, this);
    // The scroll zone is looked up by its UID until found; a record without
    // a link (UID -1 or less) has none.
    if (!child0 && linkUid > -1) child0 = findActorById(linkUid);
    const Ref<Actor> zone = child0;
    // The crusher rises only while its zone is of type 49 and always active, by the zone's work4
    // per tick; work1 totals the distance risen.
    if (zone && zone->type == 49 && (zone->flags & kFlagAlwaysActive) != 0) {
        const int32_t speed = zone->work4;
        positionY = isub(positionY, speed);
        work1 = iadd(work1, speed);
        const int32_t lowest = isub(Game::viewBounds[3], 4);
        // Keeps it no lower than 4 above the view's bottom. Example: bottom 200, lowest 196,
        // positionY 205 becomes 196 and work1 gains 9 more.
        if (positionY >= lowest) {
            work1 = iadd(work1, isub(positionY, lowest));
            positionY = lowest;
        }
        if (Game::levelIndex == 6) Game::s_crusherOffsetY = isub(positionY, Game::cameraY);
        targetX = speed;
    }
    updateCollisionBounds();
    const Ref<Actor> player = Game::player;
    if (player && playerTouches(collisionBounds)) {
        player->onHit(4, 500, 0, self);
        // The player is set onto the crusher's top edge as well as hit.
        player->positionY = collisionBounds[1];
    }
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        Ref<Actor> r = Game::s_updateList[i];
        if (!isLiveTarget(r) || r.get() == this || !r->collisionBounds) continue;
        if (!rectsOverlap(r->collisionBounds, collisionBounds)) continue;
        // Type 61 is tested against its cell grid instead of taking damage, and type 85 is never
        // damaged here.
        if (r->type == 61) {
            r->checkCellGrid(collisionBounds, false, 61);
        } else if ((r->isVulnerable() && r->type != 85) || r->type == 70) {
            r->takeDamageStaggered(500);
        }
    }
}

// ---- type 86: piston ---------------------------------------------------------

void Actor::updateType86() {
    // Cycle: wait work4, play animation 81, rise at work5 per tick, play animation 80, snap back
    // to rest and wait again.
    switch (state) {
        case 0:
            tickTimerA();
            if (timerA <= 0) {
                timerA = work4;
                velocityY = 0;
                setAnimNow(81);
                state = 101;
            }
            break;
        case 101:
            if (isAnimEnded()) {
                velocityY = ineg(work5);
                setAnim(79);
                state = 102;
            }
            break;
        case 102:
            // work2 is the resting Y and work1 the height. Example: work2 300 and work1 40 stop
            // the rise once positionY reaches 260 or less.
            if (isub(work2, positionY) >= work1) {
                setAnim(80);
                velocityY = 0;
                state = 103;
            }
            break;
        case 103:
            if (isAnimEnded()) {
                // The piston returns by snapping to work2, not by moving down.
                positionY = work2;
                velocityY = 0;
                setAnim(79);
                state = 0;
                timerA = work4;
            }
            break;
        default: break;
    }
    updateCollisionBounds();
}

// ---- type 56: timed collapse --------------------------------------------------

void Actor::updateType56() {
    Ref<Actor> self(kShare, this);
    subMode = 0;
    const int32_t level = Game::levelIndex;
    // subMode is 0 except on levels 7 to 9, where it depends on s_focusParam being -2.
    if (level == 7 || level == 8 || level == 9) subMode = Game::s_focusParam == -2 ? 1 : 2;
    const bool second = mode == 1;
    switch (state) {
        case 100: {
            const int32_t anim = second ? 3 : 0;
            // Set only when different, so the animation is not restarted on each tick.
            if (animationId != anim) setAnim(anim);
            if (isAnimEnded()) {
                timerA = 500;
                state = 101;
                setAnim(second ? 4 : 1);
            }
            break;
        }
        case 101:
            tickTimerA();
            if (timerA <= 0) {
                state = 102;
                setAnim(second ? 5 : 2);
                startVerticalShake(6);
            }
            break;
        case 102:
            if (isAnimEnded()) state = 103;
            break;
        // State 103 removes the object on the tick after the collapse animation ends.
        case 103: removeActor(self); break;
        default: break;
    }
}

// ---- type 45: crumbling block ----------------------------------------------------

void Actor::updateType45() {
    Ref<Actor> self(kShare, this);
    updateCollisionBounds();
    const Arr<int32_t> box = collisionBounds;
    if (!box) return;
    switch (state) {
        case 0: {
            // timerB cycles from 0 to 999 by frame time and is only kept in range here.
            timerB = iadd(timerB, Game::s_frameMs);
            if (timerB > 999) timerB = 0;
            Ref<Actor> breaker;
            // Only animations 1 and 9 can break; others only reset their tiles each tick. The
            // player breaks an animation-1 block by landing: at most 10 below its top, overlapping
            // it sideways, and next fixed Y shifted down 8 at or past the top. Example: top 100,
            // fixedY plus velocityY 25700 gives 100.
            if (animationId == 1) {
                const Ref<Actor>& p = Game::player;
                if (p && p->collisionBounds) {
                    const Arr<int32_t> pb = p->collisionBounds;
                    if (iadd(box[1], 10) >= p->positionY && box[0] < pb[2] && pb[0] < box[2] &&
                        shr(iadd(p->velocityY, p->fixedY), 8) >= box[1]) {
                        breaker = p;
                    }
                }
            } else if (animationId == 9) {
                setRectTiles(box, false);
                // A missing boss counts as not in its dive.
                if (s_boss && s_boss->state == 130) breaker = s_boss;
            } else {
                setRectTiles(box, false);
            }
            if (breaker) {
                // The breaker's X is kept in work4, and the tiles are set to true once as it
                // starts to break.
                work4 = breaker->positionX;
                setRectTiles(box, true);
                timerA = 0;
                state = 100;
            }
            break;
        }
        case 100:
            timerA = iadd(timerA, Game::s_frameMs);
            // Animation 7 gives way after 300 of summed frame time, all others after 1000.
            if (timerA >= (animationId == 7 ? 300 : 1000)) state = 101;
            break;
        case 101: removeActor(self); break;
        default: break;
    }
}

// ---- type -53: debris -----------------------------------------------------------

void Actor::updateTypeNeg53() {
    Ref<Actor> self(kShare, this);
    subMode = 0;
    if (animationId > 0) {
        subMode = 1;
        // A positive animation keeps the debris on child3's top edge; any debris is removed when
        // its animation ends.
        if (child3 && child3->collisionBounds) positionY = child3->collisionBounds[1];
    }
    if (isAnimEnded()) removeActor(self);
}

}  // namespace dkv
