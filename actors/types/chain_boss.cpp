// The head of the boss chain (type 83). Variant 0 is the fight: the head
// bursts from the arena wall, sweeps in waves, lifts and drops its linked
// crusher, dives up through the floor, spins, and moves the fight between
// two arenas where it drops and releases ceiling traps. Variant 1 is the
// ride: path markers hand the head its motion while the player rides the
// chain. The state entry rows of the head and the traps it places are here
// too; the chain itself is in boss_chain.cpp.
#include "actors/core/actor.h"
#include "actors/types/boss_chain.h"
#include "actors/types/level_object_targets.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_statics.h"
#include "game/flow/sound_control.h"
#include "game/world/actor_tables.h"
#include "game/world/camera.h"
#include "game/world/game_math.h"
#include "game/world/modal_events.h"
#include "game/world/tile_layers.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

// Size of one collision cell in position units. State 102 divides positions by it to find the cell
// under the head's leading edge, so x 245 falls in cell 12.
constexpr int32_t kCell = 20;

// Horizontal middle of arena B, the mean of its shifted edges: edges 700 and 1100 give 900. The
// trap rows and the runs to the middle in states 123, 132 and 138 are anchored on it.
int32_t arenaBMiddle() { return shr(iadd(Actor::s_arenaLeftShifted, Actor::s_arenaRightShifted), 1); }

// Shared part of the circle steps: x and y from the angle, the angle reduced
// to 0..359, and the horizontal or vertical direction it gives.
void placeOnCircle(Actor& a) {
    // x follows the sine and y the cosine, each product shifted right by 8. At angle 0 the sine
    // term is zero, so the head lies on the centre's vertical line, the spot state 133 also sets
    // directly at centreY plus the radius.
    a.positionX = iadd(Actor::s_orbitCentreX, shr(imul(Actor::s_orbitRadius, sinDeg(Actor::s_orbitAngle)), 8));
    a.positionY = iadd(Actor::s_orbitCentreY, shr(imul(Actor::s_orbitRadius, cosDeg(Actor::s_orbitAngle)), 8));
}

// irem keeps the sign of a negative angle, so -90 stays -90 and the added 360 makes it 270; the
// result is also kept in s_orbitAngleNorm. Vertically, a growing angle in 90..269 gives 4 and any
// other gives 8, and a shrinking angle the reverse. Horizontally, a growing angle below 180 gives
// 1 and from 180 on gives 2, and a shrinking one the reverse.
void directionFromAngle(Actor& a, bool vertical) {
    int32_t norm = irem(Actor::s_orbitAngle, 360);
    if (norm < 0) norm = iadd(norm, 360);
    Actor::s_orbitAngleNorm = norm;
    const bool growing = Actor::s_orbitClockwise;
    if (vertical) {
        const bool lower = norm >= 90 && norm <= 269;
        a.direction = lower == growing ? 4 : 8;
    } else {
        const bool first = norm < 180;
        a.direction = first == growing ? 1 : 2;
    }
}

// One circle step toward `limit` degrees; true once the limit is reached.
bool circleStep(Actor& a, int32_t limit, bool vertical, bool correct) {
    // The orbit angle moves by the speed in the clockwise flag's sense, while s_steerAngle counts
    // the sweep upward either way. With speed 8 and limit 180 the sweep goes 176, then 184, which
    // ends the step. With `correct` the 4-degree overshoot is taken back: minus 4 when clockwise,
    // plus 4 otherwise. The angle then sits exactly 180 from its start, though the steer total
    // keeps 184. The ride passes false and simply stops calling at 180.
    const int32_t speed = Actor::s_orbitSpeed;
    Actor::s_orbitAngle = Actor::s_orbitClockwise ? iadd(Actor::s_orbitAngle, speed) : isub(Actor::s_orbitAngle, speed);
    Actor::s_steerAngle = iadd(Actor::s_steerAngle, speed);
    const bool done = Actor::s_steerAngle > isub(limit, 1);
    if (done && correct) {
        Actor::s_orbitAngle = Actor::s_orbitClockwise ? iadd(Actor::s_orbitAngle, isub(limit, Actor::s_steerAngle))
                                                      : iadd(Actor::s_orbitAngle, isub(Actor::s_steerAngle, limit));
    }
    placeOnCircle(a);
    directionFromAngle(a, vertical);
    return done;
}

