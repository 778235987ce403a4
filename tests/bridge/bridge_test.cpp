/*
 * Drives the bridge's entry points against the fake host and checks what each one leaves behind.
 * The entry points covered are startGame, tickGame, applyDisplayConfig, the hide and show
 * notifications, stopGame, tickPeriod, inputContext and renderInterpolated. The checks cover the
 * screen image and its graphics, the tick pace, recorded frames for interpolation, music restarts,
 * saves on exit, exception logging and the input context. Most tests run on BridgeTest, whose game
 * is already started 240 px wide with seed 1234, and place the game in a state through
 * enterDirectly, which skips setGameState's entry actions. The BridgeNotStarted tests reset host
 * and bridge themselves to probe calls made before any start.
 */
#include "game/flow/sound_control.h"
#include "game/world/cinematics.h"
#include "runtime/midp/frame_recorder.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"
#include "tests/bridge/bridge_fixture.h"
#include "tests/support/cinematic_table.h"

namespace dkv::test {
namespace {

// Before any startGame every entry falls back to a neutral answer: no frame, the default 0.05 s
// period, input context 0, no interpolated frame, and stopGame finishes nothing.
TEST(BridgeNotStarted, EntriesDoNothing) {
    resetFakeHost();
    resetBridge();
    tickGame();
    const FrameView f = currentFrame();
    EXPECT_EQ(f.pixels, nullptr);
    EXPECT_EQ(f.width, 0);
    EXPECT_EQ(f.height, 0);
    EXPECT_EQ(tickPeriod(), 0.05);
    EXPECT_EQ(inputContext(), 0);
    EXPECT_FALSE(renderInterpolated(0.5));
    stopGame();
    EXPECT_FALSE(isGameFinished());
}

// A width of zero or less is stored, but nothing is built from it, and the interpolation flag
// asked for alongside it stays off.
TEST(BridgeNotStarted, NonPositiveWidthIsRefused) {
    resetFakeHost();
    resetBridge();
    applyDisplayConfig(DisplayConfig{0, true, false});
    EXPECT_EQ(s_displayConfig.width, 0);
    EXPECT_FALSE(s_interpolationEnabled);
    applyDisplayConfig(DisplayConfig{-5, false, false});
    startGame(1, true);  // no usable width: no image, no exception
    EXPECT_FALSE(s_screenImage);
    tickGame();
    EXPECT_EQ(currentFrame().pixels, nullptr);
    // A usable width given after the start builds the missing screen at the next tick, the same
    // path a width change takes.
    applyDisplayConfig(DisplayConfig{240, false, false});
    tickGame();
    EXPECT_EQ(currentFrame().width, 240);
    // This test has no fixture, so it resets the bridge itself and leaves no started game to the
    // tests after it.
    resetBridge();
}

// The expected seed is java.util.Random's constructor step, the seed XORed with its multiplier and
// masked to 48 bits. A second startGame must keep both the generator and the screen image, so the
// frame is still the first start's 240x320 image, cleared to opaque black.
TEST_F(BridgeTest, StartSeedsTheGeneratorOnceAndOnlyOnce) {
    // java.util.Random(1234): the seed scrambled once.
    EXPECT_EQ(Game::random->seed, (int64_t{1234} ^ 0x5DEECE66DLL) & ((int64_t{1} << 48) - 1));
    const Random* generator = Game::random.get();
    const Image* image = s_screenImage.get();
    startGame(99, true);
    EXPECT_EQ(Game::random.get(), generator);
    EXPECT_EQ(s_screenImage.get(), image);
    const FrameView f = currentFrame();
    EXPECT_EQ(f.width, 240);
    EXPECT_EQ(f.height, 320);
    EXPECT_EQ(f.pixels[0], 0xFF000000u);
}

// The logical width follows at once, while the image is rebuilt only inside the next tick, and the
// graphics are retargeted to the new image.
TEST_F(BridgeTest, WidthChangeRebuildsTheScreenAtTheNextTick) {
    enterDirectly(GS_PLAYING);  // full width: nothing painted at the sides
    applyDisplayConfig(DisplayConfig{400, false, true});
    EXPECT_EQ(s_logicalWidth, 400);
    EXPECT_FALSE(s_displayConfig.portMenus);  // taken only before the start
    EXPECT_EQ(s_screenImage->getWidth(), 240);
    tickGame();
    EXPECT_EQ(s_screenImage->getWidth(), 400);
    EXPECT_EQ(s_screenGraphics->target, s_screenImage);
    // The last column of the 400 px image is black, so the play paint covers the whole new width.
    EXPECT_EQ(s_screenImage->pixels[399], 0xFF000000u);
}

// Whatever translation, clip and colour a state leaves on the graphics, the next tick starts from
// the origin, a full-screen clip and opaque black.
TEST_F(BridgeTest, EveryTickResetsTheScreenGraphics) {
    enterDirectly(3);
    s_screenGraphics->translate(7, 9);
    s_screenGraphics->setClip(1, 1, 2, 2);
    s_screenGraphics->setColor(0x123456);
    tickGame();
    EXPECT_EQ(s_screenGraphics->getTranslateX(), 0);
    EXPECT_EQ(s_screenGraphics->getTranslateY(), 0);
    EXPECT_EQ(s_screenGraphics->getClipWidth(), 240);
    EXPECT_EQ(s_screenGraphics->getClipHeight(), 320);
    EXPECT_EQ(s_screenGraphics->color, 0xFF000000u);
    // 50 ms matches the default 0.05 s period.
    EXPECT_EQ(Game::frameDeltaMs, 50);
    // The bridge clears lastPaintMs around its frame, so the canvas's long-gap rule never fires
    // from a tick.
    EXPECT_EQ(Game::lastPaintMs, 0);
    EXPECT_TRUE(Game::paintComplete);
}

// The slower pace is play's while a foreground cinematic plays: a death
// during a cinematic leaves its frame counter running, and the death screen
// keeps the normal pace.
TEST_F(BridgeTest, TickPeriodFollowsForegroundCinematicsInPlay) {
    // Only GS_PLAYING with a foreground cinematic slows to 0.066 s and a 66 ms delta. A background
    // cinematic, or any other state, keeps 0.05 s and 50 ms.
    enum Cinematic { kNone, kForeground, kBackground };
    struct Case {
        int32_t state;
        Cinematic cinematic;
        double period;
        int32_t deltaMs;
    } cases[] = {
        {GS_PLAYING, kNone, 0.05, 50},      {GS_PLAYING, kForeground, 0.066, 66},
        {GS_PLAYING, kBackground, 0.05, 50}, {GS_DEATH, kForeground, 0.05, 50},
        {GS_PAUSE_MENU, kForeground, 0.05, 50}, {3, kForeground, 0.05, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " cinematic " << c.cinematic);
        enterDirectly(c.state);
        // enterDirectly does not clear the cinematic statics, so each case removes the previous
        // case's cinematic first.
        Game::s_cinematicFrames = nullptr;
        Game::s_bgCinematicCount = 0;
        if (c.cinematic != kNone) {
            CineTable t;
            // One cinematic with a keyframe at 50, long enough to still be playing when the tick
            // runs.
            t.cinematic(1, 1).track(1, 1).keyframe(50, 0);
            loadCinematics(t.build());
            startCinematic(0);
        }
        if (c.cinematic == kBackground) {
            // Listing cinematic 0 as a background cinematic is what separates the kBackground case
            // from kForeground.
            Game::s_bgCinematics[0] = 0;
            Game::s_bgCinematicCount = 1;
        }
        EXPECT_EQ(tickPeriod(), c.period);
        tickGame();
        EXPECT_EQ(Game::frameDeltaMs, c.deltaMs);
        EXPECT_EQ(Game::s_frameMs, 50);  // timers do not run faster
        EXPECT_EQ(Game::s_frameSteps, 1);
        EXPECT_EQ(Game::s_frameScale, 256);
        // The tables and the background count are dropped so the next case starts with no
        // cinematic.
        dropCinematicTables();
        Game::s_bgCinematicCount = 0;
    }
}

TEST_F(BridgeTest, FramesAreRecordedOnlyInThePlayStates) {
    applyDisplayConfig(DisplayConfig{240, true, false});
    // Each state is ticked twice after entry. A recorded frame, and with it an interpolated one,
    // must exist exactly in the states isRecordedState accepts.
    for (int32_t s : {1, 2, 5, 6, 8, 9, 12, 14, 15, 18, 19, 31, 32, 40}) {
        enterDirectly(s);
        tickGame();
        tickGame();
        EXPECT_EQ(hasRecordedFrame(), isRecordedState(s)) << s;
        EXPECT_EQ(renderInterpolated(0.5), isRecordedState(s)) << s;
    }
    // Leaving the recorded set drops the recording; turning interpolation
    // off drops it at once, while the in-between frame stays on show.
    enterDirectly(GS_PLAYING);
    tickGame();
    ASSERT_TRUE(renderInterpolated(0.5));
    // After an interpolated render, the shown frame is the interpolated image, not the screen
    // image.
    EXPECT_EQ(currentFrame().pixels, s_interpolatedImage->pixels.data());
    applyDisplayConfig(DisplayConfig{240, false, false});
    EXPECT_FALSE(hasRecordedFrame());
    EXPECT_FALSE(renderInterpolated(0.5));
    // Turning interpolation off drops the recording but not the frame on show. Only the next tick
    // switches back to the screen image.
    EXPECT_EQ(currentFrame().pixels, s_interpolatedImage->pixels.data());
    tickGame();
    EXPECT_EQ(currentFrame().pixels, s_screenImage->pixels.data());
}

// Hiding stops the looping track and remembers its id, and a suspended tick leaves stateFrame at
// 5. Showing starts a three-tick countdown, and only the third tick replays sound 0 looping, then
// sets both the id and the countdown to -1.
TEST_F(BridgeTest, MusicRestartsThreeTicksAfterFocusReturns) {
    giveSound(0);
    enterDirectly(GS_TITLE);
    playSound(0, -1);
    gameHideNotify();
    EXPECT_TRUE(Game::suspended);
    EXPECT_EQ(Game::resumeSoundId, 0);
    EXPECT_EQ(fakeHost().stopCount, 1);
    Game::stateFrame = 5;
    tickGame();  // suspended: nothing painted
    EXPECT_EQ(Game::stateFrame, 5);

    gameShowNotify();
    EXPECT_FALSE(Game::suspended);
    EXPECT_EQ(Game::soundResumeFrames, 3);
    tickGame();
    tickGame();
    // After two ticks only the original start has reached the host.
    EXPECT_EQ(soundCount(), 1u);
    tickGame();
    ASSERT_EQ(soundCount(), 2u);
    EXPECT_EQ(lastSoundTag(), 0);
    EXPECT_EQ(lastSoundLoops(), -1);
    EXPECT_EQ(Game::resumeSoundId, -1);
    EXPECT_EQ(Game::soundResumeFrames, -1);
}

// In free play the focus return opens the pause menu instead of counting down. The countdown stays
// 0 and id 1 stays remembered for when play resumes.
TEST_F(BridgeTest, FocusReturnInFreePlayOpensThePauseMenu) {
    giveSound(1);
    enterDirectly(GS_PLAYING);
    Game::levelIndex = 1;
    playLevelMusic();
    gameHideNotify();
    gameShowNotify();
    EXPECT_EQ(Game::state, GS_PAUSE_MENU);
    EXPECT_EQ(Game::soundResumeFrames, 0);  // music waits for play to resume
    EXPECT_EQ(Game::resumeSoundId, 1);
}

// The exit state writes exactly one save of s_saveRecordLength bytes and finishes without running
// a frame, so stateFrame stays 7. Later ticks and stopGame do not write again.
TEST_F(BridgeTest, ExitStateSavesAndFinishesWithoutPainting) {
    enterDirectly(GS_EXIT);
    Game::saveLoaded = true;
    Game::stateFrame = 7;
    tickGame();
    EXPECT_TRUE(isGameFinished());
    EXPECT_EQ(Game::stateFrame, 7);
    ASSERT_EQ(fakeHost().saveWrites.size(), 1u);
    EXPECT_EQ(fakeHost().saveWrites[0], "kestrel.sav");
    EXPECT_EQ(fakeHost().saves["kestrel.sav"].size(), static_cast<size_t>(Game::s_saveRecordLength));
    tickGame();  // finished: nothing happens any more
    stopGame();
    EXPECT_EQ(fakeHost().saveWrites.size(), 1u);
}

// Without a loaded save, exit still finishes but writes no file.
TEST_F(BridgeTest, ExitWithoutALoadedSaveWritesNothing) {
    enterDirectly(GS_EXIT);
    tickGame();
    EXPECT_TRUE(isGameFinished());
    EXPECT_TRUE(fakeHost().saveWrites.empty());
}

// Without a midlet instance the exit throws a NullPointerException, which is logged as uncaught.
// The game is not marked finished, so a later tick runs the exit again.
TEST_F(BridgeTest, ExitFailureIsLoggedAndRetried) {
    enterDirectly(GS_EXIT);
    s_midletInstance = nullptr;
    tickGame();
    EXPECT_FALSE(isGameFinished());
    ASSERT_FALSE(fakeHost().logLines.empty());
    EXPECT_EQ(fakeHost().logLines.back(), "uncaught: java.lang.NullPointerException");
}

// stopGame saves outside the exit state too, as long as a save was loaded.
TEST_F(BridgeTest, StopGameSavesWhenASaveWasLoaded) {
    enterDirectly(3);
    Game::saveLoaded = true;
    stopGame();
    EXPECT_TRUE(isGameFinished());
    EXPECT_EQ(fakeHost().saveWrites.size(), 1u);
}

// A NullPointerException inside a state handler is logged with the prefix "exception:", not
// "uncaught:", and the paint still counts as complete.
TEST_F(BridgeTest, ExceptionInAStateHandlerIsPrintedAndTheNextTickRuns) {
    enterDirectly(GS_PLAYING);
    Actor::s_freeMode = true;  // the free-mode banner needs the font, which is missing
    Game::s_font = nullptr;
    Game::s_hudKeysReady = false;  // the held key starts no bottom-bar animation (that restarts stateFrame)
    gameKeyPressed(-5);
    const int32_t frame = Game::stateFrame;
    tickGame();
    ASSERT_FALSE(fakeHost().logLines.empty());
    EXPECT_EQ(fakeHost().logLines.back(), "exception: java.lang.NullPointerException");
    EXPECT_TRUE(Game::paintComplete);
    // The key latch was skipped: the press is still pending.
    EXPECT_EQ(Game::s_keysPressed, 0);
    EXPECT_EQ(Game::s_pendingPresses, GameKey::kFire);
    tickGame();
    // Both ticks advance stateFrame, including the one whose handler threw.
    EXPECT_EQ(Game::stateFrame, frame + 2);
    // The fixture's SetUp also clears the free-mode flag, but resetting it here keeps the test
    // self-contained.
    Actor::s_freeMode = false;
}

TEST_F(BridgeTest, InputContextByState) {
    // The fixture's game has not been ticked yet, so it is still in GS_INIT.
    EXPECT_EQ(inputContext(), 0);
    enterDirectly(GS_PLAYING);
    EXPECT_EQ(inputContext(), 1);
    Game::dialogText = String::fromWide(u"hi");
    EXPECT_EQ(inputContext(), 2);
    Game::dialogText = nullptr;
    Game::modalActive = true;
    EXPECT_EQ(inputContext(), 2);
    Game::modalActive = false;
    // From here on s_cinematicFrames stays set. The invest menu check runs with a cinematic
    // present, and the pause menu gives 0 even so.
    Game::s_cinematicFrames = newShortArray(1);
    EXPECT_EQ(inputContext(), 2);
    Game::state = GS_INVEST_MENU;
    EXPECT_EQ(inputContext(), 2);
    Game::state = GS_PAUSE_MENU;
    EXPECT_EQ(inputContext(), 0);
}

// Port menus are taken only at start, so the bridge is reset and started again. The start then
// turns on both port modes and gives menu 1 seven entries, with 99 at index 3.
TEST_F(BridgeTest, PortMenusInstallTheOptionsEntry) {
    resetBridge();
    applyDisplayConfig(DisplayConfig{240, false, true});
    startGame(1, true);
    EXPECT_TRUE(s_portMenuMode);
    EXPECT_TRUE(s_keyNamePrompts);
    ASSERT_EQ(Game::s_menus[1]->length, 7);
    EXPECT_EQ(Game::s_menus[1][3], 99);
}

}  // namespace
}  // namespace dkv::test
