// The Game class and its statics: all state of the running game (frame
// timing, key masks, camera, level, actor tables, screens, cinematics,
// progress record, sound) lives in static fields of Game, declared here in
// their fixed declaration order; the trailing comment of each is its dump key.
// The Game object itself has no fields.
//
// initGameStatics() gives them their start values and builds the constant
// tables; visitGameStatics() walks all of them in declaration order.
//
// References to FrameSheet, Graphics, the pack stream and the sound
// player are held as Ref<Object> for now (cast with dkv::cast<T>); they take
// their own classes' types as those classes join the tree. Arrays that hold
// actors are Actor[] in code and Object[] in the walk.
#pragma once

#include <cstdint>

#include "game/flow/static_visitor.h"
#include "runtime/array.h"
#include "runtime/midp/canvas.h"
#include "runtime/object.h"
#include "runtime/string.h"

namespace dkv {

class Actor;
class Image;
class Random;

class Graphics;

// The game's one Canvas. It has no instance fields; the operations are
// defined in game_canvas.cpp, game_input.cpp and game_states.cpp.
class Game : public Canvas {
public:
    Game();
    ~Game() override;

    // ---- Canvas operations -----------------------------------------------
    void paint(const Ref<Graphics>& g) override;
    void keyPressed(int32_t keyCode) override;
    void keyReleased(int32_t keyCode) override;
    void keyRepeated(int32_t keyCode) override;
    void pointerPressed(int32_t x, int32_t y) override;
    void pointerReleased(int32_t x, int32_t y) override;
    void pointerDragged(int32_t x, int32_t y) override;
    void hideNotify() override;
    void showNotify() override;
    void sizeChanged(int32_t width, int32_t height) override;

    // ---- Game's own operations -------------------------------------------
    virtual void handleSoftkeyTouch();
    virtual void clearPointer();
    virtual void processPointer();
    virtual void run();
    virtual void resumeGame();
    virtual void pauseGame();

    // Number of statics walked by visitGameStatics.
    static constexpr int kStaticCount = 356;

