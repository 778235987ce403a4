// One-line drawing shortcuts on the frame's Graphics (Game::graphics) in
// screen coordinates; a missing Graphics raises NullPointerException.
#include "game/flow/screen_access.h"
#include "game/world/scene_painter.h"
#include "runtime/midp/graphics.h"

namespace dkv {

// Each shortcut fetches the frame's Graphics again through screens::screen(), so a colour set with
// setColorRGB stays on that Graphics for every later shortcut and direct call in the same frame.
void setColorRGB(int32_t rgb) { screens::screen()->setColor(rgb); }

void fillRectOnScreen(int32_t x, int32_t y, int32_t w, int32_t h) { screens::screen()->fillRect(x, y, w, h); }

void drawRectOnScreen(int32_t x, int32_t y, int32_t w, int32_t h) { screens::screen()->drawRect(x, y, w, h); }

void drawLineOnScreen(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    screens::screen()->drawLine(x1, y1, x2, y2);
}

// Angles are in degrees, as the Graphics arc calls take them; a start of 0 with an arc of 360
// fills the whole ellipse inside the w x h box.
void fillArcOnScreen(int32_t x, int32_t y, int32_t w, int32_t h, int32_t startAngle, int32_t arcAngle) {
    screens::screen()->fillArc(x, y, w, h, startAngle, arcAngle);
}

void drawArcOnScreen(int32_t x, int32_t y, int32_t w, int32_t h, int32_t startAngle, int32_t arcAngle) {
    screens::screen()->drawArc(x, y, w, h, startAngle, arcAngle);
}

}  // namespace dkv
