// One drawing scene hashed: the same source must give the same picture in
// every build (native and Windows), arcs, triangles and ambient bars included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "runtime/midp/fixed_trig.h"
#include "runtime/midp/frame_recorder.h"
#include "runtime/midp/graphics.h"
#include "tests/graphics/canvas.h"

namespace dkv {
namespace {

uint64_t fnv1a(const PixelArray& pixels) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint32_t p : pixels)
        for (int i = 0; i < 4; ++i) {
            h ^= (p >> (8 * i)) & 0xFF;
            h *= 0x100000001b3ull;
        }
    return h;
}

void scene(Graphics& g, int32_t shift) {
    beginDrawGroup();
    g.color = 0xFF101820u;
    g.fillRect(0, 0, 400, 320);
    beginOffsetGroup(shift, 0);
    g.translate(80 + shift, 0);
    for (int32_t i = 0; i < 20; ++i) {
        g.color = 0xFF000000u | static_cast<uint32_t>(0x0B1D2F * (i + 1));
        g.fillArc(10 + 9 * i, 20 + 5 * i, 30 + i, 22 + 2 * i, 9 + 18 * i, 2 + 7 * i);
        g.color = 0x90FFFFFFu - static_cast<uint32_t>(i) * 0x01010101u;
        g.drawArc(5 + 7 * i, 150 - 3 * i, 40 + 3 * i, 25 + i, 17 * i, 200 + 11 * i);
        g.fillTriangle(3 * i, 200 + i, 100 + 5 * i, 210 - 2 * i, 37 + i, 300 - 3 * i);
        g.drawLine(i, 0, 239 - 3 * i, 319 - 7 * i);
    }
    g.color = 0x7733CC99u;
    g.fillArc(60, 60, 120, 90, 0, 360);
    g.translate(-80 - shift, 0);
    beginDrawGroup();
    g.drawAmbientSideBars(80, 320, 200);
}

TEST(CrossBuild, SceneHashIsTheSameInEveryBuild) {
    resetFrameRecording();
    Ref<Image> img = test::canvas(400, 320, 0xFF000000u);
    Ref<Graphics> g = img->getGraphics();
    beginFrameRecording(g);
    scene(*g, 0);
    endFrameRecording();
    g->translateX = g->translateY = 0;
    g->setClip(0, 0, 400, 320);
    beginFrameRecording(g);
    scene(*g, 10);
    endFrameRecording();
    Ref<Image> mid = test::canvas(400, 320, 0xFF000000u);
    ASSERT_TRUE(replayRecordedFrame(0.3, mid->getGraphics()));
    resetFrameRecording();
    const uint64_t direct = fnv1a(img->pixels);
    const uint64_t replayed = fnv1a(mid->pixels);
    std::printf("scene hash %016llx, replay hash %016llx\n", static_cast<unsigned long long>(direct),
                static_cast<unsigned long long>(replayed));
    // Cross-build check values: printed by this test in the native and the
    // Windows build, found equal, then pinned. A change here is expected only
    // when the drawing code changes on purpose.
    EXPECT_EQ(direct, 0xc6b05c930467c502ull);
    EXPECT_EQ(replayed, 0x0795fca74434a7acull);
}

TEST(CrossBuild, FixedSinCosIsCloseToTheLibrary) {
    for (int i = -20000; i <= 20000; ++i) {
        const double a = i * 0.00173;
        double s, c;
        fixedSinCos(a, s, c);
        EXPECT_NEAR(s, std::sin(a), 4e-16) << a;
        EXPECT_NEAR(c, std::cos(a), 4e-16) << a;
    }
    double s, c;
    fixedSinCosDegrees(90, s, c);
    EXPECT_EQ(s, 1.0);
    fixedSinCosDegrees(-270 + 720 * 3, s, c);
    EXPECT_EQ(s, 1.0);
    fixedSinCosDegrees(0, s, c);
    EXPECT_EQ(c, 1.0);
    EXPECT_EQ(s, 0.0);
}

}  // namespace
}  // namespace dkv