// The wave: sideways at scale(speed), y on a cosine around the wave origin.
void waveStep(Actor& a, int32_t speed) {
    // Only directions 1 and 2 set a sideways velocity. targetX and targetY hold the point where
    // the wave began (set on entry to 104 and 111), so the phase is twice the distance travelled
    // and the cosine repeats every 180 position units. Its value times 7, shifted right by 8, is
    // added to targetY.
    const int32_t v = a.scaleByDamageTaken(speed);
    if (a.direction == 1) a.velocityX = ineg(v);
    if (a.direction == 2) a.velocityX = v;
    a.positionY = iadd(a.targetY, shr(imul(cosDeg(imul(isub(a.targetX, a.positionX), 2)), 7), 8));
}

// Sideways exits: x at or beyond `left` for direction 1, `right` for 2.
bool pastEdge(const Actor& a, int32_t left, int32_t right) {
    // Callers often swap the bounds to mean the far wall. In state 102 a head moving left from the
    // right wall stops once x is at or below right - 30, which is 30 inside that wall; one moving
    // right stops at left + 30. Directions other than 1 and 2 never count as past.
    return (a.direction == 1 && a.positionX <= left) || (a.direction == 2 && a.positionX >= right);
}

// True once timerA, after this step's tickTimerA, is below 1, so each wait state leaves on that
// same step.
bool timerRanOut(Actor& a) {
    a.tickTimerA();
    return a.timerA < 1;
}

// A linked actor of any other type counts as no crusher, so the lift states skip it.
Ref<Actor> crusherOf(const Actor& a) {
    const Ref<Actor>& c = a.child3;
    return c && c->type == 78 ? c : Ref<Actor>();
}

// Does nothing while a vertical shake still runs. Otherwise it counts s_debrisShakeTimer down by
// the frame time; when that runs out, a shake with amplitude randomRange(2, 5) starts and the next
// is due after randomRange(80, 600).
void smallShakes() {
    if (Game::s_shakeY >= 1) return;
    Actor::s_debrisShakeTimer = isub(Actor::s_debrisShakeTimer, Game::s_frameMs);
    if (Actor::s_debrisShakeTimer >= 1) return;
    const int32_t amplitude = randomRange(2, 5);
    startVerticalShake(amplitude);
    Actor::s_debrisShakeTimer = randomRange(80, 600);
}

// A head with no zone never starts.
bool playerInZone(const Actor& a) {
    return a.zoneBounds && playerTouches(a.zoneBounds);
}

