// The scene steps that run modal events: the arena ring (nothing on its
// first frame, over on its 25th), the transformation burst (30 a frame, 20
// draws a frame, then the chosen form), the level-end fade (20 frames), and
// where the bottom HUD bar shows.
#include <gtest/gtest.h>

#include <cstdint>

#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_statics.h"
#include "game/world/scene_steps.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"
#include "tests/support/body_sheet.h"
#include "tests/support/fake_host.h"
#include "tests/support/jdk_random_lcg.h"
#include "tests/world_scene/recording_sheet.h"

namespace dkv::test {
namespace {

// Fixture with a RecordingSheet in every sprite slot and one 240x320 image shared by the game and
// actor graphics. Random starts from seed 31 in GS_PLAYING on a white screen.
class SceneSteps : public ::testing::Test {
protected:
    void SetUp() override {
        resetFakeHost();
        initGameStatics();
        initActorStatics();
        Actor::s_pointsShown = 0;
        Actor::s_bossResistWeapon = 0;
        s_logicalWidth = 240;
        sheet_ = make<RecordingSheet>();
        useEverywhere(sheet_);
        image_ = Image::createImage(240, 320);
        Game::graphics = image_->getGraphics();
        Actor::s_graphics = Game::graphics;
        // Seed 31 is replayed by JdkRandom(31) in the burst test to count the draws.
        Game::random = make<Random>(int64_t{31});
        Game::state = GS_PLAYING;
        whiten();
    }
    void TearDown() override {
        Game::graphics = nullptr;
        Actor::s_graphics = nullptr;
        Game::player = nullptr;
        Game::s_frameSheets = nullptr;
    }
    void whiten() {
        // The clip is reset first, since a painter may leave a narrower clip that would stop the
        // fill covering the screen.
        Game::graphics->setClip(0, 0, 240, 320);
        Game::graphics->setColor(static_cast<int32_t>(0xFFFFFFFFu));
        Game::graphics->fillRect(0, 0, 240, 320);
    }
    uint32_t pixel(int32_t x, int32_t y) {
        Arr<int32_t> rgb = newIntArray(1);
        image_->getRGB(rgb, 0, 1, x, y, 1, 1);
        return static_cast<uint32_t>(rgb[0]);
    }
    Ref<RecordingSheet> sheet_;
    Ref<Image> image_;
};

// Type 9 grows with k = n; type 12 shrinks with k = 25 - n. The phase swaps blue and red between
// them. Frame 1 leaves the centre white. On frames 2..24 the centre takes the colour and the pixel
// radius + 2 out stays white. Example: type 9 frame 5 gives radius 70, so x 192 is white. Type 12
// frame 24 gives k 1, radius 14, x 136.
TEST_F(SceneSteps, ArenaRingGrowsOrShrinksAndEndsOnItsTwentyFifthFrame) {
    // Dive point (120 >> 0, 40 + 120) = (120, 160) on screen; discs of 28 k.
    Actor::s_arenaLeft = 100;
    Actor::s_arenaRight = 140;
    Actor::s_arenaTop = 40;
    Actor::s_arenaShiftX = 0;
    Actor::s_arenaShiftY = 0;
    struct Case {
        int32_t type, phase;
        uint32_t colour;
    };
    for (const Case c : {Case{9, 0, 0xFF0000FFu}, Case{9, 1, 0xFFFF0000u}, Case{12, 1, 0xFF0000FFu},
                         Case{12, 0, 0xFFFF0000u}}) {
        Actor::s_bossResistWeapon = c.phase;
        Game::modalActive = true;
        Game::s_modalType = c.type;
        // s_beamFrame serves as the ring's frame counter; the 25th paint leaves it at 25 and ends
        // the event.
        Game::s_beamFrame = 0;
        for (int32_t n = 1; n <= 24; ++n) {
            whiten();
            paintSceneModalEffects();
            ASSERT_TRUE(Game::modalActive) << n;
            const int32_t k = c.type == 9 ? n : 25 - n;
            const int32_t radius = 28 * k / 2;
            if (n == 1) {
                EXPECT_EQ(pixel(120, 160), 0xFFFFFFFFu);
            } else {
                EXPECT_EQ(pixel(120, 160), c.colour) << c.type << " frame " << n;
                // Larger discs reach past x 239. For example, radius 140 at type 9 frame 10 puts x
                // 262 off screen, so the check is skipped.
                if (120 + radius + 2 < 240) {
                    EXPECT_EQ(pixel(120 + radius + 2, 160), 0xFFFFFFFFu) << c.type << " " << n;
                }
            }
        }
        paintSceneModalEffects();
        EXPECT_FALSE(Game::modalActive) << c.type;
        EXPECT_EQ(Game::s_beamFrame, 25);
    }
}

// (At 240 the next frame takes the chosen form: the player tests cover
// applyChosenForm on a staged level.)
TEST_F(SceneSteps, BurstGrowsThirtyAFrameUpTo240) {
    // Type 2 grows s_effectCounter 30 per paint up to 240, with 20 random draws each time.
    // Example: at h 90, x 165 must be black and x 211 white. At h 120, x 180 is black and x 241 is
    // off screen.
    Game::player = make<Actor>();
    // The caster form is chosen; its sheet is a picture-less one.
    Actor::s_chosenFormType = 14;
    // Only the chosen form's slot is replaced; every other slot keeps the recording sheet.
    Game::s_frameSheets[Actor::s_typeSprite[14]] = uniformBodySheet(128, 20, 40);
    Game::modalActive = true;
    Game::s_modalType = 2;
    Game::s_effectCounter = 0;
    Game::s_ringCenterX = 120;
    Game::s_ringCenterY = 160;
    JdkRandom jdk(31);
    for (int32_t h = 30; h <= 240; h += 30) {
        whiten();
        paintSceneModalEffects();
        EXPECT_EQ(Game::s_effectCounter, h);
        EXPECT_TRUE(Game::modalActive);
        // The black disc of radius h, beyond the sparks (at most h / 3 + h / 12).
        if (120 + h / 2 < 240) {
            EXPECT_EQ(pixel(120 + h / 2, 160), 0xFF000000u) << h;
        }
        if (120 + h + 1 < 240) {
            EXPECT_EQ(pixel(120 + h + 1, 160), 0xFFFFFFFFu) << h;
        }
        for (int i = 0; i < 20; ++i) jdk.nextInt();  // one jitter per sector (h / 12 > 0)
    }
    // After eight paints, 160 draws are used on both sides. The next value agrees only if the
    // painter took exactly 20 per paint.
    EXPECT_EQ(Game::s_effectCounter, 240);
    Ref<Random> random = Game::random;
    EXPECT_EQ(random->nextInt(), jdk.nextInt());
}

// Modal type 17 keeps the event running for 19 paints and ends it on the 20th. Ending also clears
// the beam set up here.
TEST_F(SceneSteps, LevelEndFadeTakesTwentyFrames) {
    Game::player = make<Actor>();  // the HUD returns after the event
    Game::modalActive = true;
    Game::s_modalType = 17;
    Game::s_fadeFrame = 0;
    Game::s_beamActive = true;
    Game::s_beamMode = 2;
    Game::s_beamParam = 4;
    for (int32_t n = 1; n < 20; ++n) {
        // A black fill before each paint means the white centre pixel can only come from the fade
        // overlay.
        Game::graphics->setColor(0);
        Game::graphics->fillRect(0, 0, 240, 320);
        paintSceneOverlays();
        ASSERT_TRUE(Game::modalActive) << n;
        EXPECT_EQ(pixel(120, 160), 0xFFFFFFFFu);
    }
    paintSceneOverlays();
    EXPECT_FALSE(Game::modalActive);
    EXPECT_EQ(Game::s_fadeFrame, 20);
    EXPECT_FALSE(Game::s_beamActive);
    EXPECT_EQ(Game::s_beamMode, -1);
    EXPECT_EQ(Game::s_beamParam, 0);
}

TEST_F(SceneSteps, BottomBarOnlyInFreePlay) {
    Game::player = make<Actor>();
    Game::s_hudVisible = false;
    struct Case {
        int32_t state;
        bool modal;
        int32_t modalType;
        bool bar;
    };
    // The bar (frame 98 at (45, 294)) shows only in GS_PLAYING with no modal event and type -1.
    // Type 14 hides it even with modalActive false, and every other state hides it.
    for (const Case c : {Case{GS_PLAYING, false, -1, true}, Case{GS_PLAYING, true, 6, false},
                         Case{GS_PLAYING, false, 14, false}, Case{GS_DEATH, false, -1, false},
                         Case{GS_PAUSE_MENU, false, -1, false}, Case{GS_TRANSITION, false, -1, false},
                         Case{GS_INVEST_MENU, false, -1, false}, Case{GS_UPGRADE, false, -1, false}}) {
        Game::state = c.state;
        Game::modalActive = c.modal;
        Game::s_modalType = c.modalType;
        // Each case uses the same dialog frame and no text, so only state, modal flag and type
        // vary between cases.
        Game::s_dialogFrame = 5;
        Game::dialogText = nullptr;
        sheet_->calls.clear();
        paintSceneOverlays();
        EXPECT_EQ(sheet_->painted({false, 98, 0, 45, 294, 0}), c.bar) << c.state << " " << c.modalType;
    }
}

}  // namespace
}  // namespace dkv::test
