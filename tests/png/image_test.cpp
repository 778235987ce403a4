// Image makers and getRGB: argument checks, exception texts, pixel rules.
#include "runtime/midp/image.h"
#include "tests/png/png_writer.h"
#include "tests/support/fake_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using dkv::Arr;
using dkv::Image;
using dkv::Ref;

// Runs f and returns the text of any Java exception it throws, in UTF-8. If f returns normally it
// gives "(nothing thrown)", so a missing exception fails the comparison with readable text. Other
// C++ exceptions pass through.
std::string thrown(const std::function<void()>& f) {
    try {
        f();
    } catch (const dkv::JavaThrow& t) {
        return dkv::toUtf8(t.exception->toString());
    }
    return "(nothing thrown)";
}

// Builds a Java int array the size of the list and copies the values in order.
Arr<int32_t> ints(std::initializer_list<int32_t> v) {
    Arr<int32_t> a = dkv::newIntArray(static_cast<int32_t>(v.size()));
    int32_t i = 0;
    for (int32_t x : v) a[i++] = x;
    return a;
}

class ImageTest : public ::testing::Test {
protected:
    // Resets the fake host so that resources and resourceRequests left by earlier tests cannot
    // leak into this one; ResourceByName reads resourceRequests.back().
    void SetUp() override { dkv::test::resetFakeHost(); }
    // A 2 x 1 RGBA PNG.
    dkv::test::Bytes smallPng() {
        // An empty result means no PNG could be written, and every caller skips its test on empty.
        if (!z_.available()) return {};
        dkv::test::PngParams s;
        s.width = 2;
        // Colour type 6 is RGBA at the default depth 8, so the one row of 8 bytes holds two
        // pixels: (1,2,3,4) and (5,6,7,8).
        s.colourType = 6;
        return dkv::test::PngWriter(z_).write(s, {{1, 2, 3, 4, 5, 6, 7, 8}});
    }
    dkv::test::ZlibOracle z_;
};

TEST_F(ImageTest, BlankImageIsMutableOpaqueWhite) {
    Ref<Image> img = Image::createImage(3, 2);
    EXPECT_TRUE(img->isMutable);
    EXPECT_FALSE(img->hasAlpha);
    Arr<int32_t> out = dkv::newIntArray(6);
    img->getRGB(out, 0, 3, 0, 0, 3, 2);
    for (int32_t v : *out) EXPECT_EQ(static_cast<uint32_t>(v), 0xFFFFFFFFu);
    EXPECT_EQ(thrown([] { Image::createImage(0, 5); }), "java.lang.IllegalArgumentException: image size");
    EXPECT_EQ(thrown([] { Image::createImage(5, -1); }), "java.lang.IllegalArgumentException: image size");
    // Both sides are positive, so the size check passes, and the expected result is an
    // OutOfMemoryError with no message.
    EXPECT_EQ(thrown([] { Image::createImage(65536, 65536); }), "java.lang.OutOfMemoryError");
}

TEST_F(ImageTest, ResourceByName) {
    EXPECT_EQ(thrown([] { Image::createImage(Ref<dkv::String>()); }), "java.lang.NullPointerException");
    // The recorded request is "logo.png", with both leading slashes gone, and the message carries
    // that stripped name.
    EXPECT_EQ(thrown([] { Image::createImage(dkv::String::fromWide(u"//logo.png")); }),
              "java.io.IOException: missing resource logo.png");
    EXPECT_EQ(dkv::test::fakeHost().resourceRequests.back(), "logo.png");
    // Three bytes are not a PNG, so the resource is found but fails to decode.
    dkv::test::fakeHost().resources["bad.png"] = {1, 2, 3};
    EXPECT_EQ(thrown([] { Image::createImage(dkv::String::fromWide(u"/bad.png")); }),
              "java.io.IOException: PNG decode failed");
    auto png = smallPng();
    if (png.empty()) GTEST_SKIP() << "libz.so.1 not loadable: cannot write test PNGs";
    dkv::test::fakeHost().resources["ok.png"] = png;
    Ref<Image> img = Image::createImage(dkv::String::fromWide(u"/ok.png"));
    EXPECT_FALSE(img->isMutable);
    EXPECT_TRUE(img->hasAlpha);
    EXPECT_EQ(img->width, 2);
    EXPECT_EQ(img->height, 1);
    // The RGBA bytes come back as ARGB words. For example, 1,2,3,4 becomes 0x04010203.
    EXPECT_EQ(img->pixels, (dkv::PixelArray{0x04010203u, 0x08050607u}));
}

