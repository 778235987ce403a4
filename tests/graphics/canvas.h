// Small helpers for the drawing tests: blank images, pixel masks as text,
// catching a Java exception's class and message.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/object.h"
#include "runtime/string.h"

namespace dkv::test {

inline Ref<Image> canvas(int32_t w, int32_t h, uint32_t fill = 0xFFFFFFFFu) {
    Ref<Image> img = Image::createImage(w, h);
    for (uint32_t& p : img->pixels) p = fill;
    return img;
}

// One text row per image row: '#' where the pixel differs from `bg`, '.'
// elsewhere; rows end with '\n'.
inline std::string mask(const Image& img, uint32_t bg = 0xFFFFFFFFu) {
    std::string out;
    for (int32_t y = 0; y < img.height; ++y) {
        for (int32_t x = 0; x < img.width; ++x) out += img.pixels[static_cast<size_t>(y * img.width + x)] == bg ? '.' : '#';
        out += '\n';
    }
    return out;
}

// Joins rows into the mask() layout.
inline std::string art(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* r : rows) {
        out += r;
        out += '\n';
    }
    return out;
}

inline uint32_t px(const Image& img, int32_t x, int32_t y) { return img.pixels[static_cast<size_t>(y * img.width + x)]; }

struct Raised {
    bool raised = false;
    std::string className;
    std::string message;
};

inline Raised raises(const std::function<void()>& f) {
    Raised r;
    try {
        f();
    } catch (const JavaThrow& t) {
        r.raised = true;
        r.className = t.exception->className;
        r.message = toUtf8(t.exception->message);
    }
    return r;
}

}  // namespace dkv::test
