// The player's per-tick control: game keys become velocities, animations and
// state changes. The player's animation doubles as its control state, so the
// heart of the update is a switch on animationId. Speeds are 1/256 px per
// tick, times ms of the frame time.
#include "actors/core/player_control.h"

#include "actors/core/actor.h"
#include "actors/core/player_forms.h"
#include "game/world/actor_tables.h"
#include "game/flow/game_input.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/world/camera.h"
#include "runtime/hashtable.h"
#include "runtime/java_math.h"
#include "runtime/string.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

// Several masks share bits, so one key can pass more than one test. kKeysJump and kKeysUp share
// 0x4004. kKeysDiagonalJump is kKey1 | kKey3. kKeysSteerLeft is kKeysLeft | kKey1, kKeysSteerRight
// is kKeysRight | kKey3, and kKeysSteer is the union of the two.
constexpr int32_t kKeysLeft = 0x1010;
constexpr int32_t kKeysRight = 0x2040;
constexpr int32_t kKeysUp = 0x4004;
constexpr int32_t kKeysDown = 0x8100;
constexpr int32_t kKeysAttack = 0x10020;
constexpr int32_t kKeysJump = 0x400e;
constexpr int32_t kKeysDiagonalJump = 0x000a;
constexpr int32_t kKey1 = 0x0002;
constexpr int32_t kKey3 = 0x0008;
constexpr int32_t kKeysSteerLeft = 0x1012;
constexpr int32_t kKeysSteerRight = 0x2048;
constexpr int32_t kKeysSteer = 0x305a;
constexpr int32_t kKeysLeaveLanding = 0x1f17e;
constexpr int32_t kKeyMagic = 0x0001;
constexpr int32_t kKeySwitchWeapon = 0x0200;

// Accelerations and speeds are in the 1/256 px unit of the file header. The short hop falls with
// twice the normal gravity, and the fall speed cap of 4096 equals 16 px per unit.
constexpr int32_t kGravity = 320;
constexpr int32_t kShortHopGravity = 640;
constexpr int32_t kFallSpeedCap = 4096;
// A run ramps 448, 672, 896 and so on by 224 per tick, reaching kRunMax 1792 on the seventh
// running tick.
constexpr int32_t kRunStart = 448;
constexpr int32_t kRunStep = 224;
constexpr int32_t kRunMax = 1792;
// Negative Y speeds rise, since landing is tested only when velocityY is positive. A jump from a
// hold is weaker than a free jump.
constexpr int32_t kJumpSpeed = -3328;
constexpr int32_t kHangingJumpSpeed = -2560;
// Compared with positionY minus s_fallStartY in playerLand to choose the landing animation.
constexpr int32_t kLandingDropPx = 86;
constexpr int32_t kReachPx = 40;

bool pressedOrHeld(int32_t mask) { return isKeyPressed(mask) || isKeyHeld(mask); }

bool isSlopeCode(int32_t code) { return code >= 16 && code <= 21; }

// Ground, a platform or the auto-scroll carries the player.
bool supported(const Actor& p) { return p.onGround || Actor::s_playerPlatform || Actor::s_autoScrollOn; }

// Ground or a platform (the auto-scroll does not count).
bool onGroundOrPlatform(const Actor& p) { return p.onGround || Actor::s_playerPlatform; }

// One frame gives 0; a sheet with no frames for the animation gives -1.
int32_t lastFrame(const Actor& p) { return isub(p.sprite->GetAnimFrameCount(p.animationId), 1); }

int32_t towardFacing(const Actor& p, int32_t speed) { return p.facingLeft ? ineg(speed) : speed; }

bool isRestingAnim(int32_t a) { return a == 0 || a == 1 || a == 2; }

// Animations 23 and 31, the attacks started from animation 13, return to 13. Anything else picks 2
// on a slope code and 0 elsewhere.
void setRestingAnim(Actor& p) {
    const int32_t a = p.animationId;
    if (a == 23 || a == 31) {
        p.setAnim(13);
    } else {
        p.setAnim(isSlopeCode(p.groundTile) ? 2 : 0);
    }
}

// Not carried: start falling and allow neither jump nor attack this tick.
void startFalling(Actor& p) {
    p.jump(0);
    Actor::s_jumpAllowed = false;
    Actor::s_attackAllowed = false;
}

// The weapon-1 shot chain: the previous shots leave the game, the first shot
// of a new chain starts ahead; the effect's own update spawns the others.
void startShotChain(Actor& p) {
    // A reference to the static itself, so the assignment below replaces s_playerShots for every
    // user.
    Arr<Ref<Actor>>& shots = Actor::s_playerShots;
    if (shots) {
        for (int32_t i = 0; i < shots->length; ++i) {
            if (shots[i]) removeActor(shots[i]);
        }
    }
    // Three slots: slot 0 holds the first shot, and s_playerShotsLeft counts the two slots still
    // to fill.
    shots = newArray<Ref<Actor>>(3);
    Ref<Actor> shot = p.createActor(39, 17, 13, towardFacing(p, 10), 0, 303, false);
    shots[0] = shot;
    Actor::s_playerShotsLeft = 2;
    // The new shot gets auto-scroll and one move-and-collide step in the same tick it is created.
    shot->applyAutoScroll();
    shot->moveAndCollide(true, true);
}

