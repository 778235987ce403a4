// The numbers of the game states (the values of Game::state), apart from the
// state machine (game_states.h), so that code that only tests the state (the
// sprite engine's font, by the game's design; the harness) needs nothing else.
#pragma once

#include <cstdint>

namespace dkv {

constexpr int32_t GS_INIT = 0;
constexpr int32_t GS_BOOT = 1;
constexpr int32_t GS_MAIN_MENU = 2;
constexpr int32_t GS_HELP = 5;
constexpr int32_t GS_ABOUT = 6;
constexpr int32_t GS_PLAYING = 8;
constexpr int32_t GS_LOADING = 9;
constexpr int32_t GS_EXIT = 11;
constexpr int32_t GS_DEATH = 12;
constexpr int32_t GS_PAUSE_MENU = 14;
constexpr int32_t GS_TRANSITION = 15;
constexpr int32_t GS_TITLE = 18;
constexpr int32_t GS_WORLD_MAP = 19;
constexpr int32_t GS_STORY = 20;
constexpr int32_t GS_SOUND_QUESTION = 23;
constexpr int32_t GS_INVEST_MENU = 31;
constexpr int32_t GS_UPGRADE = 32;
constexpr int32_t GS_OPTIONS = 40;

}  // namespace dkv
