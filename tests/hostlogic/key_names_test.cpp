/*
 * Checks the text forms of keys and pad buttons, and the small text helpers that reading settings
 * relies on: trimming, list splitting, upper-casing and integer reading.
 */
#include <gtest/gtest.h>

#include "host/key_names.h"
#include "host/text_fields.h"

using namespace dkv::host;

// Parsing trims blanks and ignores case. F-keys are accepted from 1 to 24, and "F1x" still gives
// F1. A lone "F" is the letter. Numpad names are accepted only from 0 to 9. Anything unknown gives
// 0.
TEST(KeyNames, ParseKeyName) {
    const std::pair<const char*, int> cases[] = {
        {"  numpad7 ", 0x67}, {"F12", 0x7B}, {"F25", 0}, {"F1x", 0x70}, {"", 0},
        {"f24", 0x87},        {"F0", 0},     {"F", 'F'},   {"a", 'A'},    {"7", '7'},
        {"numpad", 0},        {"NUMPAD10", 0}, {"equals", 0xBB}, {"Rctrl", 0xA3},
        {"ALT", 0x12},        {"spacebar", 0}, {"?", 0},
    };
    for (auto [text, code] : cases) EXPECT_EQ(parseKeyName(text), code) << text;
}

TEST(KeyNames, KeyNameRoundTripsOverAllCodes) {
    int named = 0;
    for (int code = 0; code < 256; ++code) {
        const std::string name = keyName(code);
        if (name.empty()) continue;
        ++named;
        EXPECT_EQ(parseKeyName(name), code) << name;
    }
    // 26 letters, 10 digits, 24 F-keys, 10 numpad digits, 31 named keys.
    EXPECT_EQ(named, 101);
    EXPECT_EQ(keyName(vk::Multiply), "");
    EXPECT_EQ(keyName(vk::F1 + 23), "F24");
    EXPECT_EQ(keyName(vk::Numpad0 + 3), "NUMPAD3");
}

TEST(KeyNames, PadButtons) {
    // Names come in a fixed order. Bits without a name, such as the d-pad, are skipped.
    // padButtonBit matches case exactly.
    EXPECT_EQ(padMaskNames(0x3FFFFu, " "), "A B X Y LB RB START BACK LS RS LT RT");
    EXPECT_EQ(padMaskNames(pad::RT | pad::X, ","), "X,RT");
    EXPECT_EQ(padMaskNames(pad::DpadUp, ","), "");
    EXPECT_EQ(padButtonBit("START"), pad::Start);
    EXPECT_EQ(padButtonBit("start"), 0u);
}

TEST(TextFields, Helpers) {
    EXPECT_EQ(trimText(" \t\r\n x y \n"), "x y");
    EXPECT_EQ(trimText(" \t\r\n"), "");
    EXPECT_EQ(splitList(" a, ,b ,,c,", ','), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(splitList("", ',').empty());
    EXPECT_EQ(toUpperText("aZ\xc3\xa9-q"), "AZ\xc3\xa9-Q");
    const std::pair<const char*, int64_t> numbers[] = {
        {"42", 42}, {"-7x", -7}, {"+5", 5}, {"x5", 0}, {"", 0}, {"-", 0}, {" 5", 0},
        {"9223372036854775807", INT64_MAX}, {"9223372036854775808", INT64_MAX},
        {"-9223372036854775808", INT64_MIN}, {"-99999999999999999999", INT64_MIN},
    };
    // A sign and digits must start the text, or the result is 0 (" 5" gives 0). Reading stops at
    // the first non-digit, and overflow clamps to INT64_MAX or INT64_MIN.
    for (auto [text, value] : numbers) EXPECT_EQ(leadingInteger(text), value) << text;
}
