// Tile collision: the body box against the 20 x 20 px collision cells. The
// probe of the cells around the box (collideTiles), the resolution of a
// move against floors, ceilings, walls and slopes (moveAndCollide), the small
// probes the behaviour code asks, and the writing of solid blocks into the
// map and their breaking.
//
// Codes: 0..14 free, 15, 22, 23 ground that is not a wall, 16..21 slopes,
// 24 and above solid.
#include <algorithm>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

constexpr int32_t kCell = 20;

int32_t cell(int32_t col, int32_t row) { return getCollisionCell(col, row); }

// Depth of the slope surface below the top of its cell at offset o (a slope
// code only). Left of the map's edge o is negative, and so are the depths
// of codes 16 and 18 there.
int32_t slopeSurface(int32_t code, int32_t o) {
    switch (code) {
        case 16: return o;
        case 17: return isub(kCell, o);
        case 18: return shr(o, 1);
        case 19: return iadd(10, shr(o, 1));
        case 20: return isub(kCell, shr(o, 1));
        default: return isub(10, shr(o, 1));  // 21
    }
}

}  // namespace

int32_t Actor::collideTiles() {
    const Arr<int32_t> box = updateCollisionBounds();
    const int32_t y1 = box[1];
    const int32_t yb = iadd(box[3], 1);
    onGround = false;
    verticalFix = velocityY != 0;

    const int32_t col = idiv(positionX, kCell);
    const int32_t rh = idiv(y1, kCell);
    const int32_t rf = idiv(yb, kCell);
    headTile = cell(col, rh);
    belowHeadTile = cell(col, iadd(rh, 1));
    groundTile = cell(col, rf);
    feetTile = cell(col, isub(rf, 1));
    underGroundTile = cell(col, iadd(rf, 1));
    groundTileLeft = cell(isub(col, 1), rf);
    groundTileRight = cell(iadd(col, 1), rf);

    if (type == 82 && headTile < 16) {
        const int32_t a = cell(isub(col, 1), rh);
        const int32_t b = cell(iadd(col, 1), rh);
        const int32_t c = cell(isub(col, 2), rh);
        headTile = a >= 16 ? a : (b >= 16 ? b : c);
    }
    // Rising 20 px or more a tick: test the row below so that a ceiling one
    // cell thick is not skipped.
    if (velocityY < -5119 && belowHeadTile >= 16 && headTile < 16) headTile = belowHeadTile;
    if (headTile >= 15) verticalFix = true;

    const bool feetInSolid = groundTile == 0 && feetTile >= 24 && isub(box[3], y1) >= 20;
    if (groundTile < 15 && !feetInSolid) {
        // A box wider than one cell bridges a one-cell gap between ground.
        const bool bridges = isub(box[2], box[0]) >= 21 && groundTileLeft >= 15 && groundTileRight >= 15;
        if (!bridges) return 0;
    }

    int32_t d = irem(yb, kCell);
    if (feetTile >= 15) {
        d = iadd(d, kCell);
        underGroundTile = groundTile;
        groundTile = feetTile;
    }
    // The player in the form of type 70 rising through the air gets its flag
    // only after the wall test below.
    const bool lateFix = isPlayer() && state == 1 && s_chosenFormType == 70;
    if (d > 0 && !lateFix) verticalFix = true;
    if (headTile > 23 && belowHeadTile > 23) verticalFix = false;  // embedded in a wall
    if (lateFix && d > 0) verticalFix = true;
    onGround = true;

    if (isSlopeCode(groundTile)) {
        d = isub(d, slopeSurface(groundTile, irem(positionX, kCell)));
        verticalFix = true;
    }
    return d;
}

