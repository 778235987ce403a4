// Softkeys, panels and the small shared painters.
#include "game/flow/ui_primitives.h"

#include "game/flow/screen_access.h"
#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "game/world/scene_painter.h"
#include "game/world/sheet_numbers.h"
#include "game/world/text_banks.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

using namespace screens;

// Alpha 0xFF: ORed into an RGB value, it makes the colour opaque.
constexpr int32_t kOpaque = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kOrange = static_cast<int32_t>(0xFFEF7204u);
constexpr int32_t kChainHookSheet = 24;


// Colours are ARGB ints; Graphics::color takes them as they are.
void setArgb(const Ref<Graphics>& g, int32_t argb) { g->color = static_cast<uint32_t>(argb); }



// A label is drawn unless it is null or the pooled empty literal (identity).
bool hasLabel(const Ref<String>& label) { return label && label != u""_js; }

// One softkey: its back, the press animation, the label.
void paintSoftkey(const Ref<Graphics>& g, const Ref<String>& label, int32_t backFrame, int32_t backX,
                  int32_t animX, int32_t labelX, int32_t anchor, bool& anim, bool& done) {
    // Draws the back at y 300, then the press animation, then the label at y 305.
    Ref<FrameSheet> ui = sheet(kInterfaceSheet);
    ui->PaintFrame(g, backFrame, backX, 300, 1, 0, 0);
    // Until picture 3, s_uiAnimIdle stays false, so startPress refuses a second press. At picture
    // 3 the animation ends, and Done tells the screen that the press is complete.
    if (anim) {
        const int32_t picture = irem(Game::stateFrame, 4);
        ui->PaintAnimFrame(g, 8, picture, animX, 300, 0, 0, 0);
        if (picture == 3) {
            anim = false;
            done = true;
            Game::s_uiAnimIdle = true;
        } else {
            Game::s_uiAnimIdle = false;
        }
    }
    font()->DrawString(g, label, labelX, 305, anchor);
}

// Table sine of whole degrees (the shared sine helper's mapping).
int32_t tableSine(int32_t degrees) {
    // Negative angles are first raised by whole turns: -30 adds 360 * ((359 + 30) / 360) = 360,
    // which gives 330.
    if (degrees < 0) degrees = iadd(degrees, imul(360, idiv(isub(359, degrees), 360)));
    const int32_t a = irem(degrees, 360);
    // The table has 256 steps a turn, so 90 degrees reads entry 90 * 256 / 360 = 64.
    return Game::s_sineTable[idiv(imul(a, 256), 360)];
}

void drawLineArgb(const Ref<Graphics>& g, int32_t argb, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    setArgb(g, argb);
    g->drawLine(x1, y1, x2, y2);
}

}  // namespace

void paintSoftkeyBar(const Ref<String>& first, const Ref<String>& second, bool fillBackground) {
    // The first argument is the right label and the second is the left one.
    const Ref<String>& left = second;
    const Ref<String>& right = first;
    Ref<Graphics> g = screen();
    g->setClip(0, 300, 240, 20);
    if (fillBackground) {
        setArgb(g, kOpaque);
        g->fillRect(0, 300, 240, 20);
    } else {
        setArgb(g, kOrange);
    }
    font()->currentPalette = 0;
    // Left: back frame 72 at x 71, animation at x 1, label at x 18. Right: frame 65 at the screen
    // edge, animation at x 172, label at x 222. A side without a label also skips its animation,
    // so its Done flag is never set.
    if (hasLabel(left))
        paintSoftkey(g, left, 72, 71, 1, 18, Graphics::TOP | Graphics::LEFT, Game::s_leftSoftkeyAnim,
                     Game::s_leftSoftkeyDone);
    if (hasLabel(right))
        paintSoftkey(g, right, 65, 240, 172, 222, Graphics::TOP | Graphics::RIGHT, Game::s_rightSoftkeyAnim,
                     Game::s_rightSoftkeyDone);
}

void drawSoftkeys(const Ref<String>& first, const Ref<String>& second) { paintSoftkeyBar(first, second, false); }

