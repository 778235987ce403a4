// Frame recorder and interpolated replay.
//
// The game ticks 20 times a second while the host presents at the display's
// rate. Every draw call made on the recording Graphics during a tick is kept
// as a DrawCommand, grouped by what it belongs to (HUD, a world layer, a
// keyed layer, an actor). The last two recorded ticks are kept; an in-between
// frame replays the newest tick with each moving group shifted back toward
// where it was one tick earlier by the part of the tick not yet elapsed.
//
// Driving it (the bridge): beginFrameRecording(screenGraphics) before the game
// paints a tick, endFrameRecording() after it (resetFrameRecording() when the
// state no longer records or the display changes); for an in-between frame,
// when hasRecordedFrame(), replayRecordedFrame(fraction, g) onto a second
// screen-size image. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/object.h"

namespace dkv {

// Command kinds.
enum : int32_t {
    kDrawFillRect = 0,
    kDrawRect = 1,
    kDrawLine = 2,
    kDrawFillArc = 3,
    kDrawArc = 4,
    kDrawFillTriangle = 5,
    kDrawRegion = 6,
    kDrawRGB = 7,
    kDrawAmbientBars = 8,
};

// Group kinds.
enum : int32_t {
    kGroupPlain = 0,   // never moved: HUD, menus, whole-screen passes
    kGroupOffset = 1,  // a world layer at a position
    kGroupKeyed = 2,   // a layer with an id and a position
    kGroupActor = 3,   // an object at a position
};

// Largest shift a replay applies to a group (the layer limit); the actor
// limit is smaller.
constexpr int32_t kReplayLayerLimit = 64;
constexpr int32_t kReplayActorLimit = 48;

// One recorded draw call. Parameters are already translated:
//   0/1 rect: x y w h | 2 line: x1 y1 x2 y2 | 3/4 arc: x y w h start arc |
//   5 triangle: x1 y1 x2 y2 x3 y3 | 6 region: x y (after anchor) w h |
//   7 rgb: x y w h | 8 bars: left right intensity.
struct DrawCommand {
    int32_t kind = 0;
    int32_t group = 0;
    int32_t p0 = 0, p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0;
    int32_t srcX = 0, srcY = 0, transform = 0;  // drawRegion
    int32_t clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
    uint32_t color = 0;
    Ref<Image> image;  // drawRegion source
    // drawRGB: a copy of the pixels, so later changes of the game's array do
    // not show. Only the part of the p2 x p3 block that a replay can reach
    // (the command's clip within the image, widened by the largest replay
    // shift) is kept: the sub-block at (pixelsX, pixelsY) relative to the
    // block, pixelsWidth x pixelsHeight values row by row.
    std::vector<int32_t> pixels;
    int32_t pixelsX = 0, pixelsY = 0, pixelsWidth = 0, pixelsHeight = 0;
    bool processAlpha = false;
};

struct DrawGroup {
    int32_t kind = 0;
    int32_t id = 0;
    const Object* owner = nullptr;  // identity only (kind 3)
    Ref<Object> ownerRef;           // keeps the owner alive while the frame is kept
    int32_t x = 0, y = 0;
    int32_t clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
};

struct RecordedFrame {
    std::vector<DrawCommand> commands;
    std::vector<DrawGroup> groups;
    bool valid = false;
    void clear() {
        commands.clear();
        groups.clear();
        valid = false;
    }
};

// ---- recorder state (one per process) ----------------------------------
// The Graphics being recorded (null when idle) and the replay flag; read by
// the primitives on every call.
extern Graphics* gRecordingTarget;
extern bool gReplaying;

void beginFrameRecording(const Ref<Graphics>& graphics);
void endFrameRecording();
void resetFrameRecording();
bool hasRecordedFrame();

void beginDrawGroup();
void beginOffsetGroup(int32_t x, int32_t y);
void beginKeyedGroup(int32_t id, int32_t x, int32_t y);
void beginActorGroup(const Ref<Object>& actor, int32_t x, int32_t y);
void beginObjectGroup(int32_t kind, const Ref<Object>& owner, int32_t x, int32_t y, int32_t id);

// Replays the newest frame onto `graphics` at `fraction` of the way from the
// previous tick (0) to the newest (1). False when there is no recorded frame.
// The target image is not cleared first. Sets the graphics's translation to
// (0, 0) and leaves its clip and colour as the last command set them.
bool replayRecordedFrame(double fraction, const Ref<Graphics>& graphics);

// Read access for tests and tools: 0 current, 1 newest, 2 previous.
const RecordedFrame& recordedFrame(int32_t which);

}  // namespace dkv
