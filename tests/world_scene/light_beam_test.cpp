// The light beam's shape frame by frame (rising, pulsing, narrowing from 30
// to 2 px between frames 33 and 56, gone at 64) and its end: the cinematic
// beam switches itself off, a modal beam ends its event or opens the top
// dialog with the text that waits.
#include <gtest/gtest.h>

#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "game/world/scene_painter.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "tests/support/fake_host.h"

namespace dkv::test {
namespace {

constexpr uint32_t kEdge = 0xFF00FF00u;  // kind 2
constexpr uint32_t kCore = 0xFF7FFF7Fu;

class LightBeam : public ::testing::Test {
protected:
    void SetUp() override {
        resetFakeHost();
        initGameStatics();
        initActorStatics();
        s_logicalWidth = 240;
        image_ = Image::createImage(240, 320);
        Game::graphics = image_->getGraphics();
        Game::s_beamX = 120;
        Game::s_beamY = 300;
        Game::s_beamActive = true;
        Game::s_beamMode = 0;
        Game::player = make<Actor>();
    }
    void TearDown() override {
        Game::graphics = nullptr;
        Game::player = nullptr;
    }
    // Pixels of `colour` on row y.
    int32_t run(uint32_t colour, int32_t y) {
        Arr<int32_t> rgb = newIntArray(240);
        image_->getRGB(rgb, 0, 240, 0, y, 240, 1);
        int32_t n = 0;
        for (int32_t i = 0; i < 240; ++i)
            if (static_cast<uint32_t>(rgb[i]) == colour) ++n;
        return n;
    }
    // Frame n of the cinematic beam with hold 0.
    void paintFrame(int32_t n) {
        Game::graphics->setColor(static_cast<int32_t>(0xFFFFFFFFu));
        Game::graphics->fillRect(0, 0, 240, 320);
        Game::s_beamFrame = n - 1;
        paintLightBeam(2, false, 0);
        ASSERT_EQ(Game::s_beamFrame, n);
    }
    Ref<Image> image_;
};

TEST_F(LightBeam, ShapeFrameByFrame) {
    // The source is 300 px below the top: step (300 * 256 / 8) = 9600 per frame.
    struct Case {
        int32_t n, y;
        int32_t edge, core;  // pixels in the edge and core colours on row y
    };
    for (const Case c : {
             Case{1, 299, 30, 32}, Case{1, 262, 0, 0},  // rising: (9600 >> 8) = 37 px high
             Case{8, 1, 30, 32}, Case{8, 0, 30, 32},    // at the top by frame 8
             Case{9, 100, 30, 32},                      // pulse step 0
             Case{12, 100, 28, 28},                     // step 3: m = 480 >> 8 = 1, k = 256 >> 8 = 1
             Case{33, 100, 30, 32},                     // narrowing starts at full width
             Case{56, 100, 2, 4},                       // step 23: m = 14, k = 7
             Case{60, 149, 2, 0}, Case{60, 150, 0, 0},  // vanishing: 300 - (9600 * 4 >> 8) = 150 high
             Case{64, 0, 0, 0}}) {
        paintFrame(c.n);
        EXPECT_EQ(run(kEdge, c.y), c.edge) << "frame " << c.n << " row " << c.y;
        EXPECT_EQ(run(kCore, c.y), c.core) << "frame " << c.n << " row " << c.y;
        EXPECT_TRUE(Game::s_beamActive);
    }
    EXPECT_EQ(run(0xFF000000u, 10), 240);  // the playfield went dark
    paintFrame(65);
    EXPECT_FALSE(Game::s_beamActive);
    EXPECT_EQ(Game::s_beamMode, -1);
    EXPECT_EQ(Game::s_beamParam, 0);
}

TEST_F(LightBeam, CinematicBeamStandsStillDuringAModalEvent) {
    Game::modalActive = true;
    Game::s_beamFrame = 20;
    paintLightBeam(2, false, 0);
    EXPECT_EQ(Game::s_beamFrame, 20);
    paintLightBeam(2, true, 0);
    EXPECT_EQ(Game::s_beamFrame, 21);
}

TEST_F(LightBeam, ModalBeamEndsItsEventOrOpensTheWaitingText) {
    for (const bool text : {false, true}) {
        Game::modalActive = true;
        Game::s_modalType = 3;
        Game::dialogText = text ? u"words"_js : Ref<String>();
        Game::s_beamFrame = 64;
        Game::player->flags = Actor::kFlagFrontLayer;
        paintLightBeam(1, true, 0);
        EXPECT_EQ(Game::modalActive, text);
        EXPECT_EQ(Game::s_modalType, text ? 14 : -1);
        EXPECT_EQ(Game::player->flags & Actor::kFlagFrontLayer, 0);
    }
}

}  // namespace
}  // namespace dkv::test
