// ByteArrayInputStream, DataInputStream and the resource lookup of Class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/class.h"
#include "runtime/input_stream.h"
#include "tests/support/fake_host.h"
#include "tests/support/java_test_helpers.h"

namespace dkv {
namespace {

using test::fakeHost;
using test::raisedText;
using test::toByteArray;

// Wraps the bytes in a ByteArrayInputStream under a DataInputStream.
Ref<DataInputStream> dataOf(const std::vector<uint8_t>& v) {
    return make<DataInputStream>(make<ByteArrayInputStream>(toByteArray(v)));
}

// Holds, in order, the class name passed to throwHook for each raise that goes through it.
std::vector<std::string> g_hookCalls;
// Ignores the second argument and records only the class name.
void recordHook(const char* className, const char*) { g_hookCalls.push_back(className); }

class StreamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetFakeHost();
        g_hookCalls.clear();
        // Installing the hook lets each test see which raises pass through it.
        throwHook = &recordHook;
    }
    // Clears the hook so raises after this fixture do not append to g_hookCalls.
    void TearDown() override { throwHook = nullptr; }
};

TEST_F(StreamsTest, ByteArrayReadBoundsAndEnd) {
    Ref<ByteArrayInputStream> s = make<ByteArrayInputStream>(toByteArray({1, 2, 0xFF, 4, 5}));
    Arr<int8_t> b = newByteArray(4);
    EXPECT_EQ(s->available(), 5);
    // Reading zero bytes while data is left returns 0.
    EXPECT_EQ(s->read(b, 0, 0), 0);  // middle: 0, not -1
    EXPECT_EQ(s->read(), 1);
    EXPECT_EQ(s->read(b, 1, 2), 2);
    EXPECT_EQ(b[1], 2);
    // The byte 0xFF is stored as the signed int8 -1.
    EXPECT_EQ(b[2], -1);
    // Four were asked for but two were left, so two come back.
    EXPECT_EQ(s->read(b, 0, 4), 2);  // only what is left
    EXPECT_EQ(s->available(), 0);
    EXPECT_EQ(s->read(b, 0, 0), -1);  // end: -1 even for length 0
    EXPECT_EQ(s->read(), -1);

    struct Case {
        int32_t offset, length;
        const char* text;
    };
    // A read is refused when offset or length is negative or offset + length passes the array, and
    // each message names the offset; {5, 0} fails because offset 5 lies past a 4-byte array though
    // nothing would be copied.
    const Case cases[] = {
        {-1, 1, "java.lang.ArrayIndexOutOfBoundsException: -1 (length 4)"},
        {0, -1, "java.lang.ArrayIndexOutOfBoundsException: 0 (length 4)"},
        {3, 2, "java.lang.ArrayIndexOutOfBoundsException: 3 (length 4)"},
        {5, 0, "java.lang.ArrayIndexOutOfBoundsException: 5 (length 4)"},
        {INT32_MAX, INT32_MAX, "java.lang.ArrayIndexOutOfBoundsException: 2147483647 (length 4)"},
        {1, INT32_MAX, "java.lang.ArrayIndexOutOfBoundsException: 1 (length 4)"},
    };
    // No mark has been set, so reset goes back to 0 and all five bytes are available again.
    s->reset();
    for (const Case& c : cases)
        EXPECT_EQ(raisedText([&] { s->read(b, c.offset, c.length); }), c.text) << c.offset << "," << c.length;
    EXPECT_EQ(s->available(), 5);  // nothing consumed by a refused read
    EXPECT_EQ(raisedText([&] { s->read(nullptr, 0, 0); }), "java.lang.NullPointerException");
    // The constructor itself refuses a null array.
    EXPECT_EQ(raisedText([] { make<ByteArrayInputStream>(nullptr); }), "java.lang.NullPointerException");
}

