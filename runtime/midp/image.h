// MIDP Image: a rectangle of 32-bit ARGB pixels. Mutable images (among them
// the screen image) are drawn into through Graphics; immutable ones are
// decoded from PNG resources, made from pixel arrays or built by the sprite
// engine, and drawn from.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/array.h"
#include "runtime/midp/pixel_array.h"
#include "runtime/object.h"
#include "runtime/string.h"

namespace dkv {

class Graphics;

class Image : public Object {
public:
    // A blank image; the makers below are the Java-visible way to get one.
    Image(int32_t width, int32_t height, bool isMutable, bool hasAlpha);
    ~Image() override;

    // Java: Image.createImage(width, height): mutable, opaque white.
    static Ref<Image> createImage(int32_t width, int32_t height);
    // Java: Image.createImage(name): a PNG resource (leading "/" removed).
    static Ref<Image> createImage(const Ref<String>& name);
    // Java: Image.createImage(data, offset, length): PNG bytes.
    static Ref<Image> createImage(const Arr<int8_t>& data, int32_t offset, int32_t length);
    // Java: Image.createRGBImage(rgb, width, height, processAlpha).
    static Ref<Image> createRGBImage(const Arr<int32_t>& rgb, int32_t width, int32_t height, bool processAlpha);

    // A new Graphics drawing into this image; an immutable image raises
    // IllegalStateException "immutable image". Defined with Graphics.
    Ref<Graphics> getGraphics();

    // Java: getRGB(rgb, offset, scanLength, x, y, w, h).
    void getRGB(const Arr<int32_t>& rgb, int32_t offset, int32_t scanLength, int32_t x, int32_t y, int32_t w,
                int32_t h);

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }

    // Pixel (x, y) without bounds test.
    uint32_t* row(int32_t y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }

    int32_t width;
    int32_t height;
    bool isMutable;  // Java field `mutable`
    bool hasAlpha;   // false: drawn as opaque; true: blended by alpha
    PixelArray pixels;  // 0xAARRGGBB, width * height, rows top to bottom; every maker writes each one
};

// Decodes PNG bytes into a new immutable image; any failure raises
// "java.io.IOException" with "PNG decode failed".
Ref<Image> decodePngImage(const uint8_t* bytes, size_t length);

// Largest pixel count of any image (PNG or blank); beyond it a blank image
// raises OutOfMemoryError and a PNG fails to decode.
constexpr int64_t kImageMaxPixels = int64_t{1} << 24;

}  // namespace dkv