// Combo steps (and air attacks that go on as combo steps).
void comboStep(Actor& p) {
    p.applyAttackStep(p.animationId, p.frameIndex);
    p.tickTimerA();
    Actor::s_attackAllowed = false;
    // A follow-up is looked up only when the player is not held and none is queued yet. The
    // matchCombo level comes from that weapon's upgrade track.
    if (!p.isHeld && Actor::s_nextComboAnim == -1) {
        if (Actor::s_currentWeapon == 0) {
            matchCombo(supported(p) ? Actor::s_comboGround : Actor::s_comboAir, Actor::s_upgradeTrack1[0]);
        } else if (Actor::s_currentWeapon == 1) {
            matchCombo(Actor::s_comboWeapon1, Actor::s_upgradeTrack1[1]);
        }
    }
    // Animation 29 starts the shot chain at the first moment of its last frame (frameTime still at
    // or below 0). Ground control takes over only after it ends.
    if (p.animationId == 29) {
        if (p.frameIndex == lastFrame(p) && p.frameTime <= 0) {
            startShotChain(p);
        } else if (p.isAnimEnded()) {
            p.playerGroundControl();
        }
    } else if (p.animationId == 20 && p.isAnimEnded()) {
        Actor::s_attackCooldown = -1;
        p.playerGroundControl();
    }
    // On the ground, a queued follow-up starts as soon as the last frame is reached. Without one,
    // the attack must fully end, and the cooldown restarts at 0 so that tickAttackCooldown holds
    // off attacks for a few ticks.
    if (onGroundOrPlatform(p) && !Actor::s_autoScrollOn) {
        if (Actor::s_nextComboAnim == -1) {
            if (p.isAnimEnded()) {
                Actor::s_attackCooldown = 0;
                p.playerGroundControl();
            }
        } else if (p.frameIndex >= lastFrame(p)) {
            Actor::s_attackCooldown = -1;
            p.setAnim(Actor::s_nextComboAnim);
            Actor::s_nextComboAnim = -1;
        }
    } else if (p.frameIndex >= lastFrame(p)) {
        Actor::s_attackCooldown = 0;
        if (Actor::s_nextComboAnim != -1) {
            Actor::s_attackCooldown = -1;
            p.setAnim(Actor::s_nextComboAnim);
            Actor::s_nextComboAnim = -1;
        } else {
            p.playerGroundControl();
        }
    }
}

void jumpStep(Actor& p) {
    Actor::s_attackAllowed = true;
    p.accelY = Actor::s_shortJump ? kShortHopGravity : kGravity;
    // Animation 5 is the sideways jump. Its horizontal speed is fixed each tick: 1024 for a short
    // hop, 1280 otherwise.
    if (p.animationId == 5) p.velocityX = towardFacing(p, Actor::s_shortJump ? 1024 : 1280);
    if (Actor::s_ceilingTile >= 24 && p.velocityY < 0) p.jump(0);  // the head met the ceiling: the rise ends
    if (p.velocityY > 0) {
        const Ref<Actor>& platform = Actor::s_playerPlatform;
        // Landing needs a fall (velocityY above 0) onto a platform other than type 50, or, without
        // a platform, a ground code above 14 or the auto-scroll.
        const bool land = platform ? platform->type != 50 : (p.groundTile > 14 || Actor::s_autoScrollOn);
        if (land) {
            p.playerLand();
            return;
        }
    }
    p.setAnim(p.velocityX != 0 ? 5 : 6);
    if (p.isAnimEnded()) {
        // While accelY plus velocityY is below 1 the rise goes on in the same animation. Otherwise
        // the fall animation 7 starts, and the player moves once more this tick.
        if (iadd(p.accelY, p.velocityY) < 1) {
            p.setAnim(p.animationId);
        } else {
            p.setAnimAligned(7, 36);
            p.moveAndCollide(true, true);
        }
    }
}

void hurtStep(Actor& p) {
    // Brakes against the knock-back direction. A player at rest gets no push.
    if (p.velocityX != 0) p.accelX = p.velocityX > 0 ? -1024 : 1024;
    p.velocityY = 0;
    p.accelY = 0;
    // A pinned player is held in place instead of being dropped.
    if (!supported(p) && !Actor::s_playerPinned) p.jump(0);
    // The wall behind is on the side opposite the facing: the right wall when facing left.
    const int32_t wallBehind = p.facingLeft ? p.rightWallTile : p.leftWallTile;
    if (wallBehind >= 24) p.velocityX = 0;
    if (!Actor::s_playerPinned && p.isAnimEnded()) p.playerGroundControl();
    // The knock-back never carries the player out of the view.
    const Arr<int32_t>& box = p.collisionBounds;
    const Arr<int32_t>& view = Game::viewBounds;
    // Index 2 is the right edge and index 0 the left. For example, a box right edge of 330 against
    // a view right edge of 320 moves the player 10 px left and stops it.
    if (p.velocityX > 0 && box[2] >= view[2]) {
        p.velocityX = 0;
        p.positionX = isub(p.positionX, isub(box[2], view[2]));
    } else if (p.velocityX < 0 && box[0] <= view[0]) {
        p.velocityX = 0;
        p.positionX = iadd(p.positionX, isub(view[0], box[0]));
    }
}

// Animation 42 has ended: sparks ahead, a leap through the attack box, and
// the air attack 21 facing back.
void finishLeap(Actor& p) {
    p.createActor(39, 17, 1, towardFacing(p, 20), -60, 302, false);
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t anim = p.randomSparkAnim();
        p.createActor(39, 17, anim, towardFacing(p, 20), -60, 302, false);
    }
    const Arr<int32_t>& a = p.attackBounds;
    const int32_t width = isub(a[2], a[0]);
    // The leap moves forward by the attack box width and by a[1] minus a[3]. A box 40 high moves
    // the player 40 px up.
    p.positionX = p.facingLeft ? isub(p.positionX, width) : iadd(p.positionX, width);
    p.positionY = iadd(p.positionY, isub(a[1], a[3]));
    Actor::s_attackCooldown = 0;
    p.removeLinkedActor();
    p.setAnimNow(21);
    p.facingLeft = !p.facingLeft;
}

// Animation 47 (thrown back): the wall behind stops the flight.
void thrownBackStep(Actor& p) {
    // A thrown-back player moves against its facing, so the wall test uses the side opposite it.
    const bool wall = p.facingLeft ? p.blockedRight : p.blockedLeft;
    if (!wall) return;
    p.setAnim(48);
    p.velocityX = 0;
    p.velocityY = 0;
    Ref<Actor> crack = p.createActor(56, 19, 10, p.facingLeft ? 20 : -20, 0, 302, true);
    crack->subMode = 0;
    crack->setStateNow(102);
    startScreenShake(0, 7);
}

