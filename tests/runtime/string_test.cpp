// Strings: literal pool, hashes, number texts, case tables, UTF-8, the index
// errors, concatenation, StringBuffer and Integer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/string.h"
#include "tests/support/java_test_helpers.h"

namespace dkv {
namespace {

using test::raisedText;

// Builds a fresh String on each call through fromWide, so its result never shares identity with a
// pooled literal; the identity checks use literal, _js or DKV_STR instead.
Ref<String> S(const char16_t* text) { return String::fromWide(text); }

// Returns a reference to a literal from a separate function, so the test can show that the pool
// gives the same object to every call site with equal text.
const Ref<String>& literalFromOtherPlace() { return u"shared text"_js; }

TEST(StringTest, LiteralsAreOneObjectPerText) {
    Ref<String> a = String::literal(u"shared text");
    std::u16string other = u"shared text";
    Ref<String> b = String::literal(other.c_str());  // equal text, different storage
    // Pooling goes by content, not by pointer: b came from a std::u16string buffer with its own
    // storage, yet both calls yield one object.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(literalFromOtherPlace().get(), a.get());
    EXPECT_EQ(u"shared text"_js.get(), a.get());
    EXPECT_EQ(DKV_STR(u"shared text").get(), a.get());
    // Evaluating the same macro site again still yields the pooled object.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(DKV_STR(u"shared text").get(), a.get());
    EXPECT_EQ(String::literal(u"").get(), u""_js.get());
    EXPECT_NE(String::literal(u"other").get(), a.get());
    EXPECT_TRUE(a->equals(b));
    EXPECT_NE(S(u"shared text").get(), a.get());  // fromWide makes new objects
}

TEST(StringTest, HashCodeAndEquals) {
    // The hash is s[0]*31^(n-1) + ... + s[n-1] in wrapping int32; for "hello" the running value
    // goes 104, 3325, 103183, 3198781, then 3198781*31+111 = 99162322.
    EXPECT_EQ(S(u"hello")->hashCode(), 99162322);
    EXPECT_EQ(S(u"")->hashCode(), 0);
    // Wrapping arithmetic (value as computed by java.lang.String.hashCode).
    EXPECT_EQ(S(u"polygenelubricants")->hashCode(), INT32_MIN);
    // Units count as unsigned 16-bit values: 65535*31 + 65535 = 65535*32 = 2097120, with no sign
    // extension from 0xFFFF.
    EXPECT_EQ(S(u"\uFFFF\uFFFF")->hashCode(), 2097120);

    EXPECT_TRUE(S(u"abc")->equals(S(u"abc")));
    EXPECT_FALSE(S(u"abc")->equals(S(u"abd")));
    // A null argument and an object of another type, even one whose text would read the same, both
    // compare unequal rather than raising.
    EXPECT_FALSE(S(u"abc")->equals(Ref<Object>()));
    EXPECT_FALSE(S(u"5")->equals(make<Integer>(5)));
    Ref<String> s = S(u"x");
    // toString on a String gives back the same object, not a copy.
    EXPECT_EQ(s->toString().get(), s.get());
}

TEST(StringTest, ValueOf) {
    struct Case {
        int32_t v;
        const char16_t* text;
    };
    // The extremes check that INT32_MIN prints with its sign even though its magnitude has no
    // positive int32 counterpart.
    const Case cases[] = {{0, u"0"}, {7, u"7"}, {-7, u"-7"}, {INT32_MAX, u"2147483647"}, {INT32_MIN, u"-2147483648"}};
    for (const Case& c : cases) EXPECT_EQ(String::valueOf(c.v)->text(), std::u16string(c.text));
    EXPECT_EQ(String::valueOf(INT64_MIN)->text(), u"-9223372036854775808");
    EXPECT_EQ(String::valueOf(u'\u00E9')->text(), u"\u00E9");
    EXPECT_EQ(String::valueOf(Ref<Object>())->text(), u"null");
    EXPECT_EQ(make<Integer>(-12)->toString()->text(), u"-12");
}

TEST(StringTest, CaseMapping) {
    // Six units with U+00DF give seven.
    Ref<String> upper = S(u"stra\u00DFe")->toUpperCase();
    // Length counts UTF-16 units after mapping, so one source unit can become two.
    EXPECT_EQ(upper->length(), 7);
    EXPECT_EQ(upper->text(), u"STRASSE");
    struct Case {
        char16_t in, upper, lower;
    };
    // Each row is one unit with the expected first unit after upper- and lower-casing; rows whose
    // results equal the input check that those units come back unchanged in that direction.
    const Case cases[] = {
        {u'a', u'A', u'a'},       {u'Z', u'Z', u'z'},       {0xB5, 0x39C, 0xB5},      {0xD7, 0xD7, 0xD7},
        {0xF7, 0xF7, 0xF7},       {0xE9, 0xC9, 0xE9},       {0xC9, 0xC9, 0xE9},       {0xDE, 0xDE, 0xFE},
        {0xFE, 0xDE, 0xFE},       {0xFF, 0x178, 0xFF},      {0x131, 0x49, 0x131},     {0x17F, 0x53, 0x17F},
        {0x13A, 0x139, 0x13A},    {0x139, 0x139, 0x139},    {0x148, 0x147, 0x148},    {0x17E, 0x17D, 0x17E},
        {0x130, 0x130, 0x130},    {0x138, 0x138, 0x138},    {0x149, 0x149, 0x149},    {0x178, 0x178, 0x178},
        {0x101, 0x100, 0x101},    {0x100, 0x100, 0x100},    {0x430, 0x410, 0x430},    {0x44F, 0x42F, 0x44F},
        {0x450, 0x400, 0x450},    {0x45F, 0x40F, 0x45F},    {0x3B1, 0x391, 0x3B1},    {0x3C9, 0x3A9, 0x3C9},
        {0x3C2, 0x3C2, 0x3C2},    {0x410, 0x410, 0x410},    {u'1', u'1', u'1'},       {0x20AC, 0x20AC, 0x20AC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.in));
        Ref<String> s = String::valueOf(c.in);
        EXPECT_EQ(s->toUpperCase()->charAt(0), c.upper);
        EXPECT_EQ(s->toLowerCase()->charAt(0), c.lower);
    }
}

TEST(StringTest, ToUtf8EncodesEachUnit) {
    // Each UTF-16 unit is encoded on its own: 0x41 stays one byte and 0xE9 becomes C3 A9.
    EXPECT_EQ(toUtf8(S(u"A\u00E9")), "A\xC3\xA9");
    EXPECT_EQ(toUtf8(S(u"\u20AC")), "\xE2\x82\xAC");
    // U+07FF is the last value written in two bytes and U+0800 the first in three, so this pair
    // checks the boundary between the forms.
    EXPECT_EQ(toUtf8(S(u"\u07FF\u0800")), "\xDF\xBF\xE0\xA0\x80");
    // U+1F600 as a surrogate pair: two three-byte sequences.
    EXPECT_EQ(toUtf8(S(u"\U0001F600")), "\xED\xA0\xBD\xED\xB8\x80");
    // A null reference encodes as the four ASCII bytes of "null" rather than raising.
    EXPECT_EQ(toUtf8(Ref<String>()), "null");
    // fromLatin1 widens each byte to one unit of the same value, control bytes included.
    EXPECT_EQ(String::fromLatin1("\xE9\x01")->text(), u"\u00E9\u0001");
}

TEST(StringTest, ConcatenationReadsNullAsNull) {
    Ref<String> both = concatStrings(Ref<String>(), Ref<String>());
    EXPECT_EQ(both->text(), u"nullnull");
    // Each null part counts as four units, so the joined text is eight long.
    EXPECT_EQ(both->length(), 8);
    EXPECT_EQ(concatStrings(S(u"a"), S(u"b"))->text(), u"ab");
    Ref<Object> none;
    // concat takes mixed argument types and renders each in order: ints in decimal, a char as
    // itself, a null Object as "null", an Integer through its value and a bool as "true".
    EXPECT_EQ(concat(u"x=", 5, u' ', none, S(u"!"), make<Integer>(INT32_MIN), true)->text(),
              u"x=5 null!-2147483648true");
}

TEST(StringTest, Operations) {
    // When one string is a prefix of the other, the result is the length difference: 2 - 3 = -1.
    EXPECT_EQ(S(u"ab")->compareTo(S(u"abc")), -1);
    EXPECT_EQ(S(u"b")->compareTo(S(u"a")), 1);
    EXPECT_EQ(S(u"abc")->compareTo(S(u"abc")), 0);
    // Otherwise it is the difference of the first unequal pair, taken unsigned: 0xFFFF - 0x61 =
    // 65438.
    EXPECT_EQ(S(u"\uFFFF")->compareTo(S(u"a")), 0xFFFF - 0x61);
    EXPECT_EQ(S(u"hello")->indexOf(S(u"ll")), 2);
    EXPECT_EQ(S(u"hello")->indexOf(S(u"")), 0);
    EXPECT_EQ(S(u"hello")->indexOf(S(u"x")), -1);
    EXPECT_EQ(S(u"hello")->indexOf(u'o'), 4);
    // Only the low 16 bits are used, so 0x1006F matches 'o' (0x6F) at index 4.
    EXPECT_EQ(S(u"hello")->indexOf(0x1006F), 4);  // compared as 16-bit
    EXPECT_EQ(S(u"hello")->indexOf(u'z'), -1);
    EXPECT_EQ(S(u"hello")->substring(2, 4)->text(), u"ll");
    EXPECT_EQ(S(u"hello")->substring(0, 0)->text(), u"");
    // A begin equal to the length is allowed and gives the empty string.
    EXPECT_EQ(S(u"hello")->substring(5)->text(), u"");
    EXPECT_EQ(S(u"a.b.c")->replace(u'.', u'/')->text(), u"a/b/c");
    Ref<String> same = S(u"abc");
    // replace returns a new object even when no unit matches.
    EXPECT_NE(same->replace(u'x', u'y').get(), same.get());
    EXPECT_EQ(S(u"   ")->trim()->text(), u"");
    // Trimming drops every leading and trailing unit up to and including the space, so tab,
    // newline and \x01 go while the inner space stays.
    EXPECT_EQ(S(u"\t a b\x01\n")->trim()->text(), u"a b");
    EXPECT_EQ(S(u"hello")->charAt(1), u'e');
    // A null argument raises NullPointerException instead of returning -1.
    EXPECT_EQ(raisedText([] { S(u"x")->indexOf(Ref<String>()); }), "java.lang.NullPointerException");
    EXPECT_EQ(raisedText([] { S(u"x")->compareTo(Ref<String>()); }), "java.lang.NullPointerException");
}

TEST(StringTest, IndexErrors) {
    const char* prefix = "java.lang.StringIndexOutOfBoundsException: ";
    Ref<String> s = S(u"hello");
    struct Case {
        std::function<void()> f;
        const char* message;
    };
    // The message is the offending index alone; the two-argument cases shown name begin, so
    // substring(1, 6) reports 1 though its end is the bad one.
    const std::vector<Case> cases = {
        {[&] { s->substring(2, 1); }, "2"},   {[&] { s->substring(-1, 2); }, "-1"},
        {[&] { s->substring(1, 6); }, "1"},   {[&] { s->substring(6); }, "6"},
        {[&] { s->substring(-3); }, "-3"},    {[&] { s->charAt(5); }, "5"},
        {[&] { s->charAt(-1); }, "-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(raisedText(c.f), std::string(prefix) + c.message);
}

TEST(StringBufferTest, InsertDeleteAndToString) {
    Ref<StringBuffer> b = make<StringBuffer>(S(u"ace"));
    // insert returns the buffer itself, so calls can chain.
    EXPECT_EQ(b->insert(1, S(u"b")).get(), b.get());
    b->insert(4, S(u"!"));  // index == length appends
    EXPECT_EQ(b->toString()->text(), u"abce!");
    // A null String inserts the four units "null".
    b->insert(0, Ref<String>());
    EXPECT_EQ(b->toString()->text(), u"nullabce!");
    EXPECT_EQ(b->deleteCharAt(0).get(), b.get());
    EXPECT_EQ(b->toString()->text(), u"ullabce!");
    // The String from toString keeps its text when the buffer changes afterwards.
    Ref<String> snapshot = b->toString();
    // append takes a String, an int and a char, each returning the buffer.
    b->append(S(u"x"))->append(-3)->append(u'y');
    EXPECT_EQ(snapshot->text(), u"ullabce!");
    EXPECT_EQ(b->toString()->text(), u"ullabce!x-3y");

    const char* prefix = "java.lang.StringIndexOutOfBoundsException: ";
    // The buffer holds 12 units here, so 12 is the highest index insert accepts and 13 is refused.
    EXPECT_EQ(raisedText([&] { b->insert(13, S(u"z")); }), std::string(prefix) + "13");
    EXPECT_EQ(raisedText([&] { b->insert(-1, S(u"z")); }), std::string(prefix) + "-1");
    // deleteCharAt needs an existing unit, so 12 (the length) is refused although insert at 12
    // would append.
    EXPECT_EQ(raisedText([&] { b->deleteCharAt(12); }), std::string(prefix) + "12");
    EXPECT_EQ(raisedText([] { make<StringBuffer>(Ref<String>()); }), "java.lang.NullPointerException");
    // Identity equality and hash (Object defaults).
    Ref<StringBuffer> other = make<StringBuffer>(S(u"ullabce!x-3y"));
    // Equal content does not make the two buffers equal.
    EXPECT_FALSE(b->equals(other));
}

TEST(IntegerTest, ValueSemantics) {
    Ref<Integer> a = make<Integer>(42);
    // hashCode is the wrapped value itself.
    EXPECT_EQ(a->hashCode(), 42);
    EXPECT_TRUE(a->equals(make<Integer>(42)));
    EXPECT_FALSE(a->equals(make<Integer>(43)));
    // A String with the same digits is not equal to the Integer.
    EXPECT_FALSE(a->equals(S(u"42")));
    EXPECT_FALSE(a->equals(Ref<Object>()));
}

}  // namespace
}  // namespace dkv
