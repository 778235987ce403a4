// The screens at the seams of play: the loading screen (game state 9), the
// level-end card (state 15, once the letterbox has closed) and the closing
// card after the final level (modal event 18, drawn by the scene painter).
#pragma once

#include <cstdint>

namespace dkv {

// Ring, tip and loading bar; while stateFrame <= steps the bar shows
// stateFrame / steps and s_levelLoaded is cleared; afterwards, when
// showPrompt, the key prompt blinks (shown while stateFrame % 10 < 5).
void paintLoadingScreen(bool showPrompt, int32_t steps);
// The level-end card: two panels of sheet 37 slide together (phase 1),
// shake (2) and rest (3); select in phase 3 opens the investment menu when
// a row can still be bought, else finishes the level.
void paintTransitionScreen();
// The ending text fading in and out on black over s_fadeFrame 11..100;
// after frame 100 the level is unloaded and the about screen opens.
void paintClosingCard();
// The alpha of the closing card's text at frame f (11..30 fading in, 81..100
// fading out); 255 (opaque) on the frames in between.
int32_t closingCardAlpha(int32_t f);

}  // namespace dkv
