// The message box at the top of the screen: a text of a bank, wrapped by the
// font sheet, optionally opened at once as modal event 14.
#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/modal_events.h"
#include "game/world/text_banks.h"
#include "sprites/frame_sheet.h"

namespace dkv {

void Actor::showMessage(int32_t bank, int32_t text, bool open) {
    Ref<String> message = getText(bank, text);
    // The form hints end with the shared closing line.
    if (text == 64 || text == 65 || text == 66) {
        message = concatStrings(concatStrings(message, String::literal(u" ")), getText(0, 67));
    }
    Game::dialogText = message;
    Ref<FrameSheet> font = Game::s_font;
    if (font) font->WrapText(message, 180);
    Game::s_dialogFirstLine = 0;
    if (!open) return;
    const Ref<Actor> player = Game::player;
    if (Game::levelIndex == 4 && player) {
        player->stopMotion();
        if (Game::s_specialActor1) {
            Game::s_specialActor1->positionX = player->positionX;
            Game::s_specialActor1->positionY = player->positionY;
        }
        if (Game::s_specialActor2) {
            Game::s_specialActor2->positionX = player->positionX;
            Game::s_specialActor2->positionY = player->positionY;
        }
    }
    startModal(14);
}

}  // namespace dkv
