// The OPTIONS screen over the fake host's options: the page list, pages,
// scrolling and its marks, changes forwarded to the host, the capture that
// holds the keys, and the way back to the menu that opened it. Pixels are
// read from the frame; the font's ink colours are those of the generated
// sample font (palette 0 white, 2 orange, 5 pale gold, each channel cut to
// five bits).
#include <string>
#include <vector>

#include "game/flow/options_menu.h"
#include "tests/menus/menu_fixture.h"

namespace dkv::test {
namespace {

constexpr uint32_t kWhiteInk = 0xF8F8F8;
constexpr uint32_t kSelectedInk = 0xF8C840;
constexpr uint32_t kRowInk = 0xF8E8B0;

// Pixels of one colour in the frame's box [x0, x1) x [y0, y1).
int countColour(int x0, int y0, int x1, int y1, uint32_t rgb) {
    const FrameView f = currentFrame();
    int n = 0;
    for (int y = y0; y < y1 && y < f.height; ++y) {
        for (int x = x0; x < x1 && x < f.width; ++x) {
            if ((f.pixels[static_cast<size_t>(y) * static_cast<size_t>(f.width) + static_cast<size_t>(x)] &
                 0xFFFFFFu) == rgb)
                ++n;
        }
    }
    return n;
}

// The text band of visible row i (font height 11).
int rowInk(int i, uint32_t rgb) { return countColour(8, 44 + 19 * i, 232, 44 + 19 * i + 11, rgb); }
bool upperMark() { return countColour(110, 32, 130, 43, kWhiteInk) > 0; }
bool lowerMark() { return countColour(110, 272, 130, 283, kWhiteInk) > 0; }

class OptionsScreen : public MenuGame {
protected:
    void SetUp() override {
        MenuGame::SetUp();
        if (IsSkipped()) return;
        auto& pages = fakeHost().options;
        pages[0] = {OptionItem{"WIDTH", {"AUTO 568", "240", "427"}, 0}, OptionItem{"FULLSCREEN", {"OFF", "ON"}, 0}};
        for (int i = 0; i < 13; ++i) pages[2].push_back(OptionItem{"KEY" + std::to_string(i), {"W"}, 0});
        bootToMenu(true);
        // New game -> (6) -> OPTIONS, then select.
        tap(kKeyRight);
        tap(kKeyRight);
        ASSERT_EQ(currentItem(), MenuItem::kOptions);
        selectionBefore = Game::s_menuSelection;
        select();
        ASSERT_EQ(Game::state, GS_OPTIONS);
    }
    void openPage(int page) {
        for (int i = 0; i < page; ++i) tap(kKeyDown);
        tap(kKeyFire);
        ASSERT_EQ(s_optionsPage, page);
        ticks(1);  // the page's first frame
    }
    int32_t selectionBefore = 0;
};

TEST_F(OptionsScreen, PageListPagesAndTheWayBack) {
    EXPECT_EQ(s_optionsPage, -1);
    EXPECT_EQ(s_optionsReturnState, GS_MAIN_MENU);
    // Four page names, the first selected, no scroll marks.
    EXPECT_GT(rowInk(0, kSelectedInk), 0);
    EXPECT_EQ(rowInk(0, kRowInk), 0);
    for (int i = 1; i < 4; ++i) EXPECT_GT(rowInk(i, kRowInk), 0) << i;
    EXPECT_EQ(rowInk(4, kRowInk), 0);
    EXPECT_FALSE(upperMark());
    EXPECT_FALSE(lowerMark());

    tap(kKeyUp);  // wraps to the last page
    EXPECT_EQ(s_optionsRow, 3);
    tap(digitKey(8));
    EXPECT_EQ(s_optionsRow, 0);
    tap(kKeyDown);
    tap(kKeyDown);
    tap(digitKey(6));  // right / 6 opens the page too
    EXPECT_EQ(s_optionsPage, 2);
    EXPECT_EQ(s_optionsRow, 0);
    EXPECT_EQ(s_optionsPageRow, 2);
    tap(kKeyDown);

    // The right softkey on a page: back to the list, that page selected.
    tap(kKeyRightSoftkey);
    EXPECT_EQ(s_optionsPage, -1);
    EXPECT_EQ(s_optionsRow, 2);
    EXPECT_EQ(s_optionsScroll, 0);
    EXPECT_EQ(fakeHost().closeOptionsCount, 0);

    // On the list: the settings are kept and the menu comes back as it was.
    fakeHost().closeOptionsResult = false;  // a failed write changes nothing here
    tap(kKeyRightSoftkey);
    EXPECT_EQ(fakeHost().closeOptionsCount, 1);
    EXPECT_EQ(Game::state, GS_MAIN_MENU);
    EXPECT_EQ(Game::s_menuSelection, selectionBefore);
    EXPECT_EQ(currentItem(), MenuItem::kOptions);
}

// Back from OPTIONS, the main menu looks as it did before: the OPTIONS
// frame, which the menu's picture does not cover, is gone.
TEST_F(MenuGame, LeavingOptionsLeavesNoFrameBehind) {
    bootToMenu(true);
    tap(kKeyRight);
    tap(kKeyRight);
    ASSERT_EQ(currentItem(), MenuItem::kOptions);
    ticks(2);
    const FrameView before = currentFrame();
    const std::vector<uint32_t> menu(before.pixels, before.pixels + size_t(before.width) * size_t(before.height));
    select();
    ASSERT_EQ(Game::state, GS_OPTIONS);
    tap(kKeyRightSoftkey);
    ASSERT_EQ(Game::state, GS_MAIN_MENU);
    ticks(2);
    const FrameView after = currentFrame();
    ASSERT_EQ(size_t(after.width) * size_t(after.height), menu.size());
    int differing = 0;
    for (size_t i = 0; i < menu.size(); ++i) differing += after.pixels[i] != menu[i] ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST_F(OptionsScreen, ThirteenItemsScrollWithMarks) {
    openPage(2);
    // Rows 0 to 11 and the lower mark.
    EXPECT_GT(rowInk(0, kSelectedInk), 0);
    EXPECT_GT(rowInk(11, kRowInk), 0);
    EXPECT_FALSE(upperMark());
    EXPECT_TRUE(lowerMark());

    tap(kKeyUp);  // row 0 wraps to the last item; the next frame scrolls by one
    EXPECT_EQ(s_optionsRow, 12);
    ticks(1);
    EXPECT_EQ(s_optionsScroll, 1);
    EXPECT_TRUE(upperMark());
    EXPECT_FALSE(lowerMark());
    EXPECT_GT(rowInk(11, kSelectedInk), 0);  // item 12 in the last visible row
    EXPECT_EQ(rowInk(0, kSelectedInk), 0);

    tap(kKeyDown);  // and back to the first
    ticks(1);
    EXPECT_EQ(s_optionsRow, 0);
    EXPECT_EQ(s_optionsScroll, 0);
}

TEST_F(OptionsScreen, LeftRightAndSelectChangeTheItem) {
    openPage(0);
    tap(kKeyRight);
    tap(digitKey(4));
    tap(kKeyDown);
    tap(kKeyFire);
    tap(kKeyLeftSoftkey);  // select includes the left softkey
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {0, -1}, {1, 0}, {1, 0}};
    ASSERT_EQ(fakeHost().optionChanges.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fakeHost().optionChanges[i].page, 0);
        EXPECT_EQ(fakeHost().optionChanges[i].item, expected[i].first) << i;
        EXPECT_EQ(fakeHost().optionChanges[i].direction, expected[i].second) << i;
    }
    EXPECT_EQ(Game::state, GS_OPTIONS);
}

TEST_F(OptionsScreen, ItemsOutOfRangeAndEmptyPages) {
    openPage(0);
    tap(kKeyDown);
    EXPECT_EQ(s_optionsRow, 1);
    // The host drops an item: the selection moves onto the last one.
    fakeHost().options[0].pop_back();
    ticks(1);
    EXPECT_EQ(s_optionsRow, 0);
    tap(kKeyRightSoftkey);
    // A page without items: nothing to move or change, the way back works.
    openPage(1);
    tap(kKeyDown);
    tap(kKeyFire);
    EXPECT_EQ(s_optionsRow, 0);
    EXPECT_TRUE(fakeHost().optionChanges.empty());
    EXPECT_EQ(rowInk(0, kRowInk) + rowInk(0, kSelectedInk), 0);
    tap(kKeyRightSoftkey);
    EXPECT_EQ(s_optionsPage, -1);
    EXPECT_EQ(s_optionsRow, 1);
}

TEST_F(OptionsScreen, CaptureHidesTheSoftkeysAndHoldsTheKeys) {
    openPage(2);
    // Softkey labels at (18, 305) and right-aligned at (222, 305).
    EXPECT_GT(countColour(18, 305, 70, 316, kWhiteInk), 0);
    EXPECT_GT(countColour(170, 305, 222, 316, kWhiteInk), 0);

    fakeHost().keyCapturePending = true;
    tap(kKeyDown);
    tap(kKeyRightSoftkey);
    tap(kKeyFire);
    EXPECT_EQ(s_optionsRow, 0);
    EXPECT_EQ(s_optionsPage, 2);
    EXPECT_TRUE(fakeHost().optionChanges.empty());
    EXPECT_EQ(countColour(0, 300, 240, 320, kWhiteInk), 0);
    // The keys of the capture never reach the game.
    gameKeyPressed(kKeyDown);
    tickGame();
    EXPECT_EQ(Game::s_keysPressed | Game::s_keysHeld | Game::s_pendingPresses, 0);
    gameKeyReleased(kKeyDown);

    fakeHost().keyCapturePending = false;
    ticks(1);
    tap(kKeyDown);
    EXPECT_EQ(s_optionsRow, 1);
}

}  // namespace
}  // namespace dkv::test
