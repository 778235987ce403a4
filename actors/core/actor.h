// The Actor class: every in-game object (player, enemies, bosses, shots,
// effects, pickups, platforms, hazards, triggers, camera zones, decorations)
// is an Actor, told apart by the int field `type`. This header fixes the
// class layout: the flag bits, the constructors, the destructor, the
// operations, the fields (one row each in actor_fields.def: type, name, dump
// key, start value and meaning) and the class statics (one row each in
// actor_statics.def: type, name, dump key and start value; storage, class
// initialiser and walk in actor_statics.cpp), both in their fixed order.
//
// Ownership: every reference field is a counted Ref. Links between actors
// (linkedActor, attachedActor, child0..child5, standingOn, auxActor, holder)
// are counted as well, so two actors that link each other stay alive until
// one side clears its link; nothing collects cycles.
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/object.h"
#include "runtime/static_visitor.h"
#include "runtime/string.h"

namespace dkv {

class FrameSheet;
class Graphics;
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
#define ACTOR_FIELD(type, name, key, start) +1
    static constexpr int kFieldCount = 0
#include "actors/core/actor_fields.def"
        ;
#define ACTOR_STATIC(type, name, key) +1
#define ACTOR_STATIC_INIT(type, name, key, ...) +1
    static constexpr int kStaticCount = 0
#include "actors/core/actor_statics.def"
        ;

    // The level loader's actor: a blank actor, then init(record, true,
    // recordOffset, recordLength) on it; exceptions of init reach the caller
    // (the tables init put the actor in keep it). Defined with the creation code.
    static Ref<Actor> fromRecord(const Arr<int16_t>& record, int32_t recordOffset, int32_t recordLength);
    // The blank actor used by buildActor: defaults only.
    Actor() noexcept;
    // Releases the reference fields in reverse order of declaration: holder,
    // strikeBounds, auxActor, standingOn, child5 .. child0, attachedActor,
    // linkedActor, sprite, points, zoneBounds, auxBounds, attackBounds,
    // collisionBounds. Releasing a link may destroy the linked actor in turn.
    ~Actor() override;

    // Calls the visitor once per field, in declaration order.
    void visitFields(StaticVisitor& v) const;

