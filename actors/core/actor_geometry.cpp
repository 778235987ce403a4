// Actor geometry: rectangle tests on the int[4] boxes, segment crossing and
// intersection, the ray walked through the collision cells, point rotation,
// the integer square root, the launch-speed solver and the leaning of a part
// toward a target. All arithmetic is Java int (or long where noted).
#include <algorithm>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

bool isSinglePoint(const Arr<int32_t>& r) { return r[0] == r[2] && r[1] == r[3]; }

// N / D lies in [0, 1]: N and D not of opposite strict signs and |N| <= |D|.
bool inUnitRange(int32_t n, int32_t d) {
    if ((d > 0 && n < 0) || (d < 0 && n > 0)) return false;
    return javaAbs(n) <= javaAbs(d);
}

struct SegmentTerms {
    int32_t d;   // denominator; 0 for parallel segments
    int32_t n1;  // n1 / d: position along P1-P2
    int32_t n2;  // n2 / d: position along P3-P4
};

SegmentTerms segmentTerms(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                          int32_t y4) {
    SegmentTerms t;
    t.d = isub(imul(isub(x4, x3), isub(y2, y1)), imul(isub(x2, x1), isub(y4, y3)));
    t.n1 = isub(imul(isub(x4, x3), isub(y3, y1)), imul(isub(x3, x1), isub(y4, y3)));
    t.n2 = isub(imul(isub(y3, y1), isub(x2, x1)), imul(isub(x3, x1), isub(y2, y1)));
    return t;
}

// Reports a runtime exception caught by a rectangle test, as the frame
// handler would, and lets the test answer false.
void reportCaught(const JavaThrow& t) {
    if (t.exception) t.exception->printStackTrace();
}

}  // namespace

bool Actor::rectsOverlap(const Arr<int32_t>& a, const Arr<int32_t>& b) {
    if (a.isNull() || b.isNull()) return false;
    try {
        if (b[2] < a[0]) return false;
        if (a[2] < b[0]) return false;
        if (b[3] < a[1]) return false;
        if (a[3] < b[1]) return false;
        if (isSinglePoint(a)) return false;
        if (isSinglePoint(b)) return false;
        return true;
    } catch (const JavaThrow& t) {
        reportCaught(t);
        return false;
    }
}

bool Actor::rectsOverlapStrict(const Arr<int32_t>& a, const Arr<int32_t>& b) {
    if (a.isNull() || b.isNull()) return false;
    return a[0] < b[2] && a[2] > b[0] && a[1] < b[3] && a[3] > b[1] && !isSinglePoint(a) && !isSinglePoint(b);
}

bool Actor::rectContains(const Arr<int32_t>& outer, const Arr<int32_t>& inner) {
    try {
        if (inner[0] < outer[0]) return false;
        if (outer[2] < inner[2]) return false;
        if (inner[1] < outer[1]) return false;
        return outer[3] >= inner[3];
    } catch (const JavaThrow& t) {
        reportCaught(t);
        return false;
    }
}

bool Actor::pointInRect(int32_t x, int32_t y, const Arr<int32_t>& r) {
    return r[0] < x && x <= r[2] && r[1] < y && y <= r[3];
}

bool Actor::segmentsCross(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                          int32_t y4) {
    const SegmentTerms t = segmentTerms(x1, y1, x2, y2, x3, y3, x4, y4);
    if (t.d == 0) return false;
    return inUnitRange(t.n1, t.d) && inUnitRange(t.n2, t.d);
}

// P1-P2 acts as a ray from P1 (no upper bound on n1). Collinear segments
// reach the division by a zero d and raise the arithmetic exception.
bool Actor::segmentIntersection(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                                int32_t y4, const Arr<int32_t>& out) {
    const SegmentTerms t = segmentTerms(x1, y1, x2, y2, x3, y3, x4, y4);
    if ((t.d > 0 && t.n1 < 0) || (t.d < 0 && t.n1 > 0)) return false;
    if (!inUnitRange(t.n2, t.d)) return false;
    const int32_t ox = iadd(x1, idiv(imul(t.n1, isub(x2, x1)), t.d));
    const int32_t oy = iadd(y1, idiv(imul(isub(y2, y1), t.n1), t.d));
    out[0] = ox;
    out[1] = oy;
    return true;
}