    static Ref<Object> s_font;  // a
    static Ref<Object> s_tilesetSheet;  // eA
    static Ref<Object> s_farLayerSheet;  // eB
    static Ref<Object> s_bottomLayerSheet;  // eC
    static Ref<Object> s_upperLayerSheet;  // eD
    static Arr<Ref<Object>> s_frameSheets;  // b
    static Ref<Image> s_titleModuleImage;  // eE
    static Ref<Image> s_titleImage;  // eF
    static Ref<Image> s_newImage;  // eG
    static Ref<Random> random;  // random
    static Ref<Object> graphics;  // graphics
    static bool paintComplete;  // paintComplete
    static int32_t s_frameSteps;  // f
    static int32_t s_frameScale;  // g
    static int32_t s_frameMs;  // h
    static Arr<int32_t> s_tintPixels;  // i
    static Ref<Image> s_tintImage;  // j
    static int64_t lastPaintMs;  // lastPaintMs
    static bool s_resumeRequested;  // l
    static int32_t s_pointerX;  // m
    static int32_t s_pointerY;  // n
    static int32_t s_lastKeyCode;  // o
    static bool s_interactionInReach;  // p
    static Arr<int32_t> s_upgradeColors;  // q
    static Arr<int32_t> s_upgradeDiamond;  // r
    static Arr<int32_t> s_upgradePieceSlots;  // s
    static bool s_hudSliding;  // t
    static int32_t s_hudOffsetY;  // u
    static int32_t s_hudIdleMs;  // v
    static int32_t s_barTickSpacing;  // w
    static int32_t health;  // health
    static int32_t maxHealth;  // maxHealth
    static int32_t s_healthPieces;  // z
    static int32_t magic;  // magic
    static int32_t maxMagic;  // maxMagic
    static int32_t s_magicPieces;  // C
    static int32_t s_points;  // D
    static int64_t s_noMagicMs;  // E
    static int32_t s_upgradeScreenFrame;  // eH
    static int32_t s_upgradeScreenKind;  // eI
    static bool s_upgradeApplied;  // eJ
    static int32_t s_transitionStep;  // eK
    static int32_t s_transitionPhase;  // eL
    static int32_t s_transitionOffset;  // eM
    static int32_t state;  // state
    static int32_t previousState;  // previousState
    static Arr<int32_t> s_level9QuietZone;  // H
    static int32_t stateFrame;  // stateFrame
    static int64_t s_runFrameCostMs;  // J
    static int64_t s_runFrameStartMs;  // K
    static int64_t s_runLastFrameMs;  // L
    static int32_t frameDeltaMs;  // frameDeltaMs
    static bool s_censored;  // N
    static bool suspended;  // suspended
    static int32_t s_beamFrame;  // P
    static int32_t s_beamX;  // Q
    static int32_t s_beamY;  // R
    static int32_t s_ringCenterX;  // S
    static int32_t s_ringCenterY;  // T
    static int32_t s_effectCounter;  // U
    static Arr<int32_t> s_beamEdgeColors;  // V
    static Arr<int32_t> s_beamCoreColors;  // W
    static int32_t s_dialogFrame;  // X
    static int32_t s_fadeFrame;  // Y
    static Arr<int32_t> s_ringColors;  // Z
    static int32_t cameraX;  // cameraX
    static int32_t cameraY;  // cameraY
    static int32_t s_cameraTargetX;  // ac
    static int32_t s_cameraTargetY;  // ad
    static int32_t s_cameraStepX;  // ae
    static int32_t s_cameraStepY;  // af
    static int32_t regionLeft;  // regionLeft
    static int32_t regionRight;  // regionRight
    static int32_t s_cameraZoneTop;  // ai
    static int32_t s_cameraZoneBottom;  // aj
    static int32_t s_cameraLastRate;  // ak
    static int32_t s_cameraLockMode;  // al
    static int32_t s_airFollowMode;  // am
    static int32_t s_prevAirFollowMode;  // an
    static bool s_cameraFrozen;  // ao
    static Arr<int32_t> viewBounds;  // viewBounds
    static bool s_cameraLock;  // aq
    static bool s_viewOutsideZone;  // ar
    static bool s_viewLeftOfZone;  // as
    static bool s_viewRightOfZone;  // at
    static bool s_viewAboveZone;  // au
    static bool s_viewBelowZone;  // av
    static bool s_zoneEntryPlaced;  // aw
    static bool s_focusChanged;  // ax
    static bool s_scrollZoneActive;  // ay
    static int32_t s_cameraMode;  // az
    static bool s_cameraModeLatch;  // aA
    static int32_t s_cameraZoneId;  // aB
    static int32_t s_crusherOffsetY;  // aC
    static bool s_cameraFollowY;  // aD
    static int32_t s_cameraAnchorY;  // aE
    static int32_t s_verticalFollowMode;  // aF
    static int32_t s_cameraSnap;  // aG
    static int32_t s_cameraEase;  // aH
    static Arr<int32_t> s_cameraPanSteps;  // aI
    static Ref<Actor> s_focusActor;  // aJ
    static Ref<Actor> s_previousFocusActor;  // aK
    static Arr<int32_t> s_collisionUndo;  // aL
    static int32_t s_collisionUndoCount;  // aM
    static int32_t s_shakeY;  // aN
    static int32_t s_shakeX;  // aO
    static bool s_confirmOpen;  // eN
    static bool s_softkeysOverMenuBar;  // eO
    static Ref<Image> s_logoImage;  // eP
    static Ref<Object> s_titleSheet;  // eQ
    static bool s_rightSoftkeyDone;  // aP
    static bool s_leftSoftkeyDone;  // aQ
    static bool s_rightSoftkeyAnim;  // aR
    static bool s_leftSoftkeyAnim;  // aS
    static bool s_holdConfirmed;  // aT
    static int32_t s_confirmKind;  // aU
    static int32_t s_investWeapon;  // aV
    static int32_t s_investRow;  // aW
    static int32_t s_menuFrame;  // aX
    static Arr<int32_t> s_investedPoints;  // aY
    static int32_t s_investPayStep;  // aZ
    static Arr<int32_t> s_upgradeCosts;  // ba
    static bool s_investMessageOpen;  // bb
    static Arr<int32_t> s_upgradeBarGreys;  // bc
    static Arr<int32_t> s_upgradeBarPurples;  // bd
    static bool s_investAtLevelEnd;  // eR
    static Arr<int32_t> s_levelKinds;  // be
    static int32_t levelIndex;  // levelIndex
    static int32_t maxUnlockedLevel;  // maxUnlockedLevel
    static bool s_levelFinished;  // bh
    static bool s_overlayState;  // bi
    static Arr<int32_t> s_levelParticles;  // bj
    static Arr<int32_t> s_ambientParticles;  // bk
    static bool s_hudKeyAnimActive;  // bl
    static int8_t s_hudKeyAnimKind;  // bm
    static bool s_hudKeysReady;  // bn
    static int32_t s_focusParam;  // bo
    static Arr<int32_t> s_loadingBarColors;  // bp
    static int32_t s_loadingTipIndex;  // eS
    static bool s_levelLoaded;  // bq
    static int32_t s_letterboxTarget;  // br
    static int32_t s_letterboxHeight;  // bs
    static int32_t s_letterboxRepaint;  // bt
    static bool s_hudRefresh;  // bu
    static bool s_drawListHasFront;  // bv
    static bool s_frontLayerActive;  // bw
    static bool modalActive;  // modalActive
    static int32_t s_beamKind;  // by
    static Ref<String> dialogText;  // dialogText
    static Ref<String> s_speakerName;  // bA
    static int32_t s_messageTextY;  // bB
    static int32_t s_dialogAnchorX;  // bC
    static int32_t s_dialogAnchorY;  // bD
    static int32_t s_messageBoxHeight;  // bE
    static int32_t s_speakerIndex;  // bF
    static int32_t s_dialogStyle;  // bG
    static int32_t s_dialogFirstLine;  // bH
    static int32_t s_dialogLinesLeft;  // bI
    static int32_t s_modalType;  // bJ
    static Ref<Actor> s_modalActor;  // bK
    static Arr<int32_t> s_shadeRectFlags;  // bL
    static Arr<int32_t> s_shadeRects;  // bM
    static int32_t s_shadeRectCount;  // bN
    static Arr<int32_t> s_actorMemory;  // bO
    static int32_t s_drawListCount;  // bP
    static Arr<Ref<Actor>> s_drawList;  // bQ
    static Arr<int32_t> s_barColors;  // bR
    static Arr<int32_t> s_bossBarColorsA;  // bS
    static Arr<int32_t> s_bossBarColorsB;  // bT
    static Arr<int32_t> s_bossBarColorsC;  // bU
    static Arr<int32_t> s_boltSegmentLengths;  // eT
    static Arr<int32_t> s_boltColors;  // eU
    static Ref<Image> s_tilesetImage;  // eV
    static Arr<int8_t> s_levelSheetEntries;  // bV
    static Arr<int8_t> s_levelSheetPalettes;  // bW
    static Ref<Image> s_tileCacheImage;  // eW
    static Ref<Object> s_tileCacheGraphics;  // eX
    static bool s_tileCacheDirty;  // eY
    static int32_t s_tileCacheFirstCol;  // eZ
    static int32_t s_tileCacheFirstRow;  // fa
    static int32_t s_tileCacheLastCol;  // fb
    static int32_t s_tileCacheLastRow;  // fc
    static Ref<Actor> player;  // player
    static Ref<Actor> s_auraActor;  // bY
    static Ref<Actor> s_specialActor1;  // bZ
    static Ref<Actor> s_specialActor2;  // ca
    static Ref<Actor> s_companion;  // cb
    static int32_t s_actorCapacity;  // cc
    static int32_t s_paintListCapacity;  // cd
    static int32_t s_updateListCapacity;  // ce
    static Arr<Ref<Actor>> actors;  // actors
    static int32_t actorCount;  // actorCount
    static Arr<Ref<Actor>> s_paintList;  // ch
    static int32_t s_paintListCount;  // ci
    static Arr<Ref<Actor>> s_updateList;  // cj
    static int32_t s_updateListCount;  // ck
    static Arr<int32_t> s_freeActorSlots;  // cl
    static int32_t s_freeActorSlotCount;  // cm
    static int32_t s_cineActorCapacity;  // cn
    static Arr<Ref<Actor>> s_cineActors;  // co
    static int32_t s_cine_actors_num;  // cp
    static Arr<int8_t> s_objectStates;  // cq
    static Arr<int16_t> s_objectRecord;  // cr
    static Arr<int8_t> s_objectList;  // cs
    static Arr<Ref<String>> s_levelPackNames;  // fd
    static Arr<int32_t> s_spriteNeeded;  // fe
    static Arr<Arr<int16_t>> s_killedLists;  // ct
    static Arr<int16_t> s_levelKilledIds;  // cu
    static int32_t s_killedCount;  // cv
    static Arr<int16_t> s_killedCounts;  // cw
    static bool s_continueFromSave;  // ff
    static bool s_skipPlayerRestore;  // cx
    static bool s_forceLevelMusic;  // fg
    static int32_t s_mapWidth;  // cy
    static int32_t s_mapHeight;  // cz
    static int32_t levelPixelWidth;  // levelPixelWidth
    static int32_t s_levelPixelHeight;  // cB
    static Arr<int8_t> s_farLayerTiles;  // fh
    static Arr<int8_t> s_farLayerFlips;  // fi
    static Arr<int8_t> s_collisionMap;  // fj
    static Arr<int8_t> s_backLayerTiles;  // fk
    static Arr<int8_t> s_backLayerFlips;  // fl
    static Arr<int8_t> s_bottomLayerTiles;  // fm
    static Arr<int8_t> s_bottomLayerFlips;  // fn
    static Arr<int8_t> s_upperLayerTiles;  // fo
    static Arr<int8_t> s_upperLayerFlips;  // fp
    static int32_t s_backLayerWidth;  // cC
    static int32_t s_farLayerWidth;  // cD
    static int32_t s_backLayerHeight;  // cE
    static int32_t s_farLayerHeight;  // cF
    static Arr<Ref<String>> s_tilesetPackNames;  // fq
    static Arr<int32_t> s_sineTable;  // cG
    static Arr<Arr<int32_t>> s_intTables;  // cH
    static Arr<Arr<Ref<String>>> s_texts;  // fr
    static Arr<int32_t> s_softkeyTextIds;  // cI
    static Ref<String> s_packName;  // fs
    static Ref<Object> s_packStream;  // ft
    static int32_t s_packPosition;  // fu
    static int16_t s_packEntryCount;  // fv
    static Arr<int32_t> s_packOffsets;  // fw
    static int16_t s_packSubFileCount;  // fx
    static Arr<int16_t> s_packSubFileFirst;  // fy
    static int32_t s_packSubFile;  // fz
    static Arr<int8_t> s_skipBuffer;  // fA
    static Arr<int8_t> s_lzmaInput;  // cJ
    static int32_t s_lzmaInLength;  // cK
    static int64_t s_lzmaRange;  // cL
    static int64_t s_lzmaCode;  // cM
    static Arr<int8_t> s_lzmaOutput;  // cN
    static int32_t s_lzmaInPos;  // cO
    static Arr<int16_t> s_lzmaProbs;  // fB
    static int32_t s_menuId;  // fC
    static int32_t s_menuSelection;  // cP
    static Arr<Arr<int8_t>> s_menus;  // fD
    static int32_t s_menuCursorY;  // cQ
    static bool s_selectAnim;  // cR
    static bool s_selectDone;  // cS
    static bool s_uiAnimIdle;  // cT
    static int32_t s_arrowFrame;  // cU
    static Arr<Arr<Arr<int8_t>>> s_cinematicTracks;  // cV
    static Arr<int16_t> s_cinematicIds;  // cW
    static Arr<int16_t> s_cinematicFrames;  // cX
    static Arr<Arr<int32_t>> s_cinematicCursors;  // cY
    static bool s_cinematicWaitsForDialog;  // cZ
    static bool s_cinematicSkipRequested;  // da
    static bool s_cinematicSkipAllowed;  // db
    static bool s_beamActive;  // dc
    static int32_t s_beamMode;  // dd
    static int32_t s_beamParam;  // de
    static int32_t s_bgCinematicCount;  // df
    static Arr<int32_t> s_bgCinematics;  // dg
    static Arr<int8_t> s_bgCinematicModes;  // dh
    static bool s_hudVisible;  // di
    static Arr<int32_t> s_cineArgSizes;  // dj
    static int32_t s_qteKeyIndex;  // dk
    static bool s_qteArmed;  // dl
    static bool s_qteSucceeded;  // dm
    static int32_t s_qteSuccessCinematic;  // dn
    static int32_t s_qteFailureCinematic;  // do_
    static Arr<int32_t> s_qteKeys;  // dp
    static Arr<int32_t> s_cineRandomTable;  // dq
    static bool s_cinematicForceEnd;  // dr
    static int32_t s_saveRecordLength;  // ds
    static Arr<int8_t> s_saveRecord;  // dt
    static bool saveLoaded;  // saveLoaded
    static int32_t s_spareInt;  // dv
    static int32_t s_keysPressed;  // dw
    static int32_t s_pendingPresses;  // dx
    static int32_t s_keysDown;  // dy
    static int32_t s_keysHeld;  // dz
    static int32_t s_heldFrames;  // dA
    static int32_t s_keysReleased;  // dB
    static int32_t s_pendingReleases;  // dC
    static int32_t s_lastPressedMask;  // dD
    static int32_t s_framesSincePress;  // dE
    static int32_t s_hiddenProgress;  // dF
    static bool s_hiddenMode;  // dG
    static Arr<int32_t> s_hiddenSequence;  // dH
    static Arr<int16_t> s_particleX;  // dI
    static Arr<int8_t> s_particleColor;  // dJ
    static Arr<int8_t> s_particleAnim;  // dK
    static Arr<int8_t> s_particleSpare;  // dL
    static Arr<int16_t> s_particleY;  // dM
    static Arr<int8_t> s_particleVy;  // dN
    static Arr<int8_t> s_particleVx;  // dO
    static Arr<int8_t> s_particleAltVx;  // dP
    static bool s_particlesInitialised;  // dQ
    static int32_t s_rainDropCount;  // dR
    static bool s_focusZoneParticles;  // dS
    static bool s_flashActive;  // dT
    static int32_t s_flashFrame;  // dU
    static bool s_flashSingle;  // dV
    static Arr<int32_t> s_flashColors;  // dW
    static Arr<int32_t> s_rainColors;  // dX
    static int32_t s_auraWidth;  // dY
    static int32_t s_auraHeight;  // dZ
    static int32_t s_auraAngleA;  // ea
    static int32_t s_auraAngleB;  // eb
    static Arr<int32_t> s_auraColors;  // ec
    static int32_t s_backdropScroll;  // ed
    static int32_t s_mapPhase;  // ee
    static int32_t s_mapLoadStep;  // ef
    static int32_t s_savedMaxUnlockedLevel;  // fE
    static bool s_allNodesOpen;  // fF
    static int32_t s_mapArea;  // eg
    static Arr<int32_t> s_mapAreaFirstLevel;  // eh
    static int32_t s_mapSelectedLevel;  // ei
    static Arr<int8_t> s_mapCursorPoints;  // ej
    static Arr<Arr<int8_t>> s_mapPaths;  // ek
    static Arr<Arr<int8_t>> s_mapPoints;  // fG
    static int32_t s_markerPos;  // fH
    static int32_t s_markerTarget;  // fI
    static int32_t s_markerStage;  // fJ
    static bool s_markerBackward;  // fK
    static int32_t s_scrollTextY;  // fL
    static Ref<Object> s_soundPlayer;  // fM
    static bool s_soundOn;  // el
    static int32_t s_musicId;  // fN
    static int32_t resumeSoundId;  // resumeSoundId
    static int32_t soundResumeFrames;  // soundResumeFrames
    static int32_t s_midiCount;  // fQ
    static Arr<Arr<int8_t>> s_soundData;  // fR
    static Arr<int8_t> s_adpcmIndexTable;  // em
    static Arr<int16_t> s_adpcmStepTable;  // en
    static Arr<int8_t> s_wavRiffTag;  // eo
    static Arr<int8_t> s_wavWaveTag;  // ep
    static Arr<int8_t> s_wavFmtTag;  // eq
    static Arr<int8_t> s_wavDataTag;  // er
    static Arr<int8_t> s_wavFmtSize;  // es
    static Arr<int8_t> s_wavFormatCode;  // et
    static Arr<int8_t> s_wavChannels;  // eu
    static Arr<int8_t> s_wavSampleRate;  // ev
    static Arr<int8_t> s_wavByteRate;  // ew
    static Arr<int8_t> s_wavBlockAlign;  // ex
    static Arr<int8_t> s_wavBitsPerSample;  // ey
    static Arr<Ref<Image>> s_backgroundImages;  // ez
};

// The class initialiser: assigns the statics that have a start value, in
// declaration order; every array is a new one (the previous one released).
// The statics without a start value keep whatever they hold.
void initGameStatics();

// Calls the visitor once per Game static, in declaration order.
void visitGameStatics(StaticVisitor& v);

}  // namespace dkv