    // ---- operations, in their fixed order ---------------------------------
    // Behaviour that differs by type is chosen inside these by switches on
    // `type`. Each is defined in the file of its concern: actors/core/ for
    // what all actors share, actors/types/ for the per-type steps.
    void releaseRefs();  // clears collisionBounds, attackBounds, auxBounds and every link to another actor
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
    bool isPlayer() const noexcept { return type == 0; }  // the player is the one actor of type 0
    bool isTimeScaled();  // false for the player and the companion
    void paintSprite(int32_t hx, int32_t hy);  // paints the current frame (with per-type jitter)
    void updateAnimation(int32_t steps);  // advances the animation
    bool showsAnimationOutsideSheet();  // shows an animation its sprite sheet lacks (damaged data)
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
    void onHit(int32_t kind, int32_t amount, int32_t knockback, const Ref<Actor>& source);  // a hit received by the player
    bool reactToContactLevelKind3();  // contact rule of level kind 3
    Ref<Actor> createActor(int32_t type, int32_t sprite, int32_t anim, int32_t dx, int32_t dy, int32_t layer, bool flip);  // builds an actor and adds it to the actor table
    void buildActor(int32_t type, int32_t sprite, int32_t anim, int32_t dx, int32_t dy, int32_t layer, bool flip);  // builds an actor into s_lastCreated
    void updateType23();  // per-tick behaviour of type 23 (save point)
    void updateType91();  // per-tick behaviour of type 91
    void attachEffectAnim35(const Ref<Actor>& other);  // state 101 with an attached effect
    void updateType88();  // per-tick behaviour of type 88
    void segmentRect();  // rectangle of segment 0 of a type-81 bridge into s_scratchRect
    void updateChain(bool chained);  // withdraws the written segments at once; with chained, the end actor's chain too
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
    // The animation step that ends a paint (held in slow motion, skipped
    // under an overlay).
    void advanceAnimationAsPainted();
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
    void updateSlashOverlay(int32_t anim, int32_t frame, int32_t frameTime);  // keeps the slash overlay in step with the player's attack animation
    void setPlayerState(int32_t);  // player state change
    bool openFormRing();  // opens the magic-form ring; false without magic points or an owned form
    void handleFormRingInput();  // magic-form ring input
    void applyChosenForm();  // transformation into the chosen form
    void paintHealthBar();  // health bar above the actor
    void playerLand();  // player landing
    bool playerGroundControl();  // ground control of the player
    bool playerStandControl();  // standing control of the player (crouch, stand up, idle, skid)
    bool playerRun();  // run step of the player
    bool slopeMoveTest(bool);  // slope and carry test of the camera update
    int32_t hitTestPaintList();  // overlap test against enemies of the paint list; side bits
    void collideSide(const Ref<Actor>& other);  // horizontal push-out: moves the touched object or stops this walker
    void checkInteractables();  // interaction with solid actors
    void interactWith(const Ref<Actor>&, int32_t maxStep);  // interaction with one actor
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
    void updatePlayerAutoScroll(bool autoScrollMode);  // player control under auto-scroll
    bool updatePlayerOnRope();  // player on a rope
    bool mashToEscape(int32_t keys);  // grab-struggle counter
    void updateType22();  // per-tick behaviour of type 22
    void updateType2();  // per-tick behaviour of type 2
    void detachFollowerAndRemove();  // detaches the follower and removes the actor
    void updateType3();  // per-tick behaviour of type 3
    void spawnLevelKind2Effect(int32_t range);  // effect of level kind 2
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
    void setAxisVelocity(int32_t direction, int32_t phase);  // axis velocity by direction bits
    bool reachedTarget(int32_t direction, int32_t phase);  // clamps to the target point
    void updateType8();  // per-tick behaviour of type 8
    void spawnType8(int32_t, int32_t);  // creates a type-8 actor
    void leanToward(const Ref<Actor>& part, const Ref<Actor>& target);  // leans a part from its home toward a target
    void updateBossDefeat();  // boss-defeat sequence
    void spawnEffectInBox(int32_t anim);  // effect at a random point of the body box
    void drawLineBand(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t mode, const Arr<int32_t>& colours, bool doubled);  // band of parallel coloured lines between two world points
    void updateType9();  // per-tick behaviour of type 9
    void crushTouching();  // a crusher damages what it touches
    void updateType10();  // per-tick behaviour of type 10
    void updateType11();  // per-tick behaviour of type 11
    void updateType39Anim37to47();  // per-tick behaviour of type 39 for animations 37..47
    void toggleHeldType21(int32_t anim, int32_t dx, int32_t dy);  // creates or releases a held type-21 actor
    void updateType13();  // per-tick behaviour of type 13
    void updateTypeNeg100();  // per-tick behaviour of type -100
    void spawnBurst(int32_t speed, int32_t drag);  // burst of type -100 effects
    void updateType14();  // per-tick behaviour of type 14
    void followHolder();  // follows holder vertically
    void carryRiders();  // moves the actors standing on this one
    void updateType68();  // per-tick behaviour of type 68
    void removeWithAttached();  // removes the attached actor and this one
    bool isInViewRect(const Ref<Actor>& other);  // other's body box overlaps the view (true for null)
    Ref<Actor> spawnType2Enemy(int32_t variantCode, int32_t direction);  // creates a type-2 enemy at a view edge; returns it
    void applyGroundMotion(bool walkOff);  // walking and landing by terrain; walkOff lets the actor walk off ledges
    void snapToTileRow();  // snaps y to the tile row
    bool isTypeGroupA();  // types 1-5, 11, 14, 15, 70, 92, 99
    bool isVulnerable();  // whether the actor can be hit now
    bool isTypeGroupC();  // types 1, 2, 3, 11, 14, 70
    void jumpKeepAnim(int32_t vy);  // jump keeping the animation
    void checkRange();  // keeps enemies inside the focus box
    void spawnTrailActor();  // trail actors during scripted moves
    void updateType90();  // per-tick behaviour of type 90
    void updateTypeNeg102();  // per-tick behaviour of type -102
    void spawnType61At(int32_t anim, int32_t x, int32_t y, int32_t cells);  // creates a cell block (type 61) of `cells` cells at (x, y)
    void scatterSpawn();  // drops three rocks in different columns over the arena (type 100)
    void updateType100();  // per-tick behaviour of type 100
    void updateType83();  // per-tick behaviour of type 83
    void updateBossPart();  // boss part step
    int32_t scaleByDamageTaken(int32_t);  // value grown by the damage taken
    void carryPlayerOnSegment(int32_t previousX);  // carries the player on a boss-chain segment
    void registerBossPart();  // registers a boss part
    void placeBossParts(int32_t arena);  // places the boss parts
    void wobbleTail();  // moves the last segments of the boss chain
    void setBossPartsActive(bool);  // switches the boss parts
    void smashWallCells();  // breaks the wall cells that a chain segment touches
    void dropDebrisOnCrusher();  // debris cooldown for each crusher top that a chain segment touches
    void tickDebrisCooldown(const Ref<Actor>&, int32_t index, int32_t xMin, int32_t xMax);  // counts a debris cooldown down and drops debris at 0
    void scrapeCeiling();  // drops debris where a chain segment touches the ceiling
    void spawnDebrisTimed(int32_t xMin, int32_t xMax, bool shake);  // timed debris
    void setSegmentAnim();  // animation of a chain segment from its direction and role
    void followPath();  // motion along a path
    void checkPairTable(int32_t x, int32_t y, int32_t ignored);  // records (x, y, own direction) at the front of its trail in s_pairTable
    int32_t intValueOf(const Ref<Object>&);  // unboxes an Integer
    void spawnTraps();  // replaces the last pass's traps by the seven trap actors of the second arena
    void spawnType75State106();  // replaces the last landing's four traps by four new ones
    void followBossPart();  // one step of the boss chain along its path markers
    void updatePlayerState3();  // player steering in state 3
    Ref<Actor> findTouchedActor();  // a live actor touching this one
    void pushUntilEdge();  // patrol step of type 15 along its rail
    void updateType15();  // per-tick behaviour of type 15
    void updateTypeNeg41();  // per-tick behaviour of type -41
    void updateType92();  // per-tick behaviour of type 92
    Ref<Actor> spawnType19Shot();  // fires a type-19 shot; returns it
    void updateType19();  // per-tick behaviour of type 19
    void aimAtTarget();  // velocity toward (targetX, targetY)
    void updateType18();  // per-tick behaviour of type 18
    void strikeTouching();  // the first touched vulnerable or collectible actor is struck
    Ref<Actor> spawnHomingShot();  // creates a homing shot ahead of the caster and returns it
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
    Ref<Actor> spawnScaled(int32_t kind, int32_t n);  // spawnType73Child, then work4 n and work1 n * 500
    Ref<Actor> spawnType73Child(int32_t kind);  // creates a type-73 object from a dispenser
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
    void collidePlatform(int32_t dy, const Arr<int32_t>& rect);  // lets the player land on, ride and leave this actor's top rect
    void updateType64();  // per-tick behaviour of type 64
    void updateType50();  // per-tick behaviour of type 50
    void startSwing();  // starts the swing of a swinging platform
    void setScratchRect(int32_t mode);  // writes s_scratchRect: 0 the rope above the actor, 1 the body box raised by 3 px
    void checkRopeCut();  // rope rectangle test against the player's attack
    void updateType53();  // per-tick behaviour of type 53
    void stepSwing();  // one step of the swing angle
    void updateType55();  // per-tick behaviour of type 55
    void spawnType1At(int32_t x, int32_t y);  // creates a type-1 actor
    void rememberActor();  // records the actor's UID and position in s_actorMemory
    void forgetActorMemory();  // actor-memory clear
    bool isNearActorMemory();  // actor-memory proximity
    void updateType38();  // per-tick behaviour of type 38
    void snapPlayerToSlope();  // maps the player's height in this actor's box onto the box of child0
    void updateType59();  // per-tick behaviour of type 59
    void updateType79();  // per-tick behaviour of type 79
    void updateType61();  // per-tick behaviour of type 61 (animations up to 12)
    void reactToTouch(const Ref<Actor>&);  // touch reaction
    void updateType75();  // per-tick behaviour of type 75
    bool checkCellGrid(const Arr<int32_t>& rect, bool testOnly, int32_t kind);  // cell-grid tile test and break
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
    bool tickTimerAToState(int32_t next);  // tickTimerA, then setStateNow(next) once timerA <= 0; true when it did
    bool tickTimerBToState(int32_t next);  // tickTimerB, then setStateNow(next) once timerB <= 0; true when it did
    bool animEndToState(int32_t next);  // setStateNow(next) once the animation has ended; true when it did
    void setClipEdge(int32_t direction, int32_t coordinate);  // one-sided clip line of the sprite
    bool testRectAgainst(int32_t side, const Arr<int32_t>& rect, int32_t x, int32_t y);  // rect against the body box with one edge replaced (in s_focusClamp)
    void placeRelative(const Ref<Actor>&, int32_t dx, int32_t dy);  // places another actor relative to this one
    void placeFacingBack(const Ref<Actor>&, int32_t dx, int32_t dy);  // same, facing away
    int32_t getStat(int32_t index);  // enemy stat
    bool isVariantOdd();  // variantCode bit 0
    int32_t getVariant();  // (variantCode >> 1) & 15
    int32_t distanceXToPlayer();  // x distance to the player
    int32_t signTowardPlayerX(int32_t);  // signed toward the player
    bool isFacingPlayer();  // facing test
    void facePlayerExact();  // faces the player
    int32_t stepTowardPlayerX(int32_t);  // step toward the player
    int32_t stepTowardPlayerY(int32_t);  // step toward the player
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
    void spawnLinkedType21(int32_t anim, int32_t x, int32_t y);  // creates a linked type-21 actor
    Ref<Actor> spawnType21At(int32_t anim, int32_t x, int32_t y);  // creates a type-21 actor
    void removeLinkedActor();  // removes linkedActor
    void fillTiles(const Arr<int32_t>& rect, int32_t code);  // writes a code into the cells whose centre lies in the rectangle
    void setRectTiles(const Arr<int32_t>& rect, bool free);  // writes free or solid tiles
    bool isBlockedAhead();  // wall ahead
    void updateType41();  // per-tick behaviour of type 41
    void updateType35();  // per-tick behaviour of type 35
    void collect();  // pickup collection
    void openContainer();  // opens a type-52 container
    void checkContainerPrompt();  // removes the fire-key prompt of a container
    void updateType52();  // per-tick behaviour of type 52
    void damageByEffect(const Ref<Actor>& other);  // damage dealt by a type-39 effect
    void strikeActors(int32_t mode);  // applies a player effect to the actors its attack box touches
    bool isWallAhead();  // a wall cell ahead in the facing direction
    void updateType39();  // per-tick behaviour of type 39 (other animations)
    // A spark, dust or burst: an effect that plays its animation once and goes.
    bool isOneShotEffect() const;
    void updateType96();  // per-tick behaviour of type 96
    void updateTypeNeg53();  // per-tick behaviour of type -53
    void updateType16();  // per-tick behaviour of type 16
    void spawnHeldType16(int32_t dx, int32_t dy);  // creates a held type-16 actor
    void spawnFromType16(int32_t holderDelay);  // end of a bomb explosion: frees the holder and removes the bomb
    void throwHeldType16(int32_t vx, int32_t vy);  // throws the held type-16 actor
    void dropHeldType16();  // drops the held type-16 actor
    int32_t solveLaunch(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t v, int32_t g);  // horizontal launch speed that meets a target
    void applyThrowMotion();  // flight of a thrown actor
    void checkLanded();  // landing of a thrown actor
    void setStateNow(int32_t state);  // setState(state, false)
    void setState(int32_t state, bool force);  // state entry
    void updateType20();  // per-tick behaviour of type 20
    void startCinematicAndRemove(int32_t cinematicId, int32_t skipMode);  // starts a cinematic and removes this actor
    void updateType37();  // per-tick behaviour of type 37
    void updateType28();  // per-tick behaviour of type 28
    void updateType21();  // per-tick behaviour of type 21

