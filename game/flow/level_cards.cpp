/*
 * Draws three screens: the loading screen, the level-end card and the closing card. The loading
 * screen follows stateFrame, and its bar also gates level loading through s_levelLoaded. The
 * level-end card is a small state machine over s_transitionPhase, s_transitionOffset and
 * s_transitionStep, which it resets when select leaves it. The closing card counts its own frames
 * in s_fadeFrame and drives the font's alpha effect from closingCardAlpha.
 */
#include "game/flow/level_cards.h"

#include "actors/core/actor.h"
#include "actors/core/player_form_ring.h"
#include "game/flow/fixed_texts.h"
#include "game/flow/game_input.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/flow/ui_primitives.h"
#include "game/flow/upgrade_levels.h"
#include "game/world/level_finish.h"
#include "game/world/level_loader.h"
#include "game/world/scene_painter.h"
#include "game/world/text_banks.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

using namespace screens;

constexpr int32_t kFinalLevel = 16;
constexpr int32_t kEndingBank = 12;
constexpr int32_t kEndingText = 15;
constexpr int32_t kCardSheet = 37;

// Tip texts by s_loadingTipIndex: 71 + index, except tips 0 and 6.
int32_t tipText(int32_t index) {
    if (index == 0) return 114;
    if (index == 6) return 110;
    return iadd(71, index);
}

void paintCardPanels(const Ref<Graphics>& g, int32_t upperY, int32_t lowerY) {
    Ref<FrameSheet> card = sheet(kCardSheet);
    card->PaintFrame(g, 5, 120, upperY, 0, 0, 0);
    card->PaintFrame(g, 6, 120, lowerY, 0, 0, 0);
}

}  // namespace

void paintLoadingScreen(bool showPrompt, int32_t steps) {
    Ref<Graphics> g = screen();
    g->setClip(0, 0, 240, 320);
    drawFramedPanel(0, 0, 240, 320);
    paintRing(120, 160, 120, 160, 60, 50, imul(Game::stateFrame, 5));
    Ref<FrameSheet> f = font();
    f->currentPalette = 5;
    if (Game::levelIndex != kFinalLevel) {
        Ref<String> tip = fixedText(tipText(Game::s_loadingTipIndex));
        f->DrawPage(g, tip, 120, 20, kAnchorTopCentre, 180, 0, -1);
    }
    if (Game::stateFrame <= steps) {
        paintLoadingBar(Game::stateFrame, steps);
        // Clearing this each frame makes updateLoadingState call loadLevelStep on every frame up
        // to steps, even after a step has reported the level loaded.
        Game::s_levelLoaded = false;
    } else if (showPrompt && irem(Game::stateFrame, 10) < 5) {
        paintLoadingPrompt();
    }
}

void paintTransitionScreen() {
    s_paintActors();
    Ref<Graphics> g = screen();
    drawFramedPanel(0, 0, 240, 320);
    drawSoftkeys(u""_js, fixedText(17));
    g->setClip(0, 5, 240, 285);

    switch (Game::s_transitionPhase) {
        // Phase 0 only advances, so the first frame shows the backdrop without panels.
        case 0: Game::s_transitionPhase = 1; break;
        case 1: {
            const int32_t offset = Game::s_transitionOffset;
            paintCardPanels(g, offset, isub(320, offset));
            Game::s_transitionStep = iadd(Game::s_transitionStep, 1);
            // From the reset offset 5 the step grows by 1 each frame, so the offset runs 10, 20,
            // 35, 55, 80, 110, 145, 185. The frame that draws 185 starts the shake with 15 steps.
            if (offset >= 160) {
                Game::s_transitionStep = 15;
                Game::s_transitionPhase = 2;
            } else {
                Game::s_transitionOffset = iadd(offset, imul(5, Game::s_transitionStep));
            }
            break;
        }
        case 2: {
            const int32_t n = Game::s_transitionStep;
            if (n == 0) Game::s_transitionPhase = 3;
            // Odd steps move both panels down by n / 2 and even steps move them up by the same
            // amount: n = 15, 14, 13 gives +7, -7, +6, shrinking to 0 when n reaches 0 and the
            // card rests.
            const int32_t d = (n & 1) != 0 ? idiv(n, 2) : ineg(idiv(n, 2));
            paintCardPanels(g, iadd(160, d), iadd(160, d));
            Game::s_transitionStep = isub(n, 1);
            break;
        }
        default: paintCardPanels(g, 160, 160); break;
    }

    if (Game::s_transitionPhase == 3 && isKeyPressed(GameKey::kSelectAny)) {
        Game::s_transitionStep = 0;
        Game::s_transitionPhase = 0;
        Game::s_transitionOffset = 5;
        Game::s_letterboxHeight = 0;
        Game::s_letterboxTarget = 0;
        // When a row can still be bought, the investment menu opens in level-end mode and finishes
        // the level itself on leaving.
        if (findUpgradeSlot()) {
            setGameState(GS_INVEST_MENU);
            Game::s_investAtLevelEnd = true;
        } else {
            finishLevel(true);
        }
    }
}

int32_t closingCardAlpha(int32_t f) {
    // 838860 / 65536 is about 12.8, so alpha rises about 12.8 per frame past 10: f = 11 gives 12
    // and f = 30 gives 255. Fading out, f = 81 gives 244 and f = 100 gives 1.
    if (f <= 30) return shr(isub(imul(f, 838860), 8388600), 16);
    if (f > 80) return isub(256, shr(isub(imul(f, 838860), 67108800), 16));
    return 255;
}

void paintClosingCard() {
    const int32_t f = Game::s_fadeFrame;
    Game::s_fadeFrame = iadd(f, 1);
    Ref<Graphics> g = screen();
    g->color = 0xFF000000u;
    fillWideScreen(g);
    if (f > 100) {
        unloadLevel();
        setGameState(GS_ABOUT);
        Game::s_letterboxHeight = 160;
        Game::s_letterboxTarget = 0;
        return;
    }
    // Frames 0..10 show only black.
    if (f <= 10) return;
    Ref<String> text = getText(kEndingBank, kEndingText);
    Ref<FrameSheet> font = screens::font();
    font->currentPalette = 5;
    const bool fading = f <= 30 || f > 80;
    if (fading) {
        // The effect is switched off after the draw so it does not carry over to later text drawn
        // with this font.
        font->alphaEffect = true;
        font->effectValue = closingCardAlpha(f);
    }
    font->DrawPage(g, text, 120, 120, kAnchorTopCentre, 175, 0, -1);
    if (fading) font->alphaEffect = false;
}

}  // namespace dkv