// The switch on the player's animation; true when the update ends here.
bool animationStep(Actor& p) {
    // Returns true only for animations 12, 34 and 36. Their update then skips the cooldown, the
    // reach test, the keys and steering.
    const int32_t anim = p.animationId;
    switch (anim) {
        case 0: case 1: case 2: case 3: case 4: case 13: case 14: case 15: case 37:
            // Counts running ticks; from 8 on, stopping the run shows the skid animation 4 in
            // playerGroundControl.
            if (anim == 3) Actor::s_runTicks = iadd(Actor::s_runTicks, 1);
            if (p.state == 2) {
                Actor::s_attackAllowed = true;
            } else {
                p.playerGroundControl();
            }
            return false;
        case 5: case 6:
            jumpStep(p);
            return false;
        case 7:
            Actor::s_attackAllowed = true;
            // A fall that came from hurt animation 11 keeps braking against the drift: 1024 when
            // velocityX is below 1, -1024 otherwise.
            if (Actor::s_prevPlayerAnim == 11) p.accelX = p.velocityX < 1 ? 1024 : -1024;
            // Unlike jumpStep, this landing test ignores the platform type and does not wait for a
            // positive velocityY.
            if (p.groundTile > 14 || Actor::s_playerPlatform || Actor::s_autoScrollOn) {
                p.playerLand();
            } else {
                p.accelY = kGravity;
            }
            return false;
        case 9: case 10:
            // Animations 9 and 10 are the landings set by playerLand. The keys below only change
            // the animation; both speeds stay at zero here.
            p.velocityX = 0;
            p.velocityY = 0;
            p.accelY = 0;
            if (isKeyPressed(kKeysUp)) {
                p.setAnim(6);
            } else if ((p.facingLeft && isKeyPressed(kKey1)) || (!p.facingLeft && isKeyPressed(kKey3))) {
                p.setAnim(5);
            }
            // Any of these held keys ends the landing at once. Otherwise it runs out into
            // animation 0.
            if (isKeyHeld(kKeysLeaveLanding)) {
                p.playerGroundControl();
            } else if (p.isAnimEnded()) {
                p.setAnim(0);
            }
            return false;
        case 11: case 51:
            hurtStep(p);
            return false;
        case 12:
            // Health is zeroed at the first moment of frame 1. Once the animation ends it stops,
            // and the game enters GS_DEATH.
            if (p.frameIndex == 1 && p.frameTime == 0) Game::health = 0;
            // Quarters the horizontal speed each tick: 1024, then 256, then 64.
            p.velocityX = shr(p.velocityX, 2);
            p.velocityY = 0;
            p.accelY = 0;
            if (p.isAnimEnded()) {
                p.flags |= Actor::kFlagAnimStopped;
                setGameState(GS_DEATH);
            }
            return true;
        // Air attacks hold the player still until they end, then fall under gravity. Touching
        // ground lands before comboStep runs.
        case 21: case 22: case 30:
            if (p.isAnimEnded()) {
                Actor::s_attackCooldown = 0;
                p.jump(0);
                p.accelY = kGravity;
            } else {
                p.velocityX = 0;
                p.velocityY = 0;
            }
            if (p.onGround) {
                p.playerLand();
                return false;
            }
            comboStep(p);
            return false;
        case 16: case 17: case 18: case 19: case 20: case 26: case 27: case 28: case 29:
            comboStep(p);
            return false;
        case 23: case 31:
            Actor::s_attackAllowed = false;
            if (p.isAnimEnded()) {
                Actor::s_attackCooldown = 0;
                p.setAnim(13);
            }
            return false;
        // The same four animations as isPlayerSpecialAnim. The player leaves them only once the
        // effect counter is negative and control is on, and is kept from moving sideways
        // meanwhile.
        case 24: case 25: case 32: case 33:
            Actor::s_attackAllowed = false;
            if (Game::s_effectCounter < 0 && !Actor::s_playerControlOff && p.isAnimEnded()) p.playerGroundControl();
            p.velocityX = 0;
            p.applyAutoScroll();
            return false;
        case 34:
            p.handleFormRingInput();
            if (p.isAnimEnded()) p.flags |= Actor::kFlagAnimStopped;
            return true;
        case 35:
            if (!p.updatePlayerOnRope()) p.playerGroundControl();
            return false;
        case 36:
            if (p.isAnimEnded()) {
                p.flags |= Actor::kFlagAnimStopped;
                if (!Game::modalActive) p.setAnim(1);
            }
            return true;
        case 38: case 39: case 44: case 46:
            // When animation 46 ends it spawns an actor 70 px above the player, facing right and
            // without mirroring.
            p.tickTimerA();
            p.applyAttackStep(anim, p.frameIndex);
            if (p.isAnimEnded()) {
                if (anim == 46) {
                    Ref<Actor> a = p.createActor(96, 51, 0, 0, -70, 300, false);
                    a->facingLeft = false;
                    a->flags &= ~Actor::kFlagMirrorX;
                }
                Actor::s_attackCooldown = 0;
                p.playerGroundControl();
            }
            return false;
        case 40:
            // Animation 41 takes control away and blocks jump and attack in every tick it lasts.
            if (p.isAnimEnded()) {
                p.setAnim(41);
                p.spawnLinkedType21(25, p.positionX, isub(p.positionY, 100));
                Actor::s_playerControlOff = true;
            }
            return false;
        case 41:
            Actor::s_attackAllowed = false;
            Actor::s_jumpAllowed = false;
            return false;
        case 42:
            if (p.isAnimEnded()) finishLeap(p);
            return false;
        case 47:
            thrownBackStep(p);
            return false;
        case 48:
            if (p.onGround) {
                p.setAnim(49);
            } else {
                // Falls with 256 a tick until velocityY exceeds 1279, then with no acceleration.
                // The fall speed settles between 1280 and 1535.
                p.accelY = p.velocityY > 1279 ? 0 : 256;
            }
            return false;
        case 49:
            if (p.isAnimEnded()) p.setAnim(50);
            return false;
        case 50:
            if (p.isAnimEnded()) p.setAnim(1);
            return false;
        default:
            if (p.isAnimEnded()) p.playerGroundControl();
            return false;
    }
}