// The fight begins: the chain is built and the arenas are measured.
void startFight(Actor& h) {
    // Arena A's edges come from the focus actor's collision bounds, read as left, top, right,
    // bottom. Without a focus or bounds the statics keep their last values.
    h.direction = h.facingLeft ? 1 : 2;
    h.registerBossPart();
    const Ref<Actor> focus = Game::s_focusActor;
    const Arr<int32_t> a = focus ? focus->updateCollisionBounds() : Arr<int32_t>();
    if (a) {
        Actor::s_arenaLeft = a[0];
        Actor::s_arenaTop = a[1];
        Actor::s_arenaRight = a[2];
        Actor::s_arenaBottom = a[3];
    }
    // work4 is arena A's middle column, and work2 and work3 lie 60 to either side for the dive
    // column. work1 is 40 below the floor, the depth state 112 sinks to. Edges 100 and 500 give
    // work4 300, work2 240 and work3 360.
    h.work4 = shr(iadd(Actor::s_arenaLeft, Actor::s_arenaRight), 1);
    h.work2 = isub(h.work4, 60);
    h.work3 = iadd(h.work4, 60);
    h.work1 = iadd(Actor::s_arenaBottom, 40);
    // Arena B is looked up once through child4. Its offset from arena A's top-left corner is added
    // to every arena-A edge to give the shifted edges below.
    if (h.childUid4 != -1 && !h.child4) {
        h.child4 = findActorById(h.childUid4);
        const Ref<Actor> b = h.child4;
        if (b) {
            Actor::s_arenaShiftX = isub(b->positionX, Actor::s_arenaLeft);
            Actor::s_arenaShiftY = isub(b->positionY, Actor::s_arenaTop);
            Actor::s_arenaARegion = focus;
            Actor::s_arenaBRegion = b;
        }
    }
    Actor::s_arenaTopShifted = iadd(Actor::s_arenaTop, Actor::s_arenaShiftY);
    Actor::s_arenaBottomShifted = iadd(Actor::s_arenaBottom, Actor::s_arenaShiftY);
    Actor::s_arenaLeftShifted = iadd(Actor::s_arenaLeft, Actor::s_arenaShiftX);
    Actor::s_arenaRightShifted = iadd(Actor::s_arenaRight, Actor::s_arenaShiftX);
    // Both dive heights are 120 below the arena top. State 115 falls to the first before the spin,
    // and state 139 to the second.
    Actor::s_arenaDiveY = iadd(Actor::s_arenaTop, 120);
    Actor::s_arenaBDiveY = iadd(Actor::s_arenaTopShifted, 120);
    // Kept for state 141, which brings the head back down to this height before the round restarts
    // at 101.
    Actor::s_type83StartY = h.positionY;
    Actor::s_bossResistWeapon = 0;
    Actor::s_bossHpReference = h.hitPoints;
    Actor::s_bossStartHp = h.hitPoints;
    Actor::s_boss = Ref<Actor>(kShare, &h);
    Actor::s_bossPartsActive = false;
    h.setStateNow(101);
}

