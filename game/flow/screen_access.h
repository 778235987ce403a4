// Checked access to what every screen painter draws with: the frame's
// Graphics, the loaded sprite sheets and the font. A missing one raises
// NullPointerException, as the game's own field accesses would.
#pragma once

#include "game/flow/game_statics.h"
#include "runtime/midp/graphics.h"
#include "sprites/frame_sheet.h"

namespace dkv::screens {

inline Ref<Graphics> screen() {
    Ref<Graphics> g = Game::graphics;
    g.checked();
    return g;
}

inline Ref<FrameSheet> sheet(const Ref<FrameSheet>& s) {
    Ref<FrameSheet> f = s;
    f.checked();
    return f;
}

inline Ref<FrameSheet> sheet(int32_t index) { return sheet(Game::s_frameSheets[index]); }

inline Ref<FrameSheet> font() { return sheet(Game::s_font); }

}  // namespace dkv::screens
