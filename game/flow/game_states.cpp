// setGameState with its entry actions, the per-state dispatch of the frame,
// and the in-game frame.
#include "game/flow/game_states.h"

#include "actors/core/actor.h"
#include "game/flow/boot_loader.h"
#include "game/flow/death_screen.h"
#include "game/flow/invest_screens.h"
#include "game/flow/level_cards.h"
#include "game/flow/bridge.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/flow/loading_state.h"
#include "game/flow/main_menu.h"
#include "game/flow/options_menu.h"
#include "game/flow/pause_menu.h"
#include "game/flow/progress_record.h"
#include "game/flow/sound_control.h"
#include "game/flow/text_screens.h"
#include "game/flow/world_map.h"
#include "game/world/actor_passes.h"
#include "game/world/camera.h"
#include "game/world/cinematic_runner.h"
#include "game/world/cinematics.h"
#include "game/world/hud_overlays.h"
#include "game/world/scene_painter.h"
#include "game/world/tile_cache.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/midp/midlet.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

// Text 28 of bank 0 gets the application version in place of "X.X.X"
// (stored back, so this happens once per run).
void insertVersionText() {
    // Reads bank 0 and its text 28 without checks, so both must be loaded when the about screen is
    // entered.
    Arr<Ref<String>> bank = Game::s_texts[0];
    Ref<String> t = bank[28];
    Ref<String> v = s_midletInstance->getAppProperty(u"MIDlet-Version"_js);
    // Without a MIDlet-Version property the text shows 0.0.0.
    if (!v) v = u"0.0.0"_js;
    // Once replaced, the placeholder is gone, so a later entry into the about screen finds no
    // match and leaves the text as it is.
    const int32_t i = t->indexOf(u"X.X.X"_js);
    if (i >= 0) {
        Ref<String> head = t->substring(0, i);
        // The tail starts after the five characters of the placeholder; the result is the head, a
        // space, the version and the tail.
        Ref<String> tail = t->substring(i + 5);
        bank[28] = concat(head, u" ", v, tail);
    }
}

// The common entry of the story and world-map states; each entry resets the map's phase, load step
// and effect counter and creates a tile cache again.
void enterMapStates() {
    Game::s_menuId = 0;
    Game::s_mapPhase = 2;
    Game::s_mapLoadStep = 0;
    Game::s_effectCounter = 12;
    createTileCache();
}

// Group A: actions by the new state.
void entryActionsByNewState(int32_t s, int32_t current) {
    switch (s) {
        case GS_LOADING:
            stopSound();
            if (s_portMenuMode) Game::s_musicId = -1;
            // Level 0 always shows tip 0; other levels take the absolute value of a random number
            // mod 7, so -15 gives 15 % 7 = 1.
            if (Game::levelIndex == 0) {
                Game::s_loadingTipIndex = 0;
            } else {
                const int32_t r = Game::random->nextInt();
                Game::s_loadingTipIndex = irem(javaAbs(r), 7);
            }
            Game::soundResumeFrames = 0;
            break;
        case GS_DEATH:
            stopSound();
            playSound(5, 1);
            break;
        case GS_TRANSITION:
            stopSound();
            playSound(6, 1);
            // The letterbox starts at height 1 with target 160; the transition screen is painted
            // only once the height reaches the target.
            Game::s_letterboxHeight = 1;
            Game::s_letterboxTarget = 160;
            break;
        case GS_PLAYING:
            // Music starts here only when play begins from the loading state; returns from death
            // or pause restart it in the transition group below.
            if (current == GS_LOADING) {
                Game::soundResumeFrames = 0;
                const int32_t l = Game::levelIndex;
                // Levels 0, 4, 9 and 15 start silent unless s_forceLevelMusic is set; the flag is
                // cleared either way, so it acts on one level start only.
                const bool quietLevel = l == 0 || l == 4 || l == 9 || l == 15;
                if (!(quietLevel && !Game::s_forceLevelMusic)) playLevelMusic();
                Game::s_forceLevelMusic = false;
            }
            break;
        case GS_STORY:
            Game::s_mapSelectedLevel = 0;
            Game::s_backdropScroll = 0;
            Game::s_scrollTextY = 240;
            Game::s_mapArea = 12;
            enterMapStates();
            break;
        case GS_WORLD_MAP:
            enterMapStates();
            break;
        case GS_ABOUT:
            Game::s_scrollTextY = 280;
            playSound(7, 1);
            insertVersionText();
            Game::s_mapPhase = 0;
            break;
        case GS_MAIN_MENU:
            Game::s_menuSelection = 0;
            // With a saved checkpoint the main menu opens as menu 2 with item 1 selected;
            // otherwise it opens as menu 0 with item 0.
            if (savedCheckpoint() != 0) {
                Game::s_menuId = 2;
                Game::s_menuSelection = 1;
            } else {
                Game::s_menuId = 0;
            }
            // Coming from the title, help, about, world map, story or the menu itself, the running
            // sound is not stopped before sound 0 starts.
            if (current != GS_MAIN_MENU && current != GS_HELP && current != GS_ABOUT && current != GS_TITLE &&
                current != GS_WORLD_MAP && current != GS_STORY)
                stopSound();
            playSound(0, -1);
            break;
        default:
            break;
    }
}

