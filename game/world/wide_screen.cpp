#include "game/world/wide_screen.h"

#include "game/flow/bridge.h"
#include "game/flow/sound_control.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"

namespace dkv {

bool s_wideCameraValid = false;
int32_t s_wideOffsetX = 0;
bool s_ambientBarsOn = false;

void resetScreenDefaults() {
    s_logicalWidth = 240;
    s_lastSoundId = -1;
}

void resetWideCamera() {
    s_wideCameraValid = false;
    s_wideOffsetX = 0;
    s_ambientBarsOn = false;
}

void centerNarrowScreen(const Ref<Graphics>& g, int32_t state) {
    s_wideOffsetX = 0;
    const int32_t width = s_logicalWidth;
    if (width <= 240) return;
    if (state == 8 || state == 12 || state == 14 || state == 15 || state == 32) return;
    s_wideCameraValid = false;
    const int32_t c = idiv(width - 240, 2);
    if (state != 31) {
        g->setClip(0, 0, width, 320);
        g->setColor(state == 1 ? 0xFFFFFF : 0x000000);
        g->fillRect(0, 0, c, 320);
        g->fillRect(c + 240, 0, width - c - 240, 320);
    }
    g->translate(c, 0);
    g->setClip(0, 0, 240, 320);
}

void resetWideTranslation(const Ref<Graphics>& g) {
    if (s_logicalWidth <= 240) return;
    g->translate(-g->getTranslateX(), 0);
    s_wideOffsetX = 0;
}

int32_t wideTranslateOffset(const Ref<Graphics>& g) {
    const int32_t translateX = g->getTranslateX();
    return s_logicalWidth <= 240 ? 0 : ineg(translateX);
}

void fillWideScreen(const Ref<Graphics>& g) {
    const int32_t width = s_logicalWidth;
    if (width <= 240) {
        g->fillRect(0, 0, 240, 320);
        return;
    }
    const int32_t left = wideTranslateOffset(g);
    g->setClip(left, 0, width, 320);
    g->fillRect(left, 0, width, 320);
    g->setClip(0, 0, 240, 320);
}

}  // namespace dkv
