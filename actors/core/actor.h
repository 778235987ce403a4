// The Actor class: every in-game object (player, enemies, bosses, shots,
// effects, pickups, platforms, hazards, triggers, camera zones, decorations)
// is an Actor, told apart by the int field `type`. This header fixes the
// class layout: the fields in declaration order (trailing comment: dump key
// and meaning), the flag bits, the constructors, the destructor, and the
// class statics (declared in their fixed order; storage and class initialiser
// in actor_statics.cpp).
//
// Ownership: every reference field is a counted Ref. Links between actors
// (linkedActor, attachedActor, child0..child5, standingOn, auxActor, holder)
// are counted as well, so two actors that link each other stay alive until
// one side clears its link; nothing collects cycles.
#pragma once

#include <cstdint>

#include "game/flow/static_visitor.h"
#include "runtime/array.h"
#include "runtime/object.h"
#include "runtime/string.h"

namespace dkv {

class Hashtable;
class Vector;

class Actor : public Object {
public:
    // ---- bits of `flags` -------------------------------------------------
    static constexpr int32_t kFlagMirrorX = 0x1;           // mirrored horizontally (from facingLeft)
    static constexpr int32_t kFlagMirrorY = 0x2;           // mirrored vertically
    static constexpr int32_t kFlagAlwaysReappear = 0x4;    // reappears after every defeat
    static constexpr int32_t kFlagHasZone = 0x8;           // the level record carries a zone rectangle
    static constexpr int32_t kFlagAlwaysActive = 0x10;     // updated whatever the camera zone
    static constexpr int32_t kFlagDisabled = 0x20;         // never updated by the actor update loop
    static constexpr int32_t kFlagAnimStopped = 0x40;      // updateAnimation does not advance frames
    static constexpr int32_t kFlagHidden = 0x80;           // not painted and not hittable
    static constexpr int32_t kFlagAttached = 0x100;        // attached to another actor
    static constexpr int32_t kFlagCountedKill = 0x200;     // uid goes into the level's killed list
    static constexpr int32_t kFlagDormant = 0x400;         // skipped by the actor and paint loops
    static constexpr int32_t kFlagRemoveWhenDefeated = 0x800;
    static constexpr int32_t kFlagFrontLayer = 0x1000;     // front layer / trigger active (per type)
    static constexpr int32_t kFlagRespawnable = 0x2000;    // removeActor only marks it dormant
    static constexpr int32_t kFlagNotVulnerable = 0x4000;
    static constexpr int32_t kFlagInDrawList = 0x8000;     // painted with the tiles
    // update skips motion and the per-type step while any of these is set.
    static constexpr int32_t kFlagsNoUpdate = kFlagDormant | kFlagNotVulnerable;

    // Number of fields walked by visitFields, and of statics walked by
    // visitActorStatics.
    static constexpr int kFieldCount = 98;
    static constexpr int kStaticCount = 238;

    // The level loader's constructor: defaults, then init(record, true,
    // recordOffset, recordLength) on this actor; exceptions of init reach
    // the caller. Defined with the creation code.
    Actor(const Arr<int16_t>& record, int32_t recordOffset, int32_t recordLength);
    // The blank actor used by buildActor: defaults only.
    Actor() noexcept;
    // Releases the reference fields in reverse order of declaration: holder,
    // strikeBounds, auxActor, standingOn, child5 .. child0, attachedActor,
    // linkedActor, sprite, points, zoneBounds, auxBounds, attackBounds,
    // collisionBounds. Releasing a link may destroy the linked actor in turn.
    ~Actor() override;

    // Calls the visitor once per field, in declaration order (98 calls).
    void visitFields(StaticVisitor& v) const;

