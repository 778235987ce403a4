// The boot from the logo to the title through the bridge, on the generated
// sample data: timing, loading bar, pictures and texts, sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/boot_loader.h"
#include "game/flow/bridge.h"
#include "game/flow/fixed_texts.h"
#include "game/flow/game_states.h"
#include "game/flow/ui_primitives.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/midp/player.h"
#include "sprites/frame_sheet.h"
#include "tests/boot/boot_fixture.h"

namespace dkv {
namespace {

using test::fakeHost;

constexpr int32_t kLeftSoftkey = -6;
constexpr int32_t kRightSoftkey = -7;

class Boot : public test::BootDataTest {
protected:
    void SetUp() override {
        test::BootDataTest::SetUp();
        if (IsSkipped()) return;
        resetBridge();
        resetFixedTextLog();
        applyDisplayConfig(DisplayConfig{240, false, false});
        startGame(7, true);
    }
    void TearDown() override {
        resetBridge();
        test::resetPackState();
    }

    // Runs ticks until `count` ticks have run since the start.
    void tickTo(int32_t count) {
        while (ticks_ < count) {
            tickGame();
            ++ticks_;
            states_.push_back(Game::state);
        }
    }
    uint32_t pixel(int32_t x, int32_t y) {
        FrameView f = currentFrame();
        return f.pixels[static_cast<size_t>(y) * static_cast<size_t>(f.width) + static_cast<size_t>(x)];
    }
    // Rows [y0, y1) of the frame equal those of `ref`.
    ::testing::AssertionResult rowsMatch(const Ref<Image>& ref, int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < 240; ++x)
                if (pixel(x, y) != ref->row(y)[x])
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") " << std::hex
                                                         << pixel(x, y) << " != " << ref->row(y)[x];
        return ::testing::AssertionSuccess();
    }
    // A screen of `background` with `text` in the game font, palette 0.
    Ref<Image> textReference(uint32_t background, const Ref<String>& text, int32_t x, int32_t y, int32_t anchor) {
        Ref<Image> img = Image::createImage(240, 320);
        Ref<Graphics> g = img->getGraphics();
        g->color = background;
        g->fillRect(0, 0, 240, 320);
        Ref<FrameSheet> font = Game::s_font;
        font->currentPalette = 0;
        font->DrawString(g, text, x, y, anchor);
        return img;
    }