// Cooldown after attacks and landings: attacks wait a few ticks.
void tickAttackCooldown(const Actor& p) {
    // -1 means no cooldown is running. For example, a cooldown of 0 outside animation 7 blocks
    // attacks for three ticks (values 1, 2, 3). On the fourth tick it becomes -1 and attacks are
    // allowed. After animation 7 it counts to 8.
    if (Actor::s_attackCooldown == -1) return;
    const int32_t limit = p.animationId == 7 ? 8 : 3;
    if (Actor::s_attackCooldown < limit) {
        Actor::s_attackCooldown = iadd(Actor::s_attackCooldown, 1);
        Actor::s_attackAllowed = false;
    } else {
        Actor::s_attackCooldown = -1;
        Actor::s_attackAllowed = true;
    }
}

// Whether a hittable actor lies within reach ahead of the player.
void reachTest(const Actor& p) {
    if (Game::modalActive) return;
    // s_focusClamp serves as a scratch rectangle: its first four entries are overwritten with the
    // player's box, widened by 40 px on the facing side.
    const Arr<int32_t>& reach = Actor::s_focusClamp;
    const Arr<int32_t>& box = p.collisionBounds;
    for (int32_t i = 0; i < 4; ++i) reach[i] = box[i];
    if (p.facingLeft) {
        reach[0] = isub(reach[0], kReachPx);
    } else {
        reach[2] = iadd(reach[2], kReachPx);
    }
    // Paint-list order decides. The first overlapping actor that is dormant or of type 14 clears
    // the flag and stops the walk, and the first vulnerable one sets it and stops. Other
    // overlapping actors clear it but the walk goes on. With no overlapping actor the flag keeps
    // its old value.
    for (int32_t i = 0; i < Game::s_paintListCount; ++i) {
        const Ref<Actor> q = Game::s_paintList[i];
        if (!q || !q->collisionBounds || !Actor::rectsOverlap(q->collisionBounds, reach)) continue;
        if ((q->flags & Actor::kFlagDormant) != 0 || q->type == 14) {
            Game::s_interactionInReach = false;
            return;
        }
        if (q->isVulnerable()) {
            Game::s_interactionInReach = true;
            return;
        }
        Game::s_interactionInReach = false;
    }
}

void startMagicMove(Actor& p, int32_t weapon, int32_t anim) {
    if (!supported(p)) return;
    // The cost depends on this weapon's upgrade level. Magic is only checked here, not taken.
    const int32_t cost = Actor::s_magicCosts[Actor::s_upgradeTrack2[weapon]];
    if (Game::magic >= cost) {
        p.setAnim(anim);
        p.velocityX = 0;
        p.velocityY = 0;
        Game::s_effectCounter = 0;
    } else if (Game::s_noMagicMs < 1) {
        Game::s_noMagicMs = 1000;
    }
}

// The weapon-0 magic move still has its first effect out. The effect list
// exists only once the move was first made (and is dropped with the level):
// no list means no effect, not a fault.
bool weapon0MoveInFlight() {
    const Arr<Ref<Actor>>& effects = Actor::s_weapon0Effects;
    return effects && effects->length > 0 && effects[0];
}

void attackKeys(Actor& p) {
    if (!Actor::s_attackAllowed) return;
    // A vulnerable actor in reach, found by reachTest, starts an attack as if the attack key were
    // held. A weapon other than 0 or 1 does nothing.
    if (isKeyHeld(kKeysAttack) || Game::s_interactionInReach) {
        const bool weapon1 = Actor::s_currentWeapon == 1;
        if (Actor::s_currentWeapon != 0 && !weapon1) return;
        // State 2 and standing ground attacks open with 16 or 26. From animation 13 the player
        // attacks with 23 or 31. In the air it uses 21 or 30 and stops in place.
        if (p.state == 2) {
            p.setAnim(weapon1 ? 26 : 16);
        } else if (onGroundOrPlatform(p)) {
            if (p.animationId == 13) {
                p.setAnim(weapon1 ? 31 : 23);
            } else {
                p.setAnim(weapon1 ? 26 : 16);
                p.velocityY = 0;
            }
        } else {
            p.setAnim(weapon1 ? 30 : 21);
            p.velocityX = 0;
            p.velocityY = 0;
        }
    } else if (isKeyPressed(kKeyMagic) && p.animationId != 13 && Actor::s_magicRegenOwned) {
        if (Actor::s_currentWeapon == 1) {
            startMagicMove(p, 1, 33);
        } else if (Actor::s_currentWeapon == 0 && !weapon0MoveInFlight()) {
            startMagicMove(p, 0, 25);
        }
    } else if (isKeyPressed(kKeySwitchWeapon) && Actor::s_weaponDisplayTimer < 1) {
        Actor::s_weaponKeySwitch = 1;
        switchWeapon(Actor::s_currentWeapon == 0 ? 1 : 0);
    }
}

// Jump keys; false when a crouching player without headroom ends the update.
bool jumpKeys(Actor& p) {
    // A blocked jump or state 2 still lets the update go on.
    if (!Actor::s_jumpAllowed || p.state == 2) return true;
    // In animation 13 without headroom, the update stops here whether or not a jump key is
    // pressed.
    if (p.animationId == 13 && !p.hasHeadroom()) return false;
    if (!isKeyPressed(kKeysJump)) return true;
    p.velocityY = 0;
    const int32_t speed = p.isHeld ? kHangingJumpSpeed : kJumpSpeed;
    const bool vertical = isKeyPressed(kKeysUp);
    // Up wins over the diagonal keys. A vertical jump has no sideways speed and no momentum. A
    // diagonal jump goes left at 1024 when kKey1 is pressed and right otherwise, and keeps
    // momentum for airSteering.
    if (vertical) {
        Actor::s_jumpMomentum = false;
        Actor::s_shortJump = false;
        p.setAnim(6);
        p.velocityX = 0;
        p.velocityY = speed;
    } else if (isKeyPressed(kKeysDiagonalJump)) {
        Actor::s_jumpMomentum = true;
        Actor::s_shortJump = false;
        p.setAnim(5);
        p.velocityX = isKeyPressed(kKey1) ? -1024 : 1024;
        p.velocityY = speed;
    }
    // Outside a vertical jump, the facing follows kKey3: right when it is pressed, left otherwise.
    // The hold and the platform are released in every case that reaches here.
    if (!vertical) p.facingLeft = !isKeyPressed(kKey3);
    p.isHeld = false;
    setWeaponAura(Actor::s_currentWeapon);
    Actor::s_playerPlatform = nullptr;
    return true;
}

