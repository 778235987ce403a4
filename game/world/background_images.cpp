/*
 * Builds the translucent light images of a level from pixel arrays. buildBackgroundImages chooses
 * by levelIndex which slots of s_backgroundImages to fill: rayImage makes slanted fading rays in
 * columns mode and stripImage makes vertical glowing strips in rows mode. Both fill a fresh int
 * array through fillGradient, which picks fillRows or fillColumns by whether x1 equals x2.
 * Image::createRGBImage then turns each array into an image whose alpha comes from each pixel's
 * top byte.
 */
#include "game/world/background_images.h"

#include "game/flow/game_statics.h"
#include "runtime/java_math.h"
#include "runtime/midp/image.h"

namespace dkv {

namespace {

// The pixel of an 8.8 alpha value: alpha is bits 8..15 of v.
int32_t pixelOf(int32_t rgb, int32_t v) { return rgb | static_cast<int32_t>((uint32_t(v) << 16) & 0xFF000000u); }

void fillRows(int32_t x1, int32_t y1, int32_t y2, int32_t alpha1, int32_t alpha2, int32_t width,
              const Arr<int32_t>& pixels, int32_t stride, int32_t rgb) {
    const int32_t m = isub(y2, y1);
    const int32_t step = idiv(isub(alpha2 << 8, alpha1 << 8), m);
    if (m < 0) return;
    // Alpha is carried in 8.8 fixed point so that the per-row step keeps its fraction. For the
    // strip (y1 0, y2 101, alpha 0 to 250), m = 101 and step = 64000 / 101 = 633.
    int32_t a = alpha1 << 8;
    int32_t index = iadd(imul(y1, stride), x1);
    for (int32_t i = 0; i < m; ++i) {
        // q is a fifth of the row's alpha: the four leftmost pixels get 1q to 4q and the four
        // rightmost get 4q down to 1q, so each side fades over four pixels.
        const int32_t q = idiv(a, 5);
        for (int32_t k = 0; k < 4; ++k) pixels[index + k] = pixelOf(rgb, imul(k + 1, q));
        for (int32_t k = 4; k <= width - 5; ++k) pixels[index + k] = pixelOf(rgb, a);
        for (int32_t k = width - 4 > 4 ? width - 4 : 4; k <= width - 1; ++k)
            pixels[index + k] = pixelOf(rgb, imul(width - k, q));
        // For m = 101, rows 0..67 add 633 each, raising a to 43044 (alpha 168). Later rows
        // subtract 1266 each, so the last painted row has 2532 (alpha 9).
        if (i <= idiv(2 * m, 3)) {
            a = iadd(a, step);
        } else {
            a = isub(a, imul(2, step));
        }
        index = iadd(index, stride);
    }
}

void fillColumns(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t alpha1, int32_t alpha2, int32_t h1,
                 int32_t h2, const Arr<int32_t>& pixels, int32_t stride, int32_t rgb) {
    const int32_t n = isub(x2, x1);
    if (n < 1) return;
    const int32_t hStep = idiv(isub(h2, h1) << 8, n);
    const int32_t yStep = idiv(isub(y2, y1) << 8, n);
    const int32_t aStep = idiv(isub(alpha2 << 8, alpha1 << 8), n);
    int32_t a = alpha1 << 8;
    int32_t index = iadd(imul(y1, stride), x1);
    // Each column gets one alpha and a height of h1 + i * hStep (8.8, truncated). Its top row
    // follows the slope y1 + i * yStep, so columns stair-step toward y2 while alpha moves from
    // alpha1 toward alpha2.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t value = i == 0 ? alpha2 << 8 : a;
        const int32_t count = iadd(imul(i, hStep), h1 << 8) >> 8;
        const int32_t pixel = pixelOf(rgb, value);
        for (int32_t c = 0; c < count; ++c) {
            pixels[index] = pixel;
            index = iadd(index, stride);
        }
        a = iadd(a, aStep);
        index = iadd(imul(iadd(imul(i, yStep), y1 << 8) >> 8, stride), iadd(i, x1));
    }
}

Ref<Image> rayImage(int32_t w, int32_t h, int32_t rgb, bool wide) {
    Arr<int32_t> px = newIntArray(w * h);
    if (wide) {
        // A ray is 34 columns wide with alpha 128 fading to 6 and heights 38 to 53, descending 74
        // rows. The narrow ray is 21 columns with alpha 81 to 3.
        fillGradient(0, 0, 34, 74, 128, 6, 38, 53, px, w, rgb);
    } else {
        fillGradient(0, 0, 21, 49, 81, 3, 26, 30, px, w, rgb);
    }
    return Image::createRGBImage(px, w, h, true);
}

Ref<Image> stripImage(int32_t w) {
    Arr<int32_t> px = newIntArray(w * 102);
    fillGradient(0, 0, 0, 101, 0, 250, w, 0, px, w, 0x01F3F9);
    return Image::createRGBImage(px, w, 102, true);
}

}  // namespace

void fillGradient(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t alpha1, int32_t alpha2, int32_t size1,
                  int32_t size2, const Arr<int32_t>& pixels, int32_t stride, int32_t rgb) {
    if (x1 == x2) {
        fillRows(x1, y1, y2, alpha1, alpha2, size1, pixels, stride, rgb);
    } else {
        fillColumns(x1, y1, x2, y2, alpha1, alpha2, size1, size2, pixels, stride, rgb);
    }
}

void buildBackgroundImages() {
    Game::s_backgroundImages = newArray<Ref<Image>>(11);
    const Arr<Ref<Image>>& images = Game::s_backgroundImages;
    const int32_t level = Game::levelIndex;
    // Levels 5 and 6 satisfy both tests and get rays and strips.
    if (level == 0 || level == 1 || level == 5 || level == 6) {
        images[0] = rayImage(34, 121, 0x009FFF, true);
        images[2] = rayImage(34, 121, 0x32BEF7, true);
        images[1] = rayImage(21, 73, 0x009FFF, false);
        images[3] = rayImage(21, 73, 0x32BEF7, false);
    }
    if (level == 2 || level == 3 || (level >= 5 && level <= 8)) {
        const int32_t widths[7] = {20, 16, 12, 9, 6, 4, 2};
        // Strip k sits in slot 4 + k, from 20 px wide down to 2 px.
        for (int32_t k = 0; k < 7; ++k) images[4 + k] = stripImage(widths[k]);
    }
}

}  // namespace dkv
