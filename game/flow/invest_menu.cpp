// The investment menu (state 31).
#include "actors/core/actor.h"
#include "actors/core/player_forms.h"
#include "game/flow/bridge.h"
#include "game/flow/confirm_box.h"
#include "game/flow/fixed_texts.h"
#include "game/flow/game_input.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/invest_screens.h"
#include "game/flow/screen_access.h"
#include "game/flow/ui_primitives.h"
#include "game/flow/upgrade_levels.h"
#include "game/world/level_finish.h"
#include "game/world/sheet_numbers.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

using namespace screens;

constexpr int32_t kPayKeys = 0x10020;     // fire or 5
constexpr int32_t kSwitchKeys = 0x3050;   // left, right, 4 or 6
// Message kinds above the row numbers 0..3, which openMessage also takes for the bought-row
// message.
constexpr int32_t kKindNoPoints = 4;
constexpr int32_t kKindCapped = 5;

// While the message is open, paintInvestMenu stops navigation and payment until select closes it.
void openMessage(int32_t kind) {
    Game::s_investMessageOpen = true;
    Game::s_confirmKind = kind;
}

// Row 3 only exists once magic regeneration is owned; the cursor wraps and the screen paints rows
// 0..lastRow().
int32_t lastRow() { return Actor::s_magicRegenOwned ? 3 : 2; }

int32_t costIndex(int32_t row, int32_t weapon) { return upgradeCostIndex(row, weapon, getUpgradeLevel(row, weapon)); }

// Left or right swaps the weapon only when the second weapon is owned; up from row 0 wraps to
// lastRow(), and down past it wraps to 0.
void navigate() {
    if (Actor::s_secondWeaponOwned && isKeyPressed(kSwitchKeys))
        Game::s_investWeapon = Game::s_investWeapon == 0 ? 1 : 0;
    if (isKeyPressed(GameKey::kUpAny)) {
        Game::s_investRow = isub(Game::s_investRow, 1);
        if (Game::s_investRow < 0) Game::s_investRow = lastRow();
    }
    if (isKeyPressed(GameKey::kDownAny)) {
        Game::s_investRow = iadd(Game::s_investRow, 1);
        if (Game::s_investRow > lastRow()) Game::s_investRow = 0;
    }
}

// A quick second press of fire or 5 (free mode pays a row at once).
bool quickSecondPress() {
    // True when this frame's press includes fire or 5, equals the previous press mask and came
    // within 5 frames of it.
    const int32_t pressed = Game::s_keysPressed;
    return (pressed & kPayKeys) != 0 && pressed == Game::s_lastPressedMask && Game::s_framesSincePress < 5;
}

void pay() {
    const int32_t r = Game::s_investRow;
    const int32_t w = Game::s_investWeapon;
    // s_investedPoints holds four rows per weapon, so row 2 of weapon 1 is slot 6.
    const int32_t slot = iadd(r, imul(4, w));
    if (!canUpgrade(r, w)) {
        openMessage(kKindCapped);
        clearKeys();
        return;
    }
    const int32_t cost = Game::s_upgradeCosts[costIndex(r, w)];
    const Arr<int32_t>& invested = Game::s_investedPoints;
    if (Game::s_points <= 0) {
        openMessage(kKindNoPoints);
        clearKeys();
        Game::s_investPayStep = 0;
        return;
    }
    // In free mode a quick double press pays the whole remainder at once, but only when the points
    // cover it; otherwise nothing happens.
    if (Actor::s_freeMode && quickSecondPress()) {
        // (What is left to pay, against the points: their sum can pass the
        // largest int.)
        if (Game::s_points >= isub(cost, invested[slot])) {
            Game::s_investPayStep = isub(cost, invested[slot]);
            incrementUpgradeLevel(r);
            Game::s_points = isub(Game::s_points, Game::s_investPayStep);
            openMessage(r);
            // After a purchase the slot restarts at 0 for the next level, or stays at the full
            // price when the row is capped, which keeps a maxed bar full.
            invested[slot] = canUpgrade(r, w) ? 0 : cost;
        }
        return;
    }
    // Holding pay ramps the amount per frame: every fifth menu frame adds 1, so after 50 frames
    // about 10 points go per frame. Releasing the key resets it to 0.
    if (irem(Game::s_menuFrame, 5) == 0) Game::s_investPayStep = iadd(Game::s_investPayStep, 1);
    // When the next payment would empty the points, it is cut to what is left and the no-points
    // message opens.
    if (isub(Game::s_points, Game::s_investPayStep) <= 0) {
        Game::s_investPayStep = Game::s_points;
        openMessage(kKindNoPoints);
    }
    bool bought = false;
    // A payment that reaches the price is trimmed to the remainder: with price 500, 490 invested
    // and step 12, it pays 10 and buys the level. The bought-row message then replaces a no-points
    // message opened in the same frame.
    if (iadd(Game::s_investPayStep, invested[slot]) >= cost) {
        Game::s_investPayStep = isub(cost, invested[slot]);
        incrementUpgradeLevel(r);
        openMessage(r);
        bought = true;
    }
    Game::s_points = isub(Game::s_points, Game::s_investPayStep);
    invested[slot] = iadd(invested[slot], Game::s_investPayStep);
    if (bought && canUpgrade(r, w)) invested[slot] = 0;

    // Sparkles flank the row being paid, at the same y as the cursor, cycling through pictures
    // 0..6.
    Ref<Graphics> g = screen();
    Ref<FrameSheet> sparkle = sheet(17);
    sparkle->currentPalette = 2;
    const int32_t picture = irem(Game::s_menuFrame, 7);
    const int32_t y = iadd(108, imul(32, r));
    sparkle->PaintAnimFrame(g, 26, picture, 35, y, 0, 0, 0);
    sparkle->PaintAnimFrame(g, 26, picture, 205, y, 0, 0, 0);
}