void Actor::moveAndCollide(bool horizontal, bool vertical) {
    const int32_t d = collideTiles();
    s_ceilingTile = headTile;

    Arr<int32_t> box = collisionBounds;
    int32_t x1 = box[0], y1 = box[1], x2 = box[2], y2 = box[3];
    int32_t yl = std::max(y1, isub(y2, 10));

    blockedLeft = false;
    blockedRight = false;
    hitCeiling = false;
    leftWallTile = 0;
    rightWallTile = 0;

    if (vertical) {
        if (verticalFix) {
            if (velocityY >= 0 && groundTile >= 15) {
                positionY = isub(positionY, d);  // stand on the surface
            } else if (headTile > 23) {
                hitCeiling = true;
                positionY = iadd(positionY, iadd(isub(imul(idiv(y1, kCell), kCell), y1), 21));
            }
        }
        box = updateCollisionBounds();
        x1 = box[0];
        y1 = box[1];
        x2 = box[2];
        y2 = box[3];
        yl = isub(y2, 10);
    }
    if (!horizontal) return;

    // Wall scan, row by row from the head down to the row above the feet.
    const int32_t rb = idiv(yl, kCell);
    const int32_t lc = idiv(isub(x1, 1), kCell);
    const int32_t rc = idiv(iadd(x2, 1), kCell);
    const int32_t t = cell(iadd(lc, 1), rb);
    const int32_t v = cell(isub(rc, 1), rb);
    for (int32_t row = idiv(y1, kCell); row <= rb; ++row) {
        if (isub(x1, 1) < 0 && levelKind() != 2) {  // the map edge is a wall
            leftWallTile = 24;
            blockedLeft = true;
            break;
        }
        const int32_t a = cell(lc, row);
        if (a > leftWallTile) {
            leftWallTile = a;
            // A slope rising to the left continues into the cell beside the feet.
            if (a > 23 && !(row == rb && (t == 16 || t == 18))) blockedLeft = true;
        }
        const int32_t b = cell(rc, row);
        if (b > rightWallTile) {
            rightWallTile = b;
            if (b > 23 && !(row == rb && (v == 17 || v == 20 || v == 21))) blockedRight = true;
        }
        if (blockedLeft || blockedRight) break;
    }
    updateCollisionBounds();

    if (blockedLeft != blockedRight) {
        if (blockedLeft) {
            positionX = iadd(positionX, isub(imul(idiv(iadd(x1, 19), kCell), kCell), x1));
        } else {
            positionX = iadd(positionX, isub(imul(rc, kCell), iadd(x2, 1)));
        }
        collideTiles();  // refresh the probes
    } else {
        const bool wedged = blockedLeft && blockedRight;
        blockedLeft = false;
        blockedRight = false;
        if (wedged && type == 39 && animationId == 13) positionX = iadd(positionX, facingLeft ? 20 : -20);
    }
    box = updateCollisionBounds();
    boxCenterX = shr(iadd(box[0], box[2]), 1);
    boxCenterY = shr(iadd(box[1], box[3]), 1);
}

int32_t Actor::tileAbove() {
    const Arr<int32_t> box = updateCollisionBounds();
    return cell(idiv(positionX, kCell), idiv(isub(box[1], 4), kCell));
}

int32_t Actor::tileAboveLeft() {
    const Arr<int32_t> box = updateCollisionBounds();
    return cell(isub(idiv(positionX, kCell), 1), idiv(isub(box[1], 4), kCell));
}

int32_t Actor::tileAboveRight() {
    const Arr<int32_t> box = updateCollisionBounds();
    return cell(iadd(idiv(positionX, kCell), 1), idiv(isub(box[1], 4), kCell));
}

// On a slope the actor's x is put on the slope line at the height of its feet.
bool Actor::isBlockedAhead() {
    const Arr<int32_t> box = collisionBounds;
    const int32_t col = facingLeft ? idiv(isub(box[0], 1), kCell) : idiv(iadd(box[2], 1), kCell);
    const int32_t y = irem(positionY, kCell);
    const int32_t base = imul(col, kCell);
    switch (cell(col, idiv(positionY, kCell))) {
        case 15:
        case 24: return true;
        case 16: positionX = iadd(base, y); return true;
        case 17: positionX = isub(iadd(base, 20), y); return true;
        case 18: positionX = iadd(base, imul(2, y)); return true;
        case 19:
            if (y < 11) {
                positionX = isub(iadd(base, imul(2, y)), 20);
                return true;
            }
            return false;
        case 20:
            if (y > 9) {
                positionX = isub(iadd(base, 40), imul(2, y));
                return true;
            }
            return false;
        case 21: positionX = isub(iadd(base, 20), imul(2, y)); return true;
        default: return false;
    }
}

