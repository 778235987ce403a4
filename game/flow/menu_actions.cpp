/*
 * Runs what a menu item does, for the main menu and the pause menu alike, once its select, softkey
 * or confirmation animation has finished. handleMenuAction reads the item under s_menuSelection
 * and turns a fresh key press into a press animation, then returns. It acts only on a later frame,
 * when the painter has set the matching Done flag. Items that end or overwrite a game go through
 * the yes/no box first, and Continue and the world map rebuild the run from the save record,
 * refusing a damaged one.
 */
#include "game/flow/menu_actions.h"

#include "actors/core/actor.h"
#include "game/flow/game_input.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/menu_tables.h"
#include "game/flow/options_menu.h"
#include "game/flow/progress_record.h"
#include "game/flow/saved_progress_check.h"
#include "game/flow/sound_control.h"
#include "game/flow/world_map.h"
#include "game/world/level_loader.h"
#include "runtime/host_services.h"
#include "runtime/java_math.h"
#include "runtime/midp/image.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

// Question kinds of the yes/no box; 7 asks before a new game overwrites a saved checkpoint.
constexpr int32_t kConfirmQuit = 6;
constexpr int32_t kConfirmNewGame = 7;
// Highest level index: a finished level below it continues with the next level, and a finished
// level 10 stays 10.
constexpr int32_t kLastLevel = 10;

// Starts a press animation; only while no other one runs.
void startPress(bool& anim) {
    if (!Game::s_uiAnimIdle) return;
    anim = true;
    // Restarts the frame count that the animation pictures are taken from (the pause list uses
    // stateFrame modulo 4).
    Game::stateFrame = -1;
}

// The level number at `offset` of the record (a signed byte). Finishing the
// last level, which starts the ending, stores it as finished: 10 in byte 14
// (field 24 set) and 11 (every map node open) in byte 15. Continue after the
// ending therefore replays level 10 with the health the player had at its
// end. Continue and the world map read it only from a record that
// refuseDamagedSave let through.
int32_t recordLevel(int32_t offset) { return getByte(Game::s_saveRecord, offset); }

// The yes answer of the box.
void actOnConfirmedItem(int32_t item) {
    // The item is still the selection under which the box was opened, because the pause frame
    // skips navigation while the box is open.
    switch (item) {
        case MenuItem::kExit:
            // Straight into the state: the bridge saves and quits on this tick.
            Game::state = GS_EXIT;
            break;
        case MenuItem::kRestart:
            restartLevel();
            break;
        case MenuItem::kQuitToMenu:
            unloadLevel();
            Game::s_titleModuleImage = nullptr;
            Game::s_titleSheet = nullptr;
            setGameState(GS_MAIN_MENU);
            break;
        case MenuItem::kNewGame:
            // startNewGame zeroes the record and writes it to the store, which is what the kind 7
            // question guards.
            startNewGame();
            break;
        default:
            break;
    }
}

void switchSound(int32_t menuId) {
    Game::stateFrame = 0;
    const bool wasOn = Game::s_soundOn;
    Game::s_soundOn = !wasOn;
    // Sound is stopped only when it was on. When it is turned on, the pause menu plays sound 9
    // with 1 and every other menu plays sound 0 with -1.
    if (wasOn) stopSound();
    if (Game::s_soundOn) {
        if (menuId == kPauseMenuTable) {
            playSound(9, 1);
        } else {
            playSound(0, -1);
        }
    }
}

void actOnSelectedItem(int32_t menuId, int32_t item) {
    switch (item) {
        case MenuItem::kQuitToMenu:
        case MenuItem::kRestart:
            // Quit and restart open the box without setting a kind; the pause frame sets kind 6 on
            // every frame the box is open.
            Game::s_confirmOpen = true;
            break;
        case MenuItem::kNewGame:
            // A record without a checkpoint (short at 16 below 1) has nothing to lose, so the
            // story starts at once. Otherwise the box asks with kind 7, and only its yes answer
            // runs startNewGame.
            if (savedCheckpoint() < 1) {
                setGameState(GS_STORY);
            } else {
                Game::s_confirmOpen = true;
                Game::s_confirmKind = kConfirmNewGame;
            }
            break;
        case MenuItem::kContinue: continueSavedGame(); break;
        case MenuItem::kWorldMap: openSavedWorldMap(); break;
        case MenuItem::kSound: switchSound(menuId); break;
        case MenuItem::kHelp:
            // Help opens at its first entry.
            Game::s_menuSelection = 0;
            setGameState(GS_HELP);
            break;
        case MenuItem::kAbout: setGameState(GS_ABOUT); break;
        case MenuItem::kExit:
            Game::s_confirmOpen = true;
            Game::s_confirmKind = kConfirmQuit;
            break;
        case MenuItem::kResume: setGameState(GS_PLAYING); break;
        case MenuItem::kOptions: openOptionsMenu(); break;
        default: break;
    }
}

}  // namespace