void drawPanel(int32_t x, int32_t y, int32_t w, int32_t h) {
    Ref<Graphics> g = screen();
    setArgb(g, kOpaque);
    // The outline starts one pixel in from the left and ends two pixels short of the right. Two
    // dark lines then cross the top at y + 1 and y + 3.
    g->fillRect(x, y, w, h);
    setArgb(g, static_cast<int32_t>(0xFFEF9340u));
    g->drawRect(iadd(x, 1), y, isub(w, 3), h);
    drawLineArgb(g, static_cast<int32_t>(0xFF954002u), x, iadd(y, 1), isub(iadd(x, w), 1), iadd(y, 1));
    drawLineArgb(g, static_cast<int32_t>(0xFF400802u), x, iadd(y, 3), isub(iadd(x, w), 1), iadd(y, 3));
}

void drawFramedPanel(int32_t x, int32_t y, int32_t w, int32_t h) {
    // The panel is one row shorter than h. Pieces 23 sit at both edges and pieces 24 sit 39 pixels
    // inside them; the right-hand ones pass 1 where the left ones pass 0.
    drawPanel(x, y, w, isub(h, 1));
    Ref<Graphics> g = screen();
    Ref<FrameSheet> ui = sheet(kInterfaceSheet);
    ui->PaintFrame(g, 23, x, y, 0, 0, 0);
    ui->PaintFrame(g, 23, iadd(x, w), y, 1, 0, 0);
    ui->PaintFrame(g, 24, iadd(x, 39), y, 0, 0, 0);
    ui->PaintFrame(g, 24, isub(iadd(x, w), 39), y, 1, 0, 0);
}

void paintMenuBackdrop(bool alternateTitle) {
    // The actors show behind the menu except while the level-end investment runs.
    if (!Game::s_investAtLevelEnd) s_paintActors();
    Ref<Graphics> g = screen();
    setArgb(g, kOpaque);
    // In the port's menu mode the black area sits 12 pixels lower and is 2 pixels narrower.
    if (s_portMenuMode)
        g->fillRect(20, 32, 201, 250);
    else
        g->fillRect(19, 20, 203, 250);
    Ref<FrameSheet> ui = sheet(kInterfaceSheet);
    if (Actor::s_secondWeaponOwned) {
        // The menu counter runs a five-frame cycle: phases 0 and 1 show picture 0, phase 2 shows
        // picture 1, and phases 3 and 4 show picture 2.
        const int32_t phase = irem(Game::s_menuFrame, 5);
        const int32_t picture = phase < 2 ? 0 : (phase == 2 ? 1 : 2);
        ui->PaintAnimFrame(g, 0, picture, 120, 167, 0, 0, 0);
    } else {
        ui->PaintFrame(g, 28, 120, 167, 0, 0, 0);
    }
    ui->PaintFrame(g, alternateTitle ? 21 : 20, 92, 45, 0, 0, 0);
    drawLineArgb(g, kOrange, 20, 40, 20, 254);
    drawLineArgb(g, kOrange, 220, 40, 220, 254);
}

void paintGradientLines(int32_t x, int32_t y, int32_t length, const Arr<int32_t>& ramp) {
    Ref<Graphics> g = screen();
    // Draws one opaque line per ramp entry, each covering length + 1 pixels from x.
    for (int32_t i = 0; i < ramp->length; ++i)
        drawLineArgb(g, ramp[i] | kOpaque, x, iadd(y, i), iadd(x, length), iadd(y, i));
}

void drawFramedBar(int32_t x, int32_t y, int32_t width, int32_t fill, const Arr<int32_t>& backRamp,
                   const Arr<int32_t>& fillRamp) {
    Ref<Graphics> g = screen();
    setArgb(g, kOpaque);
    // Draws a black back over rows y + 1 to y + 9, then four frame lines that leave the corners
    // open, then the back ramp, then the fill ramp from the left.
    g->fillRect(x, iadd(y, 1), iadd(width, 1), 9);
    setArgb(g, static_cast<int32_t>(0xFF95750Du));
    const int32_t right = iadd(x, width);
    g->drawLine(x, y, right, y);
    g->drawLine(isub(x, 1), iadd(y, 1), isub(x, 1), iadd(y, 8));
    g->drawLine(iadd(right, 1), iadd(y, 1), iadd(right, 1), iadd(y, 8));
    g->drawLine(x, iadd(y, 9), right, iadd(y, 9));
    paintGradientLines(iadd(x, 1), iadd(y, 2), isub(width, 2), backRamp);
    // The fill lines are fill - 2 long. At a fill of 2 or less they would be one pixel or run
    // backwards, so they are left out.
    if (fill > 2) paintGradientLines(iadd(x, 1), iadd(y, 2), isub(fill, 2), fillRamp);
}

