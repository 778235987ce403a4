// drawRGB: scan lengths, offsets, alpha handling and the index tests (every
// index tested before anything is drawn or recorded).
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "runtime/midp/frame_recorder.h"
#include "runtime/midp/graphics.h"
#include "tests/graphics/canvas.h"

namespace dkv {
namespace {

using test::canvas;
using test::px;
using test::raises;

class DrawRgb : public ::testing::Test {
protected:
    void SetUp() override {
        resetFrameRecording();
        img = canvas(8, 6);
        g = img->getGraphics();
    }
    void TearDown() override { resetFrameRecording(); }
    Ref<Image> img;
    Ref<Graphics> g;
};

TEST_F(DrawRgb, ScanOffsetAndAlpha) {
    // A 2x2 block taken from a 3-wide array at offset 1; scan 3.
    Arr<int32_t> rgb = newIntArray(7);
    for (int i = 0; i < 7; ++i) rgb[i] = 0x00000010 * (i + 1);  // alpha 0 everywhere
    g->drawRGB(rgb, 1, 3, 2, 1, 2, 2, false);
    EXPECT_EQ(px(*img, 2, 1), 0xFF000020u);
    EXPECT_EQ(px(*img, 3, 1), 0xFF000030u);
    EXPECT_EQ(px(*img, 2, 2), 0xFF000050u);
    EXPECT_EQ(px(*img, 3, 2), 0xFF000060u);
    // With alpha processing the same alpha-0 pixels leave the image alone.
    SetUp();
    g->drawRGB(rgb, 1, 3, 2, 1, 2, 2, true);
    for (uint32_t p : img->pixels) EXPECT_EQ(p, 0xFFFFFFFFu);
    // Negative scan length walks rows upward.
    SetUp();
    g->drawRGB(rgb, 4, -3, 0, 0, 1, 2, false);
    EXPECT_EQ(px(*img, 0, 0), 0xFF000050u);
    EXPECT_EQ(px(*img, 0, 1), 0xFF000020u);
}

TEST_F(DrawRgb, NullAndEmpty) {
    EXPECT_EQ(raises([&] { g->drawRGB(nullptr, 0, 1, 0, 0, 1, 1, false); }).className,
              "java.lang.NullPointerException");
    Arr<int32_t> rgb = newIntArray(1);
    EXPECT_FALSE(raises([&] { g->drawRGB(rgb, -50, 1, 0, 0, 0, 3, false); }).raised);
    EXPECT_FALSE(raises([&] { g->drawRGB(rgb, -50, 1, 0, 0, 3, 0, false); }).raised);
}

// First bad index of a row-by-row walk, the plain way.
std::optional<int64_t> firstBad(int64_t length, int64_t offset, int64_t scan, int64_t w, int64_t h) {
    for (int64_t i = 0; i < h; ++i)
        for (int64_t j = 0; j < w; ++j) {
            const int64_t index = offset + scan * i + j;
            if (index < 0 || index >= length) return index;
        }
    return std::nullopt;
}

TEST_F(DrawRgb, RecordingTestsEveryIndexFirstBadReported) {
    struct Case {
        int32_t length, offset, scan, w, h;
    };
    const Case cases[] = {
        {20, 0, 4, 4, 5},   {20, 0, 4, 4, 6},   {20, -1, 4, 4, 2}, {20, 3, 4, 4, 5},  {20, 16, -4, 4, 5},
        {20, 16, -4, 4, 6}, {20, 0, 0, 4, 900}, {20, 0, 0, 21, 1}, {20, 5, 3, 3, 7},  {20, 5, 3, 3, 6},
        {20, 19, -3, 2, 9}, {100, 7, 9, 5, 11}, {100, 7, 9, 5, 10}, {100, 90, -9, 5, 11},
    };
    for (const Case& k : cases) {
        SetUp();
        Arr<int32_t> rgb = newIntArray(k.length);
        for (int32_t i = 0; i < k.length; ++i) rgb[i] = static_cast<int32_t>(0xFF000000u | static_cast<uint32_t>(i));
        g->setClip(0, 0, 1, 1);  // most of the block lies outside the clip
        beginFrameRecording(g);
        auto r = raises([&] { g->drawRGB(rgb, k.offset, k.scan, 0, 0, k.w, k.h, false); });
        const auto want = firstBad(k.length, k.offset, k.scan, k.w, k.h);
        if (want) {
            EXPECT_EQ(r.className, "java.lang.ArrayIndexOutOfBoundsException");
            EXPECT_EQ(r.message, std::to_string(*want) + " (length " + std::to_string(k.length) + ")")
                << k.offset << " " << k.scan << " " << k.w << " " << k.h;
            // Nothing recorded and nothing drawn by a call that raises.
            EXPECT_TRUE(recordedFrame(0).commands.empty());
            EXPECT_EQ(px(*img, 0, 0), 0xFFFFFFFFu);
        } else {
            EXPECT_FALSE(r.raised) << r.message;
            ASSERT_EQ(recordedFrame(0).commands.size(), 1u);
        }
        resetFrameRecording();
    }
}

TEST_F(DrawRgb, NotRecordingTestsOnlyVisibleIndexes) {
    // Rows above the screen hold bad indexes; they are outside the clip and
    // are not read when nothing records.
    Arr<int32_t> rgb = newIntArray(4);
    for (int i = 0; i < 4; ++i) rgb[i] = static_cast<int32_t>(0xFF000000u | (0x11u * static_cast<uint32_t>(i)));
    EXPECT_FALSE(raises([&] { g->drawRGB(rgb, -4, 2, 0, -2, 2, 4, false); }).raised);
    EXPECT_EQ(px(*img, 0, 0), 0xFF000000u);
    EXPECT_EQ(px(*img, 1, 1), 0xFF000033u);
    // The same call while recording raises at the first index, draws nothing.
    SetUp();
    beginFrameRecording(g);
    auto r = raises([&] { g->drawRGB(rgb, -4, 2, 0, -2, 2, 4, false); });
    EXPECT_EQ(r.message, "-4 (length 4)");
    EXPECT_EQ(px(*img, 0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(recordedFrame(0).commands.empty());
    // A bad visible index raises before any pixel is drawn.
    SetUp();
    r = raises([&] { g->drawRGB(rgb, 0, 2, 0, 0, 2, 3, false); });
    EXPECT_EQ(r.message, "4 (length 4)");
    EXPECT_EQ(px(*img, 0, 0), 0xFFFFFFFFu);
}

TEST_F(DrawRgb, HugeBlocksStayBounded) {
    // Scan 0 repeats one row: a tall block with few values. Recording keeps
    // only what a replay can reach, not w * h values.
    Arr<int32_t> rgb = newIntArray(3);
    beginFrameRecording(g);
    g->drawRGB(rgb, 0, 0, -1, -1000000, 3, INT_MAX, false);
    ASSERT_EQ(recordedFrame(0).commands.size(), 1u);
    const DrawCommand& c = recordedFrame(0).commands[0];
    EXPECT_EQ(c.p3, INT_MAX);
    EXPECT_LE(c.pixels.size(), static_cast<size_t>(3 * (6 + 2 * kReplayLayerLimit)));
    EXPECT_EQ(px(*img, 1, 5), 0xFF000000u);
}

}  // namespace
}  // namespace dkv
