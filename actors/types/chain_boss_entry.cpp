// State entry of the boss chain's head (type 83): timers, speeds, the circle
// set-ups of the U-turns, loops and spins, the bursts and shakes, the dive
// column, and the arena switch.
#include "actors/core/actor.h"
#include "actors/types/boss_chain.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_statics.h"
#include "game/world/camera.h"
#include "game/world/game_math.h"
#include "game/world/modal_events.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

void stop(Actor& a) { a.stopMotion(); }

// The U-turn of the dive (state 116): radius and sense from the pass and the
// third of the arena the player was in, then the centre beside the head.
void enterDiveTurn(Actor& a) {
    // timerB here is the value after 115's decrement. The final turn (0) uses radius 60, with its
    // sense from the head's side of the middle. A player in the left or right third gives radius
    // 30, with the sense alternating by timerB's parity and opposite between the two thirds. In
    // the middle third the radius is 60 at timerB 1 and 30 otherwise; at timerB 2 the sense
    // follows the player's side, else the last sense stays.
    if (a.timerB == 0) {
        Actor::s_orbitRadius = 60;
        Actor::s_orbitClockwise = a.positionX < a.work4;
    } else if (Actor::s_playerThird == 0 || Actor::s_playerThird == 2) {
        Actor::s_orbitRadius = 30;
        Actor::s_orbitClockwise = Actor::s_playerThird == 0 ? irem(a.timerB, 2) == 0 : irem(a.timerB, 2) == 1;
    } else if (Actor::s_playerThird == 1) {
        Actor::s_orbitRadius = a.timerB == 1 ? 60 : 30;
        const Ref<Actor> player = Game::player;
        if (a.timerB == 2 && player) Actor::s_orbitClockwise = player->positionX > a.work4;
    }
    const bool cw = Actor::s_orbitClockwise;
    const int32_t r = Actor::s_orbitRadius;
    // Going up (4) starts at angle 180 and going down (8) at 0, with the centre r to one side by
    // sense. Other directions keep the last centre x and angle.
    if (a.direction == 4) {
        Actor::s_orbitAngle = cw ? 180 : 0;
        Actor::s_orbitCentreX = cw ? iadd(a.positionX, r) : isub(a.positionX, r);
    } else if (a.direction == 8) {
        Actor::s_orbitAngle = cw ? 0 : 180;
        Actor::s_orbitCentreX = cw ? isub(a.positionX, r) : iadd(a.positionX, r);
    }
    Actor::s_orbitSpeed = a.scaleByDamageTaken(15);
    Actor::s_steerAngle = 0;
    Actor::s_orbitCentreY = a.positionY;
}

// The loop (133) and, from its second step, the turn of the rams (128).
void enterLoop(Actor& a, bool setRadius) {
    // 128 sets its own radius of 55 and passes false.
    if (setRadius) Actor::s_orbitRadius = 45;
    Actor::s_orbitSpeed = a.scaleByDamageTaken(8);
    // Heading left (1) turns clockwise. The centre is the radius straight above the head, starting
    // at 90 degrees.
    Actor::s_orbitClockwise = a.direction == 1;
    Actor::s_steerAngle = 0;
    Actor::s_orbitCentreX = a.positionX;
    Actor::s_orbitCentreY = isub(a.positionY, Actor::s_orbitRadius);
    Actor::s_orbitAngle = 90;
}

void enterDiveColumn(Actor& a) {
    a.timerA = 1500;
    const Ref<Actor> player = Game::player;
    const int32_t px = player ? player->positionX : a.work4;
    // With work2 240, work3 360 and work4 300, a player at 265 picks the left column 240 (third
    // 0), one at 335 the right column 360, and one at 300 the middle. Without a player the middle
    // is picked. The head jumps onto the chosen column.
    if (px <= iadd(a.work2, 30)) {
        Actor::s_type83DebrisX = a.work2;
        Actor::s_playerThird = 0;
    } else if (px >= isub(a.work3, 30)) {
        Actor::s_type83DebrisX = a.work3;
        Actor::s_playerThird = 2;
    } else {
        Actor::s_type83DebrisX = a.work4;
        Actor::s_playerThird = 1;
    }
    a.positionX = Actor::s_type83DebrisX;
    // 115 takes one from this on each entry, giving the rise, fall, high rise and final dive
    // traced there.
    a.timerB = 3;
    a.setBossPartsActive(false);
}

void enterDiagonalRun(Actor& a) {
    stop(a);
    if (a.direction == 1) {
        // targetX is the signed distance to 50 inside the edge ahead, and targetY the fixed drop
        // of 110. velocityY = velocityX * 110 / targetX keeps that slope. A head at 400 heading
        // left with a shifted left edge of 100 gets targetX -250; with velocityX -1536, velocityY
        // is 675 after truncation.
        a.targetX = isub(iadd(Actor::s_arenaLeftShifted, 50), a.positionX);
        a.velocityX = ineg(a.scaleByDamageTaken(1536));
    } else {
        a.targetX = isub(isub(Actor::s_arenaRightShifted, 50), a.positionX);
        a.velocityX = a.scaleByDamageTaken(1536);
    }
    a.targetY = 110;
    // A head exactly on the turning column has no slope to run: it runs
    // level instead of dividing by zero.
    a.velocityY = a.targetX == 0 ? 0 : idiv(imul(a.velocityX, a.targetY), a.targetX);
    // One diagonal run fewer.
    a.timerB = isub(a.timerB, 1);
}

