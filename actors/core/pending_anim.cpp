// Stand-ins for services that other parts of the tree provide; each keeps
// the least behaviour the animation, painting and state-entry code and its
// tests need. Removed when the owning code joins the tree.
#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/world/actor_tables.h"
#include "game/world/cinematics.h"
#include "game/world/game_math.h"
#include "game/world/scene_painter.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "runtime/random.h"

namespace dkv {

// Colour on the frame's Graphics.
void setColorRGB(int32_t rgb) { screens::screen()->setColor(rgb); }
// Filled rectangle on the frame's Graphics.
void fillRectOnScreen(int32_t x, int32_t y, int32_t w, int32_t h) { screens::screen()->fillRect(x, y, w, h); }
// Rectangle outline on the frame's Graphics.
void drawRectOnScreen(int32_t x, int32_t y, int32_t w, int32_t h) { screens::screen()->drawRect(x, y, w, h); }
// Line on the frame's Graphics.
void drawLineOnScreen(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { screens::screen()->drawLine(x1, y1, x2, y2); }
// Arc on the frame's Graphics.
void drawArcOnScreen(int32_t x, int32_t y, int32_t w, int32_t h, int32_t startAngle, int32_t arcAngle) {
    screens::screen()->drawArc(x, y, w, h, startAngle, arcAngle);
}
// Effects painter: nothing.
void paintLightning(int32_t, int32_t, int32_t) {}
// Effects painter: nothing.
void paintPlayerAura(bool, int32_t) {}

}  // namespace dkv
