// Sprite sheets for tests that need actors with body boxes but no pictures:
// every animation is one frame whose body rectangle is a given box around
// the actor's position, so the boxes follow the actor as it moves.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/array.h"
#include "runtime/object.h"
#include "sprites/frame_sheet.h"

namespace dkv::test {

// A sheet with one single-frame animation per body box; the box of
// animation i is {-left, -top, w, h} around the actor's position: x from
// position - w / 2, y from position - h to the position (feet).
inline Ref<FrameSheet> bodySheet(const std::vector<std::pair<int32_t, int32_t>>& sizes) {
    const int32_t n = static_cast<int32_t>(sizes.size());
    Ref<FrameSheet> s = make<FrameSheet>();
    s->animFirstFrame = newArray<int16_t>(n);
    s->animFrameCounts = newArray<int8_t>(n);
    s->animFrames = newArray<int8_t>(5 * n);
    s->frameRectStart = newArray<int16_t>(n + 1);
    // One picture-less module per frame, as large as the body box, so that
    // the whole-frame box matches the body box too.
    s->moduleCount = n;
    s->moduleWidth = newArray<int8_t>(n);
    s->moduleHeight = newArray<int8_t>(n);
    s->frameFirstPart = newArray<int16_t>(n);
    s->frameParts = newArray<int16_t>(4 * n);
    s->frameRects = newArray<int8_t>(4 * n);
    s->framePartCounts = newArray<int8_t>(n);
    for (int32_t i = 0; i < n; ++i) {
        const auto [w, h] = sizes[static_cast<size_t>(i)];
        s->animFirstFrame[i] = static_cast<int16_t>(i);
        s->animFrameCounts[i] = 1;
        s->animFrames[5 * i] = static_cast<int8_t>(i);  // frame i, other values 0
        s->frameRectStart[i] = static_cast<int16_t>(i);
        s->frameRects[4 * i] = static_cast<int8_t>(-(w / 2));
        s->frameRects[4 * i + 1] = static_cast<int8_t>(-h);
        s->frameRects[4 * i + 2] = static_cast<int8_t>(w);
        s->frameRects[4 * i + 3] = static_cast<int8_t>(h);
        s->moduleWidth[i] = static_cast<int8_t>(w);
        s->moduleHeight[i] = static_cast<int8_t>(h);
        s->framePartCounts[i] = 1;
        s->frameFirstPart[i] = static_cast<int16_t>(i);
        s->frameParts[4 * i] = static_cast<int16_t>(i);
        s->frameParts[4 * i + 1] = static_cast<int16_t>(-(w / 2));
        s->frameParts[4 * i + 2] = static_cast<int16_t>(-h);
    }
    s->frameRectStart[n] = static_cast<int16_t>(n);
    return s;
}

// A sheet of `count` animations that all have the same w x h body box.
inline Ref<FrameSheet> uniformBodySheet(int32_t count, int32_t w, int32_t h) {
    return bodySheet(std::vector<std::pair<int32_t, int32_t>>(static_cast<size_t>(count), {w, h}));
}

// 128 animations with 20 x 40 bodies whose single frames last `ticks` time
// units each, so that an animation does not end on its first tick.
inline Ref<FrameSheet> sheetOfTicks(int32_t ticks) {
    Ref<FrameSheet> s = uniformBodySheet(128, 20, 40);
    for (int32_t i = 0; i < 128; ++i) s->animFrames[5 * i + 1] = static_cast<int8_t>(ticks);
    return s;
}

}  // namespace dkv::test
