// The speaker and top dialogs on the generated data set's font, interface
// sheet and texts: paging and closing by the select keys, the opening
// frames, the pause menu, the investment prompt; showMessage's texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/game_input.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_statics.h"
#include "game/world/dialog_boxes.h"
#include "game/world/scene_steps.h"
#include "game/world/resource_pack.h"
#include "game/world/text_banks.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "sprites/frame_sheet.h"
#include "tests/support/fake_host.h"
#include "tests/support/java_test_helpers.h"

namespace dkv::test {
namespace {

// Loads text bank 0, the font from pack /1 and sheets 33 and 42 from pack /2, closing each pack
// before the next opens, and paints onto a 240×320 image. The tests are skipped when the generated
// data is missing.
class DialogBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(DKV_SAMPLE_DATA_DIR) / "20"))
            GTEST_SKIP() << "generated sample data missing";
        resetFakeHost();
        fakeHost().resourceDir = DKV_SAMPLE_DATA_DIR;
        initGameStatics();
        initActorStatics();
        initFrameSheetStatics();
        resetPackState();
        s_logicalWidth = 240;
        // Leaves room for 52 sheets, although only the ones this fixture loads are filled in.
        Game::s_frameSheets = newArray<Ref<FrameSheet>>(52);
        loadTextBank(0);
        openPack(u"/1"_js);
        Game::s_font = loadFrameSheet(0);
        closePack();
        openPack(u"/2"_js);
        for (int32_t n : {33, 42}) Game::s_frameSheets[n] = loadFrameSheet(n);
        closePack();
        image_ = Image::createImage(240, 320);
        Game::graphics = image_->getGraphics();
        Game::state = GS_PLAYING;
        Game::dialogText = u"Some words"_js;
        Actor::s_pointsShown = 0;
    }
    void TearDown() override {
        Game::graphics = nullptr;
        resetPackState();
        resetFakeHost();
    }
    // Sets fire as both newly pressed and held; the paging tests check that a dialog which
    // consumes the key clears both masks.
    static void pressSelect() {
        Game::s_keysPressed = GameKey::kFire;
        Game::s_keysHeld = GameKey::kFire;
    }
    // Reads one pixel back as unsigned ARGB, so it can be compared with literals such as
    // 0xFF000000u.
    uint32_t pixel(int32_t x, int32_t y) {
        Arr<int32_t> rgb = newIntArray(1);
        image_->getRGB(rgb, 0, 1, x, y, 1, 1);
        return static_cast<uint32_t>(rgb[0]);
    }
    Ref<Image> image_;
};

// Wrapped lines -> confirms until the box closes (speaker: 2 lines a page,
// top: 3), and the first line of the last page.
struct PagingCase {
    // Starting line count, confirms needed until the box closes, and the first line of the last
    // page shown.
    int32_t lines, confirms, lastFirstLine;
};

// Two lines a page: 5 lines show pages starting at 0, 2 and 4, so three confirms. Frame 0 already
// accepts the key; the cap of 10 stops the loop if the box never closes.
TEST_F(DialogBoxes, SpeakerDialogPagesTwoLinesAndClosesFromItsFirstFrame) {
    for (const PagingCase c : {PagingCase{1, 1, 0}, PagingCase{2, 1, 0}, PagingCase{3, 2, 2}, PagingCase{4, 2, 2},
                               PagingCase{5, 3, 4}}) {
        Game::dialogText = u"Some words"_js;
        Game::modalActive = true;
        Game::s_modalType = 5;
        Game::s_dialogFrame = 0;
        Game::s_dialogFirstLine = 0;
        Game::s_dialogLinesLeft = c.lines;
        int32_t confirms = 0;
        while (Game::dialogText && confirms < 10) {
            pressSelect();
            paintSpeakerDialog();
            ++confirms;
        }
        EXPECT_EQ(confirms, c.confirms) << c.lines;
        EXPECT_EQ(Game::s_dialogFirstLine, c.lastFirstLine) << c.lines;
        EXPECT_FALSE(Game::modalActive) << c.lines;
        EXPECT_EQ(Game::s_keysPressed, 0);
        EXPECT_EQ(Game::s_keysHeld, 0);
    }
}

// In the pause menu the fire key is neither consumed nor acted on, yet the opening animation still
// advances to frame 1.
TEST_F(DialogBoxes, SpeakerDialogInThePauseMenuIgnoresKeys) {
    Game::modalActive = true;
    Game::s_modalType = 5;
    Game::s_dialogLinesLeft = 2;
    Game::state = GS_PAUSE_MENU;
    pressSelect();
    paintSpeakerDialog();
    EXPECT_TRUE(Game::dialogText);
    EXPECT_TRUE(Game::modalActive);
    EXPECT_EQ(Game::s_dialogFrame, 1);
}

TEST_F(DialogBoxes, SpeakerDialogGrowsFromItsAnchor) {
    // The white background makes any pixel the dialog did not touch read white.
    Game::graphics->setColor(static_cast<int32_t>(0xFFFFFFFFu));
    Game::graphics->fillRect(0, 0, 240, 320);
    Game::s_dialogAnchorX = 20;
    Game::s_dialogAnchorY = 200;
    Game::s_dialogFrame = 2;
    paintSpeakerDialog();
    // n = 2: x = (120 - 20) * 2 / 5 + 20 - 48 = 12, y = (35 - 200) * 2 / 5 + 200 - 14 = 120, 96 x 28.
    EXPECT_EQ(pixel(11, 130), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(12, 130), 0xFF000000u);     // the panel's dark fill
    EXPECT_EQ(pixel(13, 130), 0xFFEF9340u);     // its frame line one pixel in
    EXPECT_EQ(pixel(12 + 96 - 2, 130), 0xFFEF9340u);
    EXPECT_EQ(pixel(12 + 96 - 1, 130), 0xFF000000u);
    EXPECT_EQ(pixel(12 + 96, 130), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(50, 119), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(50, 120 + 28), 0xFFEF9340u);  // the frame's bottom line
    EXPECT_EQ(pixel(50, 120 + 29), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(50, 5), 0xFFFFFFFFu);  // nothing at the final place yet
}

