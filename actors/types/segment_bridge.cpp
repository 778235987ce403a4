// The segment bridge (type 81): a bridge, ledge or wall that grows out of
// its anchor one 20-px segment at a time when struck with the second
// weapon, holds, and withdraws again. The segments are written into the
// collision map, so they are solid for every actor. When a bridge has grown
// its last segment it starts its end actor, the next bridge of a chain.
//
// mode: direction in the low two bits (0 up, 1 right, 2 down, 3 left);
// 4..7 the same with the first segment at the anchor itself; other values
// have no segments. work2/work5: the step per segment; work3: the segment
// count; work1: ms per step; work4: hold time; points[i]: 1 once segment i
// has been written or cleared; rightBound: next segment to grow;
// leftBound: next segment to withdraw; hitPoints: 0 growing, 1 withdrawing.
#include <vector>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

bool hasSegments(int32_t mode) { return mode >= 0 && mode <= 7; }

// Segment i's rectangle into s_scratchRect.
void segmentAt(Actor& bridge, int32_t i) {
    bridge.segmentRect();
    const Arr<int32_t>& r = Actor::s_scratchRect;
    const int32_t dx = imul(i, bridge.work2);
    const int32_t dy = imul(i, bridge.work5);
    r[0] = iadd(r[0], dx);
    r[2] = iadd(r[2], dx);
    r[1] = iadd(r[1], dy);
    r[3] = iadd(r[3], dy);
}

// Segments up and down are solid blocks; sideways they are ledges.
void writeSegment(Actor& bridge, int32_t i) {
    segmentAt(bridge, i);
    if ((bridge.mode & 1) == 0) {
        bridge.setRectTiles(Actor::s_scratchRect, false);
    } else {
        bridge.fillTiles(Actor::s_scratchRect, 15);
    }
}

void clearSegment(Actor& bridge, int32_t i) {
    segmentAt(bridge, i);
    bridge.setRectTiles(Actor::s_scratchRect, true);
}

// First update: the end actor, the step and the number of segments.
void measure(Actor& b) {
    if (b.childUid3 >= 0) b.child3 = findActorById(b.childUid3);
    b.hitPoints = 0;
    const Ref<Actor> e = b.child3;
    b.work2 = 0;
    b.work5 = 0;
    b.work3 = 0;
    // Without an end actor the bridge has nothing to grow toward.
    if (hasSegments(b.mode) && e) {
        switch (b.mode & 3) {
            case 0:
                b.work5 = -20;
                b.work3 = idiv(isub(b.positionY, e->positionY), 20);
                break;
            case 1:
                b.work2 = 20;
                b.work3 = idiv(isub(e->positionX, b.positionX), 20);
                b.positionY = iadd(b.positionY, 4);
                if (e->mode == 8) e->positionY = iadd(e->positionY, 4);
                break;
            case 2:
                b.work5 = 20;
                b.work3 = idiv(isub(e->positionY, b.positionY), 20);
                break;
            default:
                b.work2 = -20;
                b.work3 = idiv(isub(b.positionX, e->positionX), 20);
                b.positionY = iadd(b.positionY, 4);
                if (e->mode == 8) e->positionY = iadd(e->positionY, 4);
                break;
        }
        if (b.mode <= 3) b.work3 = isub(b.work3, 1);
    }
    // An end actor on the wrong side gives no segments.
    if (b.work3 < 0) b.work3 = 0;
    b.points = newIntArray(b.work3);
}

// Starts the end actor of a bridge that has grown its last segment.
void startNext(Actor& b) {
    const Ref<Actor> e = b.child3;
    if (e.isNull() || e->type != 81) return;
    e->setStateNow(101);
    e->timerA = 0;
    e->timerB = b.work4;
    e->rightBound = 0;
    e->leftBound = 0;
    e->hitPoints = 0;
}

// updateChain without the walk along the chain.
void withdrawAtOnce(Actor& b) {
    if ((b.rightBound == 0 && b.rightBound == b.leftBound) || b.state == 102 || b.points.isNull()) return;
    if (b.state != 0) b.setStateNow(102);
    for (int32_t i = b.leftBound - 1; i <= b.rightBound - 1; ++i) {
        if (i < 0 || i >= b.work3 || i >= b.points->length) continue;
        b.points[i] = 1;
        clearSegment(b, i);
    }
    b.leftBound = b.rightBound;
    b.rightBound = 0;
}

}  // namespace

