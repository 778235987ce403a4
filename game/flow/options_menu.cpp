#include "game/flow/options_menu.h"

#include "game/flow/game_input.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"

namespace dkv {

int32_t s_optionsStateId = 0;
Ref<String> s_optionsTitle;
Arr<Ref<String>> s_optionsTabs;
int32_t s_optionsVisibleRows = 0;
int32_t s_optionsRowHeight = 0;
int32_t s_optionsPage = 0;
int32_t s_optionsRow = 0;
int32_t s_optionsPageRow = 0;
int32_t s_optionsScroll = 0;
int32_t s_optionsReturnState = 0;

void initOptionsMenu() {
    s_optionsStateId = GS_OPTIONS;
    s_optionsTitle = u"OPTIONS"_js;
    s_optionsTabs = newStringArray(4);
    s_optionsTabs[0] = u"DISPLAY"_js;
    s_optionsTabs[1] = u"AUDIO"_js;
    s_optionsTabs[2] = u"KEYBOARD"_js;
    s_optionsTabs[3] = u"GAMEPAD"_js;
    s_optionsVisibleRows = 12;
    s_optionsRowHeight = 19;
    s_optionsPage = -1;
    s_optionsRow = 0;
    s_optionsPageRow = 0;
    s_optionsScroll = 0;
    s_optionsReturnState = 0;
}

void openOptionsMenu() {
    s_optionsReturnState = Game::state;
    s_optionsRow = 0;
    s_optionsPageRow = 0;
    s_optionsScroll = 0;
    s_optionsPage = -1;
    Game::state = GS_OPTIONS;
    clearKeys();
}

}  // namespace dkv
