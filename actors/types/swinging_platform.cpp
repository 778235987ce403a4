// The swinging platform on a rope (type 50): it rests until the player
// steps on it, then swings around its pivot; a player attack on the rope
// cuts it (unless mode 1), and the platform falls, crushing what lies below.
// The swing steps (startSwing, stepSwing) also drive the swinging state of
// type 70.
//
// points: [0] amplitude (degrees), [1] amplitude after a restart, [2]
// angular acceleration, [3] acceleration after a restart, [4] speed after
// each pass through the bottom, [5] that speed after a restart, [6] start
// direction, [7] start speed, [8] passed-bottom flag, [9] skip-one-step
// flag, [10] countdown to the next restart (ms), [11] at-rest flag.
#include <algorithm>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/flow/sound_control.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

bool hasSwingPoints(const Actor& a) { return a.points && a.points->length >= 12; }

// Target position on the circle around the pivot, in 1/256 px with the low
// 8 bits cleared.
int32_t swingTarget(int32_t pivot, int32_t radius, int32_t trig) {
    return iadd(imul(pivot, 256), imul(radius, trig)) & ~0xFF;
}

}  // namespace

void Actor::startSwing() {
    if (!hasSwingPoints(*this)) return;
    state = 0;
    points[0] = points[1];
    points[2] = points[3];
    points[4] = points[5];
    positionX = work2;
    positionY = isub(work5, work1);
    work4 = 1;
    timerA = 0;
    work3 = points[7];
    timerB = points[6];
    points[11] = 1;
    stopMotion();
}

void Actor::stepSwing() {
    // The step reads the first ten values only: the ten-value list of the
    // type-70 rope swing is enough.
    if (!points || points->length < 10) return;
    const int32_t s = shl(std::max(work3, 0), 8);
    timerA = timerB == 1 ? iadd(timerA, s) : isub(timerA, s);
    if (timerA == 0 && points[8] != 1) {
        work3 = points[4];
        work4 = ineg(work4);
        points[9] = 1;
        points[8] = 1;
    }
    const int32_t amplitude = shl(points[0], 16);
    if (timerA < amplitude && work3 > 0) {
        if (timerA <= ineg(amplitude)) {
            timerB = ineg(timerB);
            work4 = ineg(work4);
            points[9] = 1;
            points[8] = 0;
        }
    } else {
        timerB = ineg(timerB);
        work4 = ineg(work4);
        if (work3 > 0) points[9] = 1;
        points[8] = 0;
    }
    if (points[9] == 1) {
        points[9] = 0;
    } else {
        work3 = isub(work3, imul(points[2], work4));
    }
}

void Actor::checkRopeCut() {
    // The rope: a thin rectangle from the pivot height down to the platform.
    const Arr<int32_t>& rope = s_scratchRect;
    rope[0] = isub(positionX, 3);
    rope[1] = work5;
    rope[2] = iadd(positionX, 3);
    rope[3] = positionY;
    if (mode == 0 && overlapsAnyPlayerAttack(rope)) setStateNow(102);
}

void Actor::updateType50() {
    Ref<Actor> self(kShare, this);
    if (!hasSwingPoints(*this)) return;
    if (state != 103 && state != 104) collidePlatform(1, updateCollisionBounds());
    const Ref<Actor> player = Game::player;
    switch (state) {
        case 0:
            if (s_playerPlatform == self && points[11] != 1) {
                setStateNow(101);
                points[10] = 2000;
            }
            checkRopeCut();
            break;
        case 101: {
            points[10] = isub(points[10], Game::s_frameMs);
            stepSwing();
            const int32_t r = javaAbs(work1);
            const int32_t a = timerA >> 16;
            velocityY = isub(swingTarget(work5, r, sinDeg(a)), imul(positionY, 256));
            velocityX = isub(swingTarget(work2, r, cosDeg(a)), imul(positionX, 256));
            if (s_playerPlatform != self && timerA == 0 && mode != 1) startSwing();
            if (points[10] < 0 && timerA == 0 && mode != 1) startSwing();
            checkRopeCut();
            break;
        }
        case 102: {
            accelY = 320;
            if (velocityY > 4095) {
                velocityY = 4096;
                accelY = 0;
            }
            if (timerA != 0) stepSwing();
            const Arr<int32_t> box = updateCollisionBounds();
            const Arr<Ref<Actor>>& list = Game::s_updateList;
            const int32_t count = Game::s_updateListCount;
            // The falling platform crushes one actor below it per tick.
            for (int32_t i = 0; i < count; ++i) {
                const Ref<Actor> v = list[i];
                if (v.isNull() || v == self || isMarkedRemoved(v) || !v->isVulnerable()) continue;
                if (!rectsOverlap(v->updateCollisionBounds(), box)) continue;
                if (v->positionY <= iadd(positionY, 25)) continue;
                v->takeDamageStaggered(100);
                velocityX = 0;
                break;
            }
            // Blocks it lands on give way.
            for (int32_t i = 0; i < count; ++i) {
                const Ref<Actor> b = list[i];
                if (b.isNull() || b->type != 45 || b->state != 0) continue;
                const Arr<int32_t> bb = b->updateCollisionBounds();
                const Arr<int32_t>& raised = s_focusClamp;
                raised[0] = bb[0];
                raised[1] = isub(bb[1], 17);
                raised[2] = bb[2];
                raised[3] = bb[3];
                if (!rectsOverlap(raised, box)) continue;
                b->work4 = positionX;
                setRectTiles(bb, true);
                b->state = 100;
            }
            moveAndCollide(true, true);
            if (onGround) {
                setStateNow(103);
                setAnimNow(13);
                playSoundEffect(-1);
                velocityY = 0;
                accelY = 0;
            }
            const Arr<int32_t> landed = updateCollisionBounds();
            if (player && rectsOverlap(landed, player->updateCollisionBounds()) &&
                player->positionY > iadd(positionY, 25)) {
                player->onHit(4, getStat(1), 0, self);
            }
            break;
        }
        case 103:
            // Only the player standing on this platform loses it.
            if (s_playerPlatform == self) s_playerPlatform = nullptr;
            velocityY = 0;
            accelY = 0;
            animEndToState(104);
            if (timerA != 0) stepSwing();
            break;
        case 104:
            positionY = work5;
            break;
        default:
            break;
    }
}

}  // namespace dkv