void Actor::segmentRect() {
    const int32_t x = positionX;
    const int32_t y = positionY;
    const bool atAnchor = mode >= 4 && mode <= 7;
    const Arr<int32_t>& r = s_scratchRect;
    switch (mode & 3) {
        case 0:
            r[0] = isub(x, 10);
            r[2] = iadd(x, 10);
            r[1] = atAnchor ? isub(y, 20) : isub(y, 40);
            r[3] = atAnchor ? y : isub(y, 20);
            break;
        case 1:
            r[0] = atAnchor ? x : iadd(x, 20);
            r[2] = atAnchor ? iadd(x, 20) : iadd(x, 40);
            r[1] = y;
            r[3] = iadd(y, 10);
            break;
        case 2:
            r[0] = isub(x, 10);
            r[2] = iadd(x, 10);
            r[1] = atAnchor ? y : iadd(y, 20);
            r[3] = atAnchor ? iadd(y, 20) : iadd(y, 40);
            break;
        default:
            r[0] = atAnchor ? isub(x, 20) : isub(x, 40);
            r[2] = atAnchor ? x : isub(x, 20);
            r[1] = y;
            r[3] = iadd(y, 10);
            break;
    }
}

void Actor::updateChain(bool chained) {
    Ref<Actor> self(kShare, this);
    withdrawAtOnce(*this);
    if (!chained) return;
    // Along the chain of end actors, each bridge once (a chain may close on
    // itself).
    std::vector<Actor*> visited{this};
    Ref<Actor> next = child3;
    while (next && next->type == 81) {
        for (Actor* v : visited) {
            if (v == next.get()) return;
        }
        visited.push_back(next.get());
        withdrawAtOnce(*next);
        next = next->child3;
    }
}

// What the bridges of the chain wrote is cleared first, while this bridge
// still rests, so that the clearing cannot send it back to rest; then it
// grows from segment 0 and withdraws from segment 0 again (a bridge that has
// been through a whole cycle rests with both bounds past its last segment).
void Actor::type81StartMove() {
    if (mode < 0 || mode > 3) return;
    if (state != 0 && state != 102) return;
    rightBound = 0;
    updateChain(true);
    setStateNow(101);
    setAnim(iadd(mode, 9));
    timerA = 0;
    timerB = work4;
    hitPoints = 0;
    leftBound = 0;
}

void Actor::updateType81() {
    Ref<Actor> self(kShare, this);
    if (points.isNull()) measure(*this);
    const Arr<int32_t> box = updateCollisionBounds();

    if (state == 0) {
        leftBound = 1;
        rightBound = work3;
        updateChain(false);
        rightBound = 0;
        leftBound = 0;
        setStateNow(102);
    }
    if (state == 102) {
        if (animationId >= 17 && animationId <= 20 && isAnimEnded()) setAnim(mode);
        if (work3 >= 1 && work3 <= points->length && points[work3 - 1] == 6) {
            rightBound = 0;
            leftBound = 0;
        }
        if (overlapsAnyPlayerAttack(box) && s_currentWeapon == 1) type81StartMove();
        return;
    }
    if (state != 101) return;

    if (animationId >= 9 && animationId <= 12 && isAnimEnded()) setAnim(iadd(mode, 13));
    if (timerA > 0) tickTimerA();
    if (timerA <= 0) {
        timerA = work1;
        // Grow the next segment; after the last one, start the next bridge.
        if (rightBound >= 0 && rightBound < work3) {
            points[rightBound] = 1;
            writeSegment(*this, rightBound);
            rightBound = iadd(rightBound, 1);
        }
        if (rightBound == work3) {
            rightBound = iadd(rightBound, 1);
            startNext(*this);
        }
        if (timerB < 1 && hitPoints == 0) hitPoints = 1;
        if (hitPoints == 1) {
            if (leftBound >= 0 && leftBound < work3) {
                points[leftBound] = 1;
                clearSegment(*this, leftBound);
                leftBound = iadd(leftBound, 1);
            }
            if (leftBound == work3) {
                leftBound = iadd(leftBound, 1);
                setStateNow(102);
                if (animationId > 8) setAnim(iadd(mode, 17));
            }
        }
    }
    if (hitPoints == 0) tickTimerB();
}

}  // namespace dkv