void paintSegmentedBar(int32_t rgbOuter, int32_t rgbInner, int32_t x, int32_t y, int32_t height, int32_t length) {
    Ref<Graphics> g = screen();
    // Draws the outer colour as a block and the inner one inset by a pixel. Outer-colour ticks
    // then follow every s_barTickSpacing pixels from x.
    setArgb(g, rgbOuter | kOpaque);
    g->fillRect(x, y, length, height);
    setArgb(g, rgbInner | kOpaque);
    g->fillRect(iadd(x, 1), iadd(y, 1), isub(length, 2), isub(height, 2));
    setArgb(g, rgbOuter | kOpaque);
    if (length > 0) {
        const int32_t spacing = Game::s_barTickSpacing;
        // With length 50 and spacing 8, last is 6, so ticks fall at x, x + 8, up to x + 48.
        const int32_t last = idiv(isub(length, 2), spacing);
        for (int32_t i = 0; i <= last; ++i) {
            const int32_t tx = iadd(x, imul(i, spacing));
            g->drawLine(tx, y, tx, isub(iadd(y, height), 1));
        }
    }
}

void paintRings(int32_t count, int32_t x, int32_t y, int32_t w, int32_t h) {
    Ref<Graphics> g = screen();
    for (int32_t i = 0; i < count; ++i) {
        // Each ring is one pixel larger on every side than the one before, and two rings share a
        // colour. So s_ringColors needs (count + 1) / 2 entries.
        setArgb(g, Game::s_ringColors[i / 2] | kOpaque);
        g->drawArc(isub(x, i), isub(y, i), iadd(w, imul(2, i)), iadd(h, imul(2, i)), 0, 360);
    }
}

void paintBoxOutline(int32_t x, int32_t y, int32_t w, int32_t h, bool filled, int32_t lineRgb, int32_t fillRgb) {
    Ref<Graphics> g = screen();
    if (filled) {
        // Only the RGB bits are used; alpha is forced to opaque.
        setArgb(g, (fillRgb & 0xFFFFFF) | kOpaque);
        g->fillRect(x, y, iadd(w, 1), iadd(h, 2));
    }
    setArgb(g, (lineRgb & 0xFFFFFF) | kOpaque);
    // The lines lie outside the box and leave its corner pixels open. The top is at y, the bottom
    // at y + h + 2, and the sides at x - 1 and x + w + 1.
    const int32_t right = iadd(x, w);
    g->drawLine(x, y, right, y);
    g->drawLine(isub(x, 1), iadd(y, 1), isub(x, 1), iadd(y, iadd(h, 1)));
    g->drawLine(x, iadd(y, iadd(h, 2)), right, iadd(y, iadd(h, 2)));
    g->drawLine(iadd(right, 1), iadd(y, 1), iadd(right, 1), iadd(y, iadd(h, 1)));
}

int32_t paintNumber(int32_t value, int32_t x, int32_t y, bool leftAligned) {
    Ref<String> digits = String::valueOf(value);
    const int32_t n = digits->length();
    const int32_t width = imul(6, n);
    // A right-aligned number ends at x, so 120 is 18 pixels wide and starts at x - 18. The width
    // is returned either way.
    int32_t cx = leftAligned ? x : isub(x, width);
    Ref<Graphics> g = screen();
    Ref<FrameSheet> ui = sheet(kInterfaceSheet);
    for (int32_t i = 0; i < n; ++i) {
        // Frames follow the character codes: '0' (48) is frame 2 and '9' is frame 11.
        ui->PaintFrame(g, static_cast<int32_t>(digits->charAt(i)) - 46, cx, y, 0, 0, 0);
        cx = iadd(cx, 6);
    }
    return width;
}