bool Actor::isWallAhead() {
    const int32_t col = iadd(idiv(positionX, kCell), facingLeft ? -1 : 1);
    const int32_t row = idiv(positionY, kCell);
    for (int32_t k = 1; k <= 3; ++k) {
        if (cell(col, isub(row, k)) > 23) return true;
    }
    return false;
}

bool Actor::hasHeadroom() {
    const Arr<int32_t> box = collisionBounds;
    const int32_t row = isub(idiv(box[1], kCell), 1);
    const int32_t last = idiv(isub(box[2], 1), kCell);
    int32_t highest = 0;
    for (int32_t col = idiv(iadd(box[0], 1), kCell); col <= last; ++col) {
        const int32_t code = cell(col, row);
        if (code > highest) highest = code;
    }
    return highest < 16;
}

bool Actor::isBlockedBehind() { return facingLeft ? blockedRight : blockedLeft; }

void Actor::fillTiles(const Arr<int32_t>& rect, int32_t code) {
    const int32_t c0 = idiv(iadd(rect[0], 10), kCell);
    const int32_t r0 = idiv(iadd(rect[1], 10), kCell);
    const int32_t c1 = idiv(isub(rect[2], 10), kCell);
    const int32_t r1 = idiv(isub(rect[3], 10), kCell);
    for (int32_t col = c0; col <= c1; ++col) {
        for (int32_t row = r0; row <= r1; ++row) setCollisionCell(col, row, code);
    }
}

void Actor::setRectTiles(const Arr<int32_t>& rect, bool free) { fillTiles(rect, free ? 0 : 24); }

void Actor::blockTiles() {
    if (type == 47 || type == 61 || type == 79) setRectTiles(collisionBounds, false);
}

// The actor is a block of 20 x 20 px cells, work2 per row, laid out from the
// top-left corner of its body box; points holds 0 (intact) or 1 (broken) per
// cell. Intact cells stay solid, broken ones become free. The debris of a
// broken block is of the block's type but has no cells: it breaks nothing
// (a roller or bomb that touches it goes on rather than throwing every tick).
bool Actor::checkCellGrid(const Arr<int32_t>& rect, bool testOnly, int32_t kind) {
    if (points.isNull()) return false;
    bool result = false;
    const int32_t cells = arrayLength(points);
    for (int32_t i = 0; i < cells; ++i) {
        const int32_t column = irem(i, work2);
        const int32_t row = idiv(i, work2);
        const Arr<int32_t> box = collisionBounds;
        s_scratchRect[0] = iadd(box[0], imul(20, column));
        s_scratchRect[1] = iadd(box[1], imul(20, row));
        s_scratchRect[2] = iadd(s_scratchRect[0], 20);
        s_scratchRect[3] = iadd(s_scratchRect[1], 20);
        if (testOnly) {
            if (rectsOverlap(s_scratchRect, rect) && points[i] == 0 && kind == 61) return true;
            continue;
        }
        setRectTiles(s_scratchRect, true);
        if (points[i] == 0 && rectsOverlap(s_scratchRect, rect)) {
            points[i] = 1;
            const int32_t jitterX = randomRange(-10, 10);
            const int32_t jitterY = randomRange(-10, 10);
            const int32_t dx = iadd(isub(s_scratchRect[0], positionX), jitterX);
            const int32_t dy = iadd(isub(s_scratchRect[1], positionY), jitterY);
            if (kind == 61) {
                createActor(61, 38, 0, dx, dy, 302, false);
                result = true;
            } else {
                createActor(79, 45, 1, dx, dy, 302, false);
            }
        }
        if (points[i] == 0) setRectTiles(s_scratchRect, false);
    }
    return result;
}

}  // namespace dkv