void airSteering(Actor& p) {
    const int32_t a = p.animationId;
    // Air attacks 21 and 30 and animations 38 to 50 cannot be steered.
    const bool lockedAnim = a == 21 || a == 30 || (a >= 38 && a <= 50);
    // Steering left is tested first. Turning around in the air cancels jump momentum, so the speed
    // set here drops again once the key is released.
    if (pressedOrHeld(kKeysSteer) && !lockedAnim && !isPlayerAttacking() && !onGroundOrPlatform(p) && p.state != 2 &&
        !p.isHeld) {
        if (pressedOrHeld(kKeysSteerLeft)) {
            p.velocityX = -1280;
            if (!p.facingLeft) {
                p.facingLeft = true;
                Actor::s_jumpMomentum = false;
            }
        } else if (pressedOrHeld(kKeysSteerRight)) {
            p.velocityX = 1280;
            if (p.facingLeft) {
                p.facingLeft = false;
                Actor::s_jumpMomentum = false;
            }
        }
    }
    // Off the ground with no steer key held and no momentum, the horizontal speed is dropped. A
    // diagonal jump therefore keeps its speed and a vertical one does not drift. Animations 39 and
    // 47 keep their speed.
    if (!p.onGround && !isKeyHeld(kKeysSteerLeft) && !isKeyHeld(kKeysSteerRight) && !Actor::s_jumpMomentum &&
        p.state != 2 && a != 39 && a != 47) {
        p.velocityX = 0;
    }
}

// After the player stops, ask the camera to recentre unless the move was long
// and the camera already rests where it should.
void cameraRecenterRequest(const Actor& p) {
    // While moving, the start position is recorded once, on the first moving tick.
    if (p.velocityX != 0) {
        if (!Actor::s_walkTracking) {
            Actor::s_walkTracking = true;
            Actor::s_walkStartX = p.positionX;
        }
        return;
    }
    if (!Actor::s_walkTracking) return;
    Actor::s_moveCurrentX = p.positionX;
    Actor::s_moveDistance = javaAbs(isub(p.positionX, Actor::s_walkStartX));
    Actor::s_walkTracking = false;
    // The rest position lies 160 px behind a player facing left and 80 px behind one facing right.
    // For example, stopping at 500 facing right gives 420. After a 30 px walk with the camera at
    // 421, the difference of 1 stays within 2, so no recentring is asked and the count resets.
    const int32_t restX = isub(p.positionX, p.facingLeft ? 160 : 80);
    if (Actor::s_moveDistance <= 20 || javaAbs(isub(Game::cameraX, restX)) > 2) {
        Actor::s_cameraRecenterCount = iadd(Actor::s_cameraRecenterCount, 1);
        Actor::s_cameraRecenter = true;
    } else {
        Actor::s_cameraRecenterCount = 0;
        Actor::s_cameraRecenter = false;
    }
}

void freeFlight(Actor& p) {
    p.velocityX = 0;
    p.velocityY = 0;
    if (pressedOrHeld(kKeysLeft)) {
        p.facingLeft = true;
        p.velocityX = -5120;
    } else if (pressedOrHeld(kKeysRight)) {
        p.facingLeft = false;
        p.velocityX = 5120;
    } else if (pressedOrHeld(kKeysUp)) {
        p.velocityY = -5120;
    } else if (pressedOrHeld(kKeysDown)) {
        p.velocityY = 5120;
    }
}

void showPendingBadge(const Actor& p) {
    if (!Actor::s_badgePending) return;
    // The badge shows in the tick the delay crosses below zero, or at once if it was already
    // negative. For example, a delay of 30 with a 50 ms frame becomes -20 and shows.
    const bool wasNegative = Actor::s_badgeDelay < 0;
    Actor::s_badgeDelay = isub(Actor::s_badgeDelay, Game::s_frameMs);
    if (!wasNegative && Actor::s_badgeDelay >= 0) return;
    Actor::s_badgeShown = true;
    // The badge shows the accumulated total as text, 60 px above the player, and the total starts
    // again from 0.
    Actor::s_badgeText = String::valueOf(Actor::s_badgeTotal);
    Actor::s_badgeTotal = 0;
    Actor::s_badgePending = false;
    Actor::s_badgeX = p.positionX;
    Actor::s_badgeY = isub(p.positionY, 60);
    Actor::s_badgeDelay = 0;
}

void regenerateMagic(const Actor& p) {
    // Without the regen ability, magic is held at 0 each tick.
    if (!Actor::s_magicRegenOwned) {
        Game::magic = 0;
        return;
    }
    Actor::s_magicRegenTimer = iadd(Actor::s_magicRegenTimer, Game::s_frameMs);
    // The timer runs in every state, but it is reset, and 10 magic is granted, only in state 0 or
    // 2 once 5000 ms have passed and magic is not full. The grant is clamped: 95 with a maximum of
    // 100 becomes 100.
    if ((p.state == 0 || p.state == 2) && Game::magic != Game::maxMagic && Actor::s_magicRegenTimer >= 5000) {
        Actor::s_magicRegenTimer = 0;
        if (Game::magic < Game::maxMagic) {
            Game::magic = iadd(Game::magic, 10);
            if (Game::magic > Game::maxMagic) Game::magic = Game::maxMagic;
            Game::s_hudRefresh = true;
        }
    }
}

}  // namespace

bool isPlayerAttacking() {
    if (!Game::player) return false;
    const int32_t a = Game::player->animationId;
    return (a >= 16 && a <= 23) || (a >= 26 && a <= 31);
}