TEST_F(ImageTest, FromByteArrayRange) {
    auto png = smallPng();
    if (png.empty()) GTEST_SKIP() << "libz.so.1 not loadable: cannot write test PNGs";
    // The PNG sits 3 bytes into the array, so offset 3 with length n covers exactly the file.
    Arr<int8_t> data = dkv::newByteArray(static_cast<int32_t>(png.size()) + 3);
    for (size_t i = 0; i < png.size(); ++i) data[static_cast<int32_t>(i) + 3] = static_cast<int8_t>(png[i]);
    const int32_t n = static_cast<int32_t>(png.size());
    Ref<Image> img = Image::createImage(data, 3, n);
    EXPECT_EQ(img->pixels[1], 0x08050607u);
    // Dropping the last 13 bytes removes the 12-byte IEND chunk and one byte of the chunk before
    // it, which fails the decode.
    EXPECT_EQ(thrown([&] { Image::createImage(data, 3, n - 13); }), "java.io.IOException: PNG decode failed");
    const std::string len = std::to_string(n + 3);
    // Offset 4 plus n runs past the array length n + 3. The message names the offset and the array
    // length.
    EXPECT_EQ(thrown([&] { Image::createImage(data, 4, n); }),
              "java.lang.ArrayIndexOutOfBoundsException: 4 (length " + len + ")");
    EXPECT_EQ(thrown([&] { Image::createImage(data, -1, 2); }),
              "java.lang.ArrayIndexOutOfBoundsException: -1 (length " + len + ")");
    // A negative length is reported with the offset, here 0.
    EXPECT_EQ(thrown([&] { Image::createImage(data, 0, -1); }),
              "java.lang.ArrayIndexOutOfBoundsException: 0 (length " + len + ")");
    EXPECT_EQ(thrown([] { Image::createImage(Arr<int8_t>(), 0, 0); }), "java.lang.NullPointerException");
}

TEST_F(ImageTest, RgbImage) {
    Arr<int32_t> rgb = ints({0x12345678, static_cast<int32_t>(0x80FF0000u), 0, 5});
    Ref<Image> kept = Image::createRGBImage(rgb, 2, 2, true);
    EXPECT_TRUE(kept->hasAlpha);
    EXPECT_FALSE(kept->isMutable);
    EXPECT_EQ(kept->pixels, (dkv::PixelArray{0x12345678u, 0x80FF0000u, 0u, 5u}));
    // With the flag false every alpha is forced to 0xFF. Only the first w*h = 3 entries are used.
    Ref<Image> opaque = Image::createRGBImage(rgb, 3, 1, false);
    EXPECT_FALSE(opaque->hasAlpha);
    EXPECT_EQ(opaque->pixels, (dkv::PixelArray{0xFF345678u, 0xFFFF0000u, 0xFF000000u}));
    // A 5 x 1 image needs 5 entries but the array holds 4, and the message carries 5.
    EXPECT_EQ(thrown([&] { Image::createRGBImage(rgb, 5, 1, true); }),
              "java.lang.ArrayIndexOutOfBoundsException: 5 (length 4)");
    EXPECT_EQ(thrown([&] { Image::createRGBImage(rgb, 0, 1, true); }), "java.lang.IllegalArgumentException: image size");
    // Only the exception class is checked, not the rest of the message.
    EXPECT_EQ(thrown([&] { Image::createRGBImage(rgb, 65536, 65537, true); }).rfind(
                  "java.lang.ArrayIndexOutOfBoundsException", 0),
              0u);
    EXPECT_EQ(thrown([] { Image::createRGBImage(Arr<int32_t>(), 1, 1, true); }), "java.lang.NullPointerException");
}

TEST_F(ImageTest, GetRgbAreaAndIndexRules) {
    Arr<int32_t> src = ints({1, 2, 3, 4, 5, 6});
    Ref<Image> img = Image::createRGBImage(src, 3, 2, true);
    const std::string area = "java.lang.IllegalArgumentException: getRGB area";
    Arr<int32_t> out = dkv::newIntArray(6);
    // Each call asks for an area outside the 3 x 2 image: x+w past 3, y+h past 2, negative x,
    // negative w, and an x near INT32_MAX.
    EXPECT_EQ(thrown([&] { img->getRGB(out, 0, 3, 1, 0, 3, 1); }), area);
    EXPECT_EQ(thrown([&] { img->getRGB(out, 0, 3, 0, 1, 1, 2); }), area);
    EXPECT_EQ(thrown([&] { img->getRGB(out, 0, 3, -1, 0, 1, 1); }), area);
    EXPECT_EQ(thrown([&] { img->getRGB(out, 0, 3, 0, 0, -1, 1); }), area);
    EXPECT_EQ(thrown([&] { img->getRGB(out, 0, 3, 2147483647, 0, 1, 1); }), area);
    EXPECT_EQ(thrown([&] { img->getRGB(Arr<int32_t>(), 0, 3, 0, 0, 1, 1); }), "java.lang.NullPointerException");
    // scanLength smaller than w: rows overlap, no error.
    img->getRGB(out, 0, 1, 0, 0, 3, 2);
    // Row y starts at offset + y*scanLength. Row 0 writes out[0..2] = 1,2,3, then row 1 overwrites
    // out[1..3] = 4,5,6, giving 1,4,5,6,0,0.
    EXPECT_EQ(std::vector<int32_t>(out->begin(), out->end()), (std::vector<int32_t>{1, 4, 5, 6, 0, 0}));
    // Index failure: pixels before it stay stored.
    Arr<int32_t> small = dkv::newIntArray(4);
    // Offset 1 with scanLength 3: row 0 fills small[1..3], then row 1 would start at index 4 and
    // throws.
    EXPECT_EQ(thrown([&] { img->getRGB(small, 1, 3, 0, 0, 3, 2); }),
              "java.lang.ArrayIndexOutOfBoundsException: 4 (length 4)");
    EXPECT_EQ(std::vector<int32_t>(small->begin(), small->end()), (std::vector<int32_t>{0, 1, 2, 3}));
}

}  // namespace