    int32_t ticks_ = 0;
    std::vector<int32_t> states_;
};

TEST_F(Boot, FortySevenStepsThenSoundQuestion) {
    tickTo(1);
    EXPECT_EQ(Game::state, GS_BOOT);  // the first tick only runs the init state
    tickTo(47);
    EXPECT_EQ(Game::state, GS_BOOT);
    EXPECT_FALSE(Game::s_logoImage.isNull());
    tickTo(48);  // boot frame 47 hands over
    EXPECT_EQ(Game::state, GS_SOUND_QUESTION);
    EXPECT_TRUE(Game::s_logoImage.isNull());
    EXPECT_FALSE(Game::s_soundOn);
    // Everything the menus need is there.
    EXPECT_FALSE(Game::s_font.isNull());
    for (int32_t s : {16, 17, 31, 33}) EXPECT_FALSE(Game::s_frameSheets[s].isNull()) << s;
    EXPECT_FALSE(Game::s_soundData[17].isNull());
    EXPECT_TRUE(Game::s_texts[0][22]->contentEquals(u"ENABLE SOUND?"));
    EXPECT_EQ(Game::s_sineTable[64], 0);
    EXPECT_EQ(Game::s_intTables->length, 21);
    EXPECT_FALSE(Game::s_censored);
    for (const auto& line : fakeHost().logLines) EXPECT_EQ(line.find("exception"), std::string::npos) << line;
}

TEST_F(Boot, LoadingBarAndLabelFollowTheSteps) {
    for (int32_t step = 1; step <= 47; ++step) {
        tickTo(step + 1);
        const int32_t fill = step * 120 / 47;
        // Frame line of the bar and its fill: ramp row 0 is 0xEC5700.
        EXPECT_EQ(pixel(60, 280), 0xFF95750Du) << step;
        if (fill > 2) {
            EXPECT_EQ(pixel(61 + fill - 2, 282), 0xFFEC5700u) << step;
        }
        if (fill < 120) {
            EXPECT_EQ(pixel(61 + fill, 282), 0xFF282828u) << step;
        }
        EXPECT_EQ(pixel(61, 287), fill > 2 ? 0xFFFF6200u : 0xFF393939u) << step;  // ramp row 5
        // The label: the font exists from the action of step 2 on.
        if (step >= 3) {
            Ref<String> label = concat(step * 100 / 47, u"%");
            Ref<Image> ref = textReference(0xFFFFFFFFu, label, 120, 295, 17);
            EXPECT_TRUE(rowsMatch(ref, 291, 320)) << toUtf8(label);
        } else {
            EXPECT_EQ(pixel(120, 300), 0xFFFFFFFFu);
        }
    }
    EXPECT_EQ(Game::state, GS_SOUND_QUESTION);
}

TEST_F(Boot, BarLabelReadsThePercentOfItsStep) {
    // The label's text at the first and the last step ("2%", "100%"), drawn
    // with the font a later step loads (at step 1 of a real boot there is
    // none yet, and no label is drawn).
    tickTo(10);
    Ref<Image> screenImage = Image::createImage(240, 320);
    Game::graphics = screenImage->getGraphics();
    for (int32_t step : {1, 47}) {
        Game::stateFrame = step;
        Game::state = GS_BOOT;
        screenImage->getGraphics()->fillRect(0, 0, 240, 320);
        Game::graphics->color = 0xFFFFFFFFu;
        Game::graphics->fillRect(0, 0, 240, 320);
        paintLoadingBar(step, 47);
        Ref<Image> ref = textReference(0xFFFFFFFFu, step == 1 ? u"2%"_js : u"100%"_js, 120, 295, 17);
        for (int32_t y = 291; y < 320; ++y)
            for (int32_t x = 0; x < 240; ++x) ASSERT_EQ(screenImage->row(y)[x], ref->row(y)[x]) << step;
    }
    Game::graphics = nullptr;
}

TEST_F(Boot, LogoIsCentredOnWhite) {
    tickTo(2);
    Ref<Image> logo = Image::createImage(u"/logo.png"_js);
    ASSERT_EQ(logo->width, 120);
    ASSERT_EQ(logo->height, 60);
    EXPECT_EQ(pixel(59, 160), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(180, 160), 0xFFFFFFFFu);
    for (int32_t y = 0; y < 60; y += 7)
        for (int32_t x = 0; x < 120; x += 9)
            ASSERT_EQ(pixel(60 + x, 130 + y), blendPixel(0xFFFFFFFFu, logo->row(y)[x])) << x << "," << y;
}

TEST_F(Boot, YesLeadsToTheTitleWithMusic) {
    tickTo(48);
    gameKeyPressed(kLeftSoftkey);  // between ticks 48 and 49
    tickTo(49);
    EXPECT_EQ(Game::state, GS_SOUND_QUESTION);
    // Question on black.
    EXPECT_EQ(pixel(5, 5), 0xFF000000u);
    Ref<Image> ref = textReference(0xFF000000u, Game::s_texts[0][22], 120, 160, 3);
    EXPECT_TRUE(rowsMatch(ref, 140, 180));
    gameKeyReleased(kLeftSoftkey);
    tickTo(60);
    // states_[k] is the state after tick k + 1. The press is seen by tick 50,
    // the animation runs on ticks 51..54 and ends in the title, which tick 55
    // runs first.
    for (int32_t k = 47; k <= 52; ++k) EXPECT_EQ(states_[static_cast<size_t>(k)], GS_SOUND_QUESTION) << k;
    for (int32_t k = 53; k < 60; ++k) EXPECT_EQ(states_[static_cast<size_t>(k)], GS_TITLE) << k;
    EXPECT_TRUE(Game::s_soundOn);
    ASSERT_EQ(fakeHost().sounds.size(), 1u);
    EXPECT_EQ(fakeHost().sounds[0].loopCount, -1);
    EXPECT_EQ(test::toBytes(Game::s_soundData[0]), fakeHost().sounds[0].bytes);
    EXPECT_EQ(Game::s_musicId, 0);

    // The title picture: module 0 of sheet 1 drawn with its top left at (0, 0).
    Ref<Image> title = Game::s_titleModuleImage;
    ASSERT_FALSE(title.isNull());
    ASSERT_EQ(title->width, 240);
    ASSERT_EQ(title->height, 230);
    for (int32_t y = 0; y < 230; y += 13)
        for (int32_t x = 0; x < 240; x += 17)
            if ((title->row(y)[x] >> 24) == 0xFF) {
                ASSERT_EQ(pixel(x, y), title->row(y)[x]) << x << "," << y;
            }

    // Any key opens the main menu.
    gameKeyPressed(53);
    tickTo(62);
    EXPECT_EQ(Game::state, GS_MAIN_MENU);
}

TEST_F(Boot, TitlePromptBlinks) {
    tickTo(48);
    gameKeyPressed(kRightSoftkey);
    tickTo(54);  // the title is entered in tick 54
    ASSERT_EQ(Game::state, GS_TITLE);
    EXPECT_FALSE(Game::s_soundOn);
    EXPECT_TRUE(fakeHost().sounds.empty());
    gameKeyReleased(kRightSoftkey);
    // stateFrame 1..9 over ticks 55..63: the prompt shows from 6 on. (The
    // generated title picture ends at row 230, so nothing paints over the
    // prompt's rows after that.)
    Ref<Image> withPrompt = textReference(0xFF000000u, Game::s_texts[0][106], 120, 300, 17);
    for (int32_t frame = 1; frame <= 9; ++frame) {
        tickTo(54 + frame);
        ASSERT_EQ(Game::stateFrame, frame);
        bool same = true;
        for (int32_t y = 300; y < 312 && same; ++y)
            for (int32_t x = 80; x < 160; ++x)
                if (pixel(x, y) != withPrompt->row(y)[x]) same = false;
        EXPECT_EQ(same, frame % 10 > 5) << frame;
    }
}

// Below its picture (rows 230 on) the title shows only its blinking prompt:
// the sound question's answers are gone from its first frame, and the
// prompt goes again when it blinks off.
TEST_F(Boot, TitleClearsWhatItsPictureDoesNotCover) {
    tickTo(48);
    gameKeyPressed(kRightSoftkey);
    tickTo(54);
    ASSERT_EQ(Game::state, GS_TITLE);
    gameKeyReleased(kRightSoftkey);
    Ref<Image> prompt = textReference(0xFF000000u, Game::s_texts[0][106], 120, 300, 17);
    Ref<Image> black = textReference(0xFF000000u, u""_js, 0, 0, 20);
    struct Case {
        int32_t frame;
        bool promptShows;
    };
    for (const Case c : {Case{1, false}, Case{7, true}, Case{11, false}}) {
        tickTo(54 + c.frame);
        ASSERT_EQ(Game::stateFrame, c.frame);
        EXPECT_TRUE(rowsMatch(c.promptShows ? prompt : black, 230, 320)) << "frame " << c.frame;
    }
}

TEST_F(Boot, ShortTextBankDoesNotFreezeTheQuestion) {
    tickTo(48);
    // A bank 0 of only 10 texts: the question (22) and the labels (15, 16)
    // are missing; the screen still takes the answer.
    Arr<Ref<String>> shortBank = newStringArray(10);
    for (int32_t i = 0; i < 10; ++i) shortBank[i] = Game::s_texts[0][i];
    Game::s_texts[0] = shortBank;
    gameKeyPressed(kLeftSoftkey);
    tickTo(49);
    gameKeyReleased(kLeftSoftkey);
    tickTo(54);
    EXPECT_EQ(Game::state, GS_TITLE);
    int missing = 0;
    for (const auto& line : fakeHost().logLines) {
        EXPECT_EQ(line.find("exception"), std::string::npos) << line;
        if (line.find("text bank 0 has no text") != std::string::npos) ++missing;
    }
    EXPECT_EQ(missing, 3);  // 22, 16 and 15, once each
}

TEST(Censoring, PropertyValues) {
    struct Case {
        const char16_t* kv;
        const char16_t* blood;
        bool before, after;
    };
    const std::vector<Case> cases = {
        {u"  TRUE ", nullptr, false, true}, {u"yes", u"0", true, false}, {u"true", nullptr, false, true},
        {nullptr, u"0", false, true},       {nullptr, u" 1", true, false}, {nullptr, nullptr, true, true},
        {nullptr, nullptr, false, false},
    };
    for (const auto& c : cases) {
        Game::s_censored = c.before;
        Ref<String> kv = c.kv ? String::fromWide(c.kv) : Ref<String>();
        Ref<String> blood = c.blood ? String::fromWide(c.blood) : Ref<String>();
        applyCensoringSetting(kv, blood);
        EXPECT_EQ(Game::s_censored, c.after);
    }
    Game::s_censored = false;
}

}  // namespace
}  // namespace dkv
