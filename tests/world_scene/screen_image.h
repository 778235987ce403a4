// The fixture of the scene painter tests that read pixels back: a fresh game
// whose graphics draw into a 240 x 320 image, the logical width 240.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "runtime/array.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"

namespace dkv::test {

class ScreenImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        initGameStatics();
        s_logicalWidth = 240;
        image_ = Image::createImage(240, 320);
        Game::graphics = image_->getGraphics();
    }
    void TearDown() override { Game::graphics = nullptr; }
    // The ARGB value of the image at (x, y).
    int32_t pixel(int32_t x, int32_t y) {
        Arr<int32_t> rgb = newIntArray(1);
        image_->getRGB(rgb, 0, 1, x, y, 1, 1);
        return rgb[0];
    }
    Ref<Image> image_;
};

}  // namespace dkv::test
