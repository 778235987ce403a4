// Frame recorder: recording, frame rotation, group matching and the
// interpolated replay.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/midp/frame_recorder.h"
#include "runtime/midp/graphics.h"
#include "tests/graphics/canvas.h"

namespace dkv {
namespace {

using test::art;
using test::canvas;
using test::mask;
using test::px;
using test::raises;

// The screen size shared by every canvas here. The shift cases below stay inside the 80-column
// width.
constexpr int32_t W = 80;
constexpr int32_t H = 40;

// Each test starts with recording reset and a fresh opaque black screen. TearDown resets again so
// kept frames, and the owners they hold, do not reach the next test. Tests that loop over cases
// call SetUp themselves.
class Recorder : public ::testing::Test {
protected:
    void SetUp() override {
        resetFrameRecording();
        screen = canvas(W, H, 0xFF000000u);
        g = screen->getGraphics();
    }
    void TearDown() override { resetFrameRecording(); }

    // One recorded tick painted by `paint` on the screen Graphics.
    void tick(const std::function<void(Graphics&)>& paint) {
        // Translation, clip and colour are reset before each recording, so every tick starts from
        // the same state whatever the previous paint left behind. paintScene, for instance, leaves
        // the colour white.
        g->translateX = g->translateY = 0;
        g->setClip(0, 0, W, H);
        g->color = 0xFF000000u;
        beginFrameRecording(g);
        paint(*g);
        endFrameRecording();
    }
    // The same painting without recording, on a fresh image.
    Ref<Image> direct(const std::function<void(Graphics&)>& paint) {
        Ref<Image> im = canvas(W, H, 0xFF000000u);
        Ref<Graphics> dg = im->getGraphics();
        paint(*dg);
        return im;
    }
    // Draws the kept frames at the given fraction into a fresh black canvas. The call is expected
    // to succeed, which FrameRotationAndReset shows needs at least one recorded tick.
    Ref<Image> replay(double fraction) {
        Ref<Image> im = canvas(W, H, 0xFF000000u);
        EXPECT_TRUE(replayRecordedFrame(fraction, im->getGraphics()));
        return im;
    }

