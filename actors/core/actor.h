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

}  // namespace dkv
