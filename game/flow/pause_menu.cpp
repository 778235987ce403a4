/*
 * Paints the pause screen over the scene and runs its menu. The order is the list, any open
 * question, the shared action dispatcher, then up/down navigation, which is skipped while the
 * question is open. paintPauseMenu draws any table as a vertical list and plays the select
 * animation; when that animation ends, the action passes to the dispatcher.
 */
#include "game/flow/pause_menu.h"

#include <string>

#include "game/flow/screen_access.h"
#include "game/flow/confirm_box.h"
#include "game/flow/fixed_texts.h"
#include "game/flow/game_statics.h"
#include "game/flow/menu_actions.h"
#include "game/flow/menu_tables.h"
#include "game/flow/ui_primitives.h"
#include "game/world/scene_painter.h"
#include "game/world/sheet_numbers.h"
#include "game/world/text_banks.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

using namespace screens;

constexpr int32_t kRowSpacing = 35;



}  // namespace

void paintPauseFrame() {
    s_paintActors();
    paintPauseMenu(kPauseMenuTable, 120, 52);
    if (Game::s_confirmOpen) {
        // Set on every frame the box is open, so every pause question uses kind 6.
        Game::s_confirmKind = 6;
        drawConfirmDialog();
    }
    handleMenuAction(kPauseMenuTable);
    if (!Game::s_confirmOpen) navigateMenu(menuLength(kPauseMenuTable), false);
}

void paintPauseMenu(int32_t menuId, int32_t x, int32_t y) {
    Ref<Graphics> g = screen();
    Ref<FrameSheet> ui = sheet(Game::s_frameSheets[kInterfaceSheet]);
    const bool pause = menuId == kPauseMenuTable;
    if (pause) {
        // The cursor y is selection * 35 - 26, and the animation is drawn 64 lower. Selection 2
        // gives 44 + 64 = 108, the y of row frame 2 (38 + 70).
        Game::s_menuCursorY = isub(imul(Game::s_menuSelection, kRowSpacing), 26);
        const int32_t rows = menuLength(kPauseMenuTable);
        for (int32_t i = 0; i < rows; ++i) ui->PaintFrame(g, 66, 60, 38 + kRowSpacing * i, 0, 0, 0);
    }
    if (Game::s_selectAnim) {
        const int32_t picture = irem(Game::stateFrame, 4);
        ui->PaintAnimFrame(g, 14, picture, 60, iadd(Game::s_menuCursorY, 64), 0, 0, 0);
        // The fourth picture ends the animation and sets s_selectDone for the dispatcher to act
        // on. Until then, s_uiAnimIdle stays false and blocks other presses.
        if (picture == 3) {
            Game::s_selectAnim = false;
            Game::s_selectDone = true;
            Game::s_uiAnimIdle = true;
        } else {
            Game::s_uiAnimIdle = false;
        }
    }

    Ref<FrameSheet> font = sheet(Game::s_font);
    const bool mainTable = menuId == kMainMenuTable || menuId == kSavedGameMenuTable;
    const int32_t count = menuLength(menuId);
    // row counts only the painted lines, so skipped captions leave no gap, while the highlight
    // compares the table position i.
    int32_t row = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t item = menuItemAt(menuId, i);
        if (mainTable && (item == MenuItem::kCaption1 || item == MenuItem::kCaption2)) continue;
        const bool selected = i == Game::s_menuSelection;
        font->currentPalette = pause ? (selected ? 2 : 5) : (selected ? 4 : 5);
        Ref<String> text = menuItemText(item);
        if (item == MenuItem::kSound) {
            paintSoundLine(text, x, row, y);
        } else {
            font->DrawString(g, text, x, iadd(y, imul(kRowSpacing, row)), kAnchorCentre);
        }
        ++row;
    }

    Game::s_menuFrame = iadd(Game::s_menuFrame, 1);
    Ref<String> left = getText(0, 21);
    // The main tables get no right softkey label.
    Ref<String> right = pause ? getText(0, 18) : String::fromUnits(std::u16string());
    drawSoftkeys(right, left);
}

}  // namespace dkv