// Beam frames 0..8 draw the growing panel and ignore fire; from frame 9, each confirm pages three
// lines, so 7 lines need pages at 0, 3 and 6.
TEST_F(DialogBoxes, TopDialogPagesThreeLinesAfterNineOpeningFrames) {
    for (const PagingCase c : {PagingCase{3, 1, 0}, PagingCase{4, 2, 3}, PagingCase{6, 2, 3}, PagingCase{7, 3, 6}}) {
        Game::dialogText = u"Some words"_js;
        Game::s_dialogFirstLine = 0;
        Game::s_dialogLinesLeft = c.lines;
        for (int32_t n = 0; n <= 8; ++n) {  // the growing panel takes no keys
            Game::s_beamFrame = n;
            pressSelect();
            paintTopDialog(0);
        }
        ASSERT_TRUE(Game::dialogText);
        ASSERT_EQ(Game::s_dialogFirstLine, 0);
        Game::s_beamFrame = 9;
        int32_t confirms = 0;
        while (Game::dialogText && confirms < 10) {
            pressSelect();
            paintTopDialog(0);
            ++confirms;
        }
        EXPECT_EQ(confirms, c.confirms) << c.lines;
        EXPECT_EQ(Game::s_dialogFirstLine, c.lastFirstLine) << c.lines;
        EXPECT_EQ(Game::s_keysPressed, 0);
    }
}

TEST_F(DialogBoxes, InvestmentPromptStaysOnItsLastPageWithoutSoftkeyLabels) {
    Game::s_dialogLinesLeft = 2;
    Game::s_beamFrame = 20;
    // With s_pointsShown at 2, fire on the last page leaves the prompt open and no softkey strip
    // is drawn; at 0 the same press closes the box and the strip appears.
    for (const int32_t stage : {2, 0}) {
        Game::graphics->setColor(static_cast<int32_t>(0xFFFFFFFFu));
        Game::graphics->fillRect(0, 0, 240, 320);
        Game::dialogText = u"Some words"_js;
        Actor::s_pointsShown = stage;
        pressSelect();
        paintTopDialog(0);
        EXPECT_EQ(!Game::dialogText, stage != 2) << stage;
        int32_t painted = 0;  // the softkey strip at the bottom
        for (int32_t y = 300; y < 320; ++y)
            for (int32_t x = 0; x < 240; ++x)
                if (pixel(x, y) != 0xFFFFFFFFu) ++painted;
        EXPECT_EQ(painted == 0, stage == 2) << stage;
    }
}

// Texts 64..66 get a space and text 67 appended and open modal type 14. Text 56 with the flag
// false gets neither; every call resets the first line to 0.
TEST_F(DialogBoxes, ShowMessageAddsTheClosingTextToTexts64To66) {
    const std::u16string text67 = getText(0, 67)->text();
    for (const int32_t text : {56, 64, 65, 66}) {
        Game::modalActive = false;
        Game::s_dialogFirstLine = 5;
        Actor::showMessage(0, text, text != 56);
        std::u16string expected = getText(0, text)->text();
        if (text != 56) expected += u" " + text67;
        EXPECT_EQ(Game::dialogText->text(), expected) << text;
        EXPECT_EQ(Game::s_dialogFirstLine, 0);
        EXPECT_EQ(Game::modalActive, text != 56) << text;
        if (text != 56) {
            EXPECT_EQ(Game::s_modalType, 14);
        }
    }
}

// The scene's top-dialog step: the first points message is followed by the
// investment prompt (text 57), which the right softkey leaves for the menu.
TEST_F(DialogBoxes, FirstPointsMessageLeadsToTheInvestmentPrompt) {
    Game::player = make<Actor>();
    // Slot 16 borrows sheet 33, so the overlay step has a loaded sheet in that slot.
    Game::s_frameSheets[16] = Game::s_frameSheets[33];
    Actor::s_pointsShown = 1;
    Game::modalActive = true;
    Game::s_modalType = 14;
    Game::dialogText = nullptr;  // the points message was confirmed
    // With the points message gone and s_pointsShown at 1, the step moves to stage 2 and opens
    // text 57 in the same modal.
    paintSceneOverlays();
    EXPECT_TRUE(Game::modalActive);
    EXPECT_EQ(Game::s_modalType, 14);
    EXPECT_EQ(Actor::s_pointsShown, 2);
    ASSERT_TRUE(Game::dialogText);
    EXPECT_EQ(Game::dialogText->text(), getText(0, 57)->text());

    Game::s_beamFrame = 20;
    Game::s_dialogLinesLeft = 1;
    pressSelect();  // confirming the last page does nothing here
    paintSceneOverlays();
    EXPECT_TRUE(Game::dialogText);
    // Only the right softkey leaves the prompt: it closes the modal, resets the points stage to 0
    // and switches to the invest menu.
    Game::s_keysPressed = GameKey::kRightSoftkey;
    paintSceneOverlays();
    EXPECT_FALSE(Game::dialogText);
    EXPECT_FALSE(Game::modalActive);
    EXPECT_EQ(Actor::s_pointsShown, 0);
    EXPECT_EQ(Game::state, GS_INVEST_MENU);
    // Clears the player so no later test picks up this actor.
    Game::player = nullptr;
}

}  // namespace
}  // namespace dkv::test