// Group B: images, menus, the overlay flag, the return to play.
void entryActionsByTransition(int32_t s, int32_t current) {
    // The new.png image is held only while the main menu is shown: leaving drops it, entering
    // loads it if none is held. A failed load is printed and leaves it null, and the state change
    // goes on.
    if (current == GS_MAIN_MENU && s != GS_MAIN_MENU) {
        Game::s_newImage = nullptr;
    } else if (current != GS_MAIN_MENU && s == GS_MAIN_MENU && !Game::s_newImage) {
        try {
            Game::s_newImage = Image::createImage(u"/new.png"_js);
        } catch (const JavaThrow& t) {
            t.exception->printStackTrace();
        }
    }

    if (s == GS_PAUSE_MENU) {
        // Pause always opens menu 1 and stops the sound; the music comes back through the
        // return-to-play branch below.
        Game::s_menuId = 1;
        stopSound();
    } else if (s == GS_LOADING) {
        Game::s_titleModuleImage = nullptr;
    }

    // States 12, 13, 14, 15, 31 and 32 set the overlay flag; every other state clears it.
    Game::s_overlayState = s == 12 || s == 13 || s == 14 || s == 15 || s == 31 || s == 32;

    // Returning to play from death or pause restarts the level music, except on level 9 while the
    // player's freshly updated collision bounds overlap the quiet zone. The player must exist
    // here, as it is dereferenced unchecked.
    if (s == GS_PLAYING && (current == GS_DEATH || current == GS_PAUSE_MENU)) {
        Ref<Actor> p = Game::player;
        p->updateCollisionBounds();
        const bool quiet = Game::levelIndex == 9 && Actor::rectsOverlap(p->collisionBounds, Game::s_level9QuietZone);
        if (!quiet) playLevelMusic();
    } else if (s == GS_INVEST_MENU) {
        // The investment menu starts on the weapon the player currently carries.
        Game::s_investWeapon = Actor::s_currentWeapon;
    }
}

// State 0: the sprite table, then the boot loader.
void initStateHandler() {
    // Allocates the 52-slot frame-sheet table and switches to the boot state, whose handler runs
    // from the next frame on.
    Game::s_frameSheets = newArray<Ref<FrameSheet>>(52);
    setGameState(GS_BOOT);
}

}  // namespace

void setGameState(int32_t newState) {
    const int32_t current = Game::state;
    // The entry actions run before the state changes, so Game::state still holds the old state
    // while they run.
    entryActionsByNewState(newState, current);
    entryActionsByTransition(newState, current);
    Game::stateFrame = 0;
    Game::previousState = Game::state;
    Game::state = newState;
    // Clearing here keeps the key that caused the change from being seen again by the new state's
    // first frame.
    clearKeys();
    // No softkey press outlives the screen it was made on, and one cut off
    // mid-way does not hold the next screen's presses back.
    Game::s_leftSoftkeyAnim = false;
    Game::s_rightSoftkeyAnim = false;
    Game::s_leftSoftkeyDone = false;
    Game::s_rightSoftkeyDone = false;
    Game::s_uiAnimIdle = true;
}