bool Actor::segmentHitsRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Arr<int32_t>& r) {
    const int32_t rx1 = r[0];
    const int32_t ry1 = r[1];
    const int32_t rx2 = r[2];
    const int32_t ry2 = r[3];
    return segmentsCross(x1, y1, x2, y2, rx1, ry1, rx2, ry1)     // top edge
           || segmentsCross(x1, y1, x2, y2, rx1, ry1, rx1, ry2)  // left edge
           || segmentsCross(x1, y1, x2, y2, rx2, ry2, rx2, ry1)  // right edge
           || segmentsCross(x1, y1, x2, y2, rx2, ry2, rx1, ry2);  // bottom edge
}

void Actor::castRay(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Arr<int32_t>& out) {
    out[0] = x1;
    out[1] = y1;
    int32_t cx = idiv(x0, 20);
    int32_t cy = idiv(y0, 20);
    int32_t code = getCollisionCell(cx, cy);
    if (code >= 24) {
        out[0] = x0;
        out[1] = y0;
        return;
    }

    // Shields: the first two live type-14 actors showing animation 2.
    Ref<Actor> shields[2];
    int32_t shieldCount = 0;
    for (int32_t i = 0; i < Game::s_updateListCount && shieldCount < 2; ++i) {
        Ref<Actor> q = Game::s_updateList[i];
        if (q.isNull() || (q->flags & kFlagDormant) != 0 || q->type != 14 || q->animationId != 2) continue;
        shields[shieldCount++] = q;
    }
    const bool goingLeft = x0 > x1;
    const bool goingUp = y0 > y1;

    int32_t count = 0;
    bool stepped;
    do {
        const int32_t left = imul(cx, 20);
        const int32_t top = imul(cy, 20);
        stepped = false;

        // Horizontal step through the left or right edge of the cell.
        const int32_t edgeX = goingLeft ? left : iadd(left, 20);
        if (segmentIntersection(x0, y0, x1, y1, edgeX, top, edgeX, iadd(top, 20), out)) {
            cx = goingLeft ? isub(cx, 1) : iadd(cx, 1);
            code = getCollisionCell(cx, cy);
            stepped = true;
        }
        // The first shield whose facing vertical edge lies in this column.
        for (int32_t k = 0; k < shieldCount; ++k) {
            const Arr<int32_t> box = shields[k]->collisionBounds;
            const int32_t bx = goingLeft ? box[2] : box[0];
            const bool inRange = goingLeft ? (isub(left, 20) <= bx && bx <= left) : (left <= bx && bx <= iadd(left, 20));
            if (!inRange) continue;
            if (segmentIntersection(x0, y0, x1, y1, bx, box[1], bx, box[3], out)) return;
            break;
        }

        if (!stepped) {
            // Vertical step through the top or bottom edge of the cell.
            const int32_t edgeY = goingUp ? top : iadd(top, 20);
            if (segmentIntersection(x0, y0, x1, y1, left, edgeY, iadd(left, 20), edgeY, out)) {
                cy = goingUp ? isub(cy, 1) : iadd(cy, 1);
                code = getCollisionCell(cx, cy);
                stepped = true;
            }
            // The first shield whose facing horizontal edge lies in this row.
            for (int32_t k = 0; k < shieldCount; ++k) {
                const Arr<int32_t> box = shields[k]->collisionBounds;
                const int32_t by = goingUp ? box[3] : box[1];
                const bool inRange = goingUp ? (top <= by && by <= iadd(top, 20)) : (top < by && by < iadd(top, 20));
                if (!inRange) continue;
                if (segmentIntersection(x0, y0, x1, y1, box[0], by, box[2], by, out)) return;
                break;
            }
        }
        ++count;
    } while (code < 15 && stepped && count <= 56);
}