TEST_F(StreamsTest, SkipMarkReset) {
    Ref<ByteArrayInputStream> s = make<ByteArrayInputStream>(toByteArray({10, 11, 12, 13, 14, 15}));
    // A negative skip moves nothing and returns 0.
    EXPECT_EQ(s->skip(-5), 0);
    EXPECT_EQ(s->pos, 0);
    EXPECT_EQ(s->skip(2), 2);
    EXPECT_EQ(s->read(), 12);
    s->reset();  // no mark yet: back to 0
    EXPECT_EQ(s->read(), 10);
    s->skip(2);
    // The mark is position 3; the limit of 0 does not stop reset from returning there after later
    // reads.
    s->mark(0);
    EXPECT_EQ(s->read(), 13);
    s->reset();
    EXPECT_EQ(s->read(), 13);  // the same byte again
    // Only two bytes remain after 13, so skip returns 2.
    EXPECT_EQ(s->skip(100), 2);  // beyond the end: what was left
    // At the end skip returns 0 for any count, the largest and smallest int64 included.
    EXPECT_EQ(s->skip(INT64_MAX), 0);
    EXPECT_EQ(s->skip(INT64_MIN), 0);
    EXPECT_EQ(s->read(), -1);
    // The mark survives reaching the end, so reset returns to 3.
    s->reset();
    EXPECT_EQ(s->read(), 13);

    // DataInputStream passes the first five operations on; mark/reset do nothing.
    Ref<DataInputStream> d = dataOf({1, 2, 3, 4});
    EXPECT_EQ(d->skip(1), 1);
    d->mark(10);
    EXPECT_EQ(d->read(), 2);
    // After skip 1 and one read the position is 2; reset leaves it there, so 2 of 4 bytes remain.
    d->reset();
    EXPECT_EQ(d->available(), 2);
    // Construction with a null stream is allowed; NullPointerException comes on the first read.
    Ref<DataInputStream> empty = make<DataInputStream>(nullptr);
    EXPECT_EQ(raisedText([&] { empty->read(); }), "java.lang.NullPointerException");
}

TEST_F(StreamsTest, BigEndianReaders) {
    Ref<DataInputStream> d = dataOf({0xFF, 0xFE, 0x80, 0, 0, 0, 0x7F, 0xFF, 0x12, 0x34, 0x56, 0x78, 0, 1});
    // Bytes are read big-endian and signed: 0xFFFE is -2.
    EXPECT_EQ(d->readShort(), -2);
    // 0x80000000 is INT32_MIN.
    EXPECT_EQ(d->readInt(), INT32_MIN);
    EXPECT_EQ(d->readShort(), 32767);
    EXPECT_EQ(d->readInt(), 0x12345678);
    Arr<int8_t> two = newByteArray(2);
    // readFully fills the whole array, here from the last two bytes 0 and 1.
    d->readFully(two);
    EXPECT_EQ(two[1], 1);
    EXPECT_EQ(raisedText([&] { d->readFully(nullptr); }), "java.lang.NullPointerException");
}

TEST_F(StreamsTest, EndOfStreamRaisesEofWithoutTheHook) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::function<void(const Ref<DataInputStream>&)> call;
        int32_t leftAfter;  // bytes already consumed stay consumed
    };
    // Each case runs out partway: three bytes for a four-byte int, a count of 3 with two text
    // bytes, one byte where the two-byte count is needed, and two bytes for a three-byte array.
    const std::vector<Case> cases = {
        {{1, 2, 3}, [](auto& d) { d->readInt(); }, 0},
        {{1}, [](auto& d) { d->readShort(); }, 0},
        {{}, [](auto& d) { d->readShort(); }, 0},
        {{0, 3, 'a', 'b'}, [](auto& d) { d->readUTF(); }, 0},
        {{0}, [](auto& d) { d->readUTF(); }, 0},
        {{1, 2}, [](auto& d) { d->readFully(newByteArray(3)); }, 0},
    };
    for (const Case& c : cases) {
        Ref<DataInputStream> d = dataOf(c.bytes);
        EXPECT_EQ(raisedText([&] { c.call(d); }), "java.io.EOFException: EOF") << c.bytes.size();
        EXPECT_EQ(d->available(), c.leftAfter);
    }
    // End-of-stream raises bypass the hook.
    EXPECT_TRUE(g_hookCalls.empty());

    // Other errors go through the hook.
    EXPECT_EQ(raisedText([] { dataOf({0, 1, 0xC3})->readUTF(); }), "java.io.UTFDataFormatException");
    EXPECT_EQ(g_hookCalls, std::vector<std::string>{"java.io.UTFDataFormatException"});
}

