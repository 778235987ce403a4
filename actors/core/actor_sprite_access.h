// How actor code reaches the actor's sprite sheet and the Graphics it paints
// on. A missing one comes back null; callers that need it use `->` (which
// raises NullPointerException) or test it first.
#pragma once

#include "actors/core/actor.h"
#include "runtime/midp/graphics.h"
#include "sprites/frame_sheet.h"

namespace dkv {

// The actor's sprite sheet, or null.
inline Ref<FrameSheet> spriteSheetOf(const Actor& a) { return a.sprite; }

// The frame's Graphics stored for actor painting, or null.
inline Ref<Graphics> actorGraphics() { return Actor::s_graphics; }

}  // namespace dkv
