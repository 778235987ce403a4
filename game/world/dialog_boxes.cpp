/*
 * Paints the dialog boxes on the 240 by 320 screen. The speaker dialog, opened by cinematic
 * commands, grows from its anchor over frames 0 to 4 and then becomes the top panel with portrait,
 * name and two-line pages. A top dialog is timed by s_beamFrame and shows three-line pages, and a
 * bottom message box shows the whole text centred. Select pages through dialogText by advancing
 * s_dialogFirstLine and s_dialogLinesLeft. On the last page it clears dialogText so a new dialog
 * can open, and the speaker dialog also ends its modal.
 */
#include "game/world/dialog_boxes.h"

#include "actors/core/actor.h"
#include "game/flow/fixed_texts.h"
#include "game/flow/game_input.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/flow/ui_primitives.h"
#include "game/world/modal_events.h"
#include "game/world/sheet_numbers.h"
#include "game/world/text_banks.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

using namespace screens;

constexpr int32_t kPortraitSheet = 42;
constexpr int32_t kMoreArrowAnim = 6;
constexpr int32_t kTopLeft = Graphics::TOP | Graphics::LEFT;

// The blinking "more" arrow: three pictures of two frames each.
void paintMoreArrow(int32_t x, int32_t y) {
    // stateFrame % 6 / 2 gives picture 0 for frames 0 and 1, 1 for frames 2 and 3, and 2 for
    // frames 4 and 5.
    const int32_t picture = idiv(irem(Game::stateFrame, 6), 2);
    sheet(kInterfaceSheet)->PaintAnimFrame(screen(), kMoreArrowAnim, picture, x, y, 0, 0, 0);
}

// One page of dialogText in text colour 5.
void paintDialogPage(int32_t x, int32_t y, int32_t anchor, int32_t width, int32_t lines) {
    Ref<FrameSheet> f = font();
    f->currentPalette = 5;
    f->DrawPage(screen(), Game::dialogText, x, y, anchor, width, Game::s_dialogFirstLine, lines);
}

bool selectPressed() { return (Game::s_keysPressed & GameKey::kSelectAny) != 0; }

void paintSpeakerBox() {
    Ref<Graphics> g = screen();
    Ref<FrameSheet> ui = sheet(kInterfaceSheet);
    drawPanel(0, 0, 240, 70);
    ui->PaintFrame(g, 24, 0, 0, 0, 0, 0);
    ui->PaintFrame(g, 23, 240, 3, 1, 0, 0);
    ui->PaintFrame(g, 24, 240, 0, 1, 0, 0);

    const int32_t speaker = Game::s_speakerIndex;
    // Speakers 0 to 2 have a portrait frame; -1 has none.
    const bool portrait = speaker != -1 && speaker <= 2;
    const bool leftStyle = Game::s_dialogStyle == 0;
    int32_t x;
    // Style 0 puts the portrait at the left, with the name and text at x 55 (or 5 with no
    // portrait). Other styles mirror the portrait at the right and start the text at x 15.
    if (leftStyle) {
        if (portrait) sheet(kPortraitSheet)->PaintFrame(g, speaker, 3, 10, 0, 0, 0);
        x = portrait ? 55 : 5;
    } else {
        if (portrait) sheet(kPortraitSheet)->PaintFrame(g, speaker, 237, 10, 1, 0, 0);
        x = 15;
    }
    font()->DrawString(g, Game::s_speakerName, x, 10, kTopLeft);
    paintDialogPage(x, 23, kTopLeft, portrait ? 175 : 180, 2);
    paintMoreArrow(leftStyle ? 230 : 190, 55);
}

}  // namespace

