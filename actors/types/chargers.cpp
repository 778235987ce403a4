// The charger (type 11): a heavy brute whose ordinary variants (0 and 2)
// watch a strip in front of them and dash across it, and whose variant 1 is
// a boss fought in three phases at thirds of its hit points: a close attack
// that turns into a grab, a charge that stuns it against the wall (rocks
// fall), a thrown effect, and a leap from the wall onto the player. Here:
// its per-tick behaviour and the entry actions of its states.
#include "actors/core/actor.h"
#include "actors/core/state_entry_patterns.h"
#include "actors/types/shared_steps.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/camera.h"
#include "game/world/game_math.h"
#include "game/world/modal_events.h"
#include "game/world/tile_layers.h"
#include "runtime/java_math.h"
#include "runtime/random.h"

namespace dkv {
namespace {

constexpr int32_t kBossVariant = 1;
// Key mask shared by the escape count in runGrab and by mashToEscape in runStruggle, so changing
// it changes both escapes.
constexpr int32_t kEscapeKeys = 0x10020;
// Collision-cell value that chooseBossAttack looks for in the column just behind the boss; only
// when that cell holds it does the boss wind up a charge or throw instead of jumping away.
constexpr int32_t kWallCode = 24;
// Length of the grab in ms: entry 107 loads timerA with it, and runGrab measures elapsed time as
// kGrabTime minus timerA.
constexpr int32_t kGrabTime = 4500;
constexpr int32_t kSqueezeInterval = 1500;
constexpr int32_t kEscapePresses = 8;
// Both the length of the wall stun (timerA on entry 113) and the period of each of the two rock
// timers that state 113 runs.
constexpr int32_t kRockTime = 3500;

// The charge (110), its hit, recovery, wall stun and recoil: the states in
// which the charger is painted with the tiles, from the draw list.
bool inCharge(int32_t state) { return state >= 110 && state <= 114; }

// Moving into a wall on the side it moves to.
bool movingIntoWall(const Actor& a) {
    // Uses the sign of velocityX, so a charger standing still never counts as moving into a wall,
    // even when blocked on both sides.
    return (a.velocityX < 0 && a.blockedLeft) || (a.velocityX > 0 && a.blockedRight);
}

// Mirrors a forward amount by facing: facing left, ahead(a, 1792) is -1792, facing right it is
// 1792; ineg(ahead(...)) gives the backward amount.
int32_t ahead(const Actor& a, int32_t k) { return a.facingLeft ? ineg(k) : k; }

// A rock falls from the ceiling in front of the stunned boss.
void dropRock(Actor& a, int32_t anim, int32_t dx) {
    Ref<Actor> rock = a.createActor(56, 19, anim, dx, 0, 302, false);
    // A failed creation yields a null ref and the rock is skipped.
    if (!rock) return;
    rock->setStateNow(102);
    rock->subMode = 0;
}

// A spark at the boss while it squeezes the player.
void squeezeSpark(Actor& a) {
    // The rise is a random upward offset between 10 and 50, and the last argument of createActor
    // is a coin flip taken from the low bit of the shared generator.
    const int32_t anim = a.randomSparkAnim();
    const int32_t rise = randomRange(10, 50);
    // checked() makes a missing generator a hard failure, not a silent skip.
    Ref<Random> random = Game::random;
    const int32_t n = random.checked()->nextInt();
    a.createActor(39, 17, anim, 0, ineg(rise), 302, (n & 1) == 0);
}

// Undoes what entry 106 set up: the pin flag, the attachment (cleared with an empty ref) and
// flagAe; both ways out of the grab call it.
void releasePlayer(Actor& a) {
    Actor::s_playerPinned = false;
    a.attachActor(Ref<Actor>());
    a.flagAe = false;
}

// The fight state lives in statics shared by all chargers, so every start resets it: phase 1,
// first attack 103, and the current hit points as the base for the thirds.
void startBossFight(Actor& a) {
    a.setStateNow(101);
    Actor::s_type11Phase = 1;
    Actor::s_type11PhaseStart = 1;
    Actor::s_type11PhaseChange = false;
    Actor::s_type11Thrown = nullptr;
    Actor::s_boss = Ref<Actor>(kShare, &a);
    Actor::s_bossStartHp = a.hitPoints;
    Actor::s_type11NextAttack = 103;
}

// State 101 of the boss: a phase change when the hit points reached the
// next third, else the next attack.
void chooseBossAttack(Actor& a, const Ref<Actor>& player) {
    a.facePlayer();
    if (!a.onGround) {
        a.setStateNow(1);
        return;
    }
    // Multiplies before dividing so the thirds stay exact; with 300 starting hit points the
    // threshold is 200 in phase 1, 100 in phase 2 and 0 in phase 3, and with 100 it is 200/3 = 66
    // in phase 1.
    const int32_t threshold = idiv(imul(isub(3, Actor::s_type11Phase), Actor::s_bossStartHp), 3);
    // A phase change jumps back (118); because s_type11PhaseChange is set, the landing in 121
    // leads to 122 instead of 101.
    if (a.hitPoints <= threshold) {
        Actor::s_type11PhaseChange = true;
        Actor::s_type11Phase = iadd(Actor::s_type11Phase, 1);
        Actor::s_type11Guard = false;
        a.setStateNow(118);
        return;
    }
    // The attack rotation: 103 leads, through entry 102, to a queued 110; entry 108 then queues
    // 103, or 125 in phase 3, and 125 queues 103 again.
    switch (Actor::s_type11NextAttack) {
        case 110: {
            const Arr<int32_t> b = a.collisionBounds;
            // Looks at the cell column one past the rear edge: facing left, a b[2] of 415 gives
            // column 415/20 + 1 = 21; cells are 20 units wide in both axes.
            const int32_t col = a.facingLeft ? iadd(idiv(b[2], 20), 1) : isub(idiv(b[0], 20), 1);
            if (getCollisionCell(col, idiv(a.positionY, 20)) == kWallCode) {
                // From phase 2 on, the throw (115) replaces one charge per cycle; the flag is
                // cleared again when a new 110 is queued.
                if (Actor::s_type11Phase >= 2 && !Actor::s_type11SlideUsed) {
                    Actor::s_type11SlideUsed = true;
                    a.setStateNow(115);
                } else {
                    a.setStateNow(108);
                }
            } else {
                // Without a wall behind it the boss jumps back and lands to choose again.
                a.setStateNow(118);
            }
            break;
        }
        case 103:
            // The player must exist here; checked() fails otherwise.
            player.checked();
            // Farther than 140 away, only the queued attack changes and the state stays 101, so
            // the charge is chosen on the next tick; otherwise the wind-up 102 runs, and its entry
            // queues the charge as well.
            if (javaAbs(isub(a.positionX, player->positionX)) > 140) {
                Actor::s_type11NextAttack = 110;
                Actor::s_type11SlideUsed = false;
            } else {
                a.setStateNow(102);
            }
            break;
        case 125:
            // The close attack is queued before entering 125, so the rotation restarts after the
            // leap.
            Actor::s_type11NextAttack = 103;
            a.setStateNow(125);
            break;
        default:
            break;
    }
}

// State 107: the player is held; it escapes after eight new presses of the
// fire keys, else it is squeezed once per 1500 ms and hit once more when the
// grab ends.
void runGrab(Actor& a, const Ref<Actor>& self, const Ref<Actor>& player) {
    // When the grab time runs out, the player takes one final hit and is released, and the boss
    // returns to choosing.
    if (a.tickTimerAToState(101)) {
        if (player) player->onHit(4, a.getStat(1), 0, self);
        Actor::s_type11HitPlayer = true;
        releasePlayer(a);
        return;
    }
    // timerB counts presses and was zeroed on entry 107.
    if (isKeyPressed(kEscapeKeys)) a.timerB = iadd(a.timerB, 1);
    if (a.timerB >= kEscapePresses) {
        a.setStateNow(119);
        releasePlayer(a);
    } else {
        // Deals the squeezes owed by elapsed time: with timerA at 3000, elapsed is 1500; work3 0
        // gives 1500 > 0, a hit and work3 1, then 1500 > 1500 stops. Squeezes come at elapsed > 0,
        // > 1500 and > 3000, and a long frame can deal several at once.
        while (isub(kGrabTime, a.timerA) > imul(a.work3, kSqueezeInterval)) {
            a.work3 = iadd(a.work3, 1);
            if (player) player->onHit(4, a.getStat(1), 0, self);
            Actor::s_type11HitPlayer = true;
        }
    }
    // A new spark each time the squeeze animation finishes.
    if (a.isAnimEnded()) squeezeSpark(a);
}

// State 4: the struggle of the player's weapon-0 finisher.
void runStruggle(Actor& a, const Ref<Actor>& player) {
    a.tickTimerA();
    a.velocityX = 0;
    a.solid = false;
    // Animation 29 is set on a successful mash; once it ends, the charger goes to 9, which
    // respawns it.
    if (a.animationId == 29) {
        a.animEndToState(9);
        return;
    }
    bool over = false;
    // Running out of time sends the charger to 159 (turn and recover); mashing free plays 29.
    // Either way the player's linked actor is removed and the struggle and control flags are
    // cleared.
    if (a.timerA <= 0) {
        a.setStateNow(159);
        player.checked()->setAnim(1);
        over = true;
    } else if (a.mashToEscape(kEscapeKeys)) {
        a.setAnim(29);
        player.checked()->setAnim(42);
        over = true;
    }
    if (!over) return;
    player->removeLinkedActor();
    Actor::s_grabStruggle = 0;
    Actor::s_playerControlOff = false;
}

}  // namespace

// ---- entry rows -----------------------------------------------------------

bool enterStateType11(Actor& a, int32_t newState) {
    // Read before the switch, while a.state is still the old state; the early returns for 3, 9 and
    // 116 skip the draw-list removal below.
    const bool leavesCharge = inCharge(a.state) && !inCharge(newState);
    switch (newState) {
        case 1:
        case 120:
        case 157:
            a.setAnim(24);
            break;
        case 2:
            // Restarts the hurt animation even when it is already playing; work5 counts hurts, and
            // the boss jumps away after two (tick state 2), with knockback away from the player.
            a.setAnimForced(3, true);
            a.stopMotion();
            a.timerA = 300;
            a.work5 = iadd(a.work5, 1);
            a.velocityX = ineg(a.stepTowardPlayerX(256));
            break;
        case 3:
        case 9: {
            // The boss cannot fall before its last phase.
            if (Actor::s_type11PhaseStart < 3 && a.getVariant() == kBossVariant) return false;
            a.setAnim(3);
            a.stopMotion();
            a.timerA = 2500;
            spawnHurtSparkInBody(a);
            Ref<Actor> player = Game::player;
            player.checked()->removeLinkedActor();
            break;
        }
        case 4:
            a.setAnim(28);
            break;
        case 101:
            // Clearing s_type11HitPlayer lets each attack track its own hit, which the tick reads
            // to retire a thrown effect.
            a.timerA = 400;
            a.setAnimNow(0);
            a.stopMotion();
            Actor::s_type11HitPlayer = false;
            break;
        case 102:
            a.stopMotion();
            a.setAnim(14);
            Actor::s_type11NextAttack = 110;
            Actor::s_type11SlideUsed = false;
            break;
        case 103:
            a.setAnim(5);
            // A forward dash at 1792 for 500 ms; it ends in 104 on timeout or at a wall, or in the
            // grab 106 on touching the player.
            a.velocityX = ahead(a, 1792);
            a.timerA = 500;
            break;
        case 104:
            a.setAnim(8);
            a.stopMotion();
            break;
        case 105:
            a.setAnim(9);
            a.timerA = 1000;
            break;
        case 106: {
            a.setAnim(6);
            a.stopMotion();
            Ref<Actor> player = Game::player;
            player.checked();
            // A player showing animation 12 is not attached or pinned, though 107 still deals its
            // hits through runGrab.
            if (player->animationId != 12) {
                a.attachActor(player);
                player->setAnimNow(11);
                Actor::s_playerPinned = true;
                Actor::s_altHurtAnim = false;
                a.flagAe = true;
            }
            break;
        }
        case 107:
            a.setAnim(7);
            a.timerA = kGrabTime;
            // timerB counts escape presses and work3 counts squeezes dealt.
            a.timerB = 0;
            a.work3 = 0;
            break;
        case 108:
            a.setAnim(4);
            Actor::s_type11NextAttack = Actor::s_type11Phase == 3 ? 125 : 103;
            break;
        case 109:
            a.setAnim(10);
            break;
        case 110:
            a.setAnim(11);
            // A forward charge at 3328, passing through actors while not solid.
            a.velocityX = ahead(a, 3328);
            a.solid = false;
            addToDrawList(Ref<Actor>(kShare, &a));
            break;
        case 111:
            a.stopMotion();
            a.timerA = 1000;
            // flagP stays off through recovery and is set again when 112 returns to choosing.
            a.flagP = false;
            break;
        case 113: {
            a.setAnim(12);
            a.stopMotion();
            // The stun lasts 3500 ms; a rock falls now, the own timer drops the next at 1500 ms
            // and the shared timer one at 2500 ms, so three rocks fall before 114.
            a.timerA = kRockTime;
            a.timerB = 1500;
            Actor::s_type11DropTimer = 2500;
            dropRock(a, 10, -10);
            a.solid = true;
            break;
        }
        case 114:
            a.setAnim(13);
            // A backward recoil at 768; tick 114 accelerates forward until the recoil is spent.
            a.velocityX = ineg(ahead(a, 768));
            break;
        case 115:
            a.setAnim(16);
            break;
        case 116:
            // Only non-zero variants wait for their last thrown effect; variant 0 throws again
            // regardless.
            if (a.getVariant() != 0 && Actor::s_type11Thrown) {
                // Its effect is still out: back to choosing (the inner entry
                // runs the epilogue of 101).
                a.setStateNow(101);
                return false;
            }
            a.setAnim(17);
            // A 100 ms delay before the throw; flagFx allows one throw per entry.
            a.timerA = 100;
            a.flagFx = false;
            break;
        case 117:
            a.setAnim(0);
            a.timerA = 1000;
            break;
        case 118:
        case 155:
            a.setAnim(22);
            break;
        case 119:
            a.setAnim(23);
            // Jumps backward and up; tick 119 waits for the apex, then 120 falls until landing.
            a.velocityX = ineg(ahead(a, 2560));
            a.velocityY = -1024;
            break;
        case 121:
            a.setAnim(25);
            a.stopMotion();
            break;
        case 122:
        case 154:
            a.setAnim(0);
            break;
        case 123:
            a.setAnim(17);
            a.timerA = 100;
            break;
        case 124:
            a.setAnim(4);
            a.timerA = 1000;
            Actor::s_type11PhaseStart = iadd(Actor::s_type11PhaseStart, 1);
            break;
        case 125: {
            a.setAnim(22);
            a.stopMotion();
            // work1 is the climb height, 130 above the current position; targetX and targetY
            // snapshot the player's position for the later leap.
            a.work1 = isub(a.positionY, 130);
            Ref<Actor> player = Game::player;
            player.checked();
            a.targetX = player->positionX;
            a.targetY = player->positionY;
            break;
        }
        case 126:
            a.setAnim(23);
            a.velocityX = ineg(ahead(a, 2048));
            a.velocityY = -1792;
            break;
        case 127:
            a.setAnim(26);
            break;
        case 128:
            a.setAnim(18);
            a.stopMotion();
            a.velocityX = ineg(ahead(a, 2048));
            break;
        case 129: {
            a.setAnim(19);
            a.velocityY = 2048;
            // The solve works in fixed point (×256) with y pointing up, so the target y is negated
            // like fixedY; the result is clamped, so 6000 becomes 4864.
            const int32_t tx = imul(a.targetX, 256);
            const int32_t ty = ineg(imul(a.targetY, 256));
            int32_t vx = a.solveLaunch(a.fixedX, ineg(a.fixedY), tx, ty, -2048, -320);
            if (vx > 4864) vx = 4864;
            if (vx < -4864) vx = -4864;
            a.velocityX = vx;
            // Only contact during this leap counts as its hit.
            Actor::s_type11HitPlayer = false;
            break;
        }
        case 130:
            a.setAnim(20);
            a.stopMotion();
            a.timerA = 100;
            break;
        case 150:
            a.stopMotion();
            a.setAnim(44);
            a.facePlayer();
            break;
        case 151:
            a.setAnim(5);
            a.timerA = 500;
            a.velocityX = ahead(a, 1792);
            break;
        case 152:
            a.setAnim(15);
            a.stopMotion();
            break;
        case 153:
            a.stopMotion();
            a.setAnim(39);
            a.timerA = 2000;
            break;
        case 156:
            a.setAnim(23);
            a.velocityX = ineg(ahead(a, 1536));
            a.velocityY = -768;
            break;
        case 158:
            a.stopMotion();
            a.setAnim(25);
            break;
        case 159:
            a.setAnim(30);
            break;
        default:
            break;
    }
    // Only the wall stun keeps the boss from staggering when hit.
    Actor::s_type11Stagger = newState != 113;
    // However the charge ends (back to choosing, a stagger, the defeat), the
    // charger leaves the draw list it joined on 110 and is painted with the
    // other actors again.
    if (leavesCharge) removeFromDrawList(Ref<Actor>(kShare, &a));
    return true;
}

// ---- per tick -------------------------------------------------------------

void Actor::updateType11() {
    // Respawns rebuild it and the defeat hands it over to the overlay: hold
    // it to the end of the tick.
    Ref<Actor> self(kShare, this);
    // The child is looked up by uid each tick until found; -1 means there is none.
    if (childUid5 != -1 && !child5) child5 = findActorById(childUid5);
    const int32_t variant = getVariant();
    const bool boss = variant == kBossVariant;
    Ref<Actor> player = Game::player;

    switch (state) {
        case 0:
            // Waits until the player touches zoneBounds.
            if (playerTouches(zoneBounds)) {
                if (boss) {
                    startBossFight(*this);
                } else {
                    setStateNow(154);
                }
            }
            break;
        case 1:
            // Gravity of 320 with the fall speed capped at 4096.
            accelY = 320;
            if (velocityY > 4096) velocityY = 4096;
            // The boss lands choosing its next attack, a brute watching.
            if (onGround) setStateNow(boss ? 101 : 154);
            break;
        case 2:
            tickTimerA();
            facePlayer();
            if (!onGround) {
                setStateNow(1);
            } else if (boss && work5 >= 2) {
                setStateNow(118);
                work5 = 0;
            } else if (isAnimEnded()) {
                setStateNow(boss ? 101 : 155);
            }
            break;
        case 3:
            tickTimerA();
            if (boss) {
                // Runs on every tick in state 3; ordinary chargers respawn instead and return,
                // skipping the rest of the tick.
                startModal(13);
                s_type11Guard = false;
            } else {
                respawn(true, false);
                return;
            }
            break;
        case 4:
            runStruggle(*this, player);
            break;
        case 9:
            // Returns at once because the respawn rebuilds the actor.
            respawn(true, true);
            return;

        // The ordinary pattern: watch, dash, recover; throw; jump back.
        case 154:
            facePlayer();
            // Variant 0 throws when tableIndex is 0, and its throw sets it to 1 and goes straight
            // to the dash, so it throws then dashes each time; variant 2 only dashes.
            if (strikeBoxReachesPlayer(*this, s_strikeBoxType11)) {
                if (variant == 0) {
                    setStateNow(tableIndex == 0 ? 115 : 150);
                    tableIndex = 0;
                } else {
                    setStateNow(150);
                }
            }
            break;
        case 150:
            animEndToState(151);
            break;
        case 151:
            tickTimerA();
            velocityX = ahead(*this, 1792);
            if (timerA <= 0) setStateNow(152);
            if (playerTouches(attackBounds)) {
                // A hit stops the dash early and marks tableIndex 2 for a shorter recovery.
                player->onHit(4, getStat(1), -3072, self);
                setStateNow(152);
                tableIndex = 2;
            }
            break;
        case 152:
            if (playerTouches(attackBounds)) player->onHit(4, getStat(1), -3072, self);
            if (animEndToState(153)) {
                // Overrides the values set on entry 153: after a dash hit the rest is 500 ms and
                // timerB is 0, else timerB is 2000; state 159 reads timerB to choose 155 or 153.
                timerB = 2000;
                if (tableIndex == 2) {
                    timerA = 500;
                    timerB = 0;
                }
                tableIndex = 0;
            }
            break;
        case 153:
            tickTimerAToState(154);
            break;
        case 155:
            animEndToState(156);
            break;
        case 156:
            accelY = 320;
            if (velocityY >= 0) setStateNow(157);
            break;
        case 157:
            accelY = 320;
            if (onGround) setStateNow(158);
            break;
        case 158:
            animEndToState(154);
            break;
        case 159:
            if (isAnimEnded()) {
                // Recovers from the struggle by turning around and becoming solid again.
                facingLeft = !facingLeft;
                solid = true;
                setStateNow(timerB < 1 ? 155 : 153);
            }
            break;
        case 115:
            animEndToState(116);
            break;
        case 116:
            tickTimerA();
            if (timerA <= 0) {
                // Variant 0 always throws; the others only when no effect is out.
                if ((variant == 0 || !s_type11Thrown) && !flagFx) {
                    flagFx = true;
                    Ref<Actor> effect = createActor(39, 17, 42, ahead(*this, 40), 0, 302, false);
                    if (effect) effect->velocityX = ahead(*this, 2048);
                    // The boss keeps its effect until a landed hit retires it below.
                    if (boss) s_type11Thrown = effect;
                    tableIndex = 1;
                }
                animEndToState(117);
            }
            break;
        case 117:
            // Variant 0 goes on to the dash; the others go to the charge wind-up 108.
            tickTimerAToState(variant == 0 ? 150 : 108);
            break;

        // The boss pattern.
        case 101:
            chooseBossAttack(*this, player);
            break;
        case 102:
            animEndToState(103);
            break;
        case 103:
            // On timeout it breaks, so contact is not tested on that tick.
            if (tickTimerAToState(104)) break;
            if (playerTouches(attackBounds)) {
                setStateNow(106);
            } else if (movingIntoWall(*this)) {
                setStateNow(104);
            }
            break;
        case 104:
            animEndToState(105);
            break;
        case 105:
            tickTimerAToState(101);
            break;
        case 106:
            animEndToState(107);
            break;
        case 107:
            runGrab(*this, self, player);
            break;
        case 108:
            animEndToState(109);
            break;
        case 109:
            animEndToState(110);
            break;
        case 110:
            if (playerTouches(attackBounds)) {
                player->onHit(42, getStat(1), -3072, self);
                s_type11HitPlayer = true;
                setStateNow(111);
                startScreenShake(0, 5);
            } else if (movingIntoWall(*this)) {
                setStateNow(113);
                startScreenShake(7, 0);
            }
            break;
        case 111:
            tickTimerA();
            if (timerA <= 0) {
                solid = true;
                setStateNow(112);
            }
            break;
        case 112:
            // flagP comes back only when recovery ends.
            if (tickTimerAToState(101)) flagP = true;
            break;
        case 113: {
            tickTimerA();
            tickTimerB();
            // Two rock timers run side by side: the actor's timerB and the shared drop timer; each
            // is reset to kRockTime when it fires.
            s_type11DropTimer = isub(s_type11DropTimer, Game::s_frameMs);
            if (timerA <= 0) setStateNow(114);
            const int32_t dx = ahead(*this, 10);
            if (timerB <= 0) {
                timerB = kRockTime;
                dropRock(*this, 11, dx);
            }
            if (s_type11DropTimer <= 0) {
                s_type11DropTimer = kRockTime;
                dropRock(*this, 11, dx);
            }
            break;
        }
        case 114:
            accelX = ahead(*this, 256);
            // Facing left the recoil is positive, so it ends once velocityX drops to 0 or below.
            if (facingLeft ? velocityX <= 0 : velocityX >= 0) setStateNow(101);
            break;
        case 118:
            animEndToState(119);
            break;
        case 119:
            accelY = 320;
            if (velocityY >= 0) setStateNow(120);
            break;
        case 120:
            accelY = 320;
            if (onGround) setStateNow(121);
            break;
        case 121:
            animEndToState(s_type11PhaseChange ? 122 : 101);
            break;
        case 122:
            // Restarts the vertical shake whenever the last one has ended.
            if (Game::s_shakeY <= 0) startVerticalShake(3);
            // Waits for the player to land, then freezes it and drops the child0 actor.
            if (player && player->onGround) {
                setStateNow(123);
                s_playerFrozen = true;
                player->stopMotion();
                removeActor(child0);
                child0 = nullptr;
            }
            break;
        case 123:
            if (Game::s_shakeY <= 0) startVerticalShake(3);
            tickTimerA();
            // After the 100 ms of entry 123, child0 is created once from the player.
            if (timerA <= 0 && player) {
                if (!child0) {
                    child0 = player->createActor(39, 17, 37, 0, 0, 302, false);
                    s_playerPinned = false;
                }
                if (animEndToState(124)) player->spawnLinkedType21(25, targetX, isub(targetY, 75));
            }
            break;
        case 124:
            // After 1000 ms the player's linked marker is swapped for a new one at the same
            // target.
            if (tickTimerAToState(125)) {
                if (player) {
                    player->removeLinkedActor();
                    player->spawnLinkedType21(14, targetX, isub(targetY, 75));
                }
            }
            break;
        case 125:
            animEndToState(126);
            break;
        case 126:
            animEndToState(127);
            break;
        case 127: {
            // Climbs the wall at its back up to the leap height.
            const bool blocked = facingLeft ? blockedRight : blockedLeft;
            // positionY grows downward: it moves back and up while still below work1 or not yet
            // against the wall at its back, then starts the leap.
            if (positionY > work1 || !blocked) {
                velocityX = ineg(ahead(*this, 2048));
                velocityY = -1792;
            } else {
                setStateNow(128);
            }
            break;
        }
        case 128:
            // Moves itself here, since state 128 is left out of applyGroundMotion below.
            moveAndCollide(true, true);
            animEndToState(129);
            break;
        case 129:
            // Hits on every tick of overlap while falling.
            if (player && rectsOverlap(collisionBounds, player->collisionBounds)) {
                player->onHit(4, getStat(1), -3072, self);
                s_type11HitPlayer = true;
            }
            if (onGround) {
                startScreenShake(0, 5);
                setStateNow(130);
                if (player) player->removeLinkedActor();
                if (child0) child0->setAnim(41);
            }
            break;
        case 130:
            tickTimerA();
            if (timerA <= 0) {
                // Ends the phase change; falling into 1 lands back into 101.
                s_type11PhaseChange = false;
                setStateNow(1);
            }
            break;
        default:
            break;
    }

    // Variant 2 always moves with false; the others with true except in states 0 and 128.
    if (variant == 2) {
        applyGroundMotion(false);
    } else if (state != 0 && state != 128) {
        applyGroundMotion(true);
    }
    // Every charger's tick subtracts the frame time from this shared timer, so it drains faster
    // with more chargers present.
    s_type11Timer = isub(s_type11Timer, Game::s_frameMs);
    // The boss ticks timerB only where its states call tickTimerB.
    if (!boss) tickTimerB();

    player = Game::player;
    // A player attached by the grab is placed against the charger and held still each tick.
    if (player && attachedActor == player && player->isPlayer()) {
        placeFacingBack(player, 19, 0);
        player->stopMotion();
    }

    if (!boss) {
        // The charger can be hit only in these states; the boss not during a phase change, with
        // staggering per s_type11Stagger.
        if (state == 2 || state == 117 || state == 153) checkPlayerHit(true);
    } else if ((state == 2 || state == 105 || state == 112 || state == 113 || state == 117) && !s_type11PhaseChange) {
        checkPlayerHit(s_type11Stagger);
    }

    if (boss) {
        // Keeps one burst from skipping a phase: with 300 starting hit points, phase 1 cannot drop
        // below 101 and phase 2 is held at 10, while phase 3 has no floor.
        const int32_t third = idiv(s_bossStartHp, 3);
        if (s_type11Phase == 1 && hitPoints <= third) {
            hitPoints = iadd(third, 1);
            s_type11Guard = true;
        } else if (s_type11Phase == 2 && hitPoints <= 0) {
            hitPoints = 10;
            s_type11Guard = true;
        }
    }

    // In the struggle, animation 30 hurts the player on contact.
    if (state == 4 && animationId == 30 && playerTouches(attackBounds)) player->onHit(4, getStat(1), 0, self);

    const Ref<Actor> thrown = s_type11Thrown;
    // Once the boss has hit the player, a thrown effect in animations 44 to 46 switches to 47 and
    // is forgotten, and the player is unfrozen.
    if (s_type11HitPlayer && thrown && thrown->animationId >= 44 && thrown->animationId <= 46) {
        thrown->setAnim(47);
        s_type11Thrown = nullptr;
        s_playerFrozen = false;
    }

    toggleHeldType21(25, -30, -75);

    // Outside 122 and 123, a pinned player loses child0 and the freeze, and a linked actor showing
    // animation 25 is removed.
    if (child0 && s_playerPinned && state != 122 && state != 123) {
        child0 = nullptr;
        s_playerFrozen = false;
        if (player) {
            const Ref<Actor> icon = player->linkedActor;
            if (icon && icon->animationId == 25) player->removeLinkedActor();
        }
    }
}

}  // namespace dkv