void dispatchGameState(int32_t state) {
    switch (state) {
        case GS_INIT:
            initStateHandler();
            break;
        case GS_BOOT:
            paintBootLoader();
            break;
        case GS_TITLE:
            paintTitleScreen();
            break;
        case GS_SOUND_QUESTION:
            paintSoundQuestionScreen();
            break;
        case GS_MAIN_MENU:
            paintMainMenu();
            break;
        case GS_PAUSE_MENU:
            paintPauseFrame();
            break;
        case GS_OPTIONS:
            updateOptionsMenu();
            break;
        case GS_PLAYING:
            // Actor code draws through its own static graphics, which is set to this frame's
            // graphics before the update.
            Actor::s_graphics = Game::graphics;
            updateInGame();
            break;
        case GS_LOADING:
            updateLoadingState();
            break;
        case GS_HELP:
            paintHelpScreen();
            break;
        case GS_ABOUT:
        case GS_STORY:
            paintScrollingText();
            // Of the two states only the about screen gets the letterbox; Game::state is read
            // after the paint, so a state change made during it skips the letterbox.
            if (Game::state == GS_ABOUT) paintLetterbox();
            break;
        case GS_DEATH:
            paintDeathScreen();
            break;
        case GS_TRANSITION:
            paintLetterbox();
            if (Game::s_letterboxTarget == Game::s_letterboxHeight) paintTransitionScreen();
            break;
        case GS_WORLD_MAP:
            paintWorldMap();
            break;
        case GS_INVEST_MENU:
            paintInvestMenu();
            break;
        case GS_UPGRADE:
            paintUpgradeScreen(Game::s_upgradeScreenKind);
            break;
        default:
            // The other values have no handler.
            break;
    }
}

void updateInGame() {
    // Hidden free mode.
    bool switchedOff = false;
    // Star, with hidden mode on, toggles free mode: turning it on sets the points to 50000 and
    // both flags, turning it off also clears the option.
    if (isKeyPressed(GameKey::kStar) && Game::s_hiddenMode) {
        if (!Actor::s_freeMode) {
            Game::s_points = 50000;
            Actor::s_freeMode = true;
            Actor::s_freeModeAux = true;
        } else {
            Actor::s_freeMode = false;
            Actor::s_freeModeAux = false;
            Actor::s_freeModeOption = false;
            switchedOff = true;
        }
    }
    // Pound toggles the free-mode option only while free mode is on.
    if (Actor::s_freeMode && !switchedOff && isKeyPressed(GameKey::kPound))
        Actor::s_freeModeOption = !Actor::s_freeModeOption;

    if (Game::s_modalType == 5) Game::s_cinematicWaitsForDialog = true;

    // While a cinematic plays, only it and its one update actor advance; otherwise each background
    // cinematic runs with its mode flag, and then all actors update.
    if (isCinematicPlaying()) {
        runCinematics();
        Ref<Actor> cinematicActor = Actor::s_cinematicUpdateActor;
        if (cinematicActor) cinematicActor->update();
    } else {
        for (int32_t i = 0; i < Game::s_bgCinematicCount; ++i)
            updateCinematic(Game::s_bgCinematics[i], Game::s_bgCinematicModes[i] != 0);
        updateActors();
    }

    if (Game::s_cinematicSkipRequested) {
        // A skipped cinematic runs to its end within this frame. The bound
        // keeps a cinematic that never ends from stalling the game.
        for (int32_t n = 0; n < 65536 && isCinematicPlaying(); ++n) runCinematics();
        Game::s_cinematicSkipRequested = false;
    }

    s_paintActors();

    // The softkeys act only while the frame is still one of play: the scene
    // can end a piece's pickup event and store the upgrade screen's state
    // directly, with no state change to clear the keys, and a menu opened
    // over it would skip the screen that turns the piece into its raise.
    const bool freeToAct = Game::state == GS_PLAYING && !Game::modalActive && !isCinematicPlaying();
    // On a pause return, s_paintActors has already drawn this frame's scene, so the pause menu's
    // first frame follows a complete scene.
    if (isKeyPressed(GameKey::kLeftSoftkey) && freeToAct) {
        Game::s_menuSelection = 0;
        setGameState(GS_PAUSE_MENU);
        return;
    }
    if (isKeyPressed(GameKey::kRightSoftkey) && freeToAct) {
        setGameState(GS_INVEST_MENU);
        return;
    }

    // The free-mode label is drawn with palette 0 only while no dialog text is shown.
    if (Actor::s_freeMode && !Game::dialogText) {
        Ref<FrameSheet> font = Game::s_font;
        font.checked();
        font->currentPalette = 0;
        font->DrawString(Game::graphics, u"is GOD MODULE!"_js, 237, 20, 9);
    }

    // A pending s_cameraSnap value goes to updateCamera for one frame and is then reset to -1;
    // every other frame passes 2.
    if (Game::s_cameraSnap != -1) {
        updateCamera(Game::s_cameraSnap);
        Game::s_cameraSnap = -1;
    } else {
        updateCamera(2);
    }
}

}  // namespace dkv
