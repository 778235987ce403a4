/*
 * Builds MIDP images in four ways: blank mutable ones, PNG resources read through the host, PNG
 * bytes from a Java array, and immutable copies of an ARGB array. It also provides getRGB to read
 * pixels back. Both PNG paths end in decodePngImage, which moves the decoded pixel vector into a
 * fresh Image. Resource failures are noted with noteResourceFault before the Java exception is
 * raised, so the fault report and the exception always go together.
 */
#include "runtime/midp/image.h"

#include <string>

#include "runtime/host_services.h"
#include "runtime/java_math.h"
#include "runtime/midp/png_decoder.h"
#include "runtime/resource_faults.h"

namespace dkv {

static_assert(kImageMaxPixels == kPngMaxPixels, "one pixel bound for every image");

Image::Image(int32_t w, int32_t h, bool mut, bool alpha) : width(w), height(h), isMutable(mut), hasAlpha(alpha) {
    // The product is taken in 64 bits so it cannot wrap: 4096 x 4096 = 2^24 is allowed, while 4097
    // x 4096 raises OutOfMemoryError before anything is allocated.
    if (w < 0 || h < 0 || int64_t{w} * h > kImageMaxPixels) throwOutOfMemory();
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFFFFFFFFu);
}

Image::~Image() = default;

namespace {
[[noreturn]] void throwImageSize() { throwJava("java.lang.IllegalArgumentException", "image size"); }
}  // namespace

Ref<Image> Image::createImage(int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) throwImageSize();
    return make<Image>(w, h, true, false);
}

Ref<Image> Image::createImage(const Ref<String>& name) {
    if (name.isNull()) throwNullPointer();
    std::string path = toUtf8(name);
    // Strips every leading slash, so "//img/a.png" becomes "img/a.png". An empty or all-slash name
    // gives npos, and the whole string is erased.
    size_t slashes = path.find_first_not_of('/');
    path.erase(0, slashes == std::string::npos ? path.size() : slashes);
    std::vector<uint8_t> bytes;
    if (!hostReadResource(path, bytes)) {
        noteResourceFault(dataFileLabel(path), "is missing");
        throwJava("java.io.IOException", "missing resource " + path);
    }
    try {
        return decodePngImage(bytes.data(), bytes.size());
    } catch (const JavaThrow&) {
        noteResourceFault(dataFileLabel(path), "is not a readable PNG image");
        // Rethrows the same Java exception after the fault is noted, so the caller sees the
        // decoder's IOException unchanged.
        throw;
    }
}

Ref<Image> Image::createImage(const Arr<int8_t>& data, int32_t offset, int32_t length) {
    if (data.isNull()) throwNullPointer();
    const int32_t n = data->length;
    // Written as length > n - offset rather than offset + length > n so that large values cannot
    // overflow int32.
    if (offset < 0 || length < 0 || length > n - offset) throwArrayIndexOutOfBounds(offset, n);
    return decodePngImage(reinterpret_cast<const uint8_t*>(data->data()) + offset, static_cast<size_t>(length));
}

Ref<Image> Image::createRGBImage(const Arr<int32_t>& rgb, int32_t w, int32_t h, bool processAlpha) {
    if (rgb.isNull()) throwNullPointer();
    if (w <= 0 || h <= 0) throwImageSize();
    const int64_t count = int64_t{w} * h;
    // The comparison uses the 64-bit count; imul gives only the Java-wrapped product shown in the
    // exception.
    if (rgb->length < count) throwArrayIndexOutOfBounds(imul(w, h), rgb->length);
    Ref<Image> img = make<Image>(w, h, false, processAlpha);
    const int32_t* src = rgb->data();
    // Without processAlpha, every pixel gets alpha 0xFF, so the image draws as opaque whatever the
    // array held.
    const uint32_t force = processAlpha ? 0u : 0xFF000000u;
    for (int64_t i = 0; i < count; ++i) img->pixels[static_cast<size_t>(i)] = static_cast<uint32_t>(src[i]) | force;
    return img;
}

void Image::getRGB(const Arr<int32_t>& rgb, int32_t offset, int32_t scanLength, int32_t x, int32_t y, int32_t w,
                   int32_t h) {
    if (rgb.isNull()) throwNullPointer();
    if (x < 0 || y < 0 || w < 0 || h < 0 || int64_t{x} + w > width || int64_t{y} + h > height)
        throwJava("java.lang.IllegalArgumentException", "getRGB area");
    const int32_t n = rgb->length;
    int32_t* dst = rgb->data();
    for (int32_t i = 0; i < h; ++i) {
        const uint32_t* src = row(y + i) + x;
        // Indices wrap like Java int and are checked pixel by pixel. A bad index throws only when
        // it is reached, after the earlier in-range pixels have already been written.
        const int32_t base = iadd(offset, imul(scanLength, i));  // Java int arithmetic
        for (int32_t j = 0; j < w; ++j) {
            const int32_t index = iadd(base, j);
            if (index < 0 || index >= n) throwArrayIndexOutOfBounds(index, n);
            dst[index] = static_cast<int32_t>(src[j]);
        }
    }
}

Ref<Image> decodePngImage(const uint8_t* bytes, size_t length) {
    PngPixels png;
    if (!decodePng(bytes, length, png)) throwJava("java.io.IOException", "PNG decode failed");
    // Made as 0 x 0 so no pixel memory is filled; the real size and the decoder's pixels replace
    // it.
    Ref<Image> img = make<Image>(0, 0, false, png.hasAlpha);
    img->width = png.width;
    img->height = png.height;
    img->pixels = std::move(png.pixels);
    return img;
}

}  // namespace dkv
