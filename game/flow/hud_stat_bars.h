// The stat panel in the top-left corner of play: health and magic bars,
// points, weapon icon, and the not-enough-magic indicator above the player.
// The panel slides in when the player acts or an event asks for it and slides
// out after 4 s without news.
#pragma once

namespace dkv {

// One frame of the panel's slide (run before each paintHud).
void slideHudStep();
// The panel at Game::s_hudOffsetY, then the indicator timer.
void paintHud();

}  // namespace dkv