void paintSpeakerDialog() {
    Ref<Graphics> g = screen();
    g->setClip(0, 0, 240, 320);
    const int32_t n = Game::s_dialogFrame;
    if (n <= 4) {
        // The box grows from the anchor toward its place at the top.
        const int32_t ax = Game::s_dialogAnchorX;
        const int32_t ay = Game::s_dialogAnchorY;
        // The panel eases from the anchor toward (0, 0, 240, 70). At n 0 it is an empty box at the
        // anchor. With the step of 24 per frame, x would be (120 - ax) + ax - 120 = 0 at n 5,
        // which is when paintSpeakerBox takes over.
        const int32_t x = isub(iadd(idiv(imul(isub(120, ax), n), 5), ax), imul(24, n));
        const int32_t y = isub(iadd(idiv(imul(isub(35, ay), n), 5), ay), imul(7, n));
        drawPanel(x, y, imul(48, n), imul(14, n));
    } else {
        paintSpeakerBox();
    }
    Game::s_dialogFrame = iadd(n, 1);

    // In the pause menu, or without select, the dialog stays on its page.
    if (Game::state == GS_PAUSE_MENU || !selectPressed()) return;
    // A page is two lines; with more than two left, select turns the page rather than closing.
    if (Game::s_dialogLinesLeft > 2) {
        Game::s_dialogFirstLine = iadd(Game::s_dialogFirstLine, 2);
        Game::s_dialogLinesLeft = isub(Game::s_dialogLinesLeft, 2);
        return;
    }
    // Clearing dialogText matters because openSpeakerDialog refuses to open while a text is set.
    // Keys are cleared so the closing press does not carry over.
    Game::dialogText = nullptr;
    endModal();
    clearKeys();
}

void paintTopDialog(int32_t startFrame) {
    Ref<Graphics> g = screen();
    // n counts frames since startFrame. Up to n 8 the box grows from the screen centre (120, 160);
    // at n 8 it spans (0, 0, 240, 32).
    const int32_t n = isub(Game::s_beamFrame, startFrame);
    if (n <= 8) {
        drawPanel(isub(120, imul(15, n)), isub(160, imul(20, n)), imul(30, n), imul(4, n));
    } else {
        Ref<FrameSheet> ui = sheet(kInterfaceSheet);
        drawPanel(0, 0, 240, 70);
        ui->PaintFrame(g, 23, 0, 0, 0, 0, 0);
        ui->PaintFrame(g, 23, 240, 0, 1, 0, 0);
        ui->PaintFrame(g, 24, 39, 0, 0, 0, 0);
        ui->PaintFrame(g, 24, 201, 0, 1, 0, 0);
        paintDialogPage(25, 10, kTopLeft, 180, 3);
        paintMoreArrow(232, 55);
        if (selectPressed()) {
            // Pages are three lines. With four or more lines left, select turns the page;
            // otherwise select closes the dialog, except while s_pointsShown is 2.
            if (Game::s_dialogLinesLeft >= 4) {
                Game::s_dialogFirstLine = iadd(Game::s_dialogFirstLine, 3);
                Game::s_dialogLinesLeft = isub(Game::s_dialogLinesLeft, 3);
            } else if (Actor::s_pointsShown != 2) {
                Game::dialogText = nullptr;
                clearKeys();
            }
        }
    }
    if (Actor::s_pointsShown != 2) drawSoftkeys(u""_js, fixedText(17));
}

void paintBottomMessage() {
    Ref<Graphics> g = screen();
    const int32_t h = Game::s_messageBoxHeight;
    // The box's bottom stays at y 318 whatever its height, and the full text is drawn centred at x
    // 120 from its first line.
    const int32_t y = isub(318, h);
    Ref<FrameSheet> ui = sheet(kInterfaceSheet);
    drawPanel(0, y, 240, h);
    ui->PaintFrame(g, 23, 0, y, 0, 0, 0);
    ui->PaintFrame(g, 23, 240, y, 1, 0, 0);
    ui->PaintFrame(g, 24, 39, y, 0, 0, 0);
    ui->PaintFrame(g, 24, 201, y, 1, 0, 0);
    Ref<FrameSheet> f = font();
    f->currentPalette = 5;
    f->DrawPage(g, Game::dialogText, 120, Game::s_messageTextY, kAnchorCentre, 180, 0, -1);
}

}  // namespace dkv
