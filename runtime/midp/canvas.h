// MIDP Canvas: the abstract base of the game's canvas. The bridge calls these
// operations; the defaults do nothing.
#pragma once

#include <cstdint>

#include "runtime/object.h"

namespace dkv {

class Graphics;

class Canvas : public Object {
public:
    // Phone key codes of the game's handset.
    static constexpr int32_t KEY_NUM0 = 48;
    static constexpr int32_t KEY_NUM1 = 49;
    static constexpr int32_t KEY_NUM2 = 50;
    static constexpr int32_t KEY_NUM3 = 51;
    static constexpr int32_t KEY_NUM4 = 52;
    static constexpr int32_t KEY_NUM5 = 53;
    static constexpr int32_t KEY_NUM6 = 54;
    static constexpr int32_t KEY_NUM7 = 55;
    static constexpr int32_t KEY_NUM8 = 56;
    static constexpr int32_t KEY_NUM9 = 57;
    static constexpr int32_t KEY_STAR = 42;
    static constexpr int32_t KEY_POUND = 35;

    virtual void paint(const Ref<Graphics>& g) = 0;
    virtual void keyPressed(int32_t /*keyCode*/) {}
    virtual void keyReleased(int32_t /*keyCode*/) {}
    virtual void keyRepeated(int32_t /*keyCode*/) {}
    virtual void pointerPressed(int32_t /*x*/, int32_t /*y*/) {}
    virtual void pointerReleased(int32_t /*x*/, int32_t /*y*/) {}
    virtual void pointerDragged(int32_t /*x*/, int32_t /*y*/) {}
    virtual void hideNotify() {}
    virtual void showNotify() {}
    virtual void sizeChanged(int32_t /*width*/, int32_t /*height*/) {}

protected:
    Canvas() noexcept = default;
};

}  // namespace dkv