    // ---- operations, in their fixed order ---------------------------------
    // Behaviour that differs by type is chosen inside these by switches on
    // `type`. Each is defined in the file of its concern: actors/core/ for
    // what all actors share, actors/types/ for the per-type steps.
    void releaseRefs();  // clears collisionBounds, attackBounds, auxBounds, linkedActor, attachedActor
    void startExpiry();  // flag 0x80, state 106, hurtTimer 700
    void dropLoot(bool valuable);  // chance to drop a pickup on defeat
    bool updateDeath();  // one tick of the reappear sequence (states 5..7); true while it runs
    void resetToSpawn(bool defeated);  // respawn(defeated, false)
    void respawn(bool defeated, bool valuable);  // loot, reset, re-read the level record and re-run init
    void die();  // starts the reappear sequence: hidden, state 5, timerA 1500
    void setLinkedActor(const Ref<Actor>&);  // sets linkedActor (null clears)
    void attachActor(const Ref<Actor>&);  // sets attachedActor, moving flag 0x100 from the old to the new target
    void setAnimForced(int32_t anim, bool force);  // like setAnim, restarting the animation when it is already current and force is set
    void setAnim(int32_t anim);  // requests an animation (checked against the sheet)
    void setAnimNow(int32_t anim);  // switches the animation at once
    bool isAnimEnded();  // the last frame of the animation has run out
    bool isTimeScaled();  // false for the player and the companion
    void paintSprite(int32_t hx, int32_t hy);  // paints the current frame (with per-type jitter)
    void updateAnimation(int32_t steps);  // advances the animation
    Arr<int32_t> updateCollisionBounds();  // rebuilds the boxes and returns collisionBounds
    bool isTrackedActor(const Ref<Actor>&);  // the actor is one of s_trackedActors
    int32_t collideWithActors();  // push-out against blocking actors; side bits
    bool isActive();  // activity and visibility test
    void setAnimAligned(int32_t anim, int32_t alignBits);  // sets an animation and snaps the position to the new box
    void jump(int32_t vy);  // jump with animation 7
    void startAnimChain(const Arr<int32_t>& anims);  // plays a list of animations one after another
    void startScriptedMoves(const Arr<int32_t>& steps);  // starts a scripted move list
    void updateScriptedMove();  // one tick of the scripted move list
    void nextScriptedMove();  // takes the next scripted step
    bool stepAnimChain();  // advances the animation chain; false at its end
    void spawnAttackSpark();  // hit spark during the player's attack
    bool checkPlayerHit(bool stagger);  // tests the player's attacks against this actor
    bool checkPlayerHitStaggered();  // checkPlayerHit(true)
    void takeDamage(int32_t amount, bool stagger);  // damage with number display and effects
    int32_t randomSparkAnim();  // random spark animation 4..6
    bool tryFinisher(int32_t type);  // finishing move roll
    void takeDamageStaggered(int32_t amount);  // takeDamage(amount, true)
    void init(const Arr<int16_t>& record, bool fromLevel, int32_t recordOffset, int32_t recordLength);  // sets the actor up from a level object record
    void initByType(const Arr<int16_t>& record, bool fromLevel, int32_t initialAnim);  // the per-type set-up of init
    void initType70(const Arr<int16_t>& record);  // init of type 70: variant, stats and floor placement
    void initType93(const Arr<int16_t>& record);  // init of type 93: mode values and the random points
    void updateZoneFromFrame();  // zoneBounds from the current frame
    void setZoneAroundBody();  // zoneBounds around the body box
    void snapToFloor();  // drops the actor onto the ground
    void blockTiles();  // writes solid tiles over the actor (types 47, 61, 79)
    void applyCinematicCommand(int32_t op, int32_t n);  // layer, flag and removal commands from cinematics
    void paintBlinking();  // painter of type 94
    void paintQuarter();  // painter of type 81
    void paintType42Area(int32_t x, int32_t y, int32_t width, int32_t height);  // paints the filled area of a type-42 actor's body box
    void paintType78Area(int32_t x, int32_t y, int32_t width, int32_t height);  // paints the filled area of a type-78 actor's body box
    void paintBeam(int32_t x1, int32_t y1, int32_t x2, int32_t y2);  // draws a beam line
    // onHit: a hit received (signature set where it is built)
    bool reactToContactLevelKind3();  // contact rule of level kind 3
    Ref<Actor> createActor(int32_t type, int32_t sprite, int32_t anim, int32_t dx, int32_t dy, int32_t layer, bool flip);  // builds an actor and adds it to the actor table
    void buildActor(int32_t type, int32_t sprite, int32_t anim, int32_t dx, int32_t dy, int32_t layer, bool flip);  // builds an actor into s_lastCreated
    void updateType23();  // per-tick behaviour of type 23 (save point)
    void updateType91();  // per-tick behaviour of type 91
    void attachEffectAnim35();  // state 101 with an attached effect
    void updateType88();  // per-tick behaviour of type 88
    void segmentRect();  // rectangle of segment 0 of a type-81 bridge into s_scratchRect
    void updateChain();  // chain of sub-elements
    void type81StartMove();  // type-81 move start
    void updateType81();  // per-tick behaviour of type 81
    bool isPaused();  // whether this actor is frozen this tick
    void update();  // the per-tick update
    void updateByType();  // the per-type step of update (the type's behaviour)
    void type99ProbeAhead();  // tile probe of type 99
    void updateType99();  // per-tick behaviour of type 99
    void updateType95();  // per-tick behaviour of type 95
    void updateType94();  // per-tick behaviour of type 94
    bool paint();  // paints the actor
    int32_t tileAboveLeft();  // tile code above the head, left column
    int32_t tileAboveRight();  // tile code above the head, right column
    int32_t tileAbove();  // tile code above the head
    int32_t collideTiles();  // tile collision
    void moveAndCollide(bool, bool);  // motion with tile collision
    bool isBlockedBehind();  // the side the actor backs into is blocked
    void updateType69();  // per-tick behaviour of type 69
    bool hasHeadroom();  // the row above the body is free
    void updatePlayer();  // per-tick behaviour of the player
    void applyAttackStep(int32_t anim, int32_t frame);  // per-frame forward step of the attack animations
    void updateSlashOverlay();  // keeps the slash overlay in step with the player's attack animation
    void setPlayerState(int32_t);  // player state change
    void openFormRing();  // opens the magic-form ring
    void handleFormRingInput();  // magic-form ring input
    void applyChosenForm();  // transformation into the chosen form
    void paintHealthBar();  // health bar above the actor
    void playerLand();  // player landing
    void playerGroundControl();  // ground control of the player
    void playerStandControl();  // standing control of the player (crouch, stand up, idle, skid)
    void playerRun();  // run step of the player
    bool slopeMoveTest(bool);  // slope and carry test of the camera update
    void hitTestPaintList();  // overlap test against enemies of the paint list
    // collideSide: horizontal push-out (signature set where it is built)
    void checkInteractables();  // interaction with solid actors
    void interactWith(const Ref<Actor>&);  // interaction with one actor
    void updateType42();  // per-tick behaviour of type 42
    void updateType46();  // per-tick behaviour of type 46
    int32_t slopeSpeed();  // slope speed
    int32_t findAnchorAbove();  // distance from the top of the body box up to the nearest anchor above
    void updateFormType15();  // control in the magic form of type 15
    void stopFall();  // stops vertical motion on ground
    void formWalkInput();  // walk input of the magic form of type 14
    void updateFormType14();  // player control in the form of type 14
    void updateFormType70();  // player control in the form of type 70
    Ref<Actor> spawnFormLift();  // creates the type-37 lift of the magic form of type 14
    void updatePlayerAutoScroll();  // player control under auto-scroll
    void updatePlayerOnRope();  // player on a rope
    bool mashToEscape(int32_t keys);  // grab-struggle counter
    void updateType22();  // per-tick behaviour of type 22
    void updateType2();  // per-tick behaviour of type 2
    void detachFollowerAndRemove();  // detaches the follower and removes the actor
    void updateType3();  // per-tick behaviour of type 3
    void spawnLevelKind2Effect();  // effect of level kind 2
    void updateType1();  // per-tick behaviour of type 1
    void updateTypeNeg37();  // per-tick behaviour of type -37
    void updateTypeNeg40();  // per-tick behaviour of type -40
    void updateType70();  // per-tick behaviour of type 70
    void paintType93Segments();  // painter of type 93
    void updateType86();  // per-tick behaviour of type 86
    void updateType4();  // per-tick behaviour of type 4
    void updateType5();  // per-tick behaviour of type 5
    void resetType5();  // type-5 reset
    void applyClipEdge(int32_t direction, int32_t coordinate);  // same as setClipEdge
    void setAxisVelocity(int32_t directionBits);  // axis velocity by direction bits
    // reachedTarget: clamps to the target point (signature set where it is built)
    void updateType8();  // per-tick behaviour of type 8
    void spawnType8(int32_t, int32_t);  // creates a type-8 actor
    void leanToward(const Ref<Actor>& part, const Ref<Actor>& target);  // leans a part from its home toward a target
    void updateBossDefeat();  // boss-defeat sequence
    void spawnEffectInBox(int32_t anim, const Arr<int32_t>& box);  // effect at a random point of a box
    void drawLineBand(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t mode, const Arr<int32_t>& colours, bool doubled);  // band of parallel coloured lines between two world points
    void updateType9();  // per-tick behaviour of type 9
    void crushTouching();  // a crusher damages what it touches
    void updateType10();  // per-tick behaviour of type 10
    void updateType11();  // per-tick behaviour of type 11
    void updateType39Anim37to47();  // per-tick behaviour of type 39 for animations 37..47
    void toggleHeldType21();  // creates or releases a held type-21 actor
    void updateType13();  // per-tick behaviour of type 13
    void updateTypeNeg100();  // per-tick behaviour of type -100
    void spawnBurst();  // burst of type -100 effects
    void updateType14();  // per-tick behaviour of type 14
    void followHolder();  // follows holder vertically
    void carryRiders();  // moves the actors standing on this one
    void updateType68();  // per-tick behaviour of type 68
    void removeWithAttached();  // removes the attached actor and this one
    bool isInViewRect();  // body box overlaps the view
    void spawnType2Enemy();  // creates a type-2 enemy
    void applyGroundMotion();  // walking and landing by terrain
    void snapToTileRow();  // snaps y to the tile row
    bool isTypeGroupA();  // types 1-5, 11, 14, 15, 70, 92, 99
    bool isVulnerable();  // whether the actor can be hit now
    bool isTypeGroupC();  // types 1, 2, 3, 11, 14, 70
    void jumpKeepAnim(int32_t vy);  // jump keeping the animation
    void checkRange();  // keeps enemies inside the focus box
    void spawnTrailActor();  // trail actors during scripted moves
    void updateType90();  // per-tick behaviour of type 90
    void updateTypeNeg102();  // per-tick behaviour of type -102
    void spawnType61At(int32_t x, int32_t y);  // creates a type-61 actor
    void scatterSpawn();  // drops three rocks in different columns over the arena (type 100)
    void updateType100();  // per-tick behaviour of type 100
    void updateType83();  // per-tick behaviour of type 83
    void updateBossPart();  // boss part step
    int32_t scaleByDamageTaken(int32_t);  // value grown by the damage taken
    void carryPlayerOnSegment();  // carries the player on a boss-chain segment
    void registerBossPart();  // registers a boss part
    void placeBossParts();  // places the boss parts
    void wobbleTail();  // moves the last segments of the boss chain
    void setBossPartsActive(bool);  // switches the boss parts
    void smashWallCells();  // breaks the wall cells that a chain segment touches
    void dropDebrisOnCrusher();  // debris cooldown for each crusher top that a chain segment touches
    void tickDebrisCooldown(const Ref<Actor>&, int32_t index);  // counts a debris cooldown down and drops debris at 0
    void scrapeCeiling();  // drops debris where a chain segment touches the ceiling
    void spawnDebrisTimed();  // timed debris
    void setSegmentAnim();  // animation of a chain segment from its direction and role
    void followPath();  // motion along a path
    void checkPairTable(int32_t x, int32_t y, int32_t ignored);  // records (x, y, own direction) at the front of its trail in s_pairTable
    int32_t intValueOf(const Ref<Object>&);  // unboxes an Integer
    void spawnTraps();  // creates the seven trap actors of the second arena
    void spawnType75State106();  // creates a type-75 actor
    void followBossPart();  // one step of the boss chain along its path markers
    void updatePlayerState3();  // player steering in state 3
    Ref<Actor> findTouchedActor();  // a live actor touching this one
    void pushUntilEdge();  // patrol step of type 15 along its rail
    void updateType15();  // per-tick behaviour of type 15
    void updateTypeNeg41();  // per-tick behaviour of type -41
    void updateType92();  // per-tick behaviour of type 92
    void spawnType19Shot();  // type-19 shot
    void updateType19();  // per-tick behaviour of type 19
    void aimAtTarget();  // velocity toward (targetX, targetY)
    void updateType18();  // per-tick behaviour of type 18
    void strikeTouching();  // the first touched vulnerable or collectible actor is struck
    void spawnHomingShot();  // creates a homing shot ahead of the caster
    bool isCollectible(const Ref<Actor>&);  // pickup test
    Ref<Actor> findNearestTarget(bool ahead);  // nearest vulnerable or collectible actor
    void updateType30();  // per-tick behaviour of type 30
    void updateType78();  // per-tick behaviour of type 78
    void updateType80();  // per-tick behaviour of type 80
    void updateType31();  // per-tick behaviour of type 31
    void blockTilesToZoneEdge(int32_t side);  // stretches the body box to one zone edge into s_scratchRect, frees the zone's tiles and makes the rectangle solid
    void updateType45();  // per-tick behaviour of type 45
    void updateType48();  // per-tick behaviour of type 48
    void updateType71();  // per-tick behaviour of type 71
    bool overlaps(const Ref<Actor>&);  // body boxes overlap
    bool isMarkedRemoved(const Ref<Actor>&);  // flag 0x400 test
    bool isRecordGone(int32_t slot, int32_t uid, bool whenNone);  // whether a group member's record is gone
    void updateType40();  // per-tick behaviour of type 40
    void groupSetState101(const Ref<Actor>&);  // group slot
    void groupClearFlag2000(const Ref<Actor>&);  // group slot
    void releaseAndRemove();  // clears child0 .. child5 and removes the actor
    void startBackgroundCinematic(int32_t mode);  // registers and rewinds the controller's background cinematic
    void endBackgroundCinematic();  // ends a finished background cinematic
    void stopBackgroundCinematic(bool remove);  // stops the controller's background cinematic
    void dropBackgroundCinematic(bool remove);  // undoes the registration of a background cinematic
    void groupSetFlag10(const Ref<Actor>&);  // group slot
    void groupRelease(const Ref<Actor>&);  // group slot
    void groupSetFlag20(const Ref<Actor>&);  // group slot
    void groupMarkRemove(const Ref<Actor>&);  // group slot
    void groupRemove(const Ref<Actor>&);  // group slot
    void updateType49();  // per-tick behaviour of type 49
    void detachAndRemove();  // detaches and removes the actor
    void updateType72();  // per-tick behaviour of type 72
    void updateType98();  // per-tick behaviour of type 98
    void updateType73();  // per-tick behaviour of type 73
    void bobOnHolder();  // bobbing on the holder
    void scanTouchingMovers();  // touch reactions
    void updateType74();  // per-tick behaviour of type 74
    // spawnScaled: creates a scaled child (signature set where it is built)
    // spawnType73Child: creates a type-73 child (signature set where it is built)
    void updateType89();  // per-tick behaviour of type 89
    void updateTracked();  // per-tick hook of tracked actors
    void setGroupState(int32_t state, int32_t vy);  // state for the tracked group
    void syncWithGroup(int32_t state);  // copies motion from the group
    void stepTrackedGroup();  // tracked group step
    void collideTracked();  // tracked collision step
    void resetTrackedGroup();  // tracked group reset
    void moveTracked();  // tracked vertical move
    bool testTrackedRect();  // tracked rectangle test
    bool guardedTrackedTest();  // tracked guarded test
    void updateType82();  // per-tick behaviour of type 82
    void updateType33();  // per-tick behaviour of type 33
    void updateType65();  // per-tick behaviour of type 65
    void collidePlatform();  // platform carrying the player
    void updateType64();  // per-tick behaviour of type 64
    void updateType50();  // per-tick behaviour of type 50
    void startSwing();  // starts the swing of a swinging platform
    void setScratchRect();  // writes s_scratchRect around the actor
    void checkRopeCut();  // rope rectangle test against the player's attack
    void updateType53();  // per-tick behaviour of type 53
    void stepSwing();  // one step of the swing angle
    void updateType55();  // per-tick behaviour of type 55
    void spawnType1At(int32_t x, int32_t y);  // creates a type-1 actor
    void rememberActor();  // records the actor's UID and position in s_actorMemory
    void forgetActorMemory();  // actor-memory clear
    bool isNearActorMemory();  // actor-memory proximity
    void updateType38();  // per-tick behaviour of type 38
    void snapPlayerToSlope();  // player on a sloped box
    void updateType59();  // per-tick behaviour of type 59
    void updateType79();  // per-tick behaviour of type 79
    void updateType61();  // per-tick behaviour of type 61 (animations up to 12)
    void reactToTouch(const Ref<Actor>&);  // touch reaction
    void updateType75();  // per-tick behaviour of type 75
    bool checkCellGrid();  // cell-grid tile test
    void updateType51();  // per-tick behaviour of type 51
    void updateType54();  // per-tick behaviour of type 54
    void updateType56();  // per-tick behaviour of type 56
    void updateType58();  // per-tick behaviour of type 58
    void applyAutoScroll();  // adds the auto-scroll speed to velocityX
    bool isRespawnable();  // respawn rule by type and flags
    bool isTypeGroupB();  // types 1, 3, 11, 14, 70, 73
    bool blocksMovement();  // blocking test
    void placeStrikeBox(const Arr<int32_t>& offsets);  // writes strikeBounds in front of the body box
    void tickTimerA();  // timerA -= frame time
    void tickTimerB();  // timerB -= frame time
    void setClipEdge(int32_t direction, int32_t coordinate);  // one-sided clip line of the sprite
    // testRectAgainst: scratch-rectangle test (signature set where it is built)
    void placeRelative(const Ref<Actor>&, int32_t dx, int32_t dy);  // places another actor relative to this one
    void placeFacingBack(const Ref<Actor>&, int32_t dx, int32_t dy);  // same, facing away
    int32_t getStat(int32_t index);  // enemy stat
    bool isVariantOdd();  // variantCode bit 0
    int32_t getVariant();  // (variantCode >> 1) & 15
    int32_t distanceXToPlayer();  // x distance to the player
    int32_t signTowardPlayerX(int32_t);  // signed toward the player
    bool isFacingPlayer();  // facing test
    void facePlayerExact();  // faces the player
    void stepTowardPlayerX(int32_t);  // step toward the player
    void stepTowardPlayerY(int32_t);  // step toward the player
    void facePlayerBeyond(int32_t);  // faces the player beyond a distance
    void stopMotion();  // velocity and acceleration 0
    void setVyLevelKind2(int32_t);  // vy rule of level kind 2
    bool overlapsWeapon0Effects(const Arr<int32_t>&);  // weapon-0 effect test
    bool overlapsWeapon1Effects(const Arr<int32_t>&);  // weapon-1 effect test
    bool overlapsPlayerShots(const Arr<int32_t>&);  // player shot test
    bool testWeaponHit(int32_t weapon, const Arr<int32_t>&);  // weapon hit test
    bool overlapsAnyPlayerAttack(const Arr<int32_t>&);  // any player attack
    bool isHitByPlayerAttackBox();  // player attack box test
    bool isHitByPlayerWeapon(int32_t weapon, const Arr<int32_t>&);  // weapon animation test
    void facePlayer();  // faces the player
    void spawnLinkedType21(int32_t x, int32_t y);  // creates a linked type-21 actor
    void spawnType21At(int32_t x, int32_t y);  // creates a type-21 actor
    void removeLinkedActor();  // removes linkedActor
    // fillTiles: writes tiles over a rectangle (signature set where it is built)
    void setRectTiles(const Arr<int32_t>& rect, bool free);  // writes free or solid tiles
    bool isBlockedAhead();  // wall ahead
    void updateType41();  // per-tick behaviour of type 41
    void updateType35();  // per-tick behaviour of type 35
    void collect();  // pickup collection
    void openContainer();  // opens a type-52 container
    void checkContainerPrompt();  // removes the fire-key prompt of a container
    void updateType52();  // per-tick behaviour of type 52
    void damageByEffect(const Ref<Actor>& other);  // damage dealt by a type-39 effect
    // strikeActors: applies a player attack to overlapped actors (signature set where it is built)
    bool isWallAhead();  // a wall cell ahead in the facing direction
    void updateType39();  // per-tick behaviour of type 39 (other animations)
    void updateType96();  // per-tick behaviour of type 96
    void updateTypeNeg53();  // per-tick behaviour of type -53
    void updateType16();  // per-tick behaviour of type 16
    void spawnHeldType16();  // creates a held type-16 actor
    void spawnFromType16();  // end of a bomb explosion: frees the holder and removes the bomb
    void throwHeldType16();  // throws the held type-16 actor
    void dropHeldType16();  // drops the held type-16 actor
    // solveLaunch: launch velocity (signature set where it is built)
    void applyThrowMotion();  // flight of a thrown actor
    void checkLanded();  // landing of a thrown actor
    void setStateNow(int32_t state);  // setState(state, false)
    void setState(int32_t state, bool force);  // state entry
    void updateType20();  // per-tick behaviour of type 20
    void startCinematicAndRemove(int32_t cinematicId, int32_t skipMode);  // starts a cinematic and removes this actor
    void updateType37();  // per-tick behaviour of type 37
    void updateType28();  // per-tick behaviour of type 28
    void updateType21();  // per-tick behaviour of type 21

