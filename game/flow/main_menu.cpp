/*
 * Draws and runs the main and pause menus as a single bar under the title picture. paintMainMenu
 * checks the hidden-mode key sequence, paints the title and the bar, shows either the confirm box
 * or menu navigation, then handles the chosen action. paintMainMenuBar shows one item at a time
 * with its text, arrows and softkeys. It also plays the select animation that other screens wait
 * on through s_uiAnimIdle. The hidden mode adds a level select that starts loading directly.
 */
#include "game/flow/main_menu.h"

#include "game/flow/screen_access.h"
#include "game/flow/boot_loader.h"
#include "game/flow/confirm_box.h"
#include "game/flow/game_input.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/menu_actions.h"
#include "game/flow/menu_tables.h"
#include "game/flow/ui_primitives.h"
#include "game/world/sheet_numbers.h"
#include "game/world/text_banks.h"
#include "runtime/java_math.h"
#include "runtime/midp/image.h"
#include "runtime/midp/graphics.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

using namespace screens;

// The hidden mode's level select wraps from 10 back to 0.
constexpr int32_t kLastSelectableLevel = 10;




// The hidden mode's marker and level select.
void paintHiddenMode(const Ref<Graphics>& g) {
    Ref<FrameSheet> f = font();
    f->currentPalette = 0;
    f->DrawString(g, u"is GOD MODULE!"_js, 237, 20, 9);
    if (isKeyPressed(GameKey::kNum0)) Game::levelIndex = iadd(Game::levelIndex, 1);
    if (Game::levelIndex > kLastSelectableLevel) Game::levelIndex = 0;
    // The chosen level, under the marker.
    Ref<String> label = concat(u"level :", Game::levelIndex);
    f->DrawString(g, label, 237, 36, 9);
    // Star drops the title image, which paintMainMenu reloads when it is null, and starts loading
    // the chosen level.
    if (isKeyPressed(GameKey::kStar)) {
        Game::s_titleModuleImage = nullptr;
        setGameState(GS_LOADING);
    }
}

}  // namespace

Ref<String> menuBarText(int32_t item) {
    Ref<String> text = menuItemText(item);
    // Only the sound item carries a value: bank-0 text 23 when sound is on, 24 when it is off.
    if (item == MenuItem::kSound) {
        Ref<String> value = getText(0, Game::s_soundOn ? 23 : 24);
        text = concat(text, u": ", value);
    }
    return text;
}

void updateHiddenSequence() {
    const int32_t pressed = Game::s_keysPressed;
    // Each press is tested against the mask at the current step. A matching press advances; any
    // other press restarts at step 0 without being tested as a first step; frames without presses
    // change nothing. On the fourth match progress resets, so the index never reaches 4.
    if ((pressed & Game::s_hiddenSequence[Game::s_hiddenProgress]) != 0) {
        Game::s_hiddenProgress = iadd(Game::s_hiddenProgress, 1);
        if (Game::s_hiddenProgress == 4) {
            Game::s_hiddenProgress = 0;
            clearKeys();
            Game::s_hiddenMode = true;
        }
    } else if (pressed != 0) {
        Game::s_hiddenProgress = 0;
    }
}

void paintMainMenu() {
    updateHiddenSequence();

    Ref<Graphics> g = screen();
    g->setClip(0, 0, 240, 320);
    // What the screen before left outside the picture (the OPTIONS frame,
    // a text screen's panel) goes.
    g->color = 0xFF000000u;
    g->fillRect(0, 0, 240, 320);
    // Starting from the hidden mode clears the image, so it is loaded again here.
    if (!Game::s_titleModuleImage) loadTitleImage(0, true);
    sheet(Game::s_titleSheet)->PaintFrame(g, 0, 120, 127, 0, 0, 0);

    if (Game::s_hiddenMode) paintHiddenMode(g);

    font()->currentPalette = 0;
    paintMainMenuBar(Game::s_menuId, 120, 255);
    font()->currentPalette = 0;

    // While the confirm box is open navigation stops, but handleMenuAction still runs every frame.
    if (Game::s_confirmOpen) {
        drawConfirmDialog();
    } else {
        navigateMenu(menuLength(Game::s_menuId), true);
    }
    handleMenuAction(Game::s_menuId);
}

void paintMainMenuBar(int32_t menuId, int32_t x, int32_t y) {
    Ref<Graphics> g = screen();
    g->color = 0xFF000000u;
    g->fillRect(0, 300, 240, 20);

    Ref<FrameSheet> ui = sheet(Game::s_frameSheets[kInterfaceSheet]);
    ui->PaintFrame(g, 66, 60, 240, 0, 0, 0);
    if (Game::s_selectAnim) {
        const int32_t picture = irem(Game::stateFrame, 4);
        ui->PaintAnimFrame(g, 14, picture, 60, 240, 0, 0, 0);
        // The animation ends on picture 3. Until then s_uiAnimIdle is false, which keeps the
        // investment menu's right softkey from starting its own press animation.
        if (picture == 3) {
            Game::s_selectAnim = false;
            Game::s_selectDone = true;
            Game::s_uiAnimIdle = true;
        } else {
            Game::s_uiAnimIdle = false;
        }
    }

    const int32_t item = menuItemAt(menuId, Game::s_menuSelection);
    Ref<String> text = menuBarText(item);
    Ref<FrameSheet> f = font();
    f->currentPalette = item == MenuItem::kCaption1 || item == MenuItem::kCaption2 ? 2 : 0;
    f->DrawString(g, text, x, y, kAnchorCentre);
    f->MeasureString(text);

    // s_arrowFrame climbs to 1 and stays there, so an arrow shows picture 1 while its direction is
    // pressed (picture 0 on the very first frame). Otherwise it shows picture 0, since any value %
    // 1 is 0.
    const int32_t leftFrames = (Game::s_keysPressed & GameKey::kLeftAny) != 0 ? 2 : 1;
    const int32_t rightFrames = (Game::s_keysPressed & GameKey::kRightAny) != 0 ? 2 : 1;
    ui->PaintAnimFrame(g, 16, irem(Game::s_arrowFrame, leftFrames), 58, 242, 0, 0, 0);
    ui->PaintAnimFrame(g, 12, irem(Game::s_arrowFrame, rightFrames), 188, 242, 0, 0, 0);
    Game::s_arrowFrame = Game::s_arrowFrame + 1 < 1 ? Game::s_arrowFrame + 1 : 1;
    Game::s_menuFrame = iadd(Game::s_menuFrame, 1);

    // The flag is raised only around drawSoftkeys.
    Game::s_softkeysOverMenuBar = true;
    Ref<String> left = getText(0, 21);
    // Outside the pause menu the right softkey has an empty label that still
    // shows its press animation (a press plays it and then does nothing).
    Ref<String> right = menuId == kPauseMenuTable ? getText(0, 18) : String::fromUnits(std::u16string());
    drawSoftkeys(right, left);
    Game::s_softkeysOverMenuBar = false;
}

}  // namespace dkv
