/*
 * Paints the confirmation box and reads state only: it blanks the screen, draws the panel with
 * frames 23 and 24 of the interface sheet at x 0 and x 242, chooses the question by s_confirmKind
 * and adds the softkey labels. The key handling stays with the screen that opened it.
 */
#include "game/flow/confirm_box.h"

#include "game/flow/screen_access.h"
#include "game/flow/bridge.h"
#include "game/flow/fixed_texts.h"
#include "game/flow/game_statics.h"
#include "game/flow/ui_primitives.h"
#include "game/flow/upgrade_levels.h"
#include "game/world/sheet_numbers.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

using namespace screens;


// Text of an upgrade question: a space, then the kind's text with every "#"
// replaced by the digit of the new level of the chosen row.
void paintUpgradeQuestion(int32_t kind) {
    // Indexed only for kinds 0 to 3, which is the case that calls this.
    static constexpr int32_t kTexts[] = {87, 113, 89, 112};
    Ref<String> text = concat(u" ", fixedText(kTexts[kind]));
    const int32_t level = getUpgradeLevel(Game::s_investRow, Game::s_investWeapon);
    // The digit is '1' plus the level: a level of 2 gives '3', so "Level #" reads "Level 3".
    text = text->replace(u'#', static_cast<char16_t>(iadd(u'1', level)));
    font()->DrawPage(screen(), text, 120, 150, kAnchorCentre, 210, 0, -1);
}

}  // namespace

void drawConfirmDialog() {
    Ref<Graphics> g = screen();
    // The colour and the full clip are set before fillWideScreen runs with this Graphics.
    g->color = 0xFF000000u;
    g->setClip(0, 0, 240, 320);
    fillWideScreen(g);

    drawPanel(0, 100, 240, 100);
    Ref<FrameSheet> ui = sheet(kInterfaceSheet);
    ui->PaintFrame(g, 23, 0, 100, 0, 0, 0);
    ui->PaintFrame(g, 23, 242, 100, 1, 0, 0);
    ui->PaintFrame(g, 24, 0, 100, 0, 0, 0);
    ui->PaintFrame(g, 24, 242, 100, 1, 0, 0);
    font()->currentPalette = 5;

    const int32_t kind = Game::s_confirmKind;
    switch (kind) {
        case 0:
        case 1:
        case 2:
        case 3: paintUpgradeQuestion(kind); break;
        case 4: paintConfirmQuestion86(); break;
        case 5: paintConfirmQuestion95(); break;
        case 6: paintConfirmText(); break;
        case 7: paintConfirmQuestion37(); break;
        default: break;
    }

    // Kind 4 has a single answer, labelled with text 18, in place of the yes and no pair.
    if (kind == 4) {
        drawSoftkeys(fixedText(18), u""_js);
    } else {
        paintYesNoSoftkeys();
    }
}

}  // namespace dkv
