// The form ring on screen while it is open: a framed panel, the ring with
// its two inscribed triangles, one icon per owned form turning into place,
// the marker of the selection, the arrows, the name and the soft-key labels.
//
// The angle table holds 256 times the cosine, so cosDeg gives the sine and
// sinDeg the cosine: an icon at angle a lies at (120 + 60 sin a,
// 110 + 60 cos a). The selection, at angle 0, rests straight below the
// ring's centre, and growing angles run counter-clockwise on screen. The
// triangles' corners (r cosDeg(60) = r sin 60 beside the centre) are those of
// equilateral triangles.
#include "actors/core/actor.h"
#include "actors/core/player_form_ring.h"
#include "game/world/dialog_boxes.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/flow/ui_primitives.h"
#include "game/world/game_math.h"
#include "game/world/resource_pack.h"
#include "game/world/scene_painter.h"
#include "game/world/text_banks.h"
#include "runtime/java_math.h"
#include "sprites/blink_pattern.h"

namespace dkv {

namespace {

constexpr int32_t kCentreX = 120;
constexpr int32_t kCentreY = 110;
constexpr int32_t kIconRadius = 60;
constexpr int32_t kRingColour = static_cast<int32_t>(0xff40531cu);
constexpr int32_t kUnusableColour = static_cast<int32_t>(0xff777777u);

// A triangle whose corners are turned by `angle` about (cx, cy).
void paintTriangle(int32_t cx, int32_t cy, int32_t angle, const int32_t (&xs)[3], const int32_t (&ys)[3]) {
    Arr<int32_t> p = newIntArray(2);
    int32_t rx[3];
    int32_t ry[3];
    for (int32_t i = 0; i < 3; ++i) {
        Actor::rotatePoint(cx, cy, xs[i], ys[i], angle, p);
        rx[i] = p[0];
        ry[i] = p[1];
    }
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t j = (i + 1) % 3;
        drawLineOnScreen(rx[i], ry[i], rx[j], ry[j]);
    }
}

}  // namespace

void stepFormRingRotation() {
    if (Actor::s_ringFormCount <= 1) return;
    const int32_t slot = Actor::s_ringSlotAngle;
    const int32_t step = Actor::s_ringAngleStep;
    Actor::s_ringAngle = iadd(Actor::s_ringAngle, imul(shr(slot, 2), step));
    if ((step == 1 && Actor::s_ringAngle >= slot) || (step == -1 && Actor::s_ringAngle <= ineg(slot))) {
        Actor::s_ringAngle = imul(slot, step);
    }
}

void paintRing(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r1, int32_t r2, int32_t angle) {
    setColorRGB(kRingColour);
    drawArcOnScreen(isub(x2, r2), isub(y2, r2), imul(2, r2), imul(2, r2), 0, 360);
    drawArcOnScreen(isub(x1, r1), isub(y1, r1), imul(2, r1), imul(2, r1), 0, 360);
    const int32_t dx = shr(imul(r2, cosDeg(60)), 8);
    const int32_t half = idiv(r2, 2);
    paintTriangle(x2, y2, angle, {x2, isub(x2, dx), iadd(x2, dx)}, {isub(y2, r2), iadd(y2, half), iadd(y2, half)});
    paintTriangle(x2, y2, angle, {x2, isub(x2, dx), iadd(x2, dx)}, {iadd(y2, r2), isub(y2, half), isub(y2, half)});
}

void paintFormRing() {
    Ref<Graphics> g = screens::screen();
    drawFramedPanel(20, 20, 200, 248);
    paintRing(kCentreX, kCentreY, kCentreX, kCentreY, 60, 50, 0);
    stepFormRingRotation();

    const int32_t slot = Actor::s_ringSlotAngle;
    const int32_t step = Actor::s_ringAngleStep;
    Ref<FrameSheet> icons = screens::sheet(getFrameSheet(23));
    int32_t angle = iadd(Actor::s_ringAngle, imul(slot, isub(Actor::s_ringSelectionSlot, 1)));
    for (int32_t i = 0; i < 3; ++i) {
        if (Actor::s_formOwned[i] == 0) continue;
        const int32_t anim = Actor::s_formIcons[i];
        const int32_t frames = icons->GetAnimFrameCount(anim);
        // A sheet without frames for the icon shows its first frame.
        const int32_t frame = frames < 1 ? 0 : irem(shr(Game::stateFrame, 1), frames);
        const int32_t x = iadd(kCentreX, shr(imul(cosDeg(angle), kIconRadius), 8));
        const int32_t y = iadd(kCentreY, shr(imul(sinDeg(angle), kIconRadius), 8));
        icons->PaintAnimFrame(g, anim, frame, x, y, 0, 0, 0);
        angle = isub(angle, imul(step, slot));
    }

    const bool usable = isFormUsable(Actor::s_formTypes[Actor::s_ringSelection]);
    Ref<FrameSheet> ui = screens::sheet(getFrameSheet(33));
    if (irem(imul(step, slot), 360) == Actor::s_ringAngle) {
        if (usable) {
            int32_t t = irem(Game::stateFrame, 22);
            if (t >= 11) t = isub(22, t);
            paintRings(isub(t, 1), 158, 88, 44, 44);
        } else {
            setColorRGB(kUnusableColour);
            if (irem(Game::stateFrame, 8) <= 4) ui->PaintAnimFrame(g, 5, 0, kCentreX, kCentreY, 0, 0, 0);
        }
    }
    const int32_t arrow = blinkPatternFrame(Game::stateFrame, 1);
    ui->PaintAnimFrame(g, 1, arrow, 80, 110, 0, 0, 0);
    ui->PaintAnimFrame(g, 1, arrow, 160, 110, Actor::kFlagMirrorX, 0, 0);

    paintBottomMessage();
    Ref<String> select = usable ? getText(0, 21) : String::fromUnits(std::u16string());
    drawSoftkeys(getText(0, 18), select);
}

}  // namespace dkv