TEST_F(StreamsTest, ReadUtfTable) {
    struct Case {
        std::vector<uint8_t> bytes;  // count included
        std::u16string text;        // expected, when ok
        bool ok;
    };
    // Each run is a two-byte big-endian count followed by that many bytes; continuation bytes used
    // as leads and the leads 0xF0 and 0xFF are refused.
    const std::vector<Case> cases = {
        {{0, 0}, u"", true},
        {{0, 2, 0xC3, 0xA9}, u"\u00e9", true},
        {{0, 3, 'A', 0xC0, 0x80}, std::u16string(u"A\0", 2), true},  // Java's two-byte zero
        {{0, 3, 0xE2, 0x82, 0xAC}, u"\u20ac", true},
        {{0, 6, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}, u"\xD83D\xDE00", true},  // surrogates kept as units
        {{0, 2, 0xC3, 0x29}, u"\u00e9", true},  // continuation bits not tested
        {{0, 1, 0xC3}, u"", false},              // cut short by the count
        {{0, 2, 0xE2, 0x82}, u"", false},
        {{0, 3, 'x', 0xE2, 0x82}, u"", false},
        {{0, 1, 0x80}, u"", false},  // continuation byte as lead
        {{0, 1, 0xBF}, u"", false},
        {{0, 4, 0xF0, 0x9F, 0x98, 0x80}, u"", false},  // four-byte form
        {{0, 1, 0xFF}, u"", false},
    };
    for (const Case& c : cases) {
        Ref<DataInputStream> d = dataOf(c.bytes);
        if (c.ok) {
            // Two-byte forms join the low bits of each byte: for C3 29 that is (0x03 << 6) | (0x29
            // & 0x3F) = 0xE9.
            Ref<String> s = d->readUTF();
            EXPECT_EQ(s->text(), c.text) << c.bytes.size();
        } else {
            EXPECT_EQ(raisedText([&] { d->readUTF(); }), "java.io.UTFDataFormatException") << c.bytes.size();
            EXPECT_EQ(d->available(), 0);  // the whole counted run was taken
        }
    }
}

TEST_F(StreamsTest, GetResourceAsStream) {
    fakeHost().resources["logo.png"] = {0x89, 'P', 'N', 'G'};
    fakeHost().resources["empty"] = {};
    Ref<Class> cls = make<Object>()->getClass();

    // Leading slashes are stripped before the host is asked, so "//logo.png" is requested as
    // "logo.png".
    Ref<InputStream> logo = cls->getResourceAsStream(u"//logo.png"_js);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->available(), 4);
    EXPECT_EQ(logo->read(), 0x89);
    // The resource comes back as a ByteArrayInputStream over its bytes.
    EXPECT_TRUE(instanceOf<ByteArrayInputStream>(logo));

    // A missing resource gives null rather than raising.
    EXPECT_TRUE(cls->getResourceAsStream(u"/missing"_js).isNull());

    Ref<InputStream> empty = cls->getResourceAsStream(u"empty"_js);
    // An empty resource still gives a stream, only with nothing to read.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->available(), 0);
    EXPECT_EQ(empty->read(), -1);

    // Every lookup reaches the host, the missing one included.
    EXPECT_EQ(fakeHost().resourceRequests, (std::vector<std::string>{"logo.png", "missing", "empty"}));
    EXPECT_EQ(raisedText([&] { cls->getResourceAsStream(nullptr); }), "java.lang.NullPointerException");
    EXPECT_FALSE(make<Object>()->getClass() == cls);  // a new Class each call
}

}  // namespace
}  // namespace dkv