    Ref<Image> screen;
    Ref<Graphics> g;
};

// A scene that uses every command kind and every group kind.
Ref<Image> spriteImage() {
    // Built once by a static lambda. Every one of the 20 pixels keeps alpha 0x80, because i *
    // 0x0A0B0C stays below 2^24 even for i = 19, so drawing takes the blending path.
    static Ref<Image> img = [] {
        Ref<Image> s = Image::createImage(5, 4);
        for (int32_t i = 0; i < 20; ++i) s->pixels[static_cast<size_t>(i)] = 0x80000000u | static_cast<uint32_t>(i * 0x0A0B0C);
        s->hasAlpha = true;
        s->isMutable = false;
        return s;
    }();
    return img;
}

// One frame with a plain background group, an offset group for a layer at layerX, an actor group
// at actorX, a keyed group with id 5 and a closing plain group. Painting it at two positions on
// successive ticks gives the replay something to interpolate.
void paintScene(Graphics& gr, int32_t layerX, int32_t actorX, const Ref<Object>& actor, const Arr<int32_t>& rgb) {
    beginDrawGroup();
    gr.color = 0xFF203040u;
    gr.fillRect(0, 0, W, H);
    beginOffsetGroup(layerX, 0);
    // The offset group only records the offset, and the drawing itself is shifted by translate.
    // The shift is undone below, before the actor group, whose coordinates are absolute.
    gr.translate(layerX, 0);
    gr.color = 0xFF40A040u;
    gr.fillTriangle(0, 30, 10, 20, 20, 35);
    gr.drawLine(0, 0, 15, 9);
    gr.color = 0x80FFFFFFu;
    gr.fillArc(20, 5, 12, 10, 30, 200);
    gr.drawArc(2, 10, 14, 12, 0, 360);
    gr.translate(-layerX, 0);
    beginActorGroup(actor, actorX, 12);
    // A 4x3 source region at (1, 0), rotated, anchored at the same point that beginActorGroup
    // received.
    gr.drawRegion(spriteImage(), 1, 0, 4, 3, Graphics::TRANS_ROT90, actorX, 12, Graphics::HCENTER | Graphics::BOTTOM);
    gr.drawRGB(rgb, 0, 3, actorX + 4, 14, 3, 2, true);
    gr.color = 0xFFFFFF00u;
    gr.drawRect(actorX - 2, 8, 6, 5);
    beginKeyedGroup(5, layerX, 0);
    // The fill spans layerX+35 to layerX+45 while the clip starts at 40+layerX, so only its right
    // 5 columns are drawn wherever the layer is.
    gr.setClip(40 + layerX, 0, 30, 40);  // a clip that moves with the layer
    gr.fillRect(layerX + 35, 30, 10, 3);
    gr.setClip(0, 0, W, H);
    beginDrawGroup();
    gr.color = 0xFFFFFFFFu;
    gr.drawRect(1, 1, 20, 4);
}

Arr<int32_t> rgbBlock() {
    Arr<int32_t> rgb = newIntArray(6);
    // Every value keeps alpha 0xC0, because 0x102030 * 6 = 0x60C120 fits in 24 bits. For example,
    // i = 0 gives 0xC0102030.
    for (int i = 0; i < 6; ++i) rgb[i] = static_cast<int32_t>(0xC0000000u | (0x102030u * static_cast<uint32_t>(i + 1)));
    return rgb;
}

// The screen drawn while recording must match a direct paint. A replay at 1.0 or above shows the
// newest tick exactly, so 2.5 acts like 1.0.
TEST_F(Recorder, ReplayAtOneEqualsTheTick) {
    Ref<Object> actor = make<Object>();
    Arr<int32_t> rgb = rgbBlock();
    tick([&](Graphics& gr) { paintScene(gr, 3, 30, actor, rgb); });
    tick([&](Graphics& gr) { paintScene(gr, 7, 36, actor, rgb); });
    const Ref<Image> want = direct([&](Graphics& gr) { paintScene(gr, 7, 36, actor, rgb); });
    EXPECT_EQ(screen->pixels, want->pixels);  // recording does not change drawing
    EXPECT_EQ(replay(1.0)->pixels, want->pixels);
    EXPECT_EQ(replay(2.5)->pixels, want->pixels);
}

// A fraction of 0 or below puts every matched group back at its previous-tick position. At 0.5 the
// layer (3 to 7) and the actor (30 to 36) sit between the two ticks, so that image differs from
// both ends.
TEST_F(Recorder, ReplayAtZeroPutsGroupsAtPreviousPositions) {
    Ref<Object> actor = make<Object>();
    Arr<int32_t> rgb = rgbBlock();
    tick([&](Graphics& gr) { paintScene(gr, 3, 30, actor, rgb); });
    tick([&](Graphics& gr) { paintScene(gr, 7, 36, actor, rgb); });
    // The groups sit where they were; so does the keyed layer (fill inside
    // its own clip) and the plain groups do not move.
    const Ref<Image> want = direct([&](Graphics& gr) { paintScene(gr, 3, 30, actor, rgb); });
    EXPECT_EQ(replay(0.0)->pixels, want->pixels);
    EXPECT_EQ(replay(-1.0)->pixels, want->pixels);
    EXPECT_NE(replay(0.5)->pixels, want->pixels);
    EXPECT_NE(replay(0.5)->pixels, replay(1.0)->pixels);
}

// One group of the given kind moves from fromX to toX between two ticks. drawnAt is the first
// white column of row 2 in the replay.
struct ShiftCase {
    const char* name;
    int32_t kind;      // group kind
    int32_t fromX;     // previous tick
    int32_t toX;       // newest tick
    double fraction;
    int32_t drawnAt;   // expected left edge in the replay
};

TEST_F(Recorder, GroupShiftLimitsAndRounding) {
    // The actor limit is 48 and the offset limit is 64; a jump beyond the limit is drawn at the
    // newest position. Keyed case: the previous position is 64 and the newest 0. At fraction 0.25,
    // 0 + (64 - 0) * 0.75 = 48.
    const ShiftCase cases[] = {
        {"actor jump of 49 is not moved", kGroupActor, 0, 49, 0.5, 49},
        {"actor move of 48 glides", kGroupActor, 0, 48, 0.5, 24},
        {"layer move of 64 glides", kGroupOffset, 0, 64, 0.5, 32},
        {"layer jump of 65 is not moved", kGroupOffset, 0, 65, 0.5, 65},
        {"keyed move of 64 glides", kGroupKeyed, 64, 0, 0.25, 48},
        {"half rounds away from zero (+)", kGroupOffset, 6, 3, 0.5, 5},   // 3 + round(1.5)
        {"half rounds away from zero (-)", kGroupOffset, 0, 3, 0.5, 1},   // 3 + round(-1.5)
    };
    Ref<Object> actor = make<Object>();
    for (const ShiftCase& k : cases) {
        // The fixture's SetUp runs only once per test, so each case calls it again for a fresh
        // screen and empty recording.
        SetUp();
        for (int32_t x : {k.fromX, k.toX}) {
            tick([&](Graphics& gr) {
                if (k.kind == kGroupActor) beginActorGroup(actor, x, 0);
                if (k.kind == kGroupOffset) beginOffsetGroup(x, 0);
                if (k.kind == kGroupKeyed) beginKeyedGroup(3, x, 0);
                gr.color = 0xFFFFFFFFu;
                // The rect's left edge equals the group position, so the replay's shift moves it
                // exactly onto drawnAt.
                gr.fillRect(x, 2, 2, 2);
            });
        }
        Ref<Image> out = replay(k.fraction);
        // Stays -1 if no white pixel is found on row 2, which fails the check.
        int32_t left = -1;
        for (int32_t x = 0; x < W && left < 0; ++x)
            if (px(*out, x, 2) == 0xFFFFFFFFu) left = x;
        EXPECT_EQ(left, k.drawnAt) << k.name;
    }
}

// The group's y goes from 0 to 60, beyond the 48 limit, while the rect goes from row 0 to row 20.
// At fraction 0 it must still be at row 20.
TEST_F(Recorder, VerticalJumpBeyondLimitIsNotMoved) {
    Ref<Object> actor = make<Object>();
    for (int32_t y : {0, 20}) {
        tick([&](Graphics& gr) {
            beginActorGroup(actor, 0, y * 3);  // 0 then 60: beyond 48
            gr.color = 0xFFFFFFFFu;
            gr.fillRect(4, y, 2, 2);
        });
    }
    Ref<Image> out = replay(0.0);
    EXPECT_EQ(px(*out, 4, 20), 0xFFFFFFFFu);
}

// Key 7 appears twice in the previous frame. Only the first match, 490 columns away and beyond 64,
// is used, so the group does not move. Had the second match (12) been used, the rect would shift
// by 2 to column 12.
TEST_F(Recorder, OnlyTheFirstPreviousMatchCounts) {
    tick([&](Graphics& gr) {
        beginKeyedGroup(7, 500, 0);  // first match: far away
        gr.fillRect(0, 0, 1, 1);
        beginKeyedGroup(7, 12, 0);   // a later one within range
        gr.fillRect(0, 0, 1, 1);
    });
    tick([&](Graphics& gr) {
        beginKeyedGroup(7, 10, 0);
        gr.color = 0xFFFFFFFFu;
        gr.fillRect(10, 5, 2, 2);
    });
    Ref<Image> out = replay(0.0);
    EXPECT_EQ(px(*out, 10, 5), 0xFFFFFFFFu);
    EXPECT_EQ(px(*out, 12, 5), 0xFF000000u);
}

// In the previous frame there is actor a and key 1. The newest frame has actor b, key 2 and an
// offset group with no earlier counterpart. None match by owner, id and kind, so at fraction 0 all
// three rects stay at column 10.
TEST_F(Recorder, OwnersAndIdsMustMatch) {
    Ref<Object> a = make<Object>();
    Ref<Object> b = make<Object>();
    tick([&](Graphics&) {
        beginActorGroup(a, 0, 0);
        beginKeyedGroup(1, 0, 0);
    });
    tick([&](Graphics& gr) {
        gr.color = 0xFFFFFFFFu;
        beginActorGroup(b, 10, 0);  // different owner
        gr.fillRect(10, 0, 1, 1);
        beginKeyedGroup(2, 10, 0);  // different id
        gr.fillRect(10, 5, 1, 1);
        beginOffsetGroup(10, 0);    // different kind
        gr.fillRect(10, 9, 1, 1);
    });
    Ref<Image> out = replay(0.0);
    EXPECT_EQ(px(*out, 10, 0), 0xFFFFFFFFu);
    EXPECT_EQ(px(*out, 10, 5), 0xFFFFFFFFu);
    EXPECT_EQ(px(*out, 10, 9), 0xFFFFFFFFu);
}

// A plain group present in both ticks is still not shifted at fraction 0.
TEST_F(Recorder, PlainGroupsAndBarsNeverMove) {
    tick([&](Graphics&) { beginDrawGroup(); });
    tick([&](Graphics& gr) {
        beginDrawGroup();
        gr.color = 0xFFFFFFFFu;
        gr.fillRect(10, 10, 2, 2);
    });
    EXPECT_EQ(px(*replay(0.0), 10, 10), 0xFFFFFFFFu);
}

TEST_F(Recorder, CommandClipMovesButStaysInsideGroupClip) {
    // Group clip x 0..19; a command clipped to (12, 5, 4, 4) fills its clip.
    auto paint = [](int32_t groupX) {
        return [groupX](Graphics& gr) {
            gr.setClip(0, 0, 20, H);
            beginOffsetGroup(groupX, 0);
            gr.setClip(12, 5, 4, 4);
            gr.color = 0xFFFFFFFFu;
            gr.fillRect(0, 0, W, H);
        };
    };
    struct Case {
        int32_t previousX;
        int32_t left, right;  // expected filled columns [left, right)
    };
    // Replay at 0 moves the command clip by previousX and then intersects it with the unmoved
    // group clip 0..19. For -8 that gives 12-8 = 4 up to 8. For 6 it gives 18..22, cut to 20.
    const Case cases[] = {
        {-8, 4, 8},    // moved left by 8: clip 4..7
        {6, 18, 20},   // moved right by 6: clip 18..21 cut at 20
        {0, 12, 16},   // not moved
    };
    for (const Case& k : cases) {
        SetUp();
        tick(paint(k.previousX));
        tick(paint(0));
        Ref<Image> out = replay(0.0);
        // Row 6 lies inside the command clip's rows 5..8.
        for (int32_t x = 0; x < W; ++x)
            EXPECT_EQ(px(*out, x, 6) == 0xFFFFFFFFu, x >= k.left && x < k.right) << k.previousX << " column " << x;
    }
}

// The array is zeroed after the tick, yet the replay shows the first values, so the recording
// holds the pixel values as they were at draw time.
TEST_F(Recorder, DrawRgbReplaysTheRecordedPixels) {
    Arr<int32_t> rgb = newIntArray(4);
    for (int i = 0; i < 4; ++i) rgb[i] = static_cast<int32_t>(0xFF102030u + static_cast<uint32_t>(i));
    tick([&](Graphics& gr) { gr.drawRGB(rgb, 0, 2, 3, 4, 2, 2, false); });
    for (int i = 0; i < 4; ++i) rgb[i] = 0;
    Ref<Image> out = replay(1.0);
    EXPECT_EQ(px(*out, 3, 4), 0xFF102030u);
    // Row 1, column 1 reads index 0 + 2 * 1 + 1 = 3, which holds 0xFF102030 + 3.
    EXPECT_EQ(px(*out, 4, 5), 0xFF102033u);
}

// The actor group takes the clip set before the offset group began (x 5, width 30), not the
// narrower one set after it. The keyed group takes the current 10-wide clip. The single command
// belongs to the last group, index 2.
TEST_F(Recorder, ActorGroupTakesTheLayerClip) {
    tick([&](Graphics& gr) {
        gr.setClip(5, 0, 30, 20);
        beginOffsetGroup(0, 0);
        gr.setClip(0, 0, 10, 10);
        beginActorGroup(make<Object>(), 1, 2);
        beginKeyedGroup(4, 0, 0);
        gr.fillRect(0, 0, 1, 1);
    });
    const RecordedFrame& f = recordedFrame(1);
    ASSERT_EQ(f.groups.size(), 3u);
    EXPECT_EQ(f.groups[1].kind, kGroupActor);
    EXPECT_EQ(f.groups[1].clipX, 5);
    EXPECT_EQ(f.groups[1].clipWidth, 30);
    EXPECT_EQ(f.groups[2].clipX, 0);
    EXPECT_EQ(f.groups[2].clipWidth, 10);
    ASSERT_EQ(f.commands.size(), 1u);
    EXPECT_EQ(f.commands[0].group, 2);
}

// A command with no open group creates plain group 0. Its coordinates are stored with the
// translation applied: (0,0)-(4,4) moved by (2,3) becomes (2,3)-(6,7).
TEST_F(Recorder, CommandsBeforeAnyGroupOpenAPlainOne) {
    tick([&](Graphics& gr) {
        gr.translate(2, 3);
        gr.color = 0xFF123456u;
        gr.drawLine(0, 0, 4, 4);
    });
    const RecordedFrame& f = recordedFrame(1);
    ASSERT_EQ(f.groups.size(), 1u);
    EXPECT_EQ(f.groups[0].kind, kGroupPlain);
    ASSERT_EQ(f.commands.size(), 1u);
    const DrawCommand& c = f.commands[0];
    EXPECT_EQ(c.kind, kDrawLine);
    EXPECT_EQ(c.group, 0);
    EXPECT_EQ(c.p0, 2);  // translated
    EXPECT_EQ(c.p1, 3);
    EXPECT_EQ(c.p2, 6);
    EXPECT_EQ(c.p3, 7);
    EXPECT_EQ(c.color, 0xFF123456u);
    EXPECT_EQ(c.clipWidth, W);
}

// Zero or negative sizes and a zero arc angle draw and record nothing. The region at x 3 with
// width 4 passes the 5-wide sprite's edge and raises without recording. Drawing on another
// Graphics is never recorded.
TEST_F(Recorder, EarlyReturnsAndOtherGraphicsRecordNothing) {
    Ref<Graphics> other = canvas(4, 4)->getGraphics();
    tick([&](Graphics& gr) {
        gr.fillRect(0, 0, 0, 4);
        gr.drawRect(0, 0, -1, 4);
        gr.drawArc(0, 0, 4, 4, 0, 0);
        gr.fillArc(0, 0, 4, 0, 0, 90);
        gr.drawRegion(spriteImage(), 0, 0, 0, 1, 0, 0, 0, 0);
        EXPECT_TRUE(raises([&] { gr.drawRegion(spriteImage(), 3, 0, 4, 1, 0, 0, 0, 0); }).raised);
        other->fillRect(0, 0, 2, 2);
    });
    EXPECT_TRUE(recordedFrame(1).commands.empty());
}

// recordedFrame(1) is the newest finished frame, recordedFrame(2) the one before it, and
// recordedFrame(0) the frame being recorded, as later tests use it. Each tick shifts the newest
// frame into slot 2. A reset clears both slots.
TEST_F(Recorder, FrameRotationAndReset) {
    EXPECT_FALSE(hasRecordedFrame());
    EXPECT_FALSE(replayRecordedFrame(1.0, g));
    endFrameRecording();  // not recording: nothing happens
    EXPECT_FALSE(hasRecordedFrame());
    tick([&](Graphics& gr) { gr.fillRect(0, 0, 1, 1); });
    EXPECT_TRUE(hasRecordedFrame());
    EXPECT_FALSE(recordedFrame(2).valid);
    EXPECT_EQ(recordedFrame(1).commands.size(), 1u);
    tick([&](Graphics& gr) {
        gr.fillRect(0, 0, 1, 1);
        gr.fillRect(0, 0, 1, 1);
    });
    EXPECT_TRUE(recordedFrame(2).valid);
    EXPECT_EQ(recordedFrame(2).commands.size(), 1u);
    EXPECT_EQ(recordedFrame(1).commands.size(), 2u);
    // Not recording between ticks.
    g->fillRect(0, 0, 1, 1);
    EXPECT_EQ(recordedFrame(1).commands.size(), 2u);
    resetFrameRecording();
    EXPECT_FALSE(hasRecordedFrame());
    EXPECT_FALSE(recordedFrame(2).valid);
    EXPECT_TRUE(recordedFrame(1).commands.empty());
}

// The constructor and destructor flip the referenced flag, so the test can see when the last
// reference to the owner goes away.
class Tracked : public Object {
public:
    explicit Tracked(bool& alive) : alive_(alive) { alive_ = true; }
    ~Tracked() override { alive_ = false; }

private:
    bool& alive_;
};

TEST_F(Recorder, KeptFramesHoldOwnersAlive) {
    bool alive = false;
    {
        // After this scope only the recorded actor group still refers to the object.
        Ref<Object> actor = make<Tracked>(alive);
        tick([&](Graphics&) { beginActorGroup(actor, 0, 0); });
    }
    EXPECT_TRUE(alive);
    tick([](Graphics&) {});
    EXPECT_TRUE(alive);  // still in the previous frame
    tick([](Graphics&) {});  // no longer kept, its storage is reused next
    tick([](Graphics&) {});  // and cleared at this begin
    EXPECT_FALSE(alive);
}

// Shrinking the source's width makes the recorded draw out of range, so the replay raises.
// gReplaying must be false afterwards, and a new recording must still capture its commands.
TEST_F(Recorder, ReplayFlagIsRestoredWhenADrawRaises) {
    Ref<Image> src = canvas(4, 4);
    tick([&](Graphics& gr) { gr.drawImage(src, 0, 0, 0); });
    src->width = 2;  // the recorded region no longer fits: the replay raises
    Ref<Image> out = canvas(W, H);
    EXPECT_TRUE(raises([&] { replayRecordedFrame(1.0, out->getGraphics()); }).raised);
    EXPECT_FALSE(gReplaying);
    src->width = 4;
    beginFrameRecording(g);
    g->fillRect(0, 0, 1, 1);
    EXPECT_EQ(recordedFrame(0).commands.size(), 1u);
}

// A replay into the Graphics being recorded adds no commands to the frame in progress and leaves
// its translation at 0.
TEST_F(Recorder, ReplayDoesNotRecordIntoTheTarget) {
    tick([&](Graphics& gr) { gr.fillRect(0, 0, 1, 1); });
    beginFrameRecording(g);
    EXPECT_TRUE(replayRecordedFrame(1.0, g));
    EXPECT_TRUE(recordedFrame(0).commands.empty());
    EXPECT_EQ(g->translateX, 0);
}

}  // namespace
}  // namespace dkv
