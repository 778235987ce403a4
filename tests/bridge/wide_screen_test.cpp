// The translate offset and the full-width fill of the wide-screen layer.
#include <gtest/gtest.h>

#include "game/flow/bridge.h"
#include "game/world/wide_screen.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"

namespace dkv::test {
namespace {

// Each test sets s_logicalWidth itself; TearDown puts it back to 240 so a later test does not
// start on the 300-wide setting.
class WideScreenTest : public ::testing::Test {
protected:
    void TearDown() override { s_logicalWidth = 240; }
    // A fresh image reads as kWhite where the fill did not reach; kRed is setColor(0xFF0000)
    // stored with full alpha.
    static constexpr uint32_t kWhite = 0xFFFFFFFFu;
    static constexpr uint32_t kRed = 0xFFFF0000u;
};

TEST_F(WideScreenTest, NarrowScreenHasNoOffsetAndFillsOnlyTheView) {
    s_logicalWidth = 240;
    Ref<Image> image = Image::createImage(250, 320);
    Ref<Graphics> g = image->getGraphics();
    EXPECT_EQ(wideTranslateOffset(g), 0);
    g->translate(6, 0);
    EXPECT_EQ(wideTranslateOffset(g), 0);  // whatever the translation

    g->translate(-6, 0);
    g->setClip(0, 0, 100, 320);
    g->setColor(0xFF0000);
    fillWideScreen(g);
    EXPECT_EQ(image->pixels[0], kRed);
    EXPECT_EQ(image->pixels[99], kRed);
    EXPECT_EQ(image->pixels[100], kWhite);  // the clip in force is kept
    EXPECT_EQ(g->getClipWidth(), 100);
}

TEST_F(WideScreenTest, WideScreenFillsTheWholeWidthFromTheLeftEdge) {
    s_logicalWidth = 300;
    Ref<Image> image = Image::createImage(300, 320);
    Ref<Graphics> g = image->getGraphics();
    EXPECT_EQ(wideTranslateOffset(g), 0);
    // The 240-px view centred in 300 px sits at (300 - 240) / 2 = 30, and the offset of -30
    // cancels that translation.
    g->translate(30, 0);  // the 240-px view centred
    EXPECT_EQ(wideTranslateOffset(g), -30);

    g->setClip(0, 0, 240, 320);
    g->setColor(0xFF0000);
    fillWideScreen(g);
    // With the clip at x 30..269 on the image, red at 0, 29, 270 and 299 shows the fill went past
    // it.
    for (int32_t y : {0, 319})
        for (int32_t x : {0, 29, 30, 269, 270, 299}) EXPECT_EQ(image->row(y)[x], kRed) << x << "," << y;
    // The clip and translation come back as they were before the fill.
    EXPECT_EQ(g->getClipX(), 0);
    EXPECT_EQ(g->getClipY(), 0);
    EXPECT_EQ(g->getClipWidth(), 240);
    EXPECT_EQ(g->getClipHeight(), 320);
    EXPECT_EQ(g->getTranslateX(), 30);
}

}  // namespace
}  // namespace dkv::test
