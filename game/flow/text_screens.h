// The text screens: the help pages (game state 5), the scrolling about text
// (state 6, in a framed panel) and the scrolling story (state 20, over the
// scenery band of map area 12, leading to the world map).
#pragma once

namespace dkv {

// State 5: four pages (s_menuSelection 0..3); right, 6 or the left softkey
// page forward, left or 4 back; the right softkey returns to the state the
// help was opened from.
void paintHelpScreen();
// States 6 and 20.
void paintScrollingText();

}  // namespace dkv