void fightStep(Actor& h) {
    const int32_t left = Actor::s_arenaLeft;
    const int32_t right = Actor::s_arenaRight;
    const int32_t leftB = Actor::s_arenaLeftShifted;
    const int32_t rightB = Actor::s_arenaRightShifted;
    switch (h.state) {
        case 0:
            if (playerInZone(h)) startFight(h);
            break;
        case 101:
            if (timerRanOut(h)) h.setStateNow(102);
            break;
        case 102: {
            h.tickTimerA();
            if (!h.flagFx) {
                // The leading edge is the box's left side when heading left (1) and its right side
                // otherwise. Once it reaches a cell whose value is not 24, one burst is made;
                // flagFx, cleared on entry to 102, limits this to one burst per pass.
                const Arr<int32_t> b = h.updateCollisionBounds();
                const int32_t edge = b ? (h.direction == 1 ? b[0] : b[2]) : h.positionX;
                if (getCollisionCell(idiv(edge, kCell), idiv(h.positionY, kCell)) != 24) {
                    Ref<Actor> burst = h.createActor(98, 19, 10, -10, 30, 302, true);
                    if (burst) {
                        burst->setStateNow(102);
                        burst->subMode = 2;
                    }
                    h.flagFx = true;
                }
            }
            if (pastEdge(h, isub(right, 30), iadd(left, 30))) {
                h.positionX = h.facingLeft ? isub(right, 30) : iadd(left, 30);
                h.setStateNow(103);
            }
            break;
        }
        case 103:
            if (timerRanOut(h)) h.setStateNow(104);
            break;
        case 104:
            waveStep(h, 1280);
            // timerB counts the passes left: 103 sets 3 and each entry to 104 takes one. The head
            // therefore sweeps three times, with two U-turns (105) at the far edge. The last pass
            // (timerB 0) stops 20 inside the far wall and waits in 106.
            if (h.timerB >= 1) {
                if (pastEdge(h, left, right)) h.setStateNow(105);
            } else if (pastEdge(h, isub(right, 20), iadd(left, 20))) {
                h.positionX = h.direction == 1 ? isub(right, 20) : iadd(left, 20);
                h.setStateNow(106);
            }
            break;
        case 105:
            if (circleStep(h, 180, false, true)) h.setStateNow(104);
            break;
        case 106:
            if (timerRanOut(h)) h.setStateNow(107);
            break;
        case 107: {
            h.tickTimerA();
            const Ref<Actor> c = crusherOf(h);
            // Without a crusher there is nothing to lift: the lift counts as
            // done and no debris falls.
            if (!c) {
                h.setStateNow(108);
                break;
            }
            // The crusher rises one unit per step until it is 70 above its rest height, and its
            // work1 grows by one with each unit. Debris falls across its box, inset by 30 on each
            // side.
            if (c->positionY > isub(Actor::s_crusherRestY, 70)) {
                c->positionY = isub(c->positionY, 1);
                c->work1 = iadd(c->work1, 1);
            } else {
                h.setStateNow(108);
            }
            const Arr<int32_t> cb = c->updateCollisionBounds();
            if (cb) h.spawnDebrisTimed(iadd(cb[0], 30), isub(cb[2], 30), true);
            break;
        }
        case 108: {
            h.tickTimerA();
            const Ref<Actor> c = crusherOf(h);
            const Arr<int32_t> cb = c ? c->updateCollisionBounds() : Arr<int32_t>();
            // Debris keeps falling, with the other flag, for the 1000 set on entry, and the wait
            // ends even without a crusher.
            if (cb) h.spawnDebrisTimed(iadd(cb[0], 30), isub(cb[2], 30), false);
            if (h.timerA < 1) h.setStateNow(109);
            break;
        }
        case 109: {
            const Ref<Actor> c = crusherOf(h);
            if (!c) {
                h.setStateNow(110);
            } else if (c->positionY < Actor::s_crusherRestY) {
                c->positionY = iadd(c->positionY, 1);
                c->work1 = isub(c->work1, 1);
            } else {
                h.setStateNow(110);
            }
            break;
        }
        case 110:
            if (timerRanOut(h)) h.setStateNow(111);
            break;
        case 111:
            waveStep(h, 1536);
            // The faster wave runs 40 beyond the far edge before the head goes under the floor.
            if (pastEdge(h, isub(left, 40), iadd(right, 40))) h.setStateNow(112);
            break;
        case 112:
            // Sinks at 2048 to work1, then runs back at 2048 against its last direction until it
            // reaches the middle column work4, where x is clamped.
            if (h.positionY < h.work1) {
                h.velocityY = 2048;
            } else {
                h.velocityY = 0;
                h.positionY = h.work1;
                h.velocityX = h.direction == 2 ? -2048 : 2048;
            }
            if ((h.direction == 2 && h.positionX <= h.work4) || (h.direction != 2 && h.positionX >= h.work4)) {
                h.positionX = h.work4;
                h.setStateNow(113);
            }
            break;
        case 113:
            if (timerRanOut(h)) h.setStateNow(114);
            break;
        case 114:
            h.tickTimerA();
            // Debris falls within 30 of the column chosen on entry to 114, for the 1500 set there.
            h.spawnDebrisTimed(isub(Actor::s_type83DebrisX, 30), iadd(Actor::s_type83DebrisX, 30), false);
            if (h.timerA < 1) h.setStateNow(115);
            break;
        case 115:
            h.scrapeCeiling();
            // 114 sets timerB to 3 and each entry to 115 takes one. At 2 the head rises to top +
            // 40 and turns (116); at 1 it falls to bottom - 75 and turns again. At 0 it rises to
            // 150 above the top, hides the ornaments in s_bossPartsB and makes a last turn. At -1
            // it falls to the dive height and starts the spin (117).
            if (h.timerB >= 1) {
                if ((h.direction == 4 && h.positionY <= iadd(Actor::s_arenaTop, 40)) ||
                    (h.direction == 8 && h.positionY >= isub(Actor::s_arenaBottom, 75))) {
                    h.setStateNow(116);
                }
            } else if (h.timerB == 0) {
                if (h.positionY <= isub(Actor::s_arenaTop, 150)) {
                    h.setStateNow(116);
                    for (int32_t k = 0; k < kChainLength; ++k) {
                        const Ref<Actor> o = Actor::s_bossPartsB[k];
                        if (o) o->flags |= Actor::kFlagHidden;
                    }
                }
            } else if (h.positionY >= Actor::s_arenaDiveY) {
                h.positionY = Actor::s_arenaDiveY;
                h.setStateNow(117);
            }
            break;
        case 116: {
            // scrapeCeiling runs on every step of the turn as well, not only on the straight
            // climbs and falls.
            const bool done = circleStep(h, 180, true, true);
            h.scrapeCeiling();
            if (done) h.setStateNow(115);
            break;
        }
        case 117:
            // The spin places the head first, then turns and speeds up.
            placeOnCircle(h);
            Actor::s_orbitAngle = Actor::s_orbitClockwise ? iadd(Actor::s_orbitAngle, Actor::s_orbitSpeed)
                                                          : isub(Actor::s_orbitAngle, Actor::s_orbitSpeed);
            Actor::s_steerAngle = iadd(Actor::s_steerAngle, Actor::s_orbitSpeed);
            // The speed grows with the sweep: 5 at the start, 5 + 540 * 45 / 1080 = 27 half way,
            // and 50 at 1080, where the spin ends after three full turns.
            Actor::s_orbitSpeed = iadd(idiv(imul(Actor::s_steerAngle, 45), 1080), 5);
            directionFromAngle(h, false);
            if (Actor::s_steerAngle > 1079) h.setStateNow(118);
            break;
        case 118:
            // Leaves only once the growing disc has ended, so that the arena
            // switch's shrinking disc can start.
            if (Game::s_beamFrame > 23 && !(Game::modalActive && Game::s_modalType == 9)) {
                // Flips between arenas: 1 sends the next round to arena B (121), 0 to arena A
                // (140). The entry of 119 already uses the new value.
                Actor::s_bossResistWeapon = isub(1, Actor::s_bossResistWeapon);
                h.setStateNow(119);
            }
            break;
        case 119: h.setStateNow(120); break;
        case 120:
            // 119 passes straight to 120, which waits for the beam frame to pass 23 again, after
            // the modal started by the arena switch.
            if (Game::s_beamFrame > 23) h.setStateNow(Actor::s_bossResistWeapon == 1 ? 121 : 140);
            break;
        case 121:
            // Runs out to 120 beyond the edge it heads for, then rises to 30 below arena B's top,
            // where spawnTraps hangs seven traps.
            if (pastEdge(h, isub(leftB, 120), iadd(rightB, 120))) {
                h.velocityY = ineg(h.scaleByDamageTaken(1536));
                if (h.positionY <= iadd(Actor::s_arenaTopShifted, 30)) {
                    h.positionY = iadd(Actor::s_arenaTopShifted, 30);
                    h.setStateNow(122);
                    h.spawnTraps();
                }
            }
            break;
        case 122:
            // The head, turned on entry, crosses to 40 beyond the other edge.
            if (pastEdge(h, isub(leftB, 40), iadd(rightB, 40))) h.setStateNow(123);
            break;
        case 123: {
            // Rises at 3072 to 40 above arena B's top, then runs back at the scaled speed until it
            // reaches the middle.
            h.velocityY = -3072;
            if (h.positionY <= isub(Actor::s_arenaTopShifted, 40)) {
                h.positionY = isub(Actor::s_arenaTopShifted, 40);
                const int32_t v = h.scaleByDamageTaken(1536);
                h.velocityX = h.direction == 1 ? ineg(v) : v;
            }
            const int32_t mid = arenaBMiddle();
            if (pastEdge(h, mid, mid)) {
                h.positionX = mid;
                h.setStateNow(124);
            }
            break;
        }
        case 124:
            // Runs out 40 beyond the edge chosen on entry, then stops and drops at 3072 to 155
            // below arena B's top.
            if (pastEdge(h, isub(leftB, 40), iadd(rightB, 40))) {
                h.stopMotion();
                h.velocityY = 3072;
                if (h.positionY >= iadd(Actor::s_arenaTopShifted, 155)) {
                    h.positionY = iadd(Actor::s_arenaTopShifted, 155);
                    h.setStateNow(125);
                }
            }
            break;
        case 125:
            // The run set on entry ends 30 inside the far wall, where x is clamped.
            if (pastEdge(h, isub(rightB, 30), iadd(leftB, 30))) {
                h.positionX = h.direction == 1 ? isub(rightB, 30) : iadd(leftB, 30);
                h.setStateNow(126);
            }
            break;
        case 126:
            if (timerRanOut(h)) h.setStateNow(127);
            break;
        case 127:
            // Same countdown as 104: 126 sets timerB to 3 and each diagonal run takes one. That
            // gives three runs, with loop turns (128) 50 inside the edges; the last run stops 20
            // inside the far wall.
            if (h.timerB >= 1) {
                if (pastEdge(h, iadd(leftB, 50), isub(rightB, 50))) h.setStateNow(128);
            } else if (pastEdge(h, isub(rightB, 20), iadd(leftB, 20))) {
                h.setStateNow(129);
            }
            break;
        case 128:
            if (circleStep(h, 180, false, true)) h.setStateNow(127);
            break;
        case 129:
            if (timerRanOut(h)) h.setStateNow(130);
            break;
        case 130:
            h.tickTimerA();
            // Releases one trap each time timerA falls to timerB * 428. From 3000 the first goes
            // below 2996 (index 6), then at 2568, 2140 and so on down to 428 (index 0). Index 6
            // hangs at mid - 75 and index 0 at the middle, so the traps fall from the outside in.
            // At 0, timerB becomes -1, which the range check skips.
            if (h.timerA <= imul(h.timerB, 428)) {
                h.timerB = isub(h.timerB, 1);
                if (h.timerB >= 0 && h.timerB < Actor::s_bossTraps->length) {
                    const Ref<Actor> trap = Actor::s_bossTraps[h.timerB];
                    if (trap) {
                        trap->state = 109;
                        trap->timerA = 500;
                    }
                }
            }
            // Small shakes run for the whole release window.
            smallShakes();
            if (h.timerA < 1) h.setStateNow(131);
            break;
        case 131:
            if (timerRanOut(h)) h.setStateNow(132);
            break;
        case 132: {
            const int32_t mid = arenaBMiddle();
            if (pastEdge(h, mid, mid)) {
                h.positionX = mid;
                h.setStateNow(133);
            }
            break;
        }
        case 133:
            // After the full 360-degree loop the head is snapped to centreX and centreY plus the
            // radius, so the fall in 134 starts from a fixed spot.
            if (circleStep(h, 360, false, true)) {
                h.positionX = Actor::s_orbitCentreX;
                h.positionY = iadd(Actor::s_orbitCentreY, Actor::s_orbitRadius);
                h.setStateNow(134);
            }
            break;
        case 134:
            // Falls with collision until grounded; the entry of 135 then shakes and lays the floor
            // traps.
            h.moveAndCollide(false, true);
            if (h.onGround) h.setStateNow(135);
            break;
        case 135:
            if (timerRanOut(h)) h.setStateNow(136);
            break;
        case 136:
            if (timerRanOut(h)) h.setStateNow(137);
            break;
        case 137:
            h.velocityY = 2048;
            // Sinks at 2048 to 40 below arena B's floor, then runs right to 40 beyond the right
            // edge. 138 climbs at 3072 to 40 above the top and runs left to 60 left of the middle.
            // 139 then drops to arena B's dive height for another spin.
            if (h.positionY >= iadd(Actor::s_arenaBottomShifted, 40)) {
                h.positionY = iadd(Actor::s_arenaBottomShifted, 40);
                h.velocityX = 2048;
            }
            if (h.positionX >= iadd(rightB, 40)) {
                h.positionX = iadd(rightB, 40);
                h.setStateNow(138);
            }
            break;
        case 138:
            h.velocityY = -3072;
            if (h.positionY <= isub(Actor::s_arenaTopShifted, 40)) {
                h.positionY = isub(Actor::s_arenaTopShifted, 40);
                h.velocityX = -3072;
            }
            if (h.positionX <= isub(arenaBMiddle(), 60)) {
                h.positionX = isub(arenaBMiddle(), 60);
                h.setStateNow(139);
            }
            break;
        case 139:
            h.velocityY = h.scaleByDamageTaken(2560);
            if (h.positionY >= Actor::s_arenaBDiveY) {
                h.positionY = Actor::s_arenaBDiveY;
                h.setStateNow(117);
            }
            break;
        case 140:
            // Arena A: rises at the scaled speed to 40 above its top.
            h.velocityY = ineg(h.scaleByDamageTaken(2560));
            if (h.positionY <= isub(Actor::s_arenaTop, 40)) {
                h.positionY = isub(Actor::s_arenaTop, 40);
                h.setStateNow(141);
            }
            break;
        case 141:
            // After the random run 40 past an edge, it drops at 3072 to the starting height, turns
            // around and restarts at 101.
            if (pastEdge(h, isub(left, 40), iadd(right, 40))) {
                h.stopMotion();
                h.velocityY = 3072;
                if (h.positionY >= Actor::s_type83StartY) {
                    h.positionY = Actor::s_type83StartY;
                    h.direction = h.direction == 1 ? 2 : 1;
                    h.setStateNow(101);
                }
            }
            break;
        case 3:
            // Only starts the defeat modal. No step here leaves 155, and both 155 and 156 skip the
            // rest of updateType83.
            h.setStateNow(155);
            startModal(13);
            break;
        case 156:
            // 156 waits out the 2500 set on entry, with every part already hidden.
            if (timerRanOut(h)) {
                // The whole chain (head, segments and ornaments) goes once.
                const Ref<Actor> self(kShare, &h);
                clearBossParts();
                removeActor(self);
                Actor::s_boss = nullptr;
                playLevelMusic();
            }
            break;
        default: break;
    }
}

