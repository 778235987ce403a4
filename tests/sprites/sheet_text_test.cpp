// The sheet as a bitmap font: glyph map, measuring, drawing with inline
// codes, wrapping and pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/game_statics.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "sprites/frame_sheet.h"
#include "tests/sprites/sheet_bytes.h"
#include "tests/support/fake_host.h"

namespace dkv::test {
namespace {

constexpr int kCanvasW = 160, kCanvasH = 320;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Glyph colours (index 1) by palette, and the narrow glyph's colour (index 2).
const int kGlyph1555[3] = {0x8000 | 0x7C00, 0x8000 | 0x03E0, 0x8000 | 0x001F};
constexpr int kNarrow1555 = 0x8000 | 0x4210;
constexpr int kGlyphI = 'I' - 34;

// Font: module 0 = 4 x 7 blank (space), 1 = 5 x 7 solid, 2 = 3 x 7 solid
// (glyph 'I'); part g of frame 0 is glyph g. ENC_2BPP, 3 palettes.
SheetDef fontSheet(int firstPartX = 0) {
    SheetDef d;
    d.flags = FS_MODULES | FS_FRAMES | FS_PIXELS;
    d.encoding = ENC_2BPP;
    d.modules = {{4, 7, std::vector<uint8_t>(7, 0x00)}, {5, 7, std::vector<uint8_t>(9, 0x55)},
                 {3, 7, std::vector<uint8_t>(6, 0xAA)}};
    FrameDef f;
    for (int g = 0; g < 89; ++g) f.parts.push_back({g == 0 ? 0 : (g == kGlyphI ? 2 : 1), g == 0 ? firstPartX : 0, 0, 0});
    d.frames = {f};
    d.palettes = {{{0x7C1F, kGlyph1555[0], kNarrow1555, 0}, {0x7C1F, kGlyph1555[1], kNarrow1555, 0},
                   {0x7C1F, kGlyph1555[2], kNarrow1555, 0}}};
    return d;
}

// Icon sheet: frame i = one 2 x 2 module of colour index i + 1 at the
// origin; animation a = 4 animation frames, each showing frame a % 4.
SheetDef iconSheet() {
    SheetDef d;
    d.flags = FS_MODULES | FS_FRAMES | FS_ANIMS | FS_PIXELS;
    d.encoding = ENC_8BPP;
    std::vector<int> pal = {0x7C1F};
    for (int i = 1; i < 8; ++i) pal.push_back(0x8000 | (i * 0x421));
    d.palettes = {{pal}};
    for (int i = 0; i < 4; ++i) {
        d.modules.push_back({2, 2, std::vector<uint8_t>(4, static_cast<uint8_t>(i + 1))});
        d.frames.push_back({{{i, 0, 0, 0}}, {}});
    }
    for (int a = 0; a < 42; ++a) d.anims.push_back(std::vector<AnimFrameDef>(4, AnimFrameDef{a % 4, 1, 0, 0, 0}));
    return d;
}

class SheetText : public ::testing::Test {
protected:
    void SetUp() override {
        resetFakeHost();
        initFrameSheetStatics();
        font = fontSheet().load();
        ASSERT_TRUE(fakeHost().logLines.empty());
        savedSheets = Game::s_frameSheets;
        savedFont = Game::s_font;
        Game::s_frameSheets = newArray<Ref<FrameSheet>>(52);
        Game::state = 2;
        Game::stateFrame = 0;
        Game::s_menuFrame = 0;
        image = Image::createImage(kCanvasW, kCanvasH);
        g = image->getGraphics();
    }
    void TearDown() override {
        Game::s_frameSheets = savedSheets;
        Game::s_font = savedFont;
        Game::state = 0;
    }
    uint32_t at(int x, int y) const { return image->pixels[size_t(y * kCanvasW + x)]; }
    // Columns [x0, x1) of row y hold colour c; the column before and after do not.
    void expectRun(int x0, int x1, int y, uint32_t c, const char* what) const {
        for (int x = x0; x < x1; ++x) EXPECT_EQ(at(x, y), c) << what << " x " << x << " y " << y;
        if (x0 > 0) {
            EXPECT_NE(at(x0 - 1, y), c) << what << " before " << x0;
        }
        if (x1 < kCanvasW) {
            EXPECT_NE(at(x1, y), c) << what << " after " << x1;
        }
    }
    bool blank() const {
        for (uint32_t p : image->pixels)
            if (p != kWhite) return false;
        return true;
    }
    std::vector<int32_t> breaks() const {
        std::vector<int32_t> b;
        for (int i = 0; i < FrameSheet::s_lineCount; ++i) b.push_back(FrameSheet::s_lineBreaks[i]);
        return b;
    }
    static uint32_t glyph(int palette) { return static_cast<uint32_t>(argbOf1555(kGlyph1555[palette])); }