void Actor::rotatePoint(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t angle, const Arr<int32_t>& out) {
    const int32_t s = sinDeg(angle);
    const int32_t c = cosDeg(angle);
    const int32_t dx = imul(isub(px, cx), 256);
    const int32_t dy = imul(isub(py, cy), 256);
    out[0] = iadd(idiv(shr(isub(imul(s, dx), imul(c, dy)), 8), 256), cx);
    out[1] = iadd(idiv(shr(iadd(imul(s, dy), imul(c, dx)), 8), 256), cy);
}

// Two decimal digits at a time. A negative n (never passed by the game)
// gives 0 instead of counting down without end.
int64_t Actor::isqrt(int64_t n) {
    if (n < 100) {
        int64_t r = 9;
        while (r > 0 && r * r > n) --r;
        return r;
    }
    const int64_t b = isqrt(n / 100);
    const int64_t c = 20 * b;
    const int64_t rest = n - 100 * b * b;
    int64_t d = dkv::ldiv(rest, c);
    while (d * (d + c) > rest) --d;
    return 10 * b + d;
}

bool Actor::testRectAgainst(int32_t side, const Arr<int32_t>& rect, int32_t x, int32_t y) {
    const Arr<int32_t> body = collisionBounds;
    for (int32_t i = 0; i < 4; ++i) s_focusClamp[i] = body[i];
    switch (side) {
        case 1: s_focusClamp[0] = x; break;
        case 2: s_focusClamp[2] = x; break;
        case 4: s_focusClamp[1] = y; break;
        case 8: s_focusClamp[3] = y; break;
        default: break;
    }
    return rectsOverlap(rect, s_focusClamp);
}

bool Actor::overlaps(const Ref<Actor>& other) {
    if (other.isNull()) return false;
    other->updateCollisionBounds();
    return rectsOverlap(other->collisionBounds, collisionBounds);
}

bool Actor::isInViewRect(const Ref<Actor>& other) {
    if (other.isNull()) return true;
    return rectsOverlap(other->collisionBounds, Game::viewBounds);
}

// The game passes fixed-point values: the time to reach y1 under gravity g
// with start speed v, then the horizontal speed covering x1 - x0 in it.
// g of 0 or 1 divides by zero and raises.
int32_t Actor::solveLaunch(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t v, int32_t g) {
    const int64_t h = shr(g, 1);
    const int64_t disc = lsub(lmul(v, v), lmul(lmul(h, isub(y0, y1)), 4));
    if (disc < 0) return 0;
    const int64_t r = isqrt(disc);
    const int64_t t = dkv::ldiv(lsub(lneg(v), r), g & ~1);
    if (t == 0) return 0;
    if (t == -1) return isub(x0, x1);
    return l2i(dkv::ldiv(isub(x1, x0), t));
}

void Actor::leanToward(const Ref<Actor>& part, const Ref<Actor>& target) {
    const int32_t homeX = part->targetX;
    const int32_t homeY = part->targetY;
    const int32_t dist = approxDistance(isub(target->positionX, homeX), isub(target->positionY, homeY));
    travelDistance = dist;
    if (dist == 0) {
        part->positionX = homeX;
        part->positionY = homeY;
    } else {
        const int32_t ux = idiv(imul(isub(target->positionX, homeX), 7), dist);
        const int32_t uy = idiv(imul(isub(target->positionY, homeY), 7), dist);
        const int32_t m = std::min(dist, 110);
        part->positionX = iadd(idiv(imul(ux, m), 110), homeX);
        part->positionY = iadd(idiv(imul(uy, m), 110), homeY);
    }
    if (state == 2) {
        const int32_t jitterX = randomRange(-3, 4);
        part->positionX = iadd(part->positionX, jitterX);
        const int32_t jitterY = randomRange(-2, 3);
        part->positionY = iadd(part->positionY, jitterY);
    }
}

}  // namespace dkv