void rideStep(Actor& h) {
    switch (h.state) {
        case 0:
            if (playerInZone(h)) {
                h.direction = h.facingLeft ? 1 : 2;
                h.registerBossPart();
                h.setStateNow(150);
            }
            break;
        // In 150 the head only faces the way its velocity points; it sets no velocity of its own.
        case 150: h.direction = h.velocityX < 0 ? 1 : 2; break;
        case 151:
        case 154: {
            h.direction = h.velocityX < 0 ? 1 : 2;
            // work1 shifted left by 8 gives the sideways velocity. y follows a cosine around
            // targetY whose phase starts at work3 and moves work2/256 degrees per unit of x
            // travel, with work4 as the amplitude factor. With work2 512 the phase moves 2 degrees
            // per unit.
            h.velocityX = shl(h.work1, 8);
            const int32_t angle = iadd(shr(imul(isub(h.targetX, h.positionX), h.work2), 8), h.work3);
            h.positionY = iadd(h.targetY, shr(imul(h.work4, cosDeg(angle)), 8));
            break;
        }
        case 152:
            // A vertical half-turn without overshoot correction, stepped only until 180 degrees
            // are swept.
            if (Actor::s_steerAngle < 180) circleStep(h, 180, true, false);
            break;
        // Faces 4 while velocityY is negative and 8 otherwise, as in the dive.
        case 153: h.direction = h.velocityY < 0 ? 4 : 8; break;
        default: break;
    }
}

}  // namespace