    // ---- fields, in declaration order ------------------------------------
    // Integers are Java ints; positions in whole level pixels with a twin in
    // 1/256 px; velocities and accelerations in 1/256 px per 50-ms tick; boxes
    // are int[4] {x1, y1, x2, y2} in level pixels, edges inclusive.
    // `sprite` holds the actor's FrameSheet (typed Ref<Object> until the
    // sprite engine's class joins the tree).
    int32_t fixedX = 0;  // a: x in 1/256 px. update first re-derives it from positionX keeping its low 8 bits (so code that moves positionX directly is honoured), then integrates velocity into it
    int32_t fixedY = 0;  // b: y in 1/256 px, same rule with positionY
    int32_t flags = 0;  // c: bit set (see kFlag... below); also passed whole to the sprite engine as the paint and rectangle flags
    int32_t animationId = -1;  // animationId: current animation of sprite, -1 none. For the player and many types it also serves as the behaviour state. While frameTime < 0 it is read as a frame or module index instead
    int32_t pendingAnimationId = -1;  // g: animation that the next updateAnimation makes current; -1 none
    int32_t frameIndex = 0;  // h: frame of the current animation
    int32_t frameTime = 0;  // i: animation time spent in the current frame (animation time units); a negative value freezes the animation
    Arr<int32_t> collisionBounds;  // collisionBounds: body box in world px, rebuilt by updateCollisionBounds
    Arr<int32_t> attackBounds;  // k: attack box: rectangle 1 of the current frame, in world px (the player's attack box)
    Arr<int32_t> auxBounds;  // l: whole-frame box: rectangle -1 of the current frame, in world px; stands in for the body box when the frame has none
    Arr<int32_t> zoneBounds;  // m: zone rectangle: the trigger zone of the level record (flags bit 0x8), or a per-type detection box
    Arr<int32_t> points;  // n: per-type integer list (path points, segment data, cell lists)
    bool boundsDirty = false;  // o: the boxes must be rebuilt; set by every animation request, cleared by updateCollisionBounds; update rebuilds after the per-type step when set
    Ref<Object> sprite;  // p: sprite sheet of the actor (an entry of the sprite table)
    Ref<Actor> linkedActor;  // q: linked or held actor (setLinkedActor)
    Ref<Actor> attachedActor;  // r: attached actor; the attached one carries flag 0x100 (attachActor)
    Ref<Actor> child0;  // s: linked actors, resolved by the per-type code from childUid0 .. childUid5
    Ref<Actor> child1;  // t: linked actors, resolved by the per-type code from childUid0 .. childUid5
    Ref<Actor> child2;  // u: linked actors, resolved by the per-type code from childUid0 .. childUid5
    Ref<Actor> child3;  // v: linked actors, resolved by the per-type code from childUid0 .. childUid5
    Ref<Actor> child4;  // w: linked actors, resolved by the per-type code from childUid0 .. childUid5
    Ref<Actor> child5;  // x: linked actors, resolved by the per-type code from childUid0 .. childUid5
    int32_t childUid0 = 0;  // y: unique ids of linked level objects, read from the level record
    int32_t childUid1 = 0;  // z: unique ids of linked level objects, read from the level record
    int32_t childUid2 = 0;  // A: unique ids of linked level objects, read from the level record
    int32_t childUid3 = 0;  // B: unique ids of linked level objects, read from the level record
    int32_t childUid4 = 0;  // C: unique ids of linked level objects, read from the level record
    int32_t childUid5 = 0;  // D: unique ids of linked level objects, read from the level record
    int32_t velocityX = 0;  // G: vx in 1/256 px per tick
    int32_t velocityY = 0;  // H: vy in 1/256 px per tick
    int32_t accelX = 0;  // I: ax in 1/256 px per tick per tick; added to velocityX once by update, then cleared
    int32_t accelY = 0;  // J: ay, same rule; gravity is re-applied every tick by the per-type code
    int32_t positionX = 0;  // positionX: x in whole pixels (= fixedX >> 8 after each update)
    int32_t positionY = 0;  // positionY: y in whole pixels
    bool autoScrolls = false;  // M: moves with the auto-scroll speed (s_autoScrollSpeed * 256 added to the displacement each tick)
    bool flagN = false;  // N: per-type flag
    bool solid = false;  // O: other actors collide with this one (checkInteractables, interactWith)
    bool flagP = false;  // P: per-type flag
    bool stopRequested = false;  // Q: per-type stop request
    bool flagR = false;  // R: per-type flag
    bool flagS = false;  // S: per-type flag
    Ref<Actor> standingOn;  // T: actor this one stands on; carriers move their riders (carryRiders); cleared by respawn
    Ref<Actor> auxActor;  // U: second per-type actor reference; cleared by respawn
    int32_t targetX = 0;  // ac: target or home x (px)
    int32_t targetY = 0;  // ad: target or home y (px)
    bool flagAe = false;  // ae: per-type flag
    int32_t listIndex = 0;  // af: index of the actor in the level's actor table (set by the level loader)
    int32_t valueAg = 0;  // ag: per-type value
    int32_t screenDistance = 10;  // ak: distance from the view in screens, recomputed by isActive; 10 at construction, 1 for runtime spawns
    int32_t activeRadius = 1;  // al: isActive is false while screenDistance > activeRadius + 1; 1 at construction, set per type by init
    bool facingLeft = false;  // facingLeft: true = faces left; copied into flags bit 0x1 at the end of every update
    int32_t uid = 0;  // an: unique id from the level record; -1 for actors created at run time
    int32_t type = 0;  // type: actor type, -103..100 (negative types are created only at run time)
    int32_t layer = 0;  // ap: paint layer; the paint list is ordered by it (player 101; run-time effects mostly 300..320)
    int32_t state = 0;  // aq: behaviour state (0 idle, 5..7 the reappear sequence, 100 and above per type); entered through setState
    int32_t hitPoints = 0;  // as: hit points of non-player actors (the player's are the Game static health)
    bool wasUpdated = false;  // at: set by update when it integrated motion this frame; cleared by the actor update loop
    int32_t work0 = 0;  // au: per-type work values
    int32_t work1 = 0;  // av: per-type work values
    int32_t work2 = 0;  // aw: per-type work values
    int32_t work3 = 0;  // ax: per-type work values
    int32_t work4 = 0;  // ay: per-type work values
    int32_t work5 = 0;  // az: per-type work values
    int32_t timerA = 0;  // aA: timer in ms, lowered by tickTimerA
    int32_t timerB = 0;  // aB: timer in ms, lowered by tickTimerB
    int32_t mode = 0;  // aC: per-type mode or sub-index
    int32_t hurtTimer = 0;  // aD: ms; lowered by update while >= 0 (divided by the slow-motion divisor in slow motion); set by staggers and startExpiry
    int32_t tableIndex = 0;  // aF: index into a static table (boss parts, paths, pairs)
    int32_t linkUid = 0;  // aG: unique id of a leader or linked object, -1 none
    int32_t variantCode = 0;  // aH: variant code; getVariant = (variantCode >> 1) & 15, isVariantOdd = bit 0
    int32_t grade = 0;  // aI: enemy stat tier
    Arr<int32_t> strikeBounds;  // aJ: per-type strike box
    int32_t direction = 0;  // aK: per-type direction bits (1 right, 2 left, 4 down, 8 up) or sub-mode
    int32_t subMode = 0;  // aL: per-type mode; for several types also the palette used in painting
    int32_t boxCenterX = 0;  // eA: x of the body box centre after a horizontal tile check; boxCenterX and boxCenterY are also the point that setAnimAligned centres the box on
    int32_t boxCenterY = 0;  // eB: y of the body box centre
    int32_t headTile = 0;  // eC: collision code of the cell at the top of the body box
    int32_t groundTile = 0;  // eD: collision code of the cell under the feet: the terrain kind
    int32_t leftWallTile = 0;  // eE: highest collision code met left of the body box
    int32_t rightWallTile = 0;  // eF: highest collision code met right of the body box
    int32_t belowHeadTile = 0;  // eG: collision code one row below headTile
    int32_t feetTile = 0;  // eH: collision code of the row above groundTile
    int32_t underGroundTile = 0;  // eI: collision code of the row below groundTile
    int32_t groundTileLeft = 0;  // eJ: collision code of the ground row one column to the left
    int32_t groundTileRight = 0;  // eK: collision code of the ground row one column to the right
    bool onGround = false;  // bL: stands on ground
    bool hitCeiling = false;  // bN: pushed down out of a solid cell above the head this step
    bool blockedLeft = false;  // eL: a wall was met left of the body box
    bool blockedRight = false;  // eM: a wall was met right of the body box
    bool verticalFix = false;  // eN: the vertical position is to be corrected this step
    bool isHeld = false;  // cI: hangs from holder
    Ref<Actor> holder;  // cJ: holder actor followed vertically (rope, lift)
    int32_t travelDistance = 0;  // eX: distance or speed along a path
    bool flagFt = false;  // ft: per-type flag
    int32_t rightBound = 0;  // fu: per-type bound or index
    int32_t leftBound = 0;  // fv: per-type bound or index
    int32_t respawnCount = 0;  // fw: reappearances left: set by init for enemies (stat 2) or from the record; lowered by respawn of a defeated actor
    bool flagFx = false;  // fx: per-type flag

