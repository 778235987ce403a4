// The bottom HUD bar's key animations (which icon, which picture, when they
// start and end), the softkey icons and the ring pulse of an affordable
// upgrade.
#include <gtest/gtest.h>

#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/world/hud_overlays.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "sprites/frame_sheet.h"
#include "tests/world_scene/recording_sheet.h"

namespace dkv::test {
namespace {

// Fixture that paints the bottom HUD bar into a 240x320 image. A RecordingSheet sits in every
// sprite slot, so tests check which sprite calls were made, and read back pixels only for the
// drawn rings.
class HudBar : public ::testing::Test {
protected:
    // Statics are re-initialised first, then the weapon, ownership and points values are forced.
    // Each test starts with weapon 0, no second weapon, no regeneration and no points shown,
    // whatever the init leaves.
    void SetUp() override {
        initGameStatics();
        initActorStatics();
        Actor::s_currentWeapon = 0;
        Actor::s_secondWeaponOwned = false;
        Actor::s_magicRegenOwned = false;
        Actor::s_pointsShown = 0;
        s_logicalWidth = 240;
        sheet_ = make<RecordingSheet>();
        useEverywhere(sheet_);
        image_ = Image::createImage(240, 320);
        Game::graphics = image_->getGraphics();
        Game::player = make<Actor>();
        // The clock starts at 5, not 0. The restart check at the end of the held-attack test
        // therefore shows that the painter resets the clock itself.
        Game::stateFrame = 5;
    }
    void TearDown() override {
        Game::graphics = nullptr;
        Game::player = nullptr;
        Game::s_frameSheets = nullptr;
    }
    // One frame of the bar with these keys; the clock then moves on.
    void frame(int32_t held, int32_t pressed) {
        Game::s_keysHeld = held;
        Game::s_keysPressed = pressed;
        sheet_->calls.clear();
        paintBottomHudBar();
        Game::stateFrame += 1;
    }
    // Counts non-white pixels in a 47x40 block whose corner is (193, 280), covering rows 280..319.
    // The area must be filled white before the paint, or earlier drawings would be counted.
    int32_t ringPixels() {
        // The rings (centre (223, 307), radius 10 + j) within x 193..239.
        Arr<int32_t> rgb = newIntArray(47 * 40);
        // Offset 0 and scan length 47 pack the block row by row into the 47 * 40 array.
        image_->getRGB(rgb, 0, 47, 193, 280, 47, 40);
        int32_t n = 0;
        for (int32_t i = 0; i < rgb->length; ++i)
            if (rgb[i] != static_cast<int32_t>(0xFFFFFFFFu)) ++n;
        return n;
    }
    // Shared by all 52 sprite slots through useEverywhere, so every painter call lands in one
    // list.
    Ref<RecordingSheet> sheet_;
    Ref<Image> image_;
};

// Fire held starts kind 0: animation 35 at (45, 294), one picture per frame. The second frame
// holds kNum5 and still shows picture 1, so the picture follows frames since the start. The last
// check reads 1 because the restart set the clock to 0 and frame() then added 1.
TEST_F(HudBar, HeldAttackRunsThreePicturesAndRestartsWhileHeld) {
    frame(GameKey::kFire, 0);
    EXPECT_TRUE(Game::s_hudKeyAnimActive);
    EXPECT_EQ(Game::s_hudKeyAnimKind, 0);
    EXPECT_TRUE(sheet_->painted({true, 35, 0, 45, 294, 0}));
    frame(GameKey::kNum5, 0);
    EXPECT_TRUE(sheet_->painted({true, 35, 1, 45, 294, 0}));
    frame(GameKey::kFire, 0);  // picture 2 ends it
    EXPECT_TRUE(sheet_->painted({true, 35, 2, 45, 294, 0}));
    EXPECT_FALSE(Game::s_hudKeyAnimActive);
    frame(GameKey::kFire, 0);  // still held: a new run from picture 0
    EXPECT_TRUE(sheet_->painted({true, 35, 0, 45, 294, 0}));
    EXPECT_EQ(Game::stateFrame, 1);
}

// kNum0 changes the kind to 1 and moves the picture to animation 36 at x 100. It keeps picture 1
// instead of going back to 0. The icon under it depends on ownership: frame 82 when regeneration
// is owned, 117 when not.
TEST_F(HudBar, KeyZeroSwitchesTheRunningAnimationWithoutRestartingIt) {
    Actor::s_magicRegenOwned = true;
    frame(GameKey::kFire, 0);
    frame(0, GameKey::kNum0);
    EXPECT_EQ(Game::s_hudKeyAnimKind, 1);
    EXPECT_TRUE(sheet_->painted({true, 36, 1, 100, 294, 0}));
    EXPECT_TRUE(sheet_->painted({false, 82, 0, 100, 294, 0}));  // the owned regeneration icon
    Actor::s_magicRegenOwned = false;
    frame(0, 0);
    EXPECT_TRUE(sheet_->painted({false, 117, 0, 100, 294, 0}));
}

// With the second weapon owned, frame 100 shows at x 158 for weapon 0. After kNum9 with weapon 1
// current, animation 37 runs pictures 0..6 there and no weapon frame 120 is drawn at that x.
// s_hudKeysReady stays false until picture 6 has been painted.
TEST_F(HudBar, WeaponSwitchHidesTheWeaponIconUntilItsLastPicture) {
    Actor::s_secondWeaponOwned = true;
    frame(0, 0);
    EXPECT_TRUE(sheet_->painted({false, 100, 0, 158, 294, 0}));
    Actor::s_currentWeapon = 1;
    frame(0, GameKey::kNum9);
    EXPECT_EQ(Game::s_hudKeyAnimKind, 2);
    EXPECT_FALSE(sheet_->paintedAt(false, 120, 158));
    EXPECT_TRUE(sheet_->painted({true, 37, 0, 158, 294, 0}));
    for (int32_t picture = 1; picture <= 6; ++picture) {
        EXPECT_FALSE(Game::s_hudKeysReady);
        // Fire is held on every frame of the switch, yet the kind stays 2. While a run is active,
        // no new run starts.
        frame(GameKey::kFire, 0);  // no new animation while it runs
        EXPECT_EQ(Game::s_hudKeyAnimKind, 2);
        EXPECT_FALSE(sheet_->paintedAt(false, 120, 158)) << picture;
        EXPECT_TRUE(sheet_->painted({true, 37, picture, 158, 294, 0}));
    }
    EXPECT_TRUE(Game::s_hudKeysReady);
    EXPECT_FALSE(Game::s_hudKeyAnimActive);
    frame(0, 0);
    EXPECT_TRUE(sheet_->painted({false, 120, 0, 158, 294, 0}));
}

// State 1 (a magic form) blocks the switch even with the second weapon owned. Lacking the second
// weapon blocks it too, and then frame 119 shows at x 158.
TEST_F(HudBar, NoWeaponSwitchInAMagicFormOrWithoutTheSecondWeapon) {
    Game::player->state = 1;
    Actor::s_secondWeaponOwned = true;
    frame(0, GameKey::kNum9);
    EXPECT_FALSE(Game::s_hudKeyAnimActive);
    Game::player->state = 0;
    Actor::s_secondWeaponOwned = false;
    frame(0, GameKey::kNum9);
    EXPECT_FALSE(Game::s_hudKeyAnimActive);
    EXPECT_TRUE(sheet_->painted({false, 119, 0, 158, 294, 0}));
}

// With the HUD visible and no points shown, the softkey frames 35 and 36 sit at (10, 307) and
// (230, 307). With 2 points shown at frame 6, animation 13 picture 1 with flags 1 is drawn at
// (170, 250), and frame 35 is no longer drawn at x 10. The right icon stays.
TEST_F(HudBar, SoftkeyIconsAndTheInvestmentArrow) {
    Game::s_hudVisible = true;
    paintHudIcons();
    EXPECT_TRUE(sheet_->painted({false, 35, 0, 10, 307, 0}));
    EXPECT_TRUE(sheet_->painted({false, 36, 0, 230, 307, 0}));
    sheet_->calls.clear();
    Actor::s_pointsShown = 2;
    Game::stateFrame = 6;
    paintHudIcons();
    EXPECT_TRUE(sheet_->painted({true, 13, 1, 170, 250, 1}));
    EXPECT_FALSE(sheet_->paintedAt(false, 35, 10));
    EXPECT_TRUE(sheet_->painted({false, 36, 0, 230, 307, 0}));
}

TEST_F(HudBar, RingPulseOnlyForAnAffordableUpgrade) {
    // Weapon 0 with every row at its cap except row 2 (track 3) at level 1:
    // its price is s_upgradeCosts[1 + 3 * 2], of which 5 are paid in.
    Actor::s_weaponLevel[0] = 3;
    // Track values 4, 1 and 2 match the rows of the comment above: only track 3 sits below its
    // cap.
    Actor::s_upgradeTrack1[0] = 4;
    Actor::s_upgradeTrack3[0] = 1;
    Actor::s_upgradeTrack2[0] = 2;
    Game::s_investedPoints[2] = 5;
    // Index 7 is 1 + 3 * 2 from the comment. Subtracting the 5 already invested gives the points
    // still needed.
    const int32_t due = Game::s_upgradeCosts[7] - 5;
    struct Case {
        int32_t points, stateFrame;
        bool rings;
    };
    // The ring also depends on the frame. Frames 7 and 1 show it when affordable, frame 8 does
    // not. One point short shows no ring on frame 7.
    for (const Case c : {Case{due, 7, true}, Case{due - 1, 7, false}, Case{due, 8, false}, Case{due + 100, 1, true}}) {
        // Whitening per case keeps ringPixels from counting the previous case's rings.
        Game::graphics->setColor(static_cast<int32_t>(0xFFFFFFFFu));
        Game::graphics->fillRect(0, 0, 240, 320);
        Game::s_points = c.points;
        Game::stateFrame = c.stateFrame;
        // Affordability flips exactly at points == due, independent of the frame.
        EXPECT_EQ(isUpgradeAffordable(0), c.points >= due);
        paintHudIcons();
        EXPECT_EQ(ringPixels() > 0, c.rings) << c.points << " " << c.stateFrame;
    }
    // Once track 3 is at 3, weapon 0 has no row left to buy, so even a million points fail. Weapon
    // 1 keeps its initialised tracks and stays affordable.
    Actor::s_upgradeTrack3[0] = 3;  // every row capped
    Game::s_points = 1000000;
    EXPECT_FALSE(isUpgradeAffordable(0));
    EXPECT_TRUE(isUpgradeAffordable(1));
}

}  // namespace
}  // namespace dkv::test
