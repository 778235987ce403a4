// The fixed-text painters.
#include "game/flow/fixed_texts.h"

#include <set>
#include <string>

#include "game/flow/screen_access.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/ui_primitives.h"
#include "runtime/host_services.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

using namespace screens;

// Text numbers already reported missing.
std::set<int32_t>& missingLogged() {
    // One set for the whole run, built on first use; it only grows until resetFixedTextLog clears
    // it.
    static std::set<int32_t> logged;
    return logged;
}



// Draws one fixed text as a single string with the game font on the current screen, placed at (x,
// y) by the anchor.
void line(int32_t text, int32_t x, int32_t y, int32_t anchor) {
    Ref<String> t = fixedText(text);
    font()->DrawString(screen(), t, x, y, anchor);
}

// Passes width, first and count unchanged to the font's DrawPage for the fixed text.
void page(int32_t text, int32_t x, int32_t y, int32_t anchor, int32_t width, int32_t first, int32_t count) {
    Ref<String> t = fixedText(text);
    font()->DrawPage(screen(), t, x, y, anchor, width, first, count);
}

}  // namespace

Ref<String> fixedText(int32_t index) {
    // A null bank list gives an empty Arr, so the test below falls through to the missing-text
    // path and nothing null is indexed.
    Arr<Ref<String>> bank = Game::s_texts.isNull() ? Arr<Ref<String>>() : Game::s_texts[0];
    if (bank && index >= 0 && index < bank->length && bank[index]) return bank[index];
    // set::insert reports true only the first time a number goes in, so each missing number is
    // logged once; negative and too-large indices take the same path.
    if (missingLogged().insert(index).second)
        hostLog("text bank 0 has no text " + std::to_string(index) + "; the screen is drawn without it");
    // A fresh empty String, so callers can draw and concatenate it without a null check.
    return String::fromUnits(std::u16string());
}

void resetFixedTextLog() { missingLogged().clear(); }

void paintTextScreenPage() { page(36, 120, 160, kAnchorCentre, 180, 0, -1); }
void paintHelpTitle() { line(7, 120, 5, kAnchorTopCentre); }
void paintHelpFirstPage() { page(107, 120, 50, kAnchorTopCentre, 180, 0, 10); }
void paintHelpPageText() { page(107, 120, 50, kAnchorTopCentre, 180, 10, 20); }
// Topic texts start at 30: menu selection 2 draws text 32.
void paintHelpTopicPage() { page(iadd(30, Game::s_menuSelection), 120, 160, kAnchorCentre, 180, 0, -1); }
void paintDeathQuestion() { page(27, 120, 192, kAnchorCentre, 180, 0, -1); }
void paintSoundQuestion() { line(22, 120, 160, kAnchorCentre); }
void paintTitlePrompt() { line(106, 120, 300, kAnchorTopCentre); }
void paintLoadingPrompt() { line(106, 120, 280, kAnchorTopCentre); }
void paintUpgradePrompt() { page(106, 120, 262, kAnchorTopCentre, 180, 0, -1); }
void paintInvestHint() { page(111, 120, 252, kAnchorCentre, 180, 0, -1); }

void paintMapHint(bool onWorldMap) { line(26, 120, onWorldMap ? 180 : 205, kAnchorTopCentre); }

void paintMapLevelName(bool onWorldMap) {
    if (onWorldMap)
        line(iadd(44, Game::s_mapSelectedLevel), 120, 283, kAnchorCentre);
    else
        line(41, 120, 260, kAnchorCentre);
}

void paintConfirmQuestion86() { page(86, 120, 150, kAnchorCentre, 210, 0, -1); }
void paintConfirmQuestion95() { page(95, 120, 150, kAnchorCentre, 210, 0, -1); }
void paintConfirmText() { page(14, 120, 150, kAnchorCentre, 210, 0, -1); }
void paintConfirmQuestion37() { page(37, 120, 150, kAnchorCentre, 210, 0, -1); }

void paintYesNoSoftkeys() {
    Ref<String> right = fixedText(16);
    Ref<String> left = fixedText(15);
    drawSoftkeys(right, left);
}

void paintOkBackSoftkeys() {
    Ref<String> right = fixedText(18);
    Ref<String> left = fixedText(17);
    drawSoftkeys(right, left);
}

void paintMenuSoftkeys() {
    Ref<String> right = fixedText(18);
    // On the about screen the left label is a null Ref and text 17 is not fetched.
    Ref<String> left = Game::state == GS_ABOUT ? Ref<String>() : fixedText(17);
    drawSoftkeys(right, left);
}

Ref<String> worldMapLevelLabel() {
    Ref<String> word = fixedText(43);
    // Levels are counted from 0 but shown from 1: selected level 0 reads as text 43, a space and
    // 1.
    return concat(word, u" ", iadd(Game::s_mapSelectedLevel, 1));
}

void paintSoundLine(const Ref<String>& label, int32_t x, int32_t row, int32_t baseY) {
    Ref<String> value = fixedText(Game::s_soundOn ? 23 : 24);
    Ref<String> text = concat(label, u": ", value);
    // Rows are 35 pixels apart: row 2 with baseY 100 is drawn centred at y 170.
    font()->DrawString(screen(), text, x, iadd(baseY, imul(35, row)), kAnchorCentre);
}

}  // namespace dkv
