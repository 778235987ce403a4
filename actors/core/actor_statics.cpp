// Storage of the Actor statics, their other names, the class initialiser with
// its constant tables, and the walk over the statics in declaration order.
#include <utility>

#include "actors/core/actor.h"
#include "runtime/hashtable.h"
#include "runtime/vector.h"

namespace dkv {

// ---- storage, in declaration order ------------------------------------------
int32_t Actor::s_prevPlayerAnim = 0;
int32_t Actor::s_nextComboAnim = 0;
Ref<Actor> Actor::s_boss;
int32_t Actor::s_bossStartHp = 0;
bool Actor::s_walkTracking = false;
bool Actor::s_cameraRecenter = false;
int32_t Actor::s_cameraRecenterCount = 0;
int32_t Actor::s_cameraNudgeMode = 0;
int32_t Actor::s_walkStartX = 0;
int32_t Actor::s_moveCurrentX = 0;
int32_t Actor::s_moveDistance = 0;
Ref<Hashtable> Actor::s_spawnRecordByUid;
Arr<Arr<int32_t>> Actor::s_spawnRecords;
int32_t Actor::s_spawnRecordCount = 0;
int32_t Actor::s_formSubState = 0;
bool Actor::s_type11Stagger = false;
bool Actor::s_playerPinned = false;
bool Actor::s_playerFrozen = false;
Ref<Actor> Actor::s_grabEffect;
bool Actor::s_freeMode = false;
bool Actor::s_slowMotion = false;
int32_t Actor::s_slowMotionMode = 0;
int32_t Actor::s_slowMotionDivisor = 0;
Arr<int32_t> Actor::s_scratchRect;
Ref<Actor> Actor::s_playerPlatform;
Ref<Actor> Actor::s_lastCreated;
Arr<Ref<Actor>> Actor::s_weapon0Effects;
int32_t Actor::s_specialMoveEffectCount = 0;
Arr<Ref<Actor>> Actor::s_type90Parts;
Arr<Ref<Actor>> Actor::s_type100Effects;
Arr<Ref<Actor>> Actor::s_type100BeamEnds;
Arr<Ref<Actor>> Actor::s_weapon1Effects;
int32_t Actor::s_weaponDisplayTimer = 0;
int32_t Actor::s_magicRegenTimer = 0;
Arr<int32_t> Actor::s_comboGround;
Arr<int32_t> Actor::s_comboAir;
Arr<int32_t> Actor::s_comboWeapon1;
Arr<int32_t> Actor::s_type90Chain;
Arr<int32_t> Actor::s_type90MovesShort;
Arr<int32_t> Actor::s_type90MovesLong;
bool Actor::s_animChainActive = false;
int32_t Actor::s_animChainIndex = 0;
Arr<int32_t> Actor::s_animChain;
bool Actor::s_scriptedMovesActive = false;
int32_t Actor::s_scriptedMoveIndex = 0;
Arr<int32_t> Actor::s_scriptedMoves;
int32_t Actor::s_scriptedMoveTimer = 0;
bool Actor::s_scriptedMoveFlag = false;
bool Actor::s_playerControlOff = false;
Arr<int8_t> Actor::s_typeSprite;
Ref<Object> Actor::s_graphics;
bool Actor::s_shownText56 = false;
bool Actor::s_shownText58 = false;
bool Actor::s_shownText59 = false;
bool Actor::s_savedFlag784 = false;
bool Actor::s_shownText64 = false;
bool Actor::s_shownText66 = false;
bool Actor::s_shownText65 = false;
bool Actor::s_secondWeaponOwned = false;
bool Actor::s_shownText69 = false;
bool Actor::s_magicRegenOwned = false;
int32_t Actor::s_pointsShown = 0;
bool Actor::s_shownText68 = false;
Arr<int16_t> Actor::s_savedTrackedIds;
Arr<int8_t> Actor::s_actorSnapshots;
int32_t Actor::s_slowMotionPhase = 0;
int32_t Actor::s_lastMoveX = 0;
bool Actor::s_altHurtAnim = false;
int32_t Actor::s_ceilingTile = 0;
bool Actor::s_autoScrollOn = false;
int32_t Actor::s_hitInvulnerabilityMs = 0;
int32_t Actor::s_playerInvulnerableTimer = 0;
bool Actor::s_contactFlag = false;
int32_t Actor::s_fallStartY = 0;
int32_t Actor::s_fallTicks = 0;
int32_t Actor::s_runTicks = 0;
bool Actor::s_jumpAllowed = false;
bool Actor::s_jumpMomentum = false;
bool Actor::s_attackAllowed = false;
bool Actor::s_shortJump = false;
int32_t Actor::s_attackCooldown = 0;
bool Actor::s_doubleJumpReady = false;
bool Actor::s_freeModeOption = false;
bool Actor::s_freeModeAux = false;
bool Actor::s_sideContact = false;
Arr<int32_t> Actor::s_attackMotionRow0;
Arr<int32_t> Actor::s_attackMotionRow1;
Arr<int32_t> Actor::s_attackMotionRow2;
Arr<int32_t> Actor::s_attackMotionRow3;
Arr<int32_t> Actor::s_attackMotionRow4;
Arr<int32_t> Actor::s_attackMotionRow5;
Arr<int32_t> Actor::s_attackMotionRow6;
Arr<int32_t> Actor::s_attackMotionRow7;
Arr<int32_t> Actor::s_attackMotionRow8;
Arr<int32_t> Actor::s_attackMotionRow9;
Arr<int32_t> Actor::s_attackMotionRow10;
Arr<int32_t> Actor::s_attackMotionRow11;
Arr<Arr<int32_t>> Actor::s_attackSteps;
int32_t Actor::s_currentWeapon = 0;
Arr<int32_t> Actor::s_magicDamage;
Arr<int32_t> Actor::s_weaponLevel;
Arr<int32_t> Actor::s_upgradeTrack1;
Arr<int32_t> Actor::s_upgradeTrack2;
Arr<int32_t> Actor::s_upgradeTrack3;
Arr<int32_t> Actor::s_specialMoveEffectCounts;
Arr<int32_t> Actor::s_magicCosts;
Arr<int32_t> Actor::s_finisherChanceByLevel;
Arr<int32_t> Actor::s_weapon0DamageFactor;
Arr<int32_t> Actor::s_weapon1DamageFactor;
int32_t Actor::s_auraId0 = 0;
int32_t Actor::s_auraId1 = 0;
int32_t Actor::s_auraId2 = 0;
int32_t Actor::s_chosenFormType = 0;
int32_t Actor::s_healthBarOffsetY = 0;
int32_t Actor::s_ringSelection = 0;
int32_t Actor::s_ringAngle = 0;
int32_t Actor::s_ringAngleStep = 0;
int32_t Actor::s_ringFormCount = 0;
int32_t Actor::s_ringUsableCount = 0;
int32_t Actor::s_ringSelectionSlot = 0;
int32_t Actor::s_ringSlotAngle = 0;
int32_t Actor::s_liftTicks = 0;
int32_t Actor::s_swingAngle = 0;
int32_t Actor::s_swingSpeed = 0;
int32_t Actor::s_swingSide = 0;
bool Actor::s_ropeFree = false;
int32_t Actor::s_grabStruggle = 0;
Arr<int32_t> Actor::s_strikeBoxType3;
Arr<int32_t> Actor::s_strikeBoxType2;
Arr<int32_t> Actor::s_strikeBoxType1;
Arr<int32_t> Actor::s_strikeBoxType1Wide;
Arr<int32_t> Actor::s_strikeBoxType4;
Arr<int32_t> Actor::s_strikeBoxType11;
Arr<int32_t> Actor::s_strikeBoxType14;
Arr<int32_t> Actor::s_strikeBoxType90;
Arr<int32_t> Actor::s_pointResult;
int32_t Actor::s_type8LeftX = 0;
int32_t Actor::s_type8MidX = 0;
int32_t Actor::s_type8RightX = 0;
int32_t Actor::s_defeatPhase1Frames = 0;
int32_t Actor::s_defeatPhase2Frames = 0;
int32_t Actor::s_defeatPhase3Frames = 0;
int32_t Actor::s_defeatRayCount = 0;
Arr<int32_t> Actor::s_eventTableA;
Arr<int32_t> Actor::s_eventTableB;
Arr<int32_t> Actor::s_beamColoursLong;
Arr<int32_t> Actor::s_beamColoursShort;
bool Actor::s_type11PhaseChange = false;
bool Actor::s_type11Guard = false;
int32_t Actor::s_type11Phase = 0;
int32_t Actor::s_type11PhaseStart = 0;
bool Actor::s_type11HitPlayer = false;
int32_t Actor::s_type11Timer = 0;
Ref<Actor> Actor::s_type11Thrown;
int32_t Actor::s_type11DropTimer = 0;
bool Actor::s_type11SlideUsed = false;
int32_t Actor::s_type11NextAttack = 0;
bool Actor::s_rangeRemoval = false;
Arr<Ref<Actor>> Actor::s_bossParts;
Arr<Ref<Vector>> Actor::s_pairTable;
Arr<int32_t> Actor::s_partPositionsA;
Arr<int32_t> Actor::s_partPositionsB;
Arr<Ref<Actor>> Actor::s_bossPartsB;
int32_t Actor::s_checkpointId0 = 0;
int32_t Actor::s_checkpointId1 = 0;
int32_t Actor::s_checkpointId2 = 0;
int32_t Actor::s_checkpointVariant = 0;
Arr<int8_t> Actor::s_actorStateRecords;
Arr<int8_t> Actor::s_playerRecord;
Arr<Ref<Actor>> Actor::s_bossTraps;
Arr<int32_t> Actor::s_partCooldowns;
int32_t Actor::s_orbitCentreX = 0;
int32_t Actor::s_orbitCentreY = 0;
int32_t Actor::s_orbitRadius = 0;
int32_t Actor::s_orbitSpeed = 0;
int32_t Actor::s_orbitAngle = 0;
bool Actor::s_orbitClockwise = false;
bool Actor::s_nextTurnIncreasing = false;
int32_t Actor::s_steerAngle = 0;
int32_t Actor::s_crusherRestY = 0;
int32_t Actor::s_type83DebrisX = 0;
int32_t Actor::s_playerThird = 0;
int32_t Actor::s_arenaTop = 0;
int32_t Actor::s_arenaBottom = 0;
int32_t Actor::s_arenaLeft = 0;
int32_t Actor::s_arenaRight = 0;
Ref<Actor> Actor::s_arenaARegion;
Ref<Actor> Actor::s_arenaBRegion;
bool Actor::s_bossPartsActive = false;
int32_t Actor::s_arenaTopShifted = 0;
int32_t Actor::s_arenaBottomShifted = 0;
int32_t Actor::s_arenaLeftShifted = 0;
int32_t Actor::s_arenaRightShifted = 0;
int32_t Actor::s_type83StartY = 0;
int32_t Actor::s_arenaDiveY = 0;
int32_t Actor::s_arenaBDiveY = 0;
int32_t Actor::s_bossResistWeapon = 0;
int32_t Actor::s_bossHpReference = 0;
int32_t Actor::s_arenaShiftX = 0;
int32_t Actor::s_arenaShiftY = 0;
int32_t Actor::s_debrisTimer = 0;
int32_t Actor::s_debrisShakeTimer = 0;
int32_t Actor::s_orbitAngleNorm = 0;
int32_t Actor::s_autoScrollSpeed = 0;
Arr<int32_t> Actor::s_type73Values;
int32_t Actor::s_levelKind2VyOffset = 0;
int32_t Actor::s_levelKind2Ready = 0;
int32_t Actor::s_trackedStepCount = 0;
Arr<Ref<Actor>> Actor::s_trackedActors;
Arr<int32_t> Actor::s_focusClamp;
int32_t Actor::s_badgeTotal = 0;
Ref<String> Actor::s_badgeText;
int32_t Actor::s_badgeDelay = 0;
bool Actor::s_badgePending = false;
bool Actor::s_badgeShown = false;
int32_t Actor::s_badgeX = 0;
int32_t Actor::s_badgeY = 0;
int32_t Actor::s_badgeFrame = 0;
int32_t Actor::s_defeatModeType8 = 0;
int32_t Actor::s_defeatModeType11 = 0;
int32_t Actor::s_defeatModeType83 = 0;
Arr<int32_t> Actor::s_coinValues;
Arr<int32_t> Actor::s_effectDamage;
Arr<int8_t> Actor::s_formOwned;
Arr<int8_t> Actor::s_formTypes;
Arr<int8_t> Actor::s_formIcons;
Arr<int32_t> Actor::s_formNameTexts;
bool Actor::s_farLayerOn = false;
int32_t Actor::s_farLayerScroll = 0;
Ref<Actor> Actor::s_cinematicUpdateActor;
int32_t Actor::s_playerShotsLeft = 0;
Arr<Ref<Actor>> Actor::s_playerShots;
int32_t Actor::s_puzzleTarget = 0;
int32_t Actor::s_puzzleCurrent = 0;
int32_t Actor::s_specialSignal = 0;
int32_t Actor::s_weaponKeySwitch = 0;
int32_t Actor::s_specialSignalTicks = 0;
Arr<int32_t> Actor::s_variantCodes;

// ---- other names ------------------------------------------------------------
bool& Actor::s_shortTap = Actor::s_shortJump;
Arr<int16_t>& Actor::s_trackedIds = Actor::s_savedTrackedIds;
int32_t& Actor::s_leadPartUid = Actor::s_checkpointId0;
int32_t& Actor::s_leadRemovedUid = Actor::s_checkpointId1;
int32_t& Actor::s_leadChildUid = Actor::s_checkpointId2;
int32_t& Actor::s_leadVariant = Actor::s_checkpointVariant;
bool& Actor::s_removingOutOfRange = Actor::s_rangeRemoval;
int32_t& Actor::s_investPromptStage = Actor::s_pointsShown;
Arr<int32_t>& Actor::s_magicEffectCounts = Actor::s_specialMoveEffectCounts;
int32_t& Actor::s_weapon0EffectCount = Actor::s_specialMoveEffectCount;
int32_t& Actor::s_specialMoveKind = Actor::s_specialSignal;
int32_t& Actor::s_specialMovePhase = Actor::s_specialSignalTicks;
int32_t& Actor::s_trackedContactCount = Actor::s_trackedStepCount;
int32_t& Actor::s_trackedRiseStep = Actor::s_levelKind2Ready;
bool& Actor::s_cameraPanActive = Actor::s_cameraRecenter;
int32_t& Actor::s_cameraPanPhase = Actor::s_cameraRecenterCount;
int32_t& Actor::s_cameraPanStep = Actor::s_cameraNudgeMode;
bool& Actor::s_playerGrabbed = Actor::s_playerControlOff;
int32_t& Actor::s_bossArenaTop = Actor::s_arenaTop;
int32_t& Actor::s_bossArenaLeft = Actor::s_arenaLeft;
int32_t& Actor::s_bossArenaRight = Actor::s_arenaRight;
int32_t& Actor::s_bossPhase = Actor::s_bossResistWeapon;
int32_t& Actor::s_bossFocusOffsetX = Actor::s_arenaShiftX;
int32_t& Actor::s_bossFocusOffsetY = Actor::s_arenaShiftY;

// ---- constant tables --------------------------------------------------------
namespace {

constexpr int32_t kAttackMask = 65568;  // fire or the 5 key

// Combo of weapon 0 on the ground: five animations, then five key masks.
constexpr int32_t kComboGround[] = {16, 17, 18, 19, 20, kAttackMask, kAttackMask, kAttackMask, kAttackMask, kAttackMask};
// Combo of weapon 0 in the air: two animations, two key masks.
constexpr int32_t kComboAir[] = {21, 22, kAttackMask, kAttackMask};
// Combo of weapon 1: four animations, four key masks.
constexpr int32_t kComboWeapon1[] = {26, 27, 28, 29, kAttackMask, kAttackMask, kAttackMask, kAttackMask};
// Animation chain started by type 90.
constexpr int32_t kType90Chain[] = {16, 17, 16, 17, 21};
// Scripted moves of type 90 (animation, vx px, vy px, duration ms per step).
constexpr int32_t kType90MovesShort[] = {1, -20, 0, 200};
constexpr int32_t kType90MovesLong[] = {
    32, 0, 0, 300,
    1, 0, 12, 10,
    32, 0, 0, 300,
    1, 0, 12, 10,
    32, 0, 0, 300,
    1, 0, 0, 1000,
};

// Sprite-table number per actor type 0..105, -1 none.
constexpr int8_t kTypeSprite[] = {
    0, 1, 2, 2, 4, 5, -1, -1, 6, 7, 8, 9, -1, 10, 12, 40,
    -1, -1, -1, -1, -1, 16, -1, -1, 22, 20, -1, -1, 21, -1, 34, 24,
    24, 24, 24, 31, 24, 25, 24, 24, -1, -1, -1, 34, 24, 34, 39, 34,
    23, -1, 24, 28, 32, 24, 27, 32, 19, 34, 26, -1, 24, 38, -1, 39,
    39, 39, 39, -1, -1, 41, 43, 23, 24, 44, -1, 17, 44, -1, -1, 45,
    17, 46, 24, 47, -1, -1, 17, -1, 46, 24, 13, 17, 4, -1, -1, 24,
    51, -1, 19, 48, 13, -1, -1, -1, -1, -1,
};

// Per-frame motion (px per tick) of the player's attack animations: rows 0..3
// animations 16..19, row 4 x and row 11 y of animation 20, row 10 animation 39.
constexpr int32_t kAttackMotionRow0[] = {0, 0, 0, 0, 0};
constexpr int32_t kAttackMotionRow1[] = {0, 20, 0, 0, 0};
constexpr int32_t kAttackMotionRow2[] = {14, 14, 0, 0, 0, 0};
constexpr int32_t kAttackMotionRow3[] = {6, 6, 6, 6, 3, 3, 3};
constexpr int32_t kAttackMotionRow4[] = {0, 9, 9, 9, 9, 9, 9, 9, 12, 18, 12, 15};
constexpr int32_t kAttackMotionRow10[] = {0, 0, 0, 0, 0, 0, 0, 5, 5, 8, 4, 6, 12, 4, 1, 1, 0};
constexpr int32_t kAttackMotionRow11[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, -5, -11, -16};

// Damage of the magic effects: weapon 0 by upgrade level, then weapon 1.
constexpr int32_t kMagicDamage[] = {15, 20, 25, 15, 20, 25};
constexpr int32_t kWeaponLevelStart[] = {0, 0};
constexpr int32_t kUpgradeTrack1Start[] = {1, 0};
constexpr int32_t kUpgradeTrack2Start[] = {0, 0};
constexpr int32_t kUpgradeTrack3Start[] = {0, 0};
// Effect actors of the special move per upgrade level.
constexpr int32_t kSpecialMoveEffectCounts[] = {6, 9, 9};
// Magic cost of the magic attack per upgrade level.
constexpr int32_t kMagicCosts[] = {15, 20, 25};
// Finisher chance (percent) per upgrade-track-3 level.
constexpr int32_t kFinisherChanceByLevel[] = {15, 19, 25, 32};
// Weapon damage factors per level, in tenths.
constexpr int32_t kWeapon0DamageFactor[] = {10, 13, 15, 20};
constexpr int32_t kWeapon1DamageFactor[] = {10, 13, 15, 20};

// Enemy strike boxes.
constexpr int32_t kStrikeBoxType3[] = {0, 80, 10, 10};
constexpr int32_t kStrikeBoxType2[] = {15, 10, -15, 0};
constexpr int32_t kStrikeBoxType1[] = {0, 20, 10, 10};
constexpr int32_t kStrikeBoxType1Wide[] = {0, 50, 10, 10};
constexpr int32_t kStrikeBoxType4[] = {2, 3, 0, 0};
constexpr int32_t kStrikeBoxType11[] = {-5, 240, 15, 0};
constexpr int32_t kStrikeBoxType14[] = {0, 90, 60, 60};
constexpr int32_t kStrikeBoxType90[] = {-65, 50, 15, 15};

// Beam colours (RGB; painted opaque): the long beams of types 8 and 100, the
// short beam of type 10.
constexpr int32_t kBeamColoursLong[] = {0xff0c00, 0xff6200, 0xffad00, 0xffffff, 0xffad00, 0xff6200, 0xff0c00};
constexpr int32_t kBeamColoursShort[] = {0xff0c00, 0xff6200, 0xffffff, 0xff6200, 0xff0c00};

// Value of a large coin by its mode, in tens of points.
constexpr int32_t kCoinValues[] = {1, 2, 3, 5};
// Damage of a type-39 effect by its animation.
constexpr int32_t kEffectDamage[] = {10, 20, 30, 40, 1};
// The three magic forms: actor types, ring icon frames, name texts (bank 0).
constexpr int8_t kFormTypes[] = {70, 14, 15};
constexpr int8_t kFormIcons[] = {7, 1, 6};
constexpr int32_t kFormNameTexts[] = {39, 38, 40};

// Variant codes indexed by a level-record value: variant (code >> 1) & 15,
// odd flag code & 1.
constexpr int32_t kVariantCodes[] = {
    0, 1, 2, 3, 0, 2, 4, 0, 1, 2,
    3, 0, 0, 2, 1, 0, 0, 2, 0, 2,
    4, 6, 0, 2, 5, 6, 8, 2, 0, 0,
    2, 0, 1, 0, 2, 4, 4, 22, 24, 26,
    20, 28, 30, 0, 2, 6, 4, 5, 10, 12,
};

}  // namespace

void initActorStatics() {
    // 1
    Actor::s_prevPlayerAnim = -1;
    Actor::s_nextComboAnim = -1;
    Actor::s_spawnRecordByUid = make<Hashtable>();
    // 2
    {
        Arr<Arr<int32_t>> records = newIntArray2D(200);
        for (int32_t i = 0; i < 200; ++i) records[i] = newIntArray(2);
        Actor::s_spawnRecords = std::move(records);
    }
    Actor::s_scratchRect = newIntArray(4);
    Actor::s_weapon1Effects = newActorArray(4);
    // 3
    Actor::s_comboGround = newTable(kComboGround);
    Actor::s_comboAir = newTable(kComboAir);
    Actor::s_comboWeapon1 = newTable(kComboWeapon1);
    Actor::s_type90Chain = newTable(kType90Chain);
    Actor::s_type90MovesShort = newTable(kType90MovesShort);
    Actor::s_type90MovesLong = newTable(kType90MovesLong);
    // 4
    Actor::s_typeSprite = newTable(kTypeSprite);
    {
        Arr<int16_t> ids = newShortArray(3);
        ids[0] = -1;
        ids[1] = -1;
        ids[2] = -1;
        Actor::s_savedTrackedIds = std::move(ids);
    }
    Actor::s_actorSnapshots = newByteArray(54);
    // 5
    Actor::s_altHurtAnim = false;
    Actor::s_hitInvulnerabilityMs = 1000;
    Actor::s_freeModeOption = false;
    Actor::s_freeModeAux = false;
    // 6
    Actor::s_attackMotionRow0 = newTable(kAttackMotionRow0);
    Actor::s_attackMotionRow1 = newTable(kAttackMotionRow1);
    Actor::s_attackMotionRow2 = newTable(kAttackMotionRow2);
    Actor::s_attackMotionRow3 = newTable(kAttackMotionRow3);
    Actor::s_attackMotionRow4 = newTable(kAttackMotionRow4);
    Actor::s_attackMotionRow5 = newIntArray(7);
    Actor::s_attackMotionRow6 = newIntArray(6);
    Actor::s_attackMotionRow7 = newIntArray(10);
    Actor::s_attackMotionRow8 = newIntArray(7);
    Actor::s_attackMotionRow9 = newIntArray(8);
    Actor::s_attackMotionRow10 = newTable(kAttackMotionRow10);
    Actor::s_attackMotionRow11 = newTable(kAttackMotionRow11);
    {
        Arr<Arr<int32_t>> steps = newIntArray2D(12);
        steps[0] = Actor::s_attackMotionRow0;
        steps[1] = Actor::s_attackMotionRow1;
        steps[2] = Actor::s_attackMotionRow2;
        steps[3] = Actor::s_attackMotionRow3;
        steps[4] = Actor::s_attackMotionRow4;
        steps[5] = Actor::s_attackMotionRow5;
        steps[6] = Actor::s_attackMotionRow6;
        steps[7] = Actor::s_attackMotionRow7;
        steps[8] = Actor::s_attackMotionRow8;
        steps[9] = Actor::s_attackMotionRow9;
        steps[10] = Actor::s_attackMotionRow10;
        steps[11] = Actor::s_attackMotionRow11;
        Actor::s_attackSteps = std::move(steps);
    }
    Actor::s_magicDamage = newTable(kMagicDamage);
    // 7
    Actor::s_weaponLevel = newTable(kWeaponLevelStart);
    Actor::s_upgradeTrack1 = newTable(kUpgradeTrack1Start);
    Actor::s_upgradeTrack2 = newTable(kUpgradeTrack2Start);
    Actor::s_upgradeTrack3 = newTable(kUpgradeTrack3Start);
    Actor::s_specialMoveEffectCounts = newTable(kSpecialMoveEffectCounts);
    Actor::s_magicCosts = newTable(kMagicCosts);
    Actor::s_finisherChanceByLevel = newTable(kFinisherChanceByLevel);
    Actor::s_weapon0DamageFactor = newTable(kWeapon0DamageFactor);
    Actor::s_weapon1DamageFactor = newTable(kWeapon1DamageFactor);
    // 8
    Actor::s_auraId0 = 0;
    Actor::s_auraId1 = 1;
    Actor::s_auraId2 = 2;
    Actor::s_chosenFormType = -1;
    Actor::s_healthBarOffsetY = 50;
    Actor::s_ringAngle = 0;
    Actor::s_ringAngleStep = 1;
    Actor::s_ringFormCount = 0;
    Actor::s_ringUsableCount = 0;
    Actor::s_ringSelectionSlot = 0;
    Actor::s_ringSlotAngle = 0;
    Actor::s_liftTicks = 0;
    Actor::s_swingSide = 0;
    Actor::s_ropeFree = false;
    // 9
    Actor::s_strikeBoxType3 = newTable(kStrikeBoxType3);
    Actor::s_strikeBoxType2 = newTable(kStrikeBoxType2);
    Actor::s_strikeBoxType1 = newTable(kStrikeBoxType1);
    Actor::s_strikeBoxType1Wide = newTable(kStrikeBoxType1Wide);
    Actor::s_strikeBoxType4 = newTable(kStrikeBoxType4);
    Actor::s_strikeBoxType11 = newTable(kStrikeBoxType11);
    Actor::s_strikeBoxType14 = newTable(kStrikeBoxType14);
    Actor::s_strikeBoxType90 = newTable(kStrikeBoxType90);
    Actor::s_pointResult = newIntArray(2);
    Actor::s_defeatPhase1Frames = 8;
    Actor::s_defeatPhase2Frames = 30;
    Actor::s_defeatPhase3Frames = 30;
    Actor::s_defeatRayCount = 10;
    Actor::s_eventTableA = newIntArray(10);
    Actor::s_eventTableB = newIntArray(Actor::s_defeatRayCount);
    Actor::s_beamColoursLong = newTable(kBeamColoursLong);
    Actor::s_beamColoursShort = newTable(kBeamColoursShort);
    Actor::s_rangeRemoval = false;
    // 10
    Actor::s_bossParts = newActorArray(11);
    Actor::s_pairTable = newArray<Ref<Vector>>(10);
    Actor::s_partPositionsA = newIntArray(11);
    Actor::s_partPositionsB = newIntArray(11);
    Actor::s_bossPartsB = newActorArray(11);
    Actor::s_actorStateRecords = newByteArray(220);
    Actor::s_playerRecord = newByteArray(28);
    Actor::s_bossTraps = newActorArray(7);
    Actor::s_partCooldowns = newIntArray(11);
    Actor::s_bossPartsActive = false;
    Actor::s_autoScrollSpeed = 0;
    Actor::s_type73Values = newIntArray(3);
    Actor::s_levelKind2Ready = 0;
    Actor::s_trackedActors = newActorArray(3);
    Actor::s_focusClamp = newIntArray(4);
    // 11
    Actor::s_badgeTotal = 0;
    Actor::s_badgeText = nullptr;
    Actor::s_badgeDelay = 0;
    Actor::s_badgePending = false;
    Actor::s_badgeShown = false;
    Actor::s_badgeX = 0;
    Actor::s_badgeY = 0;
    Actor::s_badgeFrame = 0;
    Actor::s_defeatModeType8 = 1;
    Actor::s_defeatModeType11 = 2;
    Actor::s_defeatModeType83 = 3;
    Actor::s_coinValues = newTable(kCoinValues);
    Actor::s_effectDamage = newTable(kEffectDamage);
    Actor::s_formOwned = newByteArray(3);
    Actor::s_formTypes = newTable(kFormTypes);
    Actor::s_formIcons = newTable(kFormIcons);
    Actor::s_formNameTexts = newTable(kFormNameTexts);
    Actor::s_playerShots = newActorArray(3);
    // 12
    Actor::s_puzzleTarget = 0;
    Actor::s_puzzleCurrent = 1;
    Actor::s_specialSignal = -1;
    Actor::s_weaponKeySwitch = -1;
    Actor::s_specialSignalTicks = 0;
    Actor::s_variantCodes = newTable(kVariantCodes);
}

void visitActorStatics(StaticVisitor& v) {
    v.visitInt({"d", "s_prevPlayerAnim"}, Actor::s_prevPlayerAnim);
    v.visitInt({"e", "s_nextComboAnim"}, Actor::s_nextComboAnim);
    v.visitRef({"E", "s_boss"}, asObject(Actor::s_boss));
    v.visitInt({"F", "s_bossStartHp"}, Actor::s_bossStartHp);
    v.visitBool({"V", "s_walkTracking"}, Actor::s_walkTracking);
    v.visitBool({"W", "s_cameraRecenter"}, Actor::s_cameraRecenter);
    v.visitInt({"X", "s_cameraRecenterCount"}, Actor::s_cameraRecenterCount);
    v.visitInt({"Y", "s_cameraNudgeMode"}, Actor::s_cameraNudgeMode);
    v.visitInt({"Z", "s_walkStartX"}, Actor::s_walkStartX);
    v.visitInt({"aa", "s_moveCurrentX"}, Actor::s_moveCurrentX);
    v.visitInt({"ab", "s_moveDistance"}, Actor::s_moveDistance);
    v.visitRef({"ah", "s_spawnRecordByUid"}, asObject(Actor::s_spawnRecordByUid));
    v.visitIntMatrix({"ai", "s_spawnRecords"}, Actor::s_spawnRecords.get());
    v.visitInt({"aj", "s_spawnRecordCount"}, Actor::s_spawnRecordCount);
    v.visitInt({"ar", "s_formSubState"}, Actor::s_formSubState);
    v.visitBool({"aE", "s_type11Stagger"}, Actor::s_type11Stagger);
    v.visitBool({"aM", "s_playerPinned"}, Actor::s_playerPinned);
    v.visitBool({"aN", "s_playerFrozen"}, Actor::s_playerFrozen);
    v.visitRef({"aO", "s_grabEffect"}, asObject(Actor::s_grabEffect));
    v.visitBool({"aP", "s_freeMode"}, Actor::s_freeMode);
    v.visitBool({"aQ", "s_slowMotion"}, Actor::s_slowMotion);
    v.visitInt({"aR", "s_slowMotionMode"}, Actor::s_slowMotionMode);
    v.visitInt({"aS", "s_slowMotionDivisor"}, Actor::s_slowMotionDivisor);
    v.visitIntArray({"ey", "s_scratchRect"}, Actor::s_scratchRect.get());
    v.visitRef({"aT", "s_playerPlatform"}, asObject(Actor::s_playerPlatform));
    v.visitRef({"aU", "s_lastCreated"}, asObject(Actor::s_lastCreated));
    v.visitObjectArray({"aV", "s_weapon0Effects"}, ObjectArrayView(Actor::s_weapon0Effects));
    v.visitInt({"aW", "s_specialMoveEffectCount"}, Actor::s_specialMoveEffectCount);
    v.visitObjectArray({"aX", "s_type90Parts"}, ObjectArrayView(Actor::s_type90Parts));
    v.visitObjectArray({"aY", "s_type100Effects"}, ObjectArrayView(Actor::s_type100Effects));
    v.visitObjectArray({"aZ", "s_type100BeamEnds"}, ObjectArrayView(Actor::s_type100BeamEnds));
    v.visitObjectArray({"ba", "s_weapon1Effects"}, ObjectArrayView(Actor::s_weapon1Effects));
    v.visitInt({"bb", "s_weaponDisplayTimer"}, Actor::s_weaponDisplayTimer);
    v.visitInt({"bc", "s_magicRegenTimer"}, Actor::s_magicRegenTimer);
    v.visitIntArray({"bd", "s_comboGround"}, Actor::s_comboGround.get());
    v.visitIntArray({"be", "s_comboAir"}, Actor::s_comboAir.get());
    v.visitIntArray({"bf", "s_comboWeapon1"}, Actor::s_comboWeapon1.get());
    v.visitIntArray({"bg", "s_type90Chain"}, Actor::s_type90Chain.get());
    v.visitIntArray({"bh", "s_type90MovesShort"}, Actor::s_type90MovesShort.get());
    v.visitIntArray({"bi", "s_type90MovesLong"}, Actor::s_type90MovesLong.get());
    v.visitBool({"bj", "s_animChainActive"}, Actor::s_animChainActive);
    v.visitInt({"bk", "s_animChainIndex"}, Actor::s_animChainIndex);
    v.visitIntArray({"bl", "s_animChain"}, Actor::s_animChain.get());
    v.visitBool({"bm", "s_scriptedMovesActive"}, Actor::s_scriptedMovesActive);
    v.visitInt({"bn", "s_scriptedMoveIndex"}, Actor::s_scriptedMoveIndex);
    v.visitIntArray({"bo", "s_scriptedMoves"}, Actor::s_scriptedMoves.get());
    v.visitInt({"bp", "s_scriptedMoveTimer"}, Actor::s_scriptedMoveTimer);
    v.visitBool({"bq", "s_scriptedMoveFlag"}, Actor::s_scriptedMoveFlag);
    v.visitBool({"br", "s_playerControlOff"}, Actor::s_playerControlOff);
    v.visitByteArray({"bs", "s_typeSprite"}, Actor::s_typeSprite.get());
    v.visitRef({"bt", "s_graphics"}, asObject(Actor::s_graphics));
    v.visitBool({"bu", "s_shownText56"}, Actor::s_shownText56);
    v.visitBool({"bv", "s_shownText58"}, Actor::s_shownText58);
    v.visitBool({"bw", "s_shownText59"}, Actor::s_shownText59);
    v.visitBool({"bx", "s_savedFlag784"}, Actor::s_savedFlag784);
    v.visitBool({"by", "s_shownText64"}, Actor::s_shownText64);
    v.visitBool({"bz", "s_shownText66"}, Actor::s_shownText66);
    v.visitBool({"bA", "s_shownText65"}, Actor::s_shownText65);
    v.visitBool({"bB", "s_secondWeaponOwned"}, Actor::s_secondWeaponOwned);
    v.visitBool({"bC", "s_shownText69"}, Actor::s_shownText69);
    v.visitBool({"bD", "s_magicRegenOwned"}, Actor::s_magicRegenOwned);
    v.visitInt({"bE", "s_pointsShown"}, Actor::s_pointsShown);
    v.visitBool({"bF", "s_shownText68"}, Actor::s_shownText68);
    v.visitShortArray({"bG", "s_savedTrackedIds"}, Actor::s_savedTrackedIds.get());
    v.visitByteArray({"bH", "s_actorSnapshots"}, Actor::s_actorSnapshots.get());
    v.visitInt({"bI", "s_slowMotionPhase"}, Actor::s_slowMotionPhase);
    v.visitInt({"bJ", "s_lastMoveX"}, Actor::s_lastMoveX);
    v.visitBool({"ez", "s_altHurtAnim"}, Actor::s_altHurtAnim);
    v.visitInt({"bK", "s_ceilingTile"}, Actor::s_ceilingTile);
    v.visitBool({"bM", "s_autoScrollOn"}, Actor::s_autoScrollOn);
    v.visitInt({"eO", "s_hitInvulnerabilityMs"}, Actor::s_hitInvulnerabilityMs);
    v.visitInt({"bO", "s_playerInvulnerableTimer"}, Actor::s_playerInvulnerableTimer);
    v.visitBool({"bP", "s_contactFlag"}, Actor::s_contactFlag);
    v.visitInt({"eP", "s_fallStartY"}, Actor::s_fallStartY);
    v.visitInt({"eQ", "s_fallTicks"}, Actor::s_fallTicks);
    v.visitInt({"eR", "s_runTicks"}, Actor::s_runTicks);
    v.visitBool({"eS", "s_jumpAllowed"}, Actor::s_jumpAllowed);
    v.visitBool({"eT", "s_jumpMomentum"}, Actor::s_jumpMomentum);
    v.visitBool({"eU", "s_attackAllowed"}, Actor::s_attackAllowed);
    v.visitBool({"bQ", "s_shortJump"}, Actor::s_shortJump);
    v.visitInt({"eV", "s_attackCooldown"}, Actor::s_attackCooldown);
    v.visitBool({"eW", "s_doubleJumpReady"}, Actor::s_doubleJumpReady);
    v.visitBool({"bR", "s_freeModeOption"}, Actor::s_freeModeOption);
    v.visitBool({"bS", "s_freeModeAux"}, Actor::s_freeModeAux);
    v.visitBool({"bT", "s_sideContact"}, Actor::s_sideContact);
    v.visitIntArray({"bU", "s_attackMotionRow0"}, Actor::s_attackMotionRow0.get());
    v.visitIntArray({"bV", "s_attackMotionRow1"}, Actor::s_attackMotionRow1.get());
    v.visitIntArray({"bW", "s_attackMotionRow2"}, Actor::s_attackMotionRow2.get());
    v.visitIntArray({"bX", "s_attackMotionRow3"}, Actor::s_attackMotionRow3.get());
    v.visitIntArray({"bY", "s_attackMotionRow4"}, Actor::s_attackMotionRow4.get());
    v.visitIntArray({"bZ", "s_attackMotionRow5"}, Actor::s_attackMotionRow5.get());
    v.visitIntArray({"ca", "s_attackMotionRow6"}, Actor::s_attackMotionRow6.get());
    v.visitIntArray({"cb", "s_attackMotionRow7"}, Actor::s_attackMotionRow7.get());
    v.visitIntArray({"cc", "s_attackMotionRow8"}, Actor::s_attackMotionRow8.get());
    v.visitIntArray({"cd", "s_attackMotionRow9"}, Actor::s_attackMotionRow9.get());
    v.visitIntArray({"ce", "s_attackMotionRow10"}, Actor::s_attackMotionRow10.get());
    v.visitIntArray({"cf", "s_attackMotionRow11"}, Actor::s_attackMotionRow11.get());
    v.visitIntMatrix({"cg", "s_attackSteps"}, Actor::s_attackSteps.get());
    v.visitInt({"ch", "s_currentWeapon"}, Actor::s_currentWeapon);
    v.visitIntArray({"ci", "s_magicDamage"}, Actor::s_magicDamage.get());
    v.visitIntArray({"cj", "s_weaponLevel"}, Actor::s_weaponLevel.get());
    v.visitIntArray({"ck", "s_upgradeTrack1"}, Actor::s_upgradeTrack1.get());
    v.visitIntArray({"cl", "s_upgradeTrack2"}, Actor::s_upgradeTrack2.get());
    v.visitIntArray({"cm", "s_upgradeTrack3"}, Actor::s_upgradeTrack3.get());
    v.visitIntArray({"cn", "s_specialMoveEffectCounts"}, Actor::s_specialMoveEffectCounts.get());
    v.visitIntArray({"co", "s_magicCosts"}, Actor::s_magicCosts.get());
    v.visitIntArray({"cp", "s_finisherChanceByLevel"}, Actor::s_finisherChanceByLevel.get());
    v.visitIntArray({"cq", "s_weapon0DamageFactor"}, Actor::s_weapon0DamageFactor.get());
    v.visitIntArray({"cr", "s_weapon1DamageFactor"}, Actor::s_weapon1DamageFactor.get());
    v.visitInt({"cs", "s_auraId0"}, Actor::s_auraId0);
    v.visitInt({"ct", "s_auraId1"}, Actor::s_auraId1);
    v.visitInt({"cu", "s_auraId2"}, Actor::s_auraId2);
    v.visitInt({"cv", "s_chosenFormType"}, Actor::s_chosenFormType);
    v.visitInt({"cw", "s_healthBarOffsetY"}, Actor::s_healthBarOffsetY);
    v.visitInt({"cx", "s_ringSelection"}, Actor::s_ringSelection);
    v.visitInt({"cy", "s_ringAngle"}, Actor::s_ringAngle);
    v.visitInt({"cz", "s_ringAngleStep"}, Actor::s_ringAngleStep);
    v.visitInt({"cA", "s_ringFormCount"}, Actor::s_ringFormCount);
    v.visitInt({"cB", "s_ringUsableCount"}, Actor::s_ringUsableCount);
    v.visitInt({"cC", "s_ringSelectionSlot"}, Actor::s_ringSelectionSlot);
    v.visitInt({"cD", "s_ringSlotAngle"}, Actor::s_ringSlotAngle);
    v.visitInt({"cE", "s_liftTicks"}, Actor::s_liftTicks);
    v.visitInt({"cF", "s_swingAngle"}, Actor::s_swingAngle);
    v.visitInt({"cG", "s_swingSpeed"}, Actor::s_swingSpeed);
    v.visitInt({"cH", "s_swingSide"}, Actor::s_swingSide);
    v.visitBool({"cK", "s_ropeFree"}, Actor::s_ropeFree);
    v.visitInt({"cL", "s_grabStruggle"}, Actor::s_grabStruggle);
    v.visitIntArray({"cM", "s_strikeBoxType3"}, Actor::s_strikeBoxType3.get());
    v.visitIntArray({"cN", "s_strikeBoxType2"}, Actor::s_strikeBoxType2.get());
    v.visitIntArray({"cO", "s_strikeBoxType1"}, Actor::s_strikeBoxType1.get());
    v.visitIntArray({"cP", "s_strikeBoxType1Wide"}, Actor::s_strikeBoxType1Wide.get());
    v.visitIntArray({"cQ", "s_strikeBoxType4"}, Actor::s_strikeBoxType4.get());
    v.visitIntArray({"cR", "s_strikeBoxType11"}, Actor::s_strikeBoxType11.get());
    v.visitIntArray({"cS", "s_strikeBoxType14"}, Actor::s_strikeBoxType14.get());
    v.visitIntArray({"cT", "s_strikeBoxType90"}, Actor::s_strikeBoxType90.get());
    v.visitIntArray({"cU", "s_pointResult"}, Actor::s_pointResult.get());
    v.visitInt({"cV", "s_type8LeftX"}, Actor::s_type8LeftX);
    v.visitInt({"cW", "s_type8MidX"}, Actor::s_type8MidX);
    v.visitInt({"cX", "s_type8RightX"}, Actor::s_type8RightX);
    v.visitInt({"cY", "s_defeatPhase1Frames"}, Actor::s_defeatPhase1Frames);
    v.visitInt({"cZ", "s_defeatPhase2Frames"}, Actor::s_defeatPhase2Frames);
    v.visitInt({"da", "s_defeatPhase3Frames"}, Actor::s_defeatPhase3Frames);
    v.visitInt({"db", "s_defeatRayCount"}, Actor::s_defeatRayCount);
    v.visitIntArray({"dc", "s_eventTableA"}, Actor::s_eventTableA.get());
    v.visitIntArray({"dd", "s_eventTableB"}, Actor::s_eventTableB.get());
    v.visitIntArray({"eY", "s_beamColoursLong"}, Actor::s_beamColoursLong.get());
    v.visitIntArray({"eZ", "s_beamColoursShort"}, Actor::s_beamColoursShort.get());
    v.visitBool({"de", "s_type11PhaseChange"}, Actor::s_type11PhaseChange);
    v.visitBool({"df", "s_type11Guard"}, Actor::s_type11Guard);
    v.visitInt({"dg", "s_type11Phase"}, Actor::s_type11Phase);
    v.visitInt({"dh", "s_type11PhaseStart"}, Actor::s_type11PhaseStart);
    v.visitBool({"di", "s_type11HitPlayer"}, Actor::s_type11HitPlayer);
    v.visitInt({"dj", "s_type11Timer"}, Actor::s_type11Timer);
    v.visitRef({"dk", "s_type11Thrown"}, asObject(Actor::s_type11Thrown));
    v.visitInt({"dl", "s_type11DropTimer"}, Actor::s_type11DropTimer);
    v.visitBool({"dm", "s_type11SlideUsed"}, Actor::s_type11SlideUsed);
    v.visitInt({"dn", "s_type11NextAttack"}, Actor::s_type11NextAttack);
    v.visitBool({"do_", "s_rangeRemoval"}, Actor::s_rangeRemoval);
    v.visitObjectArray({"dp", "s_bossParts"}, ObjectArrayView(Actor::s_bossParts));
    v.visitObjectArray({"dq", "s_pairTable"}, ObjectArrayView(Actor::s_pairTable));
    v.visitIntArray({"dr", "s_partPositionsA"}, Actor::s_partPositionsA.get());
    v.visitIntArray({"ds", "s_partPositionsB"}, Actor::s_partPositionsB.get());
    v.visitObjectArray({"fa", "s_bossPartsB"}, ObjectArrayView(Actor::s_bossPartsB));
    v.visitInt({"dt", "s_checkpointId0"}, Actor::s_checkpointId0);
    v.visitInt({"du", "s_checkpointId1"}, Actor::s_checkpointId1);
    v.visitInt({"dv", "s_checkpointId2"}, Actor::s_checkpointId2);
    v.visitInt({"dw", "s_checkpointVariant"}, Actor::s_checkpointVariant);
    v.visitByteArray({"dx", "s_actorStateRecords"}, Actor::s_actorStateRecords.get());
    v.visitByteArray({"dy", "s_playerRecord"}, Actor::s_playerRecord.get());
    v.visitObjectArray({"fb", "s_bossTraps"}, ObjectArrayView(Actor::s_bossTraps));
    v.visitIntArray({"fc", "s_partCooldowns"}, Actor::s_partCooldowns.get());
    v.visitInt({"dz", "s_orbitCentreX"}, Actor::s_orbitCentreX);
    v.visitInt({"dA", "s_orbitCentreY"}, Actor::s_orbitCentreY);
    v.visitInt({"dB", "s_orbitRadius"}, Actor::s_orbitRadius);
    v.visitInt({"dC", "s_orbitSpeed"}, Actor::s_orbitSpeed);
    v.visitInt({"dD", "s_orbitAngle"}, Actor::s_orbitAngle);
    v.visitBool({"dE", "s_orbitClockwise"}, Actor::s_orbitClockwise);
    v.visitBool({"dF", "s_nextTurnIncreasing"}, Actor::s_nextTurnIncreasing);
    v.visitInt({"dG", "s_steerAngle"}, Actor::s_steerAngle);
    v.visitInt({"fd", "s_crusherRestY"}, Actor::s_crusherRestY);
    v.visitInt({"fe", "s_type83DebrisX"}, Actor::s_type83DebrisX);
    v.visitInt({"ff", "s_playerThird"}, Actor::s_playerThird);
    v.visitInt({"dH", "s_arenaTop"}, Actor::s_arenaTop);
    v.visitInt({"dI", "s_arenaBottom"}, Actor::s_arenaBottom);
    v.visitInt({"dJ", "s_arenaLeft"}, Actor::s_arenaLeft);
    v.visitInt({"dK", "s_arenaRight"}, Actor::s_arenaRight);
    v.visitRef({"dL", "s_arenaARegion"}, asObject(Actor::s_arenaARegion));
    v.visitRef({"dM", "s_arenaBRegion"}, asObject(Actor::s_arenaBRegion));
    v.visitBool({"fg", "s_bossPartsActive"}, Actor::s_bossPartsActive);
    v.visitInt({"fh", "s_arenaTopShifted"}, Actor::s_arenaTopShifted);
    v.visitInt({"fi", "s_arenaBottomShifted"}, Actor::s_arenaBottomShifted);
    v.visitInt({"fj", "s_arenaLeftShifted"}, Actor::s_arenaLeftShifted);
    v.visitInt({"fk", "s_arenaRightShifted"}, Actor::s_arenaRightShifted);
    v.visitInt({"fl", "s_type83StartY"}, Actor::s_type83StartY);
    v.visitInt({"fm", "s_arenaDiveY"}, Actor::s_arenaDiveY);
    v.visitInt({"fn", "s_arenaBDiveY"}, Actor::s_arenaBDiveY);
    v.visitInt({"dN", "s_bossResistWeapon"}, Actor::s_bossResistWeapon);
    v.visitInt({"fo", "s_bossHpReference"}, Actor::s_bossHpReference);
    v.visitInt({"dO", "s_arenaShiftX"}, Actor::s_arenaShiftX);
    v.visitInt({"dP", "s_arenaShiftY"}, Actor::s_arenaShiftY);
    v.visitInt({"fp", "s_debrisTimer"}, Actor::s_debrisTimer);
    v.visitInt({"fq", "s_debrisShakeTimer"}, Actor::s_debrisShakeTimer);
    v.visitInt({"fr", "s_orbitAngleNorm"}, Actor::s_orbitAngleNorm);
    v.visitInt({"fs", "s_autoScrollSpeed"}, Actor::s_autoScrollSpeed);
    v.visitIntArray({"dQ", "s_type73Values"}, Actor::s_type73Values.get());
    v.visitInt({"dR", "s_levelKind2VyOffset"}, Actor::s_levelKind2VyOffset);
    v.visitInt({"dS", "s_levelKind2Ready"}, Actor::s_levelKind2Ready);
    v.visitInt({"dT", "s_trackedStepCount"}, Actor::s_trackedStepCount);
    v.visitObjectArray({"dU", "s_trackedActors"}, ObjectArrayView(Actor::s_trackedActors));
    v.visitIntArray({"dV", "s_focusClamp"}, Actor::s_focusClamp.get());
    v.visitInt({"dW", "s_badgeTotal"}, Actor::s_badgeTotal);
    v.visitString({"dX", "s_badgeText"}, Actor::s_badgeText.get());
    v.visitInt({"dY", "s_badgeDelay"}, Actor::s_badgeDelay);
    v.visitBool({"dZ", "s_badgePending"}, Actor::s_badgePending);
    v.visitBool({"ea", "s_badgeShown"}, Actor::s_badgeShown);
    v.visitInt({"eb", "s_badgeX"}, Actor::s_badgeX);
    v.visitInt({"ec", "s_badgeY"}, Actor::s_badgeY);
    v.visitInt({"ed", "s_badgeFrame"}, Actor::s_badgeFrame);
    v.visitInt({"ee", "s_defeatModeType8"}, Actor::s_defeatModeType8);
    v.visitInt({"ef", "s_defeatModeType11"}, Actor::s_defeatModeType11);
    v.visitInt({"eg", "s_defeatModeType83"}, Actor::s_defeatModeType83);
    v.visitIntArray({"eh", "s_coinValues"}, Actor::s_coinValues.get());
    v.visitIntArray({"ei", "s_effectDamage"}, Actor::s_effectDamage.get());
    v.visitByteArray({"ej", "s_formOwned"}, Actor::s_formOwned.get());
    v.visitByteArray({"ek", "s_formTypes"}, Actor::s_formTypes.get());
    v.visitByteArray({"el", "s_formIcons"}, Actor::s_formIcons.get());
    v.visitIntArray({"em", "s_formNameTexts"}, Actor::s_formNameTexts.get());
    v.visitBool({"en", "s_farLayerOn"}, Actor::s_farLayerOn);
    v.visitInt({"eo", "s_farLayerScroll"}, Actor::s_farLayerScroll);
    v.visitRef({"ep", "s_cinematicUpdateActor"}, asObject(Actor::s_cinematicUpdateActor));
    v.visitInt({"eq", "s_playerShotsLeft"}, Actor::s_playerShotsLeft);
    v.visitObjectArray({"er", "s_playerShots"}, ObjectArrayView(Actor::s_playerShots));
    v.visitInt({"es", "s_puzzleTarget"}, Actor::s_puzzleTarget);
    v.visitInt({"et", "s_puzzleCurrent"}, Actor::s_puzzleCurrent);
    v.visitInt({"eu", "s_specialSignal"}, Actor::s_specialSignal);
    v.visitInt({"ev", "s_weaponKeySwitch"}, Actor::s_weaponKeySwitch);
    v.visitInt({"ew", "s_specialSignalTicks"}, Actor::s_specialSignalTicks);
    v.visitIntArray({"ex", "s_variantCodes"}, Actor::s_variantCodes.get());
}

}  // namespace dkv
