#include <gtest/gtest.h>

#include "host/utf8.h"

namespace {

TEST(Utf8, WellFormedTextRoundTrips) {
    const std::string text = "C:\\Spiele\\Dämmerschleier \xE2\x82\xAC \xF0\x9F\x8E\xAE.jar";
    const std::u16string wide = dkv::utf8ToWide(text);
    EXPECT_EQ(wide, u"C:\\Spiele\\Dämmerschleier € 🎮.jar");
    EXPECT_EQ(dkv::wideToUtf8(wide), text);
    EXPECT_EQ(dkv::utf8ToWide(""), u"");
}

// Ill-formed input: one replacement character per maximal invalid subpart
// (the Unicode standard's own example, plus overlongs, surrogates and a cut tail).
TEST(Utf8, IllFormedSequencesBecomeReplacementCharacters) {
    struct Case {
        std::string in;
        std::u16string out;
    };
    const Case cases[] = {
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},             // overlong "/"
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},   // overlong, three bytes
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},   // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"ab\xE2\x82", u"ab\uFFFD"},               // cut short at the end
        {"\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(dkv::utf8ToWide(c.in), c.out);
}

TEST(Utf8, UnpairedSurrogateEncodesAsReplacement) {
    const std::u16string wide = {u'a', char16_t(0xD800), u'b', char16_t(0xDC00)};
    EXPECT_EQ(dkv::wideToUtf8(wide), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

}  // namespace