    // ---- class statics, in declaration order ------------------------------
    static int32_t s_prevPlayerAnim;  // d
    static int32_t s_nextComboAnim;  // e
    static Ref<Actor> s_boss;  // E
    static int32_t s_bossStartHp;  // F
    static bool s_walkTracking;  // V
    static bool s_cameraRecenter;  // W
    static int32_t s_cameraRecenterCount;  // X
    static int32_t s_cameraNudgeMode;  // Y
    static int32_t s_walkStartX;  // Z
    static int32_t s_moveCurrentX;  // aa
    static int32_t s_moveDistance;  // ab
    static Ref<Hashtable> s_spawnRecordByUid;  // ah
    static Arr<Arr<int32_t>> s_spawnRecords;  // ai
    static int32_t s_spawnRecordCount;  // aj
    static int32_t s_formSubState;  // ar
    static bool s_type11Stagger;  // aE
    static bool s_playerPinned;  // aM
    static bool s_playerFrozen;  // aN
    static Ref<Actor> s_grabEffect;  // aO
    static bool s_freeMode;  // aP
    static bool s_slowMotion;  // aQ
    static int32_t s_slowMotionMode;  // aR
    static int32_t s_slowMotionDivisor;  // aS
    static Arr<int32_t> s_scratchRect;  // ey
    static Ref<Actor> s_playerPlatform;  // aT
    static Ref<Actor> s_lastCreated;  // aU
    static Arr<Ref<Actor>> s_weapon0Effects;  // aV
    static int32_t s_specialMoveEffectCount;  // aW
    static Arr<Ref<Actor>> s_type90Parts;  // aX
    static Arr<Ref<Actor>> s_type100Effects;  // aY
    static Arr<Ref<Actor>> s_type100BeamEnds;  // aZ
    static Arr<Ref<Actor>> s_weapon1Effects;  // ba
    static int32_t s_weaponDisplayTimer;  // bb
    static int32_t s_magicRegenTimer;  // bc
    static Arr<int32_t> s_comboGround;  // bd
    static Arr<int32_t> s_comboAir;  // be
    static Arr<int32_t> s_comboWeapon1;  // bf
    static Arr<int32_t> s_type90Chain;  // bg
    static Arr<int32_t> s_type90MovesShort;  // bh
    static Arr<int32_t> s_type90MovesLong;  // bi
    static bool s_animChainActive;  // bj
    static int32_t s_animChainIndex;  // bk
    static Arr<int32_t> s_animChain;  // bl
    static bool s_scriptedMovesActive;  // bm
    static int32_t s_scriptedMoveIndex;  // bn
    static Arr<int32_t> s_scriptedMoves;  // bo
    static int32_t s_scriptedMoveTimer;  // bp
    static bool s_scriptedMoveFlag;  // bq
    static bool s_playerControlOff;  // br
    static Arr<int8_t> s_typeSprite;  // bs
    static Ref<Object> s_graphics;  // bt
    static bool s_shownText56;  // bu
    static bool s_shownText58;  // bv
    static bool s_shownText59;  // bw
    static bool s_savedFlag784;  // bx
    static bool s_shownText64;  // by
    static bool s_shownText66;  // bz
    static bool s_shownText65;  // bA
    static bool s_secondWeaponOwned;  // bB
    static bool s_shownText69;  // bC
    static bool s_magicRegenOwned;  // bD
    static int32_t s_pointsShown;  // bE
    static bool s_shownText68;  // bF
    static Arr<int16_t> s_savedTrackedIds;  // bG
    static Arr<int8_t> s_actorSnapshots;  // bH
    static int32_t s_slowMotionPhase;  // bI
    static int32_t s_lastMoveX;  // bJ
    static bool s_altHurtAnim;  // ez
    static int32_t s_ceilingTile;  // bK
    static bool s_autoScrollOn;  // bM
    static int32_t s_hitInvulnerabilityMs;  // eO
    static int32_t s_playerInvulnerableTimer;  // bO
    static bool s_contactFlag;  // bP
    static int32_t s_fallStartY;  // eP
    static int32_t s_fallTicks;  // eQ
    static int32_t s_runTicks;  // eR
    static bool s_jumpAllowed;  // eS
    static bool s_jumpMomentum;  // eT
    static bool s_attackAllowed;  // eU
    static bool s_shortJump;  // bQ
    static int32_t s_attackCooldown;  // eV
    static bool s_doubleJumpReady;  // eW
    static bool s_freeModeOption;  // bR
    static bool s_freeModeAux;  // bS
    static bool s_sideContact;  // bT
    static Arr<int32_t> s_attackMotionRow0;  // bU
    static Arr<int32_t> s_attackMotionRow1;  // bV
    static Arr<int32_t> s_attackMotionRow2;  // bW
    static Arr<int32_t> s_attackMotionRow3;  // bX
    static Arr<int32_t> s_attackMotionRow4;  // bY
    static Arr<int32_t> s_attackMotionRow5;  // bZ
    static Arr<int32_t> s_attackMotionRow6;  // ca
    static Arr<int32_t> s_attackMotionRow7;  // cb
    static Arr<int32_t> s_attackMotionRow8;  // cc
    static Arr<int32_t> s_attackMotionRow9;  // cd
    static Arr<int32_t> s_attackMotionRow10;  // ce
    static Arr<int32_t> s_attackMotionRow11;  // cf
    static Arr<Arr<int32_t>> s_attackSteps;  // cg
    static int32_t s_currentWeapon;  // ch
    static Arr<int32_t> s_magicDamage;  // ci
    static Arr<int32_t> s_weaponLevel;  // cj
    static Arr<int32_t> s_upgradeTrack1;  // ck
    static Arr<int32_t> s_upgradeTrack2;  // cl
    static Arr<int32_t> s_upgradeTrack3;  // cm
    static Arr<int32_t> s_specialMoveEffectCounts;  // cn
    static Arr<int32_t> s_magicCosts;  // co
    static Arr<int32_t> s_finisherChanceByLevel;  // cp
    static Arr<int32_t> s_weapon0DamageFactor;  // cq
    static Arr<int32_t> s_weapon1DamageFactor;  // cr
    static int32_t s_auraId0;  // cs
    static int32_t s_auraId1;  // ct
    static int32_t s_auraId2;  // cu
    static int32_t s_chosenFormType;  // cv
    static int32_t s_healthBarOffsetY;  // cw
    static int32_t s_ringSelection;  // cx
    static int32_t s_ringAngle;  // cy
    static int32_t s_ringAngleStep;  // cz
    static int32_t s_ringFormCount;  // cA
    static int32_t s_ringUsableCount;  // cB
    static int32_t s_ringSelectionSlot;  // cC
    static int32_t s_ringSlotAngle;  // cD
    static int32_t s_liftTicks;  // cE
    static int32_t s_swingAngle;  // cF
    static int32_t s_swingSpeed;  // cG
    static int32_t s_swingSide;  // cH
    static bool s_ropeFree;  // cK
    static int32_t s_grabStruggle;  // cL
    static Arr<int32_t> s_strikeBoxType3;  // cM
    static Arr<int32_t> s_strikeBoxType2;  // cN
    static Arr<int32_t> s_strikeBoxType1;  // cO
    static Arr<int32_t> s_strikeBoxType1Wide;  // cP
    static Arr<int32_t> s_strikeBoxType4;  // cQ
    static Arr<int32_t> s_strikeBoxType11;  // cR
    static Arr<int32_t> s_strikeBoxType14;  // cS
    static Arr<int32_t> s_strikeBoxType90;  // cT
    static Arr<int32_t> s_pointResult;  // cU
    static int32_t s_type8LeftX;  // cV
    static int32_t s_type8MidX;  // cW
    static int32_t s_type8RightX;  // cX
    static int32_t s_defeatPhase1Frames;  // cY
    static int32_t s_defeatPhase2Frames;  // cZ
    static int32_t s_defeatPhase3Frames;  // da
    static int32_t s_defeatRayCount;  // db
    static Arr<int32_t> s_eventTableA;  // dc
    static Arr<int32_t> s_eventTableB;  // dd
    static Arr<int32_t> s_beamColoursLong;  // eY
    static Arr<int32_t> s_beamColoursShort;  // eZ
    static bool s_type11PhaseChange;  // de
    static bool s_type11Guard;  // df
    static int32_t s_type11Phase;  // dg
    static int32_t s_type11PhaseStart;  // dh
    static bool s_type11HitPlayer;  // di
    static int32_t s_type11Timer;  // dj
    static Ref<Actor> s_type11Thrown;  // dk
    static int32_t s_type11DropTimer;  // dl
    static bool s_type11SlideUsed;  // dm
    static int32_t s_type11NextAttack;  // dn
    static bool s_rangeRemoval;  // do_
    static Arr<Ref<Actor>> s_bossParts;  // dp
    static Arr<Ref<Vector>> s_pairTable;  // dq
    static Arr<int32_t> s_partPositionsA;  // dr
    static Arr<int32_t> s_partPositionsB;  // ds
    static Arr<Ref<Actor>> s_bossPartsB;  // fa
    static int32_t s_checkpointId0;  // dt
    static int32_t s_checkpointId1;  // du
    static int32_t s_checkpointId2;  // dv
    static int32_t s_checkpointVariant;  // dw
    static Arr<int8_t> s_actorStateRecords;  // dx
    static Arr<int8_t> s_playerRecord;  // dy
    static Arr<Ref<Actor>> s_bossTraps;  // fb
    static Arr<int32_t> s_partCooldowns;  // fc
    static int32_t s_orbitCentreX;  // dz
    static int32_t s_orbitCentreY;  // dA
    static int32_t s_orbitRadius;  // dB
    static int32_t s_orbitSpeed;  // dC
    static int32_t s_orbitAngle;  // dD
    static bool s_orbitClockwise;  // dE
    static bool s_nextTurnIncreasing;  // dF
    static int32_t s_steerAngle;  // dG
    static int32_t s_crusherRestY;  // fd
    static int32_t s_type83DebrisX;  // fe
    static int32_t s_playerThird;  // ff
    static int32_t s_arenaTop;  // dH
    static int32_t s_arenaBottom;  // dI
    static int32_t s_arenaLeft;  // dJ
    static int32_t s_arenaRight;  // dK
    static Ref<Actor> s_arenaARegion;  // dL
    static Ref<Actor> s_arenaBRegion;  // dM
    static bool s_bossPartsActive;  // fg
    static int32_t s_arenaTopShifted;  // fh
    static int32_t s_arenaBottomShifted;  // fi
    static int32_t s_arenaLeftShifted;  // fj
    static int32_t s_arenaRightShifted;  // fk
    static int32_t s_type83StartY;  // fl
    static int32_t s_arenaDiveY;  // fm
    static int32_t s_arenaBDiveY;  // fn
    static int32_t s_bossResistWeapon;  // dN
    static int32_t s_bossHpReference;  // fo
    static int32_t s_arenaShiftX;  // dO
    static int32_t s_arenaShiftY;  // dP
    static int32_t s_debrisTimer;  // fp
    static int32_t s_debrisShakeTimer;  // fq
    static int32_t s_orbitAngleNorm;  // fr
    static int32_t s_autoScrollSpeed;  // fs
    static Arr<int32_t> s_type73Values;  // dQ
    static int32_t s_levelKind2VyOffset;  // dR
    static int32_t s_levelKind2Ready;  // dS
    static int32_t s_trackedStepCount;  // dT
    static Arr<Ref<Actor>> s_trackedActors;  // dU
    static Arr<int32_t> s_focusClamp;  // dV
    static int32_t s_badgeTotal;  // dW
    static Ref<String> s_badgeText;  // dX
    static int32_t s_badgeDelay;  // dY
    static bool s_badgePending;  // dZ
    static bool s_badgeShown;  // ea
    static int32_t s_badgeX;  // eb
    static int32_t s_badgeY;  // ec
    static int32_t s_badgeFrame;  // ed
    static int32_t s_defeatModeType8;  // ee
    static int32_t s_defeatModeType11;  // ef
    static int32_t s_defeatModeType83;  // eg
    static Arr<int32_t> s_coinValues;  // eh
    static Arr<int32_t> s_effectDamage;  // ei
    static Arr<int8_t> s_formOwned;  // ej
    static Arr<int8_t> s_formTypes;  // ek
    static Arr<int8_t> s_formIcons;  // el
    static Arr<int32_t> s_formNameTexts;  // em
    static bool s_farLayerOn;  // en
    static int32_t s_farLayerScroll;  // eo
    static Ref<Actor> s_cinematicUpdateActor;  // ep
    static int32_t s_playerShotsLeft;  // eq
    static Arr<Ref<Actor>> s_playerShots;  // er
    static int32_t s_puzzleTarget;  // es
    static int32_t s_puzzleCurrent;  // et
    static int32_t s_specialSignal;  // eu
    static int32_t s_weaponKeySwitch;  // ev
    static int32_t s_specialSignalTicks;  // ew
    static Arr<int32_t> s_variantCodes;  // ex