void leave() {
    // A right softkey press only starts its press animation, and only when no UI animation is
    // running. Leaving happens on the frame that finds s_rightSoftkeyDone set.
    if (isKeyPressed(GameKey::kRightSoftkey)) {
        if (Game::s_uiAnimIdle) {
            Game::s_rightSoftkeyAnim = true;
            Game::stateFrame = -1;
        }
        return;
    }
    if (!Game::s_rightSoftkeyDone) return;
    Game::s_rightSoftkeyDone = false;
    // At level end the level is finished instead of returning to play. Otherwise play resumes with
    // the weapon last shown in the menu as the current one, with its aura.
    if (Game::s_investAtLevelEnd) {
        if (s_portMenuMode) Game::s_investMessageOpen = false;
        finishLevel(true);
        Game::s_investAtLevelEnd = false;
    } else {
        setGameState(GS_PLAYING);
        Actor::s_currentWeapon = Game::s_investWeapon;
        setWeaponAura(Game::s_investWeapon);
        Game::s_investMessageOpen = false;
        clearKeys();
    }
}

// The cursor picture by stateFrame % 14: 0 for 0..9, then 1..4.
int32_t cursorPicture() {
    const int32_t t = irem(Game::stateFrame, 14);
    return t <= 9 ? 0 : isub(t, 9);
}

}  // namespace

void paintInvestMenu() {
    if (Game::s_investAtLevelEnd) {
        Ref<Graphics> g = screen();
        g->color = 0xFF000000u;
        fillWideScreen(g);
    }
    // The screen is painted before paying, so pay's sparkles land on top of it and s_menuFrame is
    // already advanced for this frame.
    paintInvestScreen();
    if (!Game::s_investMessageOpen) navigate();
    if (!Game::s_investMessageOpen && isKeyHeld(kPayKeys)) {
        pay();
    } else if (!isKeyHeld(kPayKeys)) {
        Game::s_investPayStep = 0;
    }
    if (Game::s_investMessageOpen && isKeyPressed(GameKey::kSelectAny)) {
        Game::s_investMessageOpen = false;
        clearKeys();
    }
    leave();
}

void paintInvestScreen() {
    const int32_t w = Game::s_investWeapon;
    paintMenuBackdrop(w == 1);
    Ref<Graphics> g = screen();
    Ref<FrameSheet> ui = sheet(kInterfaceSheet);
    for (int32_t row = 0; row <= lastRow(); ++row) {
        const bool maxed = !canUpgrade(row, w);
        // A capped row shows the price at the index before, that of its last level, against
        // invested points held at that price.
        paintUpgradeRow(row, maxed ? isub(costIndex(row, w), 1) : costIndex(row, w));
        if (row == Game::s_investRow) {
            const int32_t y = iadd(108, imul(32, row));
            ui->PaintAnimFrame(g, 1, cursorPicture(), 32, y, 0, 0, 0);
            ui->PaintAnimFrame(g, 1, cursorPicture(), 208, y, 1, 0, 0);
        }
    }
    sheet(31)->PaintAnimFrame(g, 9, 0, 190, 232, 0, 0, 0);
    paintNumber(Game::s_points, 170, 222, false);
    font()->currentPalette = 5;
    // The hint shows on 6 of every 9 menu frames, and never while the message is open.
    if (irem(Game::s_menuFrame, 9) <= 5 && !Game::s_investMessageOpen) paintInvestHint();
    Game::s_menuFrame = iadd(Game::s_menuFrame, 1);
    if (Game::s_investMessageOpen) {
        drawConfirmDialog();
    } else {
        drawSoftkeys(fixedText(18), u""_js);
    }
}

void paintUpgradeRow(int32_t row, int32_t costIndexValue) {
    const int32_t w = Game::s_investWeapon;
    Ref<String> name = fixedText(iadd(80, row));
    const int32_t level = getUpgradeLevel(row, w);
    const int32_t value = Game::s_investedPoints[iadd(row, imul(4, w))];
    const int32_t max = Game::s_upgradeCosts[costIndexValue];
    paintUpgradeBox(name, level, value, max, 45, iadd(104, imul(32, row)), 150, Game::s_upgradeBarGreys,
                    Game::s_upgradeBarPurples);
}

}  // namespace dkv