void paintChain(int32_t x, int32_t y, int32_t yEnd, int32_t angle, bool allLinks, int32_t firstHookY) {
    // These are the cosine and sine from the table. Positions are kept in 1/256 pixels, and each
    // step is 6 times a table value in those units.
    const int32_t c = tableSine(isub(90, angle));
    const int32_t s = tableSine(angle);
    const int32_t stepX = imul(6, c);
    const int32_t stepY = imul(6, s);
    int32_t fx = shl(x, 8);
    int32_t fy = shl(y, 8);
    const int32_t end = shl(yEnd, 8);
    const int32_t hookY = shl(firstHookY, 8);
    bool hookDrawn = false;
    Ref<Graphics> g = screen();
    while (fy < end) {
        const int32_t px = shr(fx, 8);
        const int32_t py = shr(fy, 8);
        int32_t moveY = stepY;
        // When allLinks is false, the first step at or below firstHookY draws the animated hook
        // instead of a link, at most once. That step moves one unit further down, and links resume
        // after it.
        if (allLinks || fy < hookY || hookDrawn) {
            drawLineArgb(g, static_cast<int32_t>(0xFFFFFFFFu), px, py, px, py + 4);
            drawLineArgb(g, static_cast<int32_t>(0xFFC6C6C6u), px - 2, py + 2, px - 2, py + 6);
            g->drawLine(px + 1, py + 2, px + 1, py + 6);
            drawLineArgb(g, static_cast<int32_t>(0xFF747474u), px - 1, py, px - 1, py + 4);
            drawLineArgb(g, static_cast<int32_t>(0xFF646464u), px - 3, py + 2, px - 3, py + 6);
            g->drawLine(px + 2, py + 2, px + 2, py + 6);
        } else {
            hookDrawn = true;
            // Over a 14-frame cycle the hook holds picture 0 for phases 0 to 9, then shows
            // pictures 1 to 4.
            const int32_t phase = irem(Game::stateFrame, 14);
            const int32_t picture = phase > 9 ? phase - 9 : 0;
            sheet(kChainHookSheet)->PaintAnimFrame(g, 14, picture, px, py + 3, 0, 0, 0);
            moveY = iadd(stepY, 1);
        }
        // A chain that does not move down would never reach its end.
        if (moveY <= 0) break;
        fx = iadd(fx, stepX);
        fy = iadd(fy, moveY);
    }
}

void paintUpgradeBox(const Ref<String>& name, int32_t level, int32_t value, int32_t max, int32_t x, int32_t y,
                     int32_t width, const Arr<int32_t>& backRamp, const Arr<int32_t>& fillRamp) {
    Ref<Graphics> g = screen();
    Ref<FrameSheet> f = font();
    f->currentPalette = 5;
    Ref<String> levelWord = getText(0, 84);
    Ref<String> label = concat(name, u" ", levelWord, iadd(level, 1));
    f->DrawString(g, label, isub(x, 1), isub(y, 14), Graphics::TOP | Graphics::LEFT);
    // The numbers read value, separator, max, aligned to end at x + width. The separator frame
    // sits 6 pixels left of max, and value ends at the separator.
    const int32_t w1 = paintNumber(max, iadd(x, width), isub(y, 12), false);
    const int32_t sepX = isub(isub(iadd(x, width), w1), 6);
    sheet(kInterfaceSheet)->PaintFrame(g, 22, sepX, isub(y, 12), 0, 0, 0);
    paintNumber(value, sepX, isub(y, 12), false);
    // The fill is value's share of the width: value 3 of max 10 in 100 pixels fills 30.
    drawFramedBar(x, y, width, idiv(imul(value, width), max), backRamp, fillRamp);
}

void paintLoadingBar(int32_t done, int32_t total) {
    // When 3 of 4 are done, the bar fills 90 of 120 pixels and reads 75%.
    const int32_t fill = idiv(imul(done, 120), total);
    drawFramedBar(60, 280, 120, fill, Game::s_barColors, Game::s_loadingBarColors);
    Ref<FrameSheet> f = Game::s_font;
    // The percentage waits for the font to load; the bar needs only the screen and the ramps.
    if (f) {
        Ref<String> percent = concat(idiv(imul(done, 100), total), u"%");
        f->DrawString(screen(), percent, 120, 295, kAnchorTopCentre);
    }
}

void setScreenClip(int32_t x, int32_t y, int32_t w, int32_t h) { screen()->setClip(x, y, w, h); }

void drawImageOnScreen(const Ref<Image>& image, int32_t x, int32_t y, int32_t anchor) {
    screen()->drawImage(image, x, y, anchor);
}

}  // namespace dkv