void enterArenaSwitch(Actor& a) {
    // Uses the flag already flipped in 118, so the parts are placed for the arena being entered.
    a.placeBossParts(Actor::s_bossResistWeapon);
    const Ref<Actor> region = Actor::s_bossResistWeapon == 1 ? Actor::s_arenaBRegion : Actor::s_arenaARegion;
    if (region) region->updateType22();
    startModal(12);
}

}  // namespace

bool enterStateType83(Actor& a, int32_t newState) {
    // The direction before entry, since several rows flip it.
    const int32_t dir = a.direction;
    switch (newState) {
        case 101: {
            stop(a);
            a.timerA = 1000;
            Ref<Actor> burst = a.createActor(98, 19, 10, -50, 30, 302, true);
            if (burst) {
                // The burst sits 15 inside one wall: heading left (1) puts it by the right wall,
                // heading right by the left.
                burst->positionX = dir == 1 ? isub(Actor::s_arenaRight, 15) : iadd(Actor::s_arenaLeft, 15);
                burst->subMode = 2;
            }
            startScreenShake(4, 0);
            break;
        }
        case 102:
            // The run's sense follows facingLeft, while pastEdge in 102 checks direction.
            a.velocityX = a.facingLeft ? -2048 : 2048;
            a.flagFx = false;
            a.setBossPartsActive(true);
            startScreenShake(6, 0);
            break;
        case 103:
            stop(a);
            a.timerA = 1000;
            // Three wave passes. s_nextTurnIncreasing records whether the head began heading
            // right, and every U-turn in 105 uses it as its turning sense.
            a.timerB = 3;
            Actor::s_nextTurnIncreasing = dir == 2;
            break;
        case 104:
            stop(a);
            a.targetX = a.positionX;
            a.targetY = a.positionY;
            if (dir == 1) a.velocityX = ineg(a.scaleByDamageTaken(1280));
            if (dir == 2) a.velocityX = a.scaleByDamageTaken(1280);
            a.timerB = isub(a.timerB, 1);
            break;
        case 105: {
            const bool up = Actor::s_nextTurnIncreasing;
            Actor::s_orbitRadius = 42;
            Actor::s_orbitSpeed = a.scaleByDamageTaken(8);
            Actor::s_orbitClockwise = up;
            Actor::s_steerAngle = 0;
            if (dir == 1) {
                Actor::s_orbitCentreX = a.positionX;
                // The centre is 42 above or below the head and the start angle is 90 or -90,
                // chosen by the turning sense and direction.
                Actor::s_orbitCentreY = up ? isub(a.positionY, 42) : iadd(a.positionY, 42);
                Actor::s_orbitAngle = up ? 90 : -90;
            } else if (dir == 2) {
                Actor::s_orbitCentreX = a.positionX;
                Actor::s_orbitCentreY = up ? iadd(a.positionY, 42) : isub(a.positionY, 42);
                Actor::s_orbitAngle = up ? -90 : 90;
            }
            break;
        }
        case 106:
            a.timerA = 1000;
            stop(a);
            break;
        case 112: case 137: case 138: case 139: stop(a); break;
        // 1000 waits before the debris ends (108) and before the move to the middle (131).
        case 108: case 131: a.timerA = 1000; break;
        // A short pause of 100 before the faster wave.
        case 110: a.timerA = 100; break;
        case 111:
            a.targetX = a.positionX;
            a.targetY = a.positionY;
            break;
        case 113:
            a.timerA = 500;
            stop(a);
            // Faces up and refreshes the segment animation before the dive column.
            a.direction = 4;
            a.setSegmentAnim();
            break;
        case 114: enterDiveColumn(a); break;
        case 115: {
            const int32_t v = a.scaleByDamageTaken(2560);
            // The vertical speed's sign follows the direction; timerB then counts one pass fewer.
            a.velocityY = dir == 4 ? ineg(v) : v;
            a.timerB = isub(a.timerB, 1);
            break;
        }
        case 116: enterDiveTurn(a); break;
        case 117: {
            stop(a);
            Actor::s_orbitRadius = 60;
            // In arena A the sense follows the head's side of the middle; in arena B it is always
            // false. The start angle is 0 or 180 with the centre 60 away, and speed 5 matches the
            // start of 117's formula.
            Actor::s_orbitClockwise = Actor::s_bossResistWeapon == 0 ? a.positionX > a.work4 : false;
            const bool cw = Actor::s_orbitClockwise;
            Actor::s_orbitAngle = cw ? 0 : 180;
            Actor::s_orbitCentreX = cw ? isub(a.positionX, 60) : iadd(a.positionX, 60);
            Actor::s_orbitSpeed = 5;
            Actor::s_steerAngle = 0;
            Actor::s_orbitCentreY = a.positionY;
            break;
        }
        case 118:
            a.setBossPartsActive(true);
            // Modal 9, which the step of 118 waits on before the arena switch.
            startModal(9);
            break;
        case 119: enterArenaSwitch(a); break;
        case 121:
            a.velocityX = dir == 1 ? ineg(a.scaleByDamageTaken(1536)) : 1536;
            break;
        case 122:
            stop(a);
            // Reverses and runs back at 1536.
            a.direction = dir == 1 ? 2 : 1;
            a.velocityX = dir == 1 ? 1536 : -1536;
            break;
        case 123:
            stop(a);
            a.direction = dir == 1 ? 2 : 1;
            break;
        case 124: {
            stop(a);
            const Ref<Actor> player = Game::player;
            const bool playerLeft = player && player->positionX < a.positionX;
            // Heads away from the player's side at 3072; without a player, to the left.
            a.direction = playerLeft ? 2 : 1;
            a.velocityX = playerLeft ? 3072 : -3072;
            break;
        }
        case 125:
            stop(a);
            a.direction = dir == 1 ? 2 : 1;
            // Reverses at 2048, with a screen shake.
            a.velocityX = dir == 1 ? 2048 : -2048;
            startScreenShake(6, 0);
            break;
        case 126:
            stop(a);
            a.timerA = 1000;
            // Three diagonal runs.
            a.timerB = 3;
            break;
        case 127: enterDiagonalRun(a); break;
        case 128:
            Actor::s_orbitRadius = 55;
            enterLoop(a, false);
            break;
        case 133: enterLoop(a, true); break;
        case 129:
            stop(a);
            a.timerA = 1000;
            // Traps that were never placed are skipped.
            for (int32_t k = 0; k < Actor::s_bossTraps->length; ++k) {
                const Ref<Actor> trap = Actor::s_bossTraps[k];
                if (!trap) continue;
                // Every placed trap switches to variant 4, state 106 with timerA 1.
                trap->variantCode = 4;
                trap->state = 106;
                trap->timerA = 1;
            }
            break;
        case 130:
            // The release window of 3000 for the seven traps.
            a.timerA = 3000;
            a.timerB = 7;
            break;
        case 132: {
            const int32_t v = a.scaleByDamageTaken(1536);
            a.velocityX = dir == 1 ? ineg(v) : v;
            break;
        }
        case 134:
            stop(a);
            // Faces down for the collision fall.
            a.velocityY = a.scaleByDamageTaken(2048);
            a.direction = 8;
            break;
        case 135:
            stop(a);
            // timerA 0 makes 135's wait end on its first step. The head is nudged 10 down before
            // the shake and the floor traps.
            a.timerA = 0;
            a.positionY = iadd(a.positionY, 10);
            startVerticalShake(6);
            a.spawnType75State106();
            break;
        // A wait of 3000 before the run under the floor.
        case 136: a.timerA = 3000; break;
        case 140: a.direction = 4; break;
        case 141: {
            stop(a);
            // The run's side is random.
            const int32_t r = randomRange(0, 2);
            a.direction = r != 0 ? 2 : 1;
            a.velocityX = r != 0 ? 2048 : -2048;
            break;
        }
        case 151:
        case 154:
            // The ride wave's origin, with y offset by work4 times the cosine of -work3.
            a.targetX = a.positionX;
            a.targetY = iadd(a.positionY, shr(imul(cosDeg(ineg(a.work3)), a.work4), 8));
            break;
        case 152: {
            // The ride half-turn takes its values from the marker: work4 is the radius, work1 the
            // speed, and work5 0 means clockwise. It uses the same start angles as the dive turn.
            const bool cw = a.work5 == 0;
            Actor::s_orbitRadius = a.work4;
            Actor::s_orbitSpeed = a.work1;
            Actor::s_orbitClockwise = cw;
            if (dir == 4) {
                Actor::s_orbitAngle = cw ? 180 : 0;
                Actor::s_orbitCentreX = cw ? iadd(a.positionX, a.work4) : isub(a.positionX, a.work4);
            } else if (dir == 8) {
                Actor::s_orbitAngle = cw ? 0 : 180;
                Actor::s_orbitCentreX = cw ? isub(a.positionX, a.work4) : iadd(a.positionX, a.work4);
            }
            Actor::s_steerAngle = 0;
            Actor::s_orbitCentreY = a.positionY;
            break;
        }
        case 156:
            // Hides every part and ornament for the 2500 before 156 removes the chain.
            a.timerA = 2500;
            for (int32_t i = 0; i < kChainLength; ++i) {
                const Ref<Actor> p = Actor::s_bossParts[i];
                const Ref<Actor> o = Actor::s_bossPartsB[i];
                if (p) p->flags |= Actor::kFlagHidden;
                if (o) o->flags |= Actor::kFlagHidden;
            }
            break;
        default: break;
    }
    // Every state is accepted, including ones with no row.
    return true;
}

}  // namespace dkv
