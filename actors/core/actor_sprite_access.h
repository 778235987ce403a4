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

// Number of animations of a sheet (0 for a null sheet or one without an
// animation list).
inline int32_t sheetAnimationCount(const Ref<FrameSheet>& s) {
    return !s || s->animFrameCounts.isNull() ? 0 : s->animFrameCounts->length;
}

// Frames of animation `anim` of a sheet (0 when the sheet or the animation
// is missing).
inline int32_t sheetFrameCount(const Ref<FrameSheet>& s, int32_t anim) {
    if (anim < 0 || anim >= sheetAnimationCount(s)) return 0;
    return s->animFrameCounts[anim] & 0xFF;
}

// The frame's Graphics stored for actor painting, or null.
inline Ref<Graphics> actorGraphics() { return Actor::s_graphics; }

}  // namespace dkv
