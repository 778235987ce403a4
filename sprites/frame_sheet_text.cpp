// FrameSheet as a bitmap font: glyph g is part record g (part g of frame 0);
// its advance is the width of the record's module. Module 0's width is the
// advance of a character without a glyph, module 1's height the text height.
// Inline codes: "{" highlight palette 2, "}" back to the saved palette,
// "~d" inline icon d, "$1".."$3" softkey icons, "^" forced line break.
//
// By the game's own design the font reads game state: the current state (the
// highlight code and the story page layout), the state and menu frame
// counters (icon animation), the game's HUD and icon sheets, its font (the
// story page fades) and it sets the dialog line count.
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_statics.h"
#include "game/world/sheet_numbers.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "sprites/blink_pattern.h"
#include "sprites/frame_sheet.h"

namespace dkv {

int32_t FrameSheet::FontGlyphIndex(char16_t ch) {
    if (ch >= u'A' && ch <= u'Z') return ch - 34;
    if (ch >= u'a' && ch <= u'z') return ch - 66;
    if (ch >= u'0' && ch <= u'9') return ch - 34;
    const Ref<String>& map = fontGlyphMap();
    int32_t i = map->indexOf(static_cast<int32_t>(ch));
    if (i == -1) i = map->indexOf(static_cast<int32_t>(ch) - 32);
    if (i == -1) i = map->indexOf(static_cast<int32_t>(ch) - 1);
    return i;
}

int32_t FrameSheet::glyphAdvance(int32_t glyph) {
    const int32_t module = frameParts[imul(glyph, 4)] & 0xFF;
    return moduleWidth[module] & 0xFF;
}

int32_t FrameSheet::MeasureString(const Ref<String>& text) {
    String* t = text.checked();
    s_textWidth = 0;
    s_textHeight = moduleHeight[1] & 0xFF;
    const int32_t start = s_substringStart < 0 ? 0 : s_substringStart;
    const int32_t end = s_substringEnd < 0 ? t->length() : s_substringEnd;
    const int32_t space = moduleWidth[0] & 0xFF;
    int32_t w = 0;
    for (int32_t i = start; i < end; ++i) {
        const char16_t c = t->charAt(i);
        if (c == u'{' || c == u'}') continue;
        if (c == u'~') {
            w = iadd(w, 2 * space);
            ++i;
            continue;
        }
        const int32_t glyph = FontGlyphIndex(c);
        if (glyph == -1) {
            w = iadd(w, space);
        } else {
            w = iadd(w, iadd(frameParts[1], glyphAdvance(glyph)));
        }
    }
    if (start < end && w > s_textWidth) s_textWidth = w;
    return w;
}

void FrameSheet::DrawString(const Ref<Graphics>& g, const Ref<String>& text, int32_t x, int32_t y, int32_t anchor) {
    if (y < -20 || y > 320) return;
    if (anchor & 0x2B) {
        MeasureString(text);
        if (anchor & Graphics::RIGHT) {
            x = isub(x, s_textWidth);
        } else if (anchor & Graphics::HCENTER) {
            x = isub(x, s_textWidth >> 1);
        }
        if (anchor & Graphics::BOTTOM) {
            y = isub(y, s_textHeight);
        } else if (anchor & Graphics::VCENTER) {
            y = isub(y, s_textHeight >> 1);
        }
    }
    String* t = text.checked();
    const int32_t start = s_substringStart < 0 ? 0 : s_substringStart;
    const int32_t end = s_substringEnd < 0 ? t->length() : s_substringEnd;
    const int32_t space = moduleWidth[0] & 0xFF;
    const int32_t textHeight = moduleHeight[1] & 0xFF;
    for (int32_t i = start; i < end; ++i) {
        const char16_t c = t->charAt(i);
        if (c == u'{') {
            const int32_t state = Game::state;
            if (state == GS_ABOUT || state == GS_PLAYING || state == GS_INVEST_MENU) currentPalette = 2;
            continue;
        }
        if (c == u'}') {
            currentPalette = s_savedPalette;
            continue;
        }
        if (c == u'~') {
            ++i;
            const int32_t d = t->charAt(i) - u'0';
            Ref<FrameSheet> icons = Game::s_frameSheets[kTextIconSheet];
            const int32_t frames = s_iconFrameCounts[d];
            const int32_t frame = frames == -1 ? 0 : irem(Game::stateFrame, frames);
            const int32_t offsetX = s_iconOffsetsX[d];
            const int32_t iconW = s_iconSizes[imul(2, d)];
            const int32_t iconH = s_iconSizes[iadd(imul(2, d), 1)];
            icons->PaintAnimFrame(g, d, frame, iadd(x, offsetX), isub(iadd(y, textHeight), iconH), 0, 0, 0);
            x = iadd(x, iadd(iadd(offsetX / 2, space), iconW));
            continue;
        }
        if (c == u'$') {
            ++i;
            const char16_t code = t->charAt(i);
            if (code == u'1') {
                Ref<FrameSheet> hud = Game::s_frameSheets[kHudSheet];
                hud->PaintAnimFrame(g, 35, irem(Game::stateFrame, 3), x, isub(y, 7), 0, 0, 0);
                x = iadd(x, 40);
            } else if (code == u'2') {
                Ref<FrameSheet> hud = Game::s_frameSheets[kHudSheet];
                hud->PaintAnimFrame(g, 36, irem(Game::stateFrame, 3), isub(x, 30), isub(y, 7), 0, 0, 0);
                x = iadd(x, 10);
            } else if (code == u'3') {
                Ref<FrameSheet> hud = Game::s_frameSheets[kHudSheet];
                const int32_t frame = blinkPatternFrame(Game::s_menuFrame, 2);
                hud->PaintAnimFrame(g, 41, frame, isub(x, 30), isub(y, 7), 0, 0, 0);
                y = iadd(y, 10);
                x = iadd(x, 5);
                Game::s_menuFrame = iadd(Game::s_menuFrame, 1);
            }
            continue;
        }
        const int32_t glyph = FontGlyphIndex(c);
        if (glyph == -1) {
            x = iadd(x, space);
            continue;
        }
        PaintFramePart(g, 0, glyph, x, y, 0, 0, 0);
        x = iadd(x, glyphAdvance(glyph));
    }
}

namespace {

// A break on a space or a "^" uses that character up (it is not drawn); a
// break inside a word uses none, and the next line starts at the break.
bool breakUsesUpItsCharacter(String* text, int32_t at) {
    if (at >= text->length()) return false;  // the end of the text
    const char16_t c = text->charAt(at);
    return c == u' ' || c == u'^';
}

// The first character of line k of the last wrapped text.
int32_t lineStart(String* text, int32_t k) {
    if (k == 0) return 0;
    const int32_t at = FrameSheet::s_lineBreaks[k - 1];
    return breakUsesUpItsCharacter(text, at) ? iadd(at, 1) : at;
}

}  // namespace

// Breaks the text into lines of at most `width` px, measured from each
// line's start: a line ends at its last space before the character that
// would overflow it, or, when it has no space, just before that character
// (the word goes on in the next line). A "^" always ends its line. Every
// line keeps at least one character, however narrow the width. A width of 0
// or less wraps only at a "^" that starts its line.
void FrameSheet::WrapText(const Ref<String>& text, int32_t width) {
    if (!s_wrappedText.isNull() && s_wrappedText->equals(text)) return;
    String* t = text.checked();
    s_wrappedText = text;
    s_lineCount = 0;
    const int32_t n = t->length();
    const int32_t space = moduleWidth[0] & 0xFF;
    int32_t i = 0;
    int32_t start = 0;
    int32_t sum = 0;
    int32_t p = 0;
    while (p < n) {
        const char16_t c = t->charAt(p);
        if (c == u'^' && (width > 0 || sum <= width)) {
            s_lineBreaks[i] = p;
            ++i;
            s_lineCount = i;
            start = iadd(p, 1);
            sum = 0;
            p = start;
            continue;
        }
        int32_t w;
        int32_t next = iadd(p, 1);
        if (c == u'{' || c == u'}') {
            w = 0;
        } else if (c == u'~') {
            w = 2 * space;
            next = iadd(p, 2);  // the icon's digit goes with it
        } else {
            const int32_t glyph = FontGlyphIndex(c);
            w = glyph == -1 ? space : glyphAdvance(glyph);
        }
        if (width > 0 && c != u' ' && p > start && iadd(sum, w) > width) {
            int32_t q = isub(p, 1);
            while (q > start && t->charAt(q) != u' ') --q;
            const bool atSpace = q > start;
            s_lineBreaks[i] = atSpace ? q : p;
            ++i;
            s_lineCount = i;
            start = atSpace ? iadd(q, 1) : p;
            sum = 0;
            p = start;
            continue;
        }
        sum = iadd(sum, w);
        p = next;
    }
    s_lineBreaks[i] = n;
    s_lineCount = i + 1;
    Game::s_dialogLinesLeft = i + 1;
}

int32_t FrameSheet::DrawPage(const Ref<Graphics>& g, const Ref<String>& text, int32_t x, int32_t y, int32_t anchor,
                             int32_t width, int32_t startLine, int32_t maxLines) {
    Ref<String> page = concat(u"}"_js, text);
    WrapText(page, width);
    const bool story = Game::state == GS_STORY;
    const int32_t lineHeight = iadd(iadd(moduleHeight[1] & 0xFF, lineSpacing), story ? 3 : 0);
    if (anchor & Graphics::BOTTOM) {
        y = isub(y, imul(s_lineCount - 1, lineHeight));
    } else if (anchor & Graphics::VCENTER) {
        y = isub(y, imul(s_lineCount - 1, lineHeight) >> 1);
    }
    s_savedPalette = currentPalette;
    if (startLine > 0) {
        const int32_t upTo = lineStart(page.get(), startLine);
        for (int32_t i = 0; i < upTo; ++i) {
            const char16_t c = page->charAt(i);
            if (c == u'{') currentPalette = 2;
            if (c == u'}') currentPalette = s_savedPalette;
        }
    }
    int32_t result;
    if (startLine >= s_lineCount) {
        result = iadd(y, imul(lineHeight, s_lineCount));
    } else {
        for (int32_t k = startLine;; ++k) {
            s_substringStart = lineStart(page.get(), k);
            s_substringEnd = s_lineBreaks[k];
            const int32_t lineY = iadd(y, imul(k - startLine, lineHeight));
            Ref<FrameSheet> font;
            if (story) {
                font = Game::s_font;
                if (lineY >= 68 && lineY <= 99) {
                    font->alphaEffect = true;
                    font->effectValue = ((lineY - 68) * 8 * 255) >> 8;
                } else if (lineY >= 210 && lineY <= 243) {
                    font->alphaEffect = true;
                    font->effectValue = (0xFF00 - ((lineY - 210) * 256 / 34) * 255) >> 8;
                }
            }
            DrawString(g, page, x, lineY, anchor);
            if (story) font->alphaEffect = false;
            if (maxLines == -1 || k - startLine < maxLines - 1) {
                if (k + 1 < s_lineCount) continue;
                result = iadd(y, imul(lineHeight, s_lineCount));
            } else {
                result = iadd(y, imul(lineHeight, k));
            }
            break;
        }
    }
    s_substringStart = -1;
    s_substringEnd = -1;
    return result;
}

}  // namespace dkv
