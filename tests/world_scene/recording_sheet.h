// A sprite sheet that paints nothing and records every frame and animation
// picture asked of it, for tests of which HUD sprites a painter draws where.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/array.h"
#include "runtime/object.h"
#include "sprites/frame_sheet.h"

namespace dkv::test {

struct PaintCall {
    bool anim;  // PaintAnimFrame (else PaintFrame)
    int32_t index, picture, x, y, flags;
    bool operator==(const PaintCall&) const = default;
};

class RecordingSheet : public FrameSheet {
public:
    void PaintFrame(const Ref<Graphics>&, int32_t frame, int32_t x, int32_t y, int32_t flags, int32_t,
                    int32_t) override {
        calls.push_back({false, frame, 0, x, y, flags});
    }
    void PaintAnimFrame(const Ref<Graphics>&, int32_t anim, int32_t picture, int32_t x, int32_t y, int32_t flags,
                        int32_t, int32_t) override {
        calls.push_back({true, anim, picture, x, y, flags});
    }
    bool painted(const PaintCall& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
    // Any call of frame (or animation) `index` at x.
    bool paintedAt(bool anim, int32_t index, int32_t x) const {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const PaintCall& c) { return c.anim == anim && c.index == index && c.x == x; });
    }
    std::vector<PaintCall> calls;
};

// Every entry of the sprite table is `sheet`.
inline void useEverywhere(const Ref<FrameSheet>& sheet) {
    Game::s_frameSheets = newArray<Ref<FrameSheet>>(52);
    for (int32_t i = 0; i < 52; ++i) Game::s_frameSheets[i] = sheet;
}

}  // namespace dkv::test