bool isPlayerSpecialAnim() {
    if (!Game::player) return false;
    const int32_t a = Game::player->animationId;
    return a == 24 || a == 25 || a == 32 || a == 33;
}

bool matchCombo(const Arr<int32_t>& table, int32_t level) {
    // The table holds n animations followed by n-1 key masks, with n = (length + 1) / 2. For a
    // length of 7, n is 4: table[0..3] are animations and table[4..6] the keys that lead from each
    // to the next. The level caps the steps tried at n-1. Game::player must be non-null.
    const int32_t n = idiv(iadd(table->length, 1), 2);
    if (level > n - 1) level = n - 1;
    for (int32_t i = 0; i < level; ++i) {
        if (table[i] == Game::player->animationId && isKeyHeld(table[n + i])) {
            Actor::s_nextComboAnim = table[i + 1];
            return true;
        }
    }
    return false;
}

// Game::player must be non-null. Clearing the hidden and dormant flags and the frame counters
// restarts the actor's animation at the player's spot and facing.
void placeAtPlayer(const Ref<Actor>& actor) {
    const Ref<Actor>& p = Game::player;
    actor->frameIndex = 0;
    actor->frameTime = 0;
    actor->flags &= ~(Actor::kFlagHidden | Actor::kFlagDormant);
    actor->positionX = p->positionX;
    actor->positionY = p->positionY;
    actor->facingLeft = p->facingLeft;
}

void resetLevelState() {
    Actor::s_slowMotion = false;
    Actor::s_slowMotionMode = -1;
    Actor::s_slowMotionDivisor = 1;
    Actor::s_weaponKeySwitch = 0;
    Actor::s_contactFlag = false;
    Actor::s_weaponDisplayTimer = 0;
    Actor::s_playerPlatform = nullptr;
    Actor::s_lastCreated = nullptr;
    Actor::s_grabEffect = nullptr;
    Game::player = nullptr;
    Actor::s_boss = nullptr;
    Actor::s_cinematicUpdateActor = nullptr;
    // The player's companions and the level's tracked actors go with it.
    Game::s_auraActor = nullptr;
    Game::s_companion = nullptr;
    Actor::s_type11Thrown = nullptr;
    Actor::s_arenaARegion = nullptr;
    Actor::s_arenaBRegion = nullptr;
    const Arr<Ref<Actor>>& tracked = Actor::s_trackedActors;
    if (tracked) {
        for (int32_t i = 0; i < tracked->length; ++i) tracked[i] = nullptr;
    }
    Actor::s_playerPinned = false;
    Actor::s_playerFrozen = false;
    Actor::s_altHurtAnim = false;
    Actor::s_badgeTotal = 0;
    Actor::s_badgeText = String::literal(u"");
    Actor::s_badgeDelay = 0;
    Actor::s_badgePending = false;
    Actor::s_badgeShown = false;
    Actor::s_badgeX = 0;
    Actor::s_badgeY = 0;
    Actor::s_badgeFrame = 0;
    Actor::s_playerInvulnerableTimer = 0;
    Actor::s_chosenFormType = -1;
    Actor::s_grabStruggle = 0;
    Actor::s_scriptedMovesActive = false;
    Actor::s_scriptedMoveIndex = 0;
    Actor::s_animChainActive = false;
    Actor::s_animChainIndex = 0;
    Actor::s_farLayerOn = false;
    Actor::s_spawnRecordCount = 0;
    // The UID-to-record entries point at rows of the pool that the next
    // level fills again: a UID of this level must not find them there.
    if (Actor::s_spawnRecordByUid) Actor::s_spawnRecordByUid->clear();
    Game::s_shadeRectCount = 0;
    Game::s_bgCinematicCount = 0;
    Game::s_frontLayerActive = false;
    const Arr<int32_t>& cinematics = Game::s_bgCinematics;
    if (cinematics) {
        // s_bgCinematics must hold at least three entries when allocated.
        for (int32_t i = 0; i < 3; ++i) cinematics[i] = -1;
    }
    Game::s_shakeX = 0;
    Game::s_shakeY = 0;
}

