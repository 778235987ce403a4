/*
 * Paints the help pages and the scrolling About and story texts each frame, and reads their keys
 * in the same pass. A softkey press goes through startPress, which starts the press animation.
 * paintSoftkey in the shared painters ends that animation and sets the side's Done flag, and a
 * later pass here acts on the flag. The help page is kept in s_menuSelection and the scroll
 * position in s_scrollTextY.
 */
#include "game/flow/text_screens.h"

#include "game/flow/fixed_texts.h"
#include "game/flow/game_input.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/flow/ui_primitives.h"
#include "game/flow/world_map.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

using namespace screens;

constexpr int32_t kHelpPages = 4;
constexpr int32_t kScrollKeys = 0x18120;  // fire, down, 8 or 5

// Ignored while any softkey animation runs. Otherwise it starts this one and resets stateFrame,
// from which paintSoftkey takes the picture (stateFrame mod 4).
void startPress(bool& anim) {
    if (!Game::s_uiAnimIdle) return;
    anim = true;
    Game::stateFrame = -1;
}

void paintHelpPage(int32_t page) {
    // Pages 2 and 3 both use the topic painter.
    switch (page) {
        case 0: paintHelpFirstPage(); break;
        case 1: paintHelpPageText(); break;
        default: paintHelpTopicPage(); break;
    }
}

}  // namespace

void paintHelpScreen() {
    Ref<Graphics> g = screen();
    g->setClip(0, 0, 240, 320);
    drawFramedPanel(0, 0, 240, 320);
    Ref<FrameSheet> f = font();
    f->currentPalette = 1;
    paintHelpTitle();
    f->currentPalette = 0;
    paintHelpPage(Game::s_menuSelection);
    paintOkBackSoftkeys();
    // Reads the page plus one over the page count, e.g. "2/4" on page 1.
    Ref<String> indicator = concat(iadd(Game::s_menuSelection, 1), u"/", kHelpPages);
    f->DrawPage(g, indicator, 120, 305, kAnchorTopCentre, 180, 0, -1);

    if (isKeyPressed(GameKey::kLeftSoftkey)) {
        startPress(Game::s_leftSoftkeyAnim);
    } else if (Game::s_leftSoftkeyDone || isKeyPressed(GameKey::kRightAny)) {
        Game::s_leftSoftkeyDone = false;
        Game::s_menuSelection = irem(iadd(Game::s_menuSelection, 1), kHelpPages);
    }
    if (isKeyPressed(GameKey::kRightSoftkey)) {
        startPress(Game::s_rightSoftkeyAnim);
    } else if (Game::s_rightSoftkeyDone) {
        Game::s_rightSoftkeyDone = false;
        // The page goes back to the first before the state changes: the menu
        // entered places its own cursor in the same field.
        Game::s_menuSelection = 0;
        setGameState(Game::previousState);
    }
    // Adding 3 mod 4 steps back one page and wraps, so page 0 goes to 3.
    if (isKeyPressed(GameKey::kLeftAny)) Game::s_menuSelection = irem(iadd(Game::s_menuSelection, 3), kHelpPages);
}

void paintScrollingText() {
    const bool about = Game::state == GS_ABOUT;
    Ref<Graphics> g = screen();
    g->setClip(0, 0, 240, 320);
    if (about) {
        drawFramedPanel(0, 0, 240, 320);
        g->setClip(0, 10, 240, 280);
    } else {
        paintWorldMapBackdrop(false);
        loadWorldMapStep();
        g->setClip(0, 80, 240, 165);
    }

    Ref<String> text = fixedText(about ? 28 : 42);
    Ref<FrameSheet> f = font();
    f->currentPalette = about ? 5 : 0;
    // The text moves only while s_mapPhase is 0 and otherwise rises 1 pixel a frame. A negative
    // result from DrawPage starts it again at y 280 for About or y 240 for the story.
    if (Game::s_mapPhase == 0) {
        const int32_t result = f->DrawPage(g, text, 120, Game::s_scrollTextY, kAnchorTopCentre, 180, 0, -1);
        if (result < 0) {
            Game::s_scrollTextY = about ? 280 : 240;
        } else {
            Game::s_scrollTextY = isub(Game::s_scrollTextY, 1);
        }
    }

    // When opened from play, only the right label is shown.
    if (Game::previousState == GS_PLAYING) {
        drawSoftkeys(fixedText(20), u""_js);
    } else {
        paintMenuSoftkeys();
    }

    // The left softkey leads on from the story only; About has no left label,
    // and a press started there would be taken as the answer of a later box.
    if (!about && isKeyPressed(GameKey::kLeftSoftkey)) startPress(Game::s_leftSoftkeyAnim);
    if (!about && Game::s_leftSoftkeyDone) {
        Game::s_leftSoftkeyDone = false;
        setGameState(GS_WORLD_MAP);
        Game::s_mapArea = 11;
    }
    // Held scroll keys move the text 4 more pixels a frame, even while s_mapPhase stops the
    // 1-pixel step.
    if (isKeyHeld(kScrollKeys)) Game::s_scrollTextY = isub(Game::s_scrollTextY, 4);
    if (isKeyPressed(GameKey::kRightSoftkey)) {
        startPress(Game::s_rightSoftkeyAnim);
    } else if (Game::s_rightSoftkeyDone) {
        Game::s_rightSoftkeyDone = false;
        // The right softkey always leads to the main menu, even when opened from play, and first
        // drops the title image and sheet.
        Game::s_titleModuleImage = nullptr;
        Game::s_titleSheet = nullptr;
        setGameState(GS_MAIN_MENU);
        Game::s_mapArea = 11;
    }
}

}  // namespace dkv