void Actor::updateType83() {
    Ref<Actor> self(kShare, this);  // state 156 and a variant-5 marker remove the head
    // The linked actor is looked up once. In the fight it is the crusher, and its height then
    // becomes the rest height that 107 and 109 measure from. In the ride it also becomes child0,
    // the marker followed below.
    if (childUid3 != -1 && !child3) {
        if (variantCode == 0) {
            child3 = findActorById(childUid3);
            if (child3) s_crusherRestY = child3->positionY;
        } else if (variantCode == 1 && !child0) {
            child3 = findActorById(childUid3);
            child0 = child3;
        }
    }
    // Each part records its position in the shared tables at its chain index; the ride reads
    // s_partPositionsA to carry the player.
    if (tableIndex >= 0 && tableIndex < kChainLength) {
        s_partPositionsA[tableIndex] = positionX;
        s_partPositionsB[tableIndex] = positionY;
    }
    if (variantCode == 0) {
        fightStep(*this);
    } else if (variantCode == 1) {
        rideStep(*this);
    }
    if (state == 155 || state == 156) return;
    const Ref<Actor> player = Game::player;
    // Contact hurts in the fight except during the spin (117), and in the ride only in states
    // 152..154, with damage 4 and stat 1.
    const bool hurts = (variantCode == 0 && state != 117) || (variantCode == 1 && state >= 152 && state <= 154);
    if (hurts && player && playerTouches(updateCollisionBounds())) player->onHit(4, getStat(1), 0, self);
    // The chain moves only once it is built behind this head.
    const bool chained = s_bossParts[0] == self && tableIndex == 0 && s_pairTable[0];
    if (chained) {
        setSegmentAnim();
        checkPairTable(positionX, positionY, direction);
        const Ref<Actor> first = attachedActor;
        if (first) first->updateBossPart();
    }
    // A ride marker of type 87 in child0 follows the chain each step.
    if (variantCode == 1 && child0 && child0->type == 87) {
        const Ref<Actor> marker = child0;
        marker->followBossPart();
    }
    // The tail wobbles during the crusher lift (107) and the trap release (130).
    if (state == 107 || state == 130) wobbleTail();
    const Ref<Actor> head = s_bossParts[0];
    if (variantCode == 1 && state != 0 && head) {
        // While the head is outside 152..154, each segment carries the player at its recorded x.
        // Every segment smashes wall cells either way, and the head then drops debris on the
        // crusher.
        const bool carrying = !(head->state >= 152 && head->state <= 154);
        for (int32_t i = 0; i < kChainLength; ++i) {
            const Ref<Actor> seg = s_bossParts[i];
            if (!seg) continue;
            if (carrying) seg->carryPlayerOnSegment(s_partPositionsA[i]);
            seg->smashWallCells();
        }
        head->dropDebrisOnCrusher();
    }
}