    // ---- plain methods and static operations ------------------------------
    void checkStandOn(const Ref<Actor>& actor);  // records the actor under the player in s_playerPlatform
    // Geometry on int[4] boxes {x1, y1, x2, y2}, Java int semantics.
    static bool rectsOverlap(const Arr<int32_t>& a, const Arr<int32_t>& b);  // edges inclusive; catches and prints
    static bool rectsOverlapStrict(const Arr<int32_t>& a, const Arr<int32_t>& b);  // edges exclusive
    static bool rectContains(const Arr<int32_t>& outer, const Arr<int32_t>& inner);  // edges inclusive; catches and prints
    static bool pointInRect(int32_t x, int32_t y, const Arr<int32_t>& r);  // left and top edges excluded
    static bool segmentsCross(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
    static bool segmentIntersection(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                                    int32_t y4, const Arr<int32_t>& out);  // ray from P1 against segment P3-P4
    static bool segmentHitsRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Arr<int32_t>& r);  // crosses an edge
    static void castRay(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Arr<int32_t>& out);  // stop point at walls and shields
    static void rotatePoint(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t angle, const Arr<int32_t>& out);
    static int64_t isqrt(int64_t n);  // largest r with r * r <= n
    static void showMessage(int32_t bank, int32_t text, bool open);  // puts a text into the message box; open starts modal 14
    static void clearEventActors();  // retires the companion, the player's shots, the aura and the event's spawned actors

    // ---- fields, declared from the table (meanings there) ----------------
#define ACTOR_FIELD(type, name, key, start) type name{start};
#include "actors/core/actor_fields.def"

    // ---- class statics, declared from the table -------------------------
#define ACTOR_STATIC(type, name, key) static type name;
#define ACTOR_STATIC_INIT(type, name, key, ...) static type name;
#include "actors/core/actor_statics.def"
};

// The class initialiser of Actor: sets the statics and builds the constant
// tables (each array new, replacing the previous one). Runs after
// initGameStatics.
void initActorStatics();

// Calls the visitor once per Actor static, in declaration order.
void visitActorStatics(StaticVisitor& v);

// Clears the unique-id entries (every third int) of s_actorMemory.
void clearActorMemory();

}  // namespace dkv