void handleMenuAction(int32_t menuId) {
    const int32_t item = menuItemAt(menuId, Game::s_menuSelection);

    // A right softkey press comes before everything else and only starts its animation, returning
    // before the key masks are cleared.
    if (isKeyPressed(GameKey::kRightSoftkey)) {
        startPress(Game::s_rightSoftkeyAnim);
        return;
    }

    // While the box is open, a finished right softkey animation means no and a finished left one
    // means yes. Until one of them finishes, the frame does nothing more.
    if (Game::s_confirmOpen) {
        if (Game::s_rightSoftkeyDone) {
            Game::s_rightSoftkeyDone = false;
            Game::s_confirmOpen = false;
            Game::s_confirmKind = 0;
        } else if (isKeyPressed(GameKey::kLeftSoftkey)) {
            startPress(Game::s_leftSoftkeyAnim);
            return;
        } else if (!Game::s_leftSoftkeyDone) {
            return;
        } else {
            Game::s_leftSoftkeyDone = false;
            Game::s_confirmOpen = false;
            actOnConfirmedItem(item);
        }
    } else if (Game::s_rightSoftkeyDone) {
        Game::s_rightSoftkeyDone = false;
        if (menuId == kPauseMenuTable) setGameState(GS_PLAYING);
    } else {
        if (isKeyPressed(GameKey::kSelectAny)) {
            // A select press that comes while another animation runs is dropped.
            if (Game::s_uiAnimIdle) {
                Game::stateFrame = -1;
                Game::s_selectAnim = true;
            }
            return;
        }
        if (!Game::s_selectDone) return;
        Game::s_selectDone = false;
        actOnSelectedItem(menuId, item);
    }

    // Reached only on frames that acted; the early returns leave the masks as they are.
    clearKeys();
}

void restorePlayerValues() {
    if (savedCheckpoint() < 1) {
        resetPlayerStats();
    } else {
        restoreProgress();
    }
}

void continueSavedGame() {
    if (refuseDamagedSave()) return;
    Game::s_titleModuleImage = nullptr;
    Game::levelIndex = recordLevel(14);
    Game::maxUnlockedLevel = recordLevel(15);
    Game::s_levelFinished = getSignedShortLE(Game::s_saveRecord, 24) == 1;
    Game::s_continueFromSave = true;
    Game::s_forceLevelMusic = true;
    // For example, record level 3 with field 24 set loads level 4 with continueFromSave and
    // forceLevelMusic false, so that level starts from its beginning rather than from a
    // checkpoint.
    if (Game::s_levelFinished && Game::levelIndex < kLastLevel) {
        Game::levelIndex = iadd(Game::levelIndex, 1);
        Game::s_continueFromSave = false;
        Game::s_forceLevelMusic = false;
    }
    restorePlayerValues();
    setGameState(GS_LOADING);
}

void openSavedWorldMap() {
    if (refuseDamagedSave()) return;
    Game::levelIndex = recordLevel(14);
    // The three form-owned entries are cleared before the player values are restored.
    for (int32_t i = 0; i < 3; ++i) Actor::s_formOwned[i] = 0;
    restorePlayerValues();
    Game::s_mapArea = 11;
    // With this flag set, restartLevel starts the level from its beginning instead of from the
    // record's checkpoint.
    Game::s_skipPlayerRestore = true;
    updateWorldMapNode(Game::s_levelFinished ? 1 : 0);
    // s_allNodesOpen is read only after updateWorldMapNode has run. When it is set, the limit is
    // 11; otherwise it is byte 15 of the record.
    Game::maxUnlockedLevel = Game::s_allNodesOpen ? 11 : recordLevel(15);
    setGameState(GS_WORLD_MAP);
}

}  // namespace dkv
