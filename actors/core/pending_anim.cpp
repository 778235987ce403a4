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

// Actor creation: builds the actor without adding it to the tables.
Ref<Actor> Actor::createActor(int32_t type, int32_t sprite, int32_t anim, int32_t dx, int32_t dy, int32_t layer,
                              bool flip) {
    Ref<Actor> a = make<Actor>();
    a->type = type;
    a->sprite = Game::s_frameSheets.isNull() ? Ref<FrameSheet>() : Game::s_frameSheets[sprite];
    a->uid = -1;
    a->positionX = iadd(positionX, dx);
    a->positionY = iadd(positionY, dy);
    a->fixedX = shl(a->positionX, 8);
    a->fixedY = shl(a->positionY, 8);
    a->layer = layer;
    a->facingLeft = flip;
    a->flags = flip ? kFlagMirrorX : 0;
    a->setAnim(anim);
    s_lastCreated = a;
    return a;
}
// Frames of the player and the companion last their time byte.
bool Actor::isTimeScaled() { return type != 0 && Game::s_companion.get() != this; }
// No actor is frozen.
bool Actor::isPaused() { return false; }
// Auto-scroll speed added in auto-scrolling levels.
void Actor::applyAutoScroll() {
    if (Game::s_levelKinds[Game::levelIndex] == 3 && s_autoScrollOn)
        velocityX = iadd(velocityX, imul(s_autoScrollSpeed, 256));
}
// Stat table not loaded: 0.
int32_t Actor::getStat(int32_t) { return 0; }
// Sets the linked actor.
void Actor::setLinkedActor(const Ref<Actor>& a) { linkedActor = a; }
// No cinematic table.
int32_t findCinematicIndex(int32_t) { return -1; }
// No cinematic table.
void startCinematic(int32_t) {}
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
