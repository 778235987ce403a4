// Text banks: parsing, key-name substitution and text lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/bridge.h"
#include "game/world/text_banks.h"
#include "tests/boot/boot_fixture.h"

namespace dkv {
namespace {

using test::fakeHost;
using test::thrownClass;

// Java writeUTF of one text (BMP units; 0 in the two-byte form).
void appendUtf(std::vector<int8_t>& out, std::u16string_view text) {
    // The encoded body is built first because writeUTF puts its byte count in front of the bytes.
    std::vector<uint8_t> body;
    for (char16_t c : text) {
        // Only units 1 to 0x7F take one byte; 0 falls through to the two-byte form 0xC0 0x80, as
        // Java's modified UTF-8 writes it.
        if (c >= 1 && c < 0x80) {
            body.push_back(static_cast<uint8_t>(c));
        } else if (c < 0x800) {
            // Two bytes carry 11 bits; for example, U+00E9 becomes 0xC3 0xA9.
            body.push_back(static_cast<uint8_t>(0xC0 | (c >> 6)));
            body.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        } else {
            // Units from 0x800 take three bytes; a surrogate half is a char16_t unit of its own,
            // so it is encoded separately.
            body.push_back(static_cast<uint8_t>(0xE0 | (c >> 12)));
            body.push_back(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            body.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        }
    }
    // The length is a big-endian 16-bit prefix.
    out.push_back(static_cast<int8_t>(body.size() >> 8));
    out.push_back(static_cast<int8_t>(body.size() & 0xFF));
    for (uint8_t b : body) out.push_back(static_cast<int8_t>(b));
}

// Builds the bank layout: the six-byte tag "TXTBNK", a big-endian signed 16-bit count, then each
// text in writeUTF form. The count is not derived from texts, so a test can claim more or fewer
// entries than it supplies.
Arr<int8_t> bankBytes(int16_t count, const std::vector<std::u16string>& texts) {
    std::vector<int8_t> raw = {'T', 'X', 'T', 'B', 'N', 'K'};
    // A negative count such as -3 is written as 0xFF 0xFD.
    raw.push_back(static_cast<int8_t>(count >> 8));
    raw.push_back(static_cast<int8_t>(count & 0xFF));
    for (const auto& t : texts) appendUtf(raw, t);
    Arr<int8_t> a = newByteArray(static_cast<int32_t>(raw.size()));
    for (size_t i = 0; i < raw.size(); ++i) a[static_cast<int32_t>(i)] = raw[i];
    return a;
}

class TextBanks : public ::testing::Test {
protected:
    // Each test starts with a fresh fake host (empty log), fresh game statics and no open pack, so
    // banks from other tests cannot leak in.
    void SetUp() override {
        test::resetFakeHost();
        initGameStatics();
        test::resetPackState();
        s_keyNamePrompts = false;
    }
    // s_keyNamePrompts is global; it is cleared so later tests see prompts off.
    void TearDown() override { s_keyNamePrompts = false; }
};

TEST_F(TextBanks, TextsAreUpperCasedAndTrimmed) {
    struct Case {
        std::u16string stored, read;
    };
    // Parsing uses full upper-case mapping, so sharp s grows to two letters, and it trims blanks
    // and tabs at both ends.
    const std::vector<Case> cases = {
        {u"  Press any key \t", u"PRESS ANY KEY"},
        {u"\u00e9t\u00e9 \u00e7a", u"\u00c9T\u00c9 \u00c7A"},        // Latin-1 accents
        {u"stra\u00dfe", u"STRASSE"},                                 // sharp s doubles
        {u"\u03b1\u03b2\u03b3", u"\u0391\u0392\u0393"},               // Greek
        {u"\u0434\u043e\u043c", u"\u0414\u041e\u041c"},               // Cyrillic
        {u"", u""},
    };
    std::vector<std::u16string> stored;
    for (const auto& c : cases) stored.push_back(c.stored);
    // All cases go into bank 4 in order, so text i answers case i.
    parseTextBank(4, bankBytes(static_cast<int16_t>(cases.size()), stored));
    ASSERT_FALSE(Game::s_texts[4].isNull());
    ASSERT_EQ(Game::s_texts[4]->length, static_cast<int32_t>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(getText(4, static_cast<int32_t>(i))->text(), cases[i].read) << "text " << i;
}

TEST_F(TextBanks, CountBeyondTheStringsLeavesTrailingNulls) {
    // The count says five but only two texts follow; the read fails at the third, the first two
    // survive, and the rest stay null.
    parseTextBank(2, bankBytes(5, {u"one", u"two"}));
    ASSERT_EQ(Game::s_texts[2]->length, 5);
    EXPECT_TRUE(getText(2, 1)->contentEquals(u"TWO"));
    EXPECT_TRUE(getText(2, 2).isNull());
    EXPECT_TRUE(getText(2, 4).isNull());
    // Swallowed: only the note of damaged data reaches the log.
    ASSERT_EQ(fakeHost().logLines.size(), 1u);
    EXPECT_EQ(fakeHost().logLines[0], "damaged game data: text bank 2 in file \"20\" is damaged");
}

// The bank is replaced only when the header parses; null data, a negative count and a four-byte
// header all leave the old array object in place.
TEST_F(TextBanks, NullDataAndBadHeadersKeepTheBank) {
    parseTextBank(1, bankBytes(1, {u"old"}));
    Arr<Ref<String>> before = Game::s_texts[1];
    parseTextBank(1, nullptr);
    EXPECT_EQ(Game::s_texts[1], before);
    parseTextBank(1, bankBytes(-3, {}));  // negative count: no new array
    EXPECT_EQ(Game::s_texts[1], before);
    Arr<int8_t> cut = newByteArray(4);  // header cut short
    parseTextBank(1, cut);
    EXPECT_EQ(Game::s_texts[1], before);
}

TEST_F(TextBanks, LookupFaults) {
    // Bank 5 was never loaded, so its slot is null and the lookup dereferences null.
    EXPECT_EQ(thrownClass([] { getText(5, 0); }), "java.lang.NullPointerException");
    parseTextBank(5, bankBytes(1, {u"x"}));
    EXPECT_EQ(thrownClass([] { getText(5, 1); }), "java.lang.ArrayIndexOutOfBoundsException");
    // Bank numbers 13 and -1 fall outside the bank table, just as text 1 falls outside a one-entry
    // bank.
    EXPECT_EQ(thrownClass([] { getText(13, 0); }), "java.lang.ArrayIndexOutOfBoundsException");
    EXPECT_EQ(thrownClass([] { getText(-1, 0); }), "java.lang.ArrayIndexOutOfBoundsException");
}

TEST_F(TextBanks, ReplaceAll) {
    struct Case {
        std::u16string text, expect;
    };
    // Matches are found left to right without overlap: in "##SKK" the first # stays literal.
    const std::vector<Case> cases = {
        {u"PRESS #SK AND #SK", u"PRESS {5} AND {5}"},
        {u"#SK", u"{5}"},
        {u"#SK#SK#SK", u"{5}{5}{5}"},
        {u"##SKK", u"#{5}K"},
    };
    for (const auto& c : cases) {
        Ref<String> out = replaceAll(String::fromUnits(c.text), u"#SK"_js, String::fromWide(u"{5}"));
        EXPECT_EQ(out->text(), c.expect);
    }
    Ref<String> plain = String::fromWide(u"NO MARK");
    // With no match, replaceAll returns its input object rather than a copy.
    EXPECT_EQ(replaceAll(plain, u"#SK"_js, u"5"_js), plain);  // the same object

    // Fourteen "a#SK" give 56 units and become fourteen "ab", 28 units; one more match, fifteen in
    // all, throws.
    std::u16string fourteen, fifteen;
    for (int i = 0; i < 14; ++i) fourteen += u"a#SK";
    fifteen = fourteen + u"#SK";
    EXPECT_EQ(replaceAll(String::fromUnits(fourteen), u"#SK"_js, u"b"_js)->length(), 28);
    EXPECT_EQ(thrownClass([&] { replaceAll(String::fromUnits(fifteen), u"#SK"_js, u"b"_js); }),
              "java.lang.ArrayIndexOutOfBoundsException");
    EXPECT_EQ(thrownClass([] { replaceAll(nullptr, u"#SK"_js, u"b"_js); }), "java.lang.NullPointerException");
    EXPECT_EQ(thrownClass([] { replaceAll(u"x"_js, nullptr, u"b"_js); }), "java.lang.NullPointerException");
}

// With prompts off the prompt comes back unchanged. With prompts on, the value of option group 2,
// item 10, is cut at its first blank after index 0 and wrapped as "{name} {KEY}"; "-" or an empty
// value keeps the prompt.
TEST_F(TextBanks, KeyPromptText) {
    Ref<String> prompt = u"5"_js;
    EXPECT_EQ(keyPromptText(prompt), prompt);  // prompts off
    s_keyNamePrompts = true;
    struct Case {
        std::string value;
        std::u16string expect;  // empty: the prompt itself
    };
    const std::vector<Case> cases = {
        {"Space", u"{Space} {KEY}"},
        {"Left Ctrl", u"{Left} {KEY}"},
        {" X", u"{ X} {KEY}"},  // a blank at index 0 is kept
        {"-", u""},
        {"", u""},
    };
    for (const auto& c : cases) {
        // The group is rebuilt each round so item 10 exists and every other item is blank.
        fakeHost().options[2].assign(11, test::OptionItem{"item", {""}, 0});
        fakeHost().options[2][10] = test::OptionItem{"ATTACK", {c.value}, 0};
        Ref<String> out = keyPromptText(prompt);
        if (c.expect.empty())
            EXPECT_EQ(out, prompt) << c.value;
        else
            EXPECT_EQ(out->text(), c.expect) << c.value;
    }
}

class TextBanksOnSampleData : public test::BootDataTest {};

// On sample data with prompts off, "#SK" becomes "5", entry 29 stays null, and the pack stream is
// closed after loading.
TEST_F(TextBanksOnSampleData, GeneralBankGetsTheKeyName) {
    loadTextBank(0);
    ASSERT_FALSE(Game::s_texts[0].isNull());
    EXPECT_EQ(Game::s_texts[0]->length, 120);
    EXPECT_TRUE(getText(0, 22)->contentEquals(u"ENABLE SOUND?"));
    EXPECT_TRUE(getText(0, 69)->contentEquals(u"PRESS 5 NEAR A LEVER TO PULL IT."));
    EXPECT_TRUE(getText(0, 57)->contentEquals(u"COINS BUY UPGRADES. PRESS THE RIGHT SOFTKEY TO SPEND THEM."));
    EXPECT_TRUE(getText(0, 71)->contentEquals(u"HOLD 5 TO GUARD."));
    EXPECT_TRUE(getText(0, 114)->contentEquals(u"TIP: \u00c9T\u00c9, STRASSE, \u00c7A VA: ACCENTS ARE DRAWN TOO."));
    EXPECT_EQ(getText(0, 107)->indexOf(u"#SK"_js), -1);
    EXPECT_NE(getText(0, 107)->indexOf(u"FIRE OR 5: ATTACK"_js), -1);
    EXPECT_TRUE(getText(0, 29).isNull());
    EXPECT_TRUE(Game::s_packStream.isNull());

    // Loading bank 3 must leave every String object of bank 0 untouched, so the objects are
    // compared by identity.
    std::vector<Ref<String>> before;
    for (int32_t i = 0; i < 120; ++i) before.push_back(getText(0, i));
    loadTextBank(3);
    ASSERT_FALSE(Game::s_texts[3].isNull());
    EXPECT_TRUE(getText(3, 0)->contentEquals(u"SPEAKER A"));
    for (int32_t i = 0; i < 120; ++i) EXPECT_EQ(getText(0, i), before[static_cast<size_t>(i)]) << i;
}

TEST_F(TextBanksOnSampleData, KeyNamePromptsWhenTheKeyIsBound) {
    // The flag only matters while the bank loads; the substituted text stays after it is cleared.
    s_keyNamePrompts = true;
    fakeHost().options[2].assign(11, test::OptionItem{"item", {""}, 0});
    fakeHost().options[2][10] = test::OptionItem{"ATTACK", {"Space"}, 0};
    loadTextBank(0);
    s_keyNamePrompts = false;
    EXPECT_TRUE(getText(0, 69)->contentEquals(u"PRESS {Space} {KEY} NEAR A LEVER TO PULL IT."));
}

}  // namespace
}  // namespace dkv
