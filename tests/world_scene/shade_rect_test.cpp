// Shade rectangles of kind 0: cut at the playfield edge, and drawn from the
// top of the view with their visible height when they start above it.
#include <gtest/gtest.h>

#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "game/world/scene_painter.h"
#include "game/world/wide_screen.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "tests/world_scene/screen_image.h"

namespace dkv::test {
namespace {

class ShadeRect : public ScreenImageTest {
protected:
    void SetUp() override {
        ScreenImageTest::SetUp();
        resetWideCamera();
    }
    bool black(int32_t x, int32_t y) { return pixel(x, y) == static_cast<int32_t>(0xFF000000); }
    void set(int32_t i, int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind) {
        const int32_t v[] = {x, y, w, h, kind};
        for (int32_t k = 0; k < 5; ++k) Game::s_shadeRects[5 * i + k] = v[k];
    }
};

TEST_F(ShadeRect, KindZeroIsCutAtTheViewEdges) {
    // Level (80, 40) 100 x 100 seen from (100, 60): screen (-20, -20), so the
    // visible part is (0, 0) to (80, 80).
    set(0, 80, 40, 100, 100, 0);
    paintShadeRect(0, 100, 60);
    EXPECT_TRUE(black(0, 0));
    EXPECT_TRUE(black(79, 79));
    EXPECT_FALSE(black(80, 40));
    EXPECT_FALSE(black(40, 80));
}

TEST_F(ShadeRect, OutsideTheViewDrawsNothing) {
    set(1, 0, 0, 50, 50, 0);
    paintShadeRect(1, 100, 0);  // ends at x 50 < 100
    paintShadeRect(1, 0, 60);   // ends at y 50 < 60
    for (int32_t y = 0; y < 320; y += 5)
        for (int32_t x = 0; x < 240; x += 5) ASSERT_FALSE(black(x, y));
}

}  // namespace
}  // namespace dkv::test