void Actor::updatePlayer() {
    // Hooks called below may remove actors; keep this one alive to the end.
    Ref<Actor> self(kShare, this);
    // The special signal lasts for the counted ticks, then falls back to -1.
    if (s_specialSignalTicks > 0) {
        s_specialSignalTicks = isub(s_specialSignalTicks, 1);
    } else {
        s_specialSignal = -1;
    }
    // Free mode grants both abilities and full magic every tick. With its option on, only free
    // flight runs and the rest of the update is skipped.
    if (s_freeMode) {
        s_secondWeaponOwned = true;
        s_magicRegenOwned = true;
        Game::magic = Game::maxMagic;
        if (s_freeModeOption) {
            freeFlight(*this);
            return;
        }
    }
    showPendingBadge(*this);
    if (s_weaponDisplayTimer > 0) s_weaponDisplayTimer = isub(s_weaponDisplayTimer, Game::s_frameMs);
    // While hanging from a holder in animation 1, the player takes a hit from it every tick.
    if (isHeld && holder && holder->animationId == 1) {
        const Ref<Actor> h = holder;
        onHit(4, 1, 0, h);
    }
    // Health below 1 starts the death animation once, since animation 12 is excluded afterwards;
    // free-mode aux prevents it.
    if (Game::health < 1 && !s_freeModeAux && animationId != 12) {
        setPlayerState(0);
        setAnimNow(12);
    }
    // The fall speed is clamped at kFallSpeedCap, and s_fallTicks counts the consecutive ticks
    // spent at the cap.
    if (velocityY > kFallSpeedCap) {
        velocityY = kFallSpeedCap;
        s_fallTicks = iadd(s_fallTicks, 1);
    } else {
        s_fallTicks = 0;
    }
    if (!s_playerPinned && animationId != 12) checkInteractables();
    moveAndCollide(true, true);
    // Jump and attack are blocked by default and are allowed again only by the animation step
    // below in this tick.
    s_jumpAllowed = false;
    s_attackAllowed = false;

    // Tile code 2 at the ground, head or feet starts the death animation directly. Code 3 hits the
    // player with itself as the source.
    if (groundTile == 2 || headTile == 2 || feetTile == 2) {
        setAnimNow(12);
    } else if (groundTile == 3 || headTile == 3 || feetTile == 3) {
        onHit(4, 1, 0, self);
    }

    // An animation chain or scripted moves replace the control below for this tick; only the slash
    // overlay follows.
    if (s_animChainActive) {
        stepAnimChain();
        updateSlashOverlay(animationId, frameIndex, frameTime);
        return;
    }
    if (s_scriptedMovesActive) {
        updateScriptedMove();
        updateSlashOverlay(animationId, frameIndex, frameTime);
        return;
    }
    if (s_playerControlOff) return;

    // State 1 runs only the chosen form's update, and none while a modal is active. A form type
    // other than 14, 15 or 70 does nothing.
    if (state == 1) {
        if (!Game::modalActive) {
            if (s_chosenFormType == 14) {
                updateFormType14();
            } else if (s_chosenFormType == 15) {
                updateFormType15();
            } else if (s_chosenFormType == 70) {
                updateFormType70();
            }
        }
        flagR = false;
        flagS = false;
        return;
    }
    if (state == 3) {
        updatePlayerState3();
        return;
    }
    // State 2 first sets auto-scroll speeds, then runs the usual update.
    if (state == 2) updatePlayerAutoScroll(true);

    regenerateMagic(*this);
    if (state == 1) return;

    // A grabbing enemy holds the player in the hurt animation (51 with the
    // alternative one); a player already in animation 11 stays in it.
    if (s_playerPinned && animationId != 11) setAnimNow(s_altHurtAnim ? 51 : 11);

    if (animationStep(*this)) return;

    // The cooldown runs before the keys so attackKeys sees this tick's permission. The reach test
    // runs before attackKeys so that an actor in reach can start an attack in the same tick.
    tickAttackCooldown(*this);
    reachTest(*this);
    attackKeys(*this);
    if (!jumpKeys(*this)) return;
    airSteering(*this);
    updateSlashOverlay(animationId, frameIndex, frameTime);
    cameraRecenterRequest(*this);

    collideWithActors();
    flagR = false;
    flagS = false;
    // A frozen player stops moving, and animations 13 to 15 return to 1.
    if (s_playerFrozen) {
        stopMotion();
        if (animationId >= 13 && animationId <= 15) setAnim(1);
    }
    // Side contact limits horizontal speed to 896. The sign follows the facing, not the previous
    // direction.
    if (s_sideContact && javaAbs(velocityX) > 895) velocityX = facingLeft ? -896 : 896;
}

void Actor::playerLand() {
    // Snaps onto the 20 px grid from the box bottom. A bottom of 79 gives (80 / 20) * 20 - 1 = 79;
    // a bottom of 57 gives 39.
    positionY = isub(imul(idiv(iadd(collisionBounds[3], 1), 20), 20), 1);
    velocityY = 256;
    // A drop of under 86 px from s_fallStartY gives the light landing 9, and a longer one gives
    // 10.
    setAnim(isub(positionY, s_fallStartY) < kLandingDropPx ? 9 : 10);
    createActor(39, 17, 23, 0, 0, 302, false);
    s_jumpMomentum = false;
    s_shortJump = false;
    velocityX = 0;
}

// Returns false only when the player is not carried, or lacks headroom when leaving animations 13
// or 15. In state 2 it only picks 37 above auto-scroll speed 11, or 1.
bool Actor::playerGroundControl() {
    s_jumpAllowed = true;
    s_attackAllowed = true;
    if (state == 2) {
        setAnim(s_autoScrollSpeed > 11 ? 37 : 1);
        return true;
    }
    if (isRestingAnim(animationId)) {
        velocityX = 0;
        velocityY = 0;
    }
    // When both directions are held, left wins.
    const bool left = isKeyHeld(kKeysLeft);
    const bool right = !left && isKeyHeld(kKeysRight);
    if (left || right) {
        // Turning around only flips the facing and runs stand control this tick; the run starts on
        // a later tick.
        if (facingLeft != left) {
            facingLeft = left;
            flagFx = true;
            work4 = 0;
            return playerStandControl();
        }
        if (animationId == 13 || animationId == 15) {
            velocityX = 0;
            if (!hasHeadroom()) return false;
        }
        return playerRun();
    }
    // A run of at least 8 ticks that stops shows the skid animation 4, with an effect, before
    // standing.
    if (animationId == 3 && s_runTicks >= 8) {
        createActor(39, 17, 22, 0, 0, 302, false);
        setAnim(4);
        velocityX = 0;
        return true;
    }
    return playerStandControl();
}

bool Actor::playerRun() {
    velocityY = 0;
    if (!supported(*this)) {
        startFalling(*this);
        return false;
    }
    // The run tick count restarts whenever a run begins.
    if (animationId != 3) s_runTicks = 0;
    setAnim(3);
    // The ramp works on the absolute speed. From rest it starts at 448, then grows by 224 a tick:
    // 1680 would become 1904 and is capped at 1792.
    int32_t speed = javaAbs(velocityX);
    if (speed < kRunStart) {
        speed = kRunStart;
    } else if (speed < kRunMax) {
        speed = iadd(speed, kRunStep);
    }
    if (speed > kRunMax) speed = kRunMax;
    velocityX = towardFacing(*this, speed);
    slopeSpeed();
    return true;
}

