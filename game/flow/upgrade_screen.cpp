// The upgrade screen (state 32): the four piece slots of health (kind 0) or
// magic (kind 1); on its fifth frame four pieces raise the maximum by 10 and
// refill (a count past four, which older saves can hold, keeps the rest for
// the next screen), fewer pieces give 10 points back; from the eleventh
// frame any key returns to play.
#include "actors/core/actor.h"
#include "game/flow/fixed_texts.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/invest_screens.h"
#include "game/flow/screen_access.h"
#include "game/flow/upgrade_levels.h"
#include "game/flow/sound_control.h"
#include "game/world/scene_painter.h"
#include "game/world/sheet_numbers.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

using namespace screens;

int32_t minOf(int32_t a, int32_t b) { return a < b ? a : b; }

// The fifth frame's change of the stats: four pieces (of a count of four or
// more) become the raise, the rest stay counted.
void applyPieces(int32_t kind, int32_t pieces) {
    if (kind == 0) {
        if (pieces >= kPiecesPerUpgrade) {
            Game::s_healthPieces = isub(pieces, kPiecesPerUpgrade);
            Game::maxHealth = minOf(iadd(Game::maxHealth, 10), kStatCap);
            Game::health = Game::maxHealth;
            Game::s_upgradeApplied = true;
        } else {
            Game::health = minOf(iadd(Game::health, 10), Game::maxHealth);
        }
    } else {
        if (pieces >= kPiecesPerUpgrade) {
            Game::s_magicPieces = isub(pieces, kPiecesPerUpgrade);
            Game::maxMagic = minOf(iadd(Game::maxMagic, 10), kStatCap);
            Game::magic = Game::maxMagic;
            Game::s_upgradeApplied = true;
        } else {
            if (Actor::s_magicRegenOwned) Game::magic = iadd(Game::magic, 10);
            Game::magic = minOf(Game::magic, Game::maxMagic);
        }
    }
}

void paintRingsAndSlots(const Ref<Graphics>& g, int32_t kind, int32_t pieces) {
    Ref<FrameSheet> ui = sheet(kInterfaceSheet);
    Ref<FrameSheet> icons = sheet(31);
    const Arr<int32_t>& diamond = Game::s_upgradeDiamond;
    const Arr<int32_t>& slots = Game::s_upgradePieceSlots;
    for (int32_t i = -1; i <= 1; ++i) {
        g->color = static_cast<uint32_t>(Game::s_upgradeColors[iadd(imul(2, kind), i != 0 ? 1 : 0)]) | 0xFF000000u;
        g->drawArc(55 + i, 55 + i, 130 - 2 * i, 130 - 2 * i, 0, 360);
        g->drawRect(74 + i, 74 + i, 92 - 2 * i, 92 - 2 * i);
        g->drawArc(74 + i, 74 + i, 92 - 2 * i, 92 - 2 * i, 0, 360);
        const int32_t base = imul(10, i + 1);
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t p = base + 2 * k;
            g->drawLine(diamond[p], diamond[p + 1], diamond[p + 2], diamond[p + 3]);
        }
        for (int32_t j = 0; j < 4; ++j) {
            const int32_t x = slots[2 * j];
            const int32_t y = slots[2 * j + 1];
            ui->PaintFrame(g, 50, x, y, 0, 0, 0);
            if (j < pieces) {
                icons->currentPalette = 0;
                icons->PaintAnimFrame(g, kind == 1 ? 3 : 1, 0, x, y, 0, 0, 0);
            }
        }
    }
}

}  // namespace

void paintUpgradeScreen(int32_t kind) {
    s_paintActors();
    Ref<Graphics> g = screen();
    g->color = 0xFF000000u;
    g->setClip(19, 30, 202, 252);
    g->fillRect(19, 30, 202, 252);
    sheet(kInterfaceSheet)->PaintFrame(g, 25, 119, 166, 0, 0, 0);
    g->color = 0xFFEF7204u;
    g->drawLine(20, 50, 20, 262);
    g->drawLine(219, 31, 219, 262);

    // A count of four or more shows four full slots and the raise's text,
    // before the raise as after it.
    int32_t pieces = kind == 1 ? Game::s_magicPieces : Game::s_healthPieces;
    if (Game::s_upgradeApplied) pieces = kPiecesPerUpgrade;
    if (Game::s_upgradeScreenFrame == 4 && !Game::s_upgradeApplied) applyPieces(kind, pieces);
    Game::s_upgradeScreenFrame = iadd(Game::s_upgradeScreenFrame, 1);

    paintRingsAndSlots(g, kind, pieces);

    Ref<FrameSheet> f = font();
    f->currentPalette = 5;
    Ref<String> text;
    if (pieces > 3) {
        text = fixedText(iadd(62, kind));
    } else {
        text = fixedText(iadd(60, kind))->replace(u'#', static_cast<char16_t>(u'0' + (4 - pieces)));
    }
    f->DrawPage(g, text, 120, 195, kAnchorTopCentre, 180, 0, -1);

    if (Game::s_upgradeScreenFrame > 10) {
        if (irem(Game::stateFrame, 10) < 5) paintUpgradePrompt();
        if (Game::s_keysPressed != 0) {
            Game::state = GS_PLAYING;
            Game::s_upgradeApplied = false;
            Game::s_hudVisible = true;
            playLevelMusic();
        }
    }
}

}  // namespace dkv
