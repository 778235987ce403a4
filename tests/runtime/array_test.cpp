// Arrays: zero fill, checked access, makers, release order, arraycopy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/array.h"
#include "runtime/string.h"
#include "tests/support/java_test_helpers.h"

namespace dkv {
namespace {

using test::raisedText;
using test::toByteArray;

// The makers return arrays of the asked length with every element zero; `->length` and
// `arrayLength` report the same count, and each read or write goes through a bounds check that
// raises a Java exception instead of touching memory outside the array.
TEST(ArrayTest, MakersZeroFillAndAccessIsChecked) {
    Arr<int32_t> ints = newIntArray(3);
    EXPECT_EQ(ints->length, 3);
    EXPECT_EQ(arrayLength(ints), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(ints[i], 0);
    ints[2] = 9;
    // `JArray<int32_t>::at` reads the same slot that `ints[2] = 9` wrote, so it and the index
    // operator address the same storage.
    EXPECT_EQ(JArray<int32_t>::at(ints, 2), 9);

    Arr<int8_t> bytes = newByteArray(5);
    Arr<int16_t> shorts = newShortArray(4);
    // Arrays of references start with null references, the reference case of the zero fill.
    Arr<Ref<String>> strings = newStringArray(2);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(shorts[3], 0);
    EXPECT_TRUE(strings[1].isNull());

    // The message is the index as given, then the length in brackets; INT32_MIN shows the index is
    // printed without wrapping or reduction.
    EXPECT_EQ(raisedText([&] { ints[-1] = 1; }), "java.lang.ArrayIndexOutOfBoundsException: -1 (length 3)");
    EXPECT_EQ(raisedText([&] { (void)ints[3]; }), "java.lang.ArrayIndexOutOfBoundsException: 3 (length 3)");
    EXPECT_EQ(raisedText([&] { (void)ints[INT32_MIN]; }),
              "java.lang.ArrayIndexOutOfBoundsException: -2147483648 (length 3)");
    // The failed write `ints[-1] = 1` raised before storing anything, so slot 2 still holds 9.
    EXPECT_EQ(ints[2], 9);  // nothing changed by the failed accesses

    // A length of 0 is a valid array, on which even index 0 is out of range.
    Arr<int32_t> empty = newIntArray(0);
    EXPECT_EQ(empty->length, 0);
    EXPECT_EQ(raisedText([&] { (void)empty[0]; }), "java.lang.ArrayIndexOutOfBoundsException: 0 (length 0)");

    // A default `Arr` holds no array, so indexing, `arrayLength` and the static `at` on nullptr
    // all raise NullPointerException and never an index error.
    Arr<int32_t> none;
    EXPECT_EQ(raisedText([&] { (void)none[0]; }), "java.lang.NullPointerException");
    EXPECT_EQ(raisedText([&] { (void)arrayLength(none); }), "java.lang.NullPointerException");
    EXPECT_EQ(raisedText([&] { (void)JArray<int32_t>::at(nullptr, 0); }), "java.lang.NullPointerException");
}

TEST(ArrayTest, BadSizesRaiseJavaExceptions) {
    // Any negative size, down to INT32_MIN, raises NegativeArraySizeException before anything is
    // allocated.
    EXPECT_EQ(raisedText([] { newIntArray(-1); }), "java.lang.NegativeArraySizeException");
    EXPECT_EQ(raisedText([] { newByteArray(INT32_MIN); }), "java.lang.NegativeArraySizeException");
    // Far beyond what the runtime hands out: the game's error, not std::bad_alloc.
    EXPECT_EQ(raisedText([] { newIntArray(INT32_MAX); }), "java.lang.OutOfMemoryError");
    EXPECT_EQ(raisedText([] { newArray<Ref<String>>(INT32_MAX); }), "java.lang.OutOfMemoryError");
    // A 1 MiB byte array must still succeed, so the memory limit lies above that size.
    EXPECT_NO_THROW(newByteArray(1 << 20));
}

TEST(ArrayTest, MultiDimensionalMakers) {
    // With 0 rows the negative second size is never used, so no exception; the next line shows
    // that with 1 row it is used.
    EXPECT_NO_THROW({
        Arr<Arr<Arr<int32_t>>> e = newIntArray3D(0, -1);
        EXPECT_EQ(e->length, 0);
    });
    EXPECT_EQ(raisedText([] { newIntArray3D(1, -1); }), "java.lang.NegativeArraySizeException");
    EXPECT_EQ(raisedText([] { newIntArray3D(-1, 2); }), "java.lang.NegativeArraySizeException");

    Arr<Arr<Arr<int32_t>>> cube = newIntArray3D(2, 3);
    EXPECT_EQ(cube[1]->length, 3);
    // The innermost arrays are left null; only the first two dimensions are built.
    EXPECT_TRUE(cube[1][2].isNull());
    cube[1][2] = newIntArray(4);
    cube[1][2][3] = 7;
    EXPECT_EQ(cube[1][2][3], 7);

    Arr<Arr<int16_t>> m = newShortMatrix(3, 2);
    ASSERT_EQ(m->length, 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(m[i]->length, 2);
    // Each row of the short matrix is a separate array, not one array shared by every slot.
    EXPECT_NE(m[0].get(), m[1].get());
    EXPECT_EQ(raisedText([] { newShortMatrix(2, -1); }), "java.lang.NegativeArraySizeException");

    Arr<Arr<int32_t>> rows = newIntArray2D(2);
    EXPECT_TRUE(rows[0].isNull());
    // `newIntArray2D` builds only the outer array, so indexing into a row reaches a null array and
    // raises NullPointerException.
    EXPECT_EQ(raisedText([&] { (void)rows[0][0]; }), "java.lang.NullPointerException");
}

std::vector<int>& released() {
    static std::vector<int> log;
    return log;
}

class Tagged : public Object {
public:
    explicit Tagged(int t) : tag(t) {}
    // Tags are logged as they are destroyed, so the log shows the release order.
    ~Tagged() override { released().push_back(tag); }
    int tag;
};

TEST(ArrayTest, ReleasingAnArrayReleasesElementsLastToFirst) {
    released().clear();
    {
        Arr<Arr<Ref<Tagged>>> outer = newArray<Arr<Ref<Tagged>>>(3);
        for (int32_t r = 0; r < 3; ++r) {
            outer[r] = newArray<Ref<Tagged>>(2);
            outer[r][0] = make<Tagged>(r * 10);
            outer[r][1] = make<Tagged>(r * 10 + 1);
        }
        Ref<Tagged> kept = outer[1][1];
        EXPECT_TRUE(released().empty());
        outer = nullptr;
        // The outer array releases rows 2, 1, 0 in turn, and each row releases its elements last
        // to first: row 2 gives 21, 20; row 1 gives only 10, because `kept` still holds 11; row 0
        // gives 1, 0.
        EXPECT_EQ(released(), (std::vector<int>{21, 20, 10, 1, 0}));
        EXPECT_EQ(kept->tag, 11);
    }
    // `kept` was the last holder of tag 11, so leaving the block releases it after all the others.
    EXPECT_EQ(released().back(), 11);
}

TEST(ArrayTest, ArraycopyCases) {
    auto listOf = [](const Arr<int8_t>& a) {
        std::vector<int> v;
        for (int8_t b : *a) v.push_back(b);
        return v;
    };

    // Within one array, forwards overlap: no smearing of the first byte.
    Arr<int8_t> a = toByteArray({1, 2, 3, 4, 5});
    // Source 0..2 onto destination 1..3 of the same array gives {1, 1, 2, 3, 5}; a plain
    // front-to-back loop would instead repeat the 1 into every slot.
    arraycopy(a, 0, a, 1, 3);
    EXPECT_EQ(listOf(a), (std::vector<int>{1, 1, 2, 3, 5}));
    // Backwards overlap.
    Arr<int8_t> b = toByteArray({1, 2, 3, 4, 5});
    arraycopy(b, 1, b, 0, 4);
    EXPECT_EQ(listOf(b), (std::vector<int>{2, 3, 4, 5, 5}));
    // Length 0 at the very ends is fine.
    Arr<int8_t> c = toByteArray({1, 2});
    Arr<int8_t> d = toByteArray({3});
    // Positions equal to each array's length are allowed when the length is 0, and nothing is
    // copied.
    EXPECT_NO_THROW(arraycopy(c, 2, d, 1, 0));
    EXPECT_EQ(listOf(d), std::vector<int>{3});

    struct Bad {
        int32_t srcPos, dstPos, length;
    };
    // The cases are a negative length, negative positions, a source end past 2, a destination end
    // past 1, and INT32_MAX + 2, whose sum would overflow; each message holds the length argument
    // and the source array's length.
    const Bad bad[] = {{0, 0, -1}, {-1, 0, 1}, {0, -1, 1}, {2, 0, 1}, {0, 1, 1}, {1, 0, 2}, {INT32_MAX, 0, 2}};
    for (const Bad& x : bad) {
        SCOPED_TRACE(testing::Message() << x.srcPos << " " << x.dstPos << " " << x.length);
        EXPECT_EQ(raisedText([&] { arraycopy(c, x.srcPos, d, x.dstPos, x.length); }),
                  "java.lang.ArrayIndexOutOfBoundsException: " + std::to_string(x.length) + " (length 2)");
        // `d` stays {3} after each case, so all checks run before any element is copied.
        EXPECT_EQ(listOf(d), std::vector<int>{3});
    }
    // A null source or destination raises NullPointerException even when the length is 0.
    EXPECT_EQ(raisedText([&] { arraycopy(Arr<int8_t>(), 0, d, 0, 0); }), "java.lang.NullPointerException");
    EXPECT_EQ(raisedText([&] { arraycopy(c, 0, Arr<int8_t>(), 0, 0); }), "java.lang.NullPointerException");

    // Reference elements keep their counts right through an overlapping copy.
    Arr<Ref<String>> s = newStringArray(3);
    s[0] = String::fromWide(u"x");
    // s[0] and s[1] go to s[1] and s[2]: s[1] now holds the same string as s[0], so its count is
    // 2, and s[2] takes the null that was in s[1].
    arraycopy(s, 0, s, 1, 2);
    EXPECT_EQ(s[0].get(), s[1].get());
    EXPECT_EQ(s[0]->refCount, 2);
    EXPECT_TRUE(s[2].isNull());
}

}  // namespace
}  // namespace dkv
