/*
 * Keeps every draw call of a game tick and replays the newest tick with its moving groups shifted
 * back toward where they were one tick earlier. A single Recorder, allocated once and never freed,
 * holds three frames: current, which is being filled; newest; and previous. endFrameRecording
 * rotates them by swaps, so their storage is reused. While a tick records, the group calls append
 * DrawGroups that capture the target's clip, and Graphics::recordCommand appends commands tied to
 * the latest group. Replay pairs each newest group with a previous group of the same kind, owner
 * and id, scales the position difference by the part of the tick still to go, and redraws every
 * command with gReplaying set, so nothing is recorded twice.
 */
#include "runtime/midp/frame_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>

#include "runtime/java_math.h"
#include "runtime/midp/ambient_bars.h"

namespace dkv {

// Mirrors r.target while a tick records. Graphics::recordingNow compares against it, and the
// Graphics destructor nulls it.
Graphics* gRecordingTarget = nullptr;
// Set only by ReplayScope during replayRecordedFrame, so primitives drawn by a replay do not
// append to the current frame.
bool gReplaying = false;

namespace {

// Pairs a newest group with a previous one. The owner is compared by address only.
struct GroupKey {
    int32_t kind;
    const Object* owner;
    int32_t id;
    bool operator==(const GroupKey& o) const { return kind == o.kind && owner == o.owner && id == o.id; }
};

struct GroupKeyHash {
    size_t operator()(const GroupKey& k) const noexcept {
        size_t h = std::hash<const void*>()(k.owner);
        // Spreads the id with a 64-bit multiply and adds the kind. Collisions cost only extra
        // probing, because operator== decides equality.
        h ^= (static_cast<size_t>(static_cast<uint32_t>(k.id)) * 0x9E3779B97F4A7C15ull) + static_cast<size_t>(k.kind);
        return h;
    }
};

// One instance per process. offsetX and offsetY are indexed by the newest frame's group index.
struct Recorder {
    Ref<Graphics> target;
    RecordedFrame current;
    RecordedFrame newest;
    RecordedFrame previous;
    int32_t lastOffsetGroup = -1;  // index of the current frame's most recent kind-1 group
    // Replay scratch, reused.
    std::vector<int32_t> offsetX;
    std::vector<int32_t> offsetY;
    // Maps each key to its lowest group index in the previous frame.
    std::unordered_map<GroupKey, int32_t, GroupKeyHash> firstPrevious;
};

// Never destroyed: kept frames hold game objects whose destructors must not
// run during the process's static destruction.
Recorder& recorder() {
    static Recorder* r = new Recorder();
    return *r;
}

// Keeps r.target and gRecordingTarget in step; a null g stops recording.
void setTarget(Recorder& r, const Ref<Graphics>& g) {
    r.target = g;
    gRecordingTarget = g.get();
}

void appendGroup(Recorder& r, int32_t kind, const Ref<Object>& owner, int32_t x, int32_t y, int32_t id) {
    // Group calls made outside a recorded tick are ignored.
    if (r.target.isNull()) return;
    const Graphics& t = *r.target;
    DrawGroup g;
    g.kind = kind;
    g.id = id;
    g.owner = owner.get();
    g.ownerRef = owner;
    g.x = x;
    g.y = y;
    // The clip at the time the group begins; replay never lets a shifted command's clip leave it.
    g.clipX = t.clipX;
    g.clipY = t.clipY;
    g.clipWidth = t.clipWidth;
    g.clipHeight = t.clipHeight;
    // An actor takes the clip of the latest offset group instead, so an actor drawn inside a layer
    // is bounded by that layer's clip.
    if (kind == kGroupActor && r.lastOffsetGroup >= 0) {
        const DrawGroup& layer = r.current.groups[static_cast<size_t>(r.lastOffsetGroup)];
        g.clipX = layer.clipX;
        g.clipY = layer.clipY;
        g.clipWidth = layer.clipWidth;
        g.clipHeight = layer.clipHeight;
    }
    r.current.groups.push_back(std::move(g));
    // lastOffsetGroup is an index into current.groups. It is reset whenever current is cleared, so
    // it never points into another frame.
    if (kind == kGroupOffset) r.lastOffsetGroup = static_cast<int32_t>(r.current.groups.size() - 1);
}

// Sets and restores the replay flag, also when a draw call raises.
class ReplayScope {
public:
    // Saves the old flag, so nested scopes each restore what they found.
    ReplayScope() : saved_(gReplaying) { gReplaying = true; }
    ~ReplayScope() { gReplaying = saved_; }
    ReplayScope(const ReplayScope&) = delete;
    ReplayScope& operator=(const ReplayScope&) = delete;

private:
    bool saved_;
};

// Saturates 64-bit replay clip values to the int32 range.
int32_t clampToInt(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t shiftFor(int32_t delta, double f) {
    // For example, delta 5 with f 0.5 gives 2.5, which rounds to 3; delta -5 gives -3.
    return static_cast<int32_t>(std::round(static_cast<double>(delta) * f));  // halves away from zero
}

}  // namespace

// ---- recording --------------------------------------------------------------

void beginFrameRecording(const Ref<Graphics>& graphics) {
    Recorder& r = recorder();
    setTarget(r, graphics);
    // Only current is cleared; newest and previous stay available for replay during the tick.
    r.current.clear();
    r.lastOffsetGroup = -1;
}

void endFrameRecording() {
    Recorder& r = recorder();
    // Does nothing without a matching beginFrameRecording.
    if (r.target.isNull()) return;
    // previous <- newest, newest <- current, current <- old previous storage.
    std::swap(r.previous, r.newest);
    // After both swaps, current holds stale previous data until the next beginFrameRecording
    // clears it, so recordedFrame(0) shows that data in between.
    std::swap(r.newest, r.current);
    // valid is set only here, so hasRecordedFrame turns true only once a tick has ended.
    r.newest.valid = true;
    setTarget(r, nullptr);
}

// Drops all three frames, so hasRecordedFrame stays false until a tick ends again.
void resetFrameRecording() {
    Recorder& r = recorder();
    setTarget(r, nullptr);
    r.current.clear();
    r.newest.clear();
    r.previous.clear();
    r.lastOffsetGroup = -1;
}

bool hasRecordedFrame() { return recorder().newest.valid; }

const RecordedFrame& recordedFrame(int32_t which) {
    Recorder& r = recorder();
    // Any value other than 0 or 1 yields previous.
    return which == 0 ? r.current : which == 1 ? r.newest : r.previous;
}

void beginDrawGroup() { appendGroup(recorder(), kGroupPlain, nullptr, 0, 0, 0); }
void beginOffsetGroup(int32_t x, int32_t y) { appendGroup(recorder(), kGroupOffset, nullptr, x, y, 0); }
void beginKeyedGroup(int32_t id, int32_t x, int32_t y) { appendGroup(recorder(), kGroupKeyed, nullptr, x, y, id); }
void beginActorGroup(const Ref<Object>& actor, int32_t x, int32_t y) {
    beginObjectGroup(kGroupActor, actor, x, y, 0);
}
void beginObjectGroup(int32_t kind, const Ref<Object>& owner, int32_t x, int32_t y, int32_t id) {
    appendGroup(recorder(), kind, owner, x, y, id);
}

DrawCommand& Graphics::recordCommand(int32_t kind) {
    Recorder& r = recorder();
    // A command drawn before any group gets an implicit plain group, so c.group always indexes an
    // existing group.
    if (r.current.groups.empty()) appendGroup(r, kGroupPlain, nullptr, 0, 0, 0);
    DrawCommand& c = r.current.commands.emplace_back();
    c.kind = kind;
    c.group = static_cast<int32_t>(r.current.groups.size() - 1);
    // The clip is stored in absolute coordinates, as Graphics holds it.
    c.clipX = clipX;
    c.clipY = clipY;
    c.clipWidth = clipWidth;
    c.clipHeight = clipHeight;
    c.color = color;
    return c;
}

// ---- replay -------------------------------------------------------------------

bool replayRecordedFrame(double fraction, const Ref<Graphics>& graphics) {
    Recorder& r = recorder();
    const RecordedFrame& nf = r.newest;
    if (!nf.valid) return false;
    // A null graphics raises only when there is a frame to replay.
    if (graphics.isNull()) throwNullPointer();
    Ref<Graphics> keep = graphics;
    Graphics& g = *keep;

    // f: the part of the tick still to go (NaN counts as the newest tick).
    double f = 0.0;
    // For example, fraction 0.25 gives f 0.75. A fraction of 1 or more, or NaN, gives 0, which
    // means no shift; 0 or less gives 1, which means the full previous position.
    if (fraction >= 1.0 || fraction != fraction)
        f = 0.0;
    else if (fraction <= 0.0)
        f = 1.0;
    else
        f = 1.0 - fraction;

    const size_t groupCount = nf.groups.size();
    // Offsets start at zero, so unmatched and plain groups are drawn where the newest tick put
    // them.
    r.offsetX.assign(groupCount, 0);
    r.offsetY.assign(groupCount, 0);
    if (r.previous.valid && f > 0.0) {
        r.firstPrevious.clear();
        const std::vector<DrawGroup>& pg = r.previous.groups;
        for (size_t i = 0; i < pg.size(); ++i) {
            // Only offset, keyed and actor groups are matched; plain groups never move.
            if (pg[i].kind < kGroupOffset || pg[i].kind > kGroupActor) continue;
            // try_emplace keeps the first index per key, so when one key begins several previous
            // groups, every match uses the earliest.
            r.firstPrevious.try_emplace(GroupKey{pg[i].kind, pg[i].owner, pg[i].id}, static_cast<int32_t>(i));
        }
        for (size_t i = 0; i < groupCount; ++i) {
            const DrawGroup& ng = nf.groups[i];
            if (ng.kind < kGroupOffset || ng.kind > kGroupActor) continue;
            auto it = r.firstPrevious.find(GroupKey{ng.kind, ng.owner, ng.id});
            if (it == r.firstPrevious.end()) continue;
            const DrawGroup& old = pg[static_cast<size_t>(it->second)];
            // Old minus new, so the shift points back toward the earlier position. For example, an
            // actor at x 100 before and 110 now, with f 0.75, gives dx -10, which becomes
            // round(-7.5) = -8; the actor is drawn at 102.
            const int64_t dx = int64_t{old.x} - ng.x;
            const int64_t dy = int64_t{old.y} - ng.y;
            const int64_t limit = ng.kind == kGroupActor ? kReplayActorLimit : kReplayLayerLimit;
            // Jumps larger than 48 pixels for actors or 64 for layers are not interpolated. Past
            // this check, dx and dy fit in int32.
            if (std::abs(dx) > limit || std::abs(dy) > limit) continue;
            r.offsetX[i] = shiftFor(static_cast<int32_t>(dx), f);
            r.offsetY[i] = shiftFor(static_cast<int32_t>(dy), f);
        }
    }

    ReplayScope scope;
    // Zeroed because recorded parameters already include the translation.
    g.translateX = 0;
    g.translateY = 0;
    for (const DrawCommand& c : nf.commands) {
        const size_t gi = static_cast<size_t>(c.group);
        const DrawGroup& grp = nf.groups[gi];
        const int32_t ox = r.offsetX[gi];
        const int32_t oy = r.offsetY[gi];
        const bool sameClip = c.clipX == grp.clipX && c.clipY == grp.clipY && c.clipWidth == grp.clipWidth &&
                              c.clipHeight == grp.clipHeight;
        // A command whose clip equals its group's clip keeps that clip unshifted, so content
        // slides under a fixed edge.
        if ((ox == 0 && oy == 0) || sameClip) {
            g.clipX = c.clipX;
            g.clipY = c.clipY;
            g.clipWidth = std::max(c.clipWidth, 0);
            g.clipHeight = std::max(c.clipHeight, 0);
        } else {
            // The command's clip moves with the object, but never beyond the
            // group's clip, which stays.
            const int64_t left = std::max<int64_t>(int64_t{c.clipX} + ox, grp.clipX);
            const int64_t top = std::max<int64_t>(int64_t{c.clipY} + oy, grp.clipY);
            const int64_t right = std::min<int64_t>(int64_t{grp.clipX} + std::max(grp.clipWidth, 0),
                                                    int64_t{c.clipX} + ox + std::max(c.clipWidth, 0));
            const int64_t bottom = std::min<int64_t>(int64_t{grp.clipY} + std::max(grp.clipHeight, 0),
                                                     int64_t{c.clipY} + oy + std::max(c.clipHeight, 0));
            g.clipX = clampToInt(left);
            g.clipY = clampToInt(top);
            g.clipWidth = clampToInt(std::max<int64_t>(right - left, 0));
            g.clipHeight = clampToInt(std::max<int64_t>(bottom - top, 0));
        }
        g.color = c.color;
        switch (c.kind) {
            // Only positions shift; sizes, angles and sources are replayed unchanged. Lines and
            // triangles shift every vertex.
            case kDrawFillRect: g.fillRect(iadd(c.p0, ox), iadd(c.p1, oy), c.p2, c.p3); break;
            case kDrawRect: g.drawRect(iadd(c.p0, ox), iadd(c.p1, oy), c.p2, c.p3); break;
            case kDrawLine: g.drawLine(iadd(c.p0, ox), iadd(c.p1, oy), iadd(c.p2, ox), iadd(c.p3, oy)); break;
            case kDrawFillArc: g.fillArc(iadd(c.p0, ox), iadd(c.p1, oy), c.p2, c.p3, c.p4, c.p5); break;
            case kDrawArc: g.drawArc(iadd(c.p0, ox), iadd(c.p1, oy), c.p2, c.p3, c.p4, c.p5); break;
            case kDrawFillTriangle:
                g.fillTriangle(iadd(c.p0, ox), iadd(c.p1, oy), iadd(c.p2, ox), iadd(c.p3, oy), iadd(c.p4, ox),
                               iadd(c.p5, oy));
                break;
            case kDrawRegion:
                // Anchor 0, because p0 and p1 were stored after the anchor adjustment.
                g.drawRegion(c.image, c.srcX, c.srcY, c.p2, c.p3, c.transform, iadd(c.p0, ox), iadd(c.p1, oy), 0);
                break;
            case kDrawRGB:
                // Only the kept sub-block is drawn, placed at its offset inside the original block
                // with stride pixelsWidth. A command with no kept pixels draws nothing.
                if (!c.pixels.empty())
                    g.blitPixels(c.pixels.data(), 0, c.pixelsWidth, int64_t{c.p0} + ox + c.pixelsX,
                                 int64_t{c.p1} + oy + c.pixelsY, c.pixelsWidth, c.pixelsHeight, c.processAlpha);
                break;
            // Ambient bars take no group offset.
            case kDrawAmbientBars: paintAmbientSideBars(*g.target, c.p0, c.p1, c.p2); break;
            // Unknown kinds are skipped.
            default: break;
        }
    }
    return true;
}

}  // namespace dkv