    // ---- other names of some statics -------------------------------------
    // The game-flow and world code names these statics by their role there.
    static bool& s_shortTap;                    // s_shortJump
    static Arr<int16_t>& s_trackedIds;          // s_savedTrackedIds
    static int32_t& s_leadPartUid;              // s_checkpointId0
    static int32_t& s_leadRemovedUid;           // s_checkpointId1
    static int32_t& s_leadChildUid;             // s_checkpointId2
    static int32_t& s_leadVariant;              // s_checkpointVariant
    static bool& s_removingOutOfRange;          // s_rangeRemoval
    static int32_t& s_investPromptStage;        // s_pointsShown
    static Arr<int32_t>& s_magicEffectCounts;   // s_specialMoveEffectCounts
    static int32_t& s_weapon0EffectCount;       // s_specialMoveEffectCount
    static int32_t& s_specialMoveKind;          // s_specialSignal
    static int32_t& s_specialMovePhase;         // s_specialSignalTicks
    static int32_t& s_trackedContactCount;      // s_trackedStepCount
    static int32_t& s_trackedRiseStep;          // s_levelKind2Ready
    static bool& s_cameraPanActive;             // s_cameraRecenter
    static int32_t& s_cameraPanPhase;           // s_cameraRecenterCount
    static int32_t& s_cameraPanStep;            // s_cameraNudgeMode
    static bool& s_playerGrabbed;               // s_playerControlOff
    static int32_t& s_bossArenaTop;             // s_arenaTop
    static int32_t& s_bossArenaLeft;            // s_arenaLeft
    static int32_t& s_bossArenaRight;           // s_arenaRight
    static int32_t& s_bossPhase;                // s_bossResistWeapon
    static int32_t& s_bossFocusOffsetX;         // s_arenaShiftX
    static int32_t& s_bossFocusOffsetY;         // s_arenaShiftY
};

// The class initialiser of Actor: sets the statics and builds the constant
// tables (each array new, replacing the previous one). Runs after
// initGameStatics.
void initActorStatics();

// Calls the visitor once per Actor static, in declaration order (238 calls).
void visitActorStatics(StaticVisitor& v);

// Clears the unique-id entries (every third int) of s_actorMemory.
void clearActorMemory();

}  // namespace dkv
