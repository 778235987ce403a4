// The OPTIONS screen: the page list, one page's rows of label and value, the
// keys that move, change and leave, and the wrappers over the host's options
// services (the host owns the settings, their texts and the key capture).
#include "game/flow/options_menu.h"

#include "game/flow/game_input.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/flow/ui_primitives.h"
#include "game/world/text_banks.h"
#include "runtime/host_services.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "sprites/frame_sheet.h"

namespace dkv {

// Set to GS_OPTIONS by initOptionsMenu.
int32_t s_optionsStateId = 0;
Ref<String> s_optionsTitle;
Arr<Ref<String>> s_optionsTabs;
int32_t s_optionsVisibleRows = 0;
int32_t s_optionsRowHeight = 0;
// kPageList (-1) while the page list shows; otherwise the host page index 0..3, which also indexes
// s_optionsTabs.
int32_t s_optionsPage = 0;
int32_t s_optionsRow = 0;
// The page-list row to return to when a page is left.
int32_t s_optionsPageRow = 0;
// Index of the first row shown.
int32_t s_optionsScroll = 0;
// The state that opened the screen; the right softkey on the page list goes back to it.
int32_t s_optionsReturnState = 0;

namespace {

using namespace screens;

constexpr int32_t kPageList = -1;
constexpr int32_t kPageCount = 4;
// Rows sit at 44 + 19 * k, so with 12 visible rows the last one is at 253, above the lower "+" at
// 272.
constexpr int32_t kFirstRowY = 44;
constexpr int32_t kTopCentre = Graphics::HCENTER | Graphics::TOP;   // 17
constexpr int32_t kTopLeft = Graphics::LEFT | Graphics::TOP;        // 20
constexpr int32_t kTopRight = Graphics::RIGHT | Graphics::TOP;      // 24
constexpr int32_t kSelectedPalette = 2;
constexpr int32_t kRowPalette = 5;
constexpr int32_t kTitlePalette = 0;

bool onPageList() { return s_optionsPage == kPageList; }

int32_t rowCount() { return onPageList() ? kPageCount : optionCount(s_optionsPage); }

// Keeps the selected row on an existing item and inside the visible rows.
void clampSelection(int32_t n) {
    // The host's item count can change between frames, so the row is pulled back: row 5 of 3 items
    // becomes 2, and any row on an empty page becomes 0.
    if (s_optionsRow >= n) s_optionsRow = n < 1 ? 0 : n - 1;
    if (s_optionsRow < s_optionsScroll) s_optionsScroll = s_optionsRow;
    // Scrolls so the row becomes the last visible one: row 14 with 12 visible rows gives scroll 3,
    // showing rows 3..14.
    if (s_optionsRow >= iadd(s_optionsScroll, s_optionsVisibleRows))
        s_optionsScroll = iadd(isub(s_optionsRow, s_optionsVisibleRows), 1);
}

void paintRows(const Ref<Graphics>& g, const Ref<FrameSheet>& f, int32_t n) {
    const int32_t end = iadd(s_optionsScroll, s_optionsVisibleRows);
    // Paints only the rows from scroll up to 12 past it that also lie below n.
    for (int32_t r = s_optionsScroll; r < n && r < end; ++r) {
        const int32_t y = iadd(kFirstRowY, imul(s_optionsRowHeight, isub(r, s_optionsScroll)));
        f->currentPalette = r == s_optionsRow ? kSelectedPalette : kRowPalette;
        if (onPageList()) {
            f->DrawString(g, s_optionsTabs[r], 120, y, kTopCentre);
        } else {
            f->DrawString(g, optionLabel(s_optionsPage, r), 16, y, kTopLeft);
            f->DrawString(g, optionValue(s_optionsPage, r), 224, y, kTopRight);
        }
    }
}

void paintScrollMarks(const Ref<Graphics>& g, const Ref<FrameSheet>& f, int32_t n) {
    f->currentPalette = kTitlePalette;
    // A "+" goes above when rows are scrolled off the top, and below when rows remain past the
    // last visible one.
    if (s_optionsScroll > 0) f->DrawString(g, u"+"_js, 120, 32, kTopCentre);
    if (n > iadd(s_optionsScroll, s_optionsVisibleRows)) f->DrawString(g, u"+"_js, 120, 272, kTopCentre);
}

void backToPageList() {
    s_optionsPage = kPageList;
    // Selects again the page-list row of the page just left.
    s_optionsRow = s_optionsPageRow;
    s_optionsScroll = 0;
}

void openPage(int32_t page) {
    s_optionsPageRow = page;
    s_optionsPage = page;
    s_optionsRow = 0;
    s_optionsScroll = 0;
}

// The newly pressed keys of this frame (none reach here during a capture).
void handleKeys(int32_t n) {
    // Up and down wrap and end the frame's key handling: going up from row 0 of 4 gives (0 - 1 +
    // 4) % 4 = 3.
    if (n > 0) {
        if (isKeyPressed(GameKey::kUpAny)) {
            s_optionsRow = irem(iadd(isub(s_optionsRow, 1), n), n);
            return;
        }
        if (isKeyPressed(GameKey::kDownAny)) {
            s_optionsRow = irem(iadd(s_optionsRow, 1), n);
            return;
        }
    }
    // The right softkey leaves one level. From a page it goes back to the page list; from the page
    // list it leaves the screen after the host closes its options, setting the state directly
    // without entry actions.
    if (isKeyPressed(GameKey::kRightSoftkey)) {
        if (onPageList()) {
            applyOptions();
            Game::state = s_optionsReturnState;
        } else {
            backToPageList();
        }
        return;
    }
    if (onPageList()) {
        if (isKeyPressed(GameKey::kSelectAny) || isKeyPressed(GameKey::kRightAny)) openPage(s_optionsRow);
        return;
    }
    // A page without items reacts only to the right softkey.
    if (n <= 0) return;
    if (isKeyPressed(GameKey::kLeftAny)) {
        changeOption(s_optionsPage, s_optionsRow, -1);
    } else if (isKeyPressed(GameKey::kRightAny)) {
        changeOption(s_optionsPage, s_optionsRow, 1);
    } else if (isKeyPressed(GameKey::kSelectAny)) {
        changeOption(s_optionsPage, s_optionsRow, 0);
    }
}

}  // namespace

bool isKeyCapturePending() { return hostIsKeyCapturePending(); }

void changeOption(int32_t page, int32_t item, int32_t direction) { hostChangeOption(page, item, direction); }

int32_t optionCount(int32_t page) { return hostOptionCount(page); }

Ref<String> optionLabel(int32_t page, int32_t item) { return String::fromLatin1(hostOptionLabel(page, item)); }

Ref<String> optionValue(int32_t page, int32_t item) { return String::fromLatin1(hostOptionValue(page, item)); }

void applyOptions() { hostCloseOptions(); }

void initOptionsMenu() {
    s_optionsStateId = GS_OPTIONS;
    s_optionsTitle = u"OPTIONS"_js;
    s_optionsTabs = newStringArray(kPageCount);
    s_optionsTabs[0] = u"DISPLAY"_js;
    s_optionsTabs[1] = u"AUDIO"_js;
    s_optionsTabs[2] = u"KEYBOARD"_js;
    s_optionsTabs[3] = u"GAMEPAD"_js;
    s_optionsVisibleRows = 12;
    s_optionsRowHeight = 19;
    s_optionsPage = kPageList;
    s_optionsRow = 0;
    s_optionsPageRow = 0;
    s_optionsScroll = 0;
    s_optionsReturnState = 0;
}

void openOptionsMenu() {
    // Saved before the state changes, so leaving returns to the state whose menu chose OPTIONS.
    s_optionsReturnState = Game::state;
    s_optionsRow = 0;
    s_optionsPageRow = 0;
    s_optionsScroll = 0;
    s_optionsPage = kPageList;
    Game::state = GS_OPTIONS;
    clearKeys();
}

void updateOptionsMenu() {
    Ref<Graphics> g = screen();
    g->setClip(0, 0, 240, 320);
    g->setColor(0);
    g->fillRect(0, 0, 240, 320);
    drawFramedPanel(4, 6, 232, 286);

    Ref<FrameSheet> f = font();
    f->currentPalette = kTitlePalette;
    Ref<String> title = s_optionsTitle;
    // The page list shows the OPTIONS title, and a page shows its tab name.
    if (!onPageList()) title = s_optionsTabs[s_optionsPage];
    f->DrawString(g, title, 120, 16, kTopCentre);

    const int32_t n = rowCount();
    // Clamped before painting, so the rows and the scroll marks use the corrected row and scroll.
    clampSelection(n);
    paintRows(g, f, n);
    paintScrollMarks(g, f, n);

    const bool capturing = isKeyCapturePending();
    // While the host captures a key, the softkey labels are blank and no key is handled.
    if (capturing) {
        drawSoftkeys(u""_js, u""_js);
    } else {
        drawSoftkeys(getText(0, 18), getText(0, 21));
        handleKeys(n);
    }
    // Keys that come while the host captures one are dropped, and so is the
    // key that leaves the screen. Clearing the masks on every frame would
    // also drop the presses waiting for the next frame, and the screen would
    // never see a key.
    if (capturing || isKeyCapturePending() || Game::state != GS_OPTIONS) clearKeys();
}

}  // namespace dkv