bool Actor::playerStandControl() {
    if (!supported(*this)) {
        startFalling(*this);
        return false;
    }
    switch (animationId) {
        case 13:
            velocityX = 0;
            // Up leaves animation 13 through 14 only with headroom. The keys are cleared either
            // way.
            if (pressedOrHeld(kKeysUp)) {
                if (hasHeadroom()) setAnim(14);
                clearKeys();
            } else if (pressedOrHeld(kKeysDown)) {
                const Ref<Actor>& platform = s_playerPlatform;
                bool dropThrough;
                if (platform) {
                    const int32_t t = platform->type;
                    // These platform types cannot be dropped through. Without a platform, only
                    // ground code 15 can. Dropping through moves the player 20 px down and
                    // releases the platform.
                    dropThrough = !(t == 14 || t == 33 || t == 50 || t == 72 || t == 73 || (t >= 82 && t <= 85));
                } else {
                    dropThrough = groundTile == 15;
                }
                if (dropThrough) {
                    jump(0);
                    positionY = iadd(positionY, 20);
                    s_playerPlatform = nullptr;
                }
            }
            break;
        case 15:
            velocityX = 0;
            if (isAnimEnded()) setAnim(13);
            break;
        case 14:
            velocityX = 0;
            if (isAnimEnded()) setAnim(isSlopeCode(groundTile) ? 2 : 1);
            break;
        default:
            if (pressedOrHeld(kKeysDown)) {
                setAnim(15);
                clearKeys();
            } else if (animationId == 0) {
                // While idle in animation 0, every 100th stateFrame switches to animation 1.
                if (irem(Game::stateFrame, 100) == 0) {
                    setAnim(1);
                } else {
                    setRestingAnim(*this);
                }
            } else if (animationId == 4) {
                if (velocityX != 0) slopeSpeed();
                if (isAnimEnded()) setAnim(0);
            } else if (animationId == 1) {
                if (isAnimEnded()) setRestingAnim(*this);
            } else {
                setRestingAnim(*this);
            }
            break;
    }
    return true;
}

void Actor::applyAttackStep(int32_t anim, int32_t frame) {
    // In levels of kind 3 attacks take no step, and in level 9 they also stop sideways motion.
    if (Game::s_levelKinds[Game::levelIndex] == 3) {
        if (Game::levelIndex == 9) velocityX = 0;
        return;
    }
    // In the air, attacks do not move the player.
    if (!onGroundOrPlatform(*this)) {
        velocityX = 0;
        return;
    }
    velocityX = 0;
    // A sheet whose attack animation has more pictures than its motion row
    // would index past the row on every tick of the attack: those pictures
    // take no step.
    auto step = [frame](int32_t row) {
        const Arr<int32_t>& steps = s_attackSteps[row];
        return frame >= 0 && frame < arrayLength(steps) ? steps[frame] : 0;
    };
    // Animations 16 to 19 use rows 0 to 3, 39 uses row 10, and 20 uses row 4 with a vertical step
    // from row 11 times 128. The X step is shifted by 8 and then halved: a step of 6 gives 1536
    // and then 768.
    if (anim >= 16 && anim <= 19) {
        velocityX = shl(step(anim - 16), 8);
    } else if (anim == 39) {
        velocityX = shl(step(10), 8);
    } else if (anim == 20) {
        velocityX = shl(step(4), 8);
        velocityY = imul(step(11), 128);
    }
    velocityX = towardFacing(*this, idiv(velocityX, 2));
    applyAutoScroll();
}

bool Actor::updatePlayerOnRope() {
    s_jumpAllowed = true;
    s_attackAllowed = true;
    if (!isHeld || !holder) return false;
    const Ref<Actor> h = holder;
    setAnim(35);
    updateCollisionBounds();
    const int32_t holderTop = h->updateCollisionBounds()[1];
    // The player becomes free once its top is at least 10 px below the holder's top. Until then it
    // is held 35 px below the holder's top.
    if (collisionBounds[1] - holderTop >= 10) s_ropeFree = true;
    if (!s_ropeFree) positionY = iadd(holderTop, 35);
    // The first press toward the other side only turns the player; later ticks move it at 768.
    if (pressedOrHeld(kKeysLeft)) {
        if (facingLeft) {
            velocityX = -768;
        } else {
            facingLeft = true;
        }
    } else if (pressedOrHeld(kKeysRight)) {
        if (!facingLeft) {
            velocityX = 768;
        } else {
            facingLeft = false;
        }
    } else {
        velocityX = 0;
    }
    if (velocityX != 0) setWeaponAura(s_auraId2);
    if (s_ropeFree) {
        // A free player that rises above the holder's top is attached again 30 px below it. Up and
        // down set 1280. With no key, the player is pushed upward, and any speed beyond 1279 is
        // reset to -1280.
        if (collisionBounds[1] < holderTop) {
            s_ropeFree = false;
            positionY = iadd(holderTop, 30);
        } else if (pressedOrHeld(kKeysUp)) {
            velocityY = -1280;
        } else if (pressedOrHeld(kKeysDown)) {
            velocityY = 1280;
        } else {
            accelY = -256;
            if (javaAbs(velocityY) > 1279) velocityY = -1280;
        }
    }
    return true;
}

void Actor::updatePlayerAutoScroll(bool /*autoScrollMode*/) {
    if (!isPlayerAttacking() && !isPlayerSpecialAnim() && animationId != 36) {
        setAnim(s_autoScrollSpeed > 11 ? 37 : 1);
    }
    facingLeft = false;
    // Base speed times 256: speed 12 gives 3072. Left then gives 1024 and right gives 5120.
    const int32_t base = shl(s_autoScrollSpeed, 8);
    // With no key of this mask held, the player moves at the base speed.
    if (!isKeyHeld(0xf154)) {
        velocityX = base;
        velocityY = 0;
    } else if (isKeyHeld(kKeysLeft)) {
        velocityX = isub(base, 2048);
        velocityY = 0;
    } else if (isKeyHeld(kKeysRight)) {
        velocityX = iadd(base, 2048);
        velocityY = 0;
    } else if (isKeyHeld(kKeysUp)) {
        // In animation 36 with a special actor present, up snaps the player onto that actor's
        // position.
        if (animationId == 36 && Game::s_specialActor1) {
            positionX = Game::s_specialActor1->positionX;
            positionY = Game::s_specialActor1->positionY;
            velocityY = 0;
        } else {
            velocityX = base;
            velocityY = -2048;
        }
    } else if (isKeyHeld(kKeysDown)) {
        velocityX = base;
        velocityY = 2048;
    }
}

}  // namespace dkv