void Actor::spawnTraps() {
    const int32_t mid = arenaBMiddle();
    // Every pass through arena B places its seven traps anew: the last
    // pass's traps (spent or still hanging) leave first, so that they
    // neither pile up in the actor table nor stack their hits.
    for (int32_t k = 0; k < s_bossTraps->length; ++k) {
        const Ref<Actor> old = s_bossTraps[k];
        s_bossTraps[k] = nullptr;
        removeActor(old);
    }
    // Traps that fail to be created stay null, and 129 and 130 skip them.
    for (int32_t k = 0; k < 7; ++k) {
        Ref<Actor> trap = createActor(75, 17, 49, 0, 0, 302, false);
        s_bossTraps[k] = trap;
        if (!trap) continue;
        // offset = ((1 - k % 2) * 50 - 25) * ((k + 1) >> 1), which gives 0, -25, 25, -50, 50, -75,
        // 75 for k 0..6. x = mid - offset then spaces the traps 25 apart from mid - 75 to mid +
        // 75, with even indexes on the left and odd on the right.
        const int32_t offset = imul(isub(imul(isub(1, k % 2), 50), 25), shr(iadd(k, 1), 1));
        trap->positionX = isub(mid, offset);
        trap->positionY = s_arenaTopShifted;
        trap->variantCode = 2;
        // Variant 2 in state 104 until 129 turns them into variant 4.
        trap->state = 104;
    }
}

void Actor::spawnType75State106() {
    const int32_t mid = arenaBMiddle();
    const Arr<int32_t> b = updateCollisionBounds();
    // The traps stand at the bottom of the head's box, or at its y without bounds.
    const int32_t y = b ? b[3] : positionY;
    static constexpr int32_t kOffsets[4] = {-50, 50, -80, 80};
    // The four traps of the last landing leave first. They are the only
    // run-time type-75 actors of variant 3 (level traps come from the object
    // list, the arena-B traps are variant 2 or 4).
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        const Ref<Actor> old = Game::actors[i];
        if (old && old->type == 75 && old->variantCode == 3 && old->listIndex == kNotFromList) removeActor(old);
    }
    // Four traps at mid - 50, mid + 50, mid - 80 and mid + 80.
    for (int32_t i = 0; i < 4; ++i) {
        Ref<Actor> trap = createActor(75, 17, 48, 0, 0, 302, false);
        if (!trap) continue;
        trap->positionX = iadd(mid, kOffsets[i]);
        trap->positionY = y;
        trap->variantCode = 3;
        trap->state = 106;
        trap->timerA = 0;
    }
}

}  // namespace dkv