    Ref<FrameSheet> font;
    Arr<Ref<FrameSheet>> savedSheets;
    Ref<FrameSheet> savedFont;
    Ref<Image> image;
    Ref<Graphics> g;
};

TEST_F(SheetText, GlyphMap) {
    struct Case {
        char16_t ch;
        int glyph;
    };
    const Case cases[] = {
        {u'a', 31}, {u'A', 31}, {u'z', 56}, {u'0', 14}, {u'9', 23}, {u' ', 0}, {u'-', 59}, {u'_', 11},
        {u'(', 57}, {u'@', 30}, {u'\u00F6', 61}, {u'\u00D6', 61}, {u'\u00E9', 70}, {u'\u00FC', 62},
        {u'\u00DF', 63}, {u'\u00BF', 65}, {u'\u00E7', 81}, {u'\u00A9', 83}, {u'\u011F', 84}, {u'\u015F', 87},
        {u'\u0131', 88}, {u'\u0130', 88}, {u'\u00A3', -1}, {u'^', 28}, {u'~', -1}, {u'\u0000', -1},
    };
    for (const Case& k : cases) EXPECT_EQ(FrameSheet::FontGlyphIndex(k.ch), k.glyph) << int(k.ch);
    EXPECT_EQ(fontGlyphMap()->length(), 89);
}

TEST_F(SheetText, MeasureString) {
    struct Case {
        const char16_t* text;
        int width;
    };
    const Case cases[] = {
        {u"AB", 10}, {u"A B", 14}, {u"I", 3}, {u"{A}", 5}, {u"~1A", 13}, {u"\u00A3A", 9}, {u"A^", 10}, {u"$1", 10},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(font->MeasureString(String::fromWide(k.text)), k.width) << toUtf8(std::u16string_view(k.text));
        EXPECT_EQ(FrameSheet::s_textWidth, k.width);
        EXPECT_EQ(FrameSheet::s_textHeight, 7);
    }
    EXPECT_EQ(font->MeasureString(u""_js), 0);
    EXPECT_EQ(FrameSheet::s_textWidth, 0);
    // The drawn range only.
    FrameSheet::s_substringStart = 1;
    FrameSheet::s_substringEnd = 2;
    EXPECT_EQ(font->MeasureString(u"AIB"_js), 3);
    FrameSheet::s_substringStart = FrameSheet::s_substringEnd = -1;
    // Every glyph adds the x offset of the first part record.
    Ref<FrameSheet> shifted = fontSheet(1).load();
    EXPECT_EQ(shifted->MeasureString(u"AB"_js), 12);
}

TEST_F(SheetText, DrawStringPlacesGlyphsByAdvance) {
    font->DrawString(g, u"AIB C"_js, 10, 20, 0);
    expectRun(10, 15, 20, glyph(0), "A");
    expectRun(15, 18, 26, static_cast<uint32_t>(argbOf1555(kNarrow1555)), "I");
    expectRun(18, 23, 23, glyph(0), "B");
    EXPECT_EQ(at(24, 20), kWhite);  // space glyph: blank module
    expectRun(27, 32, 20, glyph(0), "C");
    EXPECT_EQ(at(10, 19), kWhite);
    EXPECT_EQ(at(10, 27), kWhite);
}

TEST_F(SheetText, DrawStringAnchors) {
    struct Case {
        int anchor, x0, y0;
    };
    // "AB": 10 wide, 7 high, drawn for (50, 100).
    const Case cases[] = {{0, 50, 100},  {4 | 16, 50, 100}, {8, 40, 100},      {1, 45, 100},
                          {32, 50, 93},  {2, 50, 97},       {8 | 1, 40, 100},  {1 | 32 | 2, 45, 93}};
    for (const Case& k : cases) {
        image = Image::createImage(kCanvasW, kCanvasH);
        g = image->getGraphics();
        font->DrawString(g, u"AB"_js, 50, 100, k.anchor);
        expectRun(k.x0, k.x0 + 10, k.y0, glyph(0), "anchor");
        EXPECT_EQ(at(k.x0, k.y0 - 1), kWhite) << k.anchor;
        EXPECT_EQ(at(k.x0, k.y0 + 7), kWhite) << k.anchor;
    }
}

TEST_F(SheetText, DrawStringOutsideTheScreenDoesNothing) {
    for (int y : {321, -21, 1000}) {
        FrameSheet::s_textWidth = 99;
        font->DrawString(g, u"AB"_js, 50, y, 8);
        EXPECT_EQ(FrameSheet::s_textWidth, 99) << y;  // not even measured
    }
    EXPECT_TRUE(blank());
    font->DrawString(g, u"AB"_js, 0, -20, 0);  // the limits themselves draw
    font->DrawString(g, u"AB"_js, 0, 320, 0);
    EXPECT_EQ(FrameSheet::s_textWidth, 99);
}

TEST_F(SheetText, PaletteCodesDependOnState) {
    struct Case {
        int state;
        int a, b, d;  // palettes of the three letters
    };
    const Case cases[] = {{8, 0, 2, 1}, {6, 0, 2, 1}, {31, 0, 2, 1}, {2, 0, 0, 1}, {20, 0, 0, 1}};
    for (const Case& k : cases) {
        image = Image::createImage(kCanvasW, kCanvasH);
        g = image->getGraphics();
        Game::state = k.state;
        font->currentPalette = 0;
        FrameSheet::s_savedPalette = 1;
        font->DrawString(g, u"A{B}D"_js, 0, 0, 0);
        EXPECT_EQ(at(0, 0), glyph(k.a)) << k.state;
        EXPECT_EQ(at(5, 0), glyph(k.b)) << k.state;
        EXPECT_EQ(at(10, 0), glyph(k.d)) << k.state;
        EXPECT_EQ(font->currentPalette, 1);
    }
}

TEST_F(SheetText, InlineIcons) {
    Game::s_frameSheets[31] = iconSheet().load();
    Game::s_frameSheets[16] = iconSheet().load();
    Game::stateFrame = 7;
    const uint32_t frameColour[4] = {static_cast<uint32_t>(argbOf1555(0x8000 | 0x421)),
                                     static_cast<uint32_t>(argbOf1555(0x8000 | 2 * 0x421)),
                                     static_cast<uint32_t>(argbOf1555(0x8000 | 3 * 0x421)),
                                     static_cast<uint32_t>(argbOf1555(0x8000 | 4 * 0x421))};
    // "~3": icon 3 (8 wide, 9 high offsets table), frame 7 % 1 = 0 -> animation 3 shows frame 3,
    // at (x + 8, y + 7 - 9); the pen then moves 8 / 2 + 4 + 6.
    font->DrawString(g, u"~3A"_js, 20, 40, 0);
    expectRun(28, 30, 38, frameColour[3], "icon 3");
    expectRun(34, 39, 40, glyph(0), "A after icon 3");
    // "$1": animation 35 (frame 3) at (x, y - 7); the pen moves 40.
    font->DrawString(g, u"$1A"_js, 20, 80, 0);
    expectRun(20, 22, 73, frameColour[3], "$1");
    expectRun(60, 65, 80, glyph(0), "A after $1");
    // "$2": animation 36 at (x - 30, y - 7); the pen moves 10.
    font->DrawString(g, u"$2A"_js, 40, 120, 0);
    expectRun(10, 12, 113, frameColour[0], "$2");
    expectRun(50, 55, 120, glyph(0), "A after $2");
    // "$3": animation 41 (frame 1) at (x - 30, y - 7); the rest moves down 10, right 5.
    font->DrawString(g, u"$3A$9B"_js, 40, 160, 0);
    expectRun(10, 12, 153, frameColour[1], "$3");
    expectRun(45, 55, 170, glyph(0), "A and B after $3; $9 draws nothing");
    EXPECT_EQ(Game::s_menuFrame, 1);
}

TEST_F(SheetText, BadInlineCodesRaise) {
    Game::s_frameSheets[31] = iconSheet().load();
    const char16_t* texts[] = {u"A~", u"A$", u"~5", u"~x"};
    for (const char16_t* t : texts) EXPECT_THROW(font->DrawString(g, String::fromWide(t), 0, 0, 0), JavaThrow);
    Game::s_frameSheets[31].reset();
    EXPECT_THROW(font->DrawString(g, u"~1"_js, 0, 0, 0), JavaThrow);
}

TEST_F(SheetText, WrapText) {
    using V = std::vector<int32_t>;
    struct Case {
        const char16_t* text;
        int width;
        V breaks;
    };
    const Case cases[] = {
        {u"AB^DE", 1000, {2, 5}},
        {u"AAA BBB CCC", 35, {7, 11}},      // breaks back at the last space
        {u"AAA BBB CCC", 1000, {11}},
        {u"AAAAAAAAAA", 20, {4, 8, 10}},    // no space: inside the word, nothing lost
        {u"WORLDWIDEWEB", 30, {6, 12}},     // WORLDW / IDEWEB
        {u"AA BBBBBBBB", 20, {2, 7, 11}},   // AA / BBBB / BBBB
        {u"AAA", 3, {1, 2, 3}},             // at least one character a line
        {u"AAAA^B", 20, {4, 6}},            // a full line still ends at its caret
        {u"AA{A}A AA", 25, {6, 9}},         // codes have no width
        {u"~1A AAAA", 20, {3, 8}},          // the icon is 8 wide, its digit not counted
        {u"", 10, {0}},
    };
    for (const Case& k : cases) {
        FrameSheet::s_wrappedText.reset();
        font->WrapText(String::fromWide(k.text), k.width);
        EXPECT_EQ(breaks(), k.breaks) << toUtf8(std::u16string_view(k.text)) << " / " << k.width;
        EXPECT_EQ(Game::s_dialogLinesLeft, static_cast<int32_t>(k.breaks.size()));
    }
    // The same text again keeps the previous breaks whatever the width.
    FrameSheet::s_wrappedText.reset();
    font->WrapText(u"AAA BBB CCC"_js, 1000);
    font->WrapText(String::fromWide(u"AAA BBB CCC"), 35);
    EXPECT_EQ(breaks(), V{11});
    // More than 199 breaks overflow the table.
    std::u16string carets(250, u'^');
    EXPECT_THROW(font->WrapText(String::fromUnits(carets), 100), JavaThrow);
}

TEST_F(SheetText, DrawPageLinesAndResult) {
    const Ref<String>& text = u"AB^DE^GH^JK^MN"_js;  // five lines
    const int L = 7 + 4;
    struct Case {
        int startLine, maxLines, anchor;
        int result;                  // minus y
        std::vector<int> drawnLines;  // by index, at y + (k - startLine) L (before the anchor shift)
    };
    const Case cases[] = {
        {0, 3, 0, 2 * L, {0, 1, 2}},
        {0, -1, 0, 5 * L, {0, 1, 2, 3, 4}},
        {2, 2, 0, 3 * L, {2, 3}},
        {3, 5, 0, 5 * L, {3, 4}},
        {5, -1, 0, 5 * L, {}},
        {0, 1, 32, 0 - 4 * L, {0}},
    };
    for (const Case& k : cases) {
        image = Image::createImage(kCanvasW, kCanvasH);
        g = image->getGraphics();
        const int y = 100;
        const int shift = (k.anchor & 32) ? -4 * L : 0;
        EXPECT_EQ(font->DrawPage(g, text, 10, y, k.anchor, 150, k.startLine, k.maxLines), y + k.result)
            << k.startLine << "/" << k.maxLines;
        EXPECT_EQ(FrameSheet::s_substringStart, -1);
        EXPECT_EQ(FrameSheet::s_substringEnd, -1);
        for (int line = 0; line < 5; ++line) {
            const bool drawn = std::find(k.drawnLines.begin(), k.drawnLines.end(), line) != k.drawnLines.end();
            // DrawString applies the bottom anchor to each line as well.
            const int ly = y + shift + (line - k.startLine) * L - ((k.anchor & 32) ? 7 : 0);
            if (ly < 0 || ly >= kCanvasH) continue;
            EXPECT_EQ(at(10, ly), drawn ? glyph(0) : kWhite) << "line " << line << " start " << k.startLine;
            if (drawn) {
                EXPECT_EQ(at(19, ly), glyph(0));
                EXPECT_EQ(at(20, ly), kWhite);  // the caret ends the line and is not drawn
            }
        }
    }
}

// A word longer than the line is cut into lines of the width asked, and
// every character is drawn: lines "AAAA", "AAAA", "AA" at width 20.
TEST_F(SheetText, DrawPageBreaksALongWordWithoutLosingACharacter) {
    const int L = 7 + 4;
    EXPECT_EQ(font->DrawPage(g, u"AAAAAAAAAA"_js, 0, 100, 0, 20, 0, -1), 100 + 3 * L);
    const int lastDrawnX[3] = {19, 19, 9};
    for (int line = 0; line < 3; ++line) {
        const int y = 100 + line * L;
        EXPECT_EQ(at(0, y), glyph(0)) << "line " << line;
        EXPECT_EQ(at(lastDrawnX[line], y), glyph(0)) << "line " << line;
        EXPECT_EQ(at(lastDrawnX[line] + 1, y), kWhite) << "line " << line;
    }
}

TEST_F(SheetText, DrawPageReplaysPaletteCodesOfSkippedLines) {
    Game::state = 8;
    font->currentPalette = 1;
    font->DrawPage(g, u"A{B^C}D^E"_js, 0, 0, 0, 150, 1, -1);
    // Line 1 "C}D" starts inside the highlight: C in palette 2, D in the saved palette 1.
    EXPECT_EQ(at(0, 0), glyph(2));
    EXPECT_EQ(at(5, 0), glyph(1));
    EXPECT_EQ(at(0, 11), glyph(1));
    EXPECT_EQ(FrameSheet::s_savedPalette, 1);
}

TEST_F(SheetText, StoryScreenFadesLinesNearTheEdges) {
    Game::state = 20;
    Game::s_font = font;
    struct Case {
        int y;
        int alpha;  // -1: no effect
    };
    const Case cases[] = {{60, -1}, {68, 0}, {84, 127}, {99, 247}, {150, -1}, {210, 255}, {226, 135}, {243, 7}};
    for (const Case& k : cases) {
        image = Image::createImage(kCanvasW, kCanvasH);
        g = image->getGraphics();
        FrameSheet::s_wrappedText.reset();
        font->DrawPage(g, u"A"_js, 0, k.y, 0, 150, 0, -1);
        EXPECT_FALSE(font->alphaEffect);
        // The glyph colour with the effect value as alpha, blended over white.
        const uint32_t c = glyph(0);
        uint32_t want = c;
        if (k.alpha >= 0) {
            const uint32_t a = static_cast<uint32_t>(k.alpha);
            auto mix = [&](int shift) { return ((((c >> shift) & 0xFF) * a + 255 * (255 - a) + 127) / 255) << shift; };
            want = a == 255 ? c : 0xFF000000u | mix(16) | mix(8) | mix(0);
        }
        EXPECT_EQ(at(0, k.y), want) << "line at " << k.y;
    }
    // Line height on the story screen: module 1 height + spacing + 3.
    FrameSheet::s_wrappedText.reset();
    EXPECT_EQ(font->DrawPage(g, u"A^B"_js, 0, 100, 0, 150, 0, -1), 100 + 2 * 14);
}

}  // namespace
}  // namespace dkv::test
